// Every column and key constant of the pet tables against the column or key it indexes.
#include <gtest/gtest.h>

#include "config/tests/zor_colcheck.h"
#include "pet/zor_creaturecfg.h"
#include "pet/zor_creaturetemplatecfg.h"

namespace {

// Holds the numeric index constants of the pet configuration to the names they stand for, so that
// a column or key inserted, removed or reordered without its constant is noticed. The first test
// covers the two tables read by column, the second the settings read by section and key. Both pass
// a creator's static description, the expected count and index-name pairs to the cfgtest helpers,
// and no settings are loaded first. Long numbered runs are pinned at a start or an end instead of
// being listed in full, and the totals are repeated as plain numbers.
TEST(PetColumnsTest, Templates) {
    // The last entry of a run is computed from its start and its length: kCrtPassiveSkill0 +
    // kCrtPassiveSkillNum - 1 must land on the column ending in _8. A wrong start or a wrong
    // length therefore shows up here, even though the columns between are not named.
    cfgtest::ExpectColumns(
        SCreatureTemplateSet::m_Creator, kCrtTemplateColNum,
        {{kCrtAttrId, "creature_attr_id"},
         {kCrtAttrName, "creature_attr_name"},
         {kCrtAttrIcon, "creature_attr_icon"},
         {kCrtAttrSquareIcon, "creature_attr_square_icon"},
         {kCrtAttrType, "creature_attr_type"},
         {kCrtAttrGuardType, "creature_attr_guard_type"},
         {kCrtAttrUseLv, "creature_attr_uselv"},
         {kCrtAttrUpmixCost, "creature_attr_upmix_cost"},
         {kCrtAttrColor, "creature_attr_color"},
         {kCrtCollectIsShow, "creature_collect_ishow"},
         {kCrtOriginalGainRoad, "creature_original_gainroad"},
         {kCrtVariationGainRoad, "creature_variation_gainroad"},
         {kCrtPassiveSkill0, "creature_attr_passive_skill_0"},
         {kCrtPassiveSkill0 + kCrtPassiveSkillNum - 1, "creature_attr_passive_skill_8"},
         {kCrtPassiveSkillP, "creature_attr_passive_skill_p"},
         {kCrtManualSkill0 + kCrtManualSkillNum - 1, "creature_attr_manual_skill_3"},
         {kCrtLifetime0 + kCrtRandNum - 1, "creature_attr_lifetime_4"},
         {kCrtBaseNpcId, "creature_attr_base_npc_id"},
         {kCrtBaseRandP0, "creature_attr_base_randp_0"},
         {kCrtBaseRandPRange0, "creature_attr_base_randp_0_range"},
         {kCrtHold0, "creature_attr_hold_0"},
         {kCrtHoldRange0, "creature_attr_hold_0_range"},
         {kCrtMonsBaseExtra, "creature_attr_mons_baseextra"},
         {kCrtMonsFitExtraP, "creature_attr_mons_fitextra_p"},
         {kCrtBaseFitP0, "creature_attr_base_fitp_0"},
         {kCrtBaseFitPRange0, "creature_attr_base_fitp_0_range"},
         {kCrtNpcTemplateId0, "creature_attr_npc_template_id0"},
         {kCrtNpcTemplateIdRange0, "creature_attr_npc_template_id0_range"},
         {kCrtBaseAttr0, "creature_attr_base_attr_0"},
         {kCrtBaseAttr0 + kCrtAttrNum - 1, "creature_attr_base_attr_5"},
         {kCrtFitAttr0, "creature_attr_fit_attr_0"},
         {kCrtFightNormalNpc, "creature_fight_normal_npc"},
         {kCrtFightVariationNpc, "creature_fight_variation_npc"},
         {kCrtDiscardGainExp, "creature_attr_discard_gain_exp"},
         {kCrtDiscardGainEnergy, "creature_attr_discard_gain_energy"},
         {kCrtOriginalOpenSkillExp0, "creature_attr_original_open_skill_exp0"},
         {kCrtOriginalOpenSkillExp0 + kCrtCardLvNum - 1, "creature_attr_original_open_skill_exp3"},
         {kCrtVariationOpenSkillExp0, "creature_attr_variation_open_skill_exp0"},
         {kCrtManualChgSkill0, "creature_attr_manual_chgskill_0"},
         {kCrtChangeCostEnergy, "creature_attr_change_cost_energy"},
         {kCrtChangeTime, "creature_attr_change_time"}});
    // The call above takes its count from the same constant, so the plain number fixes the
    // constant itself. Adding a column means changing this line too.
    EXPECT_EQ(kCrtTemplateColNum, 106);
    // Index 81 is creature_attr_base_attr_5, the last of six base attributes, so the run starts at
    // 76. With 106 columns in all, 24 follow it.
    EXPECT_EQ(kCrtBaseAttr0 + 5, 81);
    // The names must match letter for letter, so the level table's prefix is "create_" here and
    // not "creature_".
    cfgtest::ExpectColumns(SCreatureLvUpSet::m_Creator, kCrtLvColNum,
                           {{kCrtLv, "create_lv"}, {kCrtLvExpLow, "create_exp_low"}});
}

TEST(PetColumnsTest, Settings) {
    // The creator is a static member that describes the layout, so the checks need no loaded
    // settings object.
    const SCreatureCfgCreator& c = SCreatureCfg::m_Creator;
    // Sections are checked before keys because each key check below selects its section by these
    // constants. If a section index were off, the key checks would look into another section and
    // their failures would mislead.
    cfgtest::ExpectSections(c, kCrtCfgSectionNum,
                            {{kCrtCommonVar, "CreatureCommonVar"},
                             {kCrtFitLv, "CreatureFitLv"},
                             {kCrtFitProb, "CreatureFitProb"},
                             {kCrtGrew, "Creaturegrew"},
                             {kCrtFitFaild, "CreatureFitFaild"},
                             {kCrtMixTimes, "CreatureMixTimes"},
                             {kCrtFitConst, "CreatureFitConst"},
                             {kCrtOpenGrid, "CreatureOpenGrid"},
                             {kCrtReset, "CreatureReset"},
                             {kCrtUpFit, "CreatureUpFit"},
                             {kCrtLog, "CreatureLog"},
                             {kCrtFight, "CreatureFight"},
                             {kCrtStudySkill, "CreatureStudySkill"},
                             {kCrtFightVal, "CreatureFightVal"},
                             {kCrtChange, "CreatureChange"}});
    // All fifteen sections are named above, so a new one needs both a pair in that list and a
    // change of this number.
    EXPECT_EQ(kCrtCfgSectionNum, 15);
    // Thirty of the section's 33 keys are named here; the others are covered only by the count.
    // The constants do not always resemble their key, as with kCrtSoulStatus and
    // "creature_attr_substatus", so the pair is what ties them together.
    cfgtest::ExpectKeys(c, kCrtCommonVar, kCrtCommonVarKeyNum,
                        {{kCrtItemGainVar, "item_gain_var"},
                         {kCrtItemMixVar, "item_mix_var"},
                         {kCrtMoneyChgType, "money_chg_type"},
                         {kCrtFitParam, "fitparam"},
                         {kCrtGainParam, "gainpram"},
                         {kCrtMixCost, "mix_cost"},
                         {kCrtExpParam, "expparam"},
                         {kCrtGuardStatus, "creature_attr_status"},
                         {kCrtSoulStatus, "creature_attr_substatus"},
                         {kCrtSpiritStatus, "creature_attr_spirit_status"},
                         {kCrtGeneMixCrt, "gene_mix_crt"},
                         {kCrtExtractLowSkillPro, "extract_low_skill_pro"},
                         {kCrtExtractHighSkillPro, "extract_high_skill_pro"},
                         {kCrtAddLoyalStatus, "add_loyal_status_id"},
                         {kCrtMaxGenius, "max_genius"},
                         {kCrtMaxLoyal, "max_loyal"},
                         {kCrtMaxFit, "max_fit"},
                         {kCrtMaxLifetime, "max_lifetime"},
                         {kCrtTwinsMixRange, "twins_mix_range"},
                         {kCrtMaxExtendNum, "max_extend_num"},
                         {kCrtExtractSkillItem, "extract_skill_itemid"},
                         {kCrtExtractHighSkillItem, "extract_highskill_itemid"},
                         {kCrtDefStudySkillItem, "def_studyskill_itemid"},
                         {kCrtExpandItem, "expand_itemid"},
                         {kCrtSelfMixItem, "selfmix_itemid"},
                         {kCrtSoulAddAttrPro, "soul_addattr_pro"},
                         {kCrtEquipEnableLv, "equip_enablelv"},
                         {kCrtUnbindCntLmt, "unbind_cnt_lmt"},
                         {kCrtChangeEnergyLmt, "creaturechange_energylmt"},
                         {kCrtChangeWeekEnergyLmt, "creaturechange_week_energylmt"}});
    // As with the columns, the plain number keeps the constant from drifting along with the count
    // passed above.
    EXPECT_EQ(kCrtCommonVarKeyNum, 33);
    // Two runs share this section, each with its own start constant. Only entry 0 of each is
    // named; the 20 holds the total.
    cfgtest::ExpectKeys(c, kCrtFitLv, 20,
                        {{kCrtFitUpdate0, "fitupdate0"}, {kCrtFitUpdateAdd0, "fitupdate_add0"}});
    // The key "attr0" occurs in this section and in the next one checked, so the name alone does
    // not identify a setting: it takes the section constant together with the key constant.
    cfgtest::ExpectKeys(c, kCrtFitProb, 6, {{kCrtFitProbAttr0, "attr0"}});
    cfgtest::ExpectKeys(c, kCrtGrew, 6, {{kCrtGrewAttr0, "attr0"}});
    cfgtest::ExpectKeys(c, kCrtFitFaild, 8,
                        {{kCrtFitFaildRange0, "level_range0"}, {kCrtFitFaildDegrade0, "degrade_lv0"}});
    cfgtest::ExpectKeys(c, kCrtMixTimes, 2, {{kCrtMixTimesNeedLv1, "mixtimes1_needlv"}});
    cfgtest::ExpectKeys(c, kCrtFitConst, 6, {{kCrtFitConst0, "fit_const0"}});
    // These constants stand for the entries numbered 1, not 0 as in the sections above, so code
    // that steps from them must not take the constant for an entry 0.
    cfgtest::ExpectKeys(c, kCrtOpenGrid, 24,
                        {{kCrtSkillCnt1, "skill_cnt_1"},
                         {kCrtStudyMustOpen1, "study_mustopen_cnt_1"},
                         {kCrtStudyMustClose1, "study_mustclose_cnt_1"}});
    // Five of the seven keys are named; a change among the other two shows only if it alters the
    // count or moves a named key.
    cfgtest::ExpectKeys(c, kCrtReset, 7,
                        {{kCrtLockSkillItem, "lock_skill_item_id"},
                         {kCrtBaseResetStone, "base_reset_stone_id"},
                         {kCrtHighResetStone, "high_reset_stone_id"},
                         {kCrtBaseResetPearl, "base_reset_pearl_id"},
                         {kCrtHighResetPearl, "high_reset_pearl_id"}});
    cfgtest::ExpectKeys(c, kCrtUpFit, 6,
                        {{kCrtUpFitRange0, "fit_useitem_lv_range0"}, {kCrtUpFitItem0, "fit_useitem_id0"}});
    cfgtest::ExpectKeys(c, kCrtLog, 2,
                        {{kCrtLogUpmixNeed, "log_upmix_need"}, {kCrtLogResetNeed, "log_reset_need"}});
    // The key text is compared as it stands in the settings, "reaward_" included, while the
    // constants are spelled differently. Renaming one side alone breaks the match.
    cfgtest::ExpectKeys(c, kCrtFight, 27,
                        {{kCrtLiftCfg, "crt_lift_cfg"},
                         {kCrtRewardWeekday0, "reaward_weekday0"},
                         {kCrtRewardHour0, "reaward_hourtime0"}});
    cfgtest::ExpectKeys(c, kCrtStudySkill, 3, {{kCrtStudyLockCost0, "studyskill_lock_costib0"}});
    cfgtest::ExpectKeys(c, kCrtFightVal, 11, {{kCrtFightVal0, "creature_fightval_cfg_0"}});
    // The count is 3 with two keys named, so the third is held by the total only.
    cfgtest::ExpectKeys(c, kCrtChange, 3,
                        {{kCrtDeathGuardBuff, "death_guard_buff"}, {kCrtDeathGuardItem, "death_guard_item"}});
}

}  // namespace
