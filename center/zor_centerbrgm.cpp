// The battle race module's game-master operations: open, close and clear the tournament, move a
// finalist in the draw, set the week, rebuild rankings, and the state, finalist and against
// reports.
#include <cstdio>
#include <cstring>
#include <string>

#include "center/zor_centerbattleracemgr.h"
#include "center/zor_centerbrsend.h"
#include "db/zor_dbprocs.h"
#include "runtime/zor_time.h"
#include "server/zor_centershrdata.h"
#include "server/zor_svrglobal.h"
#include "social/zor_centerchatmgr.h"

namespace {

// Continues the event numbers at the top of zor_centerbrfinals.cpp and must stay distinct from
// them.
constexpr int32_t kEventMoveFinalist = 307;
constexpr int32_t kDebugDisplay = 4;

void Line(std::string& out, const char* label, long long value) {
    out += label;
    out += std::to_string(value);
    out += "\n";
}

// Fields are not padded, so a time can read 9:3:7. A time of 0, meaning none was set, is still
// printed as a date.
std::string Date(uint32_t time) {
    _ZOR_DATETIME d{};
    SToDataTime(time_t(time), d);
    char text[64];
    std::snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d", d.year, d.month, d.day, d.hour, d.minute, d.second);
    return text;
}

// The three round values of a finalist, "a,b,c".
template <class Get>
std::string Rounds(Get get) {
    // Calls get with each round from 0 up and puts commas only between values, so the columns of
    // different rows match by round.
    std::string out;
    for (int32_t r = 0; r < kBRRoundNum; ++r) {
        if (r != 0) out += ",";
        out += std::to_string(get(r));
    }
    return out;
}

}  // namespace

// Works only from the free state and never on a child. Without force it records the time and the
// clear flag but leaves the state alone; with force it enters qualifying at once. Both fields are
// stored before ChgCurState, so they are in place when the state changes.
void SCenterBattleRaceMgr::GMOpenBattleRace(uint32_t force, uint32_t clearQualifyRank) {
    if (IsChild() || SGetCenterComShrData(kSlotState) != kFree) return;
    m_GMOpenTime = SSvrUnixTimeStamp();
    m_ClearQualifyRank = clearQualifyRank;
    if (force != 0) ChgCurState(kQualify);
}

// Counterpart of GMOpenBattleRace: it needs a running tournament, and without force only the
// closing time is recorded.
void SCenterBattleRaceMgr::GMCloseBattleRace(uint32_t force) {
    if (IsChild() || SGetCenterComShrData(kSlotState) == kFree) return;
    m_GMCloseTime = SSvrUnixTimeStamp();
    if (force != 0) ChgCurState(kFree);
}

// Resets this server's memory and shared slots without touching saved data. It is called locally
// by GMClearBattleRace and, from the war server, on the children. The slots are written directly,
// so nothing that ChgCurState does takes place.
void SCenterBattleRaceMgr::GMNtyClearBattleRace(uint32_t finals) {
    if (finals != 0) {
        m_Against.ClearAllAgainstData();
        ClearRoleData();
    }
    SChgCenterComShrData(kSlotState, kFree);
    SChgCenterComShrData(kSlotSubState, kSubNone);
    // Window and round use -1 for none, because 0 is a valid round.
    SChgCenterComShrData(kSlotWindow, -1);
    SChgCenterComShrData(kSlotRound, -1);
    SChgCenterComShrData(kSlotWeek, 0);
    m_WeekAnchor = m_GMOpenTime = m_GMCloseTime = 0;
}

// Each flag selects one kind of data to clear, but the state reset at the end happens whatever the
// flags are.
void SCenterBattleRaceMgr::GMClearBattleRace(uint32_t finals, uint32_t opRank, uint32_t qualifyRank,
                                             uint32_t wagers) {
    if (finals != 0) {
        // Overwrites the saved finals block with one of zero length, so a later load finds no old
        // bracket there.
        SDBSetGlobal(kSavedSlot, SBinary{nullptr, 0}, nullptr, 0, -1);
        DoClearBRFinalsData();
    }
    if (opRank != 0) DoClearBROpRank();
    if (qualifyRank != 0) DoClearBRQualifyRank();
    if (wagers != 0) DoClearBRWagerData();
    // The local call passes 0 because the finals data was already dealt with above under its own
    // flag. The children receive the real flag, so they drop their copies of bracket and records
    // when finals is set.
    GMNtyClearBattleRace(0);
    if (IsWarSvr()) brsend::ToChildren("CBRMgr:GMNtyClearBattleRace", finals);
}

