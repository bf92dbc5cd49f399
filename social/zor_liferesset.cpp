/*
 * Defines the creator that ties SLifeResSet to its table file.
 */
#include "social/zor_liferesset.h"

STabTableCreator<SLifeResSet> SLifeResSet::m_Creator("./settings/skill/lifeskillsource.txt");
