// SConstellationSet: the "constellation" table, "./settings/player/constellation.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SConstellationSet : public STabConfigHelper {
public:
    static STabTableCreator<SConstellationSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
