/*
 * Lets task scripts read and change one running task through its id and the player's slot. Task
 * and Note start again from the player pool on each call, so a vanished player or task ends in a
 * default value or no action. A timer has a single stored field that holds either its start time
 * or one of the stopped, finished and failed marks, so setting one state replaces the other.
 */
#include "task/zor_proctaskqueryer.h"

#include "player/zor_player.h"
#include "server/zor_servercore.h"
#include "task/zor_playertask.h"

SPlayerTask* SProcTaskQueryer::Task() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr ? &player->GetTask() : nullptr;
}

const SPlayerTaskNote* SProcTaskQueryer::Note() const {
    SPlayerTask* task = Task();
    return task != nullptr ? task->FindNote(m_Task) : nullptr;
}

// The 0 for a missing task looks the same as a stored 0. ModParam adds to this value, so it relies
// on ChgParam to drop the write when the task is gone.
int32_t SProcTaskQueryer::GetParam(uint32_t i) const {
    const SPlayerTaskNote* note = Note();
    return note != nullptr && i < kTaskParamNum ? note->params[i] : 0;
}

void SProcTaskQueryer::ChgParam(uint32_t i, int32_t value) {
    if (SPlayerTask* task = Task()) task->ChgProcTaskParam(m_Task, i, value);
}

// The failure mark is an ordinary value of the parameter, so ModParam with -1 on a parameter of 0
// also makes the condition read as failed.
bool SProcTaskQueryer::IsCondFailed(uint32_t i) const {
    const SPlayerTaskNote* note = Note();
    return note != nullptr && i < kTaskParamNum && note->params[i] == -1;
}

void SProcTaskQueryer::SetTimerLimit(uint32_t i, uint32_t seconds) {
    SPlayerTask* task = Task();
    SPlayerTaskNote* note = task != nullptr ? task->FindNote(m_Task) : nullptr;
    if (note != nullptr && i < kTaskTimerNum) note->timerLimits[i] = seconds;
}

void SProcTaskQueryer::SetTimer(uint32_t i, uint32_t start) {
    if (SPlayerTask* task = Task()) task->SetTimerStart(m_Task, i, start);
}

void SProcTaskQueryer::StartTimer(uint32_t i) {
    SetTimer(i, SUnixTimeStamp());
}

void SProcTaskQueryer::StopTimer(uint32_t i) {
    SetTimer(i, kTaskTimerStopped);
}

void SProcTaskQueryer::SetTimeCondFinish(uint32_t i) {
    SetTimer(i, kTaskTimerFinished);
}

void SProcTaskQueryer::SetTimeCondFailed(uint32_t i) {
    SetTimer(i, kTaskTimerFailed);
}

// Start times and marks share the field, so this test needs the finished and failed marks to be no
// smaller than the stopped one.
bool SProcTaskQueryer::IsTimerStart(uint32_t i) const {
    const SPlayerTaskNote* note = Note();
    return note != nullptr && i < kTaskTimerNum && note->timerStarts[i] < kTaskTimerStopped;
}

bool SProcTaskQueryer::IsTimeCondFinish(uint32_t i) const {
    const SPlayerTaskNote* note = Note();
    return note != nullptr && i < kTaskTimerNum && note->timerStarts[i] == kTaskTimerFinished;
}

// Asks the task facet instead of comparing the stored mark as IsTimeCondFinish does.
bool SProcTaskQueryer::IsTimeCondFailed(uint32_t i) {
    SPlayerTask* task = Task();
    return task != nullptr && task->IsTimeCondFailed(m_Task, i);
}

// Only bit 0 counts: flags of 3 give true, flags of 2 give false.
bool SProcTaskQueryer::IsForceComp() const {
    const SPlayerTaskNote* note = Note();
    return note != nullptr && (note->flags & 1u) != 0;
}

int32_t SProcTaskQueryer::GetCircles() const {
    const SPlayerTask* task = Task();
    return task != nullptr ? task->GetCircles(m_Task) : 0;
}

uint32_t SProcTaskQueryer::GetCirclesDoneCnt() const {
    const SPlayerTask* task = Task();
    return task != nullptr ? task->GetCirclesDoneCnt(m_Task) : 0;
}

void SProcTaskQueryer::SetItemUsable(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                     uint32_t mark) {
    if (SPlayerTask* task = Task())
        task->SetItemUsable(m_Task, SItemTemplateId{genre, detail, particular, level}, mark);
}

void SProcTaskQueryer::SetAutoFindInfo(uint32_t id, int32_t param) {
    if (SPlayerTask* task = Task()) task->SetAutoFindInfo(m_Task, id, param);
}
