// SCrtFightAwardCfg: the "CreatureFightAward" table, "./settings/npc/creaturefightaward.txt". It declares
// only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SCrtFightAwardCfg : public STabConfigHelper {
public:
    static STabTableCreator<SCrtFightAwardCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
