// STaskVal: the "taskvaldesc" table, "./settings/dummy/taskvaldesc.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class STaskVal : public STabConfigHelper {
public:
    static STabTableCreator<STaskVal> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
