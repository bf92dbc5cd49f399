#include "map/zor_objtemplatecfg.h"

SObjTemplateCreator SObjTemplateCfg::m_Creator;

SObjTemplateCreator::SObjTemplateCreator() : STabConfigCreator("./settings/item/obj.txt") {
    DecColInt("obj_attr_id");
    DecColStr("obj_attr_name", 64);
    DecColInt("obj_attr_lifetime");
    DecColStr("obj_attr_represent", 64);
    DecColStr("obj_attr_showef", 64);
    DecColStr("obj_attr_destroyef", 64);
    DecColStr("obj_attr_select_ef", 64);
    DecColStr("obj_attr_picksound", 64);
    DecColStr("obj_attr_dropsound", 64);
}

ILogicCfg* SObjTemplateCreator::Create() {
    return new SObjTemplateCfg(GetPath().c_str(), &GetDecleration());
}
