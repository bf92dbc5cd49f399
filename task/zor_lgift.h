// SLGift: the "lvgift" table, "./settings/task/lvgift.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SLGift : public STabConfigHelper {
public:
    static STabTableCreator<SLGift> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
