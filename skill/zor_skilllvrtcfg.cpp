/*
 * Binds SSkillLvRtCfg to its tab file through one static creator.
 */
#include "skill/zor_skilllvrtcfg.h"

STabTableCreator<SSkillLvRtCfg> SSkillLvRtCfg::m_Creator("./settings/skill/skllrtcfg.txt");
