// zornavbuild run as the operator runs it: scenes built into files the runtime loads, the
// queries answered from them, and bad scenes and paths refused with a message.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "nav/tests/zor_navtestenv.h"
#include "nav/zor_navmesh.h"
#include "tests/support/zor_testfile.h"

namespace {

// A floor of 40 x 40 with a wall across x = 20 from z 10 to 30, 2.5 high: triangles 0, 1 the
// floor, 2, 3 the wall.
constexpr char kObj[] =
    "v 0 0 0\nv 0 0 40\nv 40 0 40\nv 40 0 0\n"
    "v 20 0 10\nv 20 2.5 10\nv 20 2.5 30\nv 20 0 30\n"
    "f 1 2 3\nf 1 3 4\nf 5 6 7\nf 5 7 8\n";

// The status stays -1 when the command cannot be started or does not exit normally, so it cannot
// be mistaken for one of the tool's exit codes 0, 1 and 2.
struct SRun {
    int status = -1;
    std::string out;
};

// The shell splits args at spaces. Because stderr is joined to stdout, out also holds the refusal
// messages, which the tool prints to stderr.
SRun Tool(const std::string& args) {
    SRun r;
    const std::string cmd = std::string(ZOR_NAVBUILD_BIN) + " " + args + " 2>&1";
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::fgets(buf, sizeof(buf), p)) r.out += buf;
    // pclose waits for the command to end, so the files a run writes can be examined as soon as
    // Tool returns.
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

bool Exists(const std::string& path) {
    return std::ifstream(path).good();
}

class NavBuildTool : public NavScratch {
protected:
    std::string Scene(const std::string& rows) {
        EXPECT_TRUE(zortest::WriteFile(Path("floor.obj"), kObj));
        EXPECT_TRUE(zortest::WriteFile(Path("map.scene"), "f floor.obj\n" + rows));
        return Path("map.scene");
    }
};

TEST_F(NavBuildTool, ASceneBuildsFilesTheRuntimeLoadsAndQueries) {
    // The t row gives the scene a find-path point; without one Build writes no .SPath file.
    const std::string scene = Scene("p agentRadius 0.4\na 2 2 1\nt 5 0 5 4\n");
    const SRun built = Tool("build " + scene + " " + Path("out/m1.SNav"));
    ASSERT_EQ(built.status, 0) << built.out;
    EXPECT_NE(built.out.find("4 tiles"), std::string::npos) << built.out;
    ASSERT_TRUE(Exists(Path("out/m1.SPath")));
    // Loaded with the runtime's own class instead of the editor, which shows that the files stand
    // without the tool that made them.
    SDTNavMesh* mesh = new SDTNavMesh;
    EXPECT_EQ(mesh->Load(Path("out/m1.SNav").c_str(), nullptr), 1);
    EXPECT_EQ(mesh->LoadFindPath(Path("out/m1.SPath").c_str()), 1);
    mesh->Release();

    // The two points face each other across the middle of the wall, so the path has to go round
    // one of its ends.
    const SRun path = Tool("query " + Path("out/m1.SNav") + " path 10 0 20 30 0 20");
    ASSERT_EQ(path.status, 0) << path.out;
    EXPECT_NE(path.out.find("polygons"), std::string::npos) << path.out;
    // The point is inside the wall: x 20, height 1 below 2.5, z 20 between 10 and 30. The whole
    // output is compared, so one extra line on either stream fails the check.
    EXPECT_EQ(Tool("query " + Path("out/m1.SNav") + " obstruct 20 1 20").out, "obstructed\n");
    EXPECT_EQ(Tool("query " + Path("out/m1.SNav") + " obstruct 10 1 20").out, "free\n");
    EXPECT_EQ(Tool("query " + Path("out/m1.SNav") + " line 10 1 20 30 1 20").out.substr(0, 3), "hit");

    // Blocks of 2048 units: the wall's cubes lie in blocks (0, 0, 0) and (0, 0, 1).
    const SRun split = Tool("build " + Scene("a 2 2 1\ns 2048\n") + " " + Path("out/m2.SNav") + " split");
    ASSERT_EQ(split.status, 0) << split.out;
    // The split set goes into a folder named after the output without its extension. A real unit
    // is 100 units (the bounds case below reports 10 as 1000), so the wall runs from z 1000 to
    // 3000 and crosses 2048, while its x of 2000 stays below.
    EXPECT_TRUE(Exists(Path("out/m2/m2navmsh.SNav")));
    EXPECT_TRUE(Exists(Path("out/m2/m2000000.SNav")));
    EXPECT_TRUE(Exists(Path("out/m2/m2000001.SNav")));
    const SRun drawn = Tool("draw " + Path("out/m1.SNav") + " " + Path("pic"));
    ASSERT_EQ(drawn.status, 0) << drawn.out;
    EXPECT_TRUE(Exists(Path("pic_top.png")));
}

TEST_F(NavBuildTool, BadScenesAndPathsAreRefusedWithAMessage) {
    struct SCase {
        const char* rows;
        const char* message;
    };
    // Rows that cannot be read are reported with their line; values that can be read but do not
    // fit are reported by name with the range they missed.
    const SCase cases[] = {
        {"x 1 2\n", "line 2: unknown row"},
        {"p cellSize abc\n", "line 2: bad numbers"},
        {"p cellSize 0.2 7\n", "line 2: bad numbers"},
        {"p width 3\n", "line 2: unknown parameter"},
        {"e 3 2 0\n", "line 2: triangles beyond the mesh"},
        {"a 0 1 4096\n", "line 2: bad brick flag"},
        {"t 1 2 3 -1\n", "line 2: bad numbers"},
        {"t 1e30 2 3 1\n", "line 2: a point beyond the map's units"},
        // Parameters out of range, refused before any stage runs.
        {"p cubeSize 32\n", "cubeSize 32 is outside 16..16"},
        {"p cubeSize 1e9\n", "cubeSize 1e+09 is outside 16..16"},
        {"p cellHeight 0\n", "cellHeight 0 is outside 0.01..10.24"},
        {"p cellSize -0.2\n", "cellSize -0.2 is outside 0.01..10.24"},
        {"p brickSize 1e-6\n", "brickSize 1e-06 is outside 0.01..655.36"},
        {"p tileSize 1e9\n", "tileSize 1e+09 is outside 1..1024"},
        {"p tileSize 0\n", "tileSize 0 is outside 1..1024"},
        {"p agentRadius -1\n", "agentRadius -1 is outside 0..10"},
        {"p agentMaxClimb -1\n", "agentMaxClimb -1 is outside 0..100"},
        {"p vertsPerPoly 0\n", "vertsPerPoly 0 is outside 3..6"},
        {"p vertsPerPoly 100\n", "vertsPerPoly 100 is outside 3..6"},
        {"b 0 0 0 0 10 10\n", "boundsMax x 0 is not above boundsMin x 0"},
        {"b 0 10 0 10 0 10\n", "boundsMax y 0 is not above boundsMin y 1000"},
        // The box the bounds leave of the mesh, and a build that makes no tile.
        {"b 100 0 100 200 10 200\n", "The bounds leave nothing of the mesh's box."},
        {"p buildAllTiles 0\n", "the build made no tile"},
    };
    for (const SCase& c : cases) {
        const SRun r = Tool("build " + Scene(c.rows) + " " + Path("bad.SNav"));
        // Status 1 comes from Fail; a wrong command line would give 2, so this also shows that the
        // arguments themselves were accepted.
        EXPECT_EQ(r.status, 1) << c.rows;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.rows << r.out;
        // The cases share one output name, so a file left behind by one of them would fail the
        // later ones too.
        EXPECT_FALSE(Exists(Path("bad.SNav"))) << c.rows;
    }
    // An empty mesh, and bytes that are no mesh at all, load as an empty mesh that the build
    // refuses.
    for (const std::string& obj : {std::string(), std::string("\x01\xff\x7f\x00 v\xfe", 7)}) {
        // The second text is built with an explicit length because it contains a zero byte, which
        // would otherwise end it early. These scenes are written by hand since Scene always names
        // floor.obj.
        ASSERT_TRUE(zortest::WriteFile(Path("empty.obj"), obj));
        ASSERT_TRUE(zortest::WriteFile(Path("empty.scene"), "f empty.obj\n"));
        const SRun r = Tool("build " + Path("empty.scene") + " " + Path("bad.SNav"));
        EXPECT_EQ(r.status, 1) << obj.size();
        EXPECT_NE(r.out.find("No vertices and triangles."), std::string::npos) << r.out;
        EXPECT_FALSE(Exists(Path("bad.SNav")));
    }
    // A scene with a parameter but no f row has nothing to build from.
    EXPECT_TRUE(zortest::WriteFile(Path("nomesh.scene"), "p cellSize 0.2\n"));
    EXPECT_NE(Tool("build " + Path("nomesh.scene") + " " + Path("bad.SNav")).out.find("no mesh row"),
              std::string::npos);
    // The scene itself is good here, so the refusal can only come from the output name.
    const SRun bare = Tool("build " + Scene("") + " " + Path("noext"));
    EXPECT_EQ(bare.status, 1);
    EXPECT_NE(bare.out.find("has no extension"), std::string::npos) << bare.out;
    EXPECT_NE(Tool("query " + Path("missing.SNav") + " obstruct 1 1 1").out.find("cannot load"),
              std::string::npos);
}

}  // namespace
