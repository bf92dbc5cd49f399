#include "skill/zor_skillcfgs.h"

TalentCfgCreator STalentCfg::m_Creator("./settings/skill/talent.txt", [](STabConfigCreator& c) {
    c.DecColInt("talent_id");
    c.DecColStr("talent_name", 64);
    c.DecColInt("talent_parent_group_id");
    c.DecColStr("talent_icon", 64);
    c.DecColStr("talent_desc", 64);
    c.DecColStr("talent_tips", 256);
    SDecColInts(c, {"talent_lv_max", "talent_cond_skill", "talent_group_cond"});
    SDecColGroup(c, {{"talent_cond_id_%d"}, {"talent_cond_lv_%d"}}, 5);
    SDecColGroup(c, {{"talent_desc_detail_%d", 256}, {"talent_add_status_%d"}, {"talent_rmv_status_%d"}}, 5,
                 1);
});

STalentGroupSetCreator STalentGroupSet::m_Creator(
    "./settings/skill/talentgroup.txt", [](STabConfigCreator& c) {
        c.DecColInt("talent_parent_group_id");
        for (const char* name : {"talent_group_name", "talent_group_icon", "talent_group_mainicon"})
            c.DecColStr(name, 64);
        c.DecColStr("talent_group_desc", 256);
        c.DecColStr("talent_group_tips", 256);
        SDecColGroup(c, {{"talent_group_skill_id_%d"}}, 3);
    });

SSkillLvRtCfgCreator SSkillLvRtCfg::m_Creator("./settings/skill/skllrtcfg.txt", [](STabConfigCreator& c) {
    SDecColInts(
        c, {"skill_lv_player_lv", "skill_lv_dmg", "skill_lv_threat", "skill_lv_manacost", "skill_lv_costexp",
            "skill_lv_costmoney", "skill_lv_profeciency", "skill_lv_ride", "skill_lv_ride_costexp",
            "skill_lv_ride_costmoney", "skill_lv_costexp_life", "skill_lv_costmoney_life",
            "skill_lv_costenergyp", "skill_lv_costcontribute", "skill_lv_maxenhance", "skill_lv_leagueres"});
});

SSkillEfGrpCfgCreator SSkillEfGrpCfg::m_Creator(
    "./settings/skill/skilleffectgroup.txt", [](STabConfigCreator& c) {
        c.DecColInt("skilleffectgrp_id");
        c.DecColStr("skilleffectgrp_desc", 64);
        SDecColInts(c, {"skilleffectgrp_statusattach", "skilleffectgrp_statusdetach"});
    });

SSkillEnhanceSetCreator SSkillEnhanceSet::m_Creator(
    "./settings/skill/skillenhance.txt", [](STabConfigCreator& c) {
        c.DecColInt("skill_enhance_cfg_attr_id");
        c.DecColStr("skill_enhance_cfg_attr_name", 64);
        c.DecColStr("skill_enhance_cfg_attr_desc", 256);
        c.DecColStr("skill_enhance_cfg_attr_image", 64);
        SDecColInts(c, {"skill_enhance_cfg_attr_status_id", "skill_enhance_cfg_attr_dehance_status_id"});
        SDecColGroup(c,
                     {{"skill_attr_enhance_cfg_rpenhance_%d_type"},
                      {"skill_attr_enhance_cfg_rpenhance_%d_param0"},
                      {"skill_attr_enhance_cfg_rpenhance_%d_param1"},
                      {"skill_attr_enhance_cfg_rpenhance_%d_strparam0", 64},
                      {"skill_attr_enhance_cfg_rpenhance_%d_strparam1", 64}},
                     kSkillEnhanceEffects);
    });

int SSkillLvRtCfg::GetLvVal(int level, int col) const {
    if (level < 1 || GetRowNum() == 0) return 0;
    return GetInt((level < GetRowNum() ? level : GetRowNum()) - 1, col);
}

SSkillEnhanceQueryer::SSkillEnhanceQueryer(unsigned int enhanceId) {
    const SSkillEnhanceSet* set = SGetSkillEnhanceSet();
    if (set != nullptr) static_cast<STabRowQueryer&>(*this) = set->GetIdRow(enhanceId);
}
