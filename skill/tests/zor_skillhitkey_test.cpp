// A hit driven by the caster's act: a test act record with one hit key stands in the motion set
// for the act of the fixture's skills. The key's cast-time window, its ring sector against the
// template's ring filter, the knock-away's distance, pitch, throw from the hand and landing at
// the cast point, the key's summon against the skill's own;
// without an act, a heal against the target's life limit, a spread salvo that loses the
// missile starting at a negative x, and a missile's hit scaled by its damage percent.
#include "skill/zor_skillhitkey.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "actor/zor_npcatktool.h"
#include "actor/zor_npcset.h"
#include "npc/zor_npcmotionset.h"
#include "skill/zor_damagehelper.h"
#include "skill/zor_missleset.h"
#include "skill/zor_skill.h"
#include "zor_skilllistworld.h"

namespace {

using namespace skilltest;
using namespace skillhit;

constexpr unsigned kKeyed = 60;   // a direction skill of act kAttack, no cap
constexpr unsigned kRing = 61;    // the same without an act, the template's ring filter
constexpr unsigned kSummon = 62;  // summons a wolf, with the act
constexpr unsigned kHeal = 63;    // a target heal without an act
constexpr unsigned kSpread = 64;  // three arrows fanned a quarter turn apart, without an act
constexpr unsigned kPoint = 65;   // a position skill of act kAttack
constexpr int kAttack = 40;       // the attack id whose act the test record stands in for
constexpr uint32_t kWolf = 11;
constexpr uint32_t kArrow = 1;
constexpr uint32_t kRipple = 2;
constexpr uint32_t kEmber = 3;
// The hit key's missile slots: ten of 41 bytes from byte 111, the template id first.
constexpr uint32_t kSlotTemplate = 111;
constexpr uint32_t kSlotSize = 41;

class HitKeyTest : public SkillListWorld {
protected:
    HitKeyTest() {
        const char* path = "settings/skill/skilltemplate.txt";
        for (unsigned id : {kKeyed, kRing, kSummon, kSpread, kPoint}) {
            SetCell(path, int(id), "skill_attr_style", "2");
            SetCell(path, int(id), "skill_attr_attack_radius", "1000");
            SetCell(path, int(id), "skill_attr_mostattack", "-1");
            SetCell(path, int(id), "skill_attr_hurtland", "1");
            SetCell(path, int(id), "skill_special_flag", "2");
        }
        for (unsigned id : {kKeyed, kSummon, kPoint})
            SetCell(path, int(id), "skill_attr_castacion", std::to_string(kAttack));
        SetCell(path, int(kKeyed), "skill_attr_pitch_af", "1");
        SetCell(path, int(kPoint), "skill_attr_style", "3");
        SetCell(path, int(kPoint), "skill_attr_cast_radius", "5000");
        for (unsigned id : {kRing, kHeal, kSpread}) SetCell(path, int(id), "skill_attr_castacion", "-1");
        SetCell(path, int(kRing), "skill_attr_filter_type", "3");
        SetCell(path, int(kRing), "skill_attr_filter_param1", "65534");
        SetCell(path, int(kRing), "skill_attr_filter_param2", "300");
        SetCell(path, int(kSummon), "skill_attr_summon_id", std::to_string(kWolf));
        SetCell(path, int(kSummon), "skill_attr_summon_lv", "5");
        SetCell(path, int(kSummon), "skill_attr_summon_lifetime", "30");
        SetCell(path, int(kHeal), "skill_attr_target", "17");
        SetCell(path, int(kHeal), "skill_attr_damage_val_0", "-50");
        SetCell(path, int(kHeal), "skill_attr_npcdamage_percent", "-100");
        SetCell(path, int(kSpread), "skill_attr_missle_id", std::to_string(kArrow));
        SetCell(path, int(kSpread), "skill_attr_missle_form", "3");
        SetCell(path, int(kSpread), "skill_attr_missle_num", "3");
        SetCell(path, int(kSpread), "skill_attr_missle_gendata", "16384");
        SetCell(path, int(kSpread), "skill_attr_missle_gendataex", "200");
        // The sample's arrow flies 40 a tick for 40 ticks; the ripple 20 for 60 ticks, here
        // no farther than 700; the ember here 20 slowing by 2 a tick for 40 ticks.
        const char* missles = "settings/skill/missletemplate.txt";
        SetCell(missles, int(kRipple), "missle_max_flyed_dist", "700");
        SetCell(missles, int(kEmber), "missle_accelerate", "-800");
        SetCell(missles, int(kEmber), "missle_lifetime", "2000");
    }
    void SetUp() override {
        SkillListWorld::SetUp();
        if (HasFatalFailure()) return;
        SNpcAtkToolInit();
        for (unsigned id : {kKeyed, kRing, kSummon, kHeal, kSpread, kPoint}) {
            ASSERT_EQ(List().AddSkill(id, 2), 1) << id;
            List().FindSkill(id)->EnableTrigger(0, true);
        }
        // The test act: 20 frames, one hit key, in group 0 of the body's figure.
        SNpcMotionSet* set = const_cast<SNpcMotionSet*>(GetNpcMotionSet());
        ASSERT_NE(set, nullptr);
        SNpcMotionSet::SMotionSet* figure = set->GetFigure(unsigned(Body().GetCurActRes()));
        ASSERT_NE(figure, nullptr);
        m_Slot = &figure->slots[unsigned(SNpcAttackId2ActId(kAttack))];
        m_Saved = *m_Slot;
        m_Act.frameCount = 20;
        m_Act.hits.assign(1, SMotionSkillDmgKeyFrame{});
        *m_Slot = {&m_Act, 0, 0};
        ASSERT_EQ(Key(), List().FindSkill(kKeyed)->GetDmgData(Body(), 0));
        // One wolf inside the ring's inner radius, one outside it.
        for (int32_t x : {200, 700}) {
            SNpc* wolf = Make(kWolf);
            ASSERT_NE(wolf, nullptr);
            Place(wolf, m_Map, {x, 100, 0});
            wolf->SetCamp(1);
            m_Wolves.push_back(wolf);
        }
    }
    void TearDown() override {
        if (m_Slot != nullptr) *m_Slot = m_Saved;
        if (SMissleSet* set = SGetMissleSet()) set->Unit();
        if (SNpcSet* set = SGetNpcSet()) set->Unit();  // the summoned wolves
        SkillListWorld::TearDown();
    }
    SMotionSkillDmgKeyFrame* Key() { return &m_Act.hits[0]; }
    // A hit on a 1000 circle that always knocks away: distance 100, height 50, gravity 10.
    void KnockAwayKey() {
        Key()->SetI32(kShapeKind, 3);
        Key()->SetI32(kShapeA, 1000);
        Key()->SetI32(kHurtSwitch, 1);
        Key()->SetI32(kReactKind, damage_hurt_away);
        Key()->SetI32(kReactValue0, 100);  // fly distance
        Key()->SetI32(kReactValue1, 50);   // fly height
        Key()->SetI32(kReactValue2, 10);   // gravity
        Key()->SetI32(kHurtAwayProb, 100);
    }
    // One hit of the skill at hit index 0 (or -1) into a fresh helper.
    void Hit(SDamageHelper& helper, unsigned id, int castTime, int hitIndex = 0) {
        helper.BeginDamageGroup(hitIndex);
        List().FindSkill(id)->Calc(&helper, Body().GetIndex(), -2, 0, 0, 0, -1, hitIndex, castTime);
        helper.EndDamageGroup();
    }

