/*
 * Binds the table's file to the one key it declares.
 */
#include "player/zor_playercfg2.h"

SIniTableCreator<SPlayerCfg2> SPlayerCfg2::m_Creator("./settings/player/playercfg2.ini", "PlayerCommonVar",
                                                     "game_branch");