// Moves a finalist to another place of round 0 by swapping with whoever is there. If the target is
// vacant, the finalist's old position becomes vacant. Later rounds and the drawn flag are not
// changed.
void SCenterBattleRaceMgr::GMSetDrawLostResult(const char* roleId, int32_t place) {
    if (IsChild()) return;
    if (place < 1 || place > kBRPositionNum || roleId == nullptr || roleId[0] == 0) {
        brsend::DebugLog("GMSetDrawLostResult failed, because szRoleUUID is empty string.");
        return;
    }
    SCRoleBRFinals* r = FindRoleByUUID(roleId);
    // The old position is computed from these two values, so a record without a valid pairing and
    // group is turned away before they are used as an index.
    if (r == nullptr || !r->IsFinalist() || r->GetCurAgainstIdx() < 0 ||
        r->GetCurAgainstIdx() >= kBRAgainstNum ||
        (r->GetCurAgainstGrpID() != 1 && r->GetCurAgainstGrpID() != 2)) {
        brsend::DebugLog("GMSetDrawLostResult failed, because szRoleUUID is not finals role.");
        return;
    }
    // Turns a place from one back into pairing and group: place 6 gives pairing 2, group 2.
    const int32_t against = (place - 1) / 2, group = (place - 1) % 2 + 1;
    const int32_t oldAgainst = r->GetCurAgainstIdx(), oldGroup = r->GetCurAgainstGrpID();
    if (against == oldAgainst && group == oldGroup) {
        brsend::DebugLog("GMSetDrawLostResult failed, because szRoleUUID is not change.");
        return;
    }
    // Both are positions from zero. A finalist in pairing 0, group 2 who moves to place 6 has from
    // = 1 and to = 5.
    const int32_t from = oldAgainst * 2 + oldGroup - 1, to = place - 1;
    char moved[kBRRoleIdSize], displaced[kBRRoleIdSize];
    std::snprintf(moved, sizeof moved, "%s", roleId);
    // Both ids are copied before the bracket is written, because the writes below replace the very
    // entries they may be read from.
    std::snprintf(displaced, sizeof displaced, "%s", m_Against.GetPositionRole(0, to));
    m_Against.SetPositionRole(0, from, displaced);
    m_Against.SetPositionRole(0, to, moved);
    // Both pairings are refreshed so that the moved and the displaced finalist get their new index
    // and group. Within one pairing the second call just repeats the first.
    UpdatePlyAgainstData(0, oldAgainst);
    UpdatePlyAgainstData(0, against);
    ForceSyncAllData();
    // Mend: the move reaches the saved block, so bracket and records agree after a restart.
    MarkBRSaveDataFlag(1);
    // The log mixes two counts: place starts at one, from at zero.
    brsend::GameLog(kEventMoveFinalist, moved, displaced, place, from);
}

// Changes only the shared week number; state, round and m_WeekAnchor stay as they are.
void SCenterBattleRaceMgr::GMSetCurWeek(int32_t week) {
    SChgCenterComShrData(kSlotWeek, week);
}

// With cross-server play on, only the war server does this; otherwise each server does it for
// itself. GMRefreshPlayerOpRank has the same condition.
void SCenterBattleRaceMgr::GMRefreshQualifyRank() {
    if (IsWarSvr() || !SIsCrossSvrEnabled()) DoRefBattleRank(0);
}

void SCenterBattleRaceMgr::GMRefreshPlayerOpRank() {
    if (IsWarSvr() || !SIsCrossSvrEnabled()) RefreshBattleRaceOpRank();
}

// Passes 1 where the qualifying refresh passes 0, and runs on whichever server is called.
void SCenterBattleRaceMgr::GMRefreshBattleRank() {
    DoRefBattleRank(1);
}

void SCenterBattleRaceMgr::GMClearBattleRank() {
    SDBClearBattleRaceRank(1, nullptr, 0, -1);
}

void SCenterBattleRaceMgr::GMForceSyncBRData() {
    if (IsWarSvr()) ForceSyncAllData();
}

// Some labels differ from the slots they show: CurEnableCond is kSlotWindow and CurSeries is
// kSlotRound. Window and round read -1 after a clear.
std::string SCenterBattleRaceMgr::BattleRaceStateText() const {
    std::string out = "----BattleRace State:\n";
    Line(out, "----CurState = ", SGetCenterComShrData(kSlotState));
    Line(out, "----CurSubState = ", SGetCenterComShrData(kSlotSubState));
    Line(out, "----CurEnableCond = ", SGetCenterComShrData(kSlotWindow));
    Line(out, "----CurWeek = ", SGetCenterComShrData(kSlotWeek));
    Line(out, "----CurSeries = ", SGetCenterComShrData(kSlotRound));
    Line(out, "----QualifyRankTotalNum = ", SGetCenterComShrData(kSlotRankTotal));
    out += "----GMOpenTime = " + Date(m_GMOpenTime) + "\n";
    out += "----GMCloseTime = " + Date(m_GMCloseTime) + "\n";
    return out;
}

