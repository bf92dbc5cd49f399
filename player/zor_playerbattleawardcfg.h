// SPlayerBattleAwardCfg: the "BattleAwardCfg" table, "./settings/player/battleawardcfg.txt". It declares only
// the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SPlayerBattleAwardCfg : public STabConfigHelper {
public:
    static STabTableCreator<SPlayerBattleAwardCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
