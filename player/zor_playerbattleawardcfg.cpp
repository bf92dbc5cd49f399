#include "player/zor_playerbattleawardcfg.h"

#include <string>

SPlayerBattleAwardCreator SPlayerBattleAwardCfg::m_Creator;

SPlayerBattleAwardCreator::SPlayerBattleAwardCreator()
    : STabConfigCreator("./settings/player/battleawardcfg.txt") {
    DecColInt("battleaward_ranklower");
    DecColInt("battleaward_rankupper");
    for (int i = 0; i < kBattleAwardItemNum; ++i) {
        const std::string n = std::to_string(i);
        DecColStr(("battleaward_awarditem" + n).c_str(), 0);
        DecColInt(("battleaward_awarditem_bind" + n).c_str());
        DecColInt(("battleaward_awarditem_cnt" + n).c_str());
    }
}

ILogicCfg* SPlayerBattleAwardCreator::Create() {
    return new SPlayerBattleAwardCfg(GetPath().c_str(), &GetDecleration());
}

bool SPlayerBattleAwardCfg::Reload(const ILogicCfg* old) {
    return STabConfigHelper::Reload(old) && Build();
}
