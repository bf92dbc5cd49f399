// SStatusTemplateSet: the "NpcStatus" table, "./settings/skill/status.txt". It declares only the column "Id",
// which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SStatusTemplateSet : public STabConfigHelper {
public:
    static STabTableCreator<SStatusTemplateSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
