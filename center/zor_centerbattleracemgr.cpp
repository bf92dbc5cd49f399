/*
 * Moves the tournament through its states from a timer tick and keeps its position in slots of the
 * shared block. Init resets those slots and asks the database for the saved data; until that is
 * loaded, a tick handles just the kept charges or tickets, the battle ranking and the repeat of a
 * failed read. After that, each tick compares the clock with the configured windows and changes
 * state through ChgCurState and ChgCurSubState, whose handlers do the work of entering: clearing,
 * pairing, banners and broadcasts. The handlers mark the data as changed, and later steps of the
 * tick save it and push it to the child servers.
 */
#include "center/zor_centerbattleracemgr.h"

#include <algorithm>
#include <cstdio>

#include "center/zor_battleracecfg.h"
#include "center/zor_battleracetime.h"
#include "center/zor_centerbrsend.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centershrdata.h"
#include "server/zor_svrglobal.h"
#include "server/zor_svrstartupcfg.h"
#include "server/zor_timetask.h"
#include "social/zor_centerchatmgr.h"
#include "task/zor_tasktimeobj.h"

namespace {

constexpr uint32_t kLevel1FPS = 8;
// The periods named Every are counted in ticks of m_Tick, not read from the clock.
constexpr uint32_t kSaveEvery = 5;
constexpr uint32_t kBattleRankEvery = 600;
// Shifts the battle ranking's refresh: (tick + 350) % 600 is 0 at tick 250, then at 850, so it
// does not share a tick with the qualify ranking's timed refresh at multiples of 600.
constexpr uint32_t kBattleRankPhase = 350;
constexpr uint32_t kQualifyRankOpenEvery = 600;
constexpr uint32_t kQualifyRankEvery = 3600;
constexpr uint32_t kOpRankEvery = 3600;
constexpr uint32_t kNoticeEvery = 5;
// Compared with "greater than", so a week is over from second 604800 after its Monday 00:00, which
// is the next Monday 00:00.
constexpr uint32_t kWeekSeconds = 604799;  // a week less one second
constexpr uint32_t kCrossRankSwitch = 39;
constexpr uint32_t kBannerMs = 2000;
constexpr int32_t kBannerFirst = 4;
constexpr int32_t kBannerSecond = 3;
constexpr uint32_t kForgetTicketsEvery = 600;

void OnTick(void* self) {
    static_cast<SCenterBattleRaceMgr*>(self)->TimeTrigger1FPS();
}

int32_t Slot(int32_t slot) {
    return SGetCenterComShrData(slot);
}

void SetSlot(int32_t slot, int32_t value) {
    SChgCenterComShrData(slot, value);
}

// The Monday 00:00 at or before a moment.
uint32_t WeekStart(uint32_t time) {
    struct tm date = {};
    return STaskTimeObj::FixPointWeakTime(time, 1, 0, date);
}

// A window that cannot be initialised counts as closed.
bool WindowOpen(int32_t kind, int32_t index) {
    SBattleRaceTimeObj window(kind);
    return window.Init(index) && window.NeedOpen();
}

}  // namespace

SCenterBattleRaceMgr::~SCenterBattleRaceMgr() = default;

// A game server without the cross-server group is neither a child nor the war server: it runs the
// whole tournament for itself.
bool SCenterBattleRaceMgr::IsChild() {
    return SGetSvrType() == 0 && SIsCrossSvrEnabled();
}

bool SCenterBattleRaceMgr::IsWarSvr() {
    return SGetSvrType() != 0;
}

