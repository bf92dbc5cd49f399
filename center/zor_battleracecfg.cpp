#include "center/zor_battleracecfg.h"

SIniTableCreator<SBattleRaceCfg> SBattleRaceCfg::m_Creator("./settings/task/battleracecfg.ini", "Common",
                                                           "Id");
