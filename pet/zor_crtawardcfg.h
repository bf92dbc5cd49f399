// SCrtAwardCfg: the "CreatureAward" table, "./settings/npc/creatureaward.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SCrtAwardCfg : public STabConfigHelper {
public:
    static STabTableCreator<SCrtAwardCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
