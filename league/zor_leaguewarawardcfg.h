// SLeagueWarAwardCfg: the "LeagueWarAward" table, "./settings/task/leaguewaraward.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SLeagueWarAwardCfg : public STabConfigHelper {
public:
    static STabTableCreator<SLeagueWarAwardCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
