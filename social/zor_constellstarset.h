// SConstellStarSet: the "constellstar" table, "./settings/player/constellstar.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SConstellStarSet : public STabConfigHelper {
public:
    static STabTableCreator<SConstellStarSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
