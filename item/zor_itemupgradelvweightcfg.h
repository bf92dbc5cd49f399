// SItemUpgradeLvWeightCfg: the "enhance_weight" table, "./settings/item/enhance_weight.txt". It declares only
// the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SItemUpgradeLvWeightCfg : public STabConfigHelper {
public:
    static STabTableCreator<SItemUpgradeLvWeightCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
