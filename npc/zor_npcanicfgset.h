// SNpcAniCfgSet: the "Anicfgs" table, the animation groups and names of the actors. Its build reads
// "./settings/npc/res/anigroup.txt", "./settings/npc/res/aniname.txt" whole and keeps only their size.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_cfgfileset.h"

class SNpcAniCfgSet : public SCfgFileSet {
public:
    SNpcAniCfgSet()
        : SCfgFileSet({"./settings/npc/res/anigroup.txt", "./settings/npc/res/aniname.txt"}, {}) {}
};

extern SOwnTableCreator<SNpcAniCfgSet> g_AniCfgCreator;
