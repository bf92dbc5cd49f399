// SLeagueTaskSet: the "LeagueTask" table, "./settings/task/leaguetask.txt". It declares only the column "Id",
// which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SLeagueTaskSet : public STabConfigHelper {
public:
    static STabTableCreator<SLeagueTaskSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
