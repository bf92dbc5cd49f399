// SSkillLvInfoSet: the "SkillLevel" table, "./settings/skill/skilllevel.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SSkillLvInfoSet : public STabConfigHelper {
public:
    static STabTableCreator<SSkillLvInfoSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
