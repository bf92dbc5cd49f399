// The experience facet on a player with a body over the sample level tables (level n costs
// 100 x n): scaled gains, several level-ups in one gain below PlayerCfg key 163, the level
// step's gains and hooks, requests, script level sets, costs and the history score.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "player/tests/zor_oneplayer.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerlvcfgmgr.h"
#include "server/zor_centershrdata.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_skillmgr.h"

namespace {

// Puts one player with a body at level 1 in front of its experience facet and pins the shared
// state a gain reads: PlayerCfg keys, the two center slots and the skill store. A test then drives
// gains, steps, requests or costs and reads the outcome from the facet, the body's level, the
// shared block, the ranking and the messages sent.
class PlayerExpTest : public playertest::OnePlayer {
protected:
    // Both level limits go to 100, above the ten levels the sample tables reach, so neither stops
    // a step unless a test lowers it. The center slots live outside the player, so they are zeroed
    // here and again in TearDown.
    void SetUp() override {
        OnePlayer::SetUp();
        if (HasFatalFailure()) return;
        m_P->body->SetLevel(1, 0);
        SetKey(kPlayerExpUserLvLevel, 100);
        SetKey(kPlayerOpenMaxLevel, 100);
        SetKey(kPlayerLogExpAddAmount, INT32_MAX);
        SetKey(kPlayerComLvUpEvent, 0);
        SetKey(kPlayerHistroyChgEvent, 0);
        SetKey(kPlayerCommonLvUpCondStatus, 0);
        SChgCenterComShrData(0, 0);
        SChgCenterComShrData(1, 0);
        ASSERT_TRUE(g_SkillStore.InitCapacity(16));
    }
    void TearDown() override {
        SChgCenterComShrData(0, 0);
        SChgCenterComShrData(1, 0);
        OnePlayer::TearDown();
        g_SkillStore.Unit();
    }
    static void SetKey(int key, int value) { SGetPlayerCfg()->SetInt(kPlayerCommonVar, key, value); }
    SPlayerExp& Exp() { return m_P->player->GetExp(); }
    int32_t Level() const { return m_P->body->GetLevel(); }
    // The experience messages (id 6) the client got.
    std::vector<int64_t> ExpMessages() const {
        std::vector<int64_t> out;
        for (const std::string& m : m_P->connection.sent) {
            if (m.size() != kS2CSyncExpLength || uint8_t(m[0]) != kS2CSyncExp) continue;
            int64_t v = 0;
            // The value follows the id byte with its lowest byte first, so the loop runs from byte
            // 8 down to byte 1. The uint8_t cast keeps a byte of 0x80 or more from being
            // sign-extended over the bits already gathered.
            for (int i = 8; i >= 1; --i) v = v << 8 | uint8_t(m[size_t(i)]);
            out.push_back(v);
        }
        return out;
    }
};

TEST_F(PlayerExpTest, GainsAreScaledByTheBonusAndTheCenterSlots) {
    SetKey(kPlayerExpUserLvLevel, 0);  // no level-ups here
    struct Case {
        const char* what;
        int64_t amount;
        int32_t reason;
        int32_t bonus;
        int32_t killSlot, taskSlot;
        int32_t applyBonus;
        int64_t gained;
    };
    // Kills read center slot 1 and tasks slot 0, and the 1e9 bound holds before and after scaling.
    // At 215 percent 1e9 becomes 2150000000, past the signed 32-bit range, and at 101 it becomes
    // 1010000000; both are refused whole instead of being cut to the bound. Fractions are dropped,
    // so 3 at 50 percent gives 1.
    const Case cases[] = {
        {"kill with slot 1 at 50", 1000, kExpReasonKill, 100, 50, 0, 1, 1500},
        {"negative slot counts 0", 1000, kExpReasonKill, 100, -20, 0, 1, 1000},
        {"bonus -100 gives nothing", 1000, kExpReasonKill, -100, 0, 0, 1, 0},
        {"task with slot 0 at 30", 1000, kExpReasonTask, 100, 50, 30, 1, 1300},
        {"other reasons ignore the slots", 1000, kExpReasonInstance, 100, 50, 30, 1, 1000},
        {"without the bonus", 1000, kExpReasonKill, 300, 50, 0, 0, 1000},
        {"above 1e9 before scaling", 1000000001, kExpReasonKill, 100, 0, 0, 1, 0},
        {"1e9 itself", 1000000000, kExpReasonKill, 100, 0, 0, 1, 1000000000},
        {"scaled to 2^31", 1000000000, kExpReasonKill, 215, 0, 0, 1, 0},
        {"scaled above 1e9", 1000000000, kExpReasonKill, 101, 0, 0, 1, 0},
        {"truncated toward zero", 3, kExpReasonKill, 50, 0, 0, 1, 1},
        {"scaled below 1", 1, kExpReasonKill, 50, 0, 0, 1, 0},
        {"zero", 0, kExpReasonKill, 100, 0, 0, 1, 0},
        {"negative", -5, kExpReasonKill, 100, 0, 0, 1, 0},
        {"reason 8", 1000, 8, 100, 0, 0, 1, 0},
        {"reason -1", 1000, -1, 100, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // The counter restarts at 0 for each row, so GetExp shows that row's gain alone, while the
        // totals in the map and the player's statistics keep adding up for the checks after the
        // loop.
        Exp().SetExp(0);
        Exp().SetExtPercent(c.reason, c.bonus);
        SChgCenterComShrData(1, c.killSlot);
        SChgCenterComShrData(0, c.taskSlot);
        Exp().AddExp(c.amount, c.reason, 0, c.applyBonus);
        EXPECT_EQ(Exp().GetExp(), c.gained) << c.what;
        Exp().SetExtPercent(c.reason, 100);
    }
    // The loop set 100 for reason 8, yet it reads back as 0: a percentage for a reason out of
    // range is not kept.
    EXPECT_EQ(Exp().GetExtPercent(8), 0);
    EXPECT_EQ(m_Map->GetGainedExp(), 1500 + 1000 + 1000 + 1000 + 1000000000 + 1)
        << "the map counts the gains of kills and instances";
    EXPECT_EQ(m_P->player->GetStat().GetExp(), 1500 + 1000 + 1300 + 1000 + 1000 + 1000000000 + 1);
}

TEST_F(PlayerExpTest, AGainIsSentSharedAndRankedAndADisabledGainIsRefused) {
    SetKey(kPlayerExpUserLvLevel, 0);
    // The start lies just below a 32-bit boundary: 0x1FFFFFF00 + 0x200 = 0x200000100. The high
    // word must go from 1 to 2 and the low word to 0x100, so a carry lost between the two shared
    // slots would show.
    Exp().SetExp(0x1FFFFFF00);
    m_P->connection.sent.clear();
    Exp().AddExp(0x200, kExpReasonTask, 3, 1);
    const int64_t exp = 0x1FFFFFF00 + 0x200;
    EXPECT_EQ(ExpMessages(), std::vector<int64_t>{exp});
    EXPECT_EQ(uint32_t(m_Shr.GetWorldShrIData(player_shrw_exp_lo)), uint32_t(exp));
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_exp_hi), 2);
    EXPECT_EQ(m_P->player->GetRankAgent().GetHighRangeScore(8), exp);
    EXPECT_EQ(m_P->player->GetRankAgent().GetHighRangeExtScore(6), exp);
    EXPECT_TRUE(m_P->player->GetDBMgr().IsDirty(16));

