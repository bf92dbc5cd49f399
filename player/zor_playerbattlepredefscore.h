// SPlayerBattlePredefScore: the "BattlePredefScoreCfg" table, "./settings/player/battlepredef.txt". It
// declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SPlayerBattlePredefScore : public STabConfigHelper {
public:
    static STabTableCreator<SPlayerBattlePredefScore> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
