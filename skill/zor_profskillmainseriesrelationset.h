// SProfSkillMainSeriesRelationSet: the "ProfSeriesSkill" table, "./settings/skill/profseriesskill.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SProfSkillMainSeriesRelationSet : public STabConfigHelper {
public:
    static STabTableCreator<SProfSkillMainSeriesRelationSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
