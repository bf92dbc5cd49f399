// The small skill tables read by column index with no derived data: STalentCfg "Talent" (row =
// talent id - 1), STalentGroupSet "TalentGroup" (row = talent group id - 1), SSkillLvRtCfg
// "SkillRtCfg" (row = skill level - 1: the per-level percentages and amounts), SSkillEfGrpCfg
// "SkillEffectGroup" (row = effect group id - 1) and SSkillEnhanceSet "SkillEnhance" (row =
// enhancement id - 1, read through SSkillEnhanceQueryer). Built on the loading thread, then
// read-only for every core.
#pragma once

#include "skill/zor_skillcoldec.h"

// SkillRtCfg columns.
enum SSkillLvRtCol : int {
    skill_lv_player_lv = 0,
    skill_lv_dmg = 1,
    skill_lv_threat = 2,
    skill_lv_manacost = 3,
    skill_lv_costexp = 4,
    skill_lv_costmoney = 5,
    skill_lv_profeciency = 6,
    skill_lv_ride = 7,
    skill_lv_ride_costexp = 8,
    skill_lv_ride_costmoney = 9,
    skill_lv_costexp_life = 10,
    skill_lv_costmoney_life = 11,
    skill_lv_costenergyp = 12,
    skill_lv_costcontribute = 13,
    skill_lv_maxenhance = 14,
    skill_lv_leagueres = 15,
    skill_lv_col_num = 16
};

// SkillEnhance columns; effect j (0, 1) of a row starts at skill_enhance_effect_0 + 5 j.
enum SSkillEnhanceCol : int {
    skill_enhance_cfg_attr_id = 0,
    skill_enhance_cfg_attr_name = 1,
    skill_enhance_cfg_attr_desc = 2,
    skill_enhance_cfg_attr_image = 3,
    skill_enhance_cfg_attr_status_id = 4,
    skill_enhance_cfg_attr_dehance_status_id = 5,
    skill_enhance_effect_0 = 6,  // type, param0, param1, strparam0, strparam1
    skill_enhance_col_num = 16
};
constexpr int kSkillEnhanceEffects = 2;
constexpr int kSkillEnhanceEffectStride = 5;

// SkillEffectGroup columns.
enum SSkillEfGrpCol : int {
    skilleffectgrp_id = 0,
    skilleffectgrp_desc = 1,
    skilleffectgrp_statusattach = 2,
    skilleffectgrp_statusdetach = 3
};

class STalentCfg;
class STalentGroupSet;
class SSkillLvRtCfg;
class SSkillEfGrpCfg;
class SSkillEnhanceSet;
using TalentCfgCreator = SDeclaredTabCreator<STalentCfg>;
using STalentGroupSetCreator = SDeclaredTabCreator<STalentGroupSet>;
using SSkillLvRtCfgCreator = SDeclaredTabCreator<SSkillLvRtCfg>;
using SSkillEfGrpCfgCreator = SDeclaredTabCreator<SSkillEfGrpCfg>;
using SSkillEnhanceSetCreator = SDeclaredTabCreator<SSkillEnhanceSet>;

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
