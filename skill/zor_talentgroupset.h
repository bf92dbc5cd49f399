// STalentGroupSet: the "TalentGroup" table, "./settings/skill/talentgroup.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class STalentGroupSet : public STabConfigHelper {
public:
    static STabTableCreator<STalentGroupSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
