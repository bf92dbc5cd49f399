// Every column and key constant of the actor tables against the column or key it indexes.
#include <gtest/gtest.h>

#include "actor/zor_npccfg.h"
#include "actor/zor_npcdropset.h"
#include "actor/zor_npcfigureset.h"
#include "actor/zor_npcpkrelation.h"
#include "actor/zor_npctemplateset.h"
#include "actor/zor_statustemplateset.h"
#include "config/tests/zor_colcheck.h"

namespace {

// Three passes pin the table's layout. The first checks each named column and the column count,
// the second the formula families, the third the repeated groups. In the later passes an index is
// an anchor plus strides plus a member offset, so a wrong stride lands on another column's name.
// For example npcta_killexp_4 is one group of four past npcta_killexp_0, at the factor, member 0.
// The square, linear and const members follow as 1, 2 and 3, so the const of the last of four
// slots is npcta_life_15.
TEST(ActorColumnsTest, NpcTemplate) {
    // A family or repeat appears here only by its first column, such as npcta_skill_0 or
    // npcta_drop_strategy_0_0_0; the passes below step from these anchors, so an anchor that is
    // off makes their sums fail too. Names must match the table's header letter for letter,
    // whatever their spelling. In the line families the suffix also counts columns:
    // npcta_ignore_resist_11 is group 3 of three columns, 3 * 3 + 2. In npcta_drop_strategy_3_1_8
    // the numbers are the slot, the strategy within it and the member, and each of the three has
    // its own stride or offset constant.
    cfgtest::ExpectColumns(SNpcTemplateSet::m_Creator, kNpcTaColNum,
                           {{kNpcTaId, "npcta_id"},
                            {kNpcTaMapId, "npcta_mapid"},
                            {kNpcTaName, "npcta_name"},
                            {kNpcTaType, "npcta_type"},
                            {kNpcTaCate0, "npcta_cate_0"},
                            {kNpcTaPKMode, "npcta_pkmode"},
                            {kNpcTaHeadImage, "npcta_headimage"},
                            {kNpcTaRes, "npcta_res"},
                            {kNpcTaRadius, "npcta_radius"},
                            {kNpcTaBuffOnRevive, "npcta_buffid_onrevive"},
                            {kNpcTaBuffOnDeath, "npcta_buffid_ondeath"},
                            {kNpcTaDrop, "npcta_drop"},
                            {kNpcTaInstanceDrop0, "npcta_instance_drop_0"},
                            {kNpcTaDlgTime, "npcta_dlgtime"},
                            {kNpcTaDlgStyle, "npcta_dlgstyle"},
                            {kNpcTaDlgId, "npcta_dlgid"},
                            {kNpcTaRelaxDlgIntv, "npcta_relaxdlg_timeintv"},
                            {kNpcTaFunction, "npcta_function"},
                            {kNpcTaRunSpeed, "npcta_runspeed"},
                            {kNpcTaAttackSpeed, "npcta_attackspeed"},
                            {kNpcTaSpecialFlag, "npcta_special_flag"},
                            {kNpcTaMinistunDmgP, "npcta_ministun_dmg_p"},
                            {kNpcTaMinistunRecType, "npcta_ministun_rec_type"},
                            {kNpcTaMinistunRecParam, "npcta_ministun_rec_param"},
                            {kNpcTaSummonCount, "npcta_summon_count"},
                            {kNpcTaReviveFrame, "npcta_reviveframe"},
                            {kNpcTaDeathLieFrame, "npcta_deathlieframe"},
                            {kNpcTaDeathMovieId, "npcta_deathmovieid"},
                            {kNpcTaAIType, "npcta_aitype"},
                            {kNpcTaServerAIFlags, "npcta_server_aiflags"},
                            {kNpcTaAIAtkAttr, "npcta_ai_atkattr"},
                            {kNpcTaAIParam0, "npcta_ai_param_0"},
                            {kNpcTaKillExp, "npcta_killexp_0"},
                            {kNpcTaLife, "npcta_life_0"},
                            {kNpcTaMana, "npcta_mana_0"},
                            {kNpcTaMinistun, "npcta_ministun_0"},
                            {kNpcTaMinistunResist, "npcta_ministunresist_0"},
                            {kNpcTaExplode, "npcta_explode_0"},
                            {kNpcTaExplodeResist, "npcta_exploderist_0"},
                            {kNpcTaDotDamageLow, "npcta_dot0_damage_low_0"},
                            {kNpcTaDotDamageHigh, "npcta_dot0_damage_high_0"},
                            {kNpcTaDotDefense, "npcta_dot0_defense_0"},
                            {kNpcTaSaveUUID, "npcta_save_uuid"},
                            {kNpcTaCanSave, "npcta_cansave"},
                            {kNpcTaAutoPath, "npcta_npc_autopath"},
                            {kNpcTaSkill0, "npcta_skill_0"},
                            {kNpcTaSkillPassive, "npcta_skill_passive"},
                            {kNpcTaBarrier, "npcta_barrier"},
                            {kNpcTaBarrierAutoFlag, "npcta_barrier_autoflag"},
                            {kNpcTaStrengthLmt, "npcta_strength_lmt_0"},
                            {kNpcTaStrengthRecov, "npcta_strength_recov_0"},
                            {kNpcTaAngerLmt, "npcta_anger_lmt_0"},
                            {kNpcTaAngerDecay, "npcta_anger_decay_0"},
                            {kNpcTaThreatDecay, "npcta_threat_decay_0"},
                            {kNpcTaPhyMinistunResist, "npcta_physical_ministun_resist_0"},
                            {kNpcTaMagMinistunResist, "npcta_magical_ministun_resist_0"},
                            {kNpcTaIgnoreResist, "npcta_ignore_resist_0"},
                            {kNpcTaDecDmg, "npcta_dec_dmg_0"},
                            {kNpcTaPhyVal, "npcta_phyval_0"},
                            {kNpcTaMagVal, "npcta_magval_0"},
                            {kNpcTaElemVal, "npcta_elemval_0"},
                            {kNpcTaAppendAttr, "npcta_appendattr_type_0"},
                            {kNpcTaPhyMinistunRecovery, "npcta_physical_ministun_recovery"},
                            {kNpcTaMagMinistunRecovery, "npcta_magical_ministun_recovery"},
                            {kNpcTaPhyFixMinistunTime, "npcta_physical_fix_ministun_time"},
                            {kNpcTaMagFixMinistunTime, "npcta_magical_fix_ministun_time"},
                            {kNpcTaForceUseFigureFlag, "npcta_force_use_figureflag"},
                            {kNpcTaFigureFlag, "npcta_figure_flag"},
                            {kNpcTaDeltaHeatedPause, "npcta_delta_heated_pause"},
                            {kNpcTaForceMinistunType, "npcta_force_ministun_type"},
                            {kNpcTaForceMinistunParam, "npcta_force_ministun_param"},
                            {kNpcTaHurtStateBloodPerc, "npcta_hurtstate_bloodperc"},
                            {kNpcTaDlgMovieStyle, "npcta_dlg_movie_style"},
                            {kNpcTaDropStrategy, "npcta_drop_strategy_0_0_0"},
                            {kNpcTaSpawnFlag, "npcta_spawn_flag"},
                            {kNpcTaAutoPathFix, "npcta_npc_autopath_fix"}});
    // The formula families: a group per difficulty slot, its members at their offsets.
    cfgtest::ExpectColumns(
        SNpcTemplateSet::m_Creator, -1,
        {{kNpcTaLife + kNpcLevelCircleCols * (kNpcLevelSlots - 1) + kLevelCircleConst, "npcta_life_15"},
         {kNpcTaKillExp + kNpcLevelCircleCols + kLevelCircleFactor, "npcta_killexp_4"},
         {int(kNpcTaThreatDecay) + kLevelCircleSquare, "npcta_threat_decay_1"},
         {int(kNpcTaMagMinistunResist) + kLevelCircleLinear, "npcta_magical_ministun_resist_2"},
         {kNpcTaDotDamageLow + kNpcDotCircleCols + kNpcLevelCircleCols * 2, "npcta_dot1_damage_low_8"},
         {kNpcTaDotDamageHigh + kNpcDotCircleCols + kLevelCircleConst, "npcta_dot1_damage_high_3"},
         {kNpcTaDotDefense + kNpcDotLineCols * (kNpcDotDefenses - 1) + kNpcLevelLineCols * 3 + kLevelLineBase,
          "npcta_dot1_defense_7"},
         {int(kNpcTaDotDefense) + kLevelLineRate, "npcta_dot0_defense_0"},
         {kNpcTaIgnoreResist + kNpcBaseLineCols * 3 + kBaseLineBase, "npcta_ignore_resist_11"},
         {int(kNpcTaElemVal) + kBaseLineRate, "npcta_elemval_1"}});
    // The repeats' counts and strides.
    cfgtest::ExpectColumns(
        SNpcTemplateSet::m_Creator, -1,
        {{kNpcTaSkill0 + kNpcSkillCols - 1, "npcta_skill_29"},
         {kNpcTaDropStrategy + kDropRollLow, "npcta_drop_strategy_0_0_0"},
         {kNpcTaDropStrategy + kDropMoneyRule, "npcta_drop_strategy_0_0_2"},
         {kNpcTaDropStrategy + kDropItemRule, "npcta_drop_strategy_0_0_3"},
         {kNpcTaDropStrategy + kDropMoneyMin, "npcta_drop_strategy_0_0_4"},
         {kNpcTaDropStrategy + kDropMoneyMax, "npcta_drop_strategy_0_0_5"},
         {kNpcTaDropStrategy + kDropItemMin, "npcta_drop_strategy_0_0_6"},
         {kNpcTaAppendAttr + kNpcAppendAttrGroupCols * (kNpcAppendAttrGroups - 1), "npcta_appendattr_type_3"},
         {kNpcTaAppendAttr + kNpcAppendAttrType, "npcta_appendattr_type_0"},
         {kNpcTaAppendAttr + kNpcAppendAttrSubType, "npcta_appendattr_subtype_0"},
         {kNpcTaAppendAttr + kNpcAppendAttrVal, "npcta_appendattr_val_0_0"},
         {kNpcTaAppendAttr + kNpcAppendAttrVal + kNpcBaseLineCols * 2 + kBaseLineFactor,
          "npcta_appendattr_val_0_6"},
         {kNpcTaDropStrategy + kNpcTaDropSlotCols + kDropRollHigh, "npcta_drop_strategy_1_0_1"},
         {kNpcTaDropStrategy + kDropAttrNum + kDropItemMax, "npcta_drop_strategy_0_1_7"},
         {kNpcTaDropStrategy + kNpcTaDropSlotCols * 3 + kDropAttrNum * (kNpcTaDropStrategies - 1) +
              kDropMoney2Rule,
          "npcta_drop_strategy_3_1_8"}});
}

// This configuration is addressed in two steps, a section index and then a key index within that
// section, so the sections are checked first and the keys of each one after. A key constant means
// nothing without its section: key 1 exists in both sections and names a different value in each.
TEST(ActorColumnsTest, NpcCfg) {
    // One creator serves all the checks below, so section and key indices are tested against the
    // same definition.
    const auto& creator = SNpcCfg::m_Creator;
    // The key checks below select their section with these same constants. If a section moved
    // without its constant, they would search the wrong section and fail for every name, so a
    // failure here should be looked at first.
    cfgtest::ExpectSections(creator, -1,
                            {{kNpcCommonVar, "NpcCommonVar"}, {kNpcValueSettings, "NpcValueSettings"}});
    // The key count goes in with the list, so a key added to the section needs kNpcCommonVarKeyNum
    // changed as well. Some entries stand for a whole block and name only its first key:
    // npc_jump_g_lv1_prof0 opens a block over levels and profs, and npc_ministun_resist_prof_0
    // opens a run over profs. The keys after such an anchor are not listed one by one.
    cfgtest::ExpectKeys(creator, kNpcCommonVar, kNpcCommonVarKeyNum,
                        {{kNpcDropPersistTime, "npc_drop_persist_time"},
                         {kNpcDropMoneyLogAmount, "npc_drop_money_log_amount"},
                         {kNpcDefGNormal, "npc_defg_normal"},
                         {kNpcJumpG, "npc_jump_g_lv1_prof0"},
                         {kNpcRelaxInterval, "npc_relax_interval"},
                         {kNpcHurtAwayLandKeepFrame, "npc_hurtaway_landkeep_frame"},
                         {kNpcDamageFuncA, "npc_damage_func_a"},
                         {kNpcDamageFuncB, "npc_damage_func_b"},
                         {kNpcDamageFuncC, "npc_damage_func_c"},
                         {kNpcMinistunResistProf, "npc_ministun_resist_prof_0"},
                         {kNpcMinistunResistCommon, "npc_ministun_resist_common"},
                         {kNpcDefCatchedTime, "npc_def_catched_time"},
                         {kNpcJumpZSpeed, "npc_z_zpeed_lv_1_prof0"},
                         {kNpcAttrInitLvAppend, "npc_attr_init_lv_append"},
                         {kNpcLvDataFuncA, "npc_lv_data_func_a"},
                         {kNpcLvDataFuncB, "npc_lv_data_func_b"},
                         {kNpcFellDownLine, "npc_felldown_line"},
                         {kNpcFellDownCalcA, "npc_felldown_calc_a"},
                         {kNpcFellDownCalcB, "npc_felldown_calc_b"},
                         {kNpcWeaponEnergyA, "npc_weaponenergy_a"},
                         {kNpcDmgCalParamMin, "npc_dmgcal_param_min"},
                         {kNpcDmgCalParamA, "npc_dmgcal_param_a"},
                         {kNpcDmgCalParamB, "npc_dmgcal_param_b"},
                         {kNpcExplodeParamA, "npc_explode_param_a"},
                         {kNpcElemCalcParamA, "npc_elemcalc_param_a"},
                         {kNpcElemCalcParamB, "npc_elemcalc_param_b"},
                         {kNpcElemCalcParamC, "npc_elemcalc_param_c"},
                         {kNpcDebuffCalcParamA, "npc_debuffcalc_param_a"},
                         {kNpcLifeManaRecoveryInterval, "npc_lifemana_recovery_interval"},
                         {kNpcRuntimeLA, "npc_runtimel_A"},
                         {kNpcRuntimeLB, "npc_runtimel_B"},
                         {kNpcRuntimeLC, "npc_runtimel_C"},
                         {kNpcRuntimeMDefD, "npc_runtimemdef_D"},
                         {kNpcRuntimeMDefE, "npc_runtimemdef_E"},
                         {kNpcRuntimeMDefF, "npc_runtimemdef_F"},
                         {kNpcValueParam, "npc_value_param"},
                         {kNpcElemSlopParam, "npc_elem_slopparam"},
                         {kNpcElemDmgParamA, "npc_elem_dmgparam_a"},
                         {kNpcElemDmgParamB, "npc_elem_dmgparam_b"}});
    // The far corner of the jump block proves its size. Levels count from 1 and profs from 0, so
    // lv3_prof4 is the last of 3 * 5 = 15 keys, 14 past the anchor. A level or prof added to the
    // constants but not to the keys would move this index past the block.
    cfgtest::ExpectKeys(creator, kNpcCommonVar, -1,
                        {{kNpcJumpG + kNpcCfgLevelNum * kNpcCfgProfNum - 1, "npc_jump_g_lv3_prof4"}});
    // The section holds two keys for each value entry, hence the doubled count. Key 1 being
    // npc_val0_value shows that the value is the second key of its pair; code that reads a pair
    // depends on that order.
    cfgtest::ExpectKeys(creator, kNpcValueSettings, 2 * kNpcValueCalcNum, {{1, "npc_val0_value"}});
}

// Unlike the template table, this one has no strides to prove, so a single pass is enough.
TEST(ActorColumnsTest, NpcFigure) {
    // Each pair carries its own index, so a column inserted in the middle of the table shows up as
    // a mismatch on every later constant that was not moved with it. The run and walk distances
    // and their back variants are separate columns, and two of them swapped would still load as
    // plausible numbers, which is why the names are compared.
    cfgtest::ExpectColumns(SNpcFigureSet::m_Creator, kNpcFigureColNum,
                           {{kNpcFigureId, "npc_figure_id"},
                            {kNpcFigureRes, "npc_figure_res"},
                            {kNpcFigureFlag, "npc_figure_flag"},
                            {kNpcFigureR, "npc_figure_r"},
                            {kNpcFigureH, "npc_figure_h"},
                            {kNpcFigureRunDistance, "npc_figure_run_distance"},
                            {kNpcFigureWalkDistance, "npc_figure_walk_distance"},
                            {kNpcFigureRunBackDistance, "npc_figure_runback_distance"},
                            {kNpcFigureWalkBackDistance, "npc_figure_walkback_distance"},
                            {kNpcFigurePopupP, "npc_figure_popup_p"},
                            {kNpcFigurePopupSpeedLimit, "npc_figure_popup_speed_limit"},
                            {kNpcFigurePopupTimesLimit, "npc_figure_popup_times_limit"}});
}

TEST(ActorColumnsTest, NpcPKRelation) {
    // The -1 stands where other tables pass their column count; here only the positions of the
    // five named columns are pinned.
    cfgtest::ExpectColumns(SNpcPKRelationSet::m_Creator, -1,
                           {{kNpcPKMode, "npcpk_mode"},
                            {kNpcPKCond, "npcpk_cond"},
                            {kNpcPKMatch, "npcpk_match"},
                            {kNpcPKResult, "npcpk_result"},
                            {kNpcPKSwitch, "npcpk_switch"}});
}

// A drop row has two repeats with their own constants: a flat list of items, and groups that each
// hold a list of items. Both are first checked by their anchors and then by their strides.
TEST(ActorColumnsTest, NpcDrop) {
    // The last two entries are anchors. Every item and group cell is reached by adding offsets to
    // them, so they must point at the id cell, the first member, and not at a count.
    cfgtest::ExpectColumns(SNpcDropSet::m_Creator, kNpcDropColNum,
                           {{kNpcDropId, "npc_drop_id"},
                            {kNpcDropMaxRandRate, "npc_drop_maxrand_rate"},
                            {kNpcDropMoneyRandRate, "npc_drop_money_rand_rate"},
                            {kNpcDropMoneyMin, "npc_drop_money_min"},
                            {kNpcDropMoneyMax, "npc_drop_money_max"},
                            {kNpcDropItem0, "npc_drop_item0_id"},
                            {kNpcDropGroup0, "npc_drop_group_0_item0_id"}});
    // The id, count_min and count_max offsets are checked on the first item of each repeat, then
    // one index reaches the last item. With item5 as the last name the flat list has 6 items, its
    // last id 5 item strides past the anchor. The groups nest: npc_drop_group_2_item3_id is 2
    // group strides plus 3 group item strides on, for 3 groups of 4 items. The group item has its
    // own offsets and stride, so a change to the flat item must not be assumed to carry over.
    cfgtest::ExpectColumns(SNpcDropSet::m_Creator, -1,
                           {{kNpcDropItem0 + kNpcDropItemId, "npc_drop_item0_id"},
                            {kNpcDropItem0 + kNpcDropItemCountMin, "npc_drop_item0_count_min"},
                            {kNpcDropItem0 + kNpcDropItemCountMax, "npc_drop_item0_count_max"},
                            {kNpcDropItem0 + kNpcDropItemCols * (kNpcDropItems - 1), "npc_drop_item5_id"},
                            {kNpcDropGroup0 + kNpcDropGroupItemId, "npc_drop_group_0_item0_id"},
                            {kNpcDropGroup0 + kNpcDropGroupItemCountMin, "npc_drop_group_0_item0_count_min"},
                            {kNpcDropGroup0 + kNpcDropGroupItemCountMax, "npc_drop_group_0_item0_count_max"},
                            {kNpcDropGroup0 + kNpcDropGroupCols * (kNpcDropGroups - 1) +
                                 kNpcDropGroupItemCols * (kNpcDropGroupItems - 1),
                             "npc_drop_group_2_item3_id"}});
}

// The status table mixes single columns with short runs of plain columns, so its second pass needs
// only run lengths and no strides.
TEST(ActorColumnsTest, StatusTemplate) {
    // Names ending in _0 are the first column of a run: the category, the extra parameters and the
    // body effect ids. The constant that follows a run must leave room for all of it, as
    // kStatusPileCount does after the categories; otherwise it would name a column inside the run.
    cfgtest::ExpectColumns(SStatusTemplateSet::m_Creator, kStatusColNum,
                           {{kStatusId, "status_id"},
                            {kStatusName, "status_name"},
                            {kStatusPersist, "status_persist"},
                            {kStatusEventMask, "status_event_mask"},
                            {kStatusPrecond, "status_precond"},
                            {kStatusTimeTriggerTime, "status_time_triggertime"},
                            {kStatusTimeTriggerParam, "status_time_trigger_param"},
                            {kStatusGroup, "status_group"},
                            {kStatusLevel, "status_level"},
                            {kStatusCategory, "status_category_0"},
                            {kStatusPileCount, "status_pilecount"},
                            {kStatusReplace, "status_replace"},
                            {kStatusShare, "status_share"},
                            {kStatusManual, "status_manual"},
                            {kStatusOffline, "status_offline"},
                            {kStatusDead, "status_dead"},
                            {kStatusSync, "status_sync"},
                            {kStatusSave, "status_save"},
                            {kStatusExtraParam, "status_extra_param_0"},
                            {kStatusIcon, "status_icon"},
                            {kStatusDesc, "status_desc"},
                            {kStatusCustomDesc, "status_custom_desc"},
                            {kStatusDescParamAffect, "status_desc_paramaffect"},
                            {kStatusBodyEfId, "status_body_efid_0"},
                            {kStatusProcessBar, "status_processbar"},
                            {kStatusValue, "status_value"},
                            {kStatusAttrType, "status_attr_type"}});
    // Start plus count minus one is the last column of a run. With three categories that is two
    // past status_category_0, so status_category_2. If a count grew to four while the table kept
    // three columns, the sum would step onto a column outside the run and the name would differ.
    cfgtest::ExpectColumns(SStatusTemplateSet::m_Creator, -1,
                           {{kStatusCategory + kStatusCategoryNum - 1, "status_category_2"},
                            {kStatusExtraParam + kStatusExtraParamNum - 1, "status_extra_param_2"}});
}

}  // namespace
