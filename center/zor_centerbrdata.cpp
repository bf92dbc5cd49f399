// The battle race module's data: the saved block of global data slot 3, the finalists' rows, the
// clears of the finals, wagers and gift ranking, and the routing of every database result.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "center/zor_centerbattleracemgr.h"
#include "center/zor_centerbrsend.h"
#include "db/zor_dbprocs.h"
#include "server/zor_centershrdata.h"

namespace {

constexpr uint32_t kSaveBuffer = 16384;
// Highest kind ProcessDbRet accepts in the second context byte; a reply above it is dropped before
// any handler sees it.
constexpr uint8_t kMaxKind = SCenterBattleRaceMgr::kDbLastKind;
constexpr uint32_t kFinalistRows = 8;
// Layout of the finalist context: the id byte, the kind byte, then the four bytes of newFinalists
// at offset 2, six in all.
constexpr uint32_t kLoadFinalsContext = 6;

}  // namespace

// Gathers the values to be saved from two places, the shared data slots and this object's own
// members. LoadFromBuff puts them back the same way, so a field added here needs its counterpart
// there.
SBattleRaceSavedState SCenterBattleRaceMgr::SavedState() const {
    SBattleRaceSavedState s;
    s.state = SGetCenterComShrData(kSlotState);
    s.subState = SGetCenterComShrData(kSlotSubState);
    s.week = SGetCenterComShrData(kSlotWeek);
    s.weekAnchor = m_WeekAnchor;
    s.round = SGetCenterComShrData(kSlotRound);
    s.windowIdx = SGetCenterComShrData(kSlotWindow);
    s.gmOpenTime = m_GMOpenTime;
    s.gmCloseTime = m_GMCloseTime;
    return s;
}

// Child servers never ask for the block. The failure time is held to at least 1 because 0 stands
// for no failed read.
void SCenterBattleRaceMgr::DoLoadBattleRaceData() {
    if (IsChild()) return;
    uint8_t ctx[2] = {uint8_t(kIds.dbId), kDbLoadBRData};
    // A call that cannot be queued counts as a failed read, asked again later.
    m_LoadFailedAt =
        SDBGetGlobal(kSavedSlot, ctx, sizeof ctx, -1) != 0 ? 0 : std::max(SSvrUnixTimeStamp(), 1u);
}

uint32_t SCenterBattleRaceMgr::SaveToBuff(uint8_t* buf, uint32_t capacity) const {
    return SBRSaveToBuff(SavedState(), m_Against, buf, capacity);
}

// Restores the saved state from a block. A return of 0 means the block was not accepted, and the
// shared slots and times then keep their values.
uint32_t SCenterBattleRaceMgr::LoadFromBuff(const uint8_t* block, uint32_t length) {
    SBattleRaceSavedState s;
    // Read before the slots are overwritten, since the broadcast below depends on whether the
    // state really changed.
    const int32_t before = SGetCenterComShrData(kSlotState);
    if (SBRLoadFromBuff(block, length, s, m_Against) == 0) return 0;
    SChgCenterComShrData(kSlotState, s.state);
    SChgCenterComShrData(kSlotSubState, s.subState);
    SChgCenterComShrData(kSlotWeek, s.week);
    SChgCenterComShrData(kSlotRound, s.round);
    SChgCenterComShrData(kSlotWindow, s.windowIdx);
    m_WeekAnchor = s.weekAnchor;
    m_GMOpenTime = s.gmOpenTime;
    m_GMCloseTime = s.gmCloseTime;
    if (s.state != before && SGetSvrType() == 0) ProcBroadcastState(s.state);
    return kBRSavedBlockSize;
}

// Writes the block only when something has marked it dirty, so repeated calls without a change
// cost no database work. Only the bytes SaveToBuff reports are sent, not the whole buffer.
void SCenterBattleRaceMgr::DoSaveBRData() {
    if (m_SaveDirty == 0) return;
    m_SaveDirty = 0;
    uint8_t buf[kSaveBuffer] = {};
    const uint32_t size = SaveToBuff(buf, sizeof buf);
    SDBSetGlobal(kSavedSlot, SBinary{buf, size}, nullptr, 0, -1);
}

// The count travels in the context and comes back with the reply, where nonzero leads to the
// drawing of lots. The procedure itself gets only a flag: for 5 new finalists it is passed 1,
// while the context carries 5.
void SCenterBattleRaceMgr::DoLoadPlayerFinalsData(uint32_t newFinalists) {
    uint8_t ctx[kLoadFinalsContext] = {uint8_t(kIds.dbId), kDbLoadFinalsPlayer};
    std::memcpy(ctx + 2, &newFinalists, sizeof newFinalists);
    // Kept so that a retry repeats the request with the same count and a draw still follows it.
    m_FinalsRetryNew = newFinalists;
    // A call that cannot be queued counts as a failed read, asked again later.
    m_FinalsFailedAt = SDBLoadFinalsRoleData(char(newFinalists != 0 ? 1 : 0), ctx, sizeof ctx, -1) != 0
                           ? 0
                           : std::max(SSvrUnixTimeStamp(), 1u);
}