    m_P->player->EnableAction(kActionExp, 0);
    Exp().AddExp(100, kExpReasonTask, 3, 1);
    EXPECT_EQ(Exp().GetExp(), exp);
    m_P->player->EnableAction(kActionExp, 1);
    // Room for exactly 10 more is left, so 11 is refused whole and not cut to fit, 10 lands on
    // INT64_MAX, and from there even 1 is refused.
    Exp().SetExp(INT64_MAX - 10);
    Exp().DirectAddExp(11, kExpReasonTask, 0);
    EXPECT_EQ(Exp().GetExp(), INT64_MAX - 10) << "an overflowing gain is refused";
    Exp().DirectAddExp(10, kExpReasonTask, 0);
    EXPECT_EQ(Exp().GetExp(), INT64_MAX);
    Exp().DirectAddExp(1, kExpReasonTask, 0);
    EXPECT_EQ(Exp().GetExp(), INT64_MAX);
}

// Each step takes the cost of the level it leaves: 650 - 100 - 200 - 300 = 50 at level 4, where
// 400 would be due. Key 163 is compared only before the first step, so a value of 3 still lets the
// gain run on to level 4, while key 279 at 2 ends the steps there with 550 left. Nine steps to
// level 10 take 100 + 200 + ... + 900 = 4500.
TEST_F(PlayerExpTest, OneGainRaisesSeveralLevelsBelowKey163AndNoneFromThere) {
    struct Case {
        const char* what;
        int32_t userLvLevel;
        int32_t openMax;
        int64_t gain;
        int32_t level;
        int64_t left;
    };
    const Case cases[] = {
        {"three steps of 100, 200, 300", 100, 100, 650, 4, 50},
        {"exactly the first step", 100, 100, 100, 2, 0},
        {"at key 163 none", 1, 100, 650, 1, 650},
        {"key 163 is checked before the first step", 3, 100, 650, 4, 50},
        {"stops at key 279", 100, 2, 650, 2, 550},
        {"the last row has no next level", 100, 100, 100000, 10, 100000 - 4500},
    };
    for (const Case& c : cases) {
        m_P->body->SetLevel(1, 0);
        Exp().SetExp(0);
        SetKey(kPlayerExpUserLvLevel, c.userLvLevel);
        SetKey(kPlayerOpenMaxLevel, c.openMax);
        m_P->connection.sent.clear();
        Exp().AddExp(c.gain, kExpReasonTask, 0, 1);
        EXPECT_EQ(Level(), c.level) << c.what;
        EXPECT_EQ(Exp().GetExp(), c.left) << c.what;
        const std::vector<int64_t> sent = ExpMessages();
        ASSERT_FALSE(sent.empty()) << c.what;
        EXPECT_EQ(sent.back(), c.left) << c.what << ": the client ends with the experience left";
        EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_exp_lo), int32_t(c.left)) << c.what;
    }
}

