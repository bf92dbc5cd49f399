// SPlantSet: the "PlantTemplate" table, "./settings/player/plant.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SPlantSet : public STabConfigHelper {
public:
    static STabTableCreator<SPlantSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
