// SApp: the "app" table, "./settings/task/app.txt". It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SApp : public STabConfigHelper {
public:
    static STabTableCreator<SApp> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
