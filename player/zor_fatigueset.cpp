#include "player/zor_fatigueset.h"

SFatigueSetCreator SFatigueSet::m_Creator;

SFatigueSetCreator::SFatigueSetCreator() : STabConfigCreator("./settings/player/fatigue.txt") {
    DecColInt("fatigue_attr_refresh_val");
    DecColInt("fatigue_attr_refresh_limit");
    DecColInt("fatigue_attr_refresh_time");
}

ILogicCfg* SFatigueSetCreator::Create() {
    return new SFatigueSet(GetPath().c_str(), &GetDecleration());
}

bool SFatigueSet::Reload(const ILogicCfg* old) {
    return STabConfigHelper::Reload(old) && Varify();
}
