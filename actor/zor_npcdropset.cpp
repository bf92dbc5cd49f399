#include "actor/zor_npcdropset.h"

STabTableCreator<SNpcDropSet> SNpcDropSet::m_Creator("./settings/npc/npcdrop.txt");
