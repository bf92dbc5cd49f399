// The small skill tables read by column index with no derived data: STalentCfg "Talent" (row =
// talent id - 1), STalentGroupSet "TalentGroup" (row = talent group id - 1), SSkillLvRtCfg
// "SkillRtCfg" (row = skill level - 1: the per-level percentages and amounts), SSkillEfGrpCfg
// "SkillEffectGroup" (row = effect group id - 1) and SSkillEnhanceSet "SkillEnhance" (row =
// enhancement id - 1, read through SSkillEnhanceQueryer). Built on the loading thread, then
// read-only for every core.
#pragma once

#include "config/zor_cfgcreator.h"
#include "skill/zor_skillcfgscols.h"

class STalentCfg;
class STalentGroupSet;
class SSkillLvRtCfg;
class SSkillEfGrpCfg;
class SSkillEnhanceSet;
using TalentCfgCreator = STabTableCreator<STalentCfg, &kTalentCols>;
using STalentGroupSetCreator = STabTableCreator<STalentGroupSet, &kTalentGroupCols>;
using SSkillLvRtCfgCreator = STabTableCreator<SSkillLvRtCfg, &kSkillLvRtCols>;
using SSkillEfGrpCfgCreator = STabTableCreator<SSkillEfGrpCfg, &kSkillEfGrpCols>;
using SSkillEnhanceSetCreator = STabTableCreator<SSkillEnhanceSet, &kSkillEnhanceCols>;

class STalentCfg : public STabConfigHelper {
public:
    static TalentCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

class STalentGroupSet : public STabConfigHelper {
public:
    static STalentGroupSetCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

class SSkillLvRtCfg : public STabConfigHelper {
public:
    static SSkillLvRtCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
    // Column col of level level's row; a level above the row count reads the last row, 0 for
    // a level below 1 or an empty table.
    int GetLvVal(int level, int col) const;
};

class SSkillEfGrpCfg : public STabConfigHelper {
public:
    static SSkillEfGrpCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

class SSkillEnhanceSet : public STabConfigHelper {
public:
    static SSkillEnhanceSetCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

// Row enhanceId - 1 of the calling core's "SkillEnhance"; unbound out of range.
class SSkillEnhanceQueryer : public STabRowQueryer {
public:
    explicit SSkillEnhanceQueryer(unsigned int enhanceId);
};

// The calling core's current tables; null off the runner threads.
STalentCfg* SGetTalentCfgSet();
STalentGroupSet* SGetTalentGroupSet();
SSkillLvRtCfg* SGetSkillRtCfgSet();
SSkillEfGrpCfg* SGetSkillEfGrpCfgSet();
SSkillEnhanceSet* SGetSkillEnhanceSet();
