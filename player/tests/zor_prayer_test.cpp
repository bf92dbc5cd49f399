// Prayer of a player: grants at the interval, twin prayer that falls back to a single one when the
// partner goes, the prayer ending with the body's prayer action, and the offline experience with its
// premium-currency price.
#include <gtest/gtest.h>

#include "npc/zor_npcaction.h"
#include "player/tests/zor_playerworld.h"
#include "player/zor_playercfg.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_skillmgr.h"

namespace {

class PrayerTest : public playertest::PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        m_A = Enter(*SGetPlayerSet(), 21, "alice", &m_LinkA);
        m_B =
            Enter(*SGetPlayerSet(), 22, "bob", &m_LinkB, nullptr, {playertest::kChannelMap, 0, 150, 100, 0});
        ASSERT_NE(m_A, nullptr);
        ASSERT_NE(m_B, nullptr);
        for (SPlayer* p : {m_A, m_B}) p->ChgFlags(8, 1);  // may pray
        Key(209, 0);                                      // base interval: at least 2 seconds
        Key(228, 100);                                    // twin reach
        Key(210, 50);                                     // twin bonus percent
        Key(212, 44);  // the body figure's forward dodge stands in for the prayer act
    }
    static void Key(int key, int value) { SGetPlayerCfg()->SetInt(kPlayerCommonVar, key, value); }
    static void OffBack(int key, int value) { SGetPlayerCfg()->SetInt(kPlayerOfflineBack, key, value); }

    coretest::SConnectionDouble m_LinkA, m_LinkB;
    SPlayer* m_A = nullptr;
    SPlayer* m_B = nullptr;
};

TEST_F(PrayerTest, SinglePrayerGrantsEveryTwoSecondsAtTheLeast) {
    SPrayer& prayer = m_A->GetPrayer();
    ASSERT_TRUE(prayer.CanPray());
    prayer.BeginSinglePray();
    ASSERT_EQ(prayer.GetPrayState(), kPraySingle);
    EXPECT_FALSE(prayer.CanPray());
    int64_t exp = 0, energy = 0;
    prayer.TimeGive(2000, 100, false, &exp, &energy);
    // The sample's level 10 prays at experience speed 10: 100 % x 2000 ms x 10 / 100000.
    EXPECT_EQ(exp, 20);
    EXPECT_EQ(prayer.GetSinglePrayExpSpeed(), 0) << "no speed shown without a base interval";
    Key(209, 30);
    EXPECT_EQ(prayer.GetSinglePrayExpSpeed(), 36000);
    EXPECT_EQ(prayer.GetTwinPrayExpSpeed(), 18000);
    prayer.EndSinglePray();
    EXPECT_EQ(prayer.GetPrayState(), kPrayNone);
}

TEST_F(PrayerTest, TwinPrayerFallsBackToSingleWhenThePartnerStopsOrLeaves) {
    m_B->GetPrayer().BeginSinglePray();
    Key(228, 10);
    m_A->GetPrayer().ReqTwinPray(m_B->GetID());
    EXPECT_EQ(m_A->GetPrayer().GetPrayState(), kPrayNone) << "50 units away is beyond a reach of 10";
    Key(228, 100);
    m_A->GetPrayer().ReqTwinPray(m_B->GetID());
    ASSERT_EQ(m_A->GetPrayer().GetPrayState(), kPrayTwin);
    ASSERT_EQ(m_B->GetPrayer().GetPrayState(), kPrayTwin);
    m_B->GetPrayer().CancelTwinPray();
    m_A->GetPrayer().Active(1);
    EXPECT_EQ(m_A->GetPrayer().GetPrayState(), kPraySingle);
    // A partner who is not praying cannot be joined.
    m_A->GetPrayer().EndSinglePray();
    m_A->GetPrayer().ReqTwinPray(m_B->GetID());
    EXPECT_EQ(m_A->GetPrayer().GetPrayState(), kPrayNone);
    // A partner who leaves the game: the prayer goes on alone.
    for (SPlayer* p : {m_A, m_B}) p->GetNpc()->EndSpecial();
    m_B->GetPrayer().BeginSinglePray();
    m_A->GetPrayer().ReqTwinPray(m_B->GetID());
    ASSERT_EQ(m_A->GetPrayer().GetPrayState(), kPrayTwin);
    SGetPlayerSet()->Destroy(m_B->GetIndex());
    m_B = nullptr;
    m_A->GetPrayer().Active(1);
    EXPECT_EQ(m_A->GetPrayer().GetPrayState(), kPraySingle);
}

TEST_F(PrayerTest, TheBodyLeavingItsPrayerActionEndsThePrayer) {
    SPrayer& a = m_A->GetPrayer();
    a.BeginSinglePray();
    ASSERT_EQ(a.GetPrayState(), kPraySingle);
    m_A->GetNpc()->EndSpecial();
    EXPECT_EQ(a.GetPrayState(), kPrayNone) << "standing up";
    m_B->GetPrayer().BeginSinglePray();
    a.ReqTwinPray(m_B->GetID());
    ASSERT_EQ(a.GetPrayState(), kPrayTwin);
    m_B->GetNpc()->GetAction().ForceHurt(0, 1, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0);
    EXPECT_EQ(m_B->GetPrayer().GetPrayState(), kPrayNone) << "hurt";
    EXPECT_EQ(a.GetPrayState(), kPrayTwin);
    a.Active(1);
    EXPECT_EQ(a.GetPrayState(), kPraySingle) << "the partner stopped";
}

