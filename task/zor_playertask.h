// SPlayerTask: the task values of a world player, saved as the record "TaskList": one
// unsigned 32-bit little-endian value per task value id, from id 0. Called on the player's
// world core thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "player/zor_playerfacet.h"
#include "player/zor_rolerecord.h"

class IProcResult;

class SPlayerTask : public SPlayerFacet {
public:
    static constexpr uint32_t kTaskValNum = 256;
    static constexpr uint32_t kTmpValNum = 256;

    void Init(int32_t playerIndex);
    void Unit() {
        SPlayerFacet::Unit();
        m_Record.Unit();
    }
    // Task values holding the day and week points of the last daily and weekly resets.
    static constexpr uint32_t kValDayPoint = 7;
    static constexpr uint32_t kValWeekPoint = 10;
    // The day's schedule points (low 16 bits) and the schedule reward steps taken (bits 16..19).
    static constexpr uint32_t kValSchedule = 25;
    // The random tasks left today and the paid refreshes of the random task board today.
    static constexpr uint32_t kValRandTaskTimes = 35;
    static constexpr uint32_t kValRandTaskRefreshes = 36;
    // The two multiple-experience gifts' time left, kept by the scripts and statuses.
    static constexpr uint32_t kValDoubleExpTime = 6;
    static constexpr uint32_t kValTribbleExpTime = 9;

    // The facet's 3 Hz step of the player pass: the daily, then the weekly reset when due.
    void Active();
    // The daily reset, once the day point (player_daytask_hour) of now lies a day past the last:
    // the day point is stored, the task scripts hear of it (TaskEnv.DayTrigger), the instance
    // choices' daily counts, the treasure bowl's day and the schedule are cleared, the random
    // tasks of the day are given again, the day's status is put on and the daily new-role flags
    // are cleared; the client is told ("RefEveryDay").
    void ActivePerday(uint32_t now);
    // The weekly reset, once the week point (player_weaktask_wday at the day hour) of now lies a
    // week past the last: the week point is stored, the task scripts hear of it
    // (TaskEnv.WeakTrigger), the instance choices' weekly counts, the welfare house's double
    // draw and the pets' weekly energy are cleared, the weekly experience gift is given and the
    // week's status is put on.
    void ActivePerweak(uint32_t now);
    // The daily restart of the schedule: its points and reward steps start again (the facet keeps
    // no schedule tasks in progress to receive again).
    void RefreshSchecule();
    // The weekly multiple-experience gift: the task scripts refresh its two statuses with their
    // task values and times (TaskEnv.TaskValStatusRefresh).
    void GiftMultiExp();
    // Queue GetRoleData / SetRoleData "TaskList" with the caller's context; true when queued.
    bool Load(unsigned char* context, uint32_t contextLength);
    bool Save(unsigned char* context, uint32_t contextLength);
    // The answer of Load: false for a failed procedure or a record that is not whole values;
    // no row is a role without task values.
    bool OnLoadRet(IProcResult* result);

    // 0 for an id outside the values.
    int32_t GetTaskVal(uint32_t id) const { return id < kTaskValNum ? m_Vals[id] : 0; }
    // A change marks the task part dirty.
    void ChgTaskVal(uint32_t id, int32_t value);
    bool GetTaskValBit(uint32_t id, uint32_t bit) const {
        return bit < 32 && (uint32_t(GetTaskVal(id)) >> bit & 1u) != 0;
    }
    void ChgTaskValBit(uint32_t id, uint32_t bit, int32_t on);
    // Closes the task dialogue on the client (message [127][4]).
    void CloseDlg() const;
    // Whether the task is in progress for the player. The facet keeps no accepted tasks, so none is.
    bool IsTaskProc(uint32_t /*taskId*/) const { return false; }
    // Whether the player may receive the task now: a task of the task table, since the facet keeps
    // no accepted or completed tasks that would stand in the way.
    bool CanRcv(uint32_t taskId) const;
    // The completions of the paid task operations: the facet keeps no random tasks, accepted tasks
    // or offline awards, so a refresh, a forced completion or an award finds nothing to act on.
    void DoRefreshRandTask() {}
    // The task receive and reward dialogues: the facet keeps no task texts or rewards to show.
    void AskRecvDlg(uint32_t /*taskId*/, uint32_t /*a*/, const char* /*text*/) {}
    void AskRewordDlg(uint32_t /*taskId*/, uint32_t /*a*/, const char* /*text*/) {}
    // The random tasks of a random-task row: the facet keeps none to send.
    void SyncRandTask(uint32_t /*a*/) {}
    void DoForceComplete(uint32_t /*taskId*/) {}
    void OnGainTaskOfflineResult(uint32_t /*success*/, int32_t /*a*/) {}
    // The temporary task values 1..256, not saved; 0 and nothing changed outside.
    uint32_t GetTmpVal(uint32_t index) const {
        return index >= 1 && index <= kTmpValNum ? m_TmpVals[index - 1] : 0;
    }
    // A change is told to the player's monitor (bit 4; bit 8 for the saved values).
    void ChgTmpVal(uint32_t index, uint32_t value);
    // A game instance the player finished, for the tasks that count them.
    void OnGameInstanceEnd(int32_t /*rank*/, int32_t /*kills*/, int32_t /*deaths*/, int32_t /*hurts*/) {}

private:
    std::vector<int32_t> m_Vals = std::vector<int32_t>(kTaskValNum, 0);
    std::vector<uint32_t> m_TmpVals = std::vector<uint32_t>(kTmpValNum, 0);
    SRoleDataKeeper m_Record{"TaskList"};  // the values' bytes as read and written
};
