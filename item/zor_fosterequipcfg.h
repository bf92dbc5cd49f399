// SFosterEquipCfg: the "FosterEquiptCfg" table, "./settings/item/fosterequipcfg.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SFosterEquipCfg : public STabConfigHelper {
public:
    static STabTableCreator<SFosterEquipCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