TEST_F(PrayerTest, AStillBodyPraysByItselfAfterTheConfiguredTime) {
    const uint32_t saved = g_SysTime;
    Key(211, 2);  // the sample's Arrow Volley, a direction skill, stands in for the prayer skill
    ASSERT_TRUE(g_SkillStore.InitCapacity(4));
    ASSERT_EQ(m_A->GetNpc()->GetSkillList().AddSkill(2, 2), 1);
    m_A->GetNpc()->SetMana(1000);
    Key(252, 60);
    const struct {
        const char* why;
        uint32_t still;
        bool mayPray, casts;
    } cases[] = {
        {"60 seconds still is not more than 60", 60, true, false},
        {"61 seconds still", 61, true, true},
        {"a player who may not pray", 61, false, false},
    };
    SNpc* body = m_A->GetNpc();
    for (const auto& c : cases) {
        body->GetAction().ForceStand();
        m_A->ChgFlags(8, c.mayPray ? 1 : 0);
        g_SysTime = 1000000;
        m_A->GetPrayer().OnMove();
        g_SysTime = 1000000 + c.still;
        m_A->GetPrayer().Active(1);
        EXPECT_EQ(body->GetAction().GetCurCastingSkill(), c.casts ? 2u : 0u) << c.why;
        m_A->GetNpc()->GetSkillList().ClearCoolDown(2);
    }
    g_SysTime = saved;
    m_A->GetNpc()->GetSkillList().Unit();
    g_SkillStore.Unit();
}

TEST_F(PrayerTest, OfflineExperienceAndItsPrice) {
    OffBack(0, 100);  // base
    OffBack(1, 250);  // mode 1: 2.5 per hour
    OffBack(2, 900);
    OffBack(8, 7);  // at most 7 days
    SPrayer& prayer = m_A->GetPrayer();
    EXPECT_EQ(prayer.CalcOfflineGainExp(59 * 60), 0);
    // Base 100 x speed 10 x seconds / 100; 20 days count as 7.
    EXPECT_EQ(prayer.CalcOfflineGainExp(3600), 36000);
    EXPECT_EQ(prayer.CalcOfflineGainExp(20 * 86400), 6048000);
    OffBack(0, 2000000);
    EXPECT_GT(prayer.CalcOfflineGainExp(7 * 86400), 0) << "a large product is clamped, never wrapped";
    struct Case {
        int32_t seconds, mode, cost;
    } costs[] = {{0, 1, 0}, {100, 3, 1}, {100, 1, 2}, {7200, 1, 5}, {3600, 2, 9}};
    for (const Case& c : costs)
        EXPECT_EQ(SPrayer::CalcGainOfflineExpCostIB(c.seconds, c.mode), c.cost) << c.seconds << "/" << c.mode;
    // Without the function switch nothing is collected.
    SChgGlobalFuncSwitchEnable(SPrayer::kFuncOfflineExp, 0);
    prayer.ReqGainOfflineExp(0);
    EXPECT_EQ(prayer.GetOfflineExp(), 0);
}

TEST_F(PrayerTest, OneSkillOfAMainSeriesIsPrayableAndEachIsPaid) {
    SPrayer& prayer = m_A->GetPrayer();
    m_A->GetItemList().SetRoomMoney(0, 100);
    Key(215, 30);
    // Skills 1 and 4 share the sample's first main series, skill 2 is of the second.
    prayer.ChgSkillPrayable(1, 1);
    EXPECT_TRUE(prayer.IsSkillCanPray(1));
    EXPECT_EQ(m_A->GetMoneyInBox(), 70);
    prayer.ChgSkillPrayable(4, 1);
    EXPECT_FALSE(prayer.IsSkillCanPray(4)) << "its series holds a skill already";
    EXPECT_EQ(m_A->GetMoneyInBox(), 70) << "and nothing is paid";
    prayer.ChgSkillPrayable(2, 1);
    prayer.ChgSkillPrayable(1, 1);
    EXPECT_EQ(m_A->GetMoneyInBox(), 40) << "a skill already prayable costs nothing again";
    m_A->GetItemList().SetRoomMoney(0, 10);
    prayer.ChgSkillPrayable(1, 0);
    prayer.ChgSkillPrayable(4, 1);
    EXPECT_FALSE(prayer.IsSkillCanPray(4)) << "the money is short";
    EXPECT_FALSE(prayer.IsSkillCanPray(1));

    // The record saved is the one loaded back, and shown to the client.
    uint8_t saved[SPrayer::kSaveSize];
    const int32_t bytes = prayer.Save(saved, int32_t(sizeof saved));
    ASSERT_EQ(bytes, 6 + 4);
    SPrayer other;
    other.Init(m_B->GetIndex());
    ASSERT_TRUE(other.Load(saved, uint32_t(bytes)));
    EXPECT_TRUE(other.IsSkillCanPray(2));
    EXPECT_FALSE(other.IsSkillCanPray(1));
    const uint8_t broken[] = {1, 0, 5, 0, 0, 0};
    EXPECT_FALSE(other.Load(broken, sizeof broken)) << "five records announced, none there";
}

}  // namespace
