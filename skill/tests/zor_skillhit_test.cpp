// A hit from computing to applying on a small scene: a player body among wolves casting copies
// of Slash turned into an area hit. The target caps, the honors and their exclusions, the kill
// honors of one hit, the hurt-back distances and the bad arguments that end a hit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "map/zor_wplayerinstance.h"
#include "skill/zor_damagehelper.h"
#include "skill/zor_skill.h"
#include "zor_skilllistworld.h"

namespace {

using namespace skilltest;

constexpr unsigned kArea = 40;    // a direction skill around the caster, no cap
constexpr unsigned kNoCap0 = 41;  // the same with a cap of 0
constexpr unsigned kCapTwo = 42;  // the same with a cap of 2
constexpr unsigned kGuard = 43;   // a Slash of defence use 19: a guard
// The uncapped cast is expected to give this many records, so adding wolves here also raises what
// the cap table demands.
constexpr int kWolves = 6;

// Each test gets its own fixture object, so the cell edits in the constructor are made before
// SetUp runs and m_Wolves starts empty every time.
class SkillHitTest : public SkillListWorld {
protected:
    SkillHitTest() {
        const char* path = "settings/skill/skilltemplate.txt";
        // The three area skills share every cell set here and differ only in the cap below, so a
        // different record count can only come from the cap.
        for (unsigned id : {kArea, kNoCap0, kCapTwo}) {
            SetCell(path, int(id), "skill_attr_style", "2");
            SetCell(path, int(id), "skill_attr_attack_radius", "1000");
            SetCell(path, int(id), "skill_attr_filter_type", "0");
            SetCell(path, int(id), "skill_attr_hurtland", "1");
            SetCell(path, int(id), "skill_special_flag", "2");
        }
        SetCell(path, int(kArea), "skill_attr_mostattack", "-1");
        SetCell(path, int(kNoCap0), "skill_attr_mostattack", "0");
        SetCell(path, int(kCapTwo), "skill_attr_mostattack", "2");
        // The guard stays out of the shared loop and SetUp does not add it; the test that casts it
        // has to add it first.
        SetCell(path, int(kGuard), "skill_attr_def_use_type", "19");
    }
    void SetUp() override {
        SkillListWorld::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the wolves would be made in a half-built world.
        if (HasFatalFailure()) return;
        // The wolves stand in a row at x 200, 250 and so on to 450, a spread of 250 against an
        // attack radius of 1000.
        for (int i = 0; i < kWolves; ++i) {
            SNpc* wolf = Make(11);
            ASSERT_NE(wolf, nullptr);
            Place(wolf, m_Map, {200 + 50 * i, 100, 0});
            wolf->SetCamp(1);
            // The sample wolf takes no damage while its mini-stun line stands.
            wolf->SetMinistunLine(0);
            m_Wolves.push_back(wolf);
        }
        for (unsigned id : {kArea, kNoCap0, kCapTwo}) ASSERT_EQ(List().AddSkill(id, 1), 1) << id;
    }
    int Caster() { return Body().GetIndex(); }
    // The records one hit of the skill puts into a fresh group.
    int Records(unsigned id) {
        // The helper is local, so each call counts from an empty group 0 and earlier hits cannot
        // add to the number.
        SDamageHelper helper;
        helper.BeginDamageGroup(-1);
        List().FindSkill(id)->Calc(&helper, Caster(), -2, 0, 0, 0, -1, -1, 0);
        helper.EndDamageGroup();
        return helper.GetGroupRecordNum(0);
    }
    // The honor marks of the honor messages the player got.
    std::vector<int> Honors() {
        std::vector<int> out;
        // The mark is the two bytes at offset 13, so a full message is 13 + 2 = 15 bytes. The size
        // check drops other 'H' messages and also keeps the copy inside the string.
        for (const std::string& m : SentOf('H'))
            if (m.size() == 15) {
                uint16_t h = 0;
                memcpy(&h, m.data() + 13, 2);
                out.push_back(h);
            }
        return out;
    }

