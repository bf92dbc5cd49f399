// SVIPCfg: the "vipcfg" table, "./settings/ib/vipdesc.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SVIPCfg : public STabConfigHelper {
public:
    static STabTableCreator<SVIPCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
