// SNpcPKRelationSet: the "NpcPKRelation" table, "./settings/npc/pkrelation.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SNpcPKRelationSet : public STabConfigHelper {
public:
    static STabTableCreator<SNpcPKRelationSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
