#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "nav/zor_navigation.h"
#include "nav/zor_navmesh.h"
#include "zor_navpartwriter.h"
#include "zor_navtestenv.h"

namespace {

// The sample scene in streamed form, one cube per file block, plus a third cube far away
// so that three cube files exist: wall (0, 1, 0) first in the list, pillar (1, 1, 1), far (6, 0, 6).
SNavMeshDesc StreamedScene() {
    SNavMeshDesc d = SNavSampleScene();
    d.streamed = true;
    d.regionEdge = 512;
    SNavCubeDesc far;
    far.x = far.z = 6;
    far.bricks[{0, 0, 0}] = 4;
    d.cubes.push_back(far);
    d.fileKeys = SNavCubeFileKeys(d);
    return d;
}

std::string CubeName(const char* stem, uint32_t key) {
    uint32_t idx[3];
    SNavCubeFileIndices(key, idx);
    char text[64];
    std::snprintf(text, sizeof(text), "%s%02u%02u%02u.SNav", stem, idx[0], idx[1], idx[2]);
    return text;
}

class NavStream : public NavScratch {
protected:
    void SetUp() override {
        NavScratch::SetUp();
        m_Desc = StreamedScene();
        m_Main = Put("town.SNav", SWriteNavFile(m_Desc));
        m_Tile = Put("townnavmsh.SNav", SWriteTileFile(m_Desc));
        for (size_t i = 0; i < m_Desc.fileKeys.size(); ++i) {
            m_Cubes.push_back(
                Put(CubeName("town", m_Desc.fileKeys[i]),
                    SWriteCubeFile(m_Desc, m_Desc.fileKeys[i],
                                   i == 0 ? std::vector<uint32_t>{0, 1} : std::vector<uint32_t>{}, i == 0)));
        }
        m_Nav = static_cast<SNavigation*>(SCreateNavigation(m_Main.c_str(), 0, nullptr));
        ASSERT_NE(m_Nav, nullptr);
    }
    void TearDown() override {
        if (m_Nav) m_Nav->Release();
        NavScratch::TearDown();
    }
    // Loads a file through the front end with a buffer of its own and marks it loaded.
    bool LoadAndMark(const std::string& path) {
        std::vector<uint8_t> buffer(1 << 16);
        if (!m_Nav->LoadNavFile(path.c_str(), buffer.data(), uint32_t(buffer.size()))) return false;
        m_Nav->SetFileStatus(path.c_str(), kNavStatusLoaded, 1);
        return true;
    }
    std::vector<std::string> Needed(uint32_t what, const SLogicVectorBase& low, const SLogicVectorBase& high,
                                    uint32_t capacity, uint32_t& count, bool& done) {
        std::vector<STileFileName> names(capacity + 1);
        std::memset(names.data(), 0, names.size() * sizeof(STileFileName));
        count = capacity;
        done = m_Nav->FindNeedLoadFile(low, high, what, capacity ? names.data() : nullptr, count);
        std::vector<std::string> out;
        for (uint32_t i = 0; i < capacity && names[i].name[0]; ++i) out.push_back(names[i].name);
        EXPECT_EQ(names[capacity].name[0], 0) << "written past the capacity";
        return out;
    }
    // Logic box of the whole map.
    SLogicVectorBase Low() const { return {}; }
    SLogicVectorBase High() const { return {8192, 8192, 2048}; }

