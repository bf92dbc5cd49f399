/*
 * Serves the ranking modules with online player lookups, details of a player's team, job and
 * league, and the steps of the weekly reward. RewardText picks a cell of the reward table and
 * MailReward turns that cell into a mail, so a cell missing in the first comes through as an empty
 * text that the second refuses. The functions keep no state of their own between calls.
 */
#include "center/zor_rankcommon.h"

#include <cstdio>

#include "center/zor_centergmcmd.h"
#include "league/zor_cleagueobj.h"
#include "league/zor_cplayerleague.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_time.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "social/zor_cteam.h"
#include "social/zor_ranklistcfg.h"

namespace rankcommon {

namespace {

constexpr int32_t kMailCount = 1;
constexpr uint32_t kMailBound = 1;

}  // namespace

SCPlayer* Online(uint32_t playerId) {
    const SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr ? players->FindPlayer(playerId) : nullptr;
}

uint8_t Captain(const SCPlayer& player) {
    const SCTeam* team = player.GetTeam();
    return team != nullptr && team->IsCaptain(&player) ? 1 : 0;
}

bool LeadsOrAlone(const SCPlayer& player) {
    return player.GetTeam() == nullptr || Captain(player) != 0;
}

uint8_t Profession(SCPlayer& player) {
    return uint8_t(player.GetShrData()->GetWorldShrIData(player_shrw_job));
}

const char* LeagueName(SCPlayer& player) {
    const SCLeagueObj* league = player.GetLeague().GetLeagueObj();
    return league != nullptr ? league->GetLeagueName() : "";
}

void Log(const std::string& text) {
    SSysDbgLog(text.c_str(), kSysLogGeneral, kSysLevelInfo, kSysLogToDb);
}

// The whole date is compared, not just the day number, so an award given on the 7th of last month
// does not block one on the 7th of this month. A last of 0 lies around the start of 1970, so a
// ranking never awarded passes the date test.
bool InAwardHour(uint32_t now, uint32_t last) {
    _ZOR_DATETIME today{}, then{};
    SToDataTime(time_t(now), today);
    SToDataTime(time_t(last), then);
    return today.weekday == SPlayerCommonVar(kPlayerWeakTaskWday) &&
           today.hour == SPlayerCommonVar(kPlayerDayTaskHour) &&
           (today.day != then.day || today.month != then.month || today.year != then.year);
}

const char* RewardText(int32_t gainsRow, int32_t place) {
    const SRankWrdSet* rewards = SGetRankWrdSet();
    // Places count from 0, so 9 is the last one accepted.
    if (rewards == nullptr || gainsRow < 0 || gainsRow >= rewards->GetRowNum() || place < 0 ||
        place >= kRewardRanks)
        return "";
    return rewards->GetStr(gainsRow, kRkWrdItem0 + place);
}

bool MailReward(const char* roleName, const char* rewardText, const char* text1, const char* text2) {
    SCenterGMCmd* gm = SGetCenterGMCmd();
    if (gm == nullptr || rewardText == nullptr || rewardText[0] == '\0') return false;
    // Zeroed first because sscanf leaves unmatched fields untouched: "5,2" gives 5, 2, 0, 0.
    int32_t v[4] = {};
    std::sscanf(rewardText, "%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3]);
    return gm->SendMailToPlayer(roleName, text1, text2, 0, 0, 0, v[0], v[1], v[2], v[3], kMailCount, kMailBound,
                                -1, -1, -1);
}

std::string FormatNames(const char* format, const char* first, const char* second) {
    std::string text = format != nullptr ? format : "";
    size_t from = 0;
    for (const char* name : {first, second}) {
        if (name == nullptr) break;
        const size_t at = text.find("%s", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, name);
        // The search resumes behind the inserted name, so a "%s" inside a name is not filled. "%s
        // beat %s" with "A%s" and "B" becomes "A%s beat %s", is searched on from 3, and ends as
        // "A%s beat B".
        from = at + std::char_traits<char>::length(name);
    }
    return text;
}

}  // namespace rankcommon
