// Every column and key constant of the player tables against the column or key it indexes.
#include <gtest/gtest.h>

#include "config/tests/zor_colcheck.h"
#include "player/zor_fatigueset.h"
#include "player/zor_moviecfg.h"
#include "player/zor_playerachievecfg.h"
#include "player/zor_playerbattleawardcfg.h"
#include "player/zor_playerbattlepredefscore.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerlvcfgmgr.h"
#include "player/zor_playertitleset.h"

namespace {

// A constant that is off by one raises no error at run time: GetInt simply returns what sits at
// that position. For instance, playersave_max_interval_normal is at 263 and
// playersave_max_interval_low at 264, so a key inserted ahead of them moves both up by one and
// their constants must follow. Pairing each constant with its key's name turns such a shift into a
// test failure that points at the constant to change.
TEST(PlayerColumnsTest, PlayerCfg) {
    const auto& creator = SPlayerCfg::m_Creator;
    // The strings are the section names as the ini declares them, and three of them carry a
    // leading S that their constants lack: SPlayerGBoss, SPlayerBillboardFigure and
    // SPlayerBattleAttr. The sections come before the keys here because the ExpectKeys calls below
    // pick their section by these same constants; if a section constant is wrong, the key failures
    // that follow from it say little about the key constants.
    cfgtest::ExpectSections(creator, kPlayerCfgSectionNum,
                            {{kPlayerCommonVar, "PlayerCommonVar"},
                             {kPlayerPray, "PlayerPray"},
                             {kPlayerRandTask, "PlayerRandTask"},
                             {kPlayerTreasureBowl, "PlayerTreasureBowl"},
                             {kPlayerGBoss, "SPlayerGBoss"},
                             {kPlayerBillboardFigure, "SPlayerBillboardFigure"},
                             {kPlayerBattleAttr, "SPlayerBattleAttr"},
                             {kPlayerInstClean, "PlayerInstClean"},
                             {kPlayerOfflineBack, "PlayerOfflineBack"},
                             {kPlayerAntienthral, "PlayerAntienthral"}});
    // The constant marks the first map id and the others are reached by adding an index, so
    // checking + 2 covers the base and the unbroken run up to the third id. The -1 stands where
    // the large kPlayerCommonVar call further down passes its section's key total.
    cfgtest::ExpectKeys(creator, kPlayerBattleAttr, -1, {{kPlayerBattleMapId0 + 2, "player_battle_map_id_2"}});
    // The section has seven keys, so kPlayerInstCleanBuff, the last one at position 6, moves
    // whenever a key is added before it. The item key is at 3 and the fsh item key at 4, right
    // behind the three member_addexp keys, which are addressed as base plus 0 to 2.
    cfgtest::ExpectKeys(creator, kPlayerInstClean, -1,
                        {{kPlayerInstCleanMemberAddExp0 + 2, "instclean_member_addexp2"},
                         {kPlayerInstCleanAddExpItem, "instclean_addexp_item"},
                         {kPlayerInstCleanFshItem, "instclean_fshclean_item"},
                         {kPlayerInstCleanFshMinuteCost, "instclean_fsh_minute_cost"},
                         {kPlayerInstCleanBuff, "instclean_buff"}});
    // The new role keys repeat in groups, one group per map, and a key is found as base + group
    // size * group + offset within the group. The second pair takes group 3, so a wrong
    // kPlayerNewRoleKeys is multiplied by three and lands well away from
    // player_newrole_map_revive_3. Adding a key to each group means raising kPlayerNewRoleKeys as
    // well as the offsets behind the new key.
    cfgtest::ExpectKeys(
        creator, kPlayerCommonVar, -1,
        {{kPlayerNewRole0 + kPlayerNewRoleMapId, "player_newrole_mapid_0"},
         {kPlayerNewRole0 + kPlayerNewRoleKeys * 3 + kPlayerNewRoleRevive, "player_newrole_map_revive_3"}});
    // Unlike the other key checks, this one passes the section's key total,
    // kPlayerCommonVarKeyNum, which is also the first position GetInt answers with -1 for being
    // out of range. For numbered keys only the start of the run is listed: player_com_cd_series_0
    // stands for its series, whose entry 4 is at position 16, which puts the start at 12. The
    // strings can't be derived from the constants, as kPlayerGainCreatureBuff and
    // player_common_gaincreature_buffid show, so a renamed key has to be looked up here by its ini
    // name.
    cfgtest::ExpectKeys(creator, kPlayerCommonVar, kPlayerCommonVarKeyNum,
                        {{kPlayerSaveMaxInterval, "playersave_max_interval"},
                         {kPlayerLogExpAddAmount, "playerlog_exp_add_amount"},
                         {kPlayerComCdSeries, "player_com_cd_series_0"},
                         {kPlayerHurtDly, "player_hurt_dly"},
                         {kPlayerOverweightStatus, "player_overweight_status"},
                         {kPlayerTeamShareRange, "player_team_share_range"},
                         {kPlayerMoneyChgLogline, "player_money_chg_logline"},
                         {kPlayerBindMoneyChgLogline, "player_bind_money_chg_logline"},
                         {kPlayerStatisticInterval, "player_statistic_interval"},
                         {kPlayerDeathItemPrice, "player_death_itemprice"},
                         {kPlayerBattleScoreCalcK, "player_battle_score_calc_k_1v1"},
                         {kPlayerHitClearTime, "player_hit_clear_time"},
                         {kPlayerExpUserLvLevel, "player_exp_userlv_level"},
                         {kPlayerDayTaskHour, "player_daytask_hour"},
                         {kPlayerHistroyParamA, "player_histroy_param_a"},
                         {kPlayerHistroyParamB, "player_histroy_param_b"},
                         {kPlayerExpGainParam1, "player_exp_gain_param1"},
                         {kPlayerExpGainParam2, "player_exp_gain_param2"},
                         {kPlayerExpGainParam3, "player_exp_gain_param3"},
                         {kPlayerFadeDeathBuffId, "player_fade_death_buffid"},
                         {kPlayerWeakTaskWday, "player_weaktask_wday"},
                         {kPlayerDoubleExpTime, "player_doubleexptime"},
                         {kPlayerTribbleExpTime, "player_tribbleexptime"},
                         {kPlayerComLvUpEvent, "player_comlvup_event"},
                         {kPlayerHistroyChgEvent, "player_histroychg_event"},
                         {kPlayerOnlineBuffId, "player_online_buffid"},
                         {kPlayerGainCreatureBuff, "player_common_gaincreature_buffid"},
                         {kPlayerBuffCreatureSoul, "player_common_buff_creaturesoul"},
                         {kPlayerBuffEnableEquip, "player_common_buff_enableequip"},
                         {kPlayerIBPayBuffId, "player_ibpay_buffid"},
                         {kPlayerEnhanceBuffId, "player_enhance_buffid"},
                         {kPlayerCommonEquipRevive, "player_common_equip_revive"},
                         {kPlayerCommonInlyBuffId, "player_common_inly_buffid"},
                         {kPlayerPrayEnergyMaxLimitC, "player_pray_energy_maxlimit_c"},
                         {kPlayerPrayEnergyMaxLimitBase, "player_pray_energy_maxlimit_base"},
                         {kPlayerCommonReviveBuffId, "player_common_revive_buff_id"},
                         {kPlayerCommonRandTaskTimes, "player_common_randtask_times"},
                         {kPlayerCommonLvUpCondStatus, "player_common_lvup_cond_status"},
                         {kPlayerCommonMoneyEvent, "player_common_money_event"},
                         {kPlayerCommonDayGiveStatus, "player_common_day_give_status"},
                         {kPlayerCommonWeekGiveStatus, "player_common_week_give_status"},
                         {kPlayerCommonDeathAbrade, "player_common_death_abrade"},
                         {kPlayerSaveMaxIntervalNormal, "playersave_max_interval_normal"},
                         {kPlayerSaveMaxIntervalLow, "playersave_max_interval_low"},
                         {kPlayerCommonContiOnlineBuff, "player_common_contionline_buff"},
                         {kPlayerOpenMaxLevel, "player_open_max_level"},
                         {kPlayerEvolutionLevel, "player_evolution_level"}});
    // The keys other folders read.
    cfgtest::ExpectKeys(creator, kPlayerCommonVar, -1,
                        {{kPlayerTeamFatiguePercent1, "player_team_fatigue_percent_1"},
                         {kPlayerDeathItem0, "player_death_item_general"},
                         {kPlayerBattleScoreMax, "player_battle_score_max"},
                         {kPlayerBattleUnaffectScore, "player_battle_unaffect_score"},
                         {kPlayerAuctionMaxValidTime, "player_auction_max_validtime"},
                         {kPlayerAuctionLongTime, "player_auction_long_time"},
                         {kPlayerAuctionLongTimeTaxP, "player_auction_long_time_tax_p"},
                         {kPlayerAuctionShortTimeTaxP, "player_auction_short_time_tax_p"},
                         {kPlayerAuctionReqAddMaxCnt, "player_auction_req_add_max_cnt"},
                         {kPlayerCfgHouseGainLv, "player_cfg_house_gain_lv"},
                         {kPlayerCommonGmCdTime, "player_common_gm_cdtime"},
                         {kPlayerTalentFirstStyleLv, "player_talent_gainfirtgroup_lv"},
                         {kPlayerTalentMainP, "player_talent_maintalent_p"},
                         {kPlayerTalentSecondStyleLv, "player_talent_gainscdgroup_lv"},
                         {kPlayerTalentSecondStyleMoney, "player_talent_gainextratalent_money"},
                         {kPlayerElemBuff0, "player_elem_buffid_0"},
                         {kPlayerTalentCdTime, "player_common_talent_cd_time"}});
}

// Both configs call their first section PlayerCommonVar, and both number it 0, so mixing up the
// two sets of constants still selects an existing section. The keys differ, though: position 8 is
// playersave_max_interval in SPlayerCfg but rank_status_0_7 in SPlayerCfg2, since 1 + 10 * 0 + 7 =
// 8. A constant is therefore valid only with the config it was declared for.
TEST(PlayerColumnsTest, PlayerCfg2) {
    const auto& creator = SPlayerCfg2::m_Creator;
    cfgtest::ExpectSections(
        creator, kPlayerCfg2SectionNum,
        {{kPlayerCfg2CommonVar, "PlayerCommonVar"}, {kPlayerCfg2PositiveActivity, "PlayerPositiveActivity"}});
    cfgtest::ExpectKeys(creator, kPlayerCfg2CommonVar, -1, {{kPlayerCfg2GameBranch, "game_branch"}});
    // The two constants enclose the run of cooldown keys: it starts at 51 and
    // event_creature_collect is at 54, leaving room for vcard_0 to vcard_2. Adding a fourth
    // cooldown in sequence pushes the event key to 55, and kPlayerCfg2EventCollect has to move
    // with it.
    cfgtest::ExpectKeys(creator, kPlayerCfg2CommonVar, -1,
                        {{kPlayerCfg2SwitchTalentCd0, "switchtalent_cdtime_vcard_0"},
                         {kPlayerCfg2EventCollect, "event_creature_collect"}});
}

// The strings must match the table's own column names letter for letter. Those use both lv_theory_
// and lv_theroy_ as a prefix, along with lv_theroy_manacovery and lv_weapn_energy_rec, while the
// constants are spelled in one consistent way. Changing a spelling here alone breaks the match;
// the column name in the declaration has to change with it.
TEST(PlayerColumnsTest, Level) {
    // Runs of like columns are checked at both ends where a count constant exists. The first pair
    // fixes the base, and base + count - 1 fixes the length: kPlayerLvSkills has to be 3 for the
    // second skill pair to land on lv_skill2, and kPlayerLvLearnSkills has to be 5 to land on
    // lv_skill_learn_id_4. A count of 4 there would arrive at lv_skill_learn_id_3 and fail. For
    // the elemental attack probability and resist runs only the first column is checked, so a
    // change in their length shows up through the columns that follow them.
    cfgtest::ExpectColumns(SPlayerLvCreator(), kLvColNum,
                           {{kLvColLv, "lv_lv"},
                            {kLvColExpLow, "lv_exp_low"},
                            {kLvColExpHigh, "lv_exp_high"},
                            {kLvColLifeUpLimit, "lv_lifeuplimit"},
                            {kLvColManaUpLimit, "lv_manauplimit"},
                            {kLvColExplodeResist, "lv_exploderesist"},
                            {kLvColExplode, "lv_explode"},
                            {kLvColMinistun, "lv_ministun"},
                            {kLvColMinistunResist, "lv_ministunresist"},
                            {kLvColAttack, "lv_attack"},
                            {kLvColDefense, "lv_defense"},
                            {kLvColMagAttack, "lv_magattack"},
                            {kLvColMagDefense, "lv_magdefense"},
                            {kLvColSkill, "lv_skill0"},
                            {kLvColSkill + kPlayerLvSkills - 1, "lv_skill2"},
                            {kLvColTheoryMaxLifeUpLimit, "lv_theory_maxlifeuplimit"},
                            {kLvColTheoryMaxManaUpLimit, "lv_theory_maxmanauplimit"},
                            {kLvColTheoryMaxExplodeResist, "lv_theory_maxexploderesist"},
                            {kLvColTheoryMaxExplode, "lv_theory_maxexplode"},
                            {kLvColTheoryMaxAttack, "lv_theory_maxattack"},
                            {kLvColTheoryMaxDefense, "lv_theory_maxdefense"},
                            {kLvColTheoryMaxMagAttack, "lv_theory_maxmagattack"},
                            {kLvColTheoryMaxMagDefense, "lv_theory_maxmagdefense"},
                            {kLvColElemAttack, "lv_theroy_elem_attack_0"},
                            {kLvColElemAttack + kPlayerLvElements - 1, "lv_theroy_elem_attack_4"},
                            {kLvColElemAttackProb, "lv_theroy_elem_attackprob_begin_0"},
                            {kLvColElemResist, "lv_theroy_elem_resist_begin_0"},
                            {kLvColIgnoreResist, "lv_theroy_ignore_resist"},
                            {kLvColDecDmg, "lv_theroy_dec_dmg"},
                            {kLvColLifeRecovery, "lv_theroy_liferecovery"},
                            {kLvColManaRecovery, "lv_theroy_manacovery"},
                            {kLvColStoneStatus, "lv_stone_status_id_0"},
                            {kLvColStoneStatus + kPlayerLvStoneStatuses - 1, "lv_stone_status_id_4"},
                            {kLvColWeaponEnergyRec, "lv_weapn_energy_rec"},
                            {kLvColTheoryWeaponEnergyRec, "lv_theory_weapon_energy_rec"},
                            {kLvColTip, "lv_tip"},
                            {kLvColTalent, "lv_talent"},
                            {kLvColCreatureLimit, "lv_creature_col_base_cnt"},
                            {kLvColHorseExp, "lv_horse_exp"},
                            {kLvColHorseSpeed, "lv_horse_speed"},
                            {kLvColExpPrayRate, "lv_exp_pray_rate"},
                            {kLvColEnergyPrayRate, "lv_energy_pray_rate"},
                            {kLvColLearnSkill, "lv_skill_learn_id_0"},
                            {kLvColLearnSkill + kPlayerLvLearnSkills - 1, "lv_skill_learn_id_4"},
                            {kLvColGuideEnable, "lv_guide_enable"},
                            {kLvColStatus, "lv_status"}});
}

TEST(PlayerColumnsTest, Fatigue) {
    // The -1 takes the place of a column total, which the level and title tables do pass. These
    // three names differ only in their ending, so two swapped constants would still read a
    // plausible number; the pairs tell value, limit and time apart.
    cfgtest::ExpectColumns(SFatigueSet::m_Creator, -1,
                           {{kFatigueRefreshVal, "fatigue_attr_refresh_val"},
                            {kFatigueRefreshLimit, "fatigue_attr_refresh_limit"},
                            {kFatigueRefreshTime, "fatigue_attr_refresh_time"}});
}

TEST(PlayerColumnsTest, Movie) {
    // The end position and the end angles are six separate columns with nearly alike constants:
    // kMovieEndMainRoleX, Y and Z are the coordinates, while kMovieEndMainRol, without the final
    // e, goes with pitch and yaw. Of the profession columns only the first is listed, so the
    // length of that run is not checked here.
    cfgtest::ExpectColumns(SMovieCfg::m_Creator, -1,
                           {{kMovieId, "movie_cfg_id"},
                            {kMovieProfChgFirst, "movie_prof_chg_0"},
                            {kMovieFlag, "movie_cfg_flag"},
                            {kMovieFadType, "movie_cfg_fadtype"},
                            {kMovieDesc, "movie_cfg_desc"},
                            {kMoviePlayChgPos, "movie_cfg_playchgpos"},
                            {kMovieEndMainRoleX, "movie_cfg_endmainrole_x"},
                            {kMovieEndMainRoleY, "movie_cfg_endmainrole_y"},
                            {kMovieEndMainRoleZ, "movie_cfg_endmainrole_z"},
                            {kMovieEndMainRol, "movie_cfg_endmainrol"},
                            {kMovieEndMainPitch, "movie_cfg_endmainpitch"},
                            {kMovieEndMainYaw, "movie_cfg_endmainyaw"},
                            {kMovieSpawnExchageId, "movie_cfg_spawn_exchage_id"},
                            {kMovieWebNoUse, "movie_cfg_webnouse"}});
}

TEST(PlayerColumnsTest, Achievement) {
    // The item columns are numbered from 0, so the last of them is kAchieveItemFirst +
    // kAchieveItemNum - 1, and reaching achieve_item_3 requires a count of 4. A fifth item column
    // needs the count raised and achieve_ef and the other columns behind it renumbered, or they
    // would read their neighbours' cells.
    cfgtest::ExpectColumns(SPlayerAchieveCfg::m_Creator, -1,
                           {{kAchieveId, "achieve_id"},
                            {kAchieveName, "achieve_name"},
                            {kAchieveGroup, "achieve_group"},
                            {kAchieveColor, "achieve_color"},
                            {kAchieveCond, "achieve_cond"},
                            {kAchieveVal, "achieve_val"},
                            {kAchieveDesc, "achieve_desc"},
                            {kAchieveExtralDesc, "achieve_extral_desc"},
                            {kAchieveBuffId, "achieve_buffid"},
                            {kAchieveExp, "achieve_exp"},
                            {kAchieveMoney, "achieve_money"},
                            {kAchieveBindMoney, "achieve_bind_money"},
                            {kAchieveItemFirst, "achieve_item_0"},
                            {kAchieveItemFirst + kAchieveItemNum - 1, "achieve_item_3"},
                            {kAchieveEf, "achieve_ef"},
                            {kAchieveSimpDesc, "achieve_simpdesc"},
                            {kAchieveValid, "achieve_valid"},
                            {kAchieveParent, "achieve_parent"}});
}

TEST(PlayerColumnsTest, BattleAward) {
    // Each award item takes a group of kBattleAwardItemCols columns, and the count is the third of
    // them, at offset 2. The last pair steps over all groups but the final one and then adds that
    // offset. Ending on battleaward_awarditem_cnt1, the count of item 1, requires
    // kBattleAwardItemNum to be 2, so this single pair depends on the base, the group width and
    // the number of items together.
    cfgtest::ExpectColumns(SPlayerBattleAwardCfg::m_Creator, -1,
                           {{kBattleAwardRankLower, "battleaward_ranklower"},
                            {kBattleAwardRankUpper, "battleaward_rankupper"},
                            {kBattleAwardItemFirst, "battleaward_awarditem0"},
                            {kBattleAwardItemFirst + kBattleAwardItemCols * (kBattleAwardItemNum - 1) + 2,
                             "battleaward_awarditem_cnt1"}});
}

TEST(PlayerColumnsTest, BattlePredefScore) {
    cfgtest::ExpectColumns(SPlayerBattlePredefScore::m_Creator, -1,
                           {{kBattlePredefLine, "battle_predefscore_line"},
                            {kBattlePredefRateHigh, "battle_predefscore_rate_high"},
                            {kBattlePredefRateLow, "battle_predefscore_rate_low"}});
}

TEST(PlayerColumnsTest, Title) {
    // The append columns make up the bulk of this table: they run from title_attr_append_0 to
    // title_attr_append_117, so kTitleAppendNum has to be 118. Appending one more attribute means
    // raising that count and kTitleColNum and moving the constants of the columns placed after the
    // run. Checking both ends catches a column inserted in the middle, which would leave the first
    // name right and shift the last.
    cfgtest::ExpectColumns(SPlayerTitleSet::m_Creator, kTitleColNum,
                           {{kTitleId, "title_attr_id"},
                            {kTitleName, "title_attr_name"},
                            {kTitleDesc, "title_attr_desc"},
                            {kTitleColor, "title_attr_color"},
                            {kTitleAppendFirst, "title_attr_append_0"},
                            {kTitleAppendFirst + kTitleAppendNum - 1, "title_attr_append_117"},
                            {kTitlePersist, "title_attr_persist"},
                            {kTitlePriority, "title_attr_priority"},
                            {kTitleDisplayEf, "title_attr_displayef"},
                            {kTitleValid, "title_attr_valid"},
                            {kTitleParent, "title_attr_parent"},
                            {kTitleNameType, "title_attr_nametype"},
                            {kTitleIsHide, "title_attr_ishide"}});
}

}  // namespace
