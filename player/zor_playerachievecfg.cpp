#include "player/zor_playerachievecfg.h"

STabTableCreator<SPlayerAchieveCfg> SPlayerAchieveCfg::m_Creator("./settings/player/achievement.txt");
