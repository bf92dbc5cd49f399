// Skills over a sample map with its navigation (written by the build): the line check of
// far-reaching target skills (a wall between caster and target blocks the cast, a line past
// the wall's end does not), and the sample's arrow flying over the floor into a standing
// human and a wolf.
#include <gtest/gtest.h>

#include <filesystem>

#include "map/zor_map.h"
#include "map/zor_navgeometryset.h"
#include "nav/zor_navinit.h"
#include "skill/zor_missleset.h"
#include "tests/support/zor_samplenav.h"
#include "zor_navtestenv.h"
#include "zor_skilllistworld.h"

namespace {

using namespace skilltest;

constexpr uint32_t kGreenvale = 1;
constexpr int32_t kEdge = 65536;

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
        if (SMissleSet* set = SGetMissleSet()) set->Unit();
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
        int32_t y, z;
        int code;
    };
    for (const Case& c : {Case{"across the wall", mid, 0, skill_string_targetobjstacle},
                          Case{"past the wall's end", m_Wall.y1 + 500, 0, skill_string_sucess},
                          Case{"past the wall's end, in the air", m_Wall.y1 + 500, 200, skill_string_sucess},
                          Case{"standing within the ground brick's top", m_Wall.y1 + 500, kNavSampleBrick - 1,
                               skill_string_sucess}}) {
        OnField(&Body(), {m_Wall.x - 1000, c.y, c.z});
        OnField(wolf, {m_Wall.x + 1000, c.y, c.z});
        EXPECT_EQ(List().CanCast(kLongShot, -1, wolf->GetIndex(), 0, kSkillChkAll, nullptr, nullptr), c.code)
            << c.what;
    }
}

TEST_F(SkillLineTest, TheSampleArrowFliesOverTheFloorIntoAStandingBody) {
    constexpr unsigned kVolley = 2;
    constexpr int32_t kSouth = 49152;
    SNpc* wolf = Make(11);
    ASSERT_NE(wolf, nullptr);
    wolf->SetCamp(1);
    ASSERT_EQ(wolf->GetSkillList().AddSkill(kVolley, 2), 1);
    ASSERT_EQ(List().AddSkill(kVolley, 2), 1);
    // The shooter stands 400 north of its target on the floor and shoots south; the arrows,
    // launched 128 up, fly clear of the floor's bricks and within a human's (180) and a
    // wolf's (90) height.
    struct Case {
        const char* what;
        SNpc* shooter;
        SNpc* target;
    } cases[] = {{"a wolf shoots a human", wolf, &Body()}, {"a human shoots a wolf", &Body(), wolf}};
    const int32_t x = 6000, y = 6000;
    for (const Case& c : cases) {
        OnField(c.target, {x, y, 0});
        OnField(c.shooter, {x, y + 400, 0});
        c.target->SetLifeUpLimit(compound_base_idx, 100000);
        c.target->SetLife(100000);
        SSkill* volley = c.shooter->GetSkillList().FindSkill(kVolley);
        ASSERT_EQ(volley->Cast(c.shooter->GetIndex(), -2, kSouth, 0, -1, -1, 0, -1), 1) << c.what;
        // The volley's own hit has landed; what takes life from here on are its arrows.
        const int32_t life = c.target->GetLife();
        SMissleSet* set = SGetMissleSet();
        ASSERT_NE(set, nullptr);
        ASSERT_GT(set->GetCount(), 0) << c.what << ": the volley's arrows";
        for (int tick = 0; tick < 40 && c.target->GetLife() == life; ++tick) set->TimeTrigger20FPS();
        EXPECT_LT(c.target->GetLife(), life) << c.what << ": an arrow reached the target";
        for (int tick = 0; tick < 60 && set->GetCount() > 0; ++tick) set->TimeTrigger20FPS();
    }
}

}  // namespace
