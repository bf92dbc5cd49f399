// STaskRewardWeightSet: the "taskrewardweight" table, "./settings/task/taskrewardweight.txt". It declares
// only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class STaskRewardWeightSet : public STabConfigHelper {
public:
    static STabTableCreator<STaskRewardWeightSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