bool SCenterBattleRaceMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SCenterBattleRaceMgr"}) ||
        !env->SetGlobal("CBRMgr"))
        return false;
    // The task holds this pointer and hands it back to OnTick on each run.
    if (!SRegTimeTask(kLevel1FPS, OnTick, this)) return false;
    m_Tick = 0;
    m_NoticeCounter = -1;
    // While this is 0 the tick stops before the state machine and MarkBRSaveDataFlag ignores its
    // callers, so the defaults set here are not marked for saving over the stored block.
    m_Loaded = 0;
    m_LoadFailedAt = m_FinalsFailedAt = 0;
    m_ClearQualifyRank = 1;
    SetSlot(kSlotState, kFree);
    SetSlot(kSlotSubState, kSubNone);
    // -1 means no window is running, so the tick looks at all of them.
    SetSlot(kSlotWindow, -1);
    SetSlot(kSlotRound, -1);
    SetSlot(kSlotWeek, 0);
    m_WeekAnchor = 0;
    SetSlot(kSlotRankTotal, 0);
    SetSlot(kSlotRankTotal + 1, 0);
    m_SaveDirty = m_SyncDirty = m_SyncMask = 0;
    m_GMOpenTime = m_GMCloseTime = 0;
    m_Against.ClearAllAgainstData();
    m_Signs.Clear();
    m_Champion[0] = 0;
    const SSvrStartupCfg* cfg = GetGlobalServerStartupCfg();
    // A start keeps no charge and no ticket: the kept ones are read back.
    m_PaidWait = SBRPaidWait();
    // A negative setting is raised to 0 before the conversion; -1 would otherwise become a wait of
    // 4294967295.
    m_PaidWait.SetWait(cfg != nullptr ? uint32_t(std::max(cfg->GetInt(kSecCross, kCrossAnswerWait), 0)) : 0);
    m_PaidLoaded = false;
    m_PaidSends.clear();
    if (IsChild()) {
        m_PaidWait.StartTickets(SSvrUnixTimeStamp());
        DoLoadPaid();
    }
    if (IsWarSvr()) DoLoadTickets();
    DoLoadBattleRaceData();
    // Asks for the count of kind 1 only; LoadChkBattleRaceState asks for kind 0.
    DoGetBattleRankCnt(1);
    return true;
}

void SCenterBattleRaceMgr::Unit() {
    ClearRoleData();
    m_Signs.Clear();
}

void SCenterBattleRaceMgr::NotifyShutdown() {
    if (IsChild()) return;
    // Marks the data as changed so that the save has something to write even after a quiet spell;
    // before the load the mark has no effect.
    MarkBRSaveDataFlag(0);
    DoSaveBRData();
}

// The sync argument replaces the pending flag instead of adding to it, so a 0 withdraws a push
// requested earlier.
void SCenterBattleRaceMgr::MarkBRSaveDataFlag(uint32_t sync) {
    if (m_Loaded == 0 || IsChild()) return;
    m_SaveDirty = 1;
    m_SyncDirty = sync;
}

// Bits add up over several calls. Callers that also mark the save do so afterwards with 1, which
// leaves the push requested.
void SCenterBattleRaceMgr::MarkBRSyncDetailMaskFlag(uint32_t bits) {
    m_SyncMask |= bits;
    m_SyncDirty = 1;
}

// With a configured count of 4, week 3 is not the last and week 4 is; a higher number still counts
// as the last.
bool SCenterBattleRaceMgr::CurIsLastWeek() const {
    return Slot(kSlotWeek) >= SBRCfgInt(kBRCommonVar, kComContinueWeeks);
}

// Each match takes two neighbouring slots: match 1, side 1 is 6742 + 1 * 2 + 1 = 6745. Arguments
// out of range give 0 and read no slot.
int32_t SCenterBattleRaceMgr::GetCurEnterMemCnt(uint32_t against, uint32_t side) const {
    if (against >= uint32_t(kBRAgainstNum) || side > 1) return 0;
    return Slot(kSlotWatchers + int32_t(against * 2 + side));
}

