#include "player/zor_playertitleset.h"

#include <string>

SPlayerTitleSetCreator SPlayerTitleSet::m_Creator;

SPlayerTitleSetCreator::SPlayerTitleSetCreator() : STabConfigCreator("./settings/player/title.txt") {
    DecColInt("title_attr_id");
    DecColStr("title_attr_name", 0);
    DecColStr("title_attr_desc", 0);
    DecColInt("title_attr_color");
    for (int i = 0; i < kTitleAppendNum; ++i) DecColInt(("title_attr_append_" + std::to_string(i)).c_str());
    DecColInt("title_attr_persist");
    DecColInt("title_attr_priority");
    DecColStr("title_attr_displayef", 0);
    DecColInt("title_attr_valid");
    DecColInt("title_attr_parent");
    DecColInt("title_attr_nametype");
    DecColInt("title_attr_ishide");
}

ILogicCfg* SPlayerTitleSetCreator::Create() {
    return new SPlayerTitleSet(GetPath().c_str(), &GetDecleration());
}

bool SPlayerTitleSet::Reload(const ILogicCfg* old) {
    return STabConfigHelper::Reload(old) && Varify();
}
