#include "item/zor_compoundflagcfg.h"

SItemCompoundFlagCfgCreator SItemCompoundFlagCfg::m_Creator;

SItemCompoundFlagCfgCreator::SItemCompoundFlagCfgCreator()
    : STabConfigCreator("./settings/item/compoundflag.txt") {
    DecColInt("item_compound_flag_attr_id");
    DecColStr("item_compound_flag_attr_name", 64);
}

ILogicCfg* SItemCompoundFlagCfgCreator::Create() {
    return new SItemCompoundFlagCfg(GetPath().c_str(), &GetDecleration());
}
