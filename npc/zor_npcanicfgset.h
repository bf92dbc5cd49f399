// SNpcAniCfgSet: the "Anicfgs" table, the animation groups and names of the actors. Its build reads
// "./settings/npc/res/anigroup.txt", "./settings/npc/res/aniname.txt" whole and keeps only their size.
// SNpcAnimationNameSet: the names of the act ids, held inside the table.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgfileset.h"

class SNpcAnimationNameSet {};

class SNpcAniCfgSet : public SCfgFileSet {
public:
    SNpcAniCfgSet()
        : SCfgFileSet({"./settings/npc/res/anigroup.txt", "./settings/npc/res/aniname.txt"}, {}) {}

    const SNpcAnimationNameSet& GetNameSet() const { return m_NameSet; }

private:
    SNpcAnimationNameSet m_NameSet;
};

// The calling world core's current table, and the name set inside it; null off the world
// threads or without the table.
SNpcAniCfgSet* SGetAniCfgSet();
const SNpcAnimationNameSet* SGetNpcAnimationNameSet();
