// zornavbuild: builds a map's navigation from a scene file and answers questions about the
// files it writes, headless, through the editor interface. Coordinates on the command line
// are real-world floats.
//
//   zornavbuild build <scene> <out.SNav> [split]   the main file (or the split set) and,
//                                                  with find-path points, <out>.SPath
//   zornavbuild query <main.SNav> path <x y z> <x y z>
//   zornavbuild query <main.SNav> line <x y z> <x y z>
//   zornavbuild query <main.SNav> obstruct <x y z>
//   zornavbuild draw <main.SNav> <out> [x y z range [pixel]]   <out>.txt, <out>_top.png,
//                                                  <out>_side.png (navigation floats)
//   zornavbuild shape <mesh.obj> <out.dnav> <name> <key>   the dynamic collision shape of
//                                                  the mesh under name, found by key
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "nav/zor_navgeom.h"
#include "nav/zor_navmesh.h"
#include "navbuild/zor_navdtdebugdraw.h"
#include "navbuild/zor_naveditor.h"
#include "navbuild/zor_navinputgeom.h"
#include "navbuild/zor_navmeshparameter.h"
#include "navbuild/zor_navrcmeshloaderobj.h"
#include "navbuild/zor_navscene.h"
#include "runtime/zor_logicmath.h"
#include "zor_navdrawrecorder.h"

namespace {

// Navigation units to a pixel when the command line names none; SNavDrawRaster raises it for a
// drawing too large for its picture.
constexpr float kDefaultPixel = 8.0f;
// These two limits size the arrays in Query and are passed on with them, so array and limit must
// change together.
constexpr int kMaxPath = 256;
constexpr int kMaxStraight = 64;

struct SReleaser {
    void operator()(INavMeshEditor* e) const { e->Release(); }
};
using SEditor = std::unique_ptr<INavMeshEditor, SReleaser>;

// Returns 2 for a wrong command line, which lets a script tell it from the 1 of a command that
// failed.
int Usage() {
    std::fprintf(stderr,
                 "usage: zornavbuild build <scene> <out.SNav> [split]\n"
                 "       zornavbuild query <main.SNav> path|line <x y z> <x y z>\n"
                 "       zornavbuild query <main.SNav> obstruct <x y z>\n"
                 "       zornavbuild draw <main.SNav> <out> [x y z range [pixel]]\n"
                 "       zornavbuild shape <mesh.obj> <out.dnav> <name> <key>\n");
    return 2;
}

// Returns the exit code, so a caller can report and leave in one statement.
int Fail(const std::string& why) {
    std::fprintf(stderr, "zornavbuild: %s\n", why.c_str());
    return 1;
}

// A dot counts only after the last slash: "out/m1.SNav" has an extension, "v1.2/out" has none.
// Build depends on this when it cuts the name at its last dot.
bool HasExtension(const std::string& path) {
    const size_t dot = path.rfind('.'), slash = path.rfind('/');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// A real-world point of three arguments, in navigation floats.
void NavPoint(char** argv, float* out) {
    // Reads three entries from argv on, so the caller must have checked argc first.
    for (int i = 0; i < 3; ++i) out[i] = TansRealWorTo(std::strtof(argv[i], nullptr));
}

// Gives null whichever step fails, and the smart pointer releases an editor that was made but
// could not load. Init has to come before the load.
SEditor LoadedEditor(const char* path) {
    SEditor e(SCreatNavMeshEditor());
    if (!e || !e->Init() || !e->LoadNavMesh(path)) return nullptr;
    return e;
}

int Build(int argc, char** argv) {
    // argc counts the program and the command too, so build with two names is 4 and the word split
    // makes it 5.
    if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "split")) return Usage();
    const std::string out = argv[3];
    // Checked before the scene is read, because the name of the path table is made by replacing
    // the extension.
    if (!HasExtension(out)) return Fail("'" + out + "' has no extension");
    SEditor e(SCreatNavMeshEditor());
    if (!e || !e->Init()) return Fail("no editor");
    // The engine belongs to the editor and is used only while e lives. The scene loader fills it
    // directly, and BuildNavmesh then works from what it holds.
    SNavEditorHelper& engine = *SGetNavEditorEngine(e.get());
    std::string error;
    if (!SNavLoadScene(argv[2], engine, error)) return Fail(std::string(argv[2]) + ": " + error);
    // The loader refuses rows it cannot read; this refuses values that read well but are out of
    // range, such as a cubeSize of 32, before any build stage sees them.
    if (!SNavCheckParameters(*engine.GetParameter(), error)) return Fail(std::string(argv[2]) + ": " + error);
    if (!e->BuildNavmesh()) {
        // The last message logged is taken as the reason. An empty log is handled apart, since
        // logged - 1 would wrap round.
        const unsigned int logged = e->GetLogMessageCount();
        return Fail("the build failed: " + std::string(logged ? e->GetLogMessage(logged - 1) : "no message"));
    }
    const SDTNavMesh& mesh = *engine.GetNavMesh();
    int tiles = 0, cubes = 0;
    // GetMaxTiles counts slots, not tiles; a slot without a header is empty. The cubes are counted
    // the same way by their brick data.
    for (int32_t i = 0; i < mesh.GetMaxTiles(); ++i) tiles += mesh.GetTile(i)->header ? 1 : 0;
    for (int32_t i = 0; i < mesh.GetMaxCubes(); ++i)
        cubes += mesh.GetCube(static_cast<uint32_t>(i))->brickData ? 1 : 0;
    // The scene has triangles (an empty one fails the build), so a mesh without tiles is a
    // build that went wrong.
    if (tiles == 0) return Fail("the build made no tile");
    const bool split = argc == 5;
    // For out/m2.SNav the split set goes into the folder out/m2, its main file being
    // m2navmsh.SNav.
    if (!(split ? e->SaveNavmeshToTileFile(out.c_str()) : e->SaveNavmesh(out.c_str())))
        return Fail("cannot write '" + out + "'");
    std::printf("zornavbuild: %s: %d tiles, %d cubes\n", out.c_str(), tiles, cubes);
    // The table is made after the mesh is saved, so a failure here leaves the mesh files in place.
    // For out/m1.SNav it is out/m1.SPath, and for a split build it lies beside the folder of the
    // set.
    if (!engine.GetInputGeom()->GetFindPathPoints().empty()) {
        const std::string table = out.substr(0, out.rfind('.')) + ".SPath";
        if (!e->BuildFindPathTable() || !e->SaveNavPathTable(table.c_str()))
            return Fail("cannot write '" + table + "'");
        std::printf("zornavbuild: %s\n", table.c_str());
    }
    return 0;
}

