// SSuitUpgradeCfg: the "SuitUpgradeCfg" table, "./settings/item/suitupgradecfg.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SSuitUpgradeCfg : public STabConfigHelper {
public:
    static STabTableCreator<SSuitUpgradeCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
