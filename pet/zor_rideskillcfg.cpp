/*
 * Defines the static creator that ties SRideSkillCfg to its settings path.
 */
#include "pet/zor_rideskillcfg.h"

STabTableCreator<SRideSkillCfg> SRideSkillCfg::m_Creator("./settings/npc/rideskill.txt");
