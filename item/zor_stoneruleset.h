// SStoneRuleSet: the "stonerule" table, "./settings/item/stonerule.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SStoneRuleSet : public STabConfigHelper {
public:
    static STabTableCreator<SStoneRuleSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
