// The skill list of an actor: ids, the 256-skill cap and the pool, what a player body is told,
// cooldown groups and the common cooldown, enhancement points, effect groups one per 20 Hz step,
// passive statuses and the pray rank.
#include "skill/zor_npcskilllist.h"

#include <gtest/gtest.h>

#include "actor/zor_npcstatuslist.h"
#include "player/zor_wplayerdbmgr.h"
#include "skill/zor_skill.h"
#include "zor_skilllistworld.h"

namespace {

class SkillListTest : public skilltest::SkillListWorld {};

TEST_F(SkillListTest, AddRefusesBadIdsStatusesRepeatsAndTheTwoHundredFiftySeventh) {
    struct Case {
        unsigned id;
        int status;
        int added;
    };
    for (const Case& c : {Case{0, 2, 0}, Case{4001, 2, 0}, Case{skilltest::kTemplateRows + 1, 2, 0},
                          Case{skilltest::kSlash, 3, 0}, Case{skilltest::kSlash, -1, 0},
                          Case{skilltest::kSlash, 1, 1}, Case{skilltest::kSlash, 2, 0} /* already there */})
        EXPECT_EQ(List().AddSkill(c.id, c.status), c.added) << c.id << " " << c.status;
    EXPECT_EQ(List().FindSkill(0), nullptr);
    EXPECT_EQ(List().FindSkill(4001), nullptr);
    ASSERT_NE(List().FindSkill(skilltest::kSlash), nullptr);
    EXPECT_EQ(List().FindSkill(skilltest::kSlash)->GetOwner(), Body().GetIndex());

    for (unsigned id = 30; List().GetSkillCount() < kNpcSkillMax; ++id)
        ASSERT_EQ(List().AddSkill(id, 2), 1) << id;
    EXPECT_EQ(List().AddSkill(299, 2), 0) << "the 257th";
    EXPECT_EQ(List().GetSkillCount(), kNpcSkillMax);
    // The iteration runs in id order over every skill.
    unsigned n = 0, last = 0;
    for (SSkill* s = List().BeginInterator(); s != nullptr; s = List().NextInterator(), ++n) {
        EXPECT_GT(s->GetSkillId(), last);
        last = s->GetSkillId();
    }
    EXPECT_EQ(n, kNpcSkillMax);
    EXPECT_EQ(List().NextInterator(), nullptr) << "past the end stays there";
}

TEST_F(SkillListTest, AnEmptyPoolRefusesTheAdd) {
    g_SkillStore.Unit();
    ASSERT_TRUE(g_SkillStore.InitCapacity(1));
    const int32_t capacity = g_SkillStore.GetCapacity();
    ASSERT_LT(capacity, int32_t(kNpcSkillMax));
    for (int32_t i = 0; i < capacity; ++i) ASSERT_EQ(List().AddSkill(unsigned(30 + i), 2), 1);
    EXPECT_EQ(List().AddSkill(299, 2), 0);
    // A removed skill's block serves the next add.
    List().RemoveSkill(30);
    EXPECT_EQ(List().AddSkill(299, 2), 1);
}

TEST_F(SkillListTest, APlayerBodyIsToldOfAddsAndRemovesAndMarksItsSave) {
    Sent().clear();
    ASSERT_EQ(List().AddSkill(skilltest::kSlash, 2), 1);
    EXPECT_EQ(Sent(), std::vector<std::string>{playertest::ClientCall("AddSkill", uint32_t(1), uint32_t(2))});
    EXPECT_TRUE(Player().GetDBMgr().IsDirty(kDBSkill));
    Sent().clear();
    List().RemoveSkill(skilltest::kSlash);
    List().RemoveSkill(skilltest::kSlash);
    EXPECT_EQ(Sent(), std::vector<std::string>{playertest::ClientCall("RmvSkill", uint32_t(1))});
    EXPECT_EQ(List().FindSkill(skilltest::kSlash), nullptr);

    // A monster's list tells nobody.
    SNpc* wolf = Make(11);
    ASSERT_NE(wolf, nullptr);
    Sent().clear();
    EXPECT_EQ(wolf->GetSkillList().AddSkill(skilltest::kSlash, 2), 1);
    wolf->GetSkillList().CoolDown(skilltest::kSlash);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SkillListTest, CooldownGroupsCoolEveryMemberWithOneMessageEach) {
    for (unsigned id : {skilltest::kSlash, skilltest::kGroupA, skilltest::kGroupB, skilltest::kGroupC,
                        skilltest::kGroupZero})
        ASSERT_EQ(List().AddSkill(id, 2), 1);
    struct Case {
        unsigned id;
        int ms;
        std::vector<std::string> sent;
        std::vector<unsigned> cooling;
    };
    const std::vector<Case> cases = {
        // Group 3: every member in id order, each with its own cooldown.
        {skilltest::kGroupB, -1, {CdMsg(10, 1000), CdMsg(11, 2000), CdMsg(12, 1000)}, {10, 11, 12}},
        // Group 0 is a group like any other; -1 is none.
        {skilltest::kGroupZero, -1, {CdMsg(13, 1000)}, {13}},
        {skilltest::kSlash, -1, {CdMsg(1, 1000)}, {1}},
        // 0 ms is sent and starts nothing.
        {skilltest::kSlash, 0, {CdMsg(1, 0)}, {}},
        {999, -1, {}, {}},
    };
    for (const Case& c : cases) {
        for (SSkill* s = List().BeginInterator(); s != nullptr; s = List().NextInterator())
            s->ClearCoolDown();
        Sent().clear();
        List().CoolDown(c.id, c.ms);
        EXPECT_EQ(SentOf('Y'), c.sent) << c.id;
        for (SSkill* s = List().BeginInterator(); s != nullptr; s = List().NextInterator()) {
            const bool expected =
                std::find(c.cooling.begin(), c.cooling.end(), s->GetSkillId()) != c.cooling.end();
            EXPECT_EQ(s->IsCooling() != 0, expected) << c.id << " " << s->GetSkillId();
        }
    }
    // Clearing a skill that is not cooling sends nothing; a cooling one gets the 4-byte clear.
    List().CoolDown(skilltest::kSlash);
    Sent().clear();
    List().ClearCoolDown(skilltest::kGroupA);
    List().ClearCoolDown(skilltest::kSlash);
    EXPECT_EQ(SentOf('Y'), std::vector<std::string>{std::string("Y\x01\x00\x01", 4)});
    EXPECT_EQ(List().FindSkill(skilltest::kSlash)->IsCooling(), 0);
}

TEST_F(SkillListTest, TheCommonCooldownHoldsTheSkillsItAffects) {
    // The sample's profession 0 has a common cooldown of 1000 ms.
    ASSERT_EQ(List().AddSkill(skilltest::kSlash, 2), 1);
    ASSERT_EQ(List().AddSkill(skilltest::kCommon, 2), 1);
    List().CoolDown(skilltest::kCommon);
    EXPECT_TRUE(List().IsCommonCD());
    List().FindSkill(skilltest::kCommon)->ClearCoolDown();
    const int self = Body().GetIndex();
    struct Case {
        unsigned id;
        unsigned flags;
        int code;
    };
    // Cast at oneself: Slash's other checks answer 7 (not a target of its filter).
    for (const Case& c : {Case{skilltest::kCommon, kSkillChkAll, skill_string_cooldowning},
                          Case{skilltest::kCommon, kSkillChkAll & ~1u, skill_string_wrongtarget},
                          Case{skilltest::kSlash, kSkillChkAll, skill_string_wrongtarget}})
        EXPECT_EQ(List().CanCast(c.id, -1, self, 0, c.flags, nullptr, nullptr), c.code)
            << c.id << " " << c.flags;
    // Clearing the skill's cooldown clears the common one with it.
    List().CoolDown(skilltest::kCommon);
    List().ClearCoolDown(skilltest::kCommon);
    EXPECT_FALSE(List().IsCommonCD());
}

TEST_F(SkillListTest, EnhanceNeedsPointsCoveringTheSlotsCost) {
    // Slash: slot 0 costs 1, slot 1 costs 2.
    ASSERT_EQ(List().AddSkill(skilltest::kSlash, 2), 1);
    struct Case {
        int addPoints;
        int slot;
        int done;
        int left;
    };
    // Slot 1 needs slot 0 first.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 1, 0, 1}, Case{0, 0, 1, 0}, Case{1, 1, 0, 1} /* 1 of 2 */,
                          Case{2, 1, 1, 1}}) {
        List().ModSkillPoint(c.addPoints);
        EXPECT_EQ(List().Enhance(skilltest::kSlash, c.slot), c.done) << c.addPoints << " " << c.slot;
        EXPECT_EQ(List().GetSkillPoint(), c.left) << c.addPoints << " " << c.slot;
    }
    // Dehancing everything refunds what the enhanced slots cost.
    List().DehanceAll();
    EXPECT_EQ(List().GetSkillPoint(), 4);
    EXPECT_EQ(List().FindSkill(skilltest::kSlash)->GetEnhanceState(), 0);
    EXPECT_EQ(List().Enhance(999, 0), 0);
}

