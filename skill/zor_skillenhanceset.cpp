/*
 * Defines the static creator that binds the class to its table path.
 */
#include "skill/zor_skillenhanceset.h"

STabTableCreator<SSkillEnhanceSet> SSkillEnhanceSet::m_Creator("./settings/skill/skillenhance.txt");
