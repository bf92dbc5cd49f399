// The society result codes (SPlayerSocietyStrResType) that the player league facet's requests
// report, by what they mean to the requests.
#pragma once

#include <cstdint>

namespace leaguecode {

// The values are written out because the numbers have gaps, such as 2 to 8 and 49 to 60, so a name
// can be added or removed without moving the others. No name stands for 0.
enum : int32_t {
    kCodeBad = 1,
    kCodeBusy = 2,
    kCodeInLeague = 8,
    kCodeLeagueName = 9,
    kCodeInviteNoLeague = 10,
    kCodeCreateLevel = 17,
    kCodeEmptyName = 19,
    kCodeEmptyText = 20,
    kCodeGold = 21,
    kCodeCreateGold = 22,
    kCodeUseLevel = 23,
    kCodeFounder = 24,
    kCodeSupporter = 25,
    kCodeEmptyReason = 28,
    kCodeEmptyQuitReason = 30,
    kCodeNoPower = 31,
    // The numbers 33 and 34, in the gap before this one, are used by SLeagueMgr::ChkLgPosName for
    // its own results.
    kCodeMemberResign = 37,
    kCodeBuilding = 38,
    kCodeBuildTop = 39,
    kCodeBuildCount = 40,
    kCodeBuildOverLeague = 41,
    kCodeBuildGold = 42,
    kCodeBuildPopularity = 43,
    kCodeBuildProsperity = 44,
    kCodeNoLeague = 45,
    kCodeContribution = 46,
    kCodeNotSupporter = 47,
    kCodeLeader = 48,
    kCodeNameCheck = 49,
    kCodeStoreMin = 60,
    kCodeNoDraws = 66,
    kCodeNoDrawn = 67,
    kCodeDrawnHeld = 68,
    kCodeResearching = 69,
    kCodeSkillTop = 70,
    kCodeNotResearching = 71,
    kCodeSwitchStatus = 73,
    kCodeSkillLevel = 74,
    kCodeSameText = 96,
    kCodeWarLimit = 104,
    kCodeWarPosition = 107,
    kCodeWarSignupTime = 108,
    kCodeIB = 112,
    kCodeActiveRunning = 120,
    kCodeActiveNone = 121,
    kCodeWarServer = 129,
    kCodeWarOff = 134,
};

}  // namespace leaguecode