    // Plain pointers that the fixture does not free. Tests that need a single wolf take the first,
    // at x 200.
    std::vector<SNpc*> m_Wolves;
};

TEST_F(SkillHitTest, TheTemplateCapDecidesHowManyAreHit) {
    struct Case {
        const char* why;
        unsigned id;
        int extraTargets;
        int records;
    };
    const Case cases[] = {
        {"cap -1 hits every wolf in range", kArea, 0, kWolves},
        {"cap 0 with 3 extra passes the total check but stops at once", kNoCap0, 3, 0},
        {"cap 0 alone hits nothing", kNoCap0, 0, 0},
        {"cap 2 stops at two", kCapTwo, 0, 2},
    };
    for (const Case& c : cases) {
        SSkill* skill = List().FindSkill(c.id);
        // The call changes the extra count by a difference, and the skill object lives on between
        // cases. The same amount is therefore taken off after the check; otherwise the second cap
        // 0 case would still carry the 3 extra targets of the first.
        skill->ChgExtraMaxAtkTarget(c.extraTargets);
        EXPECT_EQ(Records(c.id), c.records) << c.why;
        skill->ChgExtraMaxAtkTarget(-c.extraTargets);
    }
}

TEST_F(SkillHitTest, BadArgumentsEndTheHit) {
    struct Case {
        const char* why;
        int caster;
        int p1;
        int p2;
    };
    // Each row goes through both Calc and Cast, because the two do not answer alike: Calc is
    // judged by the records it leaves, Cast by its return value.
    const Case cases[] = {
        {"no caster", -1, -2, 0},
        {"a caster index past the pool", 1 << 30, -2, 0},
        {"both parameters negative", Caster(), -3, -1},
        {"a direction skill without -2", Caster(), -1, 0},
    };
    SSkill* skill = List().FindSkill(kArea);
    for (const Case& c : cases) {
        SDamageHelper helper;
        helper.BeginDamageGroup(-1);
        skill->Calc(&helper, c.caster, c.p1, c.p2, 0, 0, -1, -1, 0);
        helper.EndDamageGroup();
        EXPECT_EQ(helper.GetGroupRecordNum(0), 0) << c.why;
        // For the row with p1 of -1, Cast gets -5 in place of the target index 0, and must return
        // 0. The row with -3 and -1 must return 1 although Calc left no record for it, so a 1 from
        // Cast does not show that anyone was hit.
        EXPECT_EQ(skill->Cast(c.caster, c.p1 == -1 ? -1 : c.p1, c.p1 == -1 ? -5 : c.p2, 0, -1, -1, 0, -1),
                  c.caster == Caster() && c.p1 != -1 ? 1 : 0)
            << c.why;
    }
    // There is no expectation here; the call passes by returning without touching the null helper.
    skill->Calc(nullptr, Caster(), -2, 0, 0, 0, -1, -1, 0);  // no helper: nothing to fill
}

TEST_F(SkillHitTest, SixKillsInOneHitEarnTheMultiKillOnly) {
    // With one point of life left, any damage kills, so the result does not depend on the damage
    // formula.
    for (SNpc* wolf : m_Wolves) wolf->SetLife(1);
    const int life = Body().GetLife();
    // Messages sent while the scene was set up are dropped, so Honors sees only those of this
    // cast.
    Sent().clear();
    ASSERT_EQ(List().FindSkill(kArea)->Cast(Caster(), -2, 0, 0, -1, -1, 0, -1), 1);
    for (SNpc* wolf : m_Wolves) EXPECT_TRUE(wolf->IsDead());
    EXPECT_EQ(Body().GetLife(), life) << "nothing hurts the attacker back";
    const std::vector<int> honors = Honors();
    // Six kills must be reported in one message, with their marks joined, and not in one message
    // per wolf.
    ASSERT_EQ(honors.size(), 1u);
    // Masking with both marks and comparing with one proves that multi-kill is set and final kill
    // is clear, while other marks in the message are ignored.
    EXPECT_EQ(honors[0] & (kSkillHonorMultikill | kSkillHonorFinalKill), kSkillHonorMultikill);
    EXPECT_EQ(honors[0] & kSkillHonorImekill, kSkillHonorImekill);
}

// Each hit that counts raises the caster's combo; in a gaming instance its player's instance
// record keeps the highest combo reached.
TEST_F(SkillHitTest, HitsRaiseTheComboAndAGamingInstanceKeepsItsHighest) {
    SWPlayerInstance& instance = Player().GetInstanceAgent();
    ASSERT_EQ(List().FindSkill(kArea)->Cast(Caster(), -2, 0, 0, -1, -1, 0, -1), 1);
    // The later checks build on this count instead of a fixed number, so they hold however many
    // hits the first cast scored.
    const int32_t hits = Player().GetSyncAttr(kSyncHitCnt);
    ASSERT_GT(hits, 0);
    EXPECT_EQ(instance.GetHighedHitCount(), 0) << "a field instance keeps no record";
    SMap* game = AddMap(2);  // "Hollow Keep": an instance of type 1
    ASSERT_TRUE(game->IsGamingInstance());
    // Only the caster and two wolves move, so the second cast can raise the combo by exactly two.
    for (SNpc* npc : std::vector<SNpc*>{&Body(), m_Wolves[0], m_Wolves[1]}) {
        // The position is copied before the removal, so each body stands at the same spot on the
        // new map and the distances between them stay as they were.
        const SLogicVectorBase at = npc->GetPos();
        m_Map->RemoveNpc(npc->GetIndex(), npc->GetZoneIdx());
        Place(npc, game, at);
    }
    ASSERT_EQ(List().FindSkill(kArea)->Cast(Caster(), -2, 0, 0, -1, -1, 0, -1), 1);
    EXPECT_EQ(Player().GetSyncAttr(kSyncHitCnt), hits + 2);
    // The record includes the hits made in the field: if the first cast scored 6, it must now read
    // 8, not 2.
    EXPECT_EQ(instance.GetHighedHitCount(), hits + 2);
}

TEST_F(SkillHitTest, AKillOfTheWholeRemainingLifeIsFinalAndInstant) {
    for (SNpc* wolf : m_Wolves) wolf->SetLife(1);
    Sent().clear();
    // The cap of 2 keeps the kills below a multi-kill, so the final kill mark appears, which six
    // kills in one hit suppress.
    ASSERT_EQ(List().FindSkill(kCapTwo)->Cast(Caster(), -2, 0, 0, -1, -1, 0, -1), 1);
    const std::vector<int> honors = Honors();
    ASSERT_EQ(honors.size(), 1u);
    EXPECT_EQ(honors[0] & (kSkillHonorMultikill | kSkillHonorFinalKill | kSkillHonorImekill),
              kSkillHonorFinalKill | kSkillHonorImekill);
}

TEST_F(SkillHitTest, HonorExclusionsWithinOneGroup) {
    struct Case {
        const char* why;
        std::vector<int> marks;  // the honors reported in order
        int expected;
    };
    const Case cases[] = {
        {"mini-stun then sky keeps mini-stun", {kSkillHonorMinistun, kSkillHonorSky}, kSkillHonorMinistun},
        {"land then mini-stun keeps land", {kSkillHonorLand, kSkillHonorMinistun}, kSkillHonorLand},
        {"recover marks every time with others",
         {kSkillHonorRecover, kSkillHonorSky, kSkillHonorRecover},
         kSkillHonorRecover | kSkillHonorSky},
        {"break after a final kill is not marked",
         {kSkillHonorFinalKill, kSkillHonorBreak},
         kSkillHonorFinalKill},
        {"a harming explode excludes the healing one",
         {kSkillHonorExplodeHarm, kSkillHonorExplodeHeal},
         kSkillHonorExplodeHarm},
    };
    SSkill* skill = List().FindSkill(kArea);
    for (const Case& c : cases) {
        SDamageHelper helper;
        helper.BeginDamageGroup(-1);
        // Only the break honor takes a record; the other calls here work on the helper alone.
        SDamageRecord record;
        for (int m : c.marks) {
            // The table names marks and this switch turns each into the call that reports it. A
            // mark without a case here is skipped silently, so a new one needs its own case.
            switch (m) {
                case kSkillHonorMinistun:
                    skill->OnHonorMinistun(Caster(), &helper);
                    break;
                case kSkillHonorSky:
                    skill->OnHonorSky(Caster(), &helper);
                    break;
                case kSkillHonorLand:
                    skill->OnHonorLand(Caster(), &helper);
                    break;
                case kSkillHonorRecover:
                    skill->OnHonorRecover(Caster(), &helper, 1);
                    break;
                case kSkillHonorFinalKill:
                    skill->OnHonorFinalKill(Caster(), &helper);
                    break;
                case kSkillHonorBreak:
                    skill->OnHonorBreak(Caster(), m_Wolves[0]->GetIndex(), &helper, &record);
                    break;
                case kSkillHonorExplodeHarm:
                    skill->OnHonorExplode(Caster(), &helper, true);
                    break;
                case kSkillHonorExplodeHeal:
                    skill->OnHonorExplode(Caster(), &helper, false);
                    break;
                default:
                    break;
            }
        }
        // The honor is read while the group is still open. The whole value is compared, so an
        // extra mark fails the case as surely as a missing one.
        EXPECT_EQ(helper.GetCurGroupHonor(), c.expected) << c.why;
    }
}

TEST_F(SkillHitTest, AMonsterEarnsNothingAndAProtectedBodyMarksTheRecord) {
    SSkill* skill = List().FindSkill(kArea);
    SDamageHelper helper;
    helper.BeginDamageGroup(-1);
    const int wolf = m_Wolves[0]->GetIndex();
    skill->OnHonorMinistun(wolf, &helper);
    skill->OnHonorRecover(wolf, &helper, 2);
    skill->OnHonorExplode(wolf, &helper, true);
    EXPECT_EQ(helper.GetCurGroupHonor(), 0);
    SDamageRecord onWolf, onBody;
    // Unlike the calls above, the keep honor takes no helper: it marks the record of a single hit,
    // not the group.
    skill->OnHonorKeep(wolf, &onWolf);
    skill->OnHonorKeep(Caster(), &onBody);
    EXPECT_EQ(onWolf.hitMarks, 0);
    EXPECT_EQ(onBody.hitMarks, kSkillRecordKeep);
    EXPECT_EQ(SSkill::GetHonorPlayer(wolf), nullptr);
    EXPECT_EQ(SSkill::GetHonorPlayer(Caster()), &Player());
}

// A body casting a guard keeps its honor from a hit that harms it while the guard's act plays:
// the wolf's area hit marks its record on the body with the keep mark, and no longer once the
// guard is done.
TEST_F(SkillHitTest, AHitOnABodyCastingAGuardMarksTheKeep) {
    ASSERT_EQ(List().AddSkill(kGuard, 2), 1);  // usable
    SNpc* wolf = m_Wolves[0];
    // The wolf is the attacker here, so it needs the skill in its own list; the one SetUp added
    // belongs to the body.
    ASSERT_EQ(wolf->GetSkillList().AddSkill(kArea, 1), 1);
    const auto keepMark = [&] {
        SDamageHelper helper;
        helper.BeginDamageGroup(-1);
        wolf->GetSkillList().FindSkill(kArea)->Calc(&helper, wolf->GetIndex(), -2, 0, 0, 0, -1, -1, 0);
        helper.EndDamageGroup();
        // The body is looked up by victim, since its record need not be the first in the group.
        for (int i = 0; i < helper.GetGroupRecordNum(0); ++i) {
            const SDamageRecord* r = helper.GetRecord(0, i);
            if (r != nullptr && r->victim.Get() == &Body()) return (r->hitMarks & kSkillRecordKeep) != 0;
        }
        // Without this failure a hit that missed the body would return false and satisfy both
        // checks that expect no mark.
        ADD_FAILURE() << "the hit missed the body";
        return false;
    };
    EXPECT_FALSE(keepMark()) << "standing";
    // Success is 0 here, while AddSkill and Cast report it as 1.
    ASSERT_EQ(Body().GetAction().ForceCastSkill(kGuard, -1, wolf->GetIndex(), 0, 0), 0);
    ASSERT_TRUE(Body().IsKeepProtecting());
    EXPECT_TRUE(keepMark()) << "while the guard plays";
    // The act is advanced in steps of 50, at most 100 times, so an act that never ends cannot hang
    // the test.
    for (int i = 0; i < 100 && !Body().GetAction().IsCurSkillDone(); ++i) Body().GetAction().Active(50);
    EXPECT_FALSE(keepMark()) << "the guard is done";
}

TEST_F(SkillHitTest, HurtBackDistances) {
    struct Case {
        const char* why;
        int base;
        int r;
        int targetDist;
        // A negative result moves the target towards the centre, a positive one away from it.
        int back;
    };
    const Case cases[] = {
        {"base 0 gives the random part", 0, 5, 30, 5},
        {"base -50 at 30: drawn in no further than the centre", -50, 5, 30, 0},
        {"base -50 at 100: pulled to 45 from the centre", -50, 5, 100, 45 - 100},
        {"a positive base at least the push", 20, 3, 30, 43},
    };
    // The push is 40 for a positive base and 0 otherwise. For base 20 the larger push counts, and
    // 40 + 3 gives 43. For base -50 the random 5 leaves a distance of 45: a target at 100 moves by
    // 45 - 100 = -55, while one at 30 is already nearer than that and gets 0.
    for (const Case& c : cases)
        EXPECT_EQ(SSkill::CalcHurtBackDist(c.base, c.r, c.base > 0 ? 40 : 0, {0, 0, 0}, {c.targetDist, 0, 0}),
                  c.back)
            << c.why;
}

}  // namespace
