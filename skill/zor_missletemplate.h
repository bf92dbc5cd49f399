// SMissleTemplateSet: the missile template table "./settings/skill/missletemplate.txt"
// (registered as "MissleTemplate"), one row per kind of missile: template id n is data row n.
// Its build turns the file's milliseconds and per-second rates into 50 ms ticks and per-tick
// rates, and derives per row the heading changes of successive collisions and the index of the
// common move line (a record of the motion set "MotionCfg") that a move-line missile follows.
// Built on the loading thread, then read-only for every world core. SMissleAttrQueryer binds
// one template's row of the calling world core's table.
#pragma once

#include <vector>

#include "config/zor_cfgcreator.h"
#include "skill/zor_missletemplatecols.h"

constexpr int kMissleAngleChanges = 4;

class SMissleTemplateSet;
using SMissleTemplateSetCreator = STabTableCreator<SMissleTemplateSet, &kMissleTemplateCols>;

class SMissleTemplateSet : public STabConfigHelper {
public:
    static SMissleTemplateSetCreator m_Creator;

    using STabConfigHelper::STabConfigHelper;

    // The tab load, then Build.
    bool Reload(const ILogicCfg* previous) override;
    // Converts every row and derives its entry; true for an empty table, false without the
    // motion set. A cell kept from the replaced table on a reload is already converted.
    bool Build();

    // The row's move line index, -1 without derived data or row.
    int GetMoveLineIdx(unsigned int templateId) const;
    // Heading change n (n >= 0, taken modulo the row's count); 0 without changes.
    int GetAngleChg(unsigned int templateId, int n) const;
    int GetAngleChgCount(unsigned int templateId) const;

private:
    struct SDerived {
        int angleCount = 0;
        int angles[kMissleAngleChanges] = {};
        int moveLine = -1;
    };
    const SDerived* DerivedOf(unsigned int templateId) const {
        return templateId >= 1 && templateId <= m_Derived.size() ? &m_Derived[templateId - 1] : nullptr;
    }

    std::vector<SDerived> m_Derived;
};

// Row templateId - 1 of the calling world core's table; unbound out of range.
class SMissleAttrQueryer : public STabRowQueryer {
public:
    explicit SMissleAttrQueryer(unsigned int templateId);
    SMissleAttrQueryer(const SMissleTemplateSet* set, unsigned int templateId);
};

// The calling world core's current table; null off the world threads.
SMissleTemplateSet* SGetMissleTemplateSet();
