/*
 * Defines the creator that ties the table class to its file.
 */
#include "actor/zor_npcpkrelationset.h"

STabTableCreator<SNpcPKRelationSet> SNpcPKRelationSet::m_Creator("./settings/npc/pkrelation.txt");
