// SDecomposeEquipCfg: the "DecomposeEquiptCfg" table, "./settings/item/decomposeequipcfg.txt". It declares
// only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SDecomposeEquipCfg : public STabConfigHelper {
public:
    static STabTableCreator<SDecomposeEquipCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
