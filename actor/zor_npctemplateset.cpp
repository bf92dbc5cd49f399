#include "actor/zor_npctemplateset.h"

STabTableCreator<SNpcTemplateSet> SNpcTemplateSet::m_Creator("./settings/npc/npctemplate.txt");
