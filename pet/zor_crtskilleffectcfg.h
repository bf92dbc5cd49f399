// SCrtSkillEffectCfg: the "CreatureSkillEffect" table, "./settings/npc/creatureskilleffect.txt". It declares
// only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SCrtSkillEffectCfg : public STabConfigHelper {
public:
    static STabTableCreator<SCrtSkillEffectCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
