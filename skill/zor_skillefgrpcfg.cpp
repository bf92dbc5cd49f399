/*
 * Defines the static creator that binds the class to its table path.
 */
#include "skill/zor_skillefgrpcfg.h"

STabTableCreator<SSkillEfGrpCfg> SSkillEfGrpCfg::m_Creator("./settings/skill/skilleffectgroup.txt");