// Asks again once kLoadRetrySeconds have passed since the failure. The repeated call sets the
// failure time anew, to 0 when queued or to the current time when not, so the wait starts over
// after each refusal.
void SCenterBattleRaceMgr::RetryLoadPlayerFinalsData() {
    if (m_FinalsFailedAt != 0 && SSvrUnixTimeStamp() - m_FinalsFailedAt >= kLoadRetrySeconds)
        DoLoadPlayerFinalsData(m_FinalsRetryNew);
}

void SCenterBattleRaceMgr::ClearRoleData() {
    for (auto& [id, record] : m_Finals) record.Unit();
    m_Finals.clear();
}

// Clears the stored finals and the copies in memory together. The statues are refreshed after the
// records are gone, so that they are worked out from the emptied list, and the block is marked for
// saving because the pairings are part of it.
void SCenterBattleRaceMgr::DoClearBRFinalsData() {
    SDBClearBattleRaceFinals(nullptr, 0, -1);
    ClearRoleData();
    m_Against.ClearAllAgainstData();
    RefFinalsPlyStatue();
    MarkBRSaveDataFlag(1);
    MarkBRSyncDetailMaskFlag(kSyncCleared);
}

void SCenterBattleRaceMgr::DoClearBRWagerData() {
    SDBClearBattleRaceWager(nullptr, 0, -1);
}

void SCenterBattleRaceMgr::DoClearBROpRank() {
    SDBClearBattleRaceOpRank(nullptr, 0, -1);
}

// Changes the id in the database and in the finalists and sign-ups held in memory, so both agree
// without a reload.
void SCenterBattleRaceMgr::OnChangeSeverID(uint32_t oldId, uint32_t newId) {
    SDBSetBattleSvrID(oldId, newId, nullptr, 0, -1);
    for (auto& [id, record] : m_Finals)
        if (record.GetSvrID() == oldId) record.SetSvrID(newId);
    for (size_t i = 0; i < m_Signs.Size(); ++i)
        if (m_Signs.DataAt(i).svrId == oldId) m_Signs.DataAt(i).svrId = newId;
}

// The pointer leads into m_Finals and must not be kept: ClearRoleData, run by every successful
// finalist load, destroys the record behind it. A null or empty id finds nothing.
SCRoleBRFinals* SCenterBattleRaceMgr::FindRoleByUUID(const char* roleId) {
    if (roleId == nullptr || roleId[0] == 0) return nullptr;
    const auto it = m_Finals.find(roleId);
    return it != m_Finals.end() ? &it->second : nullptr;
}

void SCenterBattleRaceMgr::ProcessDbRet(IProcResult* result) {
    if (result == nullptr) return;
    uint32_t length = 0;
    const unsigned char* ctx = result->GetParam(length);
    // The length is tested before the kind byte is read; a reply without a context of at least two
    // bytes is ignored.
    if (ctx == nullptr || length < 2 || ctx[1] > kMaxKind) return;
    // Mend: a failed read of the saved block is asked again, so it is not dropped with the rest.
    if (ctx[1] == kDbLoadBRData) {
        ProcessDbLoadBRData(result);
        return;
    }
    if (ctx[1] == kDbLoadFinalsPlayer) return ProcessDbLoadFinalsPlayer(result);
    if (ctx[1] == kDbLoadPaid) {
        ProcessDbLoadPaid(result);
        return;
    }
    if (ctx[1] == kDbLoadPaidMark) return ProcessDbLoadPaidMark(result);
    if (ctx[1] == kDbSettlePaid) return ProcessDbSettlePaid(result);
    if (ctx[1] == kDbAddPaid) return ProcessDbAddPaid(result);
    if (ctx[1] == kDbLoadTickets) return ProcessDbLoadTickets(result);
    if (ctx[1] == kDbSaveTicket) return ProcessDbSaveTicket(result);
    // The kinds routed above receive failed results too and must check the codes themselves. Those
    // in the switch below get here only when the call succeeded, so a new kind that has to react
    // to failure belongs above this line.
    if (result->GetExeCode() != 0 || result->GetRetCode() == -1) return;
    switch (ctx[1]) {
        case kDbSrhBattleRank:
            ProcessDbSrhBattleRank(result);
            break;
        case kDbChkSignInfo:
            ProcessDbChkSignInfo(result);
            break;
        case kDbUpdateSignInfo:
            ProcessDbUpdateSignInfo(result);
            break;
        case kDbRefreshBattleRank:
            ProcessDbRefreshBattleRank(result);
            break;
        case kDbGetBattleRankCnt:
            ProcessDbGetBattleRankCnt(result);
            break;
        case kDbChkQualifyCnt:
            ProcessDbChkQualifyCnt(result);
            break;
        case kDbCrossRankAward:
            ProcessDbCrossRankAward(result);
            break;
        case kDbSrhOpRank:
            ProcessDbSrhOpRank(result);
            break;
        case kDbChkFinalsWager:
            ProcessDbChkFinalsWager(result);
            break;
        case kDbDoFinalsWager:
            ProcessDbDoFinalsWager(result);
            break;
        case kDbReceiveFinalsWager:
            ProcessDbReceiveFinalsWager(result);
            break;
        case kDbAwardOpRankPlayer:
            ProcessDbAwardOpRankPlayer(result);
            break;
        default:
            break;
    }
}

