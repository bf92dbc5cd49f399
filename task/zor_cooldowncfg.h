// SCoolDownCfg: the "CoolDownCfg" table, "./settings/player/cooldowncfg.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SCoolDownCfg : public STabConfigHelper {
public:
    static STabTableCreator<SCoolDownCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
