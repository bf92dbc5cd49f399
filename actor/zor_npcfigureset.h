// SNpcFigureSet: the "NpcFigure" table, "./settings/npc/npcfigures.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SNpcFigureSet : public STabConfigHelper {
public:
    static STabTableCreator<SNpcFigureSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
