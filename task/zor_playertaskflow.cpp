// The life of a task in the task facet: the receive and reward dialogues, receiving, the progress
// parameters and timers, the reward, completion and removal, abandoning and sharing, the events
// the tasks in progress hear, and the reward choices with their item conditions.
#include <cstdio>
#include <cstring>
#include <vector>

#include "actor/zor_npc.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "item/zor_item.h"
#include "player/zor_clientcall.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "server/zor_servercore.h"
#include "task/zor_playertask.h"
#include "task/zor_taskcfgset.h"
#include "task/zor_taskenv.h"
#include "task/zor_taskmgr.h"
#include "task/zor_taskproto.h"

namespace {

// The league's unary attribute that is 1 while the league can take league tasks.
constexpr int kLeagueUsableAttr = 8;
// The cost reason of handing in marked items.
constexpr int32_t kCostHandIn = 10;
// The item's auto-synced attributes read by the item conditions.
constexpr int kItemLocked = 3, kItemCount = 4, kItemValueA = 39, kItemValueB = 42;
// The common status event of an abandoned task.
constexpr int kEventAbandon = 18;
// The profession task skills, by profession 0..3.
constexpr uint32_t kProfTaskSkills[] = {776, 779, 778, 777};
constexpr int kProfTaskSkillStatus = 2;

// Calls f(task) for each task in progress in ascending id order, moving on by task id so that a
// call that adds or removes tasks does not disturb the walk.
template <class F>
void WalkTasks(const SPlayerTask::NoteMap& notes, F f) {
    // No iterator is held across a call: each round looks up the lowest id not below next. With
    // tasks 3, 7 and 9, if the call for 3 removes 7, the lookup from 4 lands on 9. A task added as
    // 5 in that call would still be visited, one added as 2 would not.
    uint32_t next = 0;
    for (auto it = notes.lower_bound(next); it != notes.end(); it = notes.lower_bound(next)) {
        // Set before the call, because f may erase this entry and it must not be read afterwards.
        // For id 0xFFFFFFFF the sum wraps to 0, and without the check below the walk would start
        // again at the lowest id.
        next = it->first + 1;
        f(it->first);
        if (next == 0) break;  // task id 0xFFFFFFFF was the last
    }
}

}  // namespace

// Dialogues.

void SPlayerTask::ReqOpenTaskRecv(uint32_t task, uint32_t dialogue, const char* name) {
    SPlayer* player = Player();
    const STaskCfgSet* tasks = SGetTaskCfgSet();
    if (player == nullptr || !player->IsValid() || tasks == nullptr ||
        !tasks->HaveTaskFlag(task, kTaskFlagRecvDialogue))
        return;
    player->GetSvrUIState().OpenTaskRecv(task, dialogue, name);
}

// The script supplies the two values the client shows with the task. The task remembered here is
// what RspRspTaskRcv compares the player's answer with, and the dialogue id and name are what
// ReopenDialogue goes back to.
void SPlayerTask::AskRecvDlg(uint32_t task, uint32_t dialogue, const char* name) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    STaskEnvCall call("GetRcvTxtId");
    call.Player(player).Arg(task).Run();
    uint32_t r0 = 0, r1 = 0;
    call.Result(0, r0);
    call.Result(1, r1);
    SSendClientCall(m_PlayerIndex, "RecvTask", task, r0, r1);
    m_DlgTask = task;
    m_DlgReturn = dialogue;
    // A name longer than the buffer is cut but still terminated, and a null name is stored as an
    // empty one.
    std::snprintf(m_DlgName, sizeof m_DlgName, "%s", name != nullptr ? name : "");
}

