// The league tasks of a center league: the queue built from the league task table, publishing
// (paid in league gold), the one executing task offered to every member on every world, the
// members' completions, the leader's reordering, and the leader's client kept up to date with
// league messages subs 18 to 21. The queue is not saved: a reloaded league builds it again.
#include <algorithm>
#include <cstring>

#include "league/zor_cleagueobj.h"
#include "league/zor_cleagueproto.h"
#include "league/zor_leaguetables.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centercomm.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptrpc.h"
#include "social/zor_centerchatmgr.h"

using namespace cleagueproto;

namespace {

// Codes for SCenterSendSocietyMsg. A publish turned down for lack of gold sends the no-gold code
// from ProcTaskToWaitExec and then the refused code from RspPubTask.
constexpr int32_t kSocietyTaskRefused = 1;
constexpr int32_t kSocietyTaskNoGold = 15;
// One task in the full list: id (2 bytes), state (1), completions (4). SyncTaskBaseToLeader must
// write exactly this much per task.
constexpr uint32_t kTaskRecordLen = 7;
// The list's count travels in one byte, so tasks past the 255th are left out of the message.
constexpr uint32_t kTaskListMax = 255;

// Null when the player manager is missing, the id is empty or no such player is found. Callers
// take null as nobody to tell and go on with the task work.
SCPlayer* Leader(const char* leaderId) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr && leaderId[0] != '\0' ? players->FindPlayerByUUID(leaderId) : nullptr;
}

bool Queued(uint8_t state) {
    return state == SCLeagueObj::kTaskProcess || state == SCLeagueObj::kTaskWaiting;
}

// A script call of the center to one world, or to every world.
template <class... Values>
void CallWorlds(const char* name, Values... values) {
    // The packed call must fit these 256 bytes; a pack result of 0 sends nothing.
    uint8_t buf[256];
    const uint32_t n = SPackRPCCall(SC2WRPCPackHeader, buf, int32_t(sizeof buf), name, values...);
    if (n != 0) SSendMsgToWorld(kAllWorlds, buf, n);
}

}  // namespace

// Drops the old queue with its states and counts, takes the enabled table rows in table order,
// then sends the leader the whole list. Without a table the queue is empty.
void SCLeagueObj::LoadTaskCfg() {
    m_Tasks.clear();
    if (const SLeagueTaskSet* table = SGetLeagueTaskSet()) {
        for (int row = 0; row < table->GetRowNum(); ++row) {
            if (table->GetInt(row, kLgtEnable) == 0) continue;
            SLgTaskInfo task;
            task.leagueTaskId = uint32_t(table->GetInt(row, kLgtId));
            task.taskId = uint32_t(table->GetInt(row, kLgtTaskId));
            m_Tasks.push_back(task);
        }
    }
    // An index equal to the queue's size means that no task is executing. It is set after the fill
    // because the size has just changed.
    currentTask = m_Tasks.size();
    SyncTaskBaseToLeader();
}

// Returns the queue's size for an unknown id. An idle currentTask has the same value, so callers
// must rule out "not found" before comparing the two.
size_t SCLeagueObj::GetTaskPosById(uint32_t leagueTaskId) {
    for (size_t i = 0; i < m_Tasks.size(); ++i)
        if (m_Tasks[i].leagueTaskId == leagueTaskId) return i;
    return m_Tasks.size();
}

// Publishing first queues and charges the task, then lets ActiveExecTask start it at once if
// nothing is executing. An unknown id is dropped without an answer.
void SCLeagueObj::RspPubTask(uint32_t leagueTaskId) {
    const size_t entry = GetTaskPosById(leagueTaskId);
    if (entry == m_Tasks.size()) return;
    if (!ProcTaskToWaitExec(entry)) {
        if (SCPlayer* leader = Leader(m_LeaderId)) SCenterSendSocietyMsg(leader, kSocietyTaskRefused, 0);
        return;
    }
    MakeSaveDirtyFlag(kSaveData);
    ActiveExecTask();
}