int Query(int argc, char** argv) {
    if (argc < 5) return Usage();
    // The file is loaded before the kind of query is looked at, so a file that cannot be loaded is
    // reported first, even when the rest of the line is wrong too.
    SEditor e = LoadedEditor(argv[2]);
    if (!e) return Fail(std::string("cannot load '") + argv[2] + "'");
    const std::string what = argv[3];
    // Seven arguments are the program, the command, the file, the word and one point; the queries
    // with two points have ten.
    if (what == "obstruct" && argc == 7) {
        float p[3];
        NavPoint(argv + 4, p);
        SLogicVectorBase logic;
        if (!e->TransGraphicToLogic(logic, p)) return Fail("outside the map");
        std::printf("%s\n", e->IsInObstruct(logic) ? "obstructed" : "free");
        return 0;
    }
    if (argc != 10 || (what != "path" && what != "line")) return Usage();
    float a[3], b[3];
    NavPoint(argv + 4, a);
    NavPoint(argv + 7, b);
    if (what == "line") {
        int32_t ua[3], ub[3];
        float ia[3], ib[3], hit[3] = {0, 0, 0};
        // LineCheck takes whole integer units held in floats. Each end therefore goes from
        // navigation floats to real-world floats, to int32 and back to float, and the hit is
        // turned back with ItoF for printing.
        TansToRealWorl(ia, a);
        TansToRealWorl(ib, b);
        VcopyFtoI(ua, ia);
        VcopyFtoI(ub, ib);
        for (int i = 0; i < 3; ++i) {
            ia[i] = static_cast<float>(ua[i]);
            ib[i] = static_cast<float>(ub[i]);
        }
        if (e->LineCheck(ia, ib, hit))
            std::printf("hit %.2f %.2f %.2f\n", ItoF(static_cast<int32_t>(hit[0])),
                        ItoF(static_cast<int32_t>(hit[1])), ItoF(static_cast<int32_t>(hit[2])));
        else
            std::printf("clear\n");
        return 0;
    }
    float na[3], nb[3];
    // A result of 0 means no polygon was found for the point. The searches below start from na and
    // nb, the points FindPoly fills in, and not from those typed.
    const unsigned int from = e->FindPoly(a, na), to = e->FindPoly(b, nb);
    if (!from || !to) return Fail("a point is off the mesh");
    unsigned int path[kMaxPath];
    // n is the number of polygons found, and only that many entries of path are handed on to be
    // turned into points.
    const int n = e->FindPath(from, to, na, nb, 0, path, kMaxPath);
    float straight[kMaxStraight * 3];
    const int m = e->FindStraightPath(na, nb, path, n, straight, nullptr, nullptr, kMaxStraight);
    std::printf("%d polygons, %d points\n", n, m);
    for (int i = 0; i < m; ++i)
        std::printf("%.2f %.2f %.2f\n", TansToRealWorl(straight[i * 3]), TansToRealWorl(straight[i * 3 + 1]),
                    TansToRealWorl(straight[i * 3 + 2]));
    return 0;
}

