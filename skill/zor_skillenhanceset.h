// SSkillEnhanceSet: the "SkillEnhance" table, "./settings/skill/skillenhance.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SSkillEnhanceSet : public STabConfigHelper {
public:
    static STabTableCreator<SSkillEnhanceSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
