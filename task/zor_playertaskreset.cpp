// The daily and weekly resets of a player's task facet and the steps they run in the player's
// other facets.
#include <algorithm>

#include "itemlist/zor_welfarehouse.h"
#include "map/zor_playerinstancechoicer.h"
#include "pet/zor_creaturelist.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "server/zor_servercore.h"
#include "task/zor_playertask.h"
#include "task/zor_playertreasurebowl.h"
#include "task/zor_taskenv.h"
#include "task/zor_tasktimeobj.h"

namespace {

constexpr uint32_t kDaySeconds = 86400;
constexpr uint32_t kWeekSeconds = 7 * kDaySeconds;
// New-role flags that hold for one day: bits 8, 11, 12, 23 and 24, and bit 17.
constexpr uint32_t kDailyNewRoleFlags = 1u << 8 | 1u << 11 | 1u << 12 | 1u << 23 | 1u << 24;
constexpr int32_t kDailyNewRoleFlagEx = 1 << 17;
// The weekly experience gifts' statuses.
constexpr uint32_t kDoubleExpStatus = 2178;
constexpr uint32_t kTribbleExpStatus = 2179;

// The configured reset hour, kept to a day's hours.
int32_t ResetHour() {
    return std::clamp(SPlayerCommonVar(kPlayerDayTaskHour), 0, 23);
}

// The configured reset hour and weekly reset weekday, read once per second and thread: each
// player's tick asks for them three times a second, so a change of the configuration reaches
// the resets within a second, as a change of the zone does.
struct SResetRule {
    uint32_t second = 0;
    bool read = false;
    int32_t hour = 0;
    int32_t wday = 0;
};
thread_local SResetRule t_Rule;

const SResetRule& RuleAt(uint32_t now) {
    if (!t_Rule.read || t_Rule.second != now)
        t_Rule = SResetRule{now, true, ResetHour(), std::clamp(SPlayerCommonVar(kPlayerWeakTaskWday), 0, 6)};
    return t_Rule;
}

// The last calendar point found for a stored reset point, with the rule's hour and weekday and
// the second it was found in.
struct SPointMemo {
    uint32_t second = 0;
    uint32_t stored = 0;
    int32_t hour = -1;
    int32_t wday = -1;
    uint32_t point = 0;
};
// The day's and the week's, per thread: the players of a core mostly hold the same stored points,
// and each player's tick asks for them three times a second.
thread_local SPointMemo t_DayMemo, t_WeekMemo;

// The calendar point of a stored reset point; a value inside the first period (0: never reset)
// counts as the epoch, as its point would lie before it. Within one second the memo answers: the
// local zone is looked at again at most once a second, so a change of the zone reaches the
// resets within a second, as it reaches every conversion.
template <typename FixPoint>
uint32_t LastPoint(SPointMemo& memo, uint32_t now, uint32_t stored, int32_t hour, int32_t wday,
                   uint32_t period, FixPoint fix) {
    if (stored < period) return 0;
    if (memo.second != now || memo.stored != stored || memo.hour != hour || memo.wday != wday)
        memo = SPointMemo{now, stored, hour, wday, fix(stored)};
    return memo.point;
}

void AddConfiguredStatus(SPlayer* player, int key) {
    if (const int32_t status = SPlayerCommonVar(key); status > 0) player->AddStatus(uint32_t(status));
}

}  // namespace

void SPlayerTask::ActivePerday(uint32_t now) {
    struct tm date {};
    const int32_t hour = RuleAt(now).hour;
    const uint32_t last = LastPoint(t_DayMemo, now, GetTaskVal(kValDayPoint), hour, 0, kDaySeconds,
                                    [&](uint32_t t) { return STaskTimeObj::FixPointDayTime(t, hour, date); });
    if (int64_t{now} - last <= int64_t{kDaySeconds} - 1) return;
    ChgTaskVal(kValDayPoint, STaskTimeObj::FixPointDayTime(now, hour, date));
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    STaskEnvCall("DayTrigger").Player(player).Run();
    player->GetInstanceChoicer().DayClean();
    player->GetTreasureBowl().CleanTBowlInfoByDay();
    RefreshSchecule();
    ChgTaskVal(kValRandTaskTimes, uint32_t(SPlayerCommonVar(kPlayerCommonRandTaskTimes)));
    ChgTaskVal(kValRandTaskRefreshes, 0);
    AddConfiguredStatus(player, kPlayerCommonDayGiveStatus);
    ChgTaskVal(kTaskNewRoleFlagsEx, GetTaskVal(kTaskNewRoleFlagsEx) & ~kDailyNewRoleFlags);
    player->ChgNewRoleFlagsEx(kDailyNewRoleFlagEx, 0);
    SSendClientCall(m_PlayerIndex, "RefEveryDay");
}

void SPlayerTask::ActivePerweak(uint32_t now) {
    struct tm date {};
    const SResetRule& rule = RuleAt(now);
    const int32_t hour = rule.hour, wday = rule.wday;
    const uint32_t last =
        LastPoint(t_WeekMemo, now, GetTaskVal(kValWeekPoint), hour, wday, kWeekSeconds,
                  [&](uint32_t t) { return STaskTimeObj::FixPointWeakTime(t, wday, hour, date); });
    // Unsigned: a stored point past now (a clock set back) resets as well.
    if (now - last <= kWeekSeconds - 1) return;
    ChgTaskVal(kValWeekPoint, STaskTimeObj::FixPointWeakTime(now, wday, hour, date));
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    STaskEnvCall("WeakTrigger").Player(player).Run();
    player->GetInstanceChoicer().WeekClean();
    player->GetWelfareHouse().ClearDoubleDecRand();
    player->GetCreatureList().ClearWeekEnergy();
    GiftMultiExp();
    AddConfiguredStatus(player, kPlayerCommonWeekGiveStatus);
}

void SPlayerTask::GiftMultiExp() {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    STaskEnvCall("TaskValStatusRefresh")
        .Player(player)
        .Arg(int(kDoubleExpStatus))
        .Arg(int(kValDoubleExpTime))
        .Arg(SPlayerCommonVar(kPlayerDoubleExpTime))
        .Run();
    STaskEnvCall("TaskValStatusRefresh")
        .Player(player)
        .Arg(int(kTribbleExpStatus))
        .Arg(int(kValTribbleExpTime))
        .Arg(SPlayerCommonVar(kPlayerTribbleExpTime))
        .Run();
}

uint32_t SPlayerTask::CalcResiduePerdayTime() const {
    struct tm date {};
    const uint32_t now = SUnixTimeStamp();
    return STaskTimeObj::FixPointDayTime(now, ResetHour(), date) + kDaySeconds - now;
}