void SCenterBattleRaceMgr::TimeTrigger1FPS() {
    if (IsChild()) {
        // The signed difference keeps working when the tick counter wraps: due at 4294967290 and
        // now at 5 gives 11, so the read is due. A due tick of 0 means none is planned.
        if (m_PaidLoadAt != 0 && int32_t(m_Tick - m_PaidLoadAt) >= 0) DoLoadPaid();
        RewritePaidRows();
        ExpirePaidWaits();
    } else if (IsWarSvr()) {
        if (m_TicketLoadAt != 0 && int32_t(m_Tick - m_TicketLoadAt) >= 0) DoLoadTickets();
        if (m_Tick % kForgetTicketsEvery == 0) ForgetTickets();
    }
    // Stands before the load check because the battle ranking does not wait for the saved block.
    ActiveNormalBattle();
    if (m_Loaded == 0) {
        // Mend: a failed read of the saved block is asked again, so the race does not stay dead.
        const uint32_t now = SSvrUnixTimeStamp();
        // A failure time of 0 means no read has failed, so one still waiting for its answer is not
        // asked a second time.
        if (m_LoadFailedAt != 0 && now - m_LoadFailedAt >= kLoadRetrySeconds) DoLoadBattleRaceData();
        ++m_Tick;
        return;
    }
    RetryLoadPlayerFinalsData();
    // Runs before the week check, so a season that begins in this tick can have its first week
    // counted in the same tick.
    ActiveFreeState();
    ActiveChkCurWeek();
    ActiveQualifyState();
    ActiveDrawLotsState();
    ActiveFinalsState();
    if (m_Tick % kSaveEvery == 0) DoSaveBRData();
    // Follows the state steps, so that a push can carry the changes of this tick.
    if (IsWarSvr()) SyncBRData();
    for (auto& [id, record] : m_Finals) record.Active();
    ++m_Tick;
}

void SCenterBattleRaceMgr::ActiveNormalBattle() {
    if (IsChild() && SIsEnableGlobalFuncSwitch(kCrossRankSwitch) != 0) return;
    if ((m_Tick + kBattleRankPhase) % kBattleRankEvery == 0) DoRefBattleRank(1);
}

// The season starts once the week of the opening is over, weekday 0 being Sunday. An opening on
// Wednesday (3) gives Wednesday 23:59:59 plus 4 days, so it starts on Monday at 00:00; one on a
// Sunday starts that midnight.
bool SCenterBattleRaceMgr::ChkBeginBattleRace() const {
    // Entering kQualify sets the close time one above the open time, so an opening that has
    // already started a season fails here and cannot start another.
    if (m_GMOpenTime == 0 || m_GMOpenTime < m_GMCloseTime) return false;
    _ZOR_DATETIME date{};
    SToDataTime(time_t(m_GMOpenTime), date);
    date.hour = 23;
    date.minute = 59;
    date.second = 59;
    int64_t end = int64_t(SFromDataTime(date));
    if (date.weekday != 0) end += int64_t(7 - date.weekday) * SBattleRaceTimeObj::kDaySeconds;
    return int64_t(SSvrUnixTimeStamp()) > end;
}

void SCenterBattleRaceMgr::ActiveFreeState() {
    if (Slot(kSlotState) == kFree && ChkBeginBattleRace()) ChgCurState(kQualify);
}

// In the last week the count and the anchor both stand still; ChkOutFinalsState relies on the
// anchor staying at that week's Monday.
void SCenterBattleRaceMgr::ActiveChkCurWeek() {
    if (Slot(kSlotState) == kFree || CurIsLastWeek()) return;
    const uint32_t now = SSvrUnixTimeStamp();
    // The first tick of a season (no anchor yet) begins week 1.
    if (m_WeekAnchor == 0 || int64_t(now) - int64_t(WeekStart(m_WeekAnchor)) > int64_t(kWeekSeconds)) {
        // The anchor jumps to the current week while the count goes up by one, so after three
        // weeks of standstill the season is still just one week further.
        m_WeekAnchor = WeekStart(now);
        SetSlot(kSlotWeek, Slot(kSlotWeek) + 1);
    }
}

bool SCenterBattleRaceMgr::ChkInDrawLotsState() const {
    return CurIsLastWeek() && WindowOpen(SBattleRaceTimeObj::kLogicDrawLots, 0);
}

bool SCenterBattleRaceMgr::ChkInFinalsState() const {
    return CurIsLastWeek() && WindowOpen(SBattleRaceTimeObj::kFinals, 0);
}

// Turns true on the Monday after the last week, since ActiveChkCurWeek no longer moves the anchor
// then.
bool SCenterBattleRaceMgr::ChkOutFinalsState() const {
    return CurIsLastWeek() &&
           int64_t(SSvrUnixTimeStamp()) - int64_t(WeekStart(m_WeekAnchor)) > int64_t(kWeekSeconds);
}

