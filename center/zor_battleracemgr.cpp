/*
 * Connects the center's tournament calls with the players, maps and scripts of this world. Once
 * Init has given the scripts their handle, a call for one player is resolved through FindPlayer
 * and passed to that player's battle race facet, and a call for the whole world walks the player
 * set with EachPlayer. Match results travel the other way through SCallCenterRpc. The spectator
 * counts, tournament state and week are read from the center's shared block at the moment of each
 * question, and prices and limits from the configuration, so nothing here has to be kept in step.
 */
#include "center/zor_battleracemgr.h"

#include <cstdio>
#include <cstring>

#include "actor/zor_npc.h"
#include "center/zor_battleracecfg.h"
#include "center/zor_battleraceproto.h"
#include "center/zor_battleracetime.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "map/zor_map.h"
#include "map/zor_mapset.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centercall.h"
#include "server/zor_centershrdata.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"

namespace {

constexpr uint32_t kSeasonGlobalTask = 16;

// Null stands both for a world core without a player set and for an id not found in it, so callers
// need a single test.
SPlayer* FindPlayer(uint32_t playerId) {
    SPlayerSet* set = SGetPlayerSet();
    return set != nullptr ? set->FindPlayer(playerId) : nullptr;
}

// Runs fn for every player of this world.
template <class Fn>
void EachPlayer(Fn fn) {
    SPlayerSet* set = SGetPlayerSet();
    if (set == nullptr) return;
    // A negative index ends the walk. NextIterator takes no position, so the set itself keeps the
    // cursor, and fn must not start another walk of the same set. An index without a player object
    // is skipped.
    for (int32_t i = set->BeginInterator(); i >= 0; i = set->NextIterator()) {
        if (SPlayer* player = g_Players.Get(i)) fn(*player);
    }
}

// Lets a null text reach strcmp and the center calls as an empty string; strcmp on a null pointer
// would be undefined.
const char* Text(const char* text) {
    return text != nullptr ? text : "";
}

// A role UUID text as the center names a group: letters, digits and dashes only, so that it
// can stand quoted in a script line.
bool IsRoleText(const char* text) {
    if (text == nullptr) return false;
    // An empty text passes, because the loop finds nothing to refuse; a null one does not. A
    // quote, bracket or space ends the check with false, so the text cannot close the script
    // string it is put into.
    for (const char* p = text; *p != 0; ++p) {
        const char c = *p;
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'))
            return false;
    }
    return true;
}

// Settings of the watch types lie kFinalsWatchStride apart: type 0 reads the base key itself, type
// 1 the base key plus one stride. Callers check the type first, so the key stays within the two
// known blocks.
int32_t WatchKey(int32_t key, uint32_t type) {
    return key + int32_t(type) * kFinalsWatchStride;
}

}  // namespace

SBattleRaceMgr::~SBattleRaceMgr() = default;

bool SBattleRaceMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    // The order counts: SetGlobal names the value PushVal has just pushed, so a failed push must
    // end the chain before it.
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SBattleRaceMgr"}) || !env->SetGlobal("BRMgr")) {
        SSysDbgLog("SBattleRaceMgr Init failed", kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        return false;
    }
    return true;
}

// Like the other forwards for one player below, this passes the center's arguments on unchanged,
// so the facet sees the raw values.
void SBattleRaceMgr::ProcSignSuc(uint32_t playerId, int32_t races) {
    if (SPlayer* p = FindPlayer(playerId)) p->GetBattleRace().ProcSignSuc(races);
}

void SBattleRaceMgr::ProcPlyOpCost(uint32_t playerId, int32_t round, int32_t against, int32_t group,
                                   int32_t type, int32_t count) {
    if (SPlayer* p = FindPlayer(playerId))
        p->GetBattleRace().ExcPlyOpCost(round, against, group, type, count);
}

void SBattleRaceMgr::ProcPlyOpSuc(uint32_t playerId, int32_t round, int32_t against, int32_t group,
                                  int32_t kind, int32_t count) {
    if (SPlayer* p = FindPlayer(playerId))
        p->GetBattleRace().ProcPlyOpSuc(round, against, group, kind, count);
}

void SBattleRaceMgr::ProcWagerCost(uint32_t playerId, int32_t round, int32_t against, int32_t group,
                                   int32_t type, int32_t amount) {
    if (SPlayer* p = FindPlayer(playerId))
        p->GetBattleRace().ExcWagerCost(round, against, group, type, amount);
}

void SBattleRaceMgr::ProcWagerSuc(uint32_t playerId, int32_t round, int32_t against, int32_t group,
                                  int32_t currency, int32_t pool) {
    if (SPlayer* p = FindPlayer(playerId))
        p->GetBattleRace().ProcWagerSuc(round, against, group, currency, pool);
}

void SBattleRaceMgr::ProcEnterWCost(uint32_t playerId, int32_t against, int32_t type) {
    if (SPlayer* p = FindPlayer(playerId)) p->GetBattleRace().ExcEnterWCost(against, type);
}

