#include "task/zor_vipcfg.h"

#include <string>

SVipCfgCreator SVipCfg::m_Creator;
SVCardCfgCreator SVCardCfg::m_Creator;

SVipCfgCreator::SVipCfgCreator() : STabConfigCreator("./settings/ib/vipdesc.txt") {
    DecColInt("vip_level");
    DecColInt("vip_enable");
    DecColInt("vip_score");
    DecColStr("vip_award_item", 0);
    for (int i = 0; i < kVipDescNum; ++i) DecColStr(("vip_desc_" + std::to_string(i)).c_str(), 0);
    DecColInt("vip_append_buff");
    DecColInt("vip_deppend_buff");
}

ILogicCfg* SVipCfgCreator::Create() {
    return new SVipCfg(GetPath().c_str(), &GetDecleration());
}

SVCardCfgCreator::SVCardCfgCreator() : STabConfigCreator("./settings/ib/vcard.txt") {
    DecColInt("vcard_func_id");
    DecColStr("vcard_desc", 64);
    DecColInt("vcard_buff_id");
}

ILogicCfg* SVCardCfgCreator::Create() {
    return new SVCardCfg(GetPath().c_str(), &GetDecleration());
}
