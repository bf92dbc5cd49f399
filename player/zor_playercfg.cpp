#include "player/zor_playercfg.h"

SIniTableCreator<SPlayerCfg> SPlayerCfg::m_Creator("./settings/player/playercfg.ini", "Common", "Id");
