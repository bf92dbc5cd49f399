/*
 * Ties the achievement table's creator to the path it loads.
 */
#include "player/zor_playerachievecfg.h"

SPlayerAchieveCreator SPlayerAchieveCfg::m_Creator("./settings/player/achievement.txt");
