/*
 * Defines the talent group table's static creator from its file path.
 */
#include "skill/zor_talentgroupset.h"

STabTableCreator<STalentGroupSet> STalentGroupSet::m_Creator("./settings/skill/talentgroup.txt");
