// The line check of far-reaching target skills over a sample map with its navigation (written
// by the build): a wall between caster and target blocks the cast, a line past the wall's end
// does not.
#include <gtest/gtest.h>

#include <filesystem>

#include "map/zor_map.h"
#include "map/zor_navgeometryset.h"
#include "nav/zor_navinit.h"
#include "tools/navgen/zor_navsamplemap.h"
#include "zor_navtestenv.h"
#include "zor_skilllistworld.h"

namespace {

using namespace skilltest;

constexpr uint32_t kGreenvale = 1;
constexpr int32_t kEdge = 65536;
// Caster and target are in the air, so that the line, 128 above them, clears the sample
// floor's bricks (their tops lie 256 above the floor's face).
constexpr int32_t kAboveFloor = 200;

class SkillLineTest : public SkillListWorld {
protected:
    void SetUp() override {
        SNavTestMath();
        ASSERT_EQ(SNavInit(64), 1);
        SkillListWorld::SetUp();
        if (HasFatalFailure()) return;
        std::filesystem::copy(ZOR_SAMPLE_NAV_DIR "/map", "./map", std::filesystem::copy_options::recursive);
        m_Core.SetWorldId(1);
        ASSERT_TRUE(SInitGeometrySets(1));
        m_Slot = int32_t(g_Maps.slots.size());
        ASSERT_EQ(m_Field.Init(m_Slot, kGreenvale, -1, 0), 1);
        g_Maps.slots.push_back(&m_Field);
    }
    void TearDown() override {
        if (m_Field.IsValid()) m_Field.Unit();
        if (m_Slot >= 0) g_Maps.slots[size_t(m_Slot)] = nullptr;
        SUnitGeometrySets();
        SkillListWorld::TearDown();
        SNavUnInit();
    }
    // An actor of the template moved onto the field at pos.
    SNpc* OnField(SNpc* npc, SLogicVectorBase pos) {
        if (SMap* old = npc->GetMap()) old->RemoveNpc(npc->GetIndex(), npc->GetZoneIdx());
        Place(npc, &m_Field, pos);
        return npc;
    }

    const SNavSampleWall m_Wall = SNavSampleWallOf(kEdge, kEdge);
    SMap m_Field;
    int32_t m_Slot = -1;
};

TEST_F(SkillLineTest, AWallBetweenCasterAndTargetBlocksTheCast) {
    ASSERT_TRUE(m_Field.GetGeometry().HasNavigation());
    ASSERT_EQ(List().AddSkill(kLongShot, 2), 1);
    SNpc* wolf = Make(11);
    ASSERT_NE(wolf, nullptr);
    wolf->SetCamp(1);
    const int32_t mid = (m_Wall.y0 + m_Wall.y1) / 2;
    struct Case {
        const char* what;
        int32_t y;
        int code;
    };
    for (const Case& c : {Case{"across the wall", mid, skill_string_targetobjstacle},
                          Case{"past the wall's end", m_Wall.y1 + 500, skill_string_sucess}}) {
        OnField(&Body(), {m_Wall.x - 1000, c.y, kAboveFloor});
        OnField(wolf, {m_Wall.x + 1000, c.y, kAboveFloor});
        EXPECT_EQ(List().CanCast(kLongShot, -1, wolf->GetIndex(), 0, kSkillChkAll, nullptr, nullptr), c.code)
            << c.what;
    }
}

}  // namespace