    SMotionData m_Act;
    SNpcMotionSet::SActSlot* m_Slot = nullptr;
    SNpcMotionSet::SActSlot m_Saved;
    std::vector<SNpc*> m_Wolves;
};

TEST_F(HitKeyTest, TheMissleRadiusIsTheFarthestFlightOfTheKeysMissles) {
    struct Case {
        const char* why;
        std::vector<uint32_t> slots;
        int radius;
    } cases[] = {
        {"no missile", {}, 0},
        {"40 x 40, less 100", {kArrow}, 1500},
        {"20 x 60 = 1200 cut at 700, less 100", {kRipple}, 600},
        {"20 + 18 + ... + 2 = 110 is not above 200", {kEmber}, 110},
        {"the farthest of three, an unknown template skipped", {kEmber, 999, kRipple, kArrow}, 1500},
    };
    const SSkill* skill = List().FindSkill(kKeyed);
    for (const Case& c : cases) {
        for (uint32_t slot = 0; slot < 10; ++slot)
            Key()->SetI32(kSlotTemplate + kSlotSize * slot,
                          slot < c.slots.size() ? int32_t(c.slots[slot]) : 0);
        EXPECT_EQ(skill->CalcMissleRadius(&Body(), 0), c.radius) << c.why;
    }
    EXPECT_EQ(skill->CalcMissleRadius(&Body(), -1), 0) << "no key";
    EXPECT_EQ(skill->CalcMissleRadius(&Body(), 1), 0) << "no key";
    EXPECT_EQ(skill->CalcMissleRadius(nullptr, 0), 0);
}

TEST_F(HitKeyTest, TheKeysCastTimeWindowDecidesWhetherTheHitApplies) {
    struct Case {
        const char* why;
        int minCast;
        int maxCast;
        int castTime;
        bool applied;
    };
    const Case cases[] = {
        {"charged 9 of a minimum 10", 10, 0, 9, false},
        {"charged exactly the minimum", 10, 0, 10, true},
        {"no maximum accepts any longer charge", 10, 0, 5000, true},
        {"past the maximum", 0, 20, 21, false},
    };
    Key()->SetI32(kShapeKind, 3);
    Key()->SetI32(kShapeA, 1000);
    for (const Case& c : cases) {
        Key()->SetI32(kMinCastTime, c.minCast);
        Key()->SetI32(kMaxCastTime, c.maxCast);
        SDamageHelper helper;
        Hit(helper, kKeyed, c.castTime);
        EXPECT_EQ(helper.IsCurGroupNeedApply(), c.applied) << c.why;
        EXPECT_EQ(helper.GetGroupRecordNum(0), c.applied ? 2 : 0) << c.why;
    }
}

TEST_F(HitKeyTest, ARingSectorKeyHitsInsideItsInnerRadius) {
    Key()->SetI32(kShapeKind, 4);
    Key()->SetI32(kShapeA, 300);    // inner radius
    Key()->SetI32(kShapeB, 1000);   // range
    Key()->SetI32(kShapeC, 500);    // height
    Key()->SetI32(kShapeD, 65534);  // the whole turn
    struct Case {
        const char* why;
        unsigned id;
        int hitIndex;
        std::set<SNpc*> hit;
    };
    const Case cases[] = {
        {"the key's ring sector is a spread", kKeyed, 0, {m_Wolves[0], m_Wolves[1]}},
        {"the template's ring filter skips the inner wolf", kRing, -1, {m_Wolves[1]}},
    };
    for (const Case& c : cases) {
        SDamageHelper helper;
        Hit(helper, c.id, 0, c.hitIndex);
        std::set<SNpc*> hit;
        for (int i = 0; i < helper.GetGroupRecordNum(0); ++i)
            hit.insert(SSkillValidNpc(helper.GetRecord(0, i)->victim.GetIndex()));
        EXPECT_EQ(hit, c.hit) << c.why;
    }
}

TEST_F(HitKeyTest, AKnockAwayFliesAtLeastOnePlusItsRandomPart) {
    Key()->SetI32(kShapeKind, 3);
    Key()->SetI32(kShapeA, 1000);
    Key()->SetI32(kHurtSwitch, 1);
    Key()->SetI32(kReactKind, damage_hurt_away);
    Key()->SetI32(kReactValue1, 100);  // fly height
    Key()->SetI32(kReactValue2, 10);   // gravity
    Key()->SetI32(kHurtAwayProb, 100);
    Key()->SetI32(kFlyStyle, 2);
    Key()->bytes[kHitFlags] = kFlagForceCtrl;
    struct Case {
        int distance;
        int least;
    };
    for (const Case& c : {Case{-5, 1}, Case{0, 0}, Case{30, 30}}) {
        Key()->SetI32(kReactValue0, c.distance);
        SDamageHelper helper;
        Hit(helper, kKeyed, 0);
        ASSERT_GE(helper.GetGroupRecordNum(0), 1) << c.distance;
        const SDamageRecord* r = helper.GetRecord(0, 0);
        EXPECT_EQ(r->hurtType, damage_hurt_away) << c.distance;
        EXPECT_GE(r->hurtParam[5], c.least) << c.distance;
        EXPECT_LE(r->hurtParam[5], c.least + 7) << c.distance;
        EXPECT_EQ(r->hurtParam[3], 10) << "gravity";
        EXPECT_GE(r->hurtParam[6], 100) << "height plus its random part";
    }
}

TEST_F(HitKeyTest, AKnockAwaysFlightTakesThePitchTheHandAndTheCastPoint) {
    KnockAwayKey();
    Key()->SetI32(kFlyStyle, 2);
    Key()->bytes[kHitFlags] = kFlagForceCtrl;
    constexpr uint32_t kPitchFlag = 2, kLandFlag = 4;
    constexpr int32_t kThrow = 2;
    SNpc* near = m_Wolves[0];
    const SLogicVectorBase body = Body().GetPos();
    struct Case {
        const char* why;
        uint32_t flags;
        int32_t pitch;  // of the caster's running cast; -1 not casting
        bool held;      // the caster holds the near wolf and throws it
        int distance, height;
    };
    const Case cases[] = {
        {"level, no flags", 0, -1, false, 100, 50},
        {"a pitch that does not affect the flight", 0, 8192, false, 100, 50},
        {"45 degrees up: cos and sin of the distance", kPitchFlag, 8192, false, 70, 120},
        {"a quarter turn up: all height", kPitchFlag, 16384, false, 0, 150},
        {"the cast point without a point cast keeps the height", kLandFlag, 0, false, 100, 50},
        {"thrown from the hand", 0, -1, true, 100, 50},
    };
    for (const Case& c : cases) {
        Key()->SetI32(kHurtAwayFlags, int32_t(c.flags));
        Key()->SetI32(kCatchEffect, c.held ? kThrow : 0);
        Key()->SetI32(kOffsetX, c.held ? 40 : 0);
        Key()->SetI32(kOffsetZ, c.held ? 120 : 0);
        Body().GetAction().ForceStand();
        if (c.pitch >= 0) {
            List().ClearCoolDown(kKeyed);
            ASSERT_EQ(Body().GetAction().ForceCastSkill(kKeyed, -2, 0, c.pitch, 0), 0) << c.why;
        }
        if (c.held) {
            near->ForceCatched(&Body(), 0);
            ASSERT_EQ(near->GetCatcher(), &Body()) << c.why;
        }
        // The wolf passes through the body's barrier until the knock-away sends it flying.
        near->ResetColExcepter(&Body().GetBarrier());
        SDamageHelper helper;
        Hit(helper, kKeyed, 0);
        const SDamageRecord* r = nullptr;
        for (int i = 0; i < helper.GetGroupRecordNum(0); ++i)
            if (helper.GetRecord(0, i)->victim.GetIndex() == near->GetIndex()) r = helper.GetRecord(0, i);
        ASSERT_NE(r, nullptr) << c.why;
        EXPECT_EQ(r->hurtType, damage_hurt_away) << c.why;
        EXPECT_EQ(near->GetBarrier().m_ColExcepter, nullptr) << c.why;
        // Each of distance and height gets a random part of 0..7.
        EXPECT_GE(r->hurtParam[5], c.distance) << c.why;
        EXPECT_LE(r->hurtParam[5], c.distance + 7) << c.why;
        EXPECT_GE(r->hurtParam[6], c.height) << c.why;
        EXPECT_LE(r->hurtParam[6], c.height + 7) << c.why;
        // A throw starts at the hand: the key's offset (40 ahead, 120 up) from the body, not
        // from the hit's centre, which that offset already moved. Else where the wolf stands.
        const SLogicVectorBase from =
            c.held ? SLogicVectorBase{body.x + 40, body.y, body.z + 120} : near->GetPos();
        EXPECT_EQ(r->hurtParam[0], from.x) << c.why;
        EXPECT_EQ(r->hurtParam[1], from.y) << c.why;
        EXPECT_EQ(r->hurtParam[2], from.z) << c.why;
        near->GetAction().ForceStand();
    }
}

TEST_F(HitKeyTest, AKnockAwayLandingAtTheCastPointRisesToComeDownThere) {
    KnockAwayKey();
    Key()->SetI32(kHurtAwayFlags, 4);  // land at the cast point
    Key()->SetI32(kFlyStyle, 2);
    Key()->SetI32(kOffsetX, 200);  // the hit's centre lies 200 past the point cast at
    Key()->bytes[kHitFlags] = kFlagForceCtrl;
    const SLogicVectorBase body = Body().GetPos();
    const SLogicVectorBase point{body.x + 200, body.y, body.z};
    ASSERT_EQ(Body().GetAction().ForceCastSkill(kPoint, point.x, point.y, point.z, 0), 0);
    SDamageHelper helper;
    helper.BeginDamageGroup(0);
    List().FindSkill(kPoint)->Calc(&helper, Body().GetIndex(), point.x, point.y, point.z, 0, -1, 0, 0);
    helper.EndDamageGroup();
    ASSERT_GE(helper.GetGroupRecordNum(0), 1);
    const SDamageRecord* r = helper.GetRecord(0, 0);
    EXPECT_EQ(r->hurtType, damage_hurt_away);
    // Horizontal speed 100 x 20 over 200 with gravity 10 x 400, level: a rise of 200 / 20.
    EXPECT_GE(r->hurtParam[6], 10);
    EXPECT_LE(r->hurtParam[6], 17);
}

TEST_F(HitKeyTest, TheKeysSummonReplacesTheSkillsUnless228) {
    struct Case {
        const char* why;
        bool withKey;
        int32_t keySummon;
        bool summoned;
    };
    const Case cases[] = {
        {"228 keeps the skill's wolf", true, kOwnSummon, true},
        {"another id replaces it, here with none", true, 0, false},
        {"without a key the skill's wolf at the cast radius", false, 0, true},
    };
    SSkill* skill = List().FindSkill(kSummon);
    for (const Case& c : cases) {
        Key()->SetI32(kSummonId, c.keySummon);
        Key()->SetI32(kSummonLevel, 0);
        const int index = skill->CastSummonSkill(Body().GetIndex(), Body().GetPos(), 0, c.withKey ? 0 : -1);
        const SNpc* summoned = SSkillValidNpc(index);
        EXPECT_EQ(summoned != nullptr, c.summoned) << c.why;
        if (summoned != nullptr) {
            EXPECT_EQ(summoned->GetTemplateId(), kWolf) << c.why;
            EXPECT_EQ(summoned->GetOwner(), &Body()) << c.why;
        }
    }
}

TEST_F(HitKeyTest, AHealEarnsTheRecoverHonorOnlyForAWholeBar) {
    SSkill* heal = List().FindSkill(kHeal);
    const auto healed = [&](int lifeLimit, int& honor) {
        Body().SetCompoundAttr(0, compound_base_idx, lifeLimit);
        SDamageHelper helper;
        helper.BeginDamageGroup(-1);
        heal->Calc(&helper, Body().GetIndex(), -1, Body().GetIndex(), 0, 0, -1, -1, 0);
        honor = helper.GetCurGroupHonor();
        helper.EndDamageGroup();
        return helper.GetGroupRecordNum(0) == 1 ? -helper.GetRecord(0, 0)->lifeDamage : 0;
    };
    int honor = 0;
    const int amount = healed(1000000, honor);
    ASSERT_GT(amount, 0) << "a heal";
    struct Case {
        const char* why;
        int lifeLimit;
        bool recover;
    };
    const Case cases[] = {
        {"99 of 100", amount * 100 / 99 + 1, false},
        {"exactly one bar", amount, true},
        {"250 of 100", amount * 100 / 250, true},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(healed(c.lifeLimit, honor), amount) << c.why;
        EXPECT_EQ((honor & kSkillHonorRecover) != 0, c.recover) << c.why;
    }
}

TEST_F(HitKeyTest, ASpreadSalvoSkipsAStartAtNegativeXAndKeepsTheNumbers) {
    Body().MoveTo({100, 1000, 0}, 1, 1);
    SMissleSet* set = SGetMissleSet();
    ASSERT_NE(set, nullptr);
    const uint32_t seed = set->GenMissleSeed();
    // Facing -x: the middle arrow would start at x -100.
    ASSERT_TRUE(List().FindSkill(kSpread)->CastMissle(kSkillLaunchOwn, seed, Body().GetIndex(), -2, 32768, 0,
                                                      -1, -1, 0, -1));
    std::set<uint32_t> numbers;
    for (int32_t index : set->GetMapMissles(m_Map->GetIndex())) {
        const SMissle* m = SLiveMissle(index);
        EXPECT_EQ(m->GetMissleId() >> 16, seed);
        EXPECT_GE(m->GetPos().x, 0);
        numbers.insert(m->GetMissleId() >> 5 & 15);
    }
    EXPECT_EQ(numbers, (std::set<uint32_t>{0, 2}));
    EXPECT_FALSE(List().FindSkill(kSpread)->CastMissle(kSkillLaunchEach, seed, Body().GetIndex(), -2, 32768,
                                                       0, -1, -1, 0, -1))
        << "the arrow is the skill's own salvo, not one at each victim";
}

TEST_F(HitKeyTest, AMisslesHitIsScaledByItsDamagePercent) {
    // The sample's ripple deals 60 percent of its skill's damage.
    constexpr uint32_t kRipple = 2;
    SNpc* wolf = m_Wolves[1];
    wolf->SetMinistunLine(0);                         // the sample wolf takes no damage while its line stands
    Body().SetCompoundAttr(6, compound_base_idx, 0);  // no criticals
    SMissleSet* set = SGetMissleSet();
    ASSERT_NE(set, nullptr);
    const int32_t missile =
        set->Create(kRipple, m_Map->GetIndex(), wolf->GetPos(), set->GenMissleSeed() << 16);
    ASSERT_GE(missile, 0);
    SSkill* skill = List().FindSkill(kRing);
    const auto lost = [&](int from) {
        const int before = wolf->GetLife();
        EXPECT_EQ(skill->Damage(Body().GetIndex(), wolf->GetIndex(), wolf->GetPos(), 0, from), 1);
        return before - wolf->GetLife();
    };
    const int full = lost(-1);
    ASSERT_GT(full, 0);
    EXPECT_EQ(lost(missile), full * 60 / 100);
}

}  // namespace
