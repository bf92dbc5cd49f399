#include "league/zor_leaguecfg.h"

SIniTableCreator<SLeagueCfg> SLeagueCfg::m_Creator("./settings/task/leaguecfg.ini", "Common", "Id");
