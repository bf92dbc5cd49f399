/*
 * Writes synthetic map files with SWriteNavFile, damages some of them at chosen bytes, and checks
 * what SDTNavMesh makes of the result. The tests start from the sample scene, edit it, serialise
 * it and put the bytes in a scratch directory; LoadBoth then sends one file through the handle
 * reader and the memory reader and demands the same outcome. Outcomes are compared as text, either
 * a full Dump of the mesh or the word refused. The corruption tests patch fields at fixed offsets,
 * so they depend on the record layout the writer produces and on which records the scene was
 * emptied of.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "nav/zor_navmesh.h"
#include "zor_navtestenv.h"

namespace {

// Everything a loaded mesh holds, as text, to compare two loads.
std::string Dump(const SDTNavMesh& m) {
    std::ostringstream o;
    const SDTNavMeshParams* p = m.GetParams();
    o << std::string(reinterpret_cast<const char*>(p), sizeof(*p)).size() << ":";
    // The parameters are walked as one run of int32_t from bmin[0] to brickShift, so the members
    // between those two must stay contiguous and of that type. The line above adds only the size
    // of the struct, not its bytes.
    for (const int32_t* f = &p->bmin[0]; f <= &p->brickShift; ++f) o << *f << ",";
    for (int32_t i = 0; i < m.GetMaxTiles(); ++i) {
        const SDTMeshTile* t = m.GetTile(i);
        if (!t->header) continue;
        o << "\ntile " << i << " salt " << t->salt << " size " << t->dataSize << ":";
        // The length is passed explicitly because tile data is binary: a zero byte inside it must
        // not end the text.
        o << std::string(reinterpret_cast<const char*>(t->data), size_t(t->dataSize));
    }
    for (int32_t i = 0; i < m.GetMaxCubes(); ++i) {
        const SDTNavMeshCube* c = m.GetCube(uint32_t(i));
        if (!c->brickData && !c->layerMask && !c->triSize) continue;
        o << "\ncube " << c->x << "," << c->y << "," << c->z << " " << c->layerMask << " " << c->triSize
          << ":";
        // Flags are read through GetBrickFlag, so two loads compare by decoded content over all 16
        // x 16 x 16 bricks, not by the codes that store them.
        for (uint32_t x = 0; x < 16; ++x)
            for (uint32_t y = 0; y < 16; ++y)
                for (uint32_t z = 0; z < 16; ++z) o << c->GetBrickFlag(x, y, z, &m) << ' ';
        // octant[8] closes the octant table and equals the number of triangle references, a rule
        // CorruptCubeRecordsAreRefused checks.
        for (uint32_t k = 0; k < c->octant[8]; ++k) o << c->GetTriRef(k) << ';';
    }
    o << "\npatterns";
    for (uint32_t i = 0; i < m.GetPatternCount(); ++i) o << ' ' << m.GetPatterns()[i];
    o << "\nverts";
    for (uint32_t i = 0; i < m.GetAccurateVertCount() * 3; ++i) o << ' ' << m.GetAccurateVerts()[i];
    o << "\ntris";
    for (uint32_t i = 0; i < m.GetAccurateTriCount(); ++i) {
        o << ' ' << m.GetAccurateTris()[i * 3] << '/' << m.GetAccurateTris()[i * 3 + 2] << '/'
          << m.GetAccurateTriFlags()[i];
    }
    o << "\nnames";
    for (const auto& [id, name] : m.GetNodeNames()) o << ' ' << id << '=' << name;
    o << "\nwalk " << m.GetWalkLimit() << " edge " << m.GetRegionEdge() << " streamed " << m.IsStreamed()
      << " files " << m.GetTileFiles().size() << " loaded " << m.IsFileLoaded();
    o << "\nbuild " << std::string(reinterpret_cast<const char*>(m.GetBuildParams()), kNavBuildParamSize);
    return o.str();
}

// Fixture that turns a load into a comparable string. A refused load and a successful one share
// the return type, so the tests can compare readers without caring which outcome they got.
class NavFile : public NavScratch {
protected:
    // Loads path with the handle reader (buffer size 0) or the memory reader; the dump, or
    // "refused".
    std::string Load(const std::string& path, uint32_t bufferSize) {
        // Created with new and given back through Release, also after a refused load, so Release
        // has to cope with a mesh that was only partly filled.
        SDTNavMesh* mesh = new SDTNavMesh;
        std::vector<uint8_t> buffer(bufferSize);
        const int32_t ok = bufferSize ? mesh->Load(path.c_str(), buffer.data(), bufferSize, nullptr)
                                      : mesh->Load(path.c_str(), nullptr);
        const std::string out = ok ? Dump(*mesh) : "refused";
        mesh->Release();
        return out;
    }
    std::string LoadBoth(const std::vector<uint8_t>& bytes) {
        const std::string path = Put("map.SNav", bytes);
        const std::string byHandle = Load(path, 0);
        EXPECT_EQ(Load(path, uint32_t(bytes.size())), byHandle) << "memory reader";
        // With a buffer one byte too small the load must still end like the handle reader's, so a
        // good file loads even when it does not fit the buffer. Empty input is left out because
        // size() - 1 would wrap around.
        if (!bytes.empty()) {
            EXPECT_EQ(Load(path, uint32_t(bytes.size() - 1)), byHandle) << "buffer one byte short";
        }
        return byHandle;
    }
};

TEST_F(NavFile, EveryVersionLoadsAndBothReadersAgree) {
    for (int32_t version : {-1, 0, 8, 9, 10, 11}) {
        SNavMeshDesc d = SNavSampleScene();
        d.version = version;
        d.regionEdge = 12345;
        const std::string dump = LoadBoth(SWriteNavFile(d));
        ASSERT_NE(dump, "refused") << version;
        SDTNavMesh mesh;
        // Reopens the file that LoadBoth has just left in the scratch directory, so this has to
        // come after it.
        ASSERT_EQ(mesh.Load(Path("map.SNav").c_str(), nullptr), 1);
        // The region edge is taken from the file from version 10 on; older versions end up with
        // 20000 whatever the description says.
        EXPECT_EQ(mesh.GetRegionEdge(), version >= 10 ? 12345 : 20000) << version;
        EXPECT_EQ(mesh.GetpolysCount(), 4 * 2 + 1);
        EXPECT_NE(mesh.GetCubeAt(1, 1, 1), nullptr) << version;
        EXPECT_EQ(mesh.GetAccurateTriCount(), 2u);
        EXPECT_EQ(mesh.GetAccurateTriCapacity(), 2u);
        // 65543 is 65536 + 7, so both identifiers share the same low 16 bits and land on one key.
        EXPECT_EQ(mesh.GetNodeNames().at(7), "floor") << "the first name of identifier 7 (and 65543) stays";
        EXPECT_EQ(mesh.GetWalkLimit(), 1) << "0.4 x 100 / 32";
        EXPECT_TRUE(mesh.IsFileLoaded());
        EXPECT_FALSE(mesh.IsStreamed());
    }
    SNavMeshDesc d = SNavSampleScene();
    d.version = 12;
    EXPECT_EQ(LoadBoth(SWriteNavFile(d)), "refused");
    d.version = 11;
    std::vector<uint8_t> bytes = SWriteNavFile(d);
    // One flipped bit in the very first byte is enough for both readers to refuse the file.
    bytes[0] ^= 0x20;
    EXPECT_EQ(LoadBoth(bytes), "refused");
    EXPECT_EQ(Load(Path("missing.SNav"), 0), "refused");
}

TEST_F(NavFile, BricksDecodeToTheWrittenFlagsWithEveryCodeWidth) {
    // Fillers push the real patterns to escaped and to wide indices.
    for (uint32_t fillers : {0u, 300u, 70000u}) {
        SNavMeshDesc d = SNavSampleScene();
        d.fillerPatterns = fillers;
        SDTNavMesh mesh;
        ASSERT_EQ(mesh.Load(Put("map.SNav", SWriteNavFile(d)).c_str(), nullptr), 1) << fillers;
        EXPECT_EQ(mesh.GetPatterns()[0], 0u) << "index 0 is the empty pattern";
        for (const SNavCubeDesc& c : d.cubes) {
            const SDTNavMeshCube* cube = mesh.GetCubeAt(c.x, c.y, c.z);
            ASSERT_NE(cube, nullptr);
            for (uint8_t x = 0; x < 16; ++x)
                for (uint8_t y = 0; y < 16; ++y)
                    for (uint8_t z = 0; z < 16; ++z) {
                        auto it = c.bricks.find({x, y, z});
                        // Bricks absent from the description are checked too and must decode to 0,
                        // so a stray flag anywhere in the cube fails the test.
                        const uint32_t want = it == c.bricks.end() ? 0 : it->second;
                        ASSERT_EQ(cube->GetBrickFlag(x, y, z, &mesh), want)
                            << fillers << ": " << int(x) << "," << int(y) << "," << int(z);
                    }
        }
        // The wall at mesh points: brick (5, 2, 7) of cube (0, 1, 0).
        const int32_t* o = d.params.bmin;
        // A cube is 16 x 32 = 512 units wide, so y 512 + 64 is the lowest unit of brick 2 in the
        // second cube, and z 7 x 32 + 31 = 255 is the last unit of brick 7. The next check moves
        // to brick 4 in y, where the wall is gone.
        EXPECT_EQ(mesh.GetCollionFlag(o[0] + 5 * 32 + 3, o[1] + 512 + 2 * 32, o[2] + 7 * 32 + 31), 1u);
        EXPECT_EQ(mesh.GetCollionFlag(o[0] + 5 * 32 + 3, o[1] + 512 + 4 * 32, o[2] + 7 * 32), 0u);
    }
}

TEST_F(NavFile, TileAndCubeRecords) {
    // Tile record fields sit right after the header and the streamed flag.
    SNavMeshDesc d = SNavSampleScene();
    const std::vector<uint8_t> good = SWriteNavFile(d);
    for (size_t field : {88u, 92u}) {  // reference, block size
        std::vector<uint8_t> bad = good;
        std::memset(&bad[field], 0, 4);
        EXPECT_EQ(LoadBoth(bad), "refused") << field;
    }
    // A second tile and a second cube at a taken position are dropped; the load goes on.
    d.tiles.push_back(d.tiles[0]);
    d.cubes.push_back(d.cubes[1]);
    SDTNavMesh mesh;
    ASSERT_EQ(mesh.Load(Put("dup.SNav", SWriteNavFile(d)).c_str(), nullptr), 1);
    // Still the 9 polygons of the unchanged scene (4 x 2 + 1), so the repeated tile added nothing.
    EXPECT_EQ(mesh.GetpolysCount(), 9);
    // No tile records for a count of 0 or less.
    SNavMeshDesc none = SNavSampleScene();
    none.tiles.clear();
    std::vector<uint8_t> bytes = SWriteNavFile(none);
    const int32_t negative = -3;
    // The tile count is the signed value at byte 8; -3 has to behave like 0 and not turn into a
    // huge unsigned count.
    std::memcpy(&bytes[8], &negative, 4);
    SDTNavMesh empty;
    ASSERT_EQ(empty.Load(Put("none.SNav", bytes).c_str(), nullptr), 1);
    EXPECT_EQ(empty.GetpolysCount(), 0);
}

TEST_F(NavFile, StreamedFrame) {
    SNavMeshDesc d = SNavSampleScene();
    d.streamed = true;
    d.fileKeys = {1, 2 | 3 << 10, 7 << 20};
    d.walkLength = 2.0f;
    SDTNavMesh mesh;
    ASSERT_EQ(mesh.Load(Put("frame.SNav", SWriteNavFile(d)).c_str(), nullptr), 1);
    EXPECT_TRUE(mesh.IsStreamed());
    EXPECT_EQ(mesh.GetpolysCount(), 0);
    ASSERT_EQ(mesh.GetTileFiles().size(), 3u);
    // 2 | 3 << 10 is 3074; keys come back exactly as written, and the status of a part file starts
    // at 0 because the frame alone loads none of them.
    EXPECT_EQ(mesh.GetTileFiles()[1].key, 2u | 3u << 10);
    EXPECT_EQ(mesh.GetTileFiles()[1].status[0], 0u);
    ASSERT_EQ(mesh.GetAccurateVertCount(), 4u);
    EXPECT_EQ(mesh.GetAccurateVerts()[0], 0.0f) << "zero-filled until the part files come";
    // The frame fixes the array sizes but not their contents, while the pattern dictionary checked
    // next is already complete.
    EXPECT_EQ(mesh.GetPatternCount(), SBuildPatternDictionary(d).size());
    EXPECT_EQ(mesh.GetWalkLimit(), 6) << "2.0 x 100 / 32";
}

TEST_F(NavFile, CutAndCorruptFilesAreRefused) {
    // The last 4 bytes are the editor's block, which the loader does not need.
    const std::vector<uint8_t> good = SWriteNavFile(SNavSampleScene());
    // Every cut before the editor's block fails; the cut right before it still loads.
    const size_t full = good.size() - 4;
    for (size_t n = 0; n < full; ++n) {
        const std::string path = Put("cut.SNav", std::vector<uint8_t>(good.begin(), good.begin() + long(n)));
        SDTNavMesh* mesh = new SDTNavMesh;
        // One byte more than the cut, so the cut file fits and the buffer is not empty even at n =
        // 0.
        std::vector<uint8_t> buffer(n + 1);
        EXPECT_EQ(mesh->Load(path.c_str(), buffer.data(), uint32_t(buffer.size()), nullptr), 0) << n;
        mesh->Release();
        // The handle reader is sampled at every 97th cut, starting with the empty file.
        if (n % 97 == 0) {
            EXPECT_EQ(Load(path, 0), "refused") << n;
        }
    }
    EXPECT_NE(LoadBoth(std::vector<uint8_t>(good.begin(), good.begin() + long(full))), "refused");

    // Counts far beyond the file, at each count field: tile block size, cube count, the
    // three array counts, the name count.
    SNavMeshDesc d = SNavSampleScene();
    d.tiles.resize(1);
    d.cubes.clear();
    const std::vector<uint8_t> small = SWriteNavFile(d);
    const uint32_t block = [&] {
        uint32_t v;
        std::memcpy(&v, &small[92], 4);
        return v;
    }();
    // The tile data starts at byte 96, after the 84-byte header, the streamed flag, the reference
    // and the block size. With one tile and no cubes, the later counts follow the cube count in
    // steps of 4 bytes.
    const size_t cubeCount = 96 + block;
    for (size_t field : {size_t{92}, cubeCount, cubeCount + 4, cubeCount + 8, cubeCount + 12}) {
        std::vector<uint8_t> bad = small;
        // Just below 2^31, so it stays positive when read as signed and cannot be turned away
        // merely for being negative.
        const uint32_t huge = 0x7FFFFFF0;
        std::memcpy(&bad[field], &huge, 4);
        EXPECT_EQ(LoadBoth(bad), "refused") << field;
    }
}

// A streamed frame only names the sizes of the arrays its cube files fill; sizes beyond any
// map are refused before anything is allocated (a 220-byte frame used to ask for 1.85 GB).
TEST_F(NavFile, ImplausibleStreamedArraysAreRefused) {
    SNavMeshDesc frame = SNavSampleScene();
    frame.streamed = true;
    const std::vector<uint8_t> good = SWriteNavFile(frame);
    // The undamaged frame must load first; otherwise the refusals below would prove nothing about
    // the counts.
    ASSERT_NE(LoadBoth(good), "refused");
    const size_t counts = 84 + 4 + 4;  // vertex, triangle and pattern counts
    for (size_t at : {counts, counts + 4, counts + 8}) {
        std::vector<uint8_t> bad = good;
        const uint32_t huge = 0x04000000;
        std::memcpy(&bad[at], &huge, 4);
        EXPECT_EQ(LoadBoth(bad), "refused") << at;
    }
}

TEST_F(NavFile, CorruptCubeRecordsAreRefused) {
    SNavMeshDesc d = SNavSampleScene();
    d.tiles.clear();
    d.accVerts.clear();
    d.accTris.clear();
    d.accFlags.clear();
    d.names.clear();
    // With tiles, accurate triangles and names gone and a single cube left, the cube record sits
    // at the fixed offset 84 + 4 + 4 = 92.
    d.cubes.resize(1);
    d.version = 8;  // the cube record follows the cube count directly
    const std::vector<uint8_t> good = SWriteNavFile(d);
    ASSERT_NE(LoadBoth(good), "refused");
    const size_t rec = 84 + 4 + 4;
    struct Case {
        const char* what;
        size_t at;
        uint16_t value;
    } cases[] = {
        {"brick block beyond the file", rec + 6, 0xFFF0},
        {"references not in threes", rec + 8, 1},
        {"octant end not the reference count", rec + 12 + 16, 3},
        {"too many layers", rec + 10, 40},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        std::memcpy(&bad[c.at], &c.value, 2);
        EXPECT_EQ(LoadBoth(bad), "refused") << c.what;
    }
}

}  // namespace
