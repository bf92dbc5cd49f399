// SNpcDropSet: the "NpcDrop" table, "./settings/npc/npcdrop.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SNpcDropSet : public STabConfigHelper {
public:
    static STabTableCreator<SNpcDropSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
