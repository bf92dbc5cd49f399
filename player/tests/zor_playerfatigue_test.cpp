// The fatigue of a player: the daily refill across days up to the level's limit, costs, rewards
// and the drop value, with message 7 after each change.
#include <gtest/gtest.h>

#include <cstring>

#include "map/zor_map.h"
#include "player/tests/zor_oneplayer.h"
#include "player/zor_fatigueset.h"
#include "player/zor_playercfg.h"
#include "tests/support/zor_testtime.h"

namespace {

// A local time of a day of March 2026.
uint32_t At(int day, int hour, int minute) {
    return zortest::LocalTime(2026, 3, day, hour, minute, 0);
}

class PlayerFatigueTest : public playertest::OnePlayer {
protected:
    void SetUp() override {
        OnePlayer::SetUp();
        if (HasFatalFailure()) return;
        // The body is level 10: 100 points a day at 8 o'clock, at most 300.
        SetRow(100, 300, 8);
        SGetPlayerCfg()->SetInt(kPlayerCommonVar, 126, 80);
    }
    static void SetRow(int perDay, int limit, int hour) {
        SGetFatigueSet()->SetInt(9, kFatigueRefreshVal, perDay);
        SGetFatigueSet()->SetInt(9, kFatigueRefreshLimit, limit);
        SGetFatigueSet()->SetInt(9, kFatigueRefreshTime, hour);
    }
    SPlayerFatigue& Fatigue() { return Player().GetFatigue(); }
    // The total the last message 7 showed, or -1 when none was sent.
    int32_t Shown() const {
        for (auto it = m_P->connection.sent.rbegin(); it != m_P->connection.sent.rend(); ++it) {
            if (it->size() == kS2CFatigueLength && (*it)[0] == char(kS2CFatigue)) {
                int32_t v = 0;
                std::memcpy(&v, it->data() + 1, 4);
                return v;
            }
        }
        return -1;
    }
};

TEST_F(PlayerFatigueTest, DailyRefillCountsTheRefillHoursPassedUpToTheLimit) {
    struct Case {
        const char* why;
        int32_t total, extraP;
        uint32_t lastGive, now;
        int32_t after;
        uint32_t giveTime;
    } cases[] = {
        {"a minute before the hour, then the hour", 0, 0, At(10, 7, 59), At(10, 8, 0), 100, At(10, 8, 0)},
        {"the next morning before the hour: less than a day", 0, 0, At(10, 8, 0), At(11, 7, 59), 0,
         At(10, 8, 0)},
        {"three days away", 0, 0, At(10, 8, 30), At(13, 9, 0), 300, At(13, 8, 0)},
        {"two days with 50 percent more", 0, 50, At(10, 8, 0), At(12, 8, 0), 300, At(12, 8, 0)},
        {"one day with 50 percent more", 10, 50, At(10, 8, 0), At(11, 8, 0), 160, At(11, 8, 0)},
        {"above the limit comes down to it", 500, 0, At(10, 8, 0), At(11, 9, 0), 300, At(11, 8, 0)},
    };
    for (const Case& c : cases) {
        Fatigue().Init(Player().GetIndex());
        Fatigue().Load(0, c.total, c.lastGive, 0, 1);
        Fatigue().ModGiveExtP(c.extraP);
        Fatigue().CheckGiving(c.now);
        EXPECT_EQ(Fatigue().GetTotal(), c.after) << c.why;
        EXPECT_EQ(Fatigue().GetGiveTime(), c.giveTime) << c.why;
    }
    // A level without a row gives a limit of 0: no refill at all.
    SGetFatigueSet()->SetInt(9, kFatigueRefreshLimit, 0);
    Fatigue().Load(0, 5, At(1, 8, 0), 0, 1);
    Fatigue().CheckGiving(At(20, 8, 0));
    EXPECT_EQ(Fatigue().GetTotal(), 5);
}

TEST_F(PlayerFatigueTest, CostsRewardsAndTheDropValue) {
    Fatigue().Load(0, 100, 1, 20, 1);
    m_P->connection.sent.clear();
    EXPECT_TRUE(Fatigue().Cost(0, 64, 1, 2));
    EXPECT_EQ(Shown(), -1) << "a free cost sends nothing";
    EXPECT_FALSE(Fatigue().Cost(-1, 64, 1, 2));
    EXPECT_TRUE(Fatigue().Cost(130, 64, 1, 2));
    EXPECT_EQ(Fatigue().GetTotal(), -30);
    EXPECT_EQ(Shown(), -30);
    EXPECT_FALSE(Fatigue().Cost(1, 64, 1, 2)) << "a negative total refuses further costs";
    Fatigue().ModAppend(1000000, 61, 0);
    EXPECT_EQ(Fatigue().GetTotal(), 300) << "a reward stops at the limit";
    Fatigue().ModAppend(0, 61, 0);
    Fatigue().ModGiven(-50);
    EXPECT_EQ(Fatigue().GetTotal(), 250);
    EXPECT_EQ(Shown(), 250);
    // The drop value stays within 0..PlayerCfg key 126.
    struct Case {
        int32_t delta, after;
    } drops[] = {{-50, 0}, {30, 30}, {100, 80}, {0, 80}};
    for (const Case& c : drops) {
        Fatigue().ModDropVal(c.delta);
        EXPECT_EQ(Fatigue().GetDropVal(), c.after) << c.delta;
    }
    EXPECT_EQ(m_Map->GetStatCounter(SMap::kStatDropVal), 50) << "the map counts each negative change";
}

}  // namespace
