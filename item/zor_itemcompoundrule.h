// SItemCompoundRule: the "ItemCompund" table, "./settings/item/compound.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SItemCompoundRule : public STabConfigHelper {
public:
    static STabTableCreator<SItemCompoundRule> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