// Unlike AskRecvDlg, this needs the UI state to be the reward dialogue already, so the state must
// be switched before the call. The remembered task then lets RspRword accept the answer.
void SPlayerTask::AskRewordDlg(uint32_t task, uint32_t dialogue, const char* name) {
    SPlayer* player = Player();
    if (player == nullptr || player->GetSvrUIState().GetCurUIType() != player_svr_ui_taskdone ||
        !ValidTask(task))
        return;
    SSendClientCall(m_PlayerIndex, "RwdTask", task);
    m_DlgTask = task;
    m_DlgReturn = dialogue;
    std::snprintf(m_DlgName, sizeof m_DlgName, "%s", name != nullptr ? name : "");
}

// Forgetting the task makes a late answer fail the comparison with m_DlgTask, and AddRwdItemChoice
// refuses items until another dialogue is asked.
void SPlayerTask::CloseDlg() {
    m_DlgTask = m_DlgReturn = 0;
    m_DlgName[0] = '\0';
    static constexpr uint8_t kClose[kTaskMsgCloseDlgLength] = {kTaskMsgHead, kTaskMsgCloseDlg};
    SendToClient(kClose, sizeof kClose);
}

void SPlayerTask::ReopenDialogue() {
    SPlayer* player = Player();
    if (player == nullptr) return;
    // A return dialogue of 0 means the task dialogue was not opened from another one, so there is
    // nothing to go back to and the UI is closed.
    if (m_DlgReturn != 0) {
        // The name is copied: reopening closes the task dialogue, which clears it.
        char name[sizeof m_DlgName];
        std::memcpy(name, m_DlgName, sizeof name);
        player->GetSvrUIState().OpenDialogue(m_DlgReturn, name);
    } else {
        player->GetSvrUIState().Close();
    }
}

// An answer counts only while the receive UI is open and only for the task last asked about, so a
// repeated answer or one for another task changes nothing.
void SPlayerTask::RspRspTaskRcv(uint32_t task, uint32_t accept) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    SWPlayerSvrUIState& ui = player->GetSvrUIState();
    if (ui.GetCurUIType() != player_svr_ui_taskrecv || !ValidTask(task) || task != m_DlgTask) return;
    if (accept == 0) {
        // Going back takes both a nonzero answer from the script and a remembered dialogue;
        // otherwise a rejection just closes the UI.
        if (STaskEnvCall("RjctRcv").Player(player).Arg(task).Answer().value_or(0) != 0 && m_DlgReturn != 0) {
            ReopenDialogue();
        } else {
            ui.Close();
        }
    } else {
        // Closed before the accepting script runs, so that a UI the script opens is not closed by
        // this step.
        ui.Close();
        AcptRcvTask(task);
    }
    // The type is read again because the branches above may have changed the UI: a dialogue of
    // another type that was reopened or newly opened stays.
    if (ui.GetCurUIType() == player_svr_ui_taskrecv) ui.Close();
}

void SPlayerTask::RspRword(uint32_t task, uint32_t choice) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    SWPlayerSvrUIState& ui = player->GetSvrUIState();
    // The automatic reward skips the dialogue's task check, but not the task being in progress.
    if (STaskEnvCall("GetIsAutoRwd").Arg(task).Answer().value_or(0) != 0) {
        if (IsTaskProc(task)) RwdTask(task, int32_t(choice));
    } else if (ValidTask(task) && task == m_DlgTask) {
        // The value 0xFFFFFFFF stands for going back: the earlier dialogue is reopened and no
        // reward script runs.
        if (choice == 0xFFFFFFFFu) {
            ReopenDialogue();
        } else {
            RwdTask(m_DlgTask, int32_t(choice));
        }
    }
    // Reached on refused answers too, so a reward UI does not stay open after a reply for the
    // wrong task.
    if (ui.GetCurUIType() == player_svr_ui_taskdone) ui.Close();
}

// Receiving.

bool SPlayerTask::CanRcv(uint32_t task) {
    // A missing answer counts as yes here, while AcptRcvTask takes a missing answer as 0. This
    // check alone therefore does not prove that the task will be received.
    return STaskEnvCall("CanRcv").Player(Player()).Arg(task).Answer().value_or(1) != 0;
}

