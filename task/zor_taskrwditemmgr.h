// The task reward item tables "taskrewarditem1".."taskrewarditem10"
// ("./settings/task/taskrewarditem%d.txt", only the files that open are registered): each row a
// winners' and a losers' item with their weights and banner marks, for weighted draws such as
// the league war award. SGlobalRegTaskRwdCfg registers them at start-up (main thread);
// STaskRwdItemMgr, a member of each world core's table list, holds that core's readers and the
// weight totals of the tables they read, recounted whenever a reader has taken a new table.
// A manager is used on its core's thread only.
#pragma once

#include <cstdint>

#include "config/zor_cfgfamily.h"
#include "task/zor_taskrwditemmgrcols.h"

constexpr int kTaskRwdItems = 10;

// Every member declares the columns of kTaskRwdItemCols.
using STaskRwdItemSetCreator = STabTableCreator<STabConfigHelper, &kTaskRwdItemCols>;
extern STaskRwdItemSetCreator g_TaskRwdItemSetCreator[kTaskRwdItems];

// Members whose file opens, missing numbers skipped; first load pass. 0 when a registration
// is refused.
int SGlobalRegTaskRwdCfg();

// Names without a registered table stay out of the reader map.
class STaskRwdItemMgr : public SCfgFamilyReaders {
public:
    STaskRwdItemMgr() : SCfgFamilyReaders("taskrewarditem%d", 1, kTaskRwdItems, false) {}

    // Table k (1..10) has a reader.
    bool IsValidTaskRwdItem(int32_t k) const { return Table(k) != nullptr; }
    // Rows of table k; 0 for k outside 1..10 or no table.
    int32_t GetTaskRwdItemNum(int32_t k) const;
    // Row rowId - 1 of table k; invalid for k outside 1..10, row 0 or past the rows, or no table.
    STabRowQueryer GetTaskRwdItemInfo(int32_t k, uint32_t rowId) const;
    // The sums of the winners' and the losers' weights of table k's current rows; 0 for k
    // outside 1..10 or no table.
    int32_t GetWinTotalWeight(int32_t k) const { return Totals(k).win; }
    int32_t GetLoseTotalWeight(int32_t k) const { return Totals(k).lose; }

private:
    struct STotals {
        const ILogicCfg* table = nullptr;  // the table they were summed from
        int32_t win = 0;
        int32_t lose = 0;
    };
    const STabConfigHelper* Table(int32_t k) const;
    // Table k's totals, summed again when its reader holds another table than last time.
    const STotals& Totals(int32_t k) const;

    mutable STotals m_Totals[kTaskRwdItems];
};

// The calling world core's manager; null off the world threads.
STaskRwdItemMgr* SGetTaskRwdItemMgr();
