// The task facet's values, done counters, view limits, client sync and per-player tick.
#include "task/zor_playertask.h"

#include <algorithm>
#include <vector>

#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_servercore.h"
#include "task/zor_gboss.h"
#include "task/zor_taskcfgset.h"
#include "task/zor_taskenv.h"
#include "task/zor_tasktables.h"
#include "task/zor_taskval.h"
#include "task/zor_worldglobaltaskagentmgr.h"

namespace {

// With 10 tasks in progress a walk needs 4 ticks to reach them all (3, 3, 3, then 1), as it stops
// at the last mark and starts over only on the next tick.
constexpr uint32_t kTicksPerPass = 3;  // tasks visited by each of the two walks of one tick

}  // namespace

// Turns a 1-based task id into its 0-based table row: id 1 gives row 0, and the last id is the row
// count. Id 0, an id past the table or a table that is not loaded gives -1, so callers must check
// for a negative row before they index with it.
int STaskRow(unsigned int taskId) {
    const STaskCfgSet* tasks = SGetTaskCfgSet();
    return tasks != nullptr && taskId >= 1 && taskId <= uint32_t(tasks->GetRowNum()) ? int(taskId - 1) : -1;
}

void SPlayerTask::Init(int32_t playerIndex) {
    m_PlayerIndex = playerIndex;
    m_DlgTask = m_DlgReturn = 0;
    m_DlgName[0] = '\0';
    m_ViewLimitCnt = 0;
    // A fresh walk has version 0 while m_NotesVersion starts at 1 and only grows, so its first
    // step ignores the stored place and looks it up from cursor 0.
    m_TickWalk = m_TimerWalk = SNoteWalk{};
    m_DoneCnts.fill(0);
    m_Vals.fill(0);
    m_TmpVals.fill(0);
    std::fill(std::begin(m_RandSel), std::end(m_RandSel), 0u);
    m_OfflineExp = m_OfflineMoney = 0;
    m_Choices.clear();
    m_Loaded = 0;
    m_TwinPlayer = m_TwinTask = 0;
    m_ForceCompleting = 0;
    m_RefreshBoard = 0;
}

void SPlayerTask::Unit() {
    if (SPlayer* player = Player()) {
        // The ids are copied out first because an UnLoadTask script may add or remove tasks, which
        // would break a loop running over m_Notes itself.
        std::vector<uint32_t> tasks;
        for (const auto& entry : m_Notes) tasks.push_back(entry.first);
        for (uint32_t task : tasks) STaskEnvCall("UnLoadTask").Player(player).Arg(task).Run();
    }
    m_RandMapTasks.clear();
    m_Notes.clear();
    m_TickMarks.clear();
    // The emptied marks make every place stored in a walk stale. The new version forces the walks
    // to look theirs up again.
    ++m_NotesVersion;
    m_Queryers.clear();
    m_ViewLimitCnt = 0;
    // The slot is dropped last, since Player() resolves through it and the scripts above still
    // need the player.
    m_PlayerIndex = -1;
}

SPlayer* SPlayerTask::Player() const {
    return g_Players.Get(m_PlayerIndex);
}

void SPlayerTask::SendToClient(const uint8_t* data, uint32_t length, uint32_t flags) const {
    if (SPlayer* player = Player()) player->SendMsgToClient(data, length, flags);
}

void SPlayerTask::SetDirtyFlag() const {
    if (SPlayer* player = Player()) player->GetDBMgr().SetDirtyFlag(kDBTask, 1);
}

void SPlayerTask::ChgTaskVal(uint32_t id, uint32_t value) {
    ChgTaskVal(id, value, Player(), SSTaskValCfgSet());
}

void SPlayerTask::ChgTaskVal(uint32_t id, uint32_t value, SPlayer* player, const STaskVal* desc) {
    if (id >= 1 && id <= kTaskValNum && m_Vals[id - 1] != value) StoreTaskVal(id, value, player, desc);
}

