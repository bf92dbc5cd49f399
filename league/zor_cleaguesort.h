// The sort keys and directions of the league lists (script constants leaguemem_sortfield_* and
// league_sorttype_*), the core member record of the core list, and the comparisons of the
// member and former-member lists: each answers whether its first record goes first; the member
// comparisons answer false for a null record. Plain functions; any thread.
#pragma once

#include <cstdint>

#include "league/zor_cleagueobj.h"

constexpr int32_t kLgSortNormal = -1;
constexpr int32_t kLgSortName = 0;
constexpr int32_t kLgSortLevel = 1;
constexpr int32_t kLgSortProf = 2;
constexpr int32_t kLgSortPosition = 3;
constexpr int32_t kLgSortContribute = 4;
constexpr int32_t kLgSortOffline = 5;
constexpr int32_t kLgSortApplyInTime = 6;
constexpr int32_t kLgSortApplyInReason = 7;
constexpr int32_t kLgSortApplyLand = 8;
constexpr int32_t kLgSortQuitTime = 9;
constexpr int32_t kLgSortQuitReason = 10;
constexpr int32_t kLgSortBuildCnt = 11;
constexpr int32_t kLgSortRaceCnt = 15;
constexpr int32_t kLgSortPosLevel = 16;
constexpr int32_t kLgSortLandPos = 17;
constexpr int32_t kLgSortAscending = 0;
constexpr int32_t kLgSortDescending = 1;
// Positions 0..2 (leader, vice leader, official) are the core members.
constexpr uint8_t kCorePositionMax = 2;

// One core member of the core list.
struct SLeagueCoreMemInfo {
    char name[17] = {};
    uint16_t level = 0;
    uint8_t position = 0;
    uint8_t online = 0;  // 1 when the member's offline time is 0
};

using SLgAppInSortFn = bool (*)(const SLeagueApplyInInfo*, const SLeagueApplyInInfo*);
using SLgMemSortFn = bool (*)(const SLeagueMemInfo*, const SLeagueMemInfo*);
using SLgQuitSortFn = bool (*)(const SLeagueQuitMemInfo&, const SLeagueQuitMemInfo&);

// The comparison of a member list's key, direction and statistic period; null when the list
// stays in its stored order.
SLgMemSortFn SLgMemSortOf(int32_t key, int32_t direction, int32_t period);
SLgQuitSortFn SLgQuitMemSortOf(int32_t key, int32_t direction);
SLgAppInSortFn SLgAppInSortOf(int32_t key, int32_t direction);
// Land applications: no field is compared for any key, so a stable sort keeps the order of
// their operations in either direction.
bool SLgAppLandNormalAscendSort(const SLeagueApplyLandInfo* a, const SLeagueApplyLandInfo* b);
bool SLgAppLandNormalDescendSort(const SLeagueApplyLandInfo* a, const SLeagueApplyLandInfo* b);

bool SLgMemNormalAscendSort(const SLeagueMemInfo* a, const SLeagueMemInfo* b);
bool SLgMemNormalDescendSort(const SLeagueMemInfo* a, const SLeagueMemInfo* b);
bool SLgMemLevelAscendSort(const SLeagueMemInfo* a, const SLeagueMemInfo* b);
bool SLgMemLevelDescendSort(const SLeagueMemInfo* a, const SLeagueMemInfo* b);
bool SLgMemProfAscendSort(const SLeagueMemInfo* a, const SLeagueMemInfo* b);
bool SLgMemProfDescendSort(const SLeagueMemInfo* a, const SLeagueMemInfo* b);
bool SLgMemPositionAscendSort(const SLeagueMemInfo* a, const SLeagueMemInfo* b);
bool SLgMemPositionDescendSort(const SLeagueMemInfo* a, const SLeagueMemInfo* b);
bool SLgMemContributeAscendSort(const SLeagueMemInfo* a, const SLeagueMemInfo* b);
bool SLgMemContributeDescendSort(const SLeagueMemInfo* a, const SLeagueMemInfo* b);
bool SLgMemOfflineAscendSort(const SLeagueMemInfo* a, const SLeagueMemInfo* b);
bool SLgMemOfflineDescendSort(const SLeagueMemInfo* a, const SLeagueMemInfo* b);
bool SLgMemPosLevelDescendSort(const SLeagueMemInfo* a, const SLeagueMemInfo* b);
bool SLgMemLandPosAscendSort(const SLeagueMemInfo* a, const SLeagueMemInfo* b);
bool SLgMemLandPosDescendSort(const SLeagueMemInfo* a, const SLeagueMemInfo* b);
bool SLgQuitMemNormalAscendSort(const SLeagueQuitMemInfo& a, const SLeagueQuitMemInfo& b);
bool SLgQuitMemNormalDescendSort(const SLeagueQuitMemInfo& a, const SLeagueQuitMemInfo& b);
bool SLgQuitMemProfAscendSort(const SLeagueQuitMemInfo& a, const SLeagueQuitMemInfo& b);
bool SLgQuitMemProfDescendSort(const SLeagueQuitMemInfo& a, const SLeagueQuitMemInfo& b);
bool SLgQuitMemQuitTimeAscendSort(const SLeagueQuitMemInfo& a, const SLeagueQuitMemInfo& b);
bool SLgQuitMemQuitTimeDescendSort(const SLeagueQuitMemInfo& a, const SLeagueQuitMemInfo& b);
bool SLgQuitMemQuitReasonAscendSort(const SLeagueQuitMemInfo& a, const SLeagueQuitMemInfo& b);
bool SLgQuitMemQuitReasonDescendSort(const SLeagueQuitMemInfo& a, const SLeagueQuitMemInfo& b);
bool SLgAppInNormalAscendSort(const SLeagueApplyInInfo* a, const SLeagueApplyInInfo* b);
bool SLgAppInNormalDescendSort(const SLeagueApplyInInfo* a, const SLeagueApplyInInfo* b);
bool SLgAppInProfAscendSort(const SLeagueApplyInInfo* a, const SLeagueApplyInInfo* b);
bool SLgAppInProfDescendSort(const SLeagueApplyInInfo* a, const SLeagueApplyInInfo* b);
bool SLgAppInApplyTimeAscendSort(const SLeagueApplyInInfo* a, const SLeagueApplyInInfo* b);
bool SLgAppInApplyTimeDescendSort(const SLeagueApplyInInfo* a, const SLeagueApplyInInfo* b);
bool SLgAppInApplyReasonAscendSort(const SLeagueApplyInInfo* a, const SLeagueApplyInInfo* b);
bool SLgAppInApplyReasonDescendSort(const SLeagueApplyInInfo* a, const SLeagueApplyInInfo* b);
// Leader applicants: the lower position first, then the higher total contribution.
bool SLgApplyLeaderSort(const SLeagueApplyLeaderHelpInfo& a, const SLeagueApplyLeaderHelpInfo& b);