    SNavMeshDesc m_Desc;
    std::string m_Main, m_Tile;
    std::vector<std::string> m_Cubes;
    SNavigation* m_Nav = nullptr;
};

TEST_F(NavStream, SplitSetLoadsByPartsAndQueriesWaitForTheTileFile) {
    uint32_t count = 0;
    bool done = true;
    EXPECT_EQ(Needed(3, Low(), High(), 4, count, done), std::vector<std::string>{"town.SNav"});
    EXPECT_FALSE(done);
    EXPECT_FALSE(m_Nav->IsPointSpaceLoaded({100, 100, 100}, 0));
    ASSERT_TRUE(LoadAndMark(m_Main));
    SDTNavMesh* mesh = m_Nav->GetMesh();
    ASSERT_TRUE(mesh->IsStreamed());
    EXPECT_FALSE(m_Nav->LoadNavFile(m_Main.c_str(), nullptr, 0)) << "a second main file is refused";

    const int32_t center[3] = {-512, 0, -512}, extents[3] = {100, 100, 100};
    int32_t nearest[3];
    // The path queries of the navigation object wait for the tile file.
    auto pathFits = [&] {
        uint32_t count = 0;
        SDCollisionPar par;
        return m_Nav->FindPath({200, 7900, 512}, {600, 7900, 512}, 16, nullptr, count, nullptr, par, 0, 0, 0,
                               1);
    };
    EXPECT_FALSE(m_Nav->IsMeshReady());
    EXPECT_FALSE(pathFits());
    EXPECT_EQ(mesh->FindNearestPoly(center, extents, 0, nearest), 0u);
    std::vector<std::string> want = {"townnavmsh.SNav", CubeName("town", m_Desc.fileKeys[0]),
                                     CubeName("town", m_Desc.fileKeys[1]),
                                     CubeName("town", m_Desc.fileKeys[2])};
    EXPECT_EQ(Needed(3, Low(), High(), 4, count, done), want);
    EXPECT_EQ(count, 4u);

    // Loaded but not yet marked: the queries still wait.
    std::vector<uint8_t> buffer(1 << 16);
    ASSERT_TRUE(m_Nav->LoadNavFile(m_Tile.c_str(), buffer.data(), uint32_t(buffer.size())));
    EXPECT_FALSE(m_Nav->IsMeshReady());
    EXPECT_FALSE(pathFits());
    m_Nav->SetFileStatus(m_Tile.c_str(), kNavStatusLoaded, 1);
    EXPECT_TRUE(m_Nav->IsMeshReady());
    EXPECT_TRUE(pathFits());
    EXPECT_NE(mesh->FindNearestPoly(center, extents, 0, nearest), 0u);
    EXPECT_EQ(mesh->GetpolysCount(), 4 * 2 + 1);

    // The pillar's bricks read as empty until the first listed file brings the dictionary.
    const int32_t wall[3] = {-1024 + 16, 16, -1024 + 7 * 32 + 16}, pillar[3] = {-336, 16, -208};
    ASSERT_TRUE(LoadAndMark(m_Cubes[1]));
    ASSERT_NE(mesh->GetCubeAt(1, 1, 1), nullptr);
    EXPECT_EQ(mesh->GetCollionFlag(pillar[0], pillar[1], pillar[2]), 0u);
    EXPECT_EQ(mesh->GetCollionFlag(wall[0], wall[1], wall[2]), 0u);
    ASSERT_TRUE(LoadAndMark(m_Cubes[0]));
    EXPECT_EQ(mesh->GetCollionFlag(pillar[0], pillar[1], pillar[2]), 2u);
    EXPECT_EQ(mesh->GetCollionFlag(wall[0], wall[1], wall[2]), 1u);
    for (size_t i = 0; i < m_Desc.accVerts.size(); ++i)
        ASSERT_EQ(mesh->GetAccurateVerts()[i], m_Desc.accVerts[i]);
    for (size_t i = 0; i < m_Desc.accTris.size(); ++i)
        ASSERT_EQ(mesh->GetAccurateTris()[i], m_Desc.accTris[i]);
    EXPECT_EQ(mesh->GetAccurateTriFlags()[0], m_Desc.accFlags[0]);

    // Only the far file is missing; the box of the first two is done.
    EXPECT_TRUE(Needed(3, {0, 0, 0}, {1000, 1000, 1000}, 4, count, done).empty());
    EXPECT_TRUE(done);
    EXPECT_EQ(Needed(3, Low(), High(), 4, count, done), std::vector<std::string>{want[3]});
    EXPECT_FALSE(done);
    ASSERT_TRUE(LoadAndMark(m_Cubes[2]));
    EXPECT_TRUE(Needed(3, Low(), High(), 4, count, done).empty());
    EXPECT_TRUE(done);
    EXPECT_EQ(count, 0u);
}

TEST_F(NavStream, NeededFilesRespectCapacityPendingAndTheFirstEntry) {
    ASSERT_TRUE(LoadAndMark(m_Main));
    uint32_t count = 0;
    bool done = true;
    // Capacity 1 with the tile file and three cube files needed: four counted, one written.
    EXPECT_EQ(Needed(3, Low(), High(), 1, count, done), std::vector<std::string>{"townnavmsh.SNav"});
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(Needed(2, Low(), High(), 1, count, done),
              std::vector<std::string>{CubeName("town", m_Desc.fileKeys[0])});
    EXPECT_EQ(count, 3u);
    EXPECT_TRUE(Needed(2, Low(), High(), 0, count, done).empty());
    EXPECT_EQ(count, 3u);
    // A box around the far cube only: the first entry (the dictionary's file) comes along.
    const SLogicVectorBase farLow{3100, 4700, 0}, farHigh{3300, 4800, 100};
    EXPECT_EQ(Needed(2, farLow, farHigh, 4, count, done),
              (std::vector<std::string>{CubeName("town", m_Desc.fileKeys[0]),
                                        CubeName("town", m_Desc.fileKeys[2])}));
    // Pending files are not listed but keep the answer false.
    m_Nav->SetFileStatus(m_Cubes[0].c_str(), kNavStatusPending, 1);
    m_Nav->SetFileStatus(m_Cubes[2].c_str(), kNavStatusPending2, 1);
    EXPECT_TRUE(Needed(2, farLow, farHigh, 4, count, done).empty());
    EXPECT_FALSE(done);
    // A pending main file lists nothing.
    m_Nav->SetFileStatus(m_Main.c_str(), kNavStatusPending, 1);
    EXPECT_TRUE(Needed(3, Low(), High(), 4, count, done).empty());
    EXPECT_FALSE(done);
    EXPECT_EQ(count, 0u);
}

TEST_F(NavStream, StatusRecordsByName) {
    ASSERT_TRUE(m_Nav->LoadNavFile(m_Main.c_str(), nullptr, 0));
    struct Case {
        std::string path;
        bool known;
    } cases[] = {
        {Path("town.SNav"), true},
        {"elsewhere/townnavmsh.SNav", true},
        {CubeName("town", m_Desc.fileKeys[1]), true},
        {"town990000.SNav", false},   // not listed
        {"cityxnavmsh.SNav", false},  // another mesh's prefix
        {CubeName("city", m_Desc.fileKeys[1]), false},
        // Suffixes decode as the builder names blocks: a pair without digits reads 0, a
        // leading blank is skipped, a sign makes a number no index.
        {"townab0100.SNav", true},
        {"town 00100.SNav", true},
        {"town-10100.SNav", false},
        {"townab0000.SNav", false},  // (0, 0, 0) is not listed
        {"town", false},
    };
    for (const Case& c : cases) {
        uint32_t w[3] = {9, 9, 9};
        ASSERT_EQ(m_Nav->GetFileStatus(c.path.c_str(), w[0], w[1], w[2]), c.known) << c.path;
        if (!c.known) continue;
        EXPECT_EQ(w[0] + w[1] + w[2], 0u) << c.path;
        for (uint32_t kind = 0; kind < 4; ++kind) m_Nav->SetFileStatus(c.path.c_str(), kind, 10 + kind);
        m_Nav->GetFileStatus(c.path.c_str(), w[0], w[1], w[2]);
        EXPECT_EQ(w[0], 10u) << c.path;
        EXPECT_EQ(w[1], 11u) << c.path;
        EXPECT_EQ(w[2], 12u) << c.path << ": kind 3 changed nothing";
        m_Nav->SetFileStatus(c.path.c_str(), 1, 0);
        m_Nav->SetFileStatus(c.path.c_str(), 0, 0);
        m_Nav->SetFileStatus(c.path.c_str(), 2, 0);
    }
    EXPECT_FALSE(m_Nav->LoadNavFile("cityxnavmsh.SNav", nullptr, 0));
}

TEST_F(NavStream, PointSpaceAtTheBorderOfALoadedCubeFile) {
    ASSERT_TRUE(LoadAndMark(m_Main));
    ASSERT_TRUE(LoadAndMark(m_Tile));
    ASSERT_TRUE(LoadAndMark(m_Cubes[0]));
    // In logic coordinates the wall's block (0, 1, 0) spans x 0..512, y 7680..8192, z
    // 512..1024; the pillar's (1, 1, 1), not loaded, x 512..1024, y 7168..7680, z 512..1024.
    struct Case {
        SLogicVectorBase pos;
        uint32_t margin;
        bool loaded;
    } cases[] = {
        {{100, 7800, 700}, 0, true},
        {{500, 7800, 700}, 100, true},  // reaches x 600, but y stays above the pillar's block
        {{500, 7700, 700}, 19, true},   // y down to 7681
        {{500, 7700, 700}, 20, false},  // y down to 7680: the pillar's block border
        {{600, 7500, 700}, 0, false},
        {{3300, 4700, 100}, 0, false},  // the far block
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_Nav->IsPointSpaceLoaded(c.pos, c.margin), c.loaded)
            << c.pos.x << "," << c.pos.y << "," << c.pos.z;
    }
    m_Nav->SetFileStatus(m_Tile.c_str(), kNavStatusLoaded, 0);
    EXPECT_FALSE(m_Nav->IsPointSpaceLoaded({100, 7800, 700}, 0)) << "the tile file is required";
}

}  // namespace
