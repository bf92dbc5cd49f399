// SInstanceChoice: the "InstanceChoice" table, "./settings/map/instancechoice.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SInstanceChoice : public STabConfigHelper {
public:
    static STabTableCreator<SInstanceChoice> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
