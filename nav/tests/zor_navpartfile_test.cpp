/*
 * Checks the two kinds of part file that a streamed mesh takes after its main file: tile files
 * through LoadNavMesh and cube files through LoadCube. A scene description is written out as
 * bytes, some of them are altered or cut off, and the mesh reads the result from a scratch file.
 * The main file has to be loaded first, since both loaders return 0 on a fresh mesh. Loading the
 * same part twice has to succeed and change nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "nav/zor_navmesh.h"
#include "zor_navpartwriter.h"
#include "zor_navtestenv.h"

namespace {

// The keys are taken last because they are computed from the description, which by then has its
// version and region edge.
SNavMeshDesc Scene(int32_t version) {
    SNavMeshDesc d = SNavSampleScene();
    d.version = version;
    d.streamed = true;
    d.regionEdge = 512;
    d.fileKeys = SNavCubeFileKeys(d);
    return d;
}

// Writes in host byte order. Going through memcpy allows offsets that are not aligned; the caller
// keeps at + 4 within the vector.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    std::memcpy(bytes.data() + at, &v, 4);
}

class NavPartFile : public NavScratch {
protected:
    // A mesh initialised by the streamed main file of d.
    SDTNavMesh* Mesh(const SNavMeshDesc& d) {
        // The caller owns the mesh and ends it with Release(). A failed load is reported, yet the
        // mesh is still returned.
        SDTNavMesh* mesh = new SDTNavMesh;
        EXPECT_EQ(mesh->Load(Put("m.SNav", SWriteNavFile(d)).c_str(), nullptr), 1);
        return mesh;
    }
    static int32_t Tiles(const SDTNavMesh& mesh) {
        int32_t n = 0;
        for (int32_t i = 0; i < mesh.GetMaxTiles(); ++i) n += mesh.GetTile(i)->header != nullptr;
        return n;
    }
};

TEST_F(NavPartFile, TileFile) {
    const SNavMeshDesc d = Scene(11);
    const std::vector<uint8_t> whole = SWriteTileFile(d);
    SDTNavMesh fresh;
    EXPECT_EQ(fresh.LoadNavMesh(Put("t.SNav", whole).c_str(), nullptr, 0), 0) << "no main file loaded";
    EXPECT_EQ(Tiles(fresh), 0);

    // The second tile record's reference is 0: the list ends there, with success.
    std::vector<uint8_t> cut = whole;
    // After the 84 header bytes come a 4-byte count and then the records, each a 4-byte reference,
    // a 4-byte size and the data. The first size is therefore at 92, and with a size of 100 the
    // second record's reference would be at 84 + 4 + 8 + 100 = 196.
    const uint32_t firstSize = [&] {
        uint32_t s;
        std::memcpy(&s, whole.data() + 84 + 4 + 4, 4);
        return s;
    }();
    PutU32(cut, 84 + 4 + 8 + firstSize, 0);
    // The shortest file ends right where the count would start, and is still accepted as a list
    // without tiles.
    std::vector<uint8_t> badMagic = whole, badVersion = whole, empty(whole.begin(), whole.begin() + 84);
    badMagic[1] = 'X';
    PutU32(badVersion, 4, 12);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t result;
        int32_t tiles;
    } cases[] = {
        {"whole", whole, 1, 4},
        {"reference 0 ends the list", cut, 1, 1},
        {"cut after the header: count 0", empty, 1, 0},
        {"magic", badMagic, 0, 0},
        {"version 12", badVersion, 0, 0},
    };
    // Each case gets its own mesh, so tiles from an earlier case cannot enter the count.
    for (const Case& c : cases) {
        SDTNavMesh* mesh = Mesh(d);
        EXPECT_EQ(mesh->LoadNavMesh(Put("t.SNav", c.bytes).c_str(), nullptr, 0), c.result) << c.what;
        EXPECT_EQ(Tiles(*mesh), c.tiles) << c.what;
        EXPECT_EQ(mesh->IsFileLoaded(), true) << c.what << ": the main file set it";
        mesh->Release();
    }
    SDTNavMesh* mesh = Mesh(d);
    std::vector<uint8_t> buffer(whole.size());
    const std::string path = Put("t.SNav", whole);
    EXPECT_EQ(mesh->LoadNavMesh(path.c_str(), buffer.data(), uint32_t(buffer.size())), 1);
    EXPECT_EQ(mesh->LoadNavMesh(path.c_str(), nullptr, 0), 1) << "loading twice succeeds";
    EXPECT_EQ(Tiles(*mesh), 4) << "and adds nothing";
    EXPECT_EQ(mesh->LoadNavMesh(nullptr, nullptr, 0), 0);
    EXPECT_EQ(mesh->LoadNavMesh(Path("missing.SNav").c_str(), nullptr, 0), 0);
    mesh->Release();
}

TEST_F(NavPartFile, CubeFileLayoutsRangesAndDictionary) {
    for (int32_t version : {8, 9, 11}) {
        const SNavMeshDesc d = Scene(version);
        SDTNavMesh* mesh = Mesh(d);
        const uint32_t wallKey = d.fileKeys[0], pillarKey = d.fileKeys[1];
        // Triangle 2 and vertex 4 lie beyond the mesh's counts (2 and 4) and are skipped.
        SNavMeshDesc extra = d;
        // Indices and coordinates are flat, three to a triangle or vertex, so this adds triangle 2
        // and vertex 4. The mesh took its counts from d, not from extra, which puts both one past
        // the end.
        extra.accTris.insert(extra.accTris.end(), {0, 1, 4});
        extra.accFlags.push_back(99);
        extra.accVerts.insert(extra.accVerts.end(), {5, 5, 5});
        const std::string pillar = Put("p.SNav", SWriteCubeFile(extra, pillarKey, {1, 2}, false));
        ASSERT_EQ(mesh->LoadCube(pillar.c_str(), nullptr, 0), 1) << version;
        ASSERT_NE(mesh->GetCubeAt(1, 1, 1), nullptr) << version;
        EXPECT_EQ(mesh->GetCubeAt(0, 1, 0), nullptr) << version;
        EXPECT_EQ(mesh->GetAccurateTriFlags()[1], d.accFlags[1]) << version << ": index count - 1 written";
        EXPECT_EQ(mesh->GetAccurateTris()[0], 0u) << version << ": triangle 0 not in this file";
        // Element 3 * 3 = 9 is the first coordinate of vertex 3, the last one the mesh has room
        // for.
        EXPECT_EQ(mesh->GetAccurateVerts()[3 * 3], d.accVerts[3 * 3]) << version;
        EXPECT_EQ(mesh->GetPatterns()[1], 0u) << version << ": pattern count 0 keeps the zero dictionary";
        EXPECT_EQ(mesh->GetCubeAt(1, 1, 1)->GetBrickFlag(5, 0, 9, mesh), 0u) << version;

        const std::string wall = Put("w.SNav", SWriteCubeFile(d, wallKey, {0}, true));
        ASSERT_EQ(mesh->LoadCube(wall.c_str(), nullptr, 0), 1) << version;
        // This cube came with the pillar file and read 0 above. The wall file brings the
        // dictionary, and the same brick now reads 2: flags are resolved through the mesh at the
        // time of the call, so a cube may be loaded before its patterns.
        EXPECT_EQ(mesh->GetCubeAt(1, 1, 1)->GetBrickFlag(5, 0, 9, mesh), 2u) << version;
        EXPECT_EQ(mesh->GetCubeAt(0, 1, 0)->GetBrickFlag(3, 3, 7, mesh), 1u) << version;
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(mesh->GetAccurateTris()[i], d.accTris[i]) << version;
        // Loading a file again writes the same values and keeps the cubes.
        std::vector<uint8_t> buffer(1 << 16);
        EXPECT_EQ(mesh->LoadCube(wall.c_str(), buffer.data(), uint32_t(buffer.size())), 1) << version;
        EXPECT_EQ(mesh->GetCubeAt(0, 1, 0)->GetBrickFlag(3, 3, 7, mesh), 1u) << version;
        mesh->Release();
    }
    SDTNavMesh fresh;
    const SNavMeshDesc d = Scene(11);
    // Without a main file the mesh refuses even a cube file that lists no triangles.
    EXPECT_EQ(fresh.LoadCube(Put("w.SNav", SWriteCubeFile(d, d.fileKeys[0], {}, true)).c_str(), nullptr, 0),
              0);
}

}  // namespace