// Outside the draw and the finals sorting is allowed at any time; within them, only while the
// kNoFinalsSort window is closed. A window that fails to initialise forbids it.
bool SCenterBattleRaceMgr::ChkFinalsSort() const {
    const int32_t state = Slot(kSlotState);
    if (state != kDrawLots && state != kFinalsState) return true;
    SBattleRaceTimeObj window(SBattleRaceTimeObj::kNoFinalsSort);
    return window.Init(0) && !window.NeedOpen();
}

void SCenterBattleRaceMgr::ActiveQualifyState() {
    if (Slot(kSlotState) != kQualify) return;
    // Once a window is open, its index here limits the loop to it, so another window's times
    // cannot close it.
    const int32_t fixed = Slot(kSlotWindow);
    for (int32_t index = 0; index < kQualifyWorkTimeNum; ++index) {
        if (fixed != -1 && index != fixed) continue;
        SBattleRaceTimeObj window(SBattleRaceTimeObj::kQualify);
        if (!window.Init(index)) continue;
        const bool open = window.NeedOpen();
        const int32_t sub = Slot(kSlotSubState);
        if (sub == kSubOpen && !open) {
            ChgCurSubState(kSubClosed);
            SetSlot(kSlotWindow, -1);
            break;
        }
        // Covers both kSubNone and kSubClosed, so the next window can open after an earlier one
        // has closed.
        if (sub != kSubOpen && open) {
            ChgCurSubState(kSubOpen);
            SetSlot(kSlotWindow, index);
            break;
        }
    }
    // An open window refreshes the qualify ranking every 600 ticks, since results come in then,
    // and otherwise every 3600.
    const uint32_t every = Slot(kSlotSubState) == kSubOpen ? kQualifyRankOpenEvery : kQualifyRankEvery;
    if (m_Tick % every == 0) DoRefBattleRank(0);
    if (ChkInDrawLotsState()) ChgCurState(kDrawLots);
}

void SCenterBattleRaceMgr::ActiveDrawLotsState() {
    if (Slot(kSlotState) == kDrawLots && ChkInFinalsState()) ChgCurState(kFinalsState);
}

void SCenterBattleRaceMgr::ActiveFinalsState() {
    if (Slot(kSlotState) != kFinalsState) return;
    const int32_t fixed = Slot(kSlotWindow);
    for (int32_t round = 0; round < kFinalsRoundNum; ++round) {
        if (fixed != -1 && round != fixed) continue;
        SBattleRaceTimeObj window(SBattleRaceTimeObj::kRunFinals);
        if (!window.Init(round)) continue;
        // An open round is the only one the loop visits, so the entry notice is checked once a
        // tick.
        if (Slot(kSlotSubState) == kSubOpen) {
            DoChkNotifyFinalsEnter();
            if (window.NeedOpen()) continue;
            ChgCurSubState(kSubClosed);
            SetSlot(kSlotWindow, -1);
            break;
        }
        const int64_t left = window.GetOpenLeftTime();
        for (int32_t k = 0; k < kFinalsPreBannerNum; ++k) {
            // The match is exact, so later ticks do not repeat the banner. The offsets do not
            // depend on the round: each round is announced at the same distances before its window
            // opens.
            if (left == SBRCfgInt(kBRFinalsVar, kFinalsPreBannerOffsetSecond0 + k * kFinalsPreBannerStride)) {
                Banner(SBRCfgInt(kBRFinalsVar, kFinalsPreBannerStrId0 + k * kFinalsPreBannerStride), "");
                break;
            }
        }
        if (window.NeedOpen()) {
            ChgCurSubState(kSubOpen);
            SetSlot(kSlotWindow, round);
            break;
        }
    }
    if (m_Tick % kOpRankEvery == 0) RefreshBattleRaceOpRank();
    // Entering qualifying marks the close time as the open time + 1; only a game master's later
    // close ends the tournament, else the next season begins at once.
    if (ChkOutFinalsState())
        ChgCurState(m_GMCloseTime != 0 && m_GMCloseTime > m_GMOpenTime + 1 ? kFree : kQualify);
}

