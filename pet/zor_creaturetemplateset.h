// SCreatureTemplateSet: the "creature" table, "./settings/npc/creature.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SCreatureTemplateSet : public STabConfigHelper {
public:
    static STabTableCreator<SCreatureTemplateSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
