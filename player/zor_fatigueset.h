// SFatigueSet: the "FatigueCfg" table, "./settings/player/fatigue.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SFatigueSet : public STabConfigHelper {
public:
    static STabTableCreator<SFatigueSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
