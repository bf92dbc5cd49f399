// The cast checks of a skill: each result code from a case of its own, the range tests with their
// tolerance and height rules, and what the cost takes (a check takes nothing, strength included).
#include <gtest/gtest.h>

#include "skill/zor_skill.h"
#include "zor_skilllistworld.h"

namespace {

using namespace skilltest;

class SkillCastTest : public SkillListWorld {
protected:
    void SetUp() override {
        SkillListWorld::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the code below would go on with a world that was not set up.
        if (HasFatalFailure()) return;
        m_Wolf = Make(11);
        ASSERT_NE(m_Wolf, nullptr);
        Place(m_Wolf, m_Map, {200, 100, 0});
        // Both wolves come from the same template and get the same camp, so they differ in where
        // they stand: when one is hit and the other is too far, the range made the difference.
        m_FarWolf = Make(11);
        ASSERT_NE(m_FarWolf, nullptr);
        Place(m_FarWolf, m_Map, {2000, 100, 0});
        m_Wolf->SetCamp(1);
        m_FarWolf->SetCamp(1);
        for (unsigned id :
             {kSlash, kQuake, kToughness, kLifeCost, kWingerCost, kWeapon, kTalent, kLimited, kEnergyCost})
            ASSERT_EQ(List().AddSkill(id, 2), 1) << id;
        // Status 1 puts Volley in the list without making it usable, which is a different refusal
        // from a skill that is not in the list at all.
        ASSERT_EQ(List().AddSkill(kVolley, 1), 1);
        Body().SetLife(1000);
        Body().SetMana(1000);
        // Life and mana are ample so that they refuse nothing by accident, while the weapon energy
        // is one short of what kEnergyCost asks.
        Body().SetWeaponEnergy(4999);
    }
    int Check(unsigned id, int p1, int p2, int p3 = 0, SSkillCondFailedInfo* info = nullptr) {
        return List().CanCast(id, p1, p2, p3, kSkillChkAll, info, nullptr);
    }

