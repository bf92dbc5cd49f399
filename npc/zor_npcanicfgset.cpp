#include "npc/zor_npcanicfgset.h"

SOwnTableCreator<SNpcAniCfgSet> g_AniCfgCreator;
