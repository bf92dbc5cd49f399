// SInstanceCleanCfg: the "InstanceClean" table, "./settings/map/instanceclean.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SInstanceCleanCfg : public STabConfigHelper {
public:
    static STabTableCreator<SInstanceCleanCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
