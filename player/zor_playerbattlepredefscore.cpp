#include "player/zor_playerbattlepredefscore.h"

STabTableCreator<SPlayerBattlePredefScore> SPlayerBattlePredefScore::m_Creator(
    "./settings/player/battlepredef.txt");
