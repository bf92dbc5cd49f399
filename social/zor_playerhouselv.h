// SPlayerHouseLv: the "houselv" table, "./settings/player/houselv.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SPlayerHouseLv : public STabConfigHelper {
public:
    static STabTableCreator<SPlayerHouseLv> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
