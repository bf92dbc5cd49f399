// SCrtSkillDamageCfg: the "CreatureDamage" table, "./settings/npc/creaturedamage.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SCrtSkillDamageCfg : public STabConfigHelper {
public:
    static STabTableCreator<SCrtSkillDamageCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
