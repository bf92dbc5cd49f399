// SNpcMotionSet: the "MotionCfg" table, the motions of the actor figures. Its build reads
// "./settings/npc/npcfigures.txt", "./settings/npc/motion/moveline.sct" whole, keeping only their size, and
// needs the table "Anicfgs" built before it.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgfileset.h"

class SNpcMotionSet : public SCfgFileSet {
public:
    SNpcMotionSet()
        : SCfgFileSet({"./settings/npc/npcfigures.txt", "./settings/npc/motion/moveline.sct"}, {"Anicfgs"}) {}
};

// The calling world core's current table; null off the world threads or without it.
SNpcMotionSet* GetNpcMotionSet();
