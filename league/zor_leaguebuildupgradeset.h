// SLeagueBuildUpgradeSet: the "LeagueBuildUpgrade" table, "./settings/task/leaguebuildupgrade.txt". It
// declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SLeagueBuildUpgradeSet : public STabConfigHelper {
public:
    static STabTableCreator<SLeagueBuildUpgradeSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
