// SConstellBuffSet: the "constellbuff" table, "./settings/player/constellbuff.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SConstellBuffSet : public STabConfigHelper {
public:
    static STabTableCreator<SConstellBuffSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