    SNpc* m_Wolf = nullptr;
    SNpc* m_FarWolf = nullptr;
};

TEST_F(SkillCastTest, EachCodeFromItsCase) {
    const int wolf = m_Wolf->GetIndex();
    const int self = Body().GetIndex();
    struct Case {
        const char* what;
        unsigned id;
        int p1, p2, p3;
        int code;
    };
    // The first parameter selects the form of the other two: -1 has a target index in p2, -2 a
    // direction in p2, and 0 or more is the x of a position with p2 as its y. Each case is meant
    // to break one rule, because CanCast answers with a single code.
    const Case cases[] = {
        {"a target in reach", kSlash, -1, wolf, 0, skill_string_sucess},
        {"a passive skill passes before cost and range", kToughness, -1, -1, 0, skill_string_sucess},
        {"a position in reach", kQuake, 300, 300, 0, skill_string_sucess},
        {"a skill not learned", kMend, -1, wolf, 0, skill_string_commonfailed},
        {"a skill not usable", kVolley, -2, 0, 0, skill_string_unuseable},
        {"a target skill without a target parameter", kSlash, -2, 0, 0, skill_string_targetneeded},
        {"an unknown target", kSlash, -1, 9999, 0, skill_string_targetneeded},
        {"oneself is no enemy", kSlash, -1, self, 0, skill_string_wrongtarget},
        {"no weapon", kWeapon, -1, wolf, 0, skill_string_weaponneed},
        {"a target too far", kSlash, -1, m_FarWolf->GetIndex(), 0, skill_string_faraway},
        {"a position too far", kQuake, 5000, 100, 0, skill_string_faraway},
        {"a negative position", kQuake, -5, 100, 0, skill_string_commonfailed},
        {"a limited category", kLimited, -1, wolf, 0, skill_string_invalid_place},
        {"weapon energy short by one", kEnergyCost, -1, wolf, 0, skill_string_costwpenergyfailed},
        {"winger strength without a power", kWingerCost, -1, wolf, 0, skill_string_costphysicalfailed},
        {"another main talent", kTalent, -1, wolf, 0, skill_string_invalid_talent},
    };
    // These run before life, mana and cooldowns are changed below, since the cases count on the
    // values from SetUp.
    for (const Case& c : cases) EXPECT_EQ(Check(c.id, c.p1, c.p2, c.p3), c.code) << c.what;

    // Costs: life needs strictly more than the cost, mana at least the cost.
    Body().SetLife(100);
    // A life cost of 100 refuses 100 life and accepts 101, so paying can never bring the caster to
    // 0 life. Mana may be spent to the last point.
    EXPECT_EQ(Check(kLifeCost, -1, wolf), skill_string_costlifefailed) << "life equal to the cost";
    Body().SetLife(101);
    EXPECT_EQ(Check(kLifeCost, -1, wolf), skill_string_sucess);
    Body().SetMana(10);
    EXPECT_EQ(Check(kSlash, -1, wolf), skill_string_sucess) << "mana equal to the cost";
    Body().SetMana(9);
    EXPECT_EQ(Check(kSlash, -1, wolf), skill_string_costmanafailed);
    // Restored so that the checks that follow are not answered with the mana code.
    Body().SetMana(1000);

    // Cooling, and the out-of-range point for the caller to run to.
    List().CoolDown(kSlash);
    EXPECT_EQ(Check(kSlash, -1, wolf), skill_string_cooldowning);
    EXPECT_EQ(List().CanCast(kSlash, -1, wolf, 0, 0, nullptr, nullptr), skill_string_sucess)
        << "without the condition flag only the caster is checked";
    // The running cooldown would otherwise refuse the cast, and the range result could not be
    // seen.
    List().ClearCoolDown(kSlash);
    SSkillCondFailedInfo info;
    EXPECT_EQ(Check(kSlash, -1, m_FarWolf->GetIndex(), 0, &info), skill_string_faraway);
    EXPECT_EQ(info.flags, SSkillCondFailedInfo::kOutOfRange);
    // The point handed back has the x of the far wolf, 2000, so the caller can move towards the
    // target.
    EXPECT_EQ(info.pos.x, 2000);

    // A dead caster and an invalid one.
    SSkill* slash = List().FindSkill(kSlash);
    EXPECT_EQ(slash->CanCastSkill(9999, -1, wolf, 0, kSkillChkAll, nullptr), skill_string_commonfailed);
    // This has to stay at the end, as nothing in the test brings the body back to life.
    Body().GetAction().ForceDead(0, 0, 0, 0, 0);
    EXPECT_EQ(Check(kSlash, -1, wolf), skill_string_commonfailed);
}

TEST_F(SkillCastTest, APetPaysButHasNoWingerStrength) {
    SNpc* pet = Make(11);
    ASSERT_NE(pet, nullptr);
    Place(pet, m_Map, {150, 100, 0});
    // The type together with the player as owner is what makes this wolf a pet. The wolf of the
    // fixture has the same template but no owner set, and its casts are free.
    pet->SetType(npc_type_creature);
    ASSERT_TRUE(pet->SetOwner(Body().GetIndex()));
    SNpcSkillList& list = pet->GetSkillList();
    ASSERT_EQ(list.AddSkill(kWingerCost, 2), 1);
    ASSERT_EQ(list.AddSkill(kSlash, 2), 1);
    EXPECT_EQ(list.CanCast(kWingerCost, -1, m_Wolf->GetIndex(), 0, kSkillChkAll, nullptr, nullptr),
              skill_string_costphysicalfailed);
    // Slash costs 10 mana at level 1, so 5 is too little.
    pet->SetMana(5);
    EXPECT_EQ(list.CanCast(kSlash, -1, m_Wolf->GetIndex(), 0, kSkillChkAll, nullptr, nullptr),
              skill_string_costmanafailed)
        << "a player's pet pays";
    // A monster pays nothing and skips the range: the far wolf is in reach for it.
    SNpcSkillList& wolf = m_Wolf->GetSkillList();
    ASSERT_EQ(wolf.AddSkill(kSlash, 2), 1);
    // With no mana at all against a cost of 10, a success shows that the mana of a monster is not
    // looked at.
    m_Wolf->SetMana(0);
    EXPECT_EQ(wolf.CanCast(kSlash, -1, Body().GetIndex(), 0, kSkillChkAll, nullptr, nullptr),
              skill_string_sucess);
}

TEST_F(SkillCastTest, ACheckTakesNothingAndAPaymentTakesTheCostAndTheStrength) {
    List().ChgStrengthCost(kSlash, 5);
    Body().SetCompoundAttr(11, compound_base_idx, 100);
    Body().SetStrength(50);
    Body().SetSvrComFlag(1, true);
    SSkill* slash = List().FindSkill(kSlash);
    const int mana = Body().GetMana();
    // The second argument selects the mode: 1 only checks whether the cost can be paid, 0 takes
    // it.
    EXPECT_EQ(slash->Cost(Body().GetIndex(), 1), 1);
    EXPECT_EQ(Body().GetMana(), mana);
    EXPECT_EQ(Body().GetStrength(), 50) << "a check-only cost changes nothing";
    EXPECT_EQ(slash->Cost(Body().GetIndex(), 0), 1);
    EXPECT_EQ(Body().GetMana(), mana - 10);
    EXPECT_EQ(Body().GetStrength(), 45);
    // Payment is all or nothing. The lack of mana must be found before the strength is taken, or a
    // refused cast would still cost 5 strength.
    Body().SetMana(0);
    EXPECT_EQ(slash->Cost(Body().GetIndex(), 0), 0);
    EXPECT_EQ(Body().GetStrength(), 45) << "a failed payment takes no strength";
    EXPECT_EQ(slash->Cost(9999, 0), 0);
}

TEST_F(SkillCastTest, RangeToleranceAndHeights) {
    // Target of radius 0 and height 100 at the origin; range 500, a 2D check with a height limit.
    struct Case {
        const char* what;
        SLogicVectorBase a;
        int range, heightLimit;
        bool full3d, in;
    };
    // The flat test compares squares with a slack of 4096: for range 560 the limit is 313600 +
    // 4096 = 317696, so 563 (316969) is in and 564 (318096) is out. A height limit of 0 turns the
    // height test off. Below the target the limit counts as given, while above it 300 still passes
    // with a limit of 180.
    const Case cases[] = {
        {"on the target, range 0", {0, 0, 0}, 0, 0, false, true},
        {"300 above a target of height 100", {100, 0, 300}, 500, 180, false, true},
        {"301 above it", {100, 0, 301}, 500, 180, false, false},
        {"300 below it, limit 300", {100, 0, -300}, 500, 300, false, true},
        {"300 below it, limit 299", {100, 0, -300}, 500, 299, false, false},
        {"far above without a limit", {100, 0, 9000}, 500, 0, false, true},
        {"within the 4096 slack", {563, 0, 0}, 560, 0, false, true},
        {"past it", {564, 0, 0}, 560, 0, false, false},
        {"3D counts the height", {0, 0, 600}, 500, 0, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            SSkill::IsInShootRange(c.a, SLogicVectorBase{0, 0, 0}, 0, 100, c.range, c.heightLimit, c.full3d),
            c.in)
            << c.what;
}

TEST_F(SkillCastTest, DirectionAndPitchOfTheParameters) {
    struct Case {
        int p1, p2, p3;
        int dir, pitch;
    };
    // With -2 the direction is p2 and the pitch p3; with -1 both sit in p3, the direction in the
    // high 16 bits. A pitch between 16384 and 49152 would lean past straight up or down and is
    // moved to the nearer end: 20000 becomes 16384, 40000 becomes 49152. 60000 and 100 lie outside
    // that span and are kept.
    for (const Case& c : {Case{-2, 1000, 20000, 1000, 16384}, Case{-1, 7, (300 << 16) | 40000, 300, 49152},
                          Case{-1, 7, (300 << 16) | 60000, 300, 60000}, Case{-2, 5, 100, 5, 100}}) {
        // Starting from -9, a value that no case expects, shows that both outputs are really
        // written.
        int dir = -9, pitch = -9;
        EXPECT_EQ(SSkill::FetchExtraDir(SLogicVectorBase{0, 0, 0}, c.p1, c.p2, c.p3, dir, pitch), 1);
        EXPECT_EQ(dir, c.dir) << c.p1 << " " << c.p3;
        EXPECT_EQ(pitch, c.pitch) << c.p1 << " " << c.p3;
    }
}

// A direction and pitch chosen by the caller travel in the parameters the way FetchExtraDir reads
// them back; a target skill that finds no target is refused as a failed cast, not as "target
// needed".
TEST_F(SkillCastTest, AGivenDirectionAndPitchFillTheParameters) {
    const int wolf = m_Wolf->GetIndex();
    const SLogicVectorBase spot{300, 400, 5};
    struct Case {
        const char* what;
        unsigned id;
        SNpc* target;
        const SLogicVectorBase* point;
        int result, p1, p2, p3;
    };
    // A result of 0 is success and 1 is failure. The target skill that finds nothing still fills
    // its parameters, with -1 as the target index and the direction and pitch packed in p3. The
    // position skill without a point sets all three to 0.
    const Case cases[] = {
        {"a target skill at its target", kSlash, m_Wolf, nullptr, 0, -1, wolf, (1000 << 16) | 16000},
        {"a target skill with nothing to hit", kSlash, nullptr, nullptr, 1, -1, -1, (1000 << 16) | 16000},
        {"a direction skill", kVolley, nullptr, nullptr, 0, -2, 1000, 16000},
        {"a position skill keeps its point", kQuake, nullptr, &spot, 0, 300, 400, 5},
        {"a position skill without a point", kQuake, nullptr, nullptr, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int p1 = 7, p2 = 7, p3 = 7;
        EXPECT_EQ(
            List().FindSkill(c.id)->SelectSkillParam(&Body(), c.target, c.point, 1000, 16000, p1, p2, p3),
            c.result)
            << c.what;
        EXPECT_EQ(p1, c.p1) << c.what;
        EXPECT_EQ(p2, c.p2) << c.what;
        EXPECT_EQ(p3, c.p3) << c.what;
        // Reading back makes sense only for a successful cast without a point; with a point the
        // parameters are coordinates and hold no direction.
        if (c.result != 0 || c.point != nullptr) continue;
        int dir = -9, pitch = -9;
        SSkill::FetchExtraDir(Body().GetPos(), p1, p2, p3, dir, pitch);
        EXPECT_EQ(dir, 1000) << c.what;
        EXPECT_EQ(pitch, 16000) << c.what;
    }
    int p1 = 0, p2 = 0, p3 = 0;
    EXPECT_EQ(List().FindSkill(kSlash)->DetectSkillParam(&Body(), nullptr, nullptr, p1, p2, p3), 6)
        << "detected, the same miss is \"target needed\"";
    // Without a caster the selection fails even though there is a target.
    EXPECT_EQ(List().FindSkill(kSlash)->SelectSkillParam(nullptr, m_Wolf, nullptr, 0, 0, p1, p2, p3), 1);
}

}  // namespace

namespace {

using namespace skilltest;

// Slash of an attack (4, act 70) that the bodies' figure has no motion record of.
class SkillReachTest : public SkillListWorld {
protected:
    // The constructor runs before SetUp, so the cell is already changed when the world is set up.
    SkillReachTest() {
        SetCell("settings/skill/skilltemplate.txt", int(kSlash), "skill_attr_castacion", "4");
    }
};

TEST_F(SkillReachTest, WithoutHitKeysTheTemplateGivesTheReach) {
    // Quake: a sector of 120 degrees, cast radius 1200, attack radius 400, height 200. Quake's
    // cast act has no motion record on the bodies' figure either.
    ASSERT_EQ(List().AddSkill(kSlash, 2), 1);
    ASSERT_EQ(List().AddSkill(kQuake, 2), 1);
    ASSERT_EQ(List().AddSkill(kToughness, 2), 1);
    SSkill* slash = List().FindSkill(kSlash);
    slash->ModExtraAtkRadius(5);
    // The template's 300 and the extra 5 make 305, with or without an attacker, since there are no
    // hit keys to take a reach from.
    EXPECT_EQ(slash->CalcAtkRadius(&Body(), 0), 305);
    EXPECT_EQ(slash->CalcAtkRadius(nullptr, 0), 305);
    struct Case {
        unsigned id;
        const SNpc* attacker;
        int height, radius, angle;
    };
    // Without an attacker Slash reports the bare 300, and the extra 5 is not in it; with the body
    // as attacker it is 340. Quake answers with its cast radius 1200, not its attack radius 400.
    // The angle is in 65536 parts of a circle: 65536 x 120 / 360 = 21845, rounded down, and 65536
    // is the full circle.
    for (const Case& c : {Case{kSlash, nullptr, 200, 300, 65536}, Case{kSlash, &Body(), 200, 340, 65536},
                          Case{kQuake, nullptr, 200, 1200, 21845 /* 120 degrees */}}) {
        int height = 0, radius = 0, angle = 0;
        List().FindSkill(c.id)->GetAiAtkInfo(height, radius, angle, c.attacker);
        EXPECT_EQ(height, c.height) << c.id;
        EXPECT_EQ(radius, c.radius) << c.id;
        EXPECT_EQ(angle, c.angle) << c.id;
    }
    // The two special answers are opposites: 0 for an act without a record or an unknown caster,
    // and the largest int for a skill with no act. Code that adds to the result must allow for the
    // second, which would overflow.
    EXPECT_EQ(slash->CalcMincastInterval(Body().GetIndex()), 0) << "an act without a record";
    EXPECT_EQ(List().FindSkill(kToughness)->CalcMincastInterval(Body().GetIndex()), 2147483647) << "no act";
    EXPECT_EQ(slash->CalcMincastInterval(9999), 0);
}

TEST_F(SkillReachTest, TheCastDirectionFollowsThePointThenTheTarget) {
    SNpc* wolf = Make(11);
    ASSERT_NE(wolf, nullptr);
    // The wolf stands along y and the point east lies along x as seen from the body at (100, 100),
    // so the direction tells which of the two was used.
    Place(wolf, m_Map, {100, 200, 0});
    const SLogicVectorBase east{200, 100, 0}, onBody{100, 100, 0};
    EXPECT_EQ(SSkill::DetectSkillDir(&Body(), wolf, &east), g_MathUtility.RotByZAxis(100, 0));
    EXPECT_EQ(SSkill::DetectSkillDir(&Body(), wolf, nullptr), g_MathUtility.RotByZAxis(0, 100));
    // A point at the caster's own place gives the vector (0, 0), which has no direction, so the
    // body keeps the way it faces.
    EXPECT_EQ(SSkill::DetectSkillDir(&Body(), nullptr, &onBody), int(Body().GetDir()));
    EXPECT_EQ(SSkill::DetectSkillDir(nullptr, wolf, &east), 0);
}

}  // namespace
