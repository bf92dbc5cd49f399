/*
 * Binds SSkillLvInfoSet to its tab file through one static creator.
 */
#include "skill/zor_skilllvinfoset.h"

STabTableCreator<SSkillLvInfoSet> SSkillLvInfoSet::m_Creator("./settings/skill/skilllevel.txt");