TEST_F(SkillListTest, OneEffectGroupIsRefreshedPerStep) {
    // Toughness (group 1, level 1, passive, its status 4 on the owner) and a skill of group 2 at
    // level 3.
    ASSERT_EQ(List().AddSkill(skilltest::kToughness, 2), 1);
    ASSERT_EQ(List().AddSkill(skilltest::kEffectTwo, 2), 1);
    EXPECT_TRUE(Body().GetStatusList().IsHaveStatusByTemplateID(4)) << "the passive status";
    struct Step {
        bool dirty1, dirty2;
        int level1, level2;
    };
    for (const Step& s : {Step{false, true, 1, 0}, Step{false, false, 1, 3}, Step{false, false, 1, 3}}) {
        List().Active20();
        EXPECT_EQ(List().IsEffectGroupDirty(1), s.dirty1);
        EXPECT_EQ(List().IsEffectGroupDirty(2), s.dirty2);
        EXPECT_EQ(List().GetEffectGroupLevel(1), s.level1);
        EXPECT_EQ(List().GetEffectGroupLevel(2), s.level2);
    }
    // Removing the passive skill takes its status off and dirties its group again.
    List().RemoveSkill(skilltest::kToughness);
    EXPECT_FALSE(Body().GetStatusList().IsHaveStatusByTemplateID(4));
    EXPECT_TRUE(List().IsEffectGroupDirty(1));
    // The cursor, at entry 32, looks at 30 entries a step: it comes round to entry 0 on the 17th.
    for (int i = 0; i < 16; ++i) List().Active20();
    EXPECT_TRUE(List().IsEffectGroupDirty(1)) << "not yet round";
    List().Active20();
    EXPECT_FALSE(List().IsEffectGroupDirty(1));
    EXPECT_EQ(List().GetEffectGroupLevel(1), 0);
}

