// SItemCompoundFlagCfg: the compound flag table "./settings/item/compoundflag.txt"
// (registered as "CompoundFlag"): the display name of each compound flag value, flag n on
// data row n. Built on the loading thread, then read-only for every world core.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "item/zor_compoundflagcfgcols.h"

class SItemCompoundFlagCfg;
using SItemCompoundFlagCfgCreator = STabTableCreator<SItemCompoundFlagCfg, &kItemCompoundFlagCols>;

class SItemCompoundFlagCfg : public STabConfigHelper {
public:
    static SItemCompoundFlagCfgCreator m_Creator;

    SItemCompoundFlagCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // The name of flag 1..row count; empty for 0 or a flag past the table.
    const char* GetFlagName(int flag) const { return flag >= 1 ? GetStr(flag - 1, kCompoundFlagName) : ""; }
};

// The calling world core's current table; null off the world threads.
SItemCompoundFlagCfg* SGetItemCompoundFlagCfg();
