// SArmorMappingCfg: the "armormapping" table, "./settings/item/armormapping.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SArmorMappingCfg : public STabConfigHelper {
public:
    static STabTableCreator<SArmorMappingCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
