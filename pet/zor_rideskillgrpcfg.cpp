/*
 * Defines the static creator that ties SRideSkillGrpCfg to its settings path.
 */
#include "pet/zor_rideskillgrpcfg.h"

STabTableCreator<SRideSkillGrpCfg> SRideSkillGrpCfg::m_Creator("./settings/npc/rideskillgroup.txt");