// Unlike ChgTaskVal this stores without comparing, so a delta of 0 still sends the value and marks
// the data dirty. The unsigned sum wraps: value 5 with delta 0xFFFFFFFF becomes 4, which is how a
// caller subtracts.
void SPlayerTask::ModTaskVal(uint32_t id, uint32_t delta) {
    if (id < 1 || id > kTaskValNum) return;
    StoreTaskVal(id, m_Vals[id - 1] + delta, Player(), SSTaskValCfgSet());
}

// Callers must have checked id against 1..kTaskValNum, as it indexes the array directly. The value
// is written before SendTaskVal, which reads it back from the array. Without a player the value is
// still kept, but nothing is sent, marked dirty or reported to the monitor.
void SPlayerTask::StoreTaskVal(uint32_t id, uint32_t value, SPlayer* player, const STaskVal* desc) {
    m_Vals[id - 1] = value;
    if (player == nullptr) return;
    SendTaskVal(id, player, desc);
    player->GetDBMgr().SetDirtyFlag(kDBTask, 1);
    player->TriggerMonitorDataChg(SPlayer::kMonitorTaskVal);
}

// Reads the word, changes one bit and stores it through ChgTaskVal, so a bit that already has the
// wanted state causes no message. With value 5, setting bit 1 gives 7 and clearing bit 0 gives 4.
// Bits from 32 up are refused because shifting a 32-bit value that far is undefined.
void SPlayerTask::ChgTaskValBit(uint32_t id, uint32_t bit, uint32_t on) {
    if (bit >= 32) return;
    const uint32_t v = GetTaskVal(id);
    ChgTaskVal(id, on != 0 ? v | 1u << bit : v & ~(1u << bit));
}

void SPlayerTask::SyncTaskVal(uint32_t id) {
    SendTaskVal(id, Player(), SSTaskValCfgSet());
}

void SPlayerTask::SendTaskVal(uint32_t id, SPlayer* player, const STaskVal* desc) const {
    if (player == nullptr || desc == nullptr || !desc->IsSyncable(id)) return;
    uint8_t msg[kTaskMsgValLength];
    player->SendMsgToClient(msg, SWriteTaskMsgVal(msg, id, GetTaskVal(id)), 0);
}

void SPlayerTask::ChgTmpVal(uint32_t id, uint32_t value) {
    if (id < 1 || id > kTaskTmpValNum || m_TmpVals[id - 1] == value) return;
    m_TmpVals[id - 1] = value;
    if (SPlayer* player = Player()) player->TriggerMonitorDataChg(SPlayer::kMonitorTmpVal);
}

// A delta of 0 does nothing here, unlike in ModTaskVal. An id out of range reads as 0 and is then
// refused by ChgTmpVal.
void SPlayerTask::ModTmpVal(uint32_t id, uint32_t delta) {
    if (delta != 0) ChgTmpVal(id, GetTmpVal(id) + delta);
}

void SPlayerTask::ChgTaskTmpValBit(uint32_t id, uint32_t bit, uint32_t on) {
    if (bit >= 32) return;
    const uint32_t v = GetTmpVal(id);
    ChgTmpVal(id, on != 0 ? v | 1u << bit : v & ~(1u << bit));
}

uint32_t SPlayerTask::GetValByType(uint32_t type, uint32_t id) const {
    SPlayer* player = type == 2 || type == 3 ? Player() : nullptr;
    switch (type) {
        case 0:
            return GetTmpVal(id);
        case 1:
            return GetTaskVal(id);
        case 2:  // players killed in the current game
            return player != nullptr ? uint32_t(player->GetInstanceAgent().GetKillPlayerCount()) : 0;
        case 3:  // own deaths in the current game
            return player != nullptr ? uint32_t(player->GetInstanceAgent().GetDeadCount()) : 0;
        default:
            return 0;
    }
}

