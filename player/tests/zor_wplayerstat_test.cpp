// The statistics tallies of a player: what is summed, the write interval from PlayerCfg key
// 50 and the center slot that allows the records (the records in the log database are the
// log database tests').
#include <gtest/gtest.h>

#include "player/tests/zor_oneplayer.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_time.h"
#include "server/zor_centershrdata.h"

namespace {

// Fixture that lets a player's tallies be written by default and puts the process-wide clock and
// center slot back afterwards, since both outlive a single test.
class PlayerStatTest : public playertest::OnePlayer {
protected:
    void SetUp() override {
        OnePlayer::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the setup would carry on.
        if (HasFatalFailure()) return;
        SChgCenterComShrData(kStatAllowSlot, 1);
        m_SavedTime = g_SysTime.load();
    }
    void TearDown() override {
        g_SysTime.store(m_SavedTime);
        SChgCenterComShrData(kStatAllowSlot, 0);
        OnePlayer::TearDown();
    }
    SWPlayerStat& Stat() { return m_P->player->GetStat(); }
    uint32_t m_SavedTime = 0;
};

TEST_F(PlayerStatTest, TalliesAreWrittenOnceTheIntervalHasPassed) {
    struct Case {
        int32_t key;
        uint32_t interval;
    };
    // Keys below 900, negative ones included, act as 900, while 3600 is taken as it is.
    for (const Case& c : {Case{600, 900}, Case{899, 900}, Case{900, 900}, Case{3600, 3600}, Case{-1, 900}}) {
        SGetPlayerCfg()->SetInt(kPlayerCommonVar, kPlayerStatisticInterval, c.key);
        const uint32_t start = 1000000;
        g_SysTime.store(start);
        Stat().Init(m_P->player->GetIndex());
        Stat().AddExp(5);
        // The bound is exclusive: with key 600 the tally survives at 1000900 and is cleared at
        // 1000901.
        Stat().Active(start + c.interval);
        EXPECT_EQ(Stat().GetExp(), 5) << c.key << ": not more than the interval";
        Stat().Active(start + c.interval + 1);
        EXPECT_EQ(Stat().GetExp(), 0) << c.key;
    }
}

TEST_F(PlayerStatTest, TheCenterSlotHoldsTheTalliesBack) {
    SChgCenterComShrData(kStatAllowSlot, 0);
    Stat().MoneyChg(-100);
    // Gains and spending are summed apart, so +100 does not cancel -100, and the zero change
    // touches neither.
    Stat().MoneyChg(100);
    Stat().MoneyChg(0);
    Stat().BindMoneyChg(-7);
    Stat().LvUp(1);
    // Calling Save directly leaves the interval out of it, so only the slot can hold the tallies
    // back.
    Stat().Save();
    EXPECT_EQ(Stat().GetMoneySpend(), -100);
    EXPECT_EQ(Stat().GetMoneyGain(), 100);
    EXPECT_EQ(Stat().GetBindMoneySpend(), -7);
    Stat().LvUp(2);
    // The refused Save dropped nothing: 1 level from before it plus 2 after.
    EXPECT_EQ(Stat().GetLevels(), 3) << "kept and summed";
    SChgCenterComShrData(kStatAllowSlot, 1);
    Stat().Save();
    EXPECT_EQ(Stat().GetMoneySpend(), 0);
    EXPECT_EQ(Stat().GetMoneyGain(), 0);
    EXPECT_EQ(Stat().GetLevels(), 0);
}

}  // namespace