int Draw(int argc, char** argv) {
    // The centre and range come as a group of four, which makes 8, and pixel may only follow them,
    // which makes 9.
    if (argc != 4 && argc != 8 && argc != 9) return Usage();
    SEditor e = LoadedEditor(argv[2]);
    if (!e) return Fail(std::string("cannot load '") + argv[2] + "'");
    SNavEditorHelper* engine = SGetNavEditorEngine(e.get());
    const SDTNavMesh* mesh = engine->GetNavMesh();
    int32_t lo[3], hi[3];
    mesh->GetMapBox(lo, hi);
    float centre[3] = {(lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f, (lo[2] + hi[2]) * 0.5f};
    // The x and z lengths added are never less than the box's diagonal on the ground, so the
    // default range reaches every corner from the middle: 4000 by 3000 gives 7000 against a
    // diagonal of 5000.
    float range = static_cast<float>(hi[0] - lo[0] + hi[2] - lo[2]);
    float pixel = kDefaultPixel;
    if (argc >= 8) {
        for (int i = 0; i < 3; ++i) centre[i] = std::strtof(argv[4 + i], nullptr);
        range = std::strtof(argv[7], nullptr);
    }
    if (argc == 9) pixel = std::strtof(argv[8], nullptr);
    SNavDrawRecorder r;
    SDUDebugDrawNavMesh(&r, mesh, kNavDrawOffMeshCons, kNavDrawTiles | kNavDrawBricks, 0xFFFFFFFFu, centre,
                        range);
    const SInputGeom* geom = engine->GetInputGeom();
    // The editor objects are recorded after the mesh, and the text keeps that order within each
    // list.
    geom->DrawConvexVolumes(&r, 0);
    geom->DrawOffMeshConnections(&r, 0);
    geom->DrawFindPathPoint(&r);
    geom->DrawLinkTriangle(&r);
    const std::string out = argv[3];
    // Written before the pictures, so a drawing with nothing in it still leaves its text with four
    // empty lists.
    std::ofstream(out + ".txt") << SNavDrawText(r);
    // Both pictures are tried before either result is tested, so one that fails does not keep the
    // other from being written.
    const bool top = SNavWritePng(out + "_top.png", SNavDrawRaster(r, SNavDrawView::kTop, pixel));
    const bool side = SNavWritePng(out + "_side.png", SNavDrawRaster(r, SNavDrawView::kSide, pixel));
    if (!top || !side) return Fail("nothing drawn or the pictures could not be written");
    // The lists hold vertices, so they are divided by the corners of each kind: 2, 3 and 4.
    std::printf("zornavbuild: %zu points, %zu lines, %zu triangles, %zu quads\n", r.GetPoints().size(),
                r.GetLines().size() / 2, r.GetTris().size() / 3, r.GetQuads().size() / 4);
    return 0;
}

int Shape(int argc, char** argv) {
    if (argc != 6) return Usage();
    SRCMeshLoaderObj obj;
    if (!obj.Load(argv[2])) return Fail(std::string("cannot load '") + argv[2] + "'");
    // The collision mesh is a triangle soup in navigation floats, one flag a triangle.
    std::vector<float> verts;
    std::vector<unsigned int> flags;
    // Shared corners are written out again for each triangle: a square of 4 vertices and 2
    // triangles becomes 6 vertices, or 18 floats, and 2 flags.
    for (int i = 0; i < obj.getTriCount(); ++i) {
        for (int k = 0; k < 3; ++k) {
            const float* v = &obj.getVerts()[obj.getTris()[i * 3 + k] * 3];
            for (int a = 0; a < 3; ++a) verts.push_back(TansRealWorTo(v[a]));
        }
        flags.push_back(1);
    }
    SEditor e(SCreatNavMeshEditor());
    if (!e || !e->Init()) return Fail("no editor");
    // The order matters: old shapes are cleared, the key is tied to the name, the mesh is loaded
    // under that same name, and only then is the shape built and its data fetched.
    e->ClearDCollision();
    e->AddDCollisionPair(argv[5], argv[4]);
    e->LoadDCollisionMesh(argv[4], verts, flags, 0);
    e->BuildDCollison();
    unsigned char* data = nullptr;
    unsigned int size = 0;
    if (!e->GetDCollisionData(data, size)) return Fail("the shape could not be made");
    // The buffer now belongs to this function, and owned frees it with delete[] whether or not the
    // write succeeds.
    std::unique_ptr<unsigned char[]> owned(data);
    std::ofstream out(argv[3], std::ios::binary);
    if (!out.write(reinterpret_cast<const char*>(data), size))
        return Fail(std::string("cannot write '") + argv[3] + "'");
    std::printf("zornavbuild: %s: %u bytes\n", argv[3], size);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    // The tables are made before any command runs, since each of them works with the navigation
    // code. A call without a command has already left with the usage text.
    if (!g_MathUtility.Init(65535, 65536, 65536)) return Fail("the math tables could not be made");
    const std::string command = argv[1];
    if (command == "build") return Build(argc, argv);
    if (command == "query") return Query(argc, argv);
    if (command == "draw") return Draw(argc, argv);
    if (command == "shape") return Shape(argc, argv);
    return Usage();
}
