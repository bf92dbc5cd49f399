// SPlayerAchieveCfg: the "achievement" table, "./settings/player/achievement.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SPlayerAchieveCfg : public STabConfigHelper {
public:
    static STabTableCreator<SPlayerAchieveCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
