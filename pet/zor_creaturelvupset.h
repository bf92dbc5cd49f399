// SCreatureLvUpSet: the "creaturelv" table, "./settings/npc/creaturelv.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SCreatureLvUpSet : public STabConfigHelper {
public:
    static STabTableCreator<SCreatureLvUpSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
