// SNpcResSet: the "NpcRes" table, the figure resources of the actors. So far its build only reads
// "./settings/npc/res/figuredesc.txt", "./settings/npc/npcfigures.txt" whole and needs the tables "Anicfgs",
// "NpcFigure" built before it; the owning code builds its content from them. Read-only once loaded; each core
// reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_cfgfileset.h"

class SNpcResSet : public SCfgFileSet {
public:
    SNpcResSet()
        : SCfgFileSet({"./settings/npc/res/figuredesc.txt", "./settings/npc/npcfigures.txt"},
                      {"Anicfgs", "NpcFigure"}) {}
};

extern SOwnTableCreator<SNpcResSet> g_NpcRepresetSetCreator;