// Types 2 and 3 are counts kept by the game instance and can only be read, so a change to them is
// ignored.
void SPlayerTask::ChgValByType(uint32_t type, uint32_t id, uint32_t value) {
    if (type == 0) ChgTmpVal(id, value);
    if (type == 1) ChgTaskVal(id, value);
}

// The comparison uses the full count but only the low 8 bits are stored: 300 is kept as 44, and
// adding 1 to 255 gives 0. The message carries the stored byte, so client and server agree.
void SPlayerTask::ChgTaskDoneCnt(uint32_t task, uint32_t count) {
    if (!ValidTask(task) || m_DoneCnts[task - 1] == count) return;
    m_DoneCnts[task - 1] = uint8_t(count);
    uint8_t msg[kTaskMsgDoneCntLength];
    SendToClient(msg, SWriteTaskMsgDoneCnt(msg, task, m_DoneCnts[task - 1]));
    SetDirtyFlag();
}

void SPlayerTask::ChgTaskSeriesDoneCnt(uint32_t series, uint32_t count) {
    const STaskCfgSet* tasks = SGetTaskCfgSet();
    const std::vector<uint32_t>* ids = tasks != nullptr ? tasks->GetTaskSeriesIds(int32_t(series)) : nullptr;
    if (ids == nullptr) return;
    for (uint32_t task : *ids) ChgTaskDoneCnt(task, count);
}

void SPlayerTask::ModTaskSeriesDoneCnt(uint32_t series, uint32_t delta) {
    const STaskCfgSet* tasks = SGetTaskCfgSet();
    const std::vector<uint32_t>* ids = tasks != nullptr ? tasks->GetTaskSeriesIds(int32_t(series)) : nullptr;
    if (ids == nullptr) return;
    for (uint32_t task : *ids) ModTaskDoneCnt(task, delta);
}

SProcTaskQueryer* SPlayerTask::GetProcTaskQuery(uint32_t task) {
    const auto it = m_Queryers.find(task);
    return it != m_Queryers.end() ? &it->second : nullptr;
}

// The pointer stays valid while other tasks are added or removed, as map nodes do not move. It
// dies with its own note.
SPlayerTaskNote* SPlayerTask::FindNote(uint32_t task) {
    const auto it = m_Notes.find(task);
    return it != m_Notes.end() ? &it->second : nullptr;
}

// Binary search that relies on m_TickMarks being sorted by task id. When no id is high enough it
// returns end(), so check before dereferencing.
std::vector<STaskTickMark>::iterator SPlayerTask::TickMarkFrom(uint32_t task) {
    return std::lower_bound(m_TickMarks.begin(), m_TickMarks.end(), task,
                            [](const STaskTickMark& mark, uint32_t id) { return mark.task < id; });
}

// The pointer is into a vector: adding or removing any task may invalidate it, so do not hold it
// across a script call.
STaskTickMark* SPlayerTask::FindTickMark(uint32_t task) {
    const auto it = TickMarkFrom(task);
    return it != m_TickMarks.end() && it->task == task ? &*it : nullptr;
}

SPlayerTaskNote& SPlayerTask::PutNote(uint32_t task) {
    // A record lists its tasks in ascending order: each goes after the last one then.
    const bool last = m_Notes.empty() || m_Notes.rbegin()->first < task;
    // When the id is above all others, end() is both the insertion hint and the proof that the
    // note is new, which saves the searches while a record loads in order.
    auto it = last ? m_Notes.end() : m_Notes.lower_bound(task);
    const bool fresh = it == m_Notes.end() || it->first != task;
    if (fresh) {
        it = m_Notes.try_emplace(it, task);
    } else {
        it->second = SPlayerTaskNote{};
    }
    ++m_NotesVersion;
    m_Queryers.insert_or_assign(last ? m_Queryers.end() : m_Queryers.lower_bound(task), task,
                                SProcTaskQueryer(task, m_PlayerIndex));
    // Notes and marks hold the same ids in the same order. A new note therefore inserts its mark
    // at this place, while a replaced note is sure to find its old mark here and resets it.
    const auto mark = TickMarkFrom(task);
    if (fresh) {
        m_TickMarks.insert(mark, STaskTickMark{task});
    } else {
        *mark = STaskTickMark{task};
    }
    // A replaced task was counted when it was first added, so only a new one raises the count.
    if (fresh && IsViewLimitTask(task)) ++m_ViewLimitCnt;
    return it->second;
}

