#include "pet/zor_rideevolutioncfg.h"

STabTableCreator<SRideEvolutionCfg> SRideEvolutionCfg::m_Creator("./settings/npc/rideevolution.txt");
