// SRandTaskSet: the "TaskRand" table, "./settings/task/randtask.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SRandTaskSet : public STabConfigHelper {
public:
    static STabTableCreator<SRandTaskSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
