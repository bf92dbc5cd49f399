// SPowerTemplateCfg: the "PowerTemplateCfg" table, "./settings/npc/powertemplatecfg.txt". It declares only
// the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SPowerTemplateCfg : public STabConfigHelper {
public:
    static STabTableCreator<SPowerTemplateCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
