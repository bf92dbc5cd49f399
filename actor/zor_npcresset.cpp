#include "actor/zor_npcresset.h"

SOwnTableCreator<SNpcResSet> g_NpcRepresetSetCreator;
