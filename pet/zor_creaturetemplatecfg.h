// SCreatureTemplateSet: the pet templates "./settings/npc/creature.txt" (registered as
// "creature"), row N - 1 describing template N; SCreatureLvUpSet: the pet levels
// "./settings/npc/creaturelv.txt" ("creaturelv"), row L - 1 describing level L. Rows are
// addressed by position, never searched by their id column. The queryers are short-lived views of
// one row of the calling core's current table: they are not kept across a reload. Built on the
// loading thread, then read-only for every world core.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "pet/zor_creaturetemplatecfgcols.h"

class SCreatureTemplateSet;
using SCreatureTemplateSetCreator = STabTableCreator<SCreatureTemplateSet, &kCreatureTemplateCols>;

class SCreatureTemplateSet : public STabConfigHelper {
public:
    static SCreatureTemplateSetCreator m_Creator;
    SCreatureTemplateSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    ~SCreatureTemplateSet() override;
    // Reloads the rows, then checks them (every table is accepted).
    bool Reload(const ILogicCfg* previous) override;
    static bool Varify() { return true; }
};

class SCreatureLvUpSet;
using SCreatureLevelUpAttrCreator = STabTableCreator<SCreatureLvUpSet, &kCreatureLvCols>;

class SCreatureLvUpSet : public STabConfigHelper {
public:
    static SCreatureLevelUpAttrCreator m_Creator;
    SCreatureLvUpSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    ~SCreatureLvUpSet() override;
    bool Reload(const ILogicCfg* previous) override { return STabConfigHelper::Reload(previous); }
};

// The calling world core's current tables; null off the world threads.
SCreatureTemplateSet* SGetCreatureTemplateSet();
SCreatureLvUpSet* SGetCreatureLvUpAttr();

// One template's row; invalid for an id below 1 or past the last row. The indexed getters read
// member i of a family and answer 0 for an invalid queryer or an i outside the family.
class SCreatureTemplateQueryer : public STabRowQueryer {
public:
    explicit SCreatureTemplateQueryer(uint32_t templateId);

    int GetDescSkillId(int i) const { return Member(kCrtPassiveSkill0, kCrtPassiveSkillNum, i); }
    int GetManunalSkillId(int i) const { return Member(kCrtManualSkill0, kCrtManualSkillNum, i); }
    int GetRandLeftTimeVal(int i) const { return Member(kCrtLifetime0, kCrtRandNum, i); }
    int GetRandBaseVal(int i) const { return Member(kCrtBaseRandP0, kCrtRandNum, i); }
    int GetRandBaseRange(int i) const { return Member(kCrtBaseRandPRange0, kCrtRandNum, i); }
    int GetRandGrowVal(int i) const { return Member(kCrtHold0, kCrtRandNum, i); }
    int GetRandGrowRange(int i) const { return Member(kCrtHoldRange0, kCrtRandNum, i); }
    int GetRandFitpVal(int i) const { return Member(kCrtBaseFitP0, kCrtRandNum, i); }
    int GetRandFitpRange(int i) const { return Member(kCrtBaseFitPRange0, kCrtRandNum, i); }
    int GetRandNpctemplateIdVal(int i) const { return Member(kCrtNpcTemplateId0, kCrtRandNum, i); }
    int GetRandNpcTemplateIdRange(int i) const { return Member(kCrtNpcTemplateIdRange0, kCrtRandNum, i); }
    int GetBaseAttrVal(int i) const { return Member(kCrtBaseAttr0, kCrtAttrNum, i); }
    int GetFitAttrVal(int i) const { return Member(kCrtFitAttr0, kCrtAttrNum, i); }
    int GetManunalChgSkillId(int i) const { return Member(kCrtManualChgSkill0, kCrtManualSkillNum, i); }
    int GetCardLvUpExp(int i, bool variation) const {
        return Member(variation ? kCrtVariationOpenSkillExp0 : kCrtOriginalOpenSkillExp0, kCrtCardLvNum, i);
    }

private:
    int Member(int first, int count, int i) const {
        return IsValid() && uint32_t(i) < uint32_t(count) ? GetInt(first + i) : 0;
    }
};

// One level's row; invalid for a level below 1 or past the last row.
class SCreatureLvUpQueryer : public STabRowQueryer {
public:
    explicit SCreatureLvUpQueryer(int32_t level);
    int GetLvUpExp() const { return GetInt(kCrtLvExpLow); }
};