TEST_F(SkillListTest, PrayRankOfOnePraySkillAtLevelOne) {
    // (1 x 103680 + 103680) x 1 / 43 = 4822, raised to the sample's exponent 1.
    ASSERT_EQ(List().AddSkill(skilltest::kPray, 2), 1);
    EXPECT_EQ(List().GetActStyleCount(5), 1u);
    List().Active();
    EXPECT_EQ(Player().GetSyncAttr(kSyncPrayRank), 4822);
    List().RemoveSkill(skilltest::kPray);
    List().Active();
    EXPECT_EQ(Player().GetSyncAttr(kSyncPrayRank), 0);
}

TEST_F(SkillListTest, AllSkillsAndPointsMessages) {
    EXPECT_EQ(List().SendAllSkill(), 1) << "an empty list sends nothing and succeeds";
    EXPECT_TRUE(SentOf('V').empty());
    ASSERT_EQ(List().AddSkill(skilltest::kSlash, 2), 1);
    ASSERT_EQ(List().AddSkill(skilltest::kVolley, 1), 1);
    List().ModSkillPoint(7);
    EXPECT_EQ(SentOf('b'), std::vector<std::string>{std::string("b\x07\x00\x00\x00", 5)});
    EXPECT_EQ(List().SendAllSkill(), 1);
    const std::string expected = std::string("V\x07\x00\x00\x00", 5) +  //
                                 std::string("\x01\x00\x01\x02\x00\x00\x00\x00\x00", 9) +
                                 std::string("\x02\x00\x01\x01\x00\x00\x00\x00\x00", 9);
    EXPECT_EQ(SentOf('V'), std::vector<std::string>{expected});
}

}  // namespace
