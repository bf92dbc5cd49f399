#include "skill/zor_skilltemplate.h"

#include "config/zor_cfgfile.h"
#include "skill/zor_skillcoldec.h"

namespace {

void DeclareSkillTemplate(STabConfigCreator& c) {
    c.DecColInt("skill_attr_id");
    c.DecColStr("skill_attr_name", 64);
    c.DecColStr("skill_attr_tips_desc", 256);
    SDecColInts(c, {"skill_attr_initusable",
                    "skill_attr_style",
                    "skill_attr_act_style",
                    "skill_attr_basictype",
                    "skill_attr_lv",
                    "skill_attr_max_lv",
                    "skill_attr_trans_add_maxlv",
                    "skill_attr_commoncooldown",
                    "skill_attr_cooldown",
                    "skill_attr_cooldown_param",
                    "skill_attr_usercd",
                    "skill_attr_cdgroup",
                    "skill_attr_special_cdnotify",
                    "skill_attr_target",
                    "skill_attr_type",
                    "skill_attr_threat",
                    "skill_attr_interruptmode",
                    "skill_attr_group",
                    "skill_attr_effectgroup",
                    "skill_attr_needweapon",
                    "skill_attr_mostattack",
                    "skill_attr_hurtpercent",
                    "skill_attr_summon_id",
                    "skill_attr_summon_lv",
                    "skill_attr_summon_lifetime"});
    SDecColGroup(c, {{"skill_attr_category_%d"}}, 3);
    SDecColInts(c, {"skill_attr_castspeed", "skill_attr_castacion", "skill_attr_npcdamage_percent",
                    "skill_attr_damage_avalable", "skill_attr_damage_type"});
    SDecColGroup(c, {{"skill_attr_damage_val_%d"}, {"skill_attr_damage_lvp_%d"}}, kSkillDamageKinds);
    SDecColGroup(c, {{"skill_attr_debuffbaseprob_%d"}}, 6);
    SDecColGroup(c, {{"skill_attr_debuffbuffid_%d"}}, 6);
    SDecColInts(c, {"skill_attr_cast_radius", "skill_attr_attack_radius", "skill_attr_attack_h",
                    "skill_attr_canmovecast", "skill_attr_canturncast", "skill_attr_cost_type",
                    "skill_attr_cost_val", "skill_attr_cost_p", "skill_attr_catchef",
                    "skill_attr_catched_actid", "skill_attr_possensitive", "skill_attr_dirsensitive"});
    SDecColGroup(
        c, {{"skill_attr_costatus_%d"}, {"skill_attr_costatus_prb%d"}, {"skill_attr_costatus_tgt%d"}}, 3);
    SDecColGroup(
        c, {{"skill_attr_incostatus_%d"}, {"skill_attr_incostatus_prb%d"}, {"skill_attr_incostatus_tgt%d"}},
        3);
    SDecColInts(c, {"skill_attr_explode_prob", "skill_attr_explode_damage", "skill_attr_filter_type",
                    "skill_attr_filter_param1", "skill_attr_filter_param2", "skill_attr_missle_id",
                    "skill_attr_missle_form", "skill_attr_missle_num", "skill_attr_missle_waittime",
                    "skill_attr_missle_gendata", "skill_attr_missle_gendataex"});
    c.DecColStr("skill_attr_icon", 64);
    c.DecColStr("skill_attr_desc", 256);
    c.DecColStr("skill_attr_simple_desc", 256);
    for (const char* name : {"skill_attr_cast_ef_name", "skill_attr_affect_ef_name",
                             "skill_attr_hurt_ef_name", "skill_attr_hurt_away_efname"})
        c.DecColStr(name, 64);
    SDecColInts(c, {"skill_attr_special_ef", "skill_attr_splitcombat_info", "skill_attr_cast_line",
                    "skill_attr_cast_linestyle"});
    c.DecColStr("skill_attr_cast_lineparam", 64);
    SDecColInts(c, {"skill_attr_hurtaway_prob",
                    "skill_attr_flydist",
                    "skill_attr_flyhight",
                    "skill_attr_flyg",
                    "skill_attr_flyflag",
                    "skill_attr_flystyle",
                    "skill_attr_flypitchaf",
                    "skill_attr_flyrate",
                    "skill_attr_hurtback_prob",
                    "skill_attr_hurtback_dist",
                    "skill_attr_hurtland",
                    "skill_attr_hurtnormal_type",
                    "skill_attr_casttype",
                    "skill_attr_insect_skill_group",
                    "skill_attr_direct_insect_skill",
                    "skill_attr_parent_skill_group",
                    "skill_attr_auto_insect_skill",
                    "skill_attr_direct_insect_skill_cond",
                    "skill_attr_direct_insect_skill_param",
                    "skill_attr_direct_insect_flag",
                    "skill_attr_auto_insect_param",
                    "skill_attr_auto_insect_paramex",
                    "skill_attr_intterupt_cond",
                    "skill_attr_ministun",
                    "skill_attr_ministunresist_doing",
                    "skill_attr_ministunresist_done",
                    "skill_attr_ministuntime",
                    "skill_attr_force_ctrl",
                    "skill_attr_act_cond",
                    "skill_attr_act_cond_param",
                    "skill_attr_special_act"});
    SDecColGroup(c, {{"skill_attr_special_act_param_%d"}}, 2);
    SDecColInts(c, {"skill_attr_enhance_max_num", "skill_attr_enhance_main"});
    SDecColGroup(c,
                 {{"skill_attr_enhance_%d_id"},
                  {"skill_attr_enhance_%d_precond"},
                  {"skill_attr_enhance_%d_relyrolelevel"},
                  {"skill_attr_enhance_%d_cost"},
                  {"skill_attr_enhance_%d_hide"}},
                 kSkillEnhanceSlots);
    SDecColInts(c, {"skill_insect_lv",
                    "skill_mixrun_type",
                    "skill_attr_chgdir_flag",
                    "skill_attr_chgdir_angle_limit",
                    "skill_attr_save",
                    "skill_attr_ctrltype",
                    "skill_attr_missle_atk_type",
                    "skill_attr_missle_atk_param",
                    "skill_attr_fadehurt_allow",
                    "skill_attr_def_use_type",
                    "skill_attr_canuser_cast",
                    "skill_attr_switchdef_l",
                    "skill_attr_pitch_af",
                    "skill_attr_strength",
                    "skill_attr_act_script",
                    "skill_attr_notify_trigger_flag",
                    "skill_attr_contitime",
                    "skill_attr_conticancel_cond",
                    "skill_contichg_speed_op",
                    "skill_contichg_speed_val",
                    "skill_contichg_speed_def_begintime",
                    "skill_contichg_speed_def_endtime",
                    "skill_contichg_speed_limit_times",
                    "skill_contichg_speed_limit_interval",
                    "skill_contichg_speed_limit_dist",
                    "skill_special_flag",
                    "skill_sub_ctrl_forward_trigger_skill",
                    "skill_sub_ctrl_backward_trigger_skill",
                    "skill_exchg_skill_forward",
                    "skill_exchg_skill_backward",
                    "skill_exchg_skill_sky",
                    "skill_exchg_skill_no_target",
                    "skill_extra_cd_skill_id"});
    c.DecColStr("skill_unable_image", 64);
    SDecColInts(c, {"skill_attr_reguipos_onadd", "skill_attr_reguipos_toguide", "skill_attr_talent_req",
                    "skill_attr_lv_param_a", "skill_attr_lv_param_b", "skill_attr_lv_exp",
                    "skill_attr_lv_money", "skill_attr_theat_scale", "skill_attr_lv_profeciency",
                    "skill_attr_minhurt_act", "skill_attr_original_lv_max"});
    SDecColGroup(c, {{"skill_attr_aitrigger_val_%d"}}, 6);
    c.DecColInt("skill_attr_aitrigger_maintype");
    SDecColGroup(c,
                 {{"skill_special_userdata_%d"},
                  {"skill_special_userdatalvchg_%d"},
                  {"skill_user_data_valdisplaytype_%d"}},
                 3);
    SDecColInts(c, {"skill_attr_learntype", "skill_attr_lv_energyp", "skill_attr_lv_contribute",
                    "skill_attr_passive_statusdettach"});
    SDecColGroup(c, {{"skill_lv_connecet_%d"}}, 5);
}

// The range a cell of every row must hold (kNoUpper: a lower bound alone).
struct SRangeRule {
    int col;
    int lo;
    int hi;
};

constexpr int kNoUpper = 0x7FFFFFFF;

constexpr SRangeRule kRules[] = {
    {skill_attr_style, 0, 3},
    {skill_attr_basictype, 0, 1},
    {skill_attr_lv, 1, kNoUpper},
    {skill_attr_max_lv, 1, kNoUpper},
    {skill_attr_cooldown, 0, kNoUpper},
    {skill_attr_target, 0, kNoUpper},
    {skill_attr_type, -1, 1},
    {skill_attr_damage_type, 0, 1},
    {skill_attr_hurtpercent, 0, kNoUpper},
    {skill_attr_cost_val, 0, kNoUpper},
    {skill_attr_explode_prob, 0, kNoUpper},
    {skill_attr_explode_damage, 0, kNoUpper},
    {skill_attr_missle_form, 0, 4},
    {skill_attr_missle_waittime, 0, kNoUpper},
    {skill_attr_missle_gendata, 0, kNoUpper},
};

// Cells given per second or in milliseconds, held per 50 ms step: a positive value is divided.
struct SStepRule {
    int col;
    int divisor;
};

constexpr SStepRule kSteps[] = {
    {skill_attr_missle_waittime, 50}, {skill_attr_flydist, 20},      {skill_attr_flyhight, 20},
    {skill_attr_flyg, 400},           {skill_attr_ministuntime, 50}, {skill_contichg_speed_val, 20},
};

constexpr int kFilterSector = 2;  // a filter type whose first parameter is an angle in degrees

}  // namespace

