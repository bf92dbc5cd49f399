// Test fixtures of the navigation tests: the process-wide math tables built once, and a
// private directory per test (tests/support) for written navigation files.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "nav/zor_navmesh.h"
#include "runtime/zor_logicmath.h"
#include "tests/support/zor_tempdir.h"
#include "zor_navfilewriter.h"

inline void SNavTestMath() {
    static const bool built = g_MathUtility.Init(65535, 65536, 65536) != 0;
    ASSERT_TRUE(built);
}

class NavScratch : public zortest::STempDirTest {
protected:
    void SetUp() override { SNavTestMath(); }

    std::string Put(const std::string& rel, const std::vector<uint8_t>& bytes) const {
        const std::string path = Path(rel);
        EXPECT_TRUE(SWriteBytes(path, bytes));
        return path;
    }
};

// A mesh built in memory from tile descriptions; the blocks stay where the mesh uses them.
class NavTestMesh {
public:
    explicit NavTestMesh(const SDTNavMeshParams& params) : m_Params(params) { m_Ok = m_Mesh.Init(&m_Params); }
    bool IsOk() const { return m_Ok; }
    uint32_t Add(const SNavTileDesc& tile) {
        m_Blocks.push_back(SWriteTileBlock(tile, m_Params.cellShift));
        return m_Mesh.AddTile(m_Blocks.back().data(), int32_t(m_Blocks.back().size()), 0, 0);
    }
    // Reference of polygon i of the tile at (x, y); 0 when there is no such tile.
    uint32_t Poly(int32_t x, int32_t y, uint32_t i) const {
        const uint32_t base = m_Mesh.GetTileRefAt(x, y);
        return base ? base | i : 0;
    }
    SDTNavMesh& Mesh() { return m_Mesh; }

private:
    SDTNavMeshParams m_Params;
    SDTNavMesh m_Mesh;
    std::deque<std::vector<uint8_t>> m_Blocks;
    bool m_Ok = false;
};
