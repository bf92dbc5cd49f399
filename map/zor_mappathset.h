// SMapPathSet: the "PathSet" table, "./settings/map/pathset.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SMapPathSet : public STabConfigHelper {
public:
    static STabTableCreator<SMapPathSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
