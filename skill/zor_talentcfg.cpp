/*
 * Defines the talent table's static creator, constructed with its file path.
 */
#include "skill/zor_talentcfg.h"

STabTableCreator<STalentCfg> STalentCfg::m_Creator("./settings/skill/talent.txt");
