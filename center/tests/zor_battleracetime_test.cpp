// The battle race settings and schedule windows, read from the center core's table: the sample
// file sets every key of the declaration, and the windows' answers at fixed moments of a fake
// clock (UTC): open and closed windows, windows past midnight and across weekdays, a passed
// weekday time that does not roll over, seconds until opening, empty and unparsable texts and
// indexes a kind does not have.
#include "center/zor_battleracetime.h"

#include <string>

#include "center/tests/zor_battleracerig.h"
#include "center/zor_battleracecfg.h"

namespace {

constexpr uint32_t kMonday = 1766966400;  // 2025-12-29 00:00 UTC, a Monday
constexpr uint32_t kHour = 3600;
constexpr uint32_t kDay = 86400;

uint32_t At(uint32_t day, uint32_t hour, uint32_t minute = 0) {
    return kMonday + day * kDay + hour * kHour + minute * 60;
}

using BattleRaceTimeTest = centertest::BattleRaceRig;

TEST_F(BattleRaceTimeTest, TheSampleSetsEveryDeclaredKey) {
    const SIniConfigCreator& creator = SBattleRaceCfg::m_Creator;
    // The core loaded the sample file, which sets every declared key; texts hold 63 characters.
    const SBattleRaceCfg* cfg = SGetBattleRaceCfg();
    ASSERT_NE(cfg, nullptr);
    const SIniConfigDecleration& dec = creator.GetDecleration();
    for (size_t s = 0; s < dec.size(); ++s) {
        for (size_t k = 0; k < dec[s].keys.size(); ++k) {
            const SIniConfigKeyValDec& key = dec[s].keys[k];
            if (key.type == kCfgStr) {
                EXPECT_EQ(key.size, 64u) << key.name;
                EXPECT_STRNE(cfg->GetStr(int(s), int(k)), "") << key.name;
            } else {
                EXPECT_NE(cfg->GetInt(int(s), int(k)), -1) << key.name;
            }
        }
    }
}

TEST_F(BattleRaceTimeTest, WindowsOpenAndClose) {
    Cfg("[BattleRaceCommonVar]\ncom_drawlots_week=3\ncom_drawlots_time=08:00-22:00\n"
        "[BattleRaceQualifyVar]\nallqualify_end_week=1\nallqualify_end_time=10:00\n"
        "qualify_work_time0=20:00-22:00\nqualify_work_time1=22:00-02:00\nqualify_work_time2=bad\n"
        "[BattleRaceFinalsVar]\nfinals_work_week0=2\nfinals_work_time0=19:00-19:30\n");
    const struct {
        const char* why;
        int32_t kind, index;
        uint32_t now;
        bool init, open;
        int64_t start, end;  // seconds to the start and the end, unless both are 0
    } cases[] = {
        {"20-22 at 21:00", 0, 0, At(0, 21), true, true, -3600, 3600},
        {"20-22 at 22:00", 0, 0, At(0, 22), true, false, -7200, 0},
        {"20-22 at 19:00", 0, 0, At(0, 19), true, false, 3600, 10800},
        {"22-02 at 01:00", 0, 1, At(1, 1), true, true, 21 * 3600, 3600},
        {"22-02 at 23:00", 0, 1, At(1, 23), true, false, -3600, -21 * 3600},
        {"Mon 10 - Wed 22 on Tuesday noon", 2, 0, At(1, 12), true, true, 6 * kDay - 2 * kHour,
         kDay + 10 * kHour},
        {"Mon 10 - Wed 22 on Wednesday 23:00", 2, 0, At(2, 23), true, false, 0, 0},
        {"Mon 10 - Wed 22 on Thursday", 2, 0, At(3, 12), true, false, 0, 0},
        {"an empty qualify_work_time3 is never open", 0, 3, At(0, 0), true, false, 0, 0},
        {"an unparsable window", 0, 2, At(0, 21), false, false, 0, 0},
        {"kind 0 has no index 5", 0, 5, At(0, 21), false, false, 0, 0},
        {"kind 5 has no index 3", 5, 3, At(0, 21), false, false, 0, 0},
        {"round 0 on Tuesday 19:10", 5, 0, At(1, 19, 10), true, true, -600, 1200},
        {"a kind outside 0..7 keeps the reset fields", 9, 0, At(0, 0), true, false, 0, 0},
    };
    for (const auto& c : cases) {
        SBattleRaceTimeObj w(c.kind);
        EXPECT_EQ(w.Init(c.index), c.init) << c.why;
        if (!c.init) continue;
        EXPECT_EQ(w.NeedOpen(c.now), c.open) << c.why;
        if (c.start != 0 || c.end != 0) {
            EXPECT_EQ(w.GetLeftTimeTo(1, c.now), c.start) << c.why;
            EXPECT_EQ(w.GetLeftTimeTo(0, c.now), c.end) << c.why;
        }
    }
}

TEST_F(BattleRaceTimeTest, SecondsToATimeAndToOpening) {
    Cfg("[BattleRaceQualifyVar]\nqualify_work_time0=20:00-22:00\n");
    // Wednesday 12:00: Wednesday 10:00 has passed and stays in the past.
    EXPECT_EQ(SBattleRaceTimeObj::GetComLeftTimeTo(10, 0, 3, -1, At(2, 12)), -7200);
    EXPECT_EQ(SBattleRaceTimeObj::GetComLeftTimeTo(10, 0, 2, -1, At(2, 12)), 6 * kDay - 2 * kHour);
    EXPECT_EQ(SBattleRaceTimeObj::GetComLeftTimeTo(23, 59, 0, 59, At(2, 12)), 4 * kDay + 12 * kHour - 1);
    SBattleRaceTimeObj w(SBattleRaceTimeObj::kQualify);
    ASSERT_TRUE(w.Init(0));
    EXPECT_EQ(w.GetOpenLeftTime(At(0, 21)), 0);
    EXPECT_EQ(w.GetOpenLeftTime(At(0, 19, 58) + 30), 90);
    EXPECT_EQ(w.GetOpenLeftTime(At(0, 23)), 0);  // the start has passed today
    g_SysTime = At(0, 21);
    EXPECT_TRUE(w.NeedOpen());  // the server clock
}

}  // namespace
