// SStatusTemplateSet: the status template table "./settings/skill/status.txt" (registered as
// "NpcStatus"). Template id N is data row N; the "status_id" column is carried, never read.
// Built on the loading thread, then read-only for every world core. SStatusAttrQueryer binds
// one template's row of the calling world core's table.
#pragma once

#include "config/zor_tabconfig.h"

enum SStatusTemplateCol : int {
    kStatusId = 0,
    kStatusName = 1,
    kStatusPersist = 2,
    kStatusEventMask = 3,
    kStatusPrecond = 4,
    kStatusTimeTriggerTime = 5,
    kStatusTimeTriggerParam = 6,
    kStatusGroup = 7,
    kStatusLevel = 8,
    kStatusCategory = 9,  // 9..11
    kStatusPileCount = 12,
    kStatusReplace = 13,
    kStatusShare = 14,
    kStatusManual = 15,
    kStatusOffline = 16,
    kStatusDead = 17,
    kStatusSync = 18,
    kStatusSave = 19,
    kStatusExtraParam = 20,  // 20..22
    kStatusIcon = 23,
    kStatusDesc = 24,
    kStatusCustomDesc = 25,
    kStatusDescParamAffect = 26,
    kStatusBodyEfId = 27,  // 27..31
    kStatusProcessBar = 32,
    kStatusValue = 33,
    kStatusAttrType = 34,
    kStatusColNum = 35
};

constexpr int kStatusCategoryNum = 3;
constexpr int kStatusExtraParamNum = 3;

class SStatusTemplateSetCreator : public STabConfigCreator {
public:
    SStatusTemplateSetCreator();
    ILogicCfg* Create() override;
};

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