bool SPlayerTask::IsViewLimitTask(uint32_t task) {
    return SGetTaskCategory(task) == tt_branch && STaskInt(task, kTaskScheduleVal) < 1;
}

int32_t SPlayerTask::GetExtraPickTaskLimit() const {
    const SPlayer* player = Player();
    return player != nullptr ? player->GetSyncAttr(kSyncTaskPickLimit) : 0;
}

void SPlayerTask::ModPickTaskLimit(int32_t delta) {
    if (SPlayer* player = Player())
        player->ChgSyncAttr(kSyncTaskPickLimit, player->GetSyncAttr(kSyncTaskPickLimit) + delta, 1);
}

int32_t SPlayerTask::GetGBossDmg() const {
    return SGetGBoss()->GetRuntimeDmg(SGBoss::ParticipantOf(Player()));
}

int32_t SPlayerTask::GetGBossRank() const {
    return SGetGBoss()->GetRuntimeRank(SGBoss::ParticipantOf(Player()));
}

int32_t SPlayerTask::GetTotalPickTaskLimit() const {
    return GetExtraPickTaskLimit() + STaskInt(kPickLimitTask, kTaskDoneLimit);
}

// Stopped, finished and failed are the three highest values, so one comparison passes them through
// unchanged. Otherwise a start of 1000 at time 1060 gives 60, and a clock that is behind the start
// gives 0 instead of a huge wrapped number.
uint32_t SPlayerTask::GetSyncPassedTime(uint32_t start) {
    if (start >= kTaskTimerStopped) return start;
    const uint32_t now = SUnixTimeStamp();
    return now > start ? now - start : 0;
}

bool SPlayerTask::SyncTaskNotes() {
    SPlayer* player = Player();
    if (player == nullptr) return false;
    // Progress stays 0 when the player has no NPC or the script gives no answer.
    uint32_t progress = 0;
    if (player->GetNpc() != nullptr)
        progress = STaskEnvCall("FetchMainProgress").Player(player).Answer().value_or(0);
    // The buffer has room for kMaxProcTasks notes, the limit CanGainTask checks. The message goes
    // out only if the writer reports Ok at the end.
    uint8_t msg[kTaskMsgAllHead + kMaxProcTasks * kTaskMsgAllNote];
    SByteWriter w(msg, sizeof msg);
    const uint32_t stamp = GetTaskVal(kValSyncStamp), now = SUnixTimeStamp();
    w.U8(kTaskMsgHead).U8(kTaskMsgAll).U16(uint16_t(progress)).U32(now > stamp ? now - stamp : 0);
    w.Bytes(m_DoneCnts.data(), m_DoneCnts.size());
    for (const auto& [task, note] : m_Notes) {
        w.U32(task);
        for (int32_t p : note.params) w.I32(p);
        for (uint32_t t : note.timerStarts) w.U32(GetSyncPassedTime(t));
        w.U8(uint8_t(note.flags));
    }
    return w.Ok() && player->SendMsgToClient(msg, uint32_t(w.Pos()), 1);
}

bool SPlayerTask::SyncAllRuntimeActivitys() {
    const SWorldGlobalTaskAgentMgr* agent = SGetWorldGlobalTaskMgr();
    if (agent == nullptr) return true;
    bool ok = true;
    // The call stands before "&& ok" so that a failed send does not keep the remaining activities
    // from being sent.
    for (uint32_t task : agent->GetEnabledTasks()) ok = SyncRuntimeActivity(task, 1) && ok;
    return ok;
}

