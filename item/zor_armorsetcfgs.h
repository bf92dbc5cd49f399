// SArmorsetCfgs: the "armorset" table, "./settings/item/armorset.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SArmorsetCfgs : public STabConfigHelper {
public:
    static STabTableCreator<SArmorsetCfgs> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
