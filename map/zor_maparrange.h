// SMapArrange: the "MapArrange" table, "./settings/map/maparrange.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SMapArrange : public STabConfigHelper {
public:
    static STabTableCreator<SMapArrange> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
