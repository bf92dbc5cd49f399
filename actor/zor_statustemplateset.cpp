#include "actor/zor_statustemplateset.h"

#include "actor/zor_npccoldec.h"

SStatusTemplateSetCreator SStatusTemplateSet::m_Creator;

SStatusTemplateSetCreator::SStatusTemplateSetCreator() : STabConfigCreator("./settings/skill/status.txt") {
    DecColInt("status_id");
    DecColStr("status_name", 64);
    for (const char* name :
         {"status_persist", "status_event_mask", "status_precond", "status_time_triggertime",
          "status_time_trigger_param", "status_group", "status_level"}) {
        DecColInt(name);
    }
    SDecColFamily(*this, "status_category_%d", kStatusCategoryNum);
    for (const char* name : {"status_pilecount", "status_replace", "status_share", "status_manual",
                             "status_offline", "status_dead", "status_sync", "status_save"}) {
        DecColInt(name);
    }
    SDecColFamily(*this, "status_extra_param_%d", kStatusExtraParamNum);
    DecColStr("status_icon", 64);
    DecColStr("status_desc", 300);
    DecColStr("status_custom_desc", 256);
    DecColInt("status_desc_paramaffect");
    SDecColFamily(*this, "status_body_efid_%d", 5);
    for (const char* name : {"status_processbar", "status_value", "status_attr_type"}) DecColInt(name);
}

ILogicCfg* SStatusTemplateSetCreator::Create() {
    return new SStatusTemplateSet(GetPath().c_str(), &GetDecleration());
}

bool SStatusTemplateSet::Reload(const ILogicCfg* old) {
    if (!STabConfigHelper::Reload(old)) return false;
    return Build();
}

SStatusAttrQueryer::SStatusAttrQueryer(unsigned int templateId)
    : SStatusAttrQueryer(SGetStatusTemplateSet(), templateId) {}

SStatusAttrQueryer::SStatusAttrQueryer(const SStatusTemplateSet* set, unsigned int templateId) {
    if (set != nullptr && templateId != 0 && templateId <= unsigned(set->GetRowNum())) {
        set->GetRowQueryer(*this, int(templateId - 1));
    }
}

int SGetStatusTemplateNum() {
    const SStatusTemplateSet* set = SGetStatusTemplateSet();
    return set != nullptr ? set->GetRowNum() : 0;
}
