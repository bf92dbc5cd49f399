#include "npc/zor_npcanicfgset.h"

const SNpcAnimationNameSet* SGetNpcAnimationNameSet() {
    const SNpcAniCfgSet* table = SGetAniCfgSet();
    return table != nullptr ? &table->GetNameSet() : nullptr;
}
