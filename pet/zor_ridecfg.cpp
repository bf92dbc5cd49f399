#include "pet/zor_ridecfg.h"

STabTableCreator<SRideCfg> SRideCfg::m_Creator("./settings/npc/ride.txt");
