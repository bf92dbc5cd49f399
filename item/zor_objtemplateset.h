// SObjTemplateSet: the "obj" table, "./settings/item/obj.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SObjTemplateSet : public STabConfigHelper {
public:
    using STabConfigHelper::STabConfigHelper;
};

extern STabTableCreator<SObjTemplateSet> g_ObjTemplateCreator;