uint32_t SPlayerTask::AcptRcvTask(uint32_t task) {
    return STaskEnvCall("AcptRcv").Player(Player()).Arg(task).Answer().value_or(0);
}

bool SPlayerTask::AddProcTask(uint32_t task) {
    // Checked before anything is changed, so a refusal at the limit leaves no note, message or
    // statistic behind.
    if (m_Notes.size() >= kMaxProcTasks) return false;
    PutNote(task);
    SPlayer* player = Player();
    // An activity task's id is published twice, in the shared data and as a synced attribute.
    // ClearActivitySlot sets both back to 0 when the note is erased, so the two places must be
    // kept in step.
    if (SGetTaskCategory(task) == tt_activity && player != nullptr) {
        if (SCWPlayerShrData* shr = player->GetShrData())
            shr->ChgWorldShrIData(player_shrw_activity_task, int32_t(task));
        player->ChgSyncAttr(kSyncActivityTask, int32_t(task), 1);
    }
    uint8_t msg[kTaskMsgAddLength];
    SendToClient(msg, SWriteTaskMsgAdd(msg, task));
    SetDirtyFlag();
    if (SWorldStatisticMgr* stats = SGetWorldStatistic(); stats != nullptr && player != nullptr)
        stats->TaskRcvChg(task, player->GetLevel());
    // Paired with the call in DelProcTask that takes the skill back; it does nothing for tasks
    // without the profession skill flag.
    ProfessionSkill(task, true);
    return true;
}

// The script's answer is dropped here: running the check is the whole effect.
void SPlayerTask::RspTaskCanRcv(uint32_t task) {
    if (ValidTask(task)) CanRcv(task);
}

void SPlayerTask::RspRcvTTeam(uint32_t task, uint32_t param1, uint32_t param2) {
    SPlayer* player = Player();
    if (player != nullptr && ValidTask(task)) player->GetTeamAgent().ReqTaskRcv(task, param1, param2);
}

void SPlayerTask::ProcTaskRcv(uint32_t task, uint32_t param1, uint32_t param2, int32_t byTeam) {
    if (ValidTask(task))
        STaskEnvCall("ProReqRcv").Player(Player()).Arg(task).Arg(param1).Arg(param2).Arg(int(byTeam)).Run();
}

void SPlayerTask::RspCancelRcv(uint32_t task) {
    if (ValidTask(task)) ProcTaskRjct(task);
}

void SPlayerTask::ProcTaskRjct(uint32_t task) {
    STaskEnvCall("ProReqRjct").Player(Player()).Arg(task).Run();
}

// Progress.

void SPlayerTask::ChgProcTaskParam(uint32_t task, uint32_t i, int32_t value) {
    // Stores the value, marks it changed and tells the client, even when it equals the old one.
    // The last step can reward the task and so remove it, which means callers must look the note
    // up again afterwards, as ModTaskSeriesParam and CompCircle do.
    SPlayerTaskNote* note = FindNote(task);
    if (note == nullptr || i >= kTaskParamNum) return;
    note->params[i] = value;
    note->paramChanged[i] = 1;
    // The tick mark is used without a null check, so a task with a note must have its mark too;
    // EraseNote drops the two together.
    FindTickMark(task)->paramsChanged = 1;
    SetDirtyFlag();
    uint8_t msg[kTaskMsgParamLength];
    SendToClient(msg, SWriteTaskMsgParam(msg, task, uint8_t(i), value));
    const STaskCfgSet* tasks = SGetTaskCfgSet();
    if (tasks != nullptr && tasks->NeedSvrAutoComplete(task)) SvrChkRwd(task);
}

