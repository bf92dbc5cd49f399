// SRankWrdSet: the "Rankwrd" table, "./settings/task/rankwrd.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SRankWrdSet : public STabConfigHelper {
public:
    static STabTableCreator<SRankWrdSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
