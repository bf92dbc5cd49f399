// SStatusTemplateSet: the status template table "./settings/skill/status.txt" (registered as
// "NpcStatus"). Template id N is data row N; the "status_id" column is carried, never read.
// Built on the loading thread, then read-only for every world core. SStatusAttrQueryer binds
// one template's row of the calling world core's table.
#pragma once

#include "actor/zor_statustemplatesetcols.h"
#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"

class SStatusTemplateSet;
using SStatusTemplateSetCreator = STabTableCreator<SStatusTemplateSet, &kStatusTemplateCols>;

class SStatusTemplateSet : public STabConfigHelper {
public:
    static SStatusTemplateSetCreator m_Creator;

    SStatusTemplateSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // The tab load, then Build; false only when the tab load fails.
    bool Reload(const ILogicCfg* old) override;
    // The table keeps no derived data.
    bool Build() { return true; }
};

// Row templateId - 1 of a table (the calling world core's by default); unbound for id 0 and
// ids above the row count, and then every cell reads -1 or "".
class SStatusAttrQueryer : public STabRowQueryer {
public:
    explicit SStatusAttrQueryer(unsigned int templateId);
    SStatusAttrQueryer(const SStatusTemplateSet* set, unsigned int templateId);
    // A column of a valid row, 0 for an unbound one.
    int GetIntOr0(int col) const { return IsValid() ? GetInt(col) : 0; }
};

// The calling world core's current table; null off the world threads.
SStatusTemplateSet* SGetStatusTemplateSet();
// The number of templates of the calling core's table, 0 without one.
int SGetStatusTemplateNum();