void SPlayerTask::ModTaskSeriesParam(uint32_t series, uint32_t i, int32_t delta) {
    if (series == 0) return;
    // The ids are gathered first because ChgProcTaskParam may end a task and erase its note, which
    // would break a loop running directly over the notes.
    std::vector<uint32_t> tasks;
    for (const auto& entry : m_Notes) {
        if (uint32_t(STaskInt(entry.first, kTaskGroup)) == series) tasks.push_back(entry.first);
    }
    for (uint32_t task : tasks) {
        // Looked up again for each id, since changing an earlier task may have removed this one.
        // The index is checked before the old value is read: a parameter at 3 with a delta of 2 is
        // set to 5.
        if (const SPlayerTaskNote* note = FindNote(task); note != nullptr && i < kTaskParamNum)
            ChgProcTaskParam(task, i, note->params[i] + delta);
    }
}

// One field holds both time and state: a value below kTaskTimerStopped is the Unix second at which
// the timer began, and values from there up are states such as failed. The client is sent the
// passed time made from it, not the start itself.
void SPlayerTask::SetTimerStart(uint32_t task, uint32_t i, uint32_t start) {
    SPlayerTaskNote* note = FindNote(task);
    if (note == nullptr || i >= kTaskTimerNum) return;
    note->timerStarts[i] = start;
    // Set only for a timer that really runs; a stopped or failed value leaves the mark as it is.
    if (start < kTaskTimerStopped) FindTickMark(task)->timerRunning = 1;
    SetDirtyFlag();
    uint8_t msg[kTaskMsgTimerLength];
    SendToClient(msg, SWriteTaskMsgTimer(msg, task, i, GetSyncPassedTime(start)));
}

// This is more than a query: the first call that finds the limit reached stores the failure and
// tells the client. With start 1000 and limit 60, a call at 1059 returns false, one at 1060
// records the failure, and later calls return true from the stored state.
bool SPlayerTask::IsTimeCondFailed(uint32_t task, uint32_t i) {
    const SPlayerTaskNote* note = FindNote(task);
    if (note == nullptr || i >= kTaskTimerNum) return false;
    const uint32_t start = note->timerStarts[i];
    if (start == kTaskTimerFailed) return true;
    // A stopped timer or one with a limit of 0 cannot run out. The failed state is tested before
    // this line because it would be caught here as well.
    if (start >= kTaskTimerStopped || note->timerLimits[i] == 0) return false;
    if (SUnixTimeStamp() - start < note->timerLimits[i]) return false;
    SetTimerStart(task, i, kTaskTimerFailed);
    return true;
}

void SPlayerTask::SetItemUsable(uint32_t task, const SItemTemplateId& id, uint32_t mark) {
    SPlayerTaskNote* note = FindNote(task);
    if (note == nullptr) return;
    const auto it = note->usableItems.find(id);
    // An unchanged mark is not sent again. An item without an entry is stored and sent even when
    // its mark is 0, because having no entry differs from having mark 0.
    if (it != note->usableItems.end() && it->second == mark) return;
    note->usableItems[id] = mark;
    SSendClientCall(m_PlayerIndex, "ItemCondChg", task, id.genre, id.detailType, id.particular, id.level,
                    mark);
}

void SPlayerTask::SetAutoFindInfo(uint32_t task, uint32_t id, int32_t param) {
    SPlayerTaskNote* note = FindNote(task);
    if (note == nullptr || (note->autoFindId == id && note->autoFindParam == param)) return;
    note->autoFindId = id;
    note->autoFindParam = param;
    SSendClientCall(m_PlayerIndex, "TPathChg", task, id, param);
}

// Finishing.

bool SPlayerTask::CanRwd(uint32_t task) {
    // As in CanRcv, a missing answer counts as yes, so SvrChkRwd then goes on to RwdTask.
    return STaskEnvCall("CanRwd").Player(Player()).Arg(task).Answer().value_or(1) != 0;
}

