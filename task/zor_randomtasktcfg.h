// SRandomTasktCfg: the "randomtask" table, "./settings/task/randomtask.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SRandomTasktCfg : public STabConfigHelper {
public:
    static STabTableCreator<SRandomTasktCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
