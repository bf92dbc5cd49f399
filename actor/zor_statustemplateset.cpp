/*
 * Turns template ids, which start at 1, into rows of the calling world core's status table.
 */
#include "actor/zor_statustemplateset.h"

SStatusTemplateSetCreator SStatusTemplateSet::m_Creator("./settings/skill/status.txt");

bool SStatusTemplateSet::Reload(const ILogicCfg* old) {
    if (!STabConfigHelper::Reload(old)) return false;
    return Build();
}

SStatusAttrQueryer::SStatusAttrQueryer(unsigned int templateId)
    : SStatusAttrQueryer(SGetStatusTemplateSet(), templateId) {}

SStatusAttrQueryer::SStatusAttrQueryer(const SStatusTemplateSet* set, unsigned int templateId) {
    // Id 0 must be excluded because templateId - 1 would wrap. With 10 rows, id 10 reads row 9 and
    // id 11 stays unbound.
    if (set != nullptr && templateId != 0 && templateId <= unsigned(set->GetRowNum())) {
        set->GetRowQueryer(*this, int(templateId - 1));
    }
}

int SGetStatusTemplateNum() {
    const SStatusTemplateSet* set = SGetStatusTemplateSet();
    return set != nullptr ? set->GetRowNum() : 0;
}
