// Skills over a sample map with its navigation (written by the build): the line check of
// far-reaching target skills (a wall between caster and target blocks the cast, a line past
// the wall's end does not), the sample's arrow flying over the floor into a standing
// human and a wolf, the land rule of an area hit with a wolf lying where a knock-away
// dropped it on the floor, and a mini-stun pushing a wolf that overlaps the caster out of its
// reach on the floor; the weak point of a barrier that a hit's shape touches.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "map/zor_logicbarrier.h"
#include "map/zor_map.h"
#include "map/zor_navgeometryset.h"
#include "nav/zor_dcollision.h"
#include "nav/zor_navinit.h"
#include "npc/zor_npcaction.h"
#include "skill/zor_damagehelper.h"
#include "skill/zor_missleset.h"
#include "skill/zor_skill.h"
#include "tests/support/zor_samplenav.h"
#include "zor_navtestenv.h"
#include "zor_skilllistworld.h"

namespace {

using namespace skilltest;

constexpr uint32_t kGreenvale = 1;
constexpr int32_t kEdge = 65536;

class SkillLineTest : public SkillListWorld {
protected:
    SkillLineTest() {
        // Area hits around the caster: any body (1), none lying after a knock-away (0), only those (2).
        const char* path = "settings/skill/skilltemplate.txt";
        for (const auto& [id, rule] : kLandRules) {
            SetCell(path, int(id), "skill_attr_style", "2");
            SetCell(path, int(id), "skill_attr_attack_radius", "1000");
            SetCell(path, int(id), "skill_attr_filter_type", "0");
            SetCell(path, int(id), "skill_attr_mostattack", "-1");
            SetCell(path, int(id), "skill_attr_hurtland", rule);
            SetCell(path, int(id), "skill_special_flag", "2");
        }
        // A sector of 1000 opening a quarter turn, 300 high.
        SetCell(path, int(kSector), "skill_attr_style", "2");
        SetCell(path, int(kSector), "skill_attr_attack_radius", "1000");
        SetCell(path, int(kSector), "skill_attr_attack_h", "300");
        SetCell(path, int(kSector), "skill_attr_filter_type", "2");
        SetCell(path, int(kSector), "skill_attr_filter_param1", "90");  // degrees
    }
    void SetUp() override {
        SNavTestMath();
        ASSERT_EQ(SNavInit(64), 1);
        SkillListWorld::SetUp();
        if (HasFatalFailure()) return;
        std::filesystem::copy(ZOR_SAMPLE_NAV_DIR "/map", "./map", std::filesystem::copy_options::recursive);
        m_Core.SetWorldId(1);
        ASSERT_TRUE(InitGeometrySet(1));
        m_Slot = int32_t(g_Maps.slots.size());
        ASSERT_EQ(m_Field.Init(m_Slot, kGreenvale, -1, 0), 1);
        g_Maps.slots.push_back(&m_Field);
    }
    void TearDown() override {
        if (SMissleSet* set = SGetMissleSet()) set->Unit();
        if (m_Field.IsValid()) m_Field.Unit();
        if (m_Slot >= 0) g_Maps.slots[size_t(m_Slot)] = nullptr;
        UnitGeometrySet();
        SkillListWorld::TearDown();
        SNavUnInit();
    }
    // An actor of the template moved onto the field at pos.
    SNpc* OnField(SNpc* npc, SLogicVectorBase pos) {
        if (SMap* old = npc->GetMap()) old->RemoveNpc(npc->GetIndex(), npc->GetZoneIdx());
        Place(npc, &m_Field, pos);
        return npc;
    }

