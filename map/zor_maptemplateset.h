// SMapTemplateSet: the "MapTemplate" table, "./settings/map/maptemplate.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SMapTemplateSet : public STabConfigHelper {
public:
    static STabTableCreator<SMapTemplateSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
