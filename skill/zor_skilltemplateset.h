// SSkillTemplateSet: the "SkillTemplate" table, "./settings/skill/skilltemplate.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SSkillTemplateSet : public STabConfigHelper {
public:
    static STabTableCreator<SSkillTemplateSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
