// SObjTemplateSet: the "obj" table, "./settings/item/obj.txt". So far it declares only the column
// "Id", which loading needs; the owning code adds its columns and look-ups.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SObjTemplateSet : public STabConfigHelper {
public:
    using STabConfigHelper::STabConfigHelper;
};

extern STabTableCreator<SObjTemplateSet> g_ObjTemplateCreator;