// Charges the league and moves a normal task into the run of queued ones. False means that nothing
// was queued.
bool SCLeagueObj::ProcTaskToWaitExec(size_t entry) {
    // A task already executing or waiting is refused before the cost is looked at, so publishing
    // it twice does not charge twice.
    if (entry >= m_Tasks.size() || Queued(m_Tasks[entry].state)) return false;
    const SLeagueTaskSet* table = SGetLeagueTaskSet();
    const int32_t cost =
        table != nullptr ? table->CalcTaskCostMoney(m_Tasks[entry].leagueTaskId, int(m_Tasks[entry].level)) : 0;
    // ChkCostMoney is reached only when the gold attribute covers the cost. Without a table the
    // cost is 0.
    if (cost > GetUnaryAttr(league_unary_gold) || !ChkCostMoney(cost)) {
        if (SCPlayer* leader = Leader(m_LeaderId)) SCenterSendSocietyMsg(leader, kSocietyTaskNoGold, 0);
        return false;
    }
    m_Tasks[entry].state = kTaskWaiting;
    // Must come before the swap: afterwards this index holds another task.
    SyncTaskStateToLeader(entry);
    // Line it up behind the executing and the waiting tasks.
    size_t place = currentTask < m_Tasks.size() ? currentTask : 0;
    while (place < m_Tasks.size() && place != entry && Queued(m_Tasks[place].state)) ++place;
    // With A executing, B waiting, C normal and D just published, place runs from 0 to 2 and D
    // swaps with C: A, B, D, C. If D is met first or no normal task follows, it stays where it is.
    // The executing task is never one of the two swapped, so currentTask keeps pointing at it.
    if (place == m_Tasks.size() || place == entry) return true;
    std::swap(m_Tasks[entry], m_Tasks[place]);
    // After the swap the published task is at place. The message names both tasks by id, not by
    // index.
    SyncTaskPosSwitchToLeader(m_Tasks[place].leagueTaskId, m_Tasks[entry].leagueTaskId);
    return true;
}

// Makes the entry the executing task and hands its member task to every world. Callers check that
// nothing else is executing or has just finished.
void SCLeagueObj::ProcTaskToExec(size_t entry) {
    if (entry >= m_Tasks.size()) return;
    m_Tasks[entry].state = kTaskProcess;
    SyncTaskStateToLeader(entry);
    currentTask = entry;
    AddTaskToAll(m_Tasks[entry].taskId);
    MakeSaveDirtyFlag(kSaveData);
}

// Does nothing while a task executes; otherwise the waiting task nearest the front starts.
void SCLeagueObj::ActiveExecTask() {
    if (currentTask < m_Tasks.size()) return;
    for (size_t i = 0; i < m_Tasks.size(); ++i)
        if (m_Tasks[i].state == kTaskWaiting) {
            ProcTaskToExec(i);
            return;
        }
}

// Counts one completion of the executing task. Below the limit the same player gets the task
// again, so one member can add several completions; at the limit the task is taken from all
// members and the next one may start.
void SCLeagueObj::OnPlyCompleteTask(SCPlayer* player, uint32_t leagueTaskId) {
    const size_t entry = GetTaskPosById(leagueTaskId);
    // Only the executing task counts a completion.
    if (entry == m_Tasks.size() || entry != currentTask) return;
    SLgTaskInfo& task = m_Tasks[entry];
    ++task.completed;
    SyncTaskProcToLeader(entry);
    MakeSaveDirtyFlag(kSaveData);
    const SLeagueTaskSet* table = SGetLeagueTaskSet();
    // Without a table the limit is 0, so the first completion already finishes the task.
    const int32_t limit = table != nullptr ? table->CalcTaskFinCntLmt(task.leagueTaskId, int(task.level)) : 0;
    if (task.completed < limit) {
        AddTaskToPly(player, task.taskId);
        return;
    }
    task.state = kTaskNormal;
    SyncTaskStateToLeader(entry);
    DelTaskToAll(task.taskId);
    // Looks just at the entry right behind. If that one is not waiting, currentTask returns to its
    // idle value and a later publish can start a task.
    if (entry + 1 < m_Tasks.size() && m_Tasks[entry + 1].state == kTaskWaiting)
        ProcTaskToExec(entry + 1);
    else
        currentTask = m_Tasks.size();
}

