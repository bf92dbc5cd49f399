/*
 * Defines the table's static creator and binds it to its settings file.
 */
#include "pet/zor_creaturelvupset.h"

STabTableCreator<SCreatureLvUpSet> SCreatureLvUpSet::m_Creator("./settings/npc/creaturelv.txt");
