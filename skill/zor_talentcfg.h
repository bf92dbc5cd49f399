// STalentCfg: the "Talent" table, "./settings/skill/talent.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class STalentCfg : public STabConfigHelper {
public:
    static STabTableCreator<STalentCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
