// SRcTaskSet: the "TaskRecommend" table, "./settings/task/recommend.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SRcTaskSet : public STabConfigHelper {
public:
    static STabTableCreator<SRcTaskSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