bool SPlayerTask::SyncRuntimeActivity(uint32_t task, uint32_t enabled) {
    SPlayer* player = Player();
    uint8_t msg[kTaskMsgActivityLength];
    return player != nullptr &&
           player->SendMsgToClient(msg, SWriteTaskMsgActivity(msg, task, enabled != 0 ? 1 : 0), 0);
}

template <typename Visit>
void SPlayerTask::WalkFrom(SNoteWalk& walk, Visit visit) {
    // The stored index is used only while no task was added or removed since. Otherwise the place
    // is found again from the cursor, the id just above the last one visited.
    size_t at =
        walk.version == m_NotesVersion ? walk.at : size_t(TickMarkFrom(walk.cursor) - m_TickMarks.begin());
    if (at == m_TickMarks.size()) at = 0;
    for (uint32_t n = 0; n < kTicksPerPass && at < m_TickMarks.size(); ++n) {
        // Suppose tasks 10, 20 and 30 are in progress and the visit to 20 removes it. The cursor
        // is 21, so the search finds 30 at index 1, where a plain at + 1 would have skipped it.
        const uint64_t version = m_NotesVersion;
        walk.cursor = m_TickMarks[at].task + 1;
        visit(m_TickMarks[at]);
        // A visit that added or removed a task may have moved the next one.
        at = version == m_NotesVersion ? at + 1 : size_t(TickMarkFrom(walk.cursor) - m_TickMarks.begin());
    }
    walk.at = at;
    walk.version = m_NotesVersion;
}

// The two walks keep separate places, so tasks changed by scripts in the first only make the
// second look up its own place again.
void SPlayerTask::Active() {
    WalkFrom(m_TickWalk, [this](STaskTickMark& mark) { TickScript(mark); });
    WalkFrom(m_TimerWalk, [this](STaskTickMark& mark) { TickTimers(mark); });
    const uint32_t now = SUnixTimeStamp();
    ActivePerday(now);
    ActivePerweak(now);
}

// The mark is read before the script runs: a script may add or remove tasks, moving the marks.
void SPlayerTask::TickScript(STaskTickMark& mark) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    const uint32_t task = mark.task;
    if (mark.paramsChanged != 0) {
        mark.paramsChanged = 0;
        SPlayerTaskNote* note = FindNote(task);
        uint8_t marks[kTaskParamNum];
        std::copy(std::begin(note->paramChanged), std::end(note->paramChanged), marks);
        std::fill(std::begin(note->paramChanged), std::end(note->paramChanged), uint8_t{0});
        // The marks are cleared first: a change the script makes now is heard at the next tick.
        if (std::any_of(std::begin(marks), std::end(marks), [](uint8_t m) { return m != 0; })) {
            // A script that removed its own task ends the visit here, so ChkItemCond does not run
            // for a task no longer in progress. The version comparison spares the map lookup when
            // nothing changed.
            const uint64_t version = m_NotesVersion;
            STaskEnvCall("OnParamChg").Player(player).Arg(task).MarkTable(marks, kTaskParamNum).Run();
            if (version != m_NotesVersion && !IsTaskProc(task)) return;
        }
    }
    STaskEnvCall("ChkItemCond").Player(player).Arg(task).Run();
}

// No script runs here: the mark stays where it is.
void SPlayerTask::TickTimers(STaskTickMark& mark) {
    // This test reads only the short mark array, so a task without a running timer costs no access
    // to its note.
    if (mark.timerRunning == 0) return;
    const SPlayerTaskNote* note = FindNote(mark.task);
    bool live = false;
    for (uint32_t i = 0; i < kTaskTimerNum; ++i) {
        if (note->timerStarts[i] >= kTaskTimerStopped) continue;
        if (!IsTimeCondFailed(mark.task, i)) live = true;
    }
    // The mark is dropped once no timer is left that could still fail, and later ticks then skip
    // the task.
    if (!live) mark.timerRunning = 0;
}
