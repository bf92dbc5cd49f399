#include "player/zor_playercfg.h"

#include <cstdio>

SPlayerCfgCreator SPlayerCfg::m_Creator;
SPlayerCfg2Creator SPlayerCfg2::m_Creator;

namespace {

// One run of declared keys: a plain name (count 0), or a family pattern whose members
// first .. first + count - 1 are declared in order; a second count makes a two-number
// family, the first number outer.
struct SKeyRun {
    const char* name;
    int first = 0;
    int count = 0;
    int count2 = 0;
};

constexpr int kInstCleanStrLen = 64;

const SKeyRun kCommonVar[] = {
    {"player_newrole_mapid_0"},
    {"player_newrole_map_revive_0"},
    {"player_newrole_mapid_1"},
    {"player_newrole_map_revive_1"},
    {"player_newrole_mapid_2"},
    {"player_newrole_map_revive_2"},
    {"player_newrole_mapid_3"},
    {"player_newrole_map_revive_3"},
    {"playersave_max_interval"},
    {"playersave_total_interval"},
    {"playerlog_exp_add_amount"},
    {"player_pk_protoct_level"},
    {"player_com_cd_series_%d", 0, 5},
    {"player_box_initsize"},
    {"player_store_initsize"},
    {"player_hurt_dly"},
    {"player_overweight_status"},
    {"player_pkboundery_demon"},
    {"player_deathdrop_bagdemon"},
    {"player_deathdropequip_demon"},
    {"player_deathabradequip_demon"},
    {"player_pkboundery_pulish"},
    {"player_deathdrop_bagpulish"},
    {"player_deathdropequip_pulish"},
    {"player_deathabradequip_pulish"},
    {"player_pkboundery_alert"},
    {"player_deathdrop_bagalert"},
    {"player_deathdropequip_alert"},
    {"player_deathabradequip_alert"},
    {"player_deathdrop_bagnormal"},
    {"player_deathdropequip_normal"},
    {"player_deathabradequip_normal"},
    {"player_team_share_range"},
    {"player_team_share_param_a"},
    {"player_team_share_param_b"},
    {"player_team_share_param_c"},
    {"player_money_chg_logline"},
    {"player_bind_money_chg_logline"},
    {"player_sendmail_text_tax"},
    {"player_sendmail_plus_tax"},
    {"player_recvmail_maxnum"},
    {"player_auction_max_validtime"},
    {"player_auction_long_time"},
    {"player_auction_long_time_tax_p"},
    {"player_auction_short_time_tax_p"},
    {"player_auction_req_add_max_cnt"},
    {"player_statistic_interval"},
    {"player_itembank_on"},
    {"player_chat_mininterval"},
    {"player_chat_globalroom_mininterval"},
    {"player_chat_localroom_mininterval"},
    {"player_chat_maproom_mininterval"},
    {"player_chat_min_level_in_globalroom"},
    {"player_chat_min_level_in_maproom"},
    {"player_online_status_id"},
    {"player_team_invite_expire_time"},
    {"player_fatigue_time"},
    {"player_instance_choice_time"},
    {"player_team_fatigue_percent_%d", 1, 5},
    // The same ini key a second time: positions 61 and 67 both hold its value.
    {"player_instance_choice_time"},
    {"player_instance_rank_line_%d", 0, 5},
    {"player_instance_lv_n"},
    {"player_friend_invite_expire_time"},
    {"player_frd_appellation_intimiy_minval_%d", 0, 6},
    {"player_intimity_act_status_id_%d", 0, 4},
    {"player_intimity_act_buff_time"},
    {"player_intimity_dec_val_per_day"},
    {"player_frd_summon_status_id"},
    {"player_frd_trans_status_id"},
    {"player_trade_def_fix"},
    {"player_trade_def_p"},
    {"player_death_item_general"},
    {"player_death_item_detail"},
    {"player_death_item_particular"},
    {"player_death_item_level"},
    {"player_death_itemprice"},
    {"player_autorun_ef_b_limit_min"},
    {"player_autorun_ef_b_limit_max"},
    {"player_blood_line"},
    {"player_instance_movie"},
    {"player_trans_cost"},
    {"player_battle_score_max"},
    {"player_battle_score_calc_k_1v1"},
    {"player_battle_score_calc_k_5v5"},
    {"player_battle_score_calc_k_practice_1v1"},
    {"player_battle_score_calc_k_practice_5v5"},
    {"player_hit_clear_time"},
    {"player_kill_clear_time"},
    {"player_instance_kill_score"},
    {"player_instance_killed_score"},
    {"player_instance_attacked_target_score"},
    {"player_instance_damaged_score"},
    {"player_battle_unaffect_score"},
    {"player_keep_run_skill_time"},
    {"player_cfg_house_gain_lv"},
    {"player_common_val_eco_exp_0"},
    {"player_common_val_eco_bindmoney_0"},
    {"player_common_val_eco_conmoney_0"},
    {"player_common_val_eco_taskval_0"},
    {"player_common_val_eco_exp_1"},
    {"player_common_val_eco_bindmoney_1"},
    {"player_common_val_eco_conmoney_1"},
    {"player_common_val_eco_taskval_1"},
    {"player_house_lvup_param0"},
    {"player_house_lvup_param1"},
    {"player_house_lvup_param2"},
    {"player_drop_maxexchange_fatigue"},
    {"player_drop_money_exchange_param"},
    {"player_abrade_hit_cnt"},
    {"player_instance_ministun_atk"},
    {"player_instance_hel_p"},
    {"player_instance_protect_keep"},
    {"player_instance_finalkill"},
    {"player_instance_break"},
    {"player_instance_breaked"},
    {"player_instance_multikill"},
    {"player_instance_imekill"},
    {"player_instance_explode"},
    {"player_instance_rolback"},
    {"player_instance_teamexp_base"},
    {"player_talent_gainfirtgroup_lv"},
    {"player_talent_maintalent_p"},
    {"player_talent_gainscdgroup_lv"},
    {"player_talent_gainextratalent_money"},
    {"player_instance_special_extra_p"},
    {"player_instance_ride_share_exp"},
    {"player_instance_ride_max_strength"},
    {"player_ride_color_rand_prob_%d", 0, 6},
    {"player_ride_color_attr_p_%d", 0, 6},
    {"player_sale_maxcnt_item"},
    {"player_sale_min_time"},
    {"player_sale_min_price"},
    {"player_exp_normalupline"},
    {"player_exp_userlv_level"},
    {"player_damageed_aitrigger_line_%d", 0, 6},
    {"player_damageed_aitrigger_rec_%d", 0, 6},
    {"player_ride_dec_val"},
    {"player_daytask_hour"},
    {"player_histroy_param_a"},
    {"player_histroy_param_b"},
    {"player_exp_gain_param1"},
    {"player_exp_gain_param2"},
    {"player_exp_gain_param3"},
    {"player_exp_gain_param_a"},
    {"player_fade_death_buffid"},
    {"player_elem_buffid_%d", 0, 5},
    {"player_weaktask_wday"},
    {"player_doubleexptime"},
    {"player_tribbleexptime"},
    {"player_double_lv"},
    {"player_tribble_lv"},
    {"player_canlogin_enter"},
    {"player_lifeskill_lvreduce"},
    {"player_lifeskill_lvreducemin"},
    {"player_comlvup_event"},
    {"player_histroychg_event"},
    {"player_friendchg_event"},
    {"player_skilllvup_event"},
    {"player_online_buffid"},
    {"player_inst_comp_buffid"},
    {"player_global_chat_buffid"},
    {"player_ibpay_buffid"},
    {"player_ibsignup_buffid"},
    {"player_killnpc_buffid"},
    {"player_enhance_buffid"},
    {"player_pray_baseinterval"},
    {"player_twin_pray_p"},
    {"player_pray_signle_skill_id"},
    {"player_pray_act_id"},
    {"player_pray_energy_maxlimit_c"},
    {"player_pray_energy_maxlimit_base"},
    {"player_pray_setting_chg_cost"},
    {"player_pray_energy_price"},
    {"player_ride_color_attr_rev_%d", 0, 6},
    {"player_ride_regen_cost"},
    {"player_ride_feed_cost"},
    {"player_league_contribute_buffid"},
    {"player_league_pray_buffid"},
    {"player_league_openleagueui_buffid"},
    {"player_twin_pray_dist"},
    {"player_common_ride_gain"},
    {"player_common_sale_buffid"},
    {"player_common_chatwithtool_buffid"},
    {"player_common_pray_buffid"},
    {"player_common_equip_revive"},
    {"player_common_taskrand_buffid"},
    {"player_common_pray_longtime_buff_id"},
    {"playeranswerques_answer_time"},
    {"playeranswerques_normal_mark"},
    {"playeranswerques_double_mark"},
    {"player_common_death_buff_id"},
    {"player_common_revive_buff_id"},
    {"player_common_randtask_times"},
    {"player_common_randtask_refresh_ib"},
    {"player_common_lvup_cond_status"},
    {"player_common_money_event"},
    {"player_common_treasurebowl"},
    {"player_common_billboard_refreshtime"},
    {"player_common_billboard_figure_refreshtime"},
    {"player_common_friend_base_cnt"},
    {"player_common_day_give_status"},
    {"player_common_week_give_status"},
    {"player_common_death_abrade"},
    {"player_common_cfg_autopraytime"},
    {"player_common_gaincreature_buffid"},
    {"player_common_ride_lvup_buffid"},
    {"player_common_inly_buffid"},
    {"player_common_gain_inly_ef_buffid"},
    {"player_common_gain_house_buffid"},
    {"player_common_social_lvup_buffid"},
    {"player_common_social_membnum_add_buffid"},
    {"player_common_social_skilllvup_buffid"},
    {"player_common_equip_buffid"},
    {"player_chnl_recycle_cnt"},
    {"playersave_max_interval_normal"},
    {"playersave_max_interval_low"},
    {"player_common_buff_question"},
    {"player_common_contionline_buff"},
    {"player_common_creaturerevive_buff"},
    {"player_common_creatureupdate_buff"},
    {"player_common_diamond_make_buff"},
    {"player_common_ibbuy_buff"},
    {"player_common_league_join"},
    {"player_common_team_join"},
    {"player_common_team_leave"},
    {"player_common_pray_level_p"},
    {"player_common_talent_cd_time"},
    {"player_common_gm_cdtime"},
    {"player_common_crtfight_status"},
    {"player_smeltgold_base_maxcnt"},
    {"player_open_max_level"},
    {"player_evolution_level"},
    {"player_common_smeltgoldcfg"},
    {"player_common_gain_killreward_buffid"},
    {"player_common_verifyaward_cfg0"},
    {"player_common_verifyaward_cfg1"},
    {"player_common_buff_creaturesoul"},
    {"player_common_buff_enableequip"},
};

const SKeyRun kPray[] = {{"player_pray_skillgroup_id_%d", 0, 4}};

const SKeyRun kRandTask[] = {{"task_rand_max_rcv"},
                             {"task_rand_refreshinterval"},
                             {"task_rand_introducetask"},
                             {"task_rand_id_begin_%d", 0, 4}};

const SKeyRun kTreasureBowl[] = {{"player_treasure_bindmoneyearn"}, {"player_treasure_bindib_a"},
                                 {"player_treasure_bindib_b"},      {"player_treasure_limitdo"},
                                 {"player_treasure_selflimitdo"},   {"player_treasure_cd"},
                                 {"player_treasure_times"},         {"player_treasure_total_times"}};

const SKeyRun kGBoss[] = {{"gboss_life_p_%d", 0, 18}, {"gboss_map_id_%d", 0, 2}, {"gboss_enterpos_%d", 0, 5},
                          {"gboss_totaltime"},        {"gboss_money_rwd_a"},     {"gboss_money_rwd_b"},
                          {"gboss_money_exp_a"},      {"gboss_money_exp_b"}};

const SKeyRun kBillboardFigure[] = {{"bb_figure_prof_%d_%d", 0, 5, 5}};

const SKeyRun kBattleAttr[] = {{"player_battle_map_id_%d", 0, 3}, {"player_battle_lv"}};

const SKeyRun kOfflineBack[] = {
    {"offback_base_expcfg"},  {"offback_multiple_expcfg0"}, {"offback_multiple_expcfg1"},
    {"offback_max_taskexp"},  {"offback_max_taskmoney"},    {"offback_com_ibgaincfg"},
    {"offback_gold_gaincfg"}, {"offback_ib_gaincfg"},       {"offback_max_day"}};

const SKeyRun kAntienthral[] = {{"player_antienthralstate_type"},      {"player_antienthralstate_interval0"},
                                {"player_antienthralstate_str00"},     {"player_antienthralstate_str01"},
                                {"player_antienthralstate_interval1"}, {"player_antienthralstate_str10"},
                                {"player_antienthralstate_str11"},     {"player_antienthralstate_interval2"},
                                {"player_antienthralstate_str20"},     {"player_antienthralstate_str21"}};

const SKeyRun kCfg2CommonVar[] = {{"game_branch"},
                                  {"rank_status_%d_%d", 0, 5, 10},
                                  {"switchtalent_cdtime_vcard_%d", 0, 3},
                                  {"event_creature_collect"}};

const SKeyRun kCfg2PositiveActivity[] = {{"start_hour"},
                                         {"levelneed"},
                                         {"timetotal"},
                                         {"appid"},
                                         {"appclosetime"},
                                         {"rank_gift_num"},
                                         {"positive_score_arg%d", 1, 3},
                                         {"diamond_rank1"},
                                         {"diamond_score1"},
                                         {"diamond_rank2"},
                                         {"diamond_score2"},
                                         {"diamond_rank3"},
                                         {"diamond_score3"},
                                         {"diamond_rank4"},
                                         {"diamond_score4"},
                                         {"diamond_rank5"},
                                         {"diamond_score5"}};

template <size_t N>
void DecSection(SIniConfigCreator& creator, const char* section, const SKeyRun (&runs)[N]) {
    creator.BeginDecSection(section);
    char name[64];
    for (const SKeyRun& run : runs) {
        if (run.count == 0) {
            creator.DecKeyInt(run.name);
            continue;
        }
        for (int i = run.first; i < run.first + run.count; ++i) {
            if (run.count2 == 0) {
                snprintf(name, sizeof(name), run.name, i);
                creator.DecKeyInt(name);
                continue;
            }
            for (int j = 0; j < run.count2; ++j) {
                snprintf(name, sizeof(name), run.name, i, j);
                creator.DecKeyInt(name);
            }
        }
    }
    creator.EndDecSection();
}

}  // namespace

