// SRideSuperAttrCfg: the "ridesuperattr" table, "./settings/npc/ridesuperattr.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SRideSuperAttrCfg : public STabConfigHelper {
public:
    static STabTableCreator<SRideSuperAttrCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
