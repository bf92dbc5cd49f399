#include "actor/zor_npcfigureset.h"

STabTableCreator<SNpcFigureSet> SNpcFigureSet::m_Creator("./settings/npc/npcfigures.txt");
