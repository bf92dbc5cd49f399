// SRandomTasktCfg: the random task boards "./settings/task/randomtask.txt" (registered as
// "randomtask"), row board id - 1: the task values that hold a board's refresh time and drawn
// number, the task that gates it and counts the tasks taken, and up to four level bands with
// their random ranges. Built on the loading thread, then read-only for every core.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "task/zor_randomtaskcfgcols.h"

class SRandomTasktCfg;
using SRandomTasktCfgCreator = STabTableCreator<SRandomTasktCfg, &kRandomTaskCols>;

class SRandomTasktCfg : public STabConfigHelper {
public:
    static SRandomTasktCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;

    bool HasBoard(uint32_t board) const { return board >= 1 && board <= uint32_t(GetRowNum()); }
    // Column col of a board; 0 for a board outside the table.
    int32_t GetBoardInt(uint32_t board, int col) const;
    // The random range of the board's first band with min <= level < max; a band whose range
    // is 0 ends the search. 0 when no band holds the level.
    uint32_t GetBandRange(uint32_t board, int32_t level) const;
};

// The calling core's current table; null off the runner threads.
SRandomTasktCfg* SGetRandomTaskCfg();
