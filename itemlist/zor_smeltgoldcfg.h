// SSmeltGoldCfg: the smelt-gold table "./settings/item/smeltgoldcfg.txt" (registered as
// "SmeltGoldCfg"): row n - 1 holds the n-th smelt of a day, its premium-currency price and its
// money and bound-money factors. SSmeltGoldQueryer reads the row of one smelt number. Built on the
// loading thread, then read-only for every world core.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "itemlist/zor_smeltgoldcfgcols.h"

class SSmeltGoldCfg;
using SSmeltGoldCfgCreator = STabTableCreator<SSmeltGoldCfg, &kSmeltGoldCols>;

class SSmeltGoldCfg : public STabConfigHelper {
public:
    static SSmeltGoldCfgCreator m_Creator;
    SSmeltGoldCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
};

// The calling world core's current table; null off the world threads.
SSmeltGoldCfg* SGetSmeltGoldCfg();

// The row of smelt number n (row n - 1) of the calling core's table; invalid when it is missing.
STabRowQueryer SSmeltGoldQueryer(int32_t n);