    static constexpr unsigned kSector = 43;
    static constexpr std::pair<unsigned, const char*> kLandRules[] = {{40, "1"}, {41, "0"}, {42, "2"}};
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

// A wolf knocked straight up lies where it lands; the land rule passes over it (0), takes it with
// the others (1) or takes it alone (2). A hit wakes the wolf, so it is knocked down again before
// each area hit.
TEST_F(SkillLineTest, TheLandRuleSortsBodiesLyingAfterAKnockAway) {
    const SLogicVectorBase at{m_Wall.x - 3000, m_Wall.y1 + 2000, 0};
    OnField(&Body(), at);
    std::vector<SNpc*> wolves;
    for (int32_t dx : {200, 300, 400}) {
        SNpc* wolf = Make(11);
        ASSERT_NE(wolf, nullptr);
        wolf->SetCamp(1);
        wolf->SetMinistunLine(0);
        wolves.push_back(OnField(wolf, {at.x + dx, at.y, at.z}));
    }
    for (const auto& [id, rule] : kLandRules) ASSERT_EQ(List().AddSkill(id, 1), 1) << id;
    SNpc* lying = wolves[1];
    const auto knockDown = [&] {
        SNpcAction& action = lying->GetAction();
        if (action.ForceHurt(0, damage_hurt_away, 0, 0, 300, 20, 0, 255, 200, 0, -1, 0) != 1) return false;
        for (int step = 0; step < 200 && !lying->IsLanding(); ++step) action.Active(50);
        return lying->IsLanding();
    };
    const auto records = [&](unsigned id) {
        SDamageHelper helper;
        helper.BeginDamageGroup(-1);
        List().FindSkill(id)->Calc(&helper, Body().GetIndex(), -2, 0, 0, 0, -1, -1, 0);
        helper.EndDamageGroup();
        return helper.GetGroupRecordNum(0);
    };
    const struct {
        unsigned id;
        int records;
    } cases[] = {{41, 2}, {40, 3}, {42, 1}};
    for (const auto& c : cases) {
        ASSERT_TRUE(knockDown()) << c.id;
        EXPECT_EQ(records(c.id), c.records) << c.id;
    }
}

TEST_F(SkillLineTest, AMinistunPushesAnOverlappingBodyOutOfReachOnTheFloor) {
    const SLogicVectorBase at{m_Wall.x - 3000, m_Wall.y1 + 2000, 0};
    OnField(&Body(), at);
    std::vector<SNpc*> wolves;
    for (int32_t dx : {20, 900}) {
        SNpc* wolf = Make(11);
        ASSERT_NE(wolf, nullptr);
        wolf->SetCamp(1);
        wolf->SetMinistunLine(0);
        wolves.push_back(OnField(wolf, {at.x + dx, at.y, at.z}));
    }
    ASSERT_EQ(List().AddSkill(40, 1), 1);
    SDamageHelper helper;
    helper.BeginDamageGroup(-1);
    List().FindSkill(40)->Calc(&helper, Body().GetIndex(), -2, 0, 0, 0, -1, -1, 0);
    helper.EndDamageGroup();
    const int32_t reach = Body().GetCollideR() + wolves[0]->GetCollideR();
    const struct {
        const char* why;
        SNpc* wolf;
        int32_t x;
    } cases[] = {{"overlapping: pushed 64 beyond the reach", wolves[0], at.x + reach + 64},
                 {"out of reach: stays", wolves[1], at.x + 900}};
    for (const auto& c : cases) {
        const SDamageRecord* hit = nullptr;
        for (int i = 0; i < helper.GetGroupRecordNum(0); ++i)
            if (helper.GetRecord(0, i)->victim.GetIndex() == c.wolf->GetIndex()) hit = helper.GetRecord(0, i);
        ASSERT_NE(hit, nullptr) << c.why;
        ASSERT_EQ(hit->hurtType, damage_hurt_normal) << c.why;
        EXPECT_NEAR(hit->hurtParam[2], c.x, 2) << c.why;
        EXPECT_EQ(hit->hurtParam[3], at.y) << c.why;
        // On the floor brick: the push is fitted to the ground.
        EXPECT_GE(hit->hurtParam[4], at.z) << c.why;
        EXPECT_LT(hit->hurtParam[4], at.z + kNavSampleBrick) << c.why;
    }
}

}  // namespace

namespace {

TEST_F(SkillLineTest, AHitTouchingABarriersWeakPointGivesItsNumber) {
    ASSERT_TRUE(m_Field.GetGeometry().HasNavigation());
    ASSERT_EQ(List().AddSkill(40, 2), 1);
    ASSERT_EQ(List().AddSkill(kSector, 2), 1);
    // A barrier of one 32 brick whose layer is weak point 2.
    auto* object = new SDCollision;
    object->brickSize = 32;
    object->brickShift = 5;
    object->dim[0] = object->dim[1] = object->dim[2] = 1;
    object->boxMax[0] = object->boxMax[1] = object->boxMax[2] = 31;
    object->layerCount = 1;
    object->layerFlags[0] = 2u << 21;
    object->fastFind[0] = {SCompressDCol{}};
    const uint32_t index = SDTNavMesh::GetDCollisionCount();
    SDTNavMesh::PutDCollision(index, object);
    const SLogicVectorBase at{m_Wall.x - 3000, m_Wall.y1 + 2000, 0};
    OnField(&Body(), at);
    SNpc* wolf = Make(11);
    ASSERT_NE(wolf, nullptr);
    const SLogicVectorBase there{at.x + 500, at.y, at.z};
    OnField(wolf, there);
    SLogicBarrier& barrier = wolf->GetBarrier();
    barrier.kind = NAV_SHAPE_DCOLLISION;
    barrier.a = int32_t(index);
    barrier.pos = {there.x, there.y, there.z + 200};  // in the open, clear of the floor
    const int east = 0, west = 32768;
    struct Case {
        const char* why;
        unsigned skill;
        int direction;
        SLogicVectorBase position;
        int target;
        int part;
    } cases[] = {
        {"a sphere of 1000 around the caster", 40, east, at, wolf->GetIndex(), 2},
        {"the sphere 2000 away", 40, east, {at.x - 2000, at.y, at.z}, wolf->GetIndex(), 0},
        {"the sector facing the barrier", kSector, east, at, wolf->GetIndex(), 2},
        {"the sector facing away", kSector, west, at, wolf->GetIndex(), 0},
        {"no target", 40, east, at, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(List().FindSkill(c.skill)->CalcWeakpointAtk(Body().GetIndex(), c.target, -1, c.direction,
                                                              c.position, -1),
                  c.part)
            << c.why;
    barrier.kind = NAV_SHAPE_NONE;
    SDTNavMesh::UnLoadDCollision(index);
}

}  // namespace
