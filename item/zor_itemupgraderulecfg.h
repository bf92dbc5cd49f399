// SItemUpgradeRuleCfg: the "enhance_rule" table, "./settings/item/enhance_rule.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SItemUpgradeRuleCfg : public STabConfigHelper {
public:
    static STabTableCreator<SItemUpgradeRuleCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
