// SInstanListCfg: the "instanlist" table, "./settings/task/instanlist.txt". It declares only the column "Id",
// which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SInstanListCfg : public STabConfigHelper {
public:
    static STabTableCreator<SInstanListCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