void SBattleRaceMgr::ProcRecWAward(uint32_t playerId, int32_t vouchers, int32_t bindMoney) {
    if (SPlayer* p = FindPlayer(playerId)) p->GetBattleRace().ExcReceiveWAward(vouchers, bindMoney);
}

void SBattleRaceMgr::ProcPayBack(uint32_t playerId, int32_t kind, int32_t paid, int32_t bound,
                                 const char* roleId, const char* name) {
    SPlayer* p = FindPlayer(playerId);
    // The role is compared before PayBack runs, since a player id alone does not prove who is
    // behind it. If role A left and id 5 now belongs to role B, the texts differ, PayBack is not
    // tried and the amount goes back to the center. A false from PayBack takes the same way.
    if (p != nullptr && std::strcmp(p->GetUUIDStr(), Text(roleId)) == 0 &&
        p->GetBattleRace().PayBack(kind, paid, bound))
        return;
    if (!SCallCenterRpc("CBRMgr:RspPayBackFailed", Text(roleId), Text(name), kind, paid, bound))
        SSysDbgLog("SBattleRaceMgr pay back lost, because the center call failed", kSysLogServer,
                   kSysLevelImportant, kSysLogNoDb);
}

void SBattleRaceMgr::ProcDLResult(uint32_t playerId, uint32_t value, int32_t result) {
    if (SPlayer* p = FindPlayer(playerId)) p->GetBattleRace().ProcDLResult(value, result);
}

void SBattleRaceMgr::NtyFinalsEnter(uint32_t playerId, int32_t seconds) {
    if (SPlayer* p = FindPlayer(playerId)) p->GetBattleRace().NtyFinalsEnter(seconds);
}

void SBattleRaceMgr::ProcBdState(int32_t state) {
    EachPlayer([state](SPlayer& p) { p.GetBattleRace().SyncCurState(state); });
}

void SBattleRaceMgr::RecvOpenBRMap(uint32_t instanceId, int32_t round, int32_t against, const char* group1,
                                   const char* group2) {
    SMapSet* maps = SGetMapSet();
    // The instance is searched under the configured finals map id. A world that does not host it
    // gets null here, which runs through the director lookup and ends the call before anything is
    // changed.
    SMap* map = maps != nullptr
                    ? maps->FindInstanceMap(uint32_t(SBRCfgInt(kBRFinalsVar, kFinalsRaceMapId)), instanceId)
                    : nullptr;
    SNpc* director = map != nullptr ? map->GetDirector() : nullptr;
    if (director == nullptr) return;
    // The group texts come from the center (on a child, from the war server) and stand in a
    // script line: only role UUID texts are taken.
    const char* groups[2] = {group1, group2};
    for (int32_t g = 0; g < 2; ++g) {
        // A refused text skips only its own group; the other group and the director's marks are
        // still set.
        if (!IsRoleText(groups[g])) continue;
        char line[160];
        // Scripts number the groups from 1, so index 0 becomes group 1. The fixed part of the line
        // takes 31 characters, which leaves room for 128 of role text and the terminator.
        std::snprintf(line, sizeof line, "ActivityEnv:SetGrpDesc(Me,%d,'%s')", g + 1, groups[g]);
        map->ExcScript(line);
    }
    director->GetAICtrl().SetAIIntData(brproto::kAIRound, round);
    director->GetAICtrl().SetAIIntData(brproto::kAIAgainst, against);
}

void SBattleRaceMgr::ArrangeBattleRank(int32_t score, int32_t cross, int32_t season) {
    EachPlayer([&](SPlayer& player) {
        SPlayerBattleMan& battle = player.GetBattleMan();
        // The two flags are independent. The season notice goes out before the score is written,
        // so the new score lands on top of whatever the notice changes.
        if (season != 0) battle.NotifySeasonChg(SGetGlobalTaskShrData(kSeasonGlobalTask));
        if (cross != 0) {
            battle.ChgCrossScore(score);
            battle.RefCrossScoreTimestamp();
        } else {
            player.GetRankAgent().SetScore(SPlayerBattleMan::kScoreSlot, score, -1, 0);
        }
    });
}

// The order of the arguments carries the outcome: the winner stands first. The finals report below
// names no winner and gives each group's win count instead.
void SBattleRaceMgr::SetQualifyWinGroup(const char* winner, const char* loser) {
    SCallCenterRpc("CBRMgr:SetQualifyWinGroup", Text(winner), Text(loser));
}

void SBattleRaceMgr::SetFinalsWinGroup(int32_t round, const char* group1, int32_t wins1, const char* group2,
                                       int32_t wins2) {
    SCallCenterRpc("CBRMgr:SetFinalsWinGroup", round, Text(group1), wins1, Text(group2), wins2);
}

