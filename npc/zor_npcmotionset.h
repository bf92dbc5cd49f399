// SNpcMotionSet: the "MotionCfg" table, the motions of the actor figures. So far its build only reads
// "./settings/npc/npcfigures.txt", "./settings/npc/motion/moveline.sct" whole and needs the tables "Anicfgs"
// built before it; the owning code builds its content from them. Read-only once loaded; each core reads its
// current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_cfgfileset.h"

class SNpcMotionSet : public SCfgFileSet {
public:
    static SOwnTableCreator<SNpcMotionSet> m_Creator;

    SNpcMotionSet()
        : SCfgFileSet({"./settings/npc/npcfigures.txt", "./settings/npc/motion/moveline.sct"}, {"Anicfgs"}) {}
};
