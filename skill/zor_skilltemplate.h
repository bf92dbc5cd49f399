// SSkillTemplateSet: the skill template table "./settings/skill/skilltemplate.txt" (registered as
// "SkillTemplate"), one row per skill: skill id n is data row n, the id column is carried, never
// read. Its build checks every row and turns the times, distances and angles it holds into the
// server's units (50 ms steps, per-step rates, 65535-per-turn angles). Built on the loading
// thread, then read-only for every core. SSkillAttrQueryer binds one skill's row of the calling
// core's table; readers make one per use and never keep it.
#pragma once

#include "skill/zor_skillcoldec.h"

// Column indices in declaration order. A family member k of a family is base + k (times the
// stride of an interleaved family).
enum SSkillAttrCol : int {
    skill_attr_id = 0,
    skill_attr_name = 1,
    skill_attr_tips_desc = 2,
    skill_attr_initusable = 3,
    skill_attr_style = 4,
    skill_attr_act_style = 5,
    skill_attr_basictype = 6,
    skill_attr_lv = 7,
    skill_attr_max_lv = 8,
    skill_attr_trans_add_maxlv = 9,
    skill_attr_commoncooldown = 10,
    skill_attr_cooldown = 11,
    skill_attr_cooldown_param = 12,
    skill_attr_usercd = 13,
    skill_attr_cdgroup = 14,
    skill_attr_special_cdnotify = 15,
    skill_attr_target = 16,
    skill_attr_type = 17,
    skill_attr_threat = 18,
    skill_attr_interruptmode = 19,
    skill_attr_group = 20,
    skill_attr_effectgroup = 21,
    skill_attr_needweapon = 22,
    skill_attr_mostattack = 23,
    skill_attr_hurtpercent = 24,
    skill_attr_summon_id = 25,
    skill_attr_summon_lv = 26,
    skill_attr_summon_lifetime = 27,
    skill_attr_category_0 = 28,  // 3 members
    skill_attr_castspeed = 31,
    skill_attr_castacion = 32,
    skill_attr_npcdamage_percent = 33,
    skill_attr_damage_avalable = 34,
    skill_attr_damage_type = 35,
    skill_attr_damage_val_0 = 36,  // 18 kinds, stride 2
    skill_attr_damage_lvp_0 = 37,  // 18 kinds, stride 2
    skill_attr_debuffbaseprob_0 = 72,
    skill_attr_debuffbuffid_0 = 78,
    skill_attr_cast_radius = 84,
    skill_attr_attack_radius = 85,
    skill_attr_attack_h = 86,
    skill_attr_canmovecast = 87,
    skill_attr_canturncast = 88,
    skill_attr_cost_type = 89,
    skill_attr_cost_val = 90,
    skill_attr_cost_p = 91,
    skill_attr_catchef = 92,
    skill_attr_catched_actid = 93,
    skill_attr_possensitive = 94,
    skill_attr_dirsensitive = 95,
    skill_attr_costatus_0 = 96,  // 3 triples (status, probability, receiver)
    skill_attr_incostatus_0 = 105,
    skill_attr_explode_prob = 114,
    skill_attr_explode_damage = 115,
    skill_attr_filter_type = 116,
    skill_attr_filter_param1 = 117,
    skill_attr_filter_param2 = 118,
    skill_attr_missle_id = 119,
    skill_attr_missle_form = 120,
    skill_attr_missle_num = 121,
    skill_attr_missle_waittime = 122,
    skill_attr_missle_gendata = 123,
    skill_attr_missle_gendataex = 124,
    skill_attr_icon = 125,
    skill_attr_special_ef = 132,
    skill_attr_splitcombat_info = 133,
    skill_attr_hurtaway_prob = 137,
    skill_attr_flydist = 138,
    skill_attr_flyhight = 139,
    skill_attr_flyg = 140,
    skill_attr_flyflag = 141,
    skill_attr_flystyle = 142,
    skill_attr_flypitchaf = 143,
    skill_attr_flyrate = 144,
    skill_attr_hurtback_prob = 145,
    skill_attr_hurtback_dist = 146,
    skill_attr_hurtland = 147,
    skill_attr_hurtnormal_type = 148,
    skill_attr_casttype = 149,
    skill_attr_insect_skill_group = 150,
    skill_attr_direct_insect_skill = 151,
    skill_attr_parent_skill_group = 152,
    skill_attr_auto_insect_skill = 153,
    skill_attr_direct_insect_skill_cond = 154,
    skill_attr_direct_insect_skill_param = 155,
    skill_attr_direct_insect_flag = 156,
    skill_attr_auto_insect_param = 157,
    skill_attr_auto_insect_paramex = 158,
    skill_attr_intterupt_cond = 159,
    skill_attr_ministun = 160,
    skill_attr_ministunresist_doing = 161,
    skill_attr_ministunresist_done = 162,
    skill_attr_ministuntime = 163,
    skill_attr_force_ctrl = 164,
    skill_attr_act_cond = 165,
    skill_attr_act_cond_param = 166,
    skill_attr_special_act = 167,
    skill_attr_special_act_param_0 = 168,  // 2 members
    skill_attr_enhance_max_num = 170,
    skill_attr_enhance_main = 171,
    skill_attr_enhance_0_id = 172,  // 7 slots, stride 5: id, precond, relyrolelevel, cost, hide
    skill_insect_lv = 207,
    skill_mixrun_type = 208,
    skill_attr_chgdir_flag = 209,
    skill_attr_chgdir_angle_limit = 210,
    skill_attr_save = 211,
    skill_attr_ctrltype = 212,
    skill_attr_missle_atk_type = 213,
    skill_attr_missle_atk_param = 214,
    skill_attr_fadehurt_allow = 215,
    skill_attr_def_use_type = 216,
    skill_attr_canuser_cast = 217,
    skill_attr_pitch_af = 219,
    skill_attr_strength = 220,
    skill_attr_notify_trigger_flag = 222,
    skill_attr_contitime = 223,
    skill_attr_conticancel_cond = 224,
    skill_contichg_speed_op = 225,
    skill_contichg_speed_val = 226,
    skill_contichg_speed_def_begintime = 227,
    skill_contichg_speed_def_endtime = 228,
    skill_contichg_speed_limit_times = 229,
    skill_contichg_speed_limit_interval = 230,
    skill_contichg_speed_limit_dist = 231,
    skill_special_flag = 232,
    skill_extra_cd_skill_id = 239,
    skill_unable_image = 240,
    skill_attr_talent_req = 243,
    skill_attr_lv_param_a = 244,
    skill_attr_lv_param_b = 245,
    skill_attr_lv_exp = 246,
    skill_attr_lv_money = 247,
    skill_attr_theat_scale = 248,
    skill_attr_original_lv_max = 251,
    skill_attr_aitrigger_val_0 = 252,  // 6 members
    skill_attr_aitrigger_maintype = 258,
    skill_special_userdata_0 = 259,  // 3 triples (value, level change, display type)
    skill_attr_learntype = 268,
    skill_attr_passive_statusdettach = 271,
    skill_lv_connecet_0 = 272,  // 5 members
    skill_attr_col_num = 277
};

constexpr int kSkillDamageKinds = 18;
constexpr int kSkillEnhanceSlots = 7;
constexpr int kSkillEnhanceStride = 5;  // id, precond, relyrolelevel, cost, hide
constexpr int kSkillUserDataStride = 3;

class SSkillTemplateSet;
using SSkillTemplateSetCreator = SDeclaredTabCreator<SSkillTemplateSet>;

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
