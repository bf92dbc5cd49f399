// SLeagueSkillUpSet: the "LeagueSkillUpCost" table, "./settings/task/leagueskillupcostcfg.txt". It declares
// only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SLeagueSkillUpSet : public STabConfigHelper {
public:
    static STabTableCreator<SLeagueSkillUpSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
