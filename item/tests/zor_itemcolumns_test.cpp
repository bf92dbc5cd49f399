// Every column and key constant of the item tables against the column or key it indexes.
#include <gtest/gtest.h>

#include "config/tests/zor_colcheck.h"
#include "item/zor_armorsetcfg.h"
#include "item/zor_compoundflagcfg.h"
#include "item/zor_compoundshop.h"
#include "item/zor_dropitemtemplate.h"
#include "item/zor_itemabradecfg.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemcfgfamilies.h"
#include "item/zor_itemcompoundcfg.h"
#include "item/zor_itemenhancecfg.h"
#include "item/zor_iteminlaycfg.h"
#include "item/zor_itemtemplatemgr.h"
#include "item/zor_itemupgradecfg.h"
#include "item/zor_treasurecfg.h"

namespace {

// Each pair ties an index constant to the name expected at that index in the creator's column
// table. The constants are plain positions, so inserting, removing or moving a column shifts every
// later one, and both sides must change together. The strings are the table's own names, so their
// spelling is part of the expectation, as in "item_attr_statck". Tidying a name here alone breaks
// the match.
TEST(ItemColumnsTest, Template) {
    // The second argument is the expected total number of columns, so a column appended at the
    // end, which shifts no listed index, still has to be reflected in kItemTemplateColNum. For
    // numbered runs such as status, cate or res only the first column is listed. A run that grows
    // or shrinks shows up through the columns after it and through the total. Note that
    // kItemAttrActiveTypeAll and kItemAttrActiveType0 are separate columns whose names differ only
    // by the "_0" suffix.
    cfgtest::ExpectColumns(SItemTemplateCreator(), kItemTemplateColNum,
                           {{kItemAttrName, "item_attr_name"},
                            {kItemAttrDesignDesc, "item_attr_design_desc"},
                            {kItemAttrGeneral, "item_attr_general"},
                            {kItemAttrParticular, "item_attr_particualr"},
                            {kItemAttrLevel, "item_attr_level"},
                            {kItemAttrObjType, "item_attr_objtype"},
                            {kItemAttrIntro, "item_attr_intro"},
                            {kItemAttrColor, "item_attr_color"},
                            {kItemAttrQuality, "item_attr_quality"},
                            {kItemAttrRepairPrice, "item_attr_repairprice"},
                            {kItemAttrSellPrice, "item_attr_sellprice"},
                            {kItemAttrPriceMethod, "item_attr_price_computing_method"},
                            {kItemAttrSellItem, "item_attr_sellitem"},
                            {kItemAttrSellItemCnt, "item_attr_sellitemcnt"},
                            {kItemAttrStack, "item_attr_statck"},
                            {kItemAttrDurability, "item_attr_durability"},
                            {kItemAttrTarget, "item_attr_target"},
                            {kItemAttrStatus0, "item_attr_status_0"},
                            {kItemAttrNoBrokenStatus, "item_attr_bs_nobroken_status"},
                            {kItemAttrGroup, "item_attr_group"},
                            {kItemAttrCdTime, "item_attr_cdtime"},
                            {kItemAttrActionTime, "item_attr_actiontime"},
                            {kItemAttrLogLv, "item_attr_log_lv"},
                            {kItemAttrFigurePart, "item_attr_figure_part"},
                            {kItemAttrRes0, "item_attr_res_prof0_man"},
                            {kItemAttrLvReq, "item_attr_lvreq"},
                            {kItemAttrReqPro, "item_attr_reqpro"},
                            {kItemAttrCanDiscard, "item_attr_candiscard"},
                            {kItemAttrCanExchange, "item_attr_canexchange"},
                            {kItemAttrCanSell, "item_attr_cansell"},
                            {kItemAttrDropMode, "item_attr_dropmode"},
                            {kItemAttrRestrictCount, "item_attr_restrictcount"},
                            {kItemAttrEquipBind, "item_attr_equipbind"},
                            {kItemAttrPickupBind, "item_attr_pickupbind"},
                            {kItemAttrUseType, "item_attr_usetype"},
                            {kItemAttrArmorSetId, "item_attr_armorset_id"},
                            {kItemAttrDlgId, "item_attr_dlg_id"},
                            {kItemAttrInlayDesc, "item_attr_inlay_desc"},
                            {kItemAttrFlags, "item_attr_flags"},
                            {kItemAttrUseAction, "item_attr_useaction"},
                            {kItemAttrCate0, "item_attr_cate_0"},
                            {kItemRandomSkill0, "item_random_skill_id_0"},
                            {kItemAttrActiveTypeAll, "item_attr_active_type"},
                            {kItemAttrActiveCnt, "item_attr_active_cnt"},
                            {kItemAttrActiveType0, "item_attr_active_type_0"},
                            {kItemAttrActiveVal0, "item_attr_active_val_0"},
                            {kItemAttrActiveElem, "item_attr_active_elem"},
                            {kItemAttrSelect0, "item_attr_select_type_0"},
                            {kItemAttrUpgradeMain0, "item_attr_upgrade_main_0"},
                            {kItemAttrFatigue, "item_attr_fatigue"},
                            {kItemAttrRandomMethod, "item_random_attr_type_methord"},
                            {kItemRandomAttr0, "item_random_attr_type_0"},
                            {kItemAttrBatchRand0, "item_attr_batch_rand_id_0"},
                            {kItemAttrRandomColor0, "item_attr_random_color_0"},
                            {kItemAttrValue, "item_attr_value"},
                            {kItemAttrInlayEffectTable, "item_attr_inlay_effect_table"},
                            {kItemAttrDropPickStatus, "item_attr_droppickstatus"},
                            {kItemAttrPotencyMax, "item_attr_random_potency_max"},
                            {kItemAttrUseTimes, "item_attr_use_times"},
                            {kItemAttrOverdateTime, "item_attr_overdate_time"},
                            {kItemAttrReqTalent, "item_attr_reqtalent"},
                            {kItemAttrUserDefinedVal, "item_attr_user_defined_val"},
                            {kItemAttrReqUsPos, "item_attr_requspos"},
                            {kItemAttrReqTalentSeries, "item_attr_reqtalent_series"},
                            {kItemAttrKeepStatus, "item_attr_keep_status"},
                            {kItemAttrDurStyle, "item_attr_durability_display_style"},
                            {kItemAttrOverdateCanDiscard, "item_attr_overdata_candiscard"},
                            {kItemAttrUseBind, "item_attr_usebind"},
                            {kItemAttrPackItem, "item_attr_user_defined_pack_item"},
                            {kItemAttrPackItemUseIB, "item_attr_packitem_useib"},
                            {kItemAttrDoubleRandType, "item_attr_doublerandtype"},
                            {kItemAttrSexFix, "item_attr_sexfix"}});
}

TEST(ItemColumnsTest, RandomBatch) {
    // The run number sits in different places in these names: "item_random_batch_0_attr_type" has
    // it in the middle, "item_random_batch_status_0" at the end. Both are the first entry of their
    // run, and the rest of each run is covered only indirectly, through the total in kBatchColNum.
    cfgtest::ExpectColumns(SItemRandomBatchSetCreator(), kBatchColNum,
                           {{kBatchId, "item_random_batch_id"},
                            {kBatchItemLvReq, "item_random_batch_itemlvreq"},
                            {kBatchValChoiceType, "item_random_batch_vachoice_type"},
                            {kBatchValChoiceParam, "item_random_batch_vachoice_param"},
                            {kBatchProbMin, "item_random_batch_prob_min"},
                            {kBatchProbMax, "item_random_batch_prob_max"},
                            {kBatchAttr0, "item_random_batch_0_attr_type"},
                            {kBatchStatus0, "item_random_batch_status_0"},
                            {kBatchUserDesc, "item_random_batch_userdesc"}});
}

// Here the table has two levels: a constant first picks a section, and a second constant picks a
// key inside it. Sections are checked first because every key check below passes a section
// constant as its second argument. If kItemTreasure pointed at the wrong section, its keys would
// be looked up in the wrong place too, so a section mismatch is the one to resolve first.
TEST(ItemColumnsTest, ItemCfg) {
    // Binding by reference keeps all the checks below on the one static creator object, without
    // copying it.
    const auto& creator = SItemCfg::m_Creator;
    // Sections such as ItemStrVar, PrayItems, VipItems and ValidAttrId are pinned by name only,
    // with no key check further down. A change to the keys inside them is not noticed by this
    // test.
    cfgtest::ExpectSections(creator, kItemCfgSectionNum,
                            {{kItemCommonVar, "ItemCommonVar"},
                             {kItemStrVar, "ItemStrVar"},
                             {kItemRandBatch, "ItemRandBatch"},
                             {kItemResetRandBatch, "ItemResetRandBatch"},
                             {kItemValueSettings, "ValueSettings"},
                             {kItemRandCreateSlot, "ItemRandCreateSlot"},
                             {kItemAffectRandomCfg, "ItemAffectRandomCfg"},
                             {kItemDurabilityVar, "ItemDurabilityVar"},
                             {kItemPrayItems, "PrayItems"},
                             {kItemVipItems, "VipItems"},
                             {kItemEquipLight, "ItemEquipLight"},
                             {kItemOperate, "ItemOperate"},
                             {kItemOpCost, "ItemOpCost"},
                             {kItemCreateSlot, "ItemCreateSlot"},
                             {kItemMemberGains, "ItemMemberGains"},
                             {kItemMoneyAuction, "MoneyAuction"},
                             {kItemLogLevel, "ItemLogLevel"},
                             {kItemValidAttrId, "ValidAttrId"},
                             {kItemTreasure, "ItemTreasure"},
                             {kItemBatchInherit, "ItemBatchInherit"},
                             {kItemFosterEquip, "FosterEquip"}});
    // This is the one section whose total number of keys is also pinned, by kItemCommonVarKeyNum.
    // Adding a key to ItemCommonVar means updating that constant even when no listed key moves.
    // Constants ending in 0, such as kItemUpgradeRate0 or kItemRenewTime0, anchor a numbered run,
    // and the entries after the first are not listed.
    cfgtest::ExpectKeys(creator, kItemCommonVar, kItemCommonVarKeyNum,
                        {{kItemLogLvMinKey, "item_log_lv_min"},
                         {kItemTeamShareColor, "item_team_share_color"},
                         {kItemRandomQualityGenParam0, "item_random_quality_gen_param_0"},
                         {kItemRandomBasePDef, "item_random_base_p_def"},
                         {kItemComInstanceObjLifetime, "item_cominstance_objlifetime"},
                         {kItemUnbindCntLmt, "item_unbind_cnt_lmt"},
                         {kItemStoneFeedLimitA, "item_stone_feed_limit_a"},
                         {kItemUpgradeRefreshInterval, "item_upgrade_refresh_interval"},
                         {kItemUpgradeRate0, "item_upgrade_rate_0"},
                         {kItemUpgradeCDTime, "item_upgrade_cd_time"},
                         {kItemUpgradeCDMaxTime, "item_upgrade_cd_max_time"},
                         {kItemUpgradeIgnoreCDIBCost, "item_upgrade_ignorecdib_cost"},
                         {kItemUpgradeProCfg, "item_upgrade_pro_cfg"},
                         {kItemUpgradeMaxStone, "item_upgrade_max_stone"},
                         {kItemInheritMinUpLv, "item_inherit_min_uplv"},
                         {kItemShortcutDressup, "item_shortcut_dressup"},
                         {kItemRenewTime0, "item_renew_methord_time_0"},
                         {kItemReclaimProportion0, "item_reclaim_proportion_0"}});
    // Passing -1 where the total would go leaves the number of keys unpinned, so only the listed
    // positions count. The third entry checks a stride rather than a single constant:
    // kLightTierKeys is the distance from one tier's keys to the next, so kArmsLightBuffId0 +
    // kLightTierKeys has to land on "arms_leight_buffid1". Adding a key to each tier means raising
    // kLightTierKeys as well. The equip_leight run is checked only at its first tier.
    cfgtest::ExpectKeys(creator, kItemEquipLight, -1,
                        {{kArmsLightBuffId0, "arms_leight_buffid0"},
                         {kArmsLightUpgrade0, "arms_leight_upgrade0"},
                         {kArmsLightBuffId0 + kLightTierKeys, "arms_leight_buffid1"},
                         {kEquipLightBuffId0, "equip_leight_buffid0"},
                         {kEquipLightUpgrade0, "equip_leight_upgrade0"},
                         {kArmsStoneLightBuffId, "arms_stone_leight_buffid"},
                         {kArmsSoulLightBuffId, "arms_soul_leight_buffid"},
                         {kEquipStoneLightBuffId, "equip_stone_leight_buffid"},
                         {kEquipSoulLightBuffId, "equip_soul_leight_buffid"}});
    cfgtest::ExpectKeys(
        creator, kItemOperate, -1,
        {{kItemUpgradeBuffId, "item_upgrade_buffid"}, {kItemResetAttrBuffId, "item_resetattr_buffid"}});
    // Both halves of each cfg0/cfg1 pair are listed, so neither half relies on the other being its
    // neighbour. kItemUnbindStoneColour0 is different: it stands for a numbered run and only the
    // first key is checked.
    cfgtest::ExpectKeys(creator, kItemOpCost, -1,
                        {{kItemUpgradeCostCfg0, "item_upgrade_cost_cfg0"},
                         {kItemUpgradeCostCfg1, "item_upgrade_cost_cfg1"},
                         {kItemInlayCostCfg0, "item_inlay_cost_cfg0"},
                         {kItemInlayCostCfg1, "item_inlay_cost_cfg1"},
                         {kItemResetAttrCfg0, "item_resetattr_cfg0"},
                         {kItemResetAttrCfg1, "item_resetattr_cfg1"},
                         {kItemUnbindCfg0, "item_unbind_cfg0"},
                         {kItemUnbindCfg1, "item_unbind_cfg1"},
                         {kItemUnbindStoneColour0, "item_unbind_stone_color0"},
                         {kItemInheritCfg0, "item_inherit_cfg0"},
                         {kItemInheritCfg1, "item_inherit_cfg1"}});
    // The cost item key is listed along with kExploreTreasureLvRange0, the start of a numbered
    // run. If the run precedes that key, changing the run's length moves the key and shows up
    // here.
    cfgtest::ExpectKeys(creator, kItemTreasure, -1,
                        {{kExploreTreasureMinLv, "explore_treasure_min_lv"},
                         {kExploreTreasureLvRange0, "explore_treasure_lvrange0"},
                         {kExploreTreasureCostItemId, "explore_treasure_costitem_id"}});
    cfgtest::ExpectKeys(creator, kItemBatchInherit, -1,
                        {{kItemBatchInheritAbradeNum, "item_batch_inherit_abrade_num"},
                         {kItemBatchInheritCost, "item_batch_inherit_cost"}});
    // "itemrand_color_0_batch_0" carries two numbers, one for the colour and one for the batch.
    // Only the origin of that grid is checked, so code that steps from kItemResetColorBatch0 to
    // another colour or batch depends on a stride this test does not verify.
    cfgtest::ExpectKeys(creator, kItemResetRandBatch, -1,
                        {{kItemResetUpgradeLvLimit0, "itemrand_upgrade_lvlimit0"},
                         {kItemResetColorBatch0, "itemrand_color_0_batch_0"}});
    // The gain items, their counts and the check items are three separate runs, each anchored by
    // its own first key. Nothing here says whether the runs are interleaved or laid end to end, so
    // a step taken from one of these anchors has to be confirmed against the key table.
    cfgtest::ExpectKeys(creator, kItemMemberGains, -1,
                        {{kItemMemberGainsItem0, "memeber_gains_item0"},
                         {kItemMemberGainsItemCnt0, "memeber_gains_item_cnt0"},
                         {kItemMemberCheckItem0, "memeber_check_item0"}});
    // Two independent runs, one for money and one for IB, each checked at its first key only.
    // Their lengths are not covered.
    cfgtest::ExpectKeys(creator, kItemMoneyAuction, -1,
                        {{kItemBuyMoneyType0, "buy_money_type0"}, {kItemBuyIBType0, "buy_ib_type0"}});
    // Several constants here are worded quite differently from their keys: kItemFosterCostItem0
    // indexes "atker_costitemid", which carries no number, and kItemFosterStoneId indexes
    // "decomequip_gainid". Search by the quoted key, not by the constant, when matching this
    // section to its data.
    cfgtest::ExpectKeys(creator, kItemFosterEquip, -1,
                        {{kItemFosterCostItem0, "atker_costitemid"},
                         {kItemFosterCostModules, "coststonecnt_modules"},
                         {kItemFosterModelCost0, "fostermodel0_goldcost"},
                         {kItemFosterStoneId, "decomequip_gainid"},
                         {kItemFosterMaxLvLimit, "equip_maxlvlimit"},
                         {kItemDefaultFosterCnt, "default_foster_cnt"},
                         {kItemAddFosterEnable, "add_foster_enable"},
                         {kItemFosterCostIBItem, "fostercost_ibitem"},
                         {kItemAddFosterCntIBItem, "addfostercnt_ibitem"},
                         {kItemFosterAddBuffId, "foster_addbuffid"}});
    // The minimum and maximum reduce keys differ by a single word, so swapped constants would be
    // easy to miss by eye. Checking each against its own name catches that swap.
    cfgtest::ExpectKeys(creator, kItemDurabilityVar, -1,
                        {{kItemReduceMinPro, "item_reduce_min_pro"},
                         {kItemReduceMaxPro, "item_reduce_max_pro"},
                         {kItemMaxBreakCnt, "item_max_break_cnt"},
                         {kItemRepairMaxDurPro, "item_repair_max_dur_pro"}});
}

TEST(ItemColumnsTest, ItemExCfg) {
    const auto& creator = SItemExCfg::m_Creator;
    // Only the section order and the section total are covered for this creator. Keys inside
    // ItemPriceParam and ItemExCommon can move without affecting this result.
    cfgtest::ExpectSections(creator, kItemExCfgSectionNum,
                            {{kItemPriceParam, "ItemPriceParam"}, {kItemExCommon, "ItemExCommon"}});
}

TEST(ItemColumnsTest, RandomItem) {
    // Two ids sit side by side in meaning: "randomitem_id" and "randomitem_itemid" are different
    // columns, and the group adds a third. Each is checked by name so that one cannot quietly
    // stand in for another.
    cfgtest::ExpectColumns(SRandomItemCfg::m_Creator, -1,
                           {{kRandomItemId, "randomitem_id"},
                            {kRandomItemGroupId, "randomitem_groupid"},
                            {kRandomItemGroupDesc, "randomitem_groupdesc"},
                            {kRandomItemItemId, "randomitem_itemid"},
                            {kRandomItemWeight, "randomitem_weight"}});
}

TEST(ItemColumnsTest, ArmorMapping) {
    cfgtest::ExpectColumns(SArmorMappingCfg::m_Creator, -1, {{kArmorMappingSetId, "armorset_mapping_id"}});
}

// The table is checked twice: first the total and the start of each run, then the far end of the
// part run, which proves that the run's length constant agrees with the table.
TEST(ItemColumnsTest, Armorset) {
    // The effect runs are numbered from 1, unlike the parts, which start at part0. The column for
    // count n is therefore n - 1 steps into its run if the run is contiguous: count 3 would be
    // kArmorsetCountEfId1 + 2, not + 3.
    cfgtest::ExpectColumns(SArmorsetCfgs::m_Creator, kArmorsetColNum,
                           {{kArmorsetPartCate0, "armorset_part0_cateid"},
                            {kArmorsetCountEfId1, "armorset_efid_count1"},
                            {kArmorsetEfDesc1, "armorset_efid_desc1"}});
    // With parts numbered from 0, the last of kArmorsetParts columns has offset kArmorsetParts -
    // 1. Landing on "armorset_part10_cateid" takes an offset of 10, so the constant has to be 11.
    // A twelfth part would need both the constant and this name changed. The total is passed as -1
    // because the check above already covers it.
    cfgtest::ExpectColumns(SArmorsetCfgs::m_Creator, -1,
                           {{kArmorsetPartCate0 + kArmorsetParts - 1, "armorset_part10_cateid"}});
}

TEST(ItemColumnsTest, CompoundFlag) {
    cfgtest::ExpectColumns(SItemCompoundFlagCfg::m_Creator, -1,
                           {{kCompoundFlagId, "item_compound_flag_attr_id"},
                            {kCompoundFlagName, "item_compound_flag_attr_name"}});
}

TEST(ItemColumnsTest, CompoundShopInfo) {
    // The quoted names follow two patterns, "compound_shopname" without a separator and
    // "compound_shop_type" with one. They have to be copied exactly as the table has them.
    cfgtest::ExpectColumns(SCompoundShopInfoCreator(), -1,
                           {{kShopInfoName, "compound_shopname"}, {kShopInfoType, "compound_shop_type"}});
}

TEST(ItemColumnsTest, CompoundShop) {
    // kShopRuleCost and kShopRuleCostRule are close in name but index different columns,
    // "compound_shop_attr_cost" and "compound_shop_attr_rule_cost_rule". Mixing them up would read
    // one setting as the other.
    cfgtest::ExpectColumns(SCompoundShopCfgCreator(), -1,
                           {{kShopRuleId, "compound_shop_attr_rule_id"},
                            {kShopRuleCost, "compound_shop_attr_cost"},
                            {kShopRuleFatigue, "compound_shop_attr_fatigue"},
                            {kShopRuleTag, "compound_shop_attr_tag"},
                            {kShopRuleCostRule, "compound_shop_attr_rule_cost_rule"}});
}

TEST(ItemColumnsTest, CompoundRandom) {
    // kRandomItem here belongs to the compound random table, while the constants starting
    // kRandomItemId and kRandomItemGroupId belong to the random item table tested above.
    // kRandomItemCount and kRandomItemArea share that prefix too, so check which creator a
    // constant goes with before reusing it.
    cfgtest::ExpectColumns(SCompoundItemRandomCreator(), -1,
                           {{kRandomItem, "compound_random_item"},
                            {kRandomItemCount, "compound_random_item_count"},
                            {kRandomItemArea, "compound_random_item_area"}});
}

TEST(ItemColumnsTest, DropItem) {
    // The low and high weights are separate columns. Swapping the two constants would reverse the
    // ends of the range, and checking each by name exposes that.
    cfgtest::ExpectColumns(SDropItemRuleCreator(), -1,
                           {{kDropItemId, "map_drop_itemid"},
                            {kDropItemWeightLow, "map_drop_item_weight_low"},
                            {kDropItemWeightHigh, "map_drop_item_weight_high"}});
}

TEST(ItemColumnsTest, DropMoney) {
    // Besides the low and high amounts, each side has its own numbered run of weight parameters.
    // Only param_0 of each run is checked, so the number of parameters per side is not verified
    // here.
    cfgtest::ExpectColumns(SDropMoneyRuleCreator(), -1,
                           {{kDropMoneyLow, "map_drop_money_low"},
                            {kDropMoneyHigh, "map_drop_money_high"},
                            {kDropMoneyLowParam0, "map_drop_money_weight_low_param_0"},
                            {kDropMoneyHighParam0, "map_drop_money_weight_high_param_0"}});
}

// The section total is checked on its own at the end, since it is built from a mode count rather
// than held in a constant of its own.
TEST(ItemColumnsTest, Abrade) {
    const auto& creator = SItemAbradeCfg::m_Creator;
    cfgtest::ExpectSections(creator, -1, {{kAbradeRepair, "abrade_repair"}});
    cfgtest::ExpectKeys(creator, kAbradeRepair, -1,
                        {{kAbradeRepairFactor, "abrade_repair_factor"},
                         {kAbradeRepairMaxDurDropFactor, "abrade_repair_maxdur_dropfactor"}});
    // The empty list leaves only the total to check: one repair section plus one section per
    // abrade mode. With 3 modes, for example, the creator would need 4 sections. A new mode must
    // therefore come with both its section and a larger kAbradeModes.
    cfgtest::ExpectSections(creator, 1 + kAbradeModes, {});
}

// The columns form a nested layout, with reward types numbered on the outside and gifts inside
// each of them. The first check pins the start of every run and the total, the second pins the far
// corner, so both the step count and the gift count take part.
TEST(ItemColumnsTest, CostReward) {
    // kCostRewardCount0 and kCostRewardCnt0 are easy to confuse. The first is the cost count of a
    // reward type, "itemcost_rewardtype0_costcnt", with one per type; the second is
    // "itemcost_rewardtype0_cnt0", numbered per gift within the type.
    cfgtest::ExpectColumns(SItemCostRewardCfg::m_Creator, kCostRewardColNum,
                           {{kCostRewardItemId, "itemcost_item_id"},
                            {kCostRewardSaveTask, "itemcost_item_save_taskid"},
                            {kCostRewardCount0, "itemcost_rewardtype0_costcnt"},
                            {kCostRewardGift0, "itemcost_rewardtype0_gift0"},
                            {kCostRewardCnt0, "itemcost_rewardtype0_cnt0"},
                            {kCostRewardBind0, "itemcost_rewardtype0_isbind0"}});
    // Gift g of reward type t sits at kCostRewardGift0 + kCostRewardGifts * t + g, so all gifts of
    // one type are adjacent. The names require 5 steps and 3 gifts: the last cost count is at
    // offset 4, and the last gift at 3 * 4 + 3 - 1 = 14, which is type 4, gift 2. The cnt and
    // isbind runs get no such far-end check.
    cfgtest::ExpectColumns(
        SItemCostRewardCfg::m_Creator, -1,
        {{kCostRewardCount0 + kCostRewardSteps - 1, "itemcost_rewardtype4_costcnt"},
         {kCostRewardGift0 + kCostRewardGifts * (kCostRewardSteps - 1) + kCostRewardGifts - 1,
          "itemcost_rewardtype4_gift2"}});
}

TEST(ItemColumnsTest, CompoundRule) {
    // Three of these runs, materials, config values and conditions, are represented by their first
    // column. The life skill columns do not share the "item_compound_rule_" prefix of the others,
    // though they belong to the same creator and count towards kRuleColNum.
    cfgtest::ExpectColumns(SItemCompoundRule::m_Creator, kRuleColNum,
                           {{kRuleType, "item_compound_rule_type"},
                            {kRuleSubType, "item_compound_rule_sub_type"},
                            {kRulePriority, "item_compound_rule_priority"},
                            {kRuleOperationBuff, "item_compound_rule_operation_buff"},
                            {kRuleSrcItem, "item_compound_rule_src_item"},
                            {kRuleMaterial0, "item_compound_rule_material_item_0"},
                            {kRuleCfgValue0, "item_compound_rule_config_value_0"},
                            {kRuleCondType0, "item_compound_rule_condition_type_0"},
                            {kRulePerfectMatch, "item_compound_rule_is_perfect_match"},
                            {kRuleBind, "item_compound_rule_bind"},
                            {kRuleResultItem, "item_compound_rule_result_item"},
                            {kRuleResultCount, "item_compound_rule_result_item_count"},
                            {kRuleUpperValue, "item_compound_rule_result_item_upper_value"},
                            {kRuleLowerValue, "item_compound_rule_result_item_lower_value"},
                            {kRuleRandomTable, "item_compound_rule_result_random_table"},
                            {kRuleLifeSkillId, "item_compound_bindlifeskill_id"},
                            {kRuleLifeSkillLv, "item_compound_bindlifeskill_lv"},
                            {kRuleLifeSkillGain, "item_compound_bindlifefecency"}});
    // Materials are numbered from 0, so reaching "item_compound_rule_material_item_6" needs
    // kCompoundMaterials to be 7. A loop over the materials that runs from 0 up to but not
    // including that constant then stays within the run.
    cfgtest::ExpectColumns(SItemCompoundRule::m_Creator, -1,
                           {{kRuleMaterial0 + kCompoundMaterials - 1, "item_compound_rule_material_item_6"}});
}

TEST(ItemColumnsTest, StoneMoneyCost) {
    // The constant is worded by stone level while the column is called "stone_player_pay_money".
    // The pairing is by position, so the differing names are no sign of a mismatch.
    cfgtest::ExpectColumns(SStoneMoneyCostSet::m_Creator, -1, {{kStoneLvPayMoney, "stone_player_pay_money"}});
}

TEST(ItemColumnsTest, PriceFix) {
    // The goods id and the item template are distinct columns, as are the IB price and the flag
    // for using bind IB. No total is pinned, so columns appended after these go unnoticed.
    cfgtest::ExpectColumns(SPriceFixCfg::m_Creator, -1,
                           {{kPriceFixGoodsId, "pricefix_goods_id"},
                            {kPriceFixItemTemplate, "pricefix_item_template"},
                            {kPriceFixIBPrice, "pricefix_item_ib_price"},
                            {kPriceFixCanUseBindIB, "pricefix_item_canuse_bindib"}});
}

TEST(ItemColumnsTest, AttrGroup) {
    cfgtest::ExpectColumns(SAttrGroupCfg::m_Creator, -1,
                           {{kAttrGroupUserStr, "attrgroup_userstr"}, {kAttrGroupAttr0, "attrgroup_attr0"}});
    // The far end of the attribute run: kAttrGroupAttrs has to be 5 for the offset to be 4 and
    // reach "attrgroup_attr4". Without this, a wrong length constant would pass the check on attr0
    // alone.
    cfgtest::ExpectColumns(SAttrGroupCfg::m_Creator, -1,
                           {{kAttrGroupAttr0 + kAttrGroupAttrs - 1, "attrgroup_attr4"}});
}

TEST(ItemColumnsTest, SuitUpgrade) {
    // Every column of the attr0 group named here is a base from which the later groups are reached
    // by a fixed stride, so a wrong base would shift the same field in all groups.
    cfgtest::ExpectColumns(SSuitUpgradeCfg::m_Creator, -1,
                           {{kSuitUpgradePartId, "suitupgrade_partid"},
                            {kSuitUpgradeMaxLv, "suitupgrade_maxlv"},
                            {kSuitUpgradeCanUpgrade, "suitupgrade_canupgrade"},
                            {kSuitUpgradeAttrId0, "suitupgrade_attrid0"},
                            {kSuitUpgradeParam0, "suitupgrade_attr0_param0"},
                            {kSuitUpgradeParam1, "suitupgrade_attr0_param1"},
                            {kSuitUpgradeLimitLv, "suitupgrade_attr0_limitlv"}});
    // Fields repeat per group, so field f of group g is at f's base plus kSuitUpgradeGroupCols *
    // g. Group 4 is the last, which makes kSuitUpgradeGroups 5 and the offset
    // kSuitUpgradeGroupCols * 4. Checking limitlv in that group tests the stride and the group
    // count together: a stride wrong by 1 would miss by 4 columns.
    cfgtest::ExpectColumns(SSuitUpgradeCfg::m_Creator, -1,
                           {{kSuitUpgradeLimitLv + kSuitUpgradeGroupCols * (kSuitUpgradeGroups - 1),
                             "suitupgrade_attr4_limitlv"}});
}

TEST(ItemColumnsTest, FosterEquip) {
    cfgtest::ExpectColumns(SFosterEquipCfg::m_Creator, -1,
                           {{kFosterRequireLv, "fosterequip_requirelv"},
                            {kFosterLowRand0, "fosterequip_lowrand0"},
                            {kFosterParamLimit, "fosterequip_paramlimit"},
                            {kFosterAtkerCost, "fosterequip_atkercost"}});
    // Each foster model owns kFosterStepsPerModel consecutive positions, counted from
    // kFosterLowRand0. The last model is number 2, so kFosterModels has to be 3 and the offset is
    // twice the steps per model. Adding a column to every model changes the stride, and this check
    // fails until the constant follows.
    cfgtest::ExpectColumns(
        SFosterEquipCfg::m_Creator, -1,
        {{kFosterLowRand0 + kFosterStepsPerModel * (kFosterModels - 1), "fosterequip_lowrand2"}});
}

TEST(ItemColumnsTest, PurchaseFosterCnt) {
    // The count added and the count limit are separate columns, and both constants contain "Cnt".
    // Checking them by name keeps the amount a purchase adds from being confused with its cap.
    cfgtest::ExpectColumns(SPurchaseFosterCntCfg::m_Creator, -1,
                           {{kPurchaseFosterAddCnt, "purchasefostercnt_curaddcnt"},
                            {kPurchaseFosterIBCost, "purchasefostercnt_ibcost"},
                            {kPurchaseFosterCntLimit, "purchasefostercnt_cntlimit"}});
}

TEST(ItemColumnsTest, DecomposeEquip) {
    // Level and colour limits come from this table along with the produced count. The same words
    // appear in other item tables, so the constants are valid only with this creator.
    cfgtest::ExpectColumns(SDecomposeEquipCfg::m_Creator, -1,
                           {{kDecomposeLimitLv, "decomposeequip_limitlv"},
                            {kDecomposeLimitColor, "decomposeequip_limitcolor"},
                            {kDecomposeProduceCnt, "decomposeequip_producecnt"}});
}

TEST(ItemColumnsTest, UpgradeRule) {
    // There are two min/max pairs here: the plain upgrade range and the "svr" range. Four similar
    // constants index them, and a mix-up would still give plausible numbers at run time, so the
    // check by name is what tells them apart.
    cfgtest::ExpectColumns(SItemUpgradeRuleCfg::m_Creator, -1,
                           {{kUpgradeRuleId, "enhance_rule_id"},
                            {kUpgradeRuleNeedLv, "enhance_equip_need_lv"},
                            {kUpgradeRuleMinStone, "enhance_min_stone_num"},
                            {kUpgradeRuleMinVal, "enhance_min_upgrade"},
                            {kUpgradeRuleMaxVal, "enhance_max_upgrade"},
                            {kUpgradeRuleInheritLoss, "enhance_upgrade_inherit_loss"},
                            {kUpgradeRuleActive, "enhance_is_active"},
                            {kUpgradeRuleSvrMin, "enhance_svr_min_upgrade"},
                            {kUpgradeRuleSvrMax, "enhance_svr_max_upgrade"},
                            {kUpgradeRuleGoodsId, "enhance_goods_id"}});
}

TEST(ItemColumnsTest, UpgradeLvWeight) {
    cfgtest::ExpectColumns(SItemUpgradeLvWeightCfg::m_Creator, -1, {{kUpgradeLvWeight, "enhance_weight"}});
}

TEST(ItemColumnsTest, UpgradeCostBase) {
    // The cost bases are a run with one column per quality, starting at quality 0. The total is
    // checked separately below because it depends on the number of colours.
    cfgtest::ExpectColumns(
        SItemUpgradeCostBaseCfg::m_Creator, -1,
        {{kUpgradeCostValueType, "enhance_valtype_id"}, {kUpgradeCostBase0, "enhance_quality_0_base"}});
    // One value type column plus one base per colour makes up the whole table, so with 5 colours,
    // say, there would be 6 columns. The empty list means only this sum is tested. Adding a colour
    // requires a new base column and a larger kUpgradeColours together.
    cfgtest::ExpectColumns(SItemUpgradeCostBaseCfg::m_Creator, 1 + kUpgradeColours, {});
}

// Two creators are involved: one that holds only the effect id and one that holds the arrangement
// with its stones and statuses.
TEST(ItemColumnsTest, InlayEffect) {
    // The total is the literal 1, so the id has to be the sole column. Any column added to this
    // creator makes the check fail, even if the id stays where it is.
    cfgtest::ExpectColumns(SItemInlayEffectCfgCreator(), 1, {{kInlayEffectCfgId, "inlay_effect_cfg_id"}});
    cfgtest::ExpectColumns(SItemInlayEffectArrange::m_Creator, -1,
                           {{kInlayEffectStone0, "item_inlayeffect_rule_stone0"},
                            {kInlayEffectStatus0, "item_inlayeffect_rule_status_id_0"}});
    // Both length constants are tested at the end of their runs. Stone 5 needs kInlayStoneFilters
    // to be 6, and status 4 needs kInlayGradeStatuses to be 5. The two runs have different
    // lengths, so one index cannot be used to walk both.
    cfgtest::ExpectColumns(
        SItemInlayEffectArrange::m_Creator, -1,
        {{kInlayEffectStone0 + kInlayStoneFilters - 1, "item_inlayeffect_rule_stone5"},
         {kInlayEffectStatus0 + kInlayGradeStatuses - 1, "item_inlayeffect_rule_status_id_4"}});
}

TEST(ItemColumnsTest, InlayArrange) {
    cfgtest::ExpectColumns(SItemInlayArrange::m_Creator, -1,
                           {{kInlayArrangeGroup0, "item_inlay_ar_group_id_0"},
                            {kInlayArrangeStatus0, "item_inlay_ar_status_id_0"},
                            {kInlayArrangeFilter0, "item_inlay_ar_filter_id_0"}});
    // Group 5 and filter 2 are the last of their runs, so kInlayArrangeGroups has to be 6 and
    // kInlayArrangeFilters 3. The status run is checked only at its start, so its length is not
    // confirmed here.
    cfgtest::ExpectColumns(SItemInlayArrange::m_Creator, -1,
                           {{kInlayArrangeGroup0 + kInlayArrangeGroups - 1, "item_inlay_ar_group_id_5"},
                            {kInlayArrangeFilter0 + kInlayArrangeFilters - 1, "item_inlay_ar_filter_id_2"}});
}

TEST(ItemColumnsTest, Treasure) {
    // The three limit columns, area, profession and level range, sit in one table with the id,
    // item and weight. Reading one limit through another's constant would filter on the wrong
    // value without an obvious error, hence one named entry for each.
    cfgtest::ExpectColumns(STreasureCfg::m_Creator, -1,
                           {{kTreasureId, "treasurecfg_id"},
                            {kTreasureItem, "treasurecfg_item_id"},
                            {kTreasureWeight, "treasurecfg_rand_weight"},
                            {kTreasureAreaLimit, "treasurecfg_area_limit"},
                            {kTreasureProfLimit, "treasurecfg_prof_limit"},
                            {kTreasureLvRangeLimit, "treasurecfg_lvrange_limit"}});
}

TEST(ItemColumnsTest, LotteryArea) {
    // Only the "belong" column has an entry, and the total is left open, so other columns of this
    // creator can change freely as long as that one keeps its index.
    cfgtest::ExpectColumns(SLotteryAreaCfg::m_Creator, -1, {{kLotteryAreaBelong, "lottery_area_belong"}});
}

TEST(ItemColumnsTest, Lottery) {
    // Id, item and weight mirror the treasure table, but the constants are separate and the
    // positions need not agree. Use the kLottery constants only with this creator, even where a
    // kTreasure constant looks equivalent.
    cfgtest::ExpectColumns(SLotteryCfg::m_Creator, -1,
                           {{kLotteryId, "lotterycfg_id"},
                            {kLotteryItem, "lotterycfg_item_id"},
                            {kLotteryWeight, "lotterycfg_rand_weight"},
                            {kLotteryArea, "lotterycfg_area_type"},
                            {kLotteryByCost, "lotterycfg_gainbycostitem"}});
}

}  // namespace
