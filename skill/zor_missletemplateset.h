// SMissleTemplateSet: the "MissleTemplate" table, "./settings/skill/missletemplate.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SMissleTemplateSet : public STabConfigHelper {
public:
    static STabTableCreator<SMissleTemplateSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
