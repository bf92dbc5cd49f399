// STaskCfgSet: the task table "./settings/task/task.txt" (registered as "task"): row n - 1
// describes task id n with its name, flags, activity reward parameters, series, category,
// opening-time rule and offline award figures. After every load it rebuilds the series index:
// the task ids of each series 0..511 in row order. Built on the loading thread, then read-only
// for every core.
#pragma once

#include <cstdint>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "task/zor_taskcfgsetcols.h"

// Task categories of column 20.
enum STaskCategory : int { tt_none = 0, tt_main = 1, tt_branch = 2, tt_activity = 3 };

constexpr int kTaskSeriesNum = 512;

class STaskCfgSet;
using STaskCfgSetCreator = STabTableCreator<STaskCfgSet, &kTaskCols>;

class STaskCfgSet : public STabConfigHelper {
public:
    static STaskCfgSetCreator m_Creator;
    STaskCfgSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // The tab parse, then the series index.
    bool Reload(const ILogicCfg* previous) override;
    // The task ids of a series in row order; null for a series outside 0..511.
    const std::vector<uint32_t>* GetTaskSeriesIds(int32_t series) const;
    // Column col of task id task (row task - 1); 0 for task 0 or a task past the last row.
    int32_t GetTaskInt(uint32_t task, int col) const;
    // The task's name; "" for an unknown task.
    const char* GetTaskName(uint32_t task) const;
    bool HaveTaskFlag(uint32_t task, int32_t mask) const {
        return (GetTaskInt(task, kTaskFlags) & mask) != 0;
    }
    // A task with schedule points: the server checks the reward on every parameter change.
    bool NeedSvrAutoComplete(uint32_t task) const { return GetTaskInt(task, kTaskScheduleVal) != 0; }
    int32_t GetSignupBuff(uint32_t task) const { return GetTaskInt(task, kTaskSignupBuff); }

private:
    // Appends each row's task id to its series; stops at the first series outside the index.
    void Build();

    std::vector<uint32_t> m_Series[kTaskSeriesNum];
};

// Flags of column 2: the task grants its profession's task skill while in progress; the receive
// dialogue may be opened by ReqOpenTaskRecv.
constexpr int32_t kTaskFlagProfSkill = 4;
constexpr int32_t kTaskFlagRecvDialogue = 32;
// Activity types of column 21.
enum STaskActivityType : int { activity_normal = 0, activity_league = 1 };

// The calling core's current task table; null off the runner threads.
STaskCfgSet* SGetTaskCfgSet();
// Column col of a task in the calling core's task table; 0 without the table or the task.
int32_t STaskInt(uint32_t task, int col);
// The task's category (STaskCategory); 0 for an unknown task.
int32_t SGetTaskCategory(uint32_t task);
