// SItemInlayArrange: the "ItemInlay" table, "./settings/item/inlay.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SItemInlayArrange : public STabConfigHelper {
public:
    static STabTableCreator<SItemInlayArrange> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
