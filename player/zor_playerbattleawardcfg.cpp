/*
 * Loads the battle award table; Build runs only after a successful tab load.
 */
#include "player/zor_playerbattleawardcfg.h"

SPlayerBattleAwardCreator SPlayerBattleAwardCfg::m_Creator("./settings/player/battleawardcfg.txt");

bool SPlayerBattleAwardCfg::Reload(const ILogicCfg* old) {
    return STabConfigHelper::Reload(old) && Build();
}