void SBattleRaceMgr::SetFinalsCombatVal(const char* group1, int32_t combat1, const char* group2,
                                        int32_t combat2) {
    SCallCenterRpc("CBRMgr:SetFinalsCombatVal", Text(group1), combat1, Text(group2), combat2);
}

int32_t SBattleRaceMgr::GetCurEnterMemCnt(uint32_t against, uint32_t type) const {
    if (against >= brproto::kAgainstNum || type >= brproto::kWatchTypes) return 0;
    // Two neighbouring slots per match: against 0 uses 6742 and 6743, and against 3 with type 1
    // uses 6742 + 7 = 6749, the last one. The unsigned bounds also catch a negative number
    // converted on the way in, which keeps the neighbouring slots out of reach.
    return SGetCenterComShrData(kSlotWatchers + int32_t(against * 2 + type));
}

// The delta is signed and the sum is not clamped, so whoever counts a spectator in must count the
// same one out with the same against and type.
void SBattleRaceMgr::ModCurEnterMemCnt(uint32_t against, uint32_t type, int32_t delta) {
    if (against >= brproto::kAgainstNum || type >= brproto::kWatchTypes) return;
    SAddCenterComShrData(kSlotWatchers + int32_t(against * 2 + type), delta);
}

bool SBattleRaceMgr::IsLimitCurEnterMemCnt(uint32_t against, uint32_t type) const {
    // Out of range answers "full", so an unknown match or type admits nobody. Within range the
    // limit itself is already full: with a maximum of 100, a count of 99 gives false and 100 gives
    // true.
    if (against >= brproto::kAgainstNum || type >= brproto::kWatchTypes) return true;
    return GetFinalsWatchMaxCnt(type) <= GetCurEnterMemCnt(against, type);
}

int32_t SBattleRaceMgr::GetWatchCostIB(uint32_t type) const {
    return type < brproto::kWatchTypes ? SBRCfgInt(kBRFinalsVar, WatchKey(kFinalsWatchCostNum0, type)) : 0;
}

int32_t SBattleRaceMgr::GetFinalsWatchMaxCnt(uint32_t type) const {
    return type < brproto::kWatchTypes ? SBRCfgInt(kBRFinalsVar, WatchKey(kFinalsWatchMaxNum0, type)) : 0;
}

int32_t SBattleRaceMgr::GetLostWagerPro() const {
    return SBRCfgInt(kBRCommonVar, kComLoseWagerPro);
}

int32_t SBattleRaceMgr::GetWinWagerMinPro() const {
    return SBRCfgInt(kBRCommonVar, kComWinWagerMinPro);
}

int32_t SBattleRaceMgr::GetPlayerOpCostIB(uint32_t type) const {
    if (type == 0) return SBRCfgInt(kBRCommonVar, kComFlowerCostIB);
    if (type == 1) return SBRCfgInt(kBRCommonVar, kComEggCostIB);
    return 0;
}

// Later weeks count as last too: with 4 configured weeks, week 3 gives false, weeks 4 and 5 give
// true.
bool SBattleRaceMgr::CurIsLastWeek() const {
    return SGetCenterComShrData(kSlotWeek) >= SBRCfgInt(kBRCommonVar, kComContinueWeeks);
}

SItem* SBattleRaceMgr::GetAwardItem(uint32_t place) const {
    SItemMgr* items = SGetItemMgr();
    if (place >= uint32_t(kRoleAwardNum) || items == nullptr) return nullptr;
    // The item key and the bound key move by the same stride, so place 2 reads both settings two
    // strides on. The flag is written on each call, without a sync, to match the place asked for.
    const int32_t key = kRoleAwardItem0 + int32_t(place) * kRoleAwardStride;
    SItem* item = items->GetDescItemByItemIdStr(SBRCfgStr(kBRAward, key));
    if (item != nullptr)
        item->SetAttrNoSync(itemattr_bind,
                            SBRCfgInt(kBRAward, kRoleAwardItemIsBind0 + int32_t(place) * kRoleAwardStride));
    return item;
}

bool SBattleRaceMgr::ChkShowEffect(int32_t round) const {
    if (SGetCenterComShrData(kSlotState) != kFinals) return false;
    SBattleRaceTimeObj window(SBattleRaceTimeObj::kEffect);
    // Init has to succeed before NeedOpen is asked; a round it refuses shows no effect.
    return window.Init(round) && window.NeedOpen();
}

bool SBattleRaceMgr::ChkFinalsSort() const {
    const int32_t state = SGetCenterComShrData(kSlotState);
    if (state != kDrawLots && state != kFinals) return true;
    SBattleRaceTimeObj window(SBattleRaceTimeObj::kNoFinalsSort);
    // The window is one in which sorting is forbidden, hence the negation. In the qualifying state
    // the answer is true without looking at it; in the draw or the finals an open window, or one
    // that fails to initialise, gives false.
    return window.Init(0) && !window.NeedOpen();
}
