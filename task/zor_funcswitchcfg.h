// SFuncSwitchCfg: the "FuncSwitch" table, "./settings/player/funcswitchcfg.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SFuncSwitchCfg : public STabConfigHelper {
public:
    static STabTableCreator<SFuncSwitchCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
