/*
 * Keeps one signed point total that costs lower and that rewards and a daily refill raise up to
 * the limit of the player's level row, plus a separately clamped drop value. The once-a-second
 * step compares the stored give time with the clock and hands the points of whole days to the same
 * limited change that other gives use. Costs, gives and rewards send the new total to the client
 * before logging; rewards below a configured size are not logged.
 */
#include "player/zor_playerfatigue.h"

#include <time.h>

#include <algorithm>

#include "db/log/zor_logicloghelper.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "map/zor_map.h"
#include "player/zor_fatigueset.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_servercore.h"
#include "task/zor_tasktimeobj.h"

namespace {

constexpr int kPlayerFatigueLogLine = 61;    // PlayerCfg key: smallest reward that is logged
constexpr int kPlayerDropMaxFatigue = 126;   // PlayerCfg key: player_drop_maxexchange_fatigue
constexpr int32_t kEventFatigueGiven = 62;   // game-event of a refill or give
constexpr int32_t kFatigueMax = 1073741823;  // rewards never raise the total above this
// The kinds of a fatigue change the world statistics hear of.
constexpr int kStatFatigueCost = 0, kStatFatigueReward = 1, kStatFatigueDropSpent = 2;

void StatFatigue(int kind, int32_t delta) {
    if (SWorldStatisticMgr* stat = SGetWorldStatistic()) stat->FatigueComChg(kind, delta);
}
constexpr int64_t kDaySeconds = 86400;

}  // namespace

uint32_t SPlayerFatigue::SUnixNow() {
    return SUnixTimeStamp();
}

// The row is looked up at every call, so a new level changes limit, daily points and hour at once.
// The 0 returned without a row makes ModGiven and ModAppend do nothing.
int32_t SPlayerFatigue::LevelCol(int col) const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    const SFatigueSet* set = SGetFatigueSet();
    if (player == nullptr || set == nullptr) return 0;
    const STabRowQueryer row = set->SFatigueQueryer(player->GetLevel());
    return row.IsValid() ? row.GetInt(col) : 0;
}

int32_t SPlayerFatigue::GetCurGiveLimit() const {
    return LevelCol(kFatigueRefreshLimit);
}

int32_t SPlayerFatigue::GetCurGiveRefreshVal() const {
    return LevelCol(kFatigueRefreshVal);
}

int32_t SPlayerFatigue::GetRefreshGiveTime() const {
    return LevelCol(kFatigueRefreshTime);
}

bool SPlayerFatigue::SyncFatigue() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return false;
    uint8_t msg[kS2CFatigueLength];
    SByteWriter(msg, sizeof msg).U8(kS2CFatigue).I32(m_Total);
    return player->SendMsgToClient(msg, sizeof msg, 0);
}

bool SPlayerFatigue::Cost(int32_t amount, int32_t event, int32_t arg1, int32_t arg2) {
    if (amount < 0) return false;
    if (amount == 0) return true;
    // Only a total already below 0 refuses: with 3 points a cost of 10 succeeds and leaves -7.
    // Both operands are at least 0 here, so the subtraction cannot overflow.
    if (m_Total < 0) return false;
    m_Total -= amount;
    SyncFatigue();
    SLogicLogHelper::LogPlayerFatigueEvent(m_PlayerIndex, amount, event, arg1, arg2);
    StatFatigue(kStatFatigueCost, amount);
    return true;
}

void SPlayerFatigue::ModGiven(int32_t delta) {
    const int32_t limit = GetCurGiveLimit();
    if (delta == 0 || limit < 1) return;
    const int32_t old = m_Total;
    // With limit 100 and total 120, a delta of 5 gives 100, and the log receives the real change,
    // -20.
    m_Total = int32_t(std::min<int64_t>(int64_t{m_Total} + delta, limit));
    SyncFatigue();
    SLogicLogHelper::LogPlayerFatigueEvent(m_PlayerIndex, m_Total - old, kEventFatigueGiven, 0, 0);
}

void SPlayerFatigue::ModAppend(int32_t delta, int32_t event, int32_t arg) {
    const int32_t limit = GetCurGiveLimit();
    if (delta < 1 || limit < 1) return;
    m_Total = int32_t(std::min<int64_t>({int64_t{m_Total} + delta, kFatigueMax, limit}));
    SyncFatigue();
    if (delta >= SPlayerCommonVar(kPlayerFatigueLogLine))
        SLogicLogHelper::LogPlayerFatigueEvent(m_PlayerIndex, delta, event, arg, 0);
    StatFatigue(kStatFatigueReward, delta);
}

void SPlayerFatigue::ModDropVal(int32_t delta) {
    if (delta == 0) return;
    const int64_t value = int64_t{m_DropVal} + delta;
    // The inner max keeps the upper bound at 0 or more, since std::clamp needs ordered bounds.
    m_DropVal = int32_t(std::clamp<int64_t>(value, 0, std::max(0, SPlayerCommonVar(kPlayerDropMaxFatigue))));
    if (delta < 0) StatFatigue(kStatFatigueDropSpent, delta);
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    SMap* map = player != nullptr ? player->GetMap() : nullptr;
    if (delta < 0 && map != nullptr) map->ModStatCounter(SMap::kStatDropVal, -int64_t{delta});
}

void SPlayerFatigue::CheckGiving(uint32_t now) {
    const int32_t hour = GetRefreshGiveTime();
    struct tm date {};
    const uint32_t from = STaskTimeObj::FixPointDayTime(m_GiveTime, hour, date);
    if (int64_t{now} - from <= kDaySeconds - 1) return;
    const uint32_t to = STaskTimeObj::FixPointDayTime(now, hour, date);
    // If the two points lie two days apart, 100 points per day give 200, and a bonus of 20 percent
    // makes it 240.
    const int64_t points = (int64_t{to} - from) * GetCurGiveRefreshVal() / kDaySeconds;
    // The give time stays put here, so days without a level row remain owed.
    if (points <= 0) return;
    // The bonus in 64 bits, clamped: a large percentage never wraps the refill negative.
    const int64_t given = points + points * m_GiveExtP / 100;
    ModGiven(int32_t(std::clamp<int64_t>(given, INT32_MIN, INT32_MAX)));
    // The time advances even when the limit cut the points, so the surplus is not given later.
    m_GiveTime = to;
}