void SCenterBattleRaceMgr::ProcessDbLoadBRData(IProcResult* result) {
    // Once a load has succeeded, a late or repeated reply must not overwrite the running state
    // with the saved one.
    if (m_Loaded != 0) return;
    if (result->GetExeCode() != 0 || result->GetRetCode() != 1) {
        m_LoadFailedAt = std::max(SSvrUnixTimeStamp(), 1u);
        return;
    }
    unsigned char* block = nullptr;
    // With no row the size is 0 and nothing is restored, but the load still counts as done, so an
    // empty table does not cause endless retries.
    const uint32_t size = result->GetRowCount() > 0 ? result->GetData(0, 0, block) : 0;
    if (block != nullptr && size > 0) LoadFromBuff(block, size);
    m_Loaded = 1;
    m_LoadFailedAt = 0;
    LoadChkBattleRaceState();
    // Passing 0 marks this as a reload of existing finalists, so the reply draws no lots.
    DoLoadPlayerFinalsData(0);
}

void SCenterBattleRaceMgr::ProcessDbLoadFinalsPlayer(IProcResult* result) {
    uint32_t length = 0;
    const unsigned char* ctx = result->GetParam(length);
    if (length < kLoadFinalsContext) return;
    uint32_t newFinalists = 0;
    // Copied bytewise because offset 2 in the context need not be aligned for a 32-bit value.
    std::memcpy(&newFinalists, ctx + 2, sizeof newFinalists);
    // Mend: a failed read of the finalists is asked again; dropped, the server would keep none
    // and push none to its children.
    if (result->GetExeCode() != 0 || result->GetRetCode() == -1) {
        m_FinalsRetryNew = newFinalists;
        m_FinalsFailedAt = std::max(SSvrUnixTimeStamp(), 1u);
        return;
    }
    // Done only after the failure check, so a failed read leaves the finalists already held in
    // place.
    ClearRoleData();
    // Caps the rows taken: 11 returned rows give 8, and 3 give 3.
    const uint32_t rows = result->GetRowCount() < kFinalistRows ? result->GetRowCount() : kFinalistRows;
    for (uint32_t row = 0; row < rows; ++row) {
        int place = 0, prof = 0, sex = 0, level = 0, combat = 0;
        unsigned int svrId = 0;
        char roleId[kBRRoleIdSize + 1] = {};
        char name[SCRoleBRFinals::kNameSize + 1] = {};
        result->GetData(row, 0, place);
        result->GetData(row, 1, roleId, sizeof roleId);
        result->GetData(row, 2, name, sizeof name);
        result->GetData(row, 3, prof);
        result->GetData(row, 4, sex);
        result->GetData(row, 5, level);
        result->GetData(row, 6, svrId);
        result->GetData(row, 7, combat);
        // Cuts the id to at most kBRRoleIdSize - 1 characters, although the buffer has room for
        // more.
        roleId[kBRRoleIdSize - 1] = 0;
        SCRoleBRFinals record;
        // A row that cannot be initialised is logged and skipped; the remaining rows are still
        // loaded.
        if (!record.Init(SCRoleBRFinals::kFinalist, roleId, name, prof, sex, level, svrId, combat)) {
            char text[128];
            std::snprintf(text, sizeof text, "Load finals ply failed, because init failed, RoleName = %s\n",
                          name);
            brsend::DebugLog(text);
            continue;
        }
        record.SetFinalsRank(place);
        unsigned char* blob = nullptr;
        const uint32_t size = result->GetData(row, 8, blob);
        if (blob != nullptr && size > 0) record.OnLoadFinalsData(blob, size);
        // Keyed by the record's own id, so a second row for the same role replaces the first.
        m_Finals[record.GetRoleUUID()] = record;
    }
    // Lots are drawn only now because the draw needs the complete list. A count of 2 draws lots
    // here and skips the statue refresh at the end; a count of 0 does the reverse.
    if (newFinalists != 0) DoSystemDrawLots();
    if (ChkFinalsSort()) DoArrangeFinalsRank();
    MarkBRSyncDetailMaskFlag(kSyncState | kSyncFinalists | kSyncCleared);
    MarkBRSaveDataFlag(1);
    if (newFinalists == 0) RefFinalsPlyStatue();
}
