// SPlayerAchieveCfg: the achievement table "./settings/player/achievement.txt" (registered as
// "achievement"), row = achievement id - 1: id, name, group, colour, condition, points, two
// descriptions, the status, experience, money and bound money paid when reached, four item
// templates taken later, effect, short description, the valid flag and the parent. Built on
// the loading thread, then read-only for every world core.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "player/zor_playerachievecfgcols.h"

class SPlayerAchieveCfg;
using SPlayerAchieveCreator = STabTableCreator<SPlayerAchieveCfg, &kPlayerAchieveCols>;

class SPlayerAchieveCfg : public STabConfigHelper {
public:
    static SPlayerAchieveCreator m_Creator;

    SPlayerAchieveCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // The points of an achievement (column 5); -1 for an unknown id.
    int GetAchVal(uint32_t id) const { return GetIdRow(id).GetInt(kAchieveVal); }
};

// The calling world core's current table; null off the world threads.
SPlayerAchieveCfg* SGetPlayerAchieveCfg();