// Expects text such as "20:30", read as hour 20 and minute 30. Empty text or a lone "20" returns
// false and leaves the output untouched.
bool SCenterBattleRaceMgr::RoundBeginLeft(int32_t round, int64_t& left) const {
    int32_t hour = 0, minute = 0;
    const char* text = SBRCfgStr(kBRFinalsVar, kFinalsBeginTime0 + round * kFinalsRoundStride);
    if (text[0] == 0 || std::sscanf(text, "%d:%d", &hour, &minute) != 2) return false;
    left = SBattleRaceTimeObj::GetComLeftTimeTo(hour, minute);
    return true;
}

void SCenterBattleRaceMgr::DoChkNotifyFinalsEnter() {
    if (Slot(kSlotState) != kFinalsState || Slot(kSlotSubState) != kSubOpen) return;
    int64_t left = 0;
    if (!RoundBeginLeft(Slot(kSlotRound), left)) return;
    if (left <= 0 || left > SBRCfgInt(kBRFinalsVar, kFinalsNotifyPreBeginTime)) return;
    // The first notice goes out as soon as the time left is within the configured span, then every
    // fifth tick: the counter sends at -1, is 1 after that, and sends again at 5.
    if (m_NoticeCounter == -1) {
        m_NoticeCounter = 0;
        DoNotifyFinalsEnter(int32_t(left));
    } else if (m_NoticeCounter % int32_t(kNoticeEvery) == 0) {
        DoNotifyFinalsEnter(int32_t(left));
    }
    ++m_NoticeCounter;
}

// Asking for the current state does nothing, so entry actions and broadcasts are not repeated.
void SCenterBattleRaceMgr::ChgCurState(int32_t state) {
    const int32_t old = Slot(kSlotState);
    if (old != state) OnCurStateChange(old, state);
}

void SCenterBattleRaceMgr::OnCurStateChange(int32_t oldState, int32_t newState) {
    // The slots are set before the entry actions, so code reached from these reads the new state.
    SetSlot(kSlotState, newState);
    SetSlot(kSlotWindow, -1);
    SetSlot(kSlotRound, -1);
    SetSlot(kSlotSubState, kSubNone);
    // Applies to each way out of the finals, including the reset in LoadChkBattleRaceState. The
    // flower and egg ranking is cleared later, on entering the next draw.
    if (oldState == kFinalsState) StartOpRankAward();
    switch (newState) {
        case kFree:
            SetSlot(kSlotWeek, 0);
            break;
        case kQualify:
            if (m_ClearQualifyRank != 0) DoClearBRQualifyRank();
            // With an open time of 1000 this stores 1001. At the end of the finals a close time
            // above 1001 leads to kFree, and the mark itself to another kQualify.
            m_GMCloseTime = m_GMOpenTime + 1;
            break;
        case kDrawLots:
            DoRefBattleRank(0);
            // Finals data, wagers and the flower and egg ranking are cleared before the new
            // finalists are asked for.
            DoClearBRFinalsData();
            DoClearBRWagerData();
            DoClearBROpRank();
            DoLoadPlayerFinalsData(1);
            break;
        case kFinalsState:
            // Replaces the -1 set above; OnCurSubStateChange acts on finals rounds from 0 up only.
            SetSlot(kSlotRound, 0);
            DoForceDrawLots();
            break;
        default:
            break;
    }
    // The war server has no direct broadcast here: each child runs ProcBroadcastState and passes
    // the state on to its own worlds.
    if (IsWarSvr())
        brsend::ToChildren("CBRMgr:ProcBroadcastState", newState);
    else
        ProcBroadcastState(newState);
    MarkBRSyncDetailMaskFlag(kSyncState);
    MarkBRSaveDataFlag(1);
}

void SCenterBattleRaceMgr::ChgCurSubState(int32_t subState) {
    const int32_t old = Slot(kSlotSubState);
    if (old != subState) OnCurSubStateChange(old, subState);
}