// The player is told of a refusal only when the script gives no answer at all; an answer of 0 is
// not reported, unlike in AbandonTask. Taking the task out of progress is not done here, so
// callers test IsTaskProc when they need to know.
void SPlayerTask::RwdTask(uint32_t task, int32_t choice) {
    if (!STaskEnvCall("RwdTask").Player(Player()).Arg(task).Arg(int(choice)).Answer())
        SWorldSendTaskMsg(m_PlayerIndex, kTaskMsgRefused);
}

void SPlayerTask::SvrChkRwd(uint32_t task) {
    if (CanRwd(task)) RwdTask(task, 0);
}

// Once the task is out of progress, a second call stops here and adds no schedule value, done
// count or statistic.
void SPlayerTask::CompleteTask(uint32_t task) {
    if (!IsTaskProc(task)) return;
    if (const int32_t schedule = STaskInt(task, kTaskScheduleVal); schedule > 0)
        ModTaskVal(kValSchedule, uint32_t(schedule));
    // The 1 marks the removal as a completion: it raises the done count and is passed on to the
    // client.
    DelProcTask(task, 1);
    SPlayer* player = Player();
    if (player == nullptr) return;
    if (STaskInt(task, kTaskActivityType) == activity_league &&
        player->GetLeague().GetLgUnaryAttr(kLeagueUsableAttr) == 1)
        player->GetLeague().CompleteLgTask(task);
    SetDirtyFlag();
    if (SWorldStatisticMgr* stats = SGetWorldStatistic()) stats->TaskCompChg(task, player->GetLevel());
}

bool SPlayerTask::DelProcTask(uint32_t task, uint32_t done) {
    if (!IsTaskProc(task)) return false;
    if (!STaskEnvCall("CanDel").Player(Player()).Arg(task).Run()) return false;
    // Looked up only after the script has run, because the script may change the notes and an
    // iterator taken earlier could be dead.
    const auto it = m_Notes.find(task);
    if (it == m_Notes.end()) return false;  // the script removed it itself
    // Counters are single bytes indexed from task id 1, and they stop at 255 rather than wrap to
    // 0. The count must go up before EraseNote, which sends the current count to the client.
    if (done != 0 && m_DoneCnts[task - 1] < 255) ++m_DoneCnts[task - 1];
    EraseNote(it, done);
    ProfessionSkill(task, false);
    SetDirtyFlag();
    return true;
}

void SPlayerTask::EraseNote(NoteMap::iterator it, uint32_t done) {
    // The id is copied because the iterator is dead after the erase, while the steps below still
    // need it.
    const uint32_t task = it->first;
    if (IsViewLimitTask(task) && m_ViewLimitCnt > 0) --m_ViewLimitCnt;
    // The walks hold the next task id to visit, so they are already past a removed task.
    m_Notes.erase(it);
    m_TickMarks.erase(TickMarkFrom(task));
    ++m_NotesVersion;
    m_Queryers.erase(task);
    ClearActivitySlot(task);
    uint8_t msg[kTaskMsgRemoveLength];
    SendToClient(msg, SWriteTaskMsgRemove(msg, task, done, GetTaskDoneCnt(task)));
}

void SPlayerTask::ClearActivitySlot(uint32_t task) {
    SPlayer* player = Player();
    if (player == nullptr || SGetTaskCategory(task) != tt_activity) return;
    if (SCWPlayerShrData* shr = player->GetShrData()) shr->ChgWorldShrIData(player_shrw_activity_task, 0);
    player->ChgSyncAttr(kSyncActivityTask, 0, 1);
}

// The note is not erased here: a nonzero answer means the script accepted, and the removal is up
// to the script. Callers that depend on the result check IsTaskProc afterwards, as DropCircle
// does.
void SPlayerTask::AbandonTask(uint32_t task) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    if (STaskEnvCall("Abandon").Player(player).Arg(task).Answer().value_or(0) == 0) {
        SWorldSendTaskMsg(m_PlayerIndex, kTaskMsgRefused);
        return;
    }
    if (SNpc* body = player->GetNpc()) body->GetStatusList().OnCommonEvent(kEventAbandon, int(task), 0);
    if (SWorldStatisticMgr* stats = SGetWorldStatistic()) stats->TaskTotalChg(task, 2, 1);
}

