// SLotteryCfg: the "LotteryCfg" table, "./settings/item/lotterycfg.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SLotteryCfg : public STabConfigHelper {
public:
    static STabTableCreator<SLotteryCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
