// SItemCompoundFlagCfg: the "CompoundFlag" table, "./settings/item/compoundflag.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SItemCompoundFlagCfg : public STabConfigHelper {
public:
    static STabTableCreator<SItemCompoundFlagCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
