#include "pet/zor_creaturecfg.h"

SIniTableCreator<SCreatureCfg> SCreatureCfg::m_Creator("./settings/npc/creaturecfg.ini", "Common", "Id");
