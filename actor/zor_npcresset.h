// SNpcResSet: the "NpcRes" table, the figure resources of the actors. Its build reads
// "./settings/npc/res/figuredesc.txt", "./settings/npc/npcfigures.txt" whole and needs the
// tables "Anicfgs", "NpcFigure" built before it; the owning code builds its content from
// them. Read-only once loaded; each core reads its current copy through its table list.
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
