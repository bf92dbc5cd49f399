#include "player/zor_playerbattleawardcfg.h"

STabTableCreator<SPlayerBattleAwardCfg> SPlayerBattleAwardCfg::m_Creator(
    "./settings/player/battleawardcfg.txt");
