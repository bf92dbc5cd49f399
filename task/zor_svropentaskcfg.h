// SSvrOpenTaskCfg: the "SvrOpenTask" table, "./settings/task/svropentask.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SSvrOpenTaskCfg : public STabConfigHelper {
public:
    static STabTableCreator<SSvrOpenTaskCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