TEST_F(PlayerExpTest, ALevelStepGrantsItsRowAndRunsTheLevelHooks) {
    const int32_t life = m_P->body->GetLifeUpLimit(0);
    const int32_t attack = m_P->body->GetRangeAttr(0, 1, 0);
    m_P->body->ModLifeP(10);
    Exp().SetExp(150);
    // With 1 as argument the step has to be paid: 150 covers the 100 of level 1 and leaves 50. The
    // later call with 0 raises the level although 50 is less than the 200 due, and takes nothing.
    Exp().LevelUp(1);
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(Exp().GetExp(), 50);
    EXPECT_EQ(m_P->body->GetLifeUpLimit(0), life + 20);
    EXPECT_EQ(m_P->body->GetRangeAttr(0, 1, 0), attack + 3);
    EXPECT_EQ(m_P->body->GetLifePercent(), 100) << "life is full after a level-up";
    EXPECT_EQ(m_P->player->GetRankAgent().GetScore(6), 2);
    EXPECT_EQ(m_P->player->GetStat().GetLevels(), 1);
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_level), 2);
    EXPECT_NE(m_Shr.GetWorldNotify() & kShrwNotifyLevel, 0);
    EXPECT_TRUE(m_P->player->GetDBMgr().IsDirty(17));

    Exp().LevelUp(1);  // 50 of the 200 needed: nothing
    EXPECT_EQ(Level(), 2);
    Exp().LevelUp(0);
    EXPECT_EQ(Level(), 3);
    EXPECT_EQ(Exp().GetExp(), 50);
}

TEST_F(PlayerExpTest, ALevelStepTeachesTheRowsSkills) {
    // Row 0 (the step from level 1) names Slash, an id past 4000 and an id without a template
    // row; only Slash is learned, with its template's initial status.
    SPlayerLvCfg* table = SGetPlayerLvTable(m_P->body->GetProfession(), Player().GetSeries());
    ASSERT_NE(table, nullptr);
    const int32_t skills[kPlayerLvSkills] = {1, 4001, 299};
    for (int i = 0; i < kPlayerLvSkills; ++i) table->SetInt(0, kLvColSkill + i, skills[i]);
    SNpcSkillList& list = m_P->body->GetSkillList();
    const uint32_t before = list.GetSkillCount();
    Exp().LevelUp(0);
    EXPECT_EQ(Level(), 2);
    ASSERT_NE(list.FindSkill(1), nullptr);
    EXPECT_EQ(list.FindSkill(1)->GetStatus(), SSkillMgr::GetSkillInitStatus(1));
    EXPECT_EQ(list.GetSkillCount(), before + 1);
    EXPECT_EQ(list.FindSkill(299), nullptr);
    // Teaching a skill the body knows already changes nothing.
    table->SetInt(1, kLvColSkill, 1);
    Exp().LevelUp(0);
    EXPECT_EQ(Level(), 3);
    EXPECT_EQ(list.GetSkillCount(), before + 1);
}

