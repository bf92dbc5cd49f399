// SNpcTemplateSet: the NPC template table "./settings/npc/npctemplate.txt" (registered as
// "NpcTemplate"), one row per actor template: kind, name, appearance, dialog settings, the
// level formula blocks of the attributes, skills, AI, death behaviour and drop strategies.
// Template id N is data row N; the id column is informational. SNpcTemplateQueryer reads one
// row. Built on the loading thread (with its fix-up), then read-only for every world core.
#pragma once

#include <cstdint>
#include <vector>

#include "actor/zor_npctemplatesetcols.h"
#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"

constexpr int kNpcMaxTemplateSkill = 4000;

class SNpcTemplateSet;
using SNpcTemplateSetCreator = STabTableCreator<SNpcTemplateSet, &kNpcTemplateCols>;

class SNpcTemplateSet : public STabConfigHelper {
public:
    static SNpcTemplateSetCreator m_Creator;

    SNpcTemplateSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // The tab load, then Varify; false only when the tab load fails.
    bool Reload(const ILogicCfg* old) override;
    // Revive frames above 0 become value / 50, and the special flags are kept apart. Always
    // true.
    bool Varify();
    // Column "npcta_special_flag" of template templateId (row templateId - 1), 0 without that
    // row: every move of an actor asks it, so Varify keeps the column in an array of its own.
    int32_t GetSpecialFlags(uint32_t templateId) const {
        const uint32_t row = templateId - 1;
        if (templateId == 0 || row >= uint32_t(GetRowNum())) return 0;
        return row < m_SpecialFlags.size() ? m_SpecialFlags[row] : GetInt(int(row), kNpcTaSpecialFlag);
    }

private:
    std::vector<int32_t> m_SpecialFlags;  // by row, filled by Varify
};

// Binds row templateId - 1 of a table (the calling world core's by default); unbound when
// the row does not exist, and then every cell reads -1 or "".
class SNpcTemplateQueryer : public STabRowQueryer {
public:
    explicit SNpcTemplateQueryer(unsigned int templateId);
    SNpcTemplateQueryer(const SNpcTemplateSet* set, unsigned int templateId);

    // Column 578 + (difficulty + 1) * 18 + strategy * 9 + attr; -1 for a difficulty outside
    // -1..2, a strategy outside 0..1 or an attr outside 0..8.
    int GetDropAttr(int difficulty, int strategy, SNpcTemplateDropAttr attr) const;
    // The strategy 0 or 1 whose window lower < roll <= upper holds (bounds as unsigned),
    // the first one winning; -1 for none.
    int ChooseDropStrategy(int difficulty, int roll) const;
};

// The roll count of a strategy: min when min >= max, else min + 1 + draw(max - min), with
// draw the per-core generator (SLogicRand).
int SNpcRollDropCount(int min, int max);

// The calling world core's current table; null off the world threads.
SNpcTemplateSet* SGetNpcTemplateSet();
