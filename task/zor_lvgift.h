// SLGift: the level gift table "./settings/task/lvgift.txt" (registered as "lvgift"): per row a
// player level and up to eight gift items, each an item template text "%d,%d,%d,%d" and a count.
// The table keeps an index from level to row, rebuilt on every load; the last row of a level
// wins. Built on the loading thread, then read-only for every world core.
#pragma once

#include <cstdint>
#include <map>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "task/zor_lvgiftcols.h"

class SLGift;
using SLGiftCreator = STabTableCreator<SLGift, &kLGiftCols>;

class SLGift : public STabConfigHelper {
public:
    static SLGiftCreator m_Creator;
    SLGift(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // The tab parse, then the level index.
    bool Reload(const ILogicCfg* previous) override;
    // The gift row of a level; -1 for a level without one.
    int32_t GetLvGifts(int32_t level) const;
    // Gift k (0..7) of a row: its template text ("" when missing) and its count.
    const char* GetItem(int32_t row, int32_t k) const {
        return GetStr(row, kLGiftItemFirst + kLGiftItemCols * k);
    }
    int32_t GetItemCnt(int32_t row, int32_t k) const {
        return GetInt(row, kLGiftItemFirst + kLGiftItemCols * k + 1);
    }

private:
    void Build();

    std::map<int32_t, int32_t> m_LvRows;
};

// The calling world core's current table; null off the world threads.
SLGift* SGetLvGiftCfg();
