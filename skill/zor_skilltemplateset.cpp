/*
 * Defines the static creator that holds the skill template table's path.
 */
#include "skill/zor_skilltemplateset.h"

STabTableCreator<SSkillTemplateSet> SSkillTemplateSet::m_Creator("./settings/skill/skilltemplate.txt");
