// SCoolDownCfg: the cooldown table "./settings/player/cooldowncfg.txt" (registered as
// "CoolDownCfg"), row id - 1 for cooldown id: its name for the game log, the status that reports
// its remaining time when a player enters a world, the status that clears it (whose precondition
// decides whether a clear is allowed) and the two numbers of its rising premium-currency price.
// Built on the loading thread, then read-only for every world core.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "task/zor_cooldowncfgcols.h"

class SCoolDownCfg;
using SCoolDownCreator = STabTableCreator<SCoolDownCfg, &kCoolDownCols>;

class SCoolDownCfg : public STabConfigHelper {
public:
    static SCoolDownCreator m_Creator;
    SCoolDownCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
};

// The calling world core's current table; null off the world threads.
SCoolDownCfg* SGetCoolDownCfg();

// Row id - 1 of the calling core's table; invalid for id 0, an id past the table or no table.
STabRowQueryer SCoolDownCfgQueryer(uint32_t id);
