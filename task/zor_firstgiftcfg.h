// SFirstGiftCfg: the first-charge gift table "./settings/player/firstgift.txt" (registered as
// "firstgift"): row p holds the gift of profession p, up to nine items, each a template text
// "%d,%d,%d,%d" and a count. Built on the loading thread, then read-only for every core.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "task/zor_firstgiftcfgcols.h"

class SFirstGiftCfg;
using SFirstGiftCfgCreator = STabTableCreator<SFirstGiftCfg, &kFirstGiftCols>;

class SFirstGiftCfg : public STabConfigHelper {
public:
    static SFirstGiftCfgCreator m_Creator;
    SFirstGiftCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // Gift item k (0..8) of a row: its template text ("" when missing) and its count.
    const char* GetGoodsName(int32_t row, int32_t k) const {
        const char* text = GetStr(row, kFirstGiftGoodsName0 + kFirstGiftItemCols * k);
        return text != nullptr ? text : "";
    }
    int32_t GetGoodsNum(int32_t row, int32_t k) const { return GetInt(row, kFirstGiftGoodsNum0 + kFirstGiftItemCols * k); }
};

// The calling core's current table; null off the runner threads.
SFirstGiftCfg* SGetFirstGiftCfg();
