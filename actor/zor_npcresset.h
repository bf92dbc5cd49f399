// SNpcResSet: the "NpcRes" table, the figure resources of the actors. Its build reads
// "./settings/npc/res/figuredesc.txt", "./settings/npc/npcfigures.txt" whole, keeping only their size, and
// needs the tables "Anicfgs", "NpcFigure" built before it.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgfileset.h"

class SNpcResSet : public SCfgFileSet {
public:
    SNpcResSet()
        : SCfgFileSet({"./settings/npc/res/figuredesc.txt", "./settings/npc/npcfigures.txt"},
                      {"Anicfgs", "NpcFigure"}) {}
};

// The calling world core's current table; null off the world threads or without it.
SNpcResSet* SGetNpcResSet();
