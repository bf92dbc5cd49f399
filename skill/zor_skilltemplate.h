// SSkillTemplateSet: the skill template table "./settings/skill/skilltemplate.txt" (registered as
// "SkillTemplate"), one row per skill: skill id n is data row n, the id column is carried, never
// read. Its build checks every row and turns the times, distances and angles it holds into the
// server's units (50 ms steps, per-step rates, 65535-per-turn angles). Built on the loading
// thread, then read-only for every core. SSkillAttrQueryer binds one skill's row of the calling
// core's table; readers make one per use and never keep it.
#pragma once

#include "config/zor_cfgcreator.h"
#include "skill/zor_skilltemplatecols.h"

class SSkillTemplateSet;
using SSkillTemplateSetCreator = STabTableCreator<SSkillTemplateSet, &kSkillTemplateCols>;

class SSkillTemplateSet : public STabConfigHelper {
public:
    static SSkillTemplateSetCreator m_Creator;

    SSkillTemplateSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // The tab load, then Build; false when either fails.
    bool Reload(const ILogicCfg* previous) override;
    // Checks every row and converts its cells in place; false at the first row that fails.
    // A cell kept from the replaced table on a reload is already converted and left alone.
    bool Build();
};

// Row skillId - 1 of a table (the calling core's by default); unbound for id 0 and ids above
// the row count, and then every cell reads -1 or "".
class SSkillAttrQueryer : public STabRowQueryer {
public:
    explicit SSkillAttrQueryer(unsigned int skillId);
    SSkillAttrQueryer(const SSkillTemplateSet* set, unsigned int skillId);
};

// The calling core's current table; null off the runner threads.
SSkillTemplateSet* SGetSkillTemplateSet();
