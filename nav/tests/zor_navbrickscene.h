// Test scenes of the brick grid: a mesh of origin 0 with 32-unit bricks and 16-brick
// cubes, bricks set by their absolute brick coordinates, written through the file writer
// (with filler patterns, so real patterns take escaped or wide codes) and loaded.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "nav/zor_navmesh.h"
#include "zor_navtestenv.h"

struct SBrickScene {
    SNavMeshDesc desc;
    std::map<std::array<uint16_t, 3>, size_t> cubes;

    explicit SBrickScene(uint32_t fillers = 300) {
        desc.params = SNavSampleParams();
        for (int k = 0; k < 3; ++k) desc.params.bmin[k] = 0;
        desc.params.bmax[0] = desc.params.bmax[2] = 4096;
        desc.params.bmax[1] = 2048;
        desc.fillerPatterns = fillers;
    }
    SNavCubeDesc& Cube(int32_t cx, int32_t cy, int32_t cz) {
        const std::array<uint16_t, 3> key{uint16_t(cx), uint16_t(cy), uint16_t(cz)};
        auto it = cubes.find(key);
        if (it == cubes.end()) {
            SNavCubeDesc c;
            c.x = key[0];
            c.y = key[1];
            c.z = key[2];
            desc.cubes.push_back(c);
            it = cubes.emplace(key, desc.cubes.size() - 1).first;
        }
        return desc.cubes[it->second];
    }
    void Set(int32_t x, int32_t y, int32_t z, uint32_t flags) {
        Cube(x >> 4, y >> 4, z >> 4).bricks[{uint8_t(x & 15), uint8_t(y & 15), uint8_t(z & 15)}] |= flags;
    }
    // Every brick of the inclusive box.
    void Fill(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1, uint32_t flags) {
        for (int32_t x = x0; x <= x1; ++x)
            for (int32_t y = y0; y <= y1; ++y)
                for (int32_t z = z0; z <= z1; ++z) Set(x, y, z, flags);
    }
};

class NavBrickTest : public NavScratch {
protected:
    void TearDown() override {
        for (SDTNavMesh* m : m_Meshes) m->Release();
        NavScratch::TearDown();
    }
    // The loaded scene, marked loaded; released by the fixture.
    SDTNavMesh* Load(const SBrickScene& scene) {
        const std::string path =
            Put("scene" + std::to_string(m_Meshes.size()) + ".SNav", SWriteNavFile(scene.desc));
        SDTNavMesh* mesh = new SDTNavMesh;
        m_Meshes.push_back(mesh);
        EXPECT_EQ(mesh->Load(path.c_str(), nullptr), 1);
        mesh->GetMainFileStatus()[2] = 1;
        return mesh;
    }

    std::vector<SDTNavMesh*> m_Meshes;
};
