// SNpcTemplateSet: the "NpcTemplate" table, "./settings/npc/npctemplate.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SNpcTemplateSet : public STabConfigHelper {
public:
    static STabTableCreator<SNpcTemplateSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
