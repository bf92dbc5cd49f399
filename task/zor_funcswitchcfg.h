// SFuncSwitchCfg: the function switch table "./settings/player/funcswitchcfg.txt" (registered
// as "FuncSwitch"), row n - 1 for switch n: its number, the description the game-master listing
// prints and whether the client is told the switch's state. The switches themselves are bits of
// the center's shared data (SIsEnableGlobalFuncSwitch); their numbers are the script constants
// funcswitch_* (script/zor_scriptconsts.h). Built on the loading thread, then read-only for
// every world core.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "task/zor_funcswitchcfgcols.h"

class SFuncSwitchCfg;
using SFuncSwitchCfgCreator = STabTableCreator<SFuncSwitchCfg, &kFuncSwitchCols>;

class SFuncSwitchCfg : public STabConfigHelper {
public:
    static SFuncSwitchCfgCreator m_Creator;
    SFuncSwitchCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
};

// The calling world core's current table; null off the world threads.
SFuncSwitchCfg* SGetFuncSwitchCfg();

// Row n - 1 of the calling core's table; invalid for switch 0, a switch past the table or no table.
STabRowQueryer SFuncSwitchQueryer(uint32_t id);
