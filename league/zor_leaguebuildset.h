// SLeagueBuildSet: the "LeagueBuild" table, "./settings/task/leaguebuild.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SLeagueBuildSet : public STabConfigHelper {
public:
    static STabTableCreator<SLeagueBuildSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
