#include "actor/zor_npccfg.h"

SIniTableCreator<SNpcCfg> SNpcCfg::m_Creator("./settings/npc/npccfg.ini", "Common", "Id");
