// SRankListSet: the "RankList" table, "./settings/task/ranklist.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SRankListSet : public STabConfigHelper {
public:
    static STabTableCreator<SRankListSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