void SCenterBattleRaceMgr::OnCurSubStateChange(int32_t /*oldSub*/, int32_t newSub) {
    SetSlot(kSlotSubState, newSub);
    const int32_t state = Slot(kSlotState);
    const int32_t round = Slot(kSlotRound);
    if (state == kQualify) {
        if (newSub == kSubOpen) Banner(SBRCfgInt(kBRQualifyVar, kQualifyBeginBannerStrId), "");
        if (newSub == kSubClosed) DoClearSignQualify();
    } else if (state == kFinalsState && round >= 0 && round < kFinalsRoundNum) {
        if (newSub == kSubOpen) {
            Banner(SBRCfgInt(kBRFinalsVar, kFinalsBeginBannerStrId0 + round * kFinalsRoundStride), "");
            DoCreateFinalsMap();
            int64_t left = 0;
            // Sent on opening whatever the time left. It does not touch m_NoticeCounter, so the
            // timed notices still start with one at once.
            if (RoundBeginLeft(round, left)) DoNotifyFinalsEnter(int32_t(left));
        } else if (newSub == kSubClosed) {
            // Lets the next round's timed notices start afresh.
            m_NoticeCounter = -1;
            Banner(SBRCfgInt(kBRFinalsVar, kFinalsEndBannerStrId0 + round * kFinalsRoundStride),
                   GetFirstFinalsRoleName());
            // With three rounds, 0 and 1 prepare the next one and round 2 finishes the race. The
            // pairing runs while the slot still holds the finished round, so the slot moves on
            // after it.
            if (round < kFinalsRoundNum - 1) {
                DoArrangeNextAgainst();
                SetSlot(kSlotRound, round + 1);
            } else {
                DoFinslsRaceFsh();
            }
        }
    }
    MarkBRSyncDetailMaskFlag(kSyncState);
    MarkBRSaveDataFlag(1);
}

// Sends the text twice, once for each display kind: across the server group from the war server,
// else on this server. Without a chat module nothing is sent.
void SCenterBattleRaceMgr::Banner(int32_t stringId, const char* text1) {
    SCenterChatMgr* chat = SGetCenterChatMgr();
    if (chat == nullptr) return;
    for (const int32_t display : {kBannerFirst, kBannerSecond}) {
        if (IsWarSvr())
            chat->CrossSvrMsg(uint32_t(stringId), kBannerMs, 0, text1, "", "", "", 1, 1, 0, display, 0);
        else
            chat->GlobalMsg(uint32_t(stringId), kBannerMs, 0, text1, "", "", "", 1, 1, 0, display, 0);
    }
}

void SCenterBattleRaceMgr::ProcBroadcastState(int32_t state) {
    brsend::ToWorlds("BRMgr:ProcBdState", state);
    // Mode "r+" does not create the file, so the line is written only where the log already
    // exists. It overwrites the start of the file, which therefore does not grow with each
    // broadcast.
    if (FILE* log = std::fopen(kBroadcastLog, "r+")) {
        std::fputs("center begin call BRMgr:ProcBdState", log);
        std::fclose(log);
    }
}

// Checks a loaded state against the clock, since its windows may have passed while the server was
// down; a season that can no longer continue goes to kFree.
void SCenterBattleRaceMgr::LoadChkBattleRaceState() {
    switch (Slot(kSlotState)) {
        case kQualify:
            // Qualifying can still move on to the draw, but once the finals window is open the
            // draw was missed and the season is dropped.
            if (ChkInDrawLotsState())
                ChgCurState(kDrawLots);
            else if (ChkInFinalsState())
                ChgCurState(kFree);
            break;
        case kDrawLots:
            if (ChkOutFinalsState()) {
                ChgCurState(kFree);
            } else if (ChkInFinalsState()) {
                // If round 0 has not opened yet, the state stays here and ActiveDrawLotsState
                // moves it on with the next tick.
                SBattleRaceTimeObj round0(SBattleRaceTimeObj::kRunFinals);
                if (!round0.Init(0))
                    ChgCurState(kFree);
                else if (round0.GetOpenLeftTime() <= 0)
                    ChgCurState(kFinalsState);
            }
            break;
        case kFinalsState: {
            // A round that was open when the data was saved, or is open now, is not resumed: the
            // season ends. Between rounds the finals go on.
            bool reset = ChkOutFinalsState() || ChkInDrawLotsState() || Slot(kSlotSubState) == kSubOpen;
            for (int32_t round = 0; round < kFinalsRoundNum && !reset; ++round) {
                SBattleRaceTimeObj window(SBattleRaceTimeObj::kRunFinals);
                reset = !window.Init(round) || window.NeedOpen();
            }
            if (reset) ChgCurState(kFree);
            break;
        }
        default:
            break;
    }
    DoGetBattleRankCnt(0);
}
