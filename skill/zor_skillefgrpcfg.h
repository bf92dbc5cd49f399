// SSkillEfGrpCfg: the "SkillEffectGroup" table, "./settings/skill/skilleffectgroup.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SSkillEfGrpCfg : public STabConfigHelper {
public:
    static STabTableCreator<SSkillEfGrpCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
