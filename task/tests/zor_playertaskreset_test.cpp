// The daily and weekly resets of a player's task facet across midnight: each runs once when its
// point is passed, tells the task scripts, clears the day's and the week's values of the facets
// it owns and puts on the configured statuses.
#include <gtest/gtest.h>

#include <string>

#include "actor/zor_statusstore.h"
#include "player/tests/zor_oneplayer.h"
#include "player/tests/zor_periphworld.h"
#include "server/zor_scriptapi.h"
#include "task/zor_playertask.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtime.h"
#include "zor_taskscriptcalls.h"

namespace {

using playertest::ClientCall;

// The same ids are written into the configuration in SetUp; the two places must be changed
// together.
constexpr uint32_t kDayStatus = 4, kWeekStatus = 7;  // templates of the sample status table
constexpr uint32_t kTBowlDay = 34, kNewRoleFlags = 45, kWeekEnergy = 103;
// The bits of value 45 that the daily reset clears. kKeptFlag is a bit of the same value that must
// survive it.
constexpr int32_t kDailyFlags = 1 << 8 | 1 << 11 | 1 << 12 | 1 << 17 | 1 << 23 | 1 << 24;
constexpr int32_t kKeptFlag = 1 << 1;

// Local time on a day of December 2026 (27 is a Sunday; later days roll into January).
uint32_t LocalAt(int day, int hour, int min, int sec) {
    return zortest::LocalTime(2026, 12, day, hour, min, sec);
}

class TaskResetTest : public playertest::OnePlayer {
protected:
    // The settings are added before the base set-up so that they are in the file when the world
    // starts. The 5 returns as the day's random task times, 3600 and 1800 as the times in the
    // weekly gift calls.
    void SetUp() override {
        const std::string cfg = m_Dir.Path("settings/player/playercfg.ini");
        std::string text = zortest::ReadFile(cfg);
        const std::string section = "[PlayerCommonVar]\r\n";
        const size_t at = text.find(section);
        ASSERT_NE(at, std::string::npos);
        text.insert(at + section.size(),
                    "player_common_randtask_times=5\r\nplayer_common_day_give_status=4\r\n"
                    "player_common_week_give_status=7\r\nplayer_doubleexptime=3600\r\n"
                    "player_tribbleexptime=1800\r\n");
        ASSERT_TRUE(zortest::WriteFile(cfg, text));
        OnePlayer::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(g_StatusStore.InitCapacity(64));
        ASSERT_TRUE(m_Core.UseCompressorAndScript("tasktest"));
        ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
        // The triggers note the player's id, which is 7 here, so "day 7" names the player and not
        // a day.
        ASSERT_TRUE(SGetScriptEnv()->DoString(R"(
            Calls = {}
            TaskEnv = {}
            function TaskEnv.DayTrigger(p) Calls[#Calls + 1] = "day " .. p:GetID() end
            function TaskEnv.WeakTrigger(p) Calls[#Calls + 1] = "week " .. p:GetID() end
            function TaskEnv.TaskValStatusRefresh(p, s, v, t)
                Calls[#Calls + 1] = "gift " .. s .. " " .. v .. " " .. t
            end
        )"));
    }
    void TearDown() override {
        // The status store is global and outlives the test's world, so it is released last, after
        // the players and their statuses are gone.
        OnePlayer::TearDown();
        g_StatusStore.Unit();
    }
    // The script calls since the last look, joined by ";".
    std::string TakeCalls() { return tasktest::TakeScriptCalls(SGetScriptEnv()); }
    size_t Sent(const std::string& bytes) const {
        size_t n = 0;
        for (const std::string& m : m_P->connection.sent) n += m == bytes;
        return n;
    }
    // Both resets get the same moment, the daily one first, which fixes the order "day 7;week 7"
    // in the expected calls.
    void Tick(uint32_t now) {
        Player().GetTask().ActivePerday(now);
        Player().GetTask().ActivePerweak(now);
    }
    // The day's and week's values as a reset leaves them dirty again.
    void Spend() {
        // Each value is set to something a reset would change, and the statuses are taken off so
        // that finding one again proves a reset put it on. The messages are cleared last because
        // these changes send some themselves.
        SPlayerTask& task = Player().GetTask();
        task.ChgTaskVal(SPlayerTask::kValSchedule, 0x10007);
        task.ChgTaskVal(kTBowlDay, int32_t(0x80000002u));
        task.ChgTaskVal(SPlayerTask::kValRandTaskTimes, 1);
        task.ChgTaskVal(SPlayerTask::kValRandTaskRefreshes, 3);
        task.ChgTaskVal(kNewRoleFlags, kDailyFlags | kKeptFlag);
        task.ChgTaskVal(kWeekEnergy, 40);
        Player().RmvStatusByTpltId(kDayStatus);
        Player().RmvStatusByTpltId(kWeekStatus);
        m_P->connection.sent.clear();
    }
};

TEST_F(TaskResetTest, EachResetRunsOnceWhenItsMidnightPasses) {
    // With no earlier reset on record both are due at once, though no midnight passes here.
    Tick(LocalAt(28, 23, 0, 0));
    EXPECT_EQ(TakeCalls(), "day 7;week 7;gift 2178 6 3600;gift 2179 9 1800") << "a role never reset";
    Spend();
    // The resets go by the midnights passed, not by hours elapsed: one second after 23:59:59 the
    // daily one runs. From day 29 to day 33 several midnights pass, yet it runs once. Day 34 is 3
    // January, a Sunday, and its midnight also starts a new week.
    struct Step {
        uint32_t now;
        const char* calls;
        bool daily, weekly;
    } steps[] = {
        {LocalAt(28, 23, 59, 59), "", false, false},
        {LocalAt(29, 0, 0, 0), "day 7", true, false},
        {LocalAt(33, 23, 59, 59), "day 7", true, false},  // Saturday
        {LocalAt(34, 0, 0, 0), "day 7;week 7;gift 2178 6 3600;gift 2179 9 1800", true, true},
    };
    SPlayerTask& task = Player().GetTask();
    for (const Step& s : steps) {
        Tick(s.now);
        EXPECT_EQ(TakeCalls(), s.calls) << s.now;
        EXPECT_EQ(task.GetTaskVal(SPlayerTask::kValSchedule), s.daily ? 0 : 0x10007) << s.now;
        EXPECT_EQ(task.GetTaskVal(kTBowlDay), s.daily ? 0 : int32_t(0x80000002u)) << s.now;
        EXPECT_EQ(task.GetTaskVal(SPlayerTask::kValRandTaskTimes), s.daily ? 5 : 1) << s.now;
        EXPECT_EQ(task.GetTaskVal(SPlayerTask::kValRandTaskRefreshes), s.daily ? 0 : 3) << s.now;
        // The value is masked, not zeroed, so kKeptFlag stays while the daily bits go.
        EXPECT_EQ(task.GetTaskVal(kNewRoleFlags), s.daily ? kKeptFlag : kDailyFlags | kKeptFlag) << s.now;
        EXPECT_EQ(Sent(ClientCall("RefEveryDay")), s.daily ? 1u : 0u) << s.now;
        EXPECT_EQ(Sent(ClientCall("TBClear")), s.daily ? 1u : 0u) << s.now;
        EXPECT_EQ(Player().IsHaveStatus(kDayStatus), s.daily) << s.now;
        EXPECT_EQ(task.GetTaskVal(kWeekEnergy), s.weekly ? 0 : 40) << s.now;
        EXPECT_EQ(Player().IsHaveStatus(kWeekStatus), s.weekly) << s.now;
        // Makes the values dirty again for the next step. A step without a reset has left them so,
        // and the weekly reset here falls together with a daily one, so s.daily covers both.
        if (s.daily) Spend();
    }
}

}  // namespace
