// STaskCfgSet: the task table "./settings/task/task.txt" (registered as "task"): row n - 1
// describes task id n with its name, flags, activity reward parameters, series, category,
// opening-time rule and offline award figures. After every load it rebuilds the series index:
// the task ids of each series 0..511 in row order. Built on the loading thread, then read-only
// for every core.
#pragma once

#include <cstdint>
#include <vector>

#include "config/zor_tabconfig.h"

enum STaskCol : int {
    kTaskId = 0,
    kTaskName = 1,
    kTaskFlags = 2,
    kTaskScoreId = 3,
    kTaskActJoinBuff = 4,
    kTaskSignupBuff = 5,
    kTaskDescCircle = 6,
    kTaskDescParam = 7,
    kTaskDescMinVal = 8,
    kTaskExpectTime = 9,
    kTaskFailParFirst = 10,  // experience, bound money, money, score
    kTaskIncParFirst = 14,   // experience, bound money, money, score
    kTaskGroup = 18,
    kTaskEnabled = 19,
    kTaskCategory = 20,
    kTaskActivityType = 21,
    kTaskDateType = 22,
    kTaskDateParam = 23,
    kTaskTimeParam = 24,
    kTaskSignupImage = 25,
    kTaskGainEf = 26,
    kTaskDireActive = 27,
    kTaskRecommandLv = 28,
    kTaskAutoRunMask = 29,
    kTaskDoneLimit = 30,
    kTaskPublish = 31,
    kTaskScheduleVal = 32,
    kTaskClickScripts = 33,
    kTaskAppType = 34,
    kTaskShowFlyShoes = 35,
    kTaskColor = 36,
    kTaskSimpDesc = 37,
    kTaskOfflineExpFirst = 38,   // per player level, fixed part
    kTaskOfflineGoldFirst = 40,  // per player level, fixed part
    kTaskVerifyLv = 42,
};

// Task categories of column 20.
enum STaskCategory : int { tt_none = 0, tt_main = 1, tt_branch = 2, tt_activity = 3 };

constexpr int kTaskSeriesNum = 512;

class STaskCfgSetCreator : public STabConfigCreator {
public:
    STaskCfgSetCreator();
    ILogicCfg* Create() override;
};

class STaskCfgSet : public STabConfigHelper {
public:
    static STaskCfgSetCreator m_Creator;
    STaskCfgSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // The tab parse, then the series index.
    bool Reload(const ILogicCfg* previous) override;
    // The task ids of a series in row order; null for a series outside 0..511.
    const std::vector<uint32_t>* GetTaskSeriesIds(int32_t series) const;

private:
    // Appends each row's task id to its series; stops at the first series outside the index.
    void Build();

    std::vector<uint32_t> m_Series[kTaskSeriesNum];
};

// The calling core's current task table; null off the runner threads.
STaskCfgSet* SGetTaskCfgSet();
