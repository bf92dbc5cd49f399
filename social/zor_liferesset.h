// SLifeResSet: the "lifeskillsource" table, "./settings/skill/lifeskillsource.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SLifeResSet : public STabConfigHelper {
public:
    static STabTableCreator<SLifeResSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