void SPlayerTask::ReqAbandon(uint32_t task) {
    if (ValidTask(task)) AbandonTask(task);
}

// Erases from the front until no note is left, sending the client a removal for each. The CanDel
// script is not asked and done counts stay as they are, so this cannot be refused.
void SPlayerTask::Reformat() {
    while (!m_Notes.empty()) EraseNote(m_Notes.begin(), 0);
}

void SPlayerTask::ReqShare(uint32_t task, uint32_t target) {
    SPlayer* player = Player();
    if (player == nullptr || !ValidTask(task)) return;
    SPlayerSet* players = SGetPlayerSet();
    SPlayer* other = players != nullptr ? players->FindPlayer(target) : nullptr;
    // A target that is not found and one on another map get the same message, while a missing body
    // or a different team ends the request without one.
    if (other == nullptr) return SWorldSendTaskMsg(m_PlayerIndex, kTaskMsgNoTarget);
    if (player->GetNpc() == nullptr || other->GetNpc() == nullptr ||
        player->GetTeamId() != other->GetTeamId())
        return;
    if (player->GetMap() != other->GetMap()) return SWorldSendTaskMsg(m_PlayerIndex, kTaskMsgNoTarget);
    STaskEnvCall call("Share");
    call.Player(player).Player(other).Arg(task);
    if (call.Answer().value_or(0) == 0) SWorldSendTaskMsg(m_PlayerIndex, kTaskMsgRefused);
}

void SPlayerTask::ProfessionSkill(uint32_t task, bool add) const {
    const STaskCfgSet* tasks = SGetTaskCfgSet();
    SPlayer* player = Player();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (tasks == nullptr || body == nullptr || !tasks->HaveTaskFlag(task, kTaskFlagProfSkill)) return;
    const int32_t prof = player->GetProf();
    // The profession is an index into the skill table: 2 gives skill 778, while -1 or 4 falls
    // outside and changes nothing. A new profession needs a table entry before its tasks can grant
    // a skill.
    if (prof < 0 || prof >= int32_t(std::size(kProfTaskSkills))) return;
    if (add) {
        body->GetSkillList().AddSkill(kProfTaskSkills[prof], kProfTaskSkillStatus);
    } else {
        body->GetSkillList().RemoveSkill(kProfTaskSkills[prof]);
    }
}

// Events.

void SPlayerTask::EachTask(const char* function, void* object, const char* type) {
    // The object travels as an untyped pointer, and the type text tells the script what it is. The
    // compiler cannot check that the two agree, so each caller must pass the matching name.
    SPlayer* player = Player();
    if (player == nullptr || object == nullptr) return;
    WalkTasks(m_Notes, [&](uint32_t task) {
        STaskEnvCall(function).Player(player).Arg(task).Object(object, type).Run();
    });
}

void SPlayerTask::OnPlayerEnter(SMap* map) {
    EachTask("PlayerEnter", map, "SMap");
}

void SPlayerTask::OnPlayerLeave(SMap* map) {
    EachTask("PlayerLeave", map, "SMap");
}

void SPlayerTask::OnPlayerEquip(SItem* item) {
    EachTask("PlayerEquip", item, "SItem");
}

void SPlayerTask::OnPlayerRepaire(SItem* item) {
    EachTask("PlayerRepair", item, "SItem");
}

void SPlayerTask::OnGameInstanceEnd(int32_t rank, int32_t kills, int32_t deaths, int32_t hurts) {
    SPlayer* player = Player();
    SMap* map = player != nullptr ? player->GetMap() : nullptr;
    if (map == nullptr) return;
    // A walk of its own, because four results follow the map and EachTask passes on only the
    // object.
    WalkTasks(m_Notes, [&](uint32_t task) {
        STaskEnvCall("OnInsEnd")
            .Player(player)
            .Arg(task)
            .Object(map, "SMap")
            .Arg(int(rank))
            .Arg(int(kills))
            .Arg(int(deaths))
            .Arg(int(hurts))
            .Run();
    });
}

