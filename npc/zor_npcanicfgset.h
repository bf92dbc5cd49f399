// SNpcAniCfgSet: the "Anicfgs" table, the animation groups and names of the actors. So far its build only
// reads
// "./settings/npc/res/anigroup.txt", "./settings/npc/res/aniname.txt" whole; the owning code builds its
// content from them. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_cfgfileset.h"

class SNpcAniCfgSet : public SCfgFileSet {
public:
    SNpcAniCfgSet()
        : SCfgFileSet({"./settings/npc/res/anigroup.txt", "./settings/npc/res/aniname.txt"}, {}) {}
};

extern SOwnTableCreator<SNpcAniCfgSet> g_AniCfgCreator;