SPlayerCfgCreator::SPlayerCfgCreator() : SIniConfigCreator("./settings/player/playercfg.ini") {
    DecSection(*this, "PlayerCommonVar", kCommonVar);
    DecSection(*this, "PlayerPray", kPray);
    DecSection(*this, "PlayerRandTask", kRandTask);
    DecSection(*this, "PlayerTreasureBowl", kTreasureBowl);
    DecSection(*this, "SPlayerGBoss", kGBoss);
    DecSection(*this, "SPlayerBillboardFigure", kBillboardFigure);
    DecSection(*this, "SPlayerBattleAttr", kBattleAttr);
    BeginDecSection("PlayerInstClean");
    char name[64];
    for (int i = 0; i < 3; ++i) {
        snprintf(name, sizeof(name), "instclean_member_addexp%d", i);
        DecKeyInt(name);
    }
    DecKeyStr("instclean_addexp_item", kInstCleanStrLen);
    DecKeyStr("instclean_fshclean_item", kInstCleanStrLen);
    DecKeyInt("instclean_fsh_minute_cost");
    DecKeyInt("instclean_buff");
    EndDecSection();
    DecSection(*this, "PlayerOfflineBack", kOfflineBack);
    DecSection(*this, "PlayerAntienthral", kAntienthral);
}

SPlayerCfg2Creator::SPlayerCfg2Creator() : SIniConfigCreator("./settings/player/playercfg2.ini") {
    DecSection(*this, "PlayerCommonVar", kCfg2CommonVar);
    DecSection(*this, "PlayerPositiveActivity", kCfg2PositiveActivity);
}

ILogicCfg* SPlayerCfg2Creator::Create() {
    return new SPlayerCfg2(GetPath().c_str(), &GetDecleration());
}

SPlayerCfg2::~SPlayerCfg2() = default;

int GetGameBranch() {
    const SPlayerCfg2* cfg = SGetPlayerCfg2();
    return cfg != nullptr ? cfg->GetInt(kPlayerCfg2CommonVar, kPlayerCfg2GameBranch) : -1;
}

ILogicCfg* SPlayerCfgCreator::Create() {
    return new SPlayerCfg(GetPath().c_str(), &GetDecleration());
}

SPlayerCfg::~SPlayerCfg() = default;

int SPlayerCommonVar(int key) {
    const SPlayerCfg* cfg = SGetPlayerCfg();
    return cfg != nullptr ? cfg->GetInt(kPlayerCommonVar, key) : -1;
}
