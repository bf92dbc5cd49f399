/*
 * Defines the static creator that ties SRideSpecialSkillCfg to its settings path.
 */
#include "pet/zor_ridespecialskillcfg.h"

STabTableCreator<SRideSpecialSkillCfg> SRideSpecialSkillCfg::m_Creator("./settings/npc/ridespecialskill.txt");
