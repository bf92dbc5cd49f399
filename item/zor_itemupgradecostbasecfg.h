// SItemUpgradeCostBaseCfg: the "enhance_base" table, "./settings/item/enhance_base.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SItemUpgradeCostBaseCfg : public STabConfigHelper {
public:
    static STabTableCreator<SItemUpgradeCostBaseCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
