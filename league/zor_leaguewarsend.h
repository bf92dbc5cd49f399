// The league war's small helpers: its settings table, the week time of now, the script call to
// the child server that hosts a league, its game events and its system log lines. Center core
// thread only.
#pragma once

#include <cstdint>

#include "center/zor_centerbrsend.h"
#include "league/zor_leaguecfg.h"
#include "league/zor_leaguewar.h"

namespace lgwar {

constexpr int32_t kEventSignup = 253;
constexpr int32_t kEventMatch = 210;

inline int32_t CfgInt(int section, int key) {
    const SLeagueCfg* cfg = SGetLeagueCfg();
    return cfg != nullptr ? cfg->GetInt(section, key) : -1;
}
inline const char* CfgStr(int section, int key) {
    const SLeagueCfg* cfg = SGetLeagueCfg();
    const char* text = cfg != nullptr ? cfg->GetStr(section, key) : nullptr;
    return text != nullptr ? text : "";
}
// A LeagueWarTime key triple as the war reads it.
inline SLgWarTimeData WarTime(int key) {
    const SLeagueCfg* cfg = SGetLeagueCfg();
    if (cfg == nullptr) return {};
    const SLeagueWeekTime t = cfg->WarTime(key);
    return {t.week, t.hour, t.minute};
}
// Now as weekday (0 Sunday), hour and minute of the local clock.
SLgWarTimeData NowWeekTime();

// The script call to the child server that hosts server svrId; false when none does.
template <class... V>
bool ToLeagueSvr(uint32_t svrId, const char* name, V... values) {
    SGCrossSvr* cross = SGetCrossSvr();
    const int32_t slot = cross != nullptr ? cross->CrossFindChildSvrIdx(int32_t(svrId)) : -3;
    return slot >= 0 && brsend::ToChild(slot, name, values...);
}

// The number of child servers of a war server (Cross.WarHostGameSvrCnt).
int32_t ChildSvrCnt();

// A game event of a league: its id and name, a value, a second text.
void LeagueLog(int32_t event, const char* uuid, const char* name, int64_t value, int32_t count);
// The match event: winner and loser names, level and match.
void MatchLog(const char* winner, const char* loser, uint32_t level, uint32_t against);
// A line of the system debug log under the war's event.
void SysLog(const char* text);

}  // namespace lgwar
