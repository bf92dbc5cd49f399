/*
 * Gives the two pet tables their paths and turns a template id or level into a view of one row. A
 * queryer stays as default-constructed when the core has no table.
 */
#include "pet/zor_creaturetemplatecfg.h"

SCreatureTemplateSetCreator SCreatureTemplateSet::m_Creator("./settings/npc/creature.txt");
SCreatureLevelUpAttrCreator SCreatureLvUpSet::m_Creator("./settings/npc/creaturelv.txt");

SCreatureTemplateSet::~SCreatureTemplateSet() = default;
SCreatureLvUpSet::~SCreatureLvUpSet() = default;

bool SCreatureTemplateSet::Reload(const ILogicCfg* previous) {
    return STabConfigHelper::Reload(previous) && Varify();
}

SCreatureTemplateQueryer::SCreatureTemplateQueryer(uint32_t templateId) {
    if (const SCreatureTemplateSet* set = SGetCreatureTemplateSet())
        *static_cast<STabRowQueryer*>(this) = set->GetIdRow(templateId);
}

SCreatureLvUpQueryer::SCreatureLvUpQueryer(int32_t level) {
    const SCreatureLvUpSet* set = SGetCreatureLvUpAttr();
    // Tested while still signed: -1 would otherwise become row id 4294967295.
    if (set != nullptr && level >= 1) *static_cast<STabRowQueryer*>(this) = set->GetIdRow(uint32_t(level));
}