void SPlayerTask::OnPlayerCompound(uint32_t value) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    WalkTasks(m_Notes, [&](uint32_t task) {
        STaskEnvCall("PlayerCompound").Player(player).Arg(task).Arg(value).Run();
    });
}

// Reward choices and item conditions.

uint32_t SPlayerTask::AddRwdItemChoice(uint32_t itemId) {
    // Items are taken only while a task dialogue is remembered. They start unmarked; MarkCondItem
    // then marks those that meet a condition, and RmvMarkedCondItem takes the marked ones, so the
    // three must run in that order.
    if (m_DlgTask == 0) return 0;
    m_Choices.push_back(SRwdChoiceHelper{itemId, 0});
    return 1;
}

// The description holds up to six numbers, and one that is missing or -1 accepts anything. For
// "6,1,-1,-1,2" and a count of 5, items need genre 6, detail type 1 and a colour of at least 2;
// stacks of 3 and 4 bring the count to 2 and then -2, so the result is 1.
uint32_t SPlayerTask::MarkCondItem(const char* description, int32_t count) {
    // During a force completion the condition holds without any item being marked, and
    // RmvMarkedCondItem takes nothing either.
    if (m_ForceCompleting != 0) return 1;
    int32_t want[6] = {-1, -1, -1, -1, -1, -1};
    if (description != nullptr)
        std::sscanf(description, "%d,%d,%d,%d,%d,%d", &want[0], &want[1], &want[2], &want[3], &want[4],
                    &want[5]);
    SPlayer* player = Player();
    if (player == nullptr) return count < 1 ? 1 : 0;
    const auto matches = [](int32_t wanted, int32_t have) { return wanted == -1 || wanted == have; };
    for (SRwdChoiceHelper& choice : m_Choices) {
        // Stops as soon as the count is met, so further matching choices are not marked by this
        // call and stay out of the hand-in.
        if (count < 1) break;
        const SItem* item = player->GetItemList().SearchID(choice.itemId);
        // A choice is just an id, so the item may have left the player since it was added; such a
        // choice and a locked item are passed over.
        if (item == nullptr || item->GetAutoSyncAttr(kItemLocked) >= 1) continue;
        const SItemTemplateId& id = item->GetTemplateId();
        if (!matches(want[0], id.genre) || !matches(want[1], id.detailType) ||
            !matches(want[2], id.particular) || !matches(want[3], id.level))
            continue;
        // Colour is a minimum, unlike the four template numbers above, which must be equal.
        if (want[4] != -1 && item->GetColor() < want[4]) continue;
        // The sixth number is a minimum for the sum of two attributes: with 30 wanted, an item
        // holding 12 and 18 passes.
        if (want[5] != -1 &&
            item->GetAutoSyncAttr(kItemValueA) + item->GetAutoSyncAttr(kItemValueB) < want[5])
            continue;
        choice.marked = 1;
        count -= item->GetAutoSyncAttr(kItemCount);
    }
    return count < 1 ? 1 : 0;
}

void SPlayerTask::RmvMarkedCondItem() {
    SPlayer* player = Player();
    if (player == nullptr || m_ForceCompleting != 0) return;
    for (const SRwdChoiceHelper& choice : m_Choices) {
        if (choice.marked == 0) continue;
        // Searched again by id, because the item may have gone between marking and removal.
        const SItem* item = player->GetItemList().SearchID(choice.itemId);
        if (item != nullptr)
            player->GetItemList().RemoveCount(choice.itemId, item->GetAutoSyncAttr(kItemCount), kCostHandIn,
                                              0, 0);
    }
}
