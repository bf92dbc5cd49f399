// SAttrGroupCfg: the "AttrGroupCfg" table, "./settings/item/attrgroupcfg.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SAttrGroupCfg : public STabConfigHelper {
public:
    static STabTableCreator<SAttrGroupCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