void SCLeagueObj::RspChgTaskPos(uint32_t leagueTaskIdA, uint32_t leagueTaskIdB) {
    const size_t a = GetTaskPosById(leagueTaskIdA), b = GetTaskPosById(leagueTaskIdB);
    if (a == m_Tasks.size() || b == m_Tasks.size()) return;
    // Both must be waiting. This keeps the executing task at its index, which currentTask relies
    // on.
    if (m_Tasks[a].state != kTaskWaiting || m_Tasks[b].state != kTaskWaiting) return;
    std::swap(m_Tasks[a], m_Tasks[b]);
    SyncTaskPosSwitchToLeader(leagueTaskIdA, leagueTaskIdB);
    MakeSaveDirtyFlag(kSaveData);
}

// The league id goes along so that the script call names the league whose members are meant.
void SCLeagueObj::AddTaskToAll(uint32_t taskId) const {
    CallWorlds("LeagueMgr:AddTaskToAll", static_cast<const char*>(m_LeagueId), taskId);
}

void SCLeagueObj::DelTaskToAll(uint32_t taskId) const {
    CallWorlds("LeagueMgr:DelTaskToAll", static_cast<const char*>(m_LeagueId), taskId);
}

// Goes to the player's own world, unlike the calls above that reach every world. A null player is
// ignored.
void SCLeagueObj::AddTaskToPly(SCPlayer* player, uint32_t taskId) {
    if (player != nullptr) player->CallPlayerWorld("LeagueMgr:AddTaskToPly", player->GetID(), taskId);
}

void SCLeagueObj::DelTaskToPly(SCPlayer* player, uint32_t taskId) {
    if (player != nullptr) player->CallPlayerWorld("LeagueMgr:DelTaskToPly", player->GetID(), taskId);
}

namespace {

// Sends a leader message whose body the writer fills after the head [module][sub][u32 player].
template <class Fill>
void ToLeader(const char* leaderId, uint8_t sub, uint32_t room, Fill fill) {
    SCPlayer* leader = Leader(leaderId);
    if (leader == nullptr) return;
    // Large enough for the longest list: 6 bytes of head, 1 of count and 255 records of 7 bytes,
    // 1792 in all.
    uint8_t msg[7 + kTaskListMax * kTaskRecordLen];
    // The caller's room is the exact message length. A body that outgrows it must show up in Ok(),
    // and the message is then not sent.
    SByteWriter w(msg, std::min<uint32_t>(room, sizeof msg));
    w.U8(kWorldModule).U8(sub).U32(leader->GetID());
    fill(w);
    if (w.Ok()) leader->SendMsgToPlayerWorld(msg, uint32_t(w.Pos()));
}

}  // namespace

// The room is 6 bytes of head, the count byte and 7 per task: three tasks make 28 bytes.
void SCLeagueObj::SyncTaskBaseToLeader() const {
    const size_t n = std::min<size_t>(m_Tasks.size(), kTaskListMax);
    ToLeader(m_LeaderId, kSubTaskBase, uint32_t(7 + n * kTaskRecordLen), [&](SByteWriter& w) {
        w.U8(uint8_t(n));
        for (size_t i = 0; i < n; ++i)
            w.U16(uint16_t(m_Tasks[i].leagueTaskId)).U8(m_Tasks[i].state).U32(uint32_t(m_Tasks[i].completed));
    });
}

void SCLeagueObj::SyncTaskStateToLeader(size_t entry) const {
    if (entry >= m_Tasks.size()) return;
    // 6 bytes of head, 2 of id and 1 of state.
    ToLeader(m_LeaderId, kSubTaskState, 9,
             [&](SByteWriter& w) { w.U16(uint16_t(m_Tasks[entry].leagueTaskId)).U8(m_Tasks[entry].state); });
}

void SCLeagueObj::SyncTaskProcToLeader(size_t entry) const {
    if (entry >= m_Tasks.size()) return;
    // The count takes 2 bytes here but 4 in the full list, so the two messages are read
    // differently.
    ToLeader(m_LeaderId, kSubTaskProc, 10, [&](SByteWriter& w) {
        w.U16(uint16_t(m_Tasks[entry].leagueTaskId)).U16(uint16_t(m_Tasks[entry].completed));
    });
}

void SCLeagueObj::SyncTaskPosSwitchToLeader(uint32_t taskId, uint32_t otherTaskId) const {
    ToLeader(m_LeaderId, kSubTaskPosSwitch, 10,
             [&](SByteWriter& w) { w.U16(uint16_t(taskId)).U16(uint16_t(otherTaskId)); });
}
