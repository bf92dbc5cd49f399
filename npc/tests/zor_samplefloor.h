// Test support: the sample's channel map over the navigation files the build wrote, opened as
// a map of its own in the next map slot of a test world, for cases that need ground below
// and air above. Open after the world's tables, close before them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "map/zor_map.h"
#include "map/zor_navgeometryset.h"
#include "tests/support/zor_testcore.h"

namespace npctest {

class SSampleFloor {
public:
    static constexpr uint32_t kGreenvale = 1;

    // Copies the navigation into the working directory, builds world 1's geometry on the
    // core and opens the map.
    void Open(zortest::STestWorldCore& core) {
        std::filesystem::copy(ZOR_SAMPLE_NAV_DIR "/map", "./map", std::filesystem::copy_options::recursive);
        core.SetWorldId(1);
        ASSERT_TRUE(InitGeometrySet(1));
        ASSERT_EQ(m_Map.Init(int32_t(g_Maps.slots.size()), kGreenvale, -1, 0), 1);
        g_Maps.slots.push_back(&m_Map);
        m_Open = true;
    }
    void Close() {
        if (!m_Open) return;
        g_Maps.slots.back() = nullptr;
        m_Map.Unit();
        UnitGeometrySet();
        m_Open = false;
    }
    SMap& Map() { return m_Map; }

private:
    SMap m_Map;
    bool m_Open = false;
};

}  // namespace npctest