std::string SCenterBattleRaceMgr::FinalsPlayerText() const {
    std::string out = "----BattleRace Finals Player Data:\n";
    // A named row, not a structured binding: the lambdas below capture it, and clang 14
    // refuses to capture a binding.
    for (const auto& entry : m_Finals) {
        const SCRoleBRFinals& r = entry.second;
        // m_Finals can also hold records that are not finalists. For these, pairing, group and
        // drawn flag are printed as -1, 0 and 0 rather than read from the record.
        const bool finalist = r.IsFinalist();
        out += "----Name:" + std::string(r.GetName()) + ", SvrID:" + std::to_string(r.GetSvrID()) +
               ", Combat:" + std::to_string(r.GetCombatVal()) +
               ", AgstIdx:" + std::to_string(finalist ? r.GetCurAgainstIdx() : -1) +
               ", GrpID:" + std::to_string(finalist ? r.GetCurAgainstGrpID() : 0) +
               ", IsDrawLots:" + std::to_string(finalist ? r.GetDrawLotsEnable() : 0) + "\n";
        out += "    FlowerNum:" + Rounds([&r](int32_t n) { return r.GetFlowerNum(n); }) + "\n";
        out += "    EggNum:" + Rounds([&r](int32_t n) { return r.GetEggNum(n); }) + "\n";
        out += "    WagerIB:" + Rounds([&r](int32_t n) { return r.GetWagerIB(n); }) + "\n";
        out += "    WagerBindMoney:" + Rounds([&r](int32_t n) { return r.GetWagerBindMoney(n); }) + "\n";
        out += "    SubWinTimes:" + Rounds([&r](int32_t n) { return r.GetSubWinTimes(n); }) + "\n";
    }
    return out;
}

// Prints every pairing of each round, seated or not, so the layout stays the same throughout the
// tournament. Rounds and pairings count from zero, and a WinGroupID of 0 means undecided.
std::string SCenterBattleRaceMgr::AgainstDataText() const {
    std::string out = "----BattleRace Against Data:\n";
    for (int32_t round = 0; round < kBRRoundNum; ++round) {
        for (int32_t a = 0; a < kBRAgainstNum; ++a) {
            out += "----Series = " + std::to_string(round) + ", Against = " + std::to_string(a) + "\n";
            for (int32_t group = 1; group <= 2; ++group) {
                const std::string label = "    Name" + std::to_string(group) + ":";
                const auto it = m_Finals.find(m_Against.GetAgainstRoleUUID(round, a, group));
                // A vacant side or an id without a record gets a blank name and zeros.
                if (it == m_Finals.end()) {
                    out += label + " , SvrID:0, Combat:0, IsDraw:0\n";
                    continue;
                }
                const SCRoleBRFinals& r = it->second;
                out += label + r.GetName() + ", SvrID:" + std::to_string(r.GetSvrID()) +
                       ", Combat:" + std::to_string(r.GetCombatVal()) +
                       ", IsDraw:" + std::to_string(r.GetDrawLotsEnable()) + "\n";
            }
            out += "    WinGroupID:" + std::to_string(m_Against.GetAgainstWinGrpID(round, a)) + "\n";
        }
        out += "\n";
    }
    return out;
}

void SCenterBattleRaceMgr::GMOutputBattleRaceState() {
    brsend::DebugLog(BattleRaceStateText().c_str());
}

// Child servers print nothing here or in the bracket report, while the state report works on any
// server.
void SCenterBattleRaceMgr::GMOutputBRFinalsPlayer() {
    if (!IsChild()) brsend::DebugLog(FinalsPlayerText().c_str());
}

void SCenterBattleRaceMgr::GMOutputBRAgainstData() {
    if (!IsChild()) brsend::DebugLog(AgainstDataText().c_str());
}

// Sends a one-line form of the state to chat instead of the debug log: across servers from the war
// server, otherwise to this server's global chat. Without a chat manager nothing is sent.
void SCenterBattleRaceMgr::OutputDebugBRInfo() {
    char text[256];
    std::snprintf(
        text, sizeof text,
        "CurState=%d, CurSubState=%d, CurWeek=%d, \t\tCurEnableCond=%d, CurSeries=%d, GMOpenTime=%u, "
        "GMCloerTime=%u",
        SGetCenterComShrData(kSlotState), SGetCenterComShrData(kSlotSubState),
        SGetCenterComShrData(kSlotWeek), SGetCenterComShrData(kSlotWindow), SGetCenterComShrData(kSlotRound),
        m_GMOpenTime, m_GMCloseTime);
    SCenterChatMgr* chat = SGetCenterChatMgr();
    if (chat == nullptr) return;
    if (IsWarSvr())
        chat->CrossSvrMsg(0, 0, 0, text, "", "", "", 0, 0, 0, kDebugDisplay, 0);
    else
        chat->GlobalMsg(0, 0, 0, text, "", "", "", 0, 0, 0, kDebugDisplay, 0);
}