TEST_F(PlayerExpTest, RequestsAndScriptLevelSets) {
    SetKey(kPlayerExpUserLvLevel, 1);
    // Key 163 equals the level, so the gain stays unspent and the player has to ask for each step:
    // 350 - 100 = 250, then 250 - 200 = 50, and the third request meets a cost of 300.
    Exp().AddExp(350, kExpReasonTask, 0, 1);
    ASSERT_EQ(Level(), 1);
    EXPECT_TRUE(Exp().CanLevelUp());
    Exp().ReqLevelUp();
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(Exp().GetExp(), 250);
    Exp().ReqLevelUp();
    EXPECT_EQ(Level(), 3);
    EXPECT_EQ(Exp().GetExp(), 50);
    Exp().ReqLevelUp();
    EXPECT_EQ(Level(), 3) << "50 of 300";

    // The third argument fills up what a step lacks before it is paid. From level 3 the 50 held
    // are raised to 300 and spent, the step from 4 needs its 400 filled, and nothing is left at
    // level 5.
    Exp().LevelUpTo(5, 0, 1);
    EXPECT_EQ(Level(), 5);
    EXPECT_EQ(Exp().GetExp(), 0);
    Exp().LevelUpTo(7, 0, 0);
    EXPECT_EQ(Level(), 7);
    SetKey(kPlayerOpenMaxLevel, 8);
    Exp().LevelUpTo(9, 0, 0);
    EXPECT_EQ(Level(), 8);
    // The second argument lifts the limit of key 279, which stopped the call before it at level 8.
    Exp().LevelUpTo(9, 1, 0);
    EXPECT_EQ(Level(), 9);

    // A fill above 1e9 is refused: that step takes nothing and raises nothing.
    SGetPlayerLvTable(0, 0)->SetInt(8, kLvColExpLow, 2000000000);
    SetKey(kPlayerOpenMaxLevel, 100);
    Exp().SetExp(5);
    // Row 8 now asks for 2000000000 and 5 are held, so the fill would be 1999999995, above the 1e9
    // bound.
    Exp().LevelUpTo(10, 0, 1);
    EXPECT_EQ(Level(), 9);
    EXPECT_EQ(Exp().GetExp(), 5);
}

TEST_F(PlayerExpTest, CostsTakeAtMostTheExperience) {
    struct Case {
        int64_t have, cost;
        bool ok;
        int64_t left;
    };
    // A cost above the holding is refused without taking part of it, and a negative cost is
    // refused too, since subtracting -1 would add experience. A cost of 0 counts as paid.
    for (const Case& c : {Case{500, 500, true, 0}, Case{500, 501, false, 500}, Case{500, -1, false, 500},
                          Case{500, 0, true, 500}}) {
        Exp().SetExp(c.have);
        EXPECT_EQ(Exp().CostExp(c.cost), c.ok) << c.cost;
        EXPECT_EQ(Exp().GetExp(), c.left) << c.cost;
    }
}

TEST_F(PlayerExpTest, HistoryScoreIsClampedAndSentOnce) {
    struct Case {
        const char* what;
        int64_t a, b;
        int32_t ka, kb;
        int32_t score;
    };
    // Each sum is raised to its key divided by 100, and the two results are added and multiplied
    // by 10: with 50 the power is 1/2, so 100 and 400 give 300. A negative sum has no real square
    // root and counts as 0, so -100 and 400 give 200.
    const Case cases[] = {
        {"zero sums", 0, 0, 50, 50, 0},
        {"square roots", 100, 400, 50, 50, (10 + 20) * 10},
        {"linear", 7, 0, 100, 100, 70},
        {"negative sums count 0", -100, -5, 50, 50, 0},
        {"negative sum, fractional power", -100, 400, 50, 50, 200},
        {"beyond the integer range", INT64_MAX, 0, 100, 100, INT32_MAX},
    };
    for (const Case& c : cases) {
        Exp().Init(m_P->player->GetIndex());
        SetKey(kPlayerHistroyParamA, c.ka);
        SetKey(kPlayerHistroyParamB, c.kb);
        Exp().SkillLvUpContributeHistroy(c.a, c.b);
        EXPECT_EQ(Exp().CalcHistroy(), c.score) << c.what;
    }

    Exp().Init(m_P->player->GetIndex());
    SetKey(kPlayerHistroyParamA, 50);
    SetKey(kPlayerHistroyParamB, 50);
    Exp().OnHistroyLoaded(100, 0);
    m_P->connection.sent.clear();
    Exp().Active();
    EXPECT_EQ(m_P->player->GetRankAgent().GetScore(2), 100);
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_history), 100);
    ASSERT_EQ(m_P->connection.sent.size(), 1u);
    EXPECT_NE(m_P->connection.sent[0].find("Histroy"), std::string::npos);
    Exp().Active();
    EXPECT_EQ(m_P->connection.sent.size(), 1u) << "an unchanged score is not sent again";
    Exp().SkillLvUpContributeHistroy(0, 0);
    Exp().Active();
    EXPECT_EQ(m_P->connection.sent.size(), 1u);
    EXPECT_EQ(Exp().GetHistroySum(0), 100);
}

}  // namespace
