#include "player/zor_fatigueset.h"

STabTableCreator<SFatigueSet> SFatigueSet::m_Creator("./settings/player/fatigue.txt");
