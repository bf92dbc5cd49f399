#include "npc/zor_npcmotionset.h"

SOwnTableCreator<SNpcMotionSet> SNpcMotionSet::m_Creator;
