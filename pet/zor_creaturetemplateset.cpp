/*
 * Binds the table's creator to the path it loads from.
 */
#include "pet/zor_creaturetemplateset.h"

STabTableCreator<SCreatureTemplateSet> SCreatureTemplateSet::m_Creator("./settings/npc/creature.txt");
