#include "player/zor_playerachievecfg.h"

#include <string>

SPlayerAchieveCreator SPlayerAchieveCfg::m_Creator;

SPlayerAchieveCreator::SPlayerAchieveCreator() : STabConfigCreator("./settings/player/achievement.txt") {
    DecColInt("achieve_id");
    for (const char* name : {"achieve_name", "achieve_group"}) DecColStr(name, 0);
    DecColInt("achieve_color");
    DecColStr("achieve_cond", 0);
    DecColInt("achieve_val");
    for (const char* name : {"achieve_desc", "achieve_extral_desc"}) DecColStr(name, 0);
    for (const char* name : {"achieve_buffid", "achieve_exp", "achieve_money", "achieve_bind_money"})
        DecColInt(name);
    for (int i = 0; i < kAchieveItemNum; ++i) DecColStr(("achieve_item_" + std::to_string(i)).c_str(), 0);
    for (const char* name : {"achieve_ef", "achieve_simpdesc"}) DecColStr(name, 0);
    for (const char* name : {"achieve_valid", "achieve_parent"}) DecColInt(name);
}

ILogicCfg* SPlayerAchieveCreator::Create() {
    return new SPlayerAchieveCfg(GetPath().c_str(), &GetDecleration());
}
