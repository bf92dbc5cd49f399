// SFatigueSet: the fatigue table "./settings/player/fatigue.txt" (registered as "FatigueCfg"), row =
// player level - 1, three columns: the points given per day, the give limit and the hour of the
// day of the daily refill. Built on the loading thread, then read-only for every world core.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "player/zor_fatiguesetcols.h"

class SFatigueSet;
using SFatigueSetCreator = STabTableCreator<SFatigueSet, &kFatigueCols>;

class SFatigueSet : public STabConfigHelper {
public:
    static SFatigueSetCreator m_Creator;

    SFatigueSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // The tab load, then Varify.
    bool Reload(const ILogicCfg* old) override;
    // Nothing to check beyond the tab load. Always true.
    bool Varify() { return true; }
    // The row of a player level (row level - 1); invalid for a level without a row.
    STabRowQueryer SFatigueQueryer(int32_t level) const { return GetIdRow(level > 0 ? uint32_t(level) : 0); }
};

// The calling world core's current table; null off the world threads.
SFatigueSet* SGetFatigueSet();
