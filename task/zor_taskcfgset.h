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

private:
    // Appends each row's task id to its series; stops at the first series outside the index.
    void Build();

    std::vector<uint32_t> m_Series[kTaskSeriesNum];
};

// The calling core's current task table; null off the runner threads.
STaskCfgSet* SGetTaskCfgSet();