SSkillTemplateSetCreator SSkillTemplateSet::m_Creator("./settings/skill/skilltemplate.txt",
                                                      DeclareSkillTemplate);

bool SSkillTemplateSet::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    return Build();
}

bool SSkillTemplateSet::Build() {
    for (int row = 0; row < GetRowNum(); ++row) {
        for (const SRangeRule& r : kRules) {
            const int v = GetInt(row, r.col);
            if (v < r.lo || v > r.hi) {
                SSetCfgLoadCause("a skill template row breaks the range of " +
                                 m_Creator.GetDecleration().cols[size_t(r.col)].name);
                return false;
            }
        }
        for (const SStepRule& s : kSteps) {
            const int v = GetInt(row, s.col);
            if (v > 0 && !IsCellKept(row, s.col)) SetInt(row, s.col, v / s.divisor);
        }
        if (GetInt(row, skill_attr_filter_type) == kFilterSector &&
            !IsCellKept(row, skill_attr_filter_param1)) {
            // 32-bit product as the angle tables use it, then degrees to 65535 per turn.
            const int deg = GetInt(row, skill_attr_filter_param1);
            SetInt(row, skill_attr_filter_param1, int32_t(uint32_t(deg) * 65535u) / 360);
        }
    }
    return true;
}

SSkillAttrQueryer::SSkillAttrQueryer(unsigned int skillId)
    : SSkillAttrQueryer(SGetSkillTemplateSet(), skillId) {}

SSkillAttrQueryer::SSkillAttrQueryer(const SSkillTemplateSet* set, unsigned int skillId) {
    if (set != nullptr) static_cast<STabRowQueryer&>(*this) = set->GetIdRow(skillId);
}
