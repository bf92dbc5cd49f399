// Every column constant of the task tables against the column it indexes.
#include <gtest/gtest.h>

#include "config/tests/zor_colcheck.h"
#include "task/zor_activitytables.h"
#include "task/zor_cooldowncfg.h"
#include "task/zor_funcswitchcfg.h"
#include "task/zor_lvgift.h"
#include "task/zor_taskcfgset.h"
#include "task/zor_taskseriescfg.h"
#include "task/zor_towerraidcfg.h"
#include "task/zor_vipcfg.h"

namespace {

// Each test hands a table's static creator, a column count and pairs of constant and column name
// to cfgtest::ExpectColumns. The count is -1 where the test states none and a real number where
// the table's width is pinned too. A column inserted ahead of others shifts their indexes, so the
// constants, the pairs here and any stated count have to change together.
TEST(TaskColumnsTest, Task) {
    // The constants ending in First stand for the start of a numbered or grouped run and are
    // checked at that start, for example kTaskOfflineExpFirst at "taskback_offlineexp_cfg0". Code
    // that adds an offset to them relies on the rest of the run following in order.
    cfgtest::ExpectColumns(STaskCfgSet::m_Creator, -1,
                           {{kTaskId, "id"},
                            {kTaskName, "name"},
                            {kTaskFlags, "flags"},
                            {kTaskScoreId, "scoreid"},
                            {kTaskActJoinBuff, "actjoinBuff"},
                            {kTaskSignupBuff, "signupBuff"},
                            {kTaskDescCircle, "desccircle"},
                            {kTaskDescParam, "descparam"},
                            {kTaskDescMinVal, "descminval"},
                            {kTaskExpectTime, "expecttime"},
                            {kTaskFailParFirst, "failpar_exp"},
                            {kTaskIncParFirst, "incpar_exp"},
                            {kTaskGroup, "group"},
                            {kTaskEnabled, "enabled"},
                            {kTaskCategory, "category"},
                            {kTaskActivityType, "activitytype"},
                            {kTaskDateType, "datetype"},
                            {kTaskDateParam, "dateparam"},
                            {kTaskTimeParam, "timeparam"},
                            {kTaskSignupImage, "singupimage"},
                            {kTaskGainEf, "gainef"},
                            {kTaskDireActive, "direactive"},
                            {kTaskRecommandLv, "recommandlv"},
                            {kTaskAutoRunMask, "autorunmask"},
                            {kTaskDoneLimit, "taskdonelimit"},
                            {kTaskPublish, "publish"},
                            {kTaskScheduleVal, "scheduleval"},
                            {kTaskClickScripts, "clickscripts"},
                            {kTaskAppType, "apptype"},
                            {kTaskShowFlyShoes, "isshowflyshoes"},
                            {kTaskColor, "task_color"},
                            {kTaskSimpDesc, "task_simp_desc"},
                            {kTaskOfflineExpFirst, "taskback_offlineexp_cfg0"},
                            {kTaskOfflineGoldFirst, "taskback_offlinegold_cfg0"},
                            {kTaskVerifyLv, "verifylv"}});
}

TEST(TaskColumnsTest, LevelGift) {
    // The gift items are laid out as item column, then count column, repeated with a stride of
    // kLGiftItemCols. The last pair therefore begins kLGiftItemNum - 1 strides after the first,
    // and the + 1 steps from its item to its count. Landing on "lv_gift_attr_item_cnt_7" checks
    // the start, the stride and the number of items in one go.
    cfgtest::ExpectColumns(
        SLGift::m_Creator, -1,
        {{kLGiftLevel, "lv_gift_attr_lv"},
         {kLGiftItemFirst, "lv_gift_attr_item_0"},
         {kLGiftItemFirst + kLGiftItemCols * (kLGiftItemNum - 1) + 1, "lv_gift_attr_item_cnt_7"}});
}

TEST(TaskColumnsTest, Vip) {
    // The descriptions are a plain run of single columns, so the last one is First + Num - 1. With
    // names numbered 0 to 7 that is seven columns after "vip_desc_0"; a wrong kVipDescNum would
    // land on a neighbouring column and fail by name.
    cfgtest::ExpectColumns(SVIPCfg::m_Creator, -1,
                           {{kVipLevel, "vip_level"},
                            {kVipEnable, "vip_enable"},
                            {kVipScore, "vip_score"},
                            {kVipAwardItem, "vip_award_item"},
                            {kVipDescFirst, "vip_desc_0"},
                            {kVipDescFirst + kVipDescNum - 1, "vip_desc_7"},
                            {kVipAppendBuff, "vip_append_buff"},
                            {kVipDeppendBuff, "vip_deppend_buff"},
                            {kVipCreatureChangeEnergyLmt, "vip_creaturechange_energylmt"},
                            {kVipCreatureChangeWeekEnergyLmt, "vip_creaturechange_week_energylmt"}});
}

TEST(TaskColumnsTest, VCard) {
    cfgtest::ExpectColumns(
        SVCardCfg::m_Creator, -1,
        {{kVCardFuncId, "vcard_func_id"}, {kVCardDesc, "vcard_desc"}, {kVCardBuffId, "vcard_buff_id"}});
}

TEST(TaskColumnsTest, FuncSwitch) {
    cfgtest::ExpectColumns(SFuncSwitchCfg::m_Creator, -1,
                           {{kFuncSwitchId, "funcswitch_id"},
                            {kFuncSwitchDesc, "funcswitch_desc"},
                            {kFuncSwitchNotifyClient, "funcswitch_notifyclient"}});
}

TEST(TaskColumnsTest, CoolDown) {
    // The cost factor and the cost offset are the numbered columns cfg0 and cfg1. Their names do
    // not tell which is which, so these two pairs fix the meaning: exchanging the constants would
    // exchange the multiplier and the addend for code that uses them.
    cfgtest::ExpectColumns(SCoolDownCfg::m_Creator, -1,
                           {{kCoolDownId, "cooldowncfg_id"},
                            {kCoolDownName, "cooldowncfg_name"},
                            {kCoolDownCalcBuff, "cooldowncfg_calc_buffid"},
                            {kCoolDownClearBuff, "cooldowncfg_clear_buffid"},
                            {kCoolDownCostFactor, "cooldowncfg_cost_ib_cfg0"},
                            {kCoolDownCostOffset, "cooldowncfg_cost_ib_cfg1"}});
}

TEST(TaskColumnsTest, TaskSeries) {
    // Two of the 11 columns have a constant checked here. The count covers the width, so adding or
    // dropping one of the other nine still calls for a change in this test.
    cfgtest::ExpectColumns(STaskSeriesCfg::m_Creator, 11,
                           {{kTaskSeriesId, "task_series_id"}, {kTaskSeriesName, "task_series_name"}});
}

// The activity tables declare their columns in order; the first and last stand for the rest.
TEST(TaskColumnsTest, ActivityTables) {
    // The count works together with the last column: a column added in the middle moves
    // "app_attr_endlv" away from kAppEndLv and also makes the table wider than 12.
    cfgtest::ExpectColumns(SApp::m_Creator, 12, {{kAppId, "app_attr_id"}, {kAppEndLv, "app_attr_endlv"}});
    // This table is narrow enough to be listed whole, four pairs for four columns, so an exchange
    // of two neighbours is caught as well.
    cfgtest::ExpectColumns(SScheduleTaskCfg::m_Creator, 4,
                           {{kScheduleTaskId, "task_schedule_task_id"},
                            {kScheduleTaskDesc, "task_schedule_task_desc"},
                            {kScheduleTaskLv, "task_schedule_task_lv"},
                            {kScheduleTaskType, "task_schedule_task_type"}});
    // The width is one limit column plus four rewards of two columns, item and count: 1 + 4 * 2 =
    // 9. The last pair starts three strides after the first reward, and + 1 reaches its count,
    // "task_schedule_rwd_3_cnt". Reward names count from 0, so the fourth reward is number 3.
    cfgtest::ExpectColumns(SScheduleTaskRwd::m_Creator, 9,
                           {{kScheduleRwdLimit, "task_schedule_rwd_limit"},
                            {kScheduleRwdItemFirst, "task_schedule_rwd_0_item"},
                            {kScheduleRwdItemFirst + kScheduleRwdItemCols * (kScheduleRwdItemNum - 1) + 1,
                             "task_schedule_rwd_3_cnt"}});
    cfgtest::ExpectColumns(SGBossCfg::m_Creator, 3,
                           {{kGBossCond, "gboss_cond"},
                            {kGBossSucRate, "gboss_suc_rate"},
                            {kGBossFailedRate, "gboss_failed_rate"}});
    cfgtest::ExpectColumns(
        SInstanListCfg::m_Creator, 2,
        {{kInstanListInstanceId, "instanlist_instance_id"}, {kInstanListHardLv, "instanlist_hard_lv"}});
}

// 7 layer columns, then 8 for each of the 13 spawn groups.
TEST(TaskColumnsTest, TowerRaid) {
    // Counted from 0, the layer columns take 0 to 6, group 1 takes 7 to 14 and group 2 begins at
    // 15. Group 13 begins at 7 + 8 * 12 = 103 and ends at 110, which gives the width of 111.
    // STowerSpawnAttr takes the group number from 1, unlike the reward and item runs above, whose
    // names start at 0. Groups 1 and 2 together check the stride, and group 13 checks that it
    // holds to the end.
    cfgtest::ExpectColumns(STowerRaidCfg::m_Creator, 111,
                           {{kTowerLayer, "tower_layer"},
                            {kTowerMapId, "tower_map_id"},
                            {kTowerPlayerPos, "tower_map_player_pos"},
                            {kTowerTransNpcId, "tower_map_trans_npc_id"},
                            {kTowerTransNpcPos, "tower_map_trans_npc_pos"},
                            {kTowerSpecialNpcId, "tower_map_special_npc_id"},
                            {kTowerSpecialNpcPos, "tower_map_special_npc_pos"},
                            {STowerSpawnAttr(1, kTowerSpawnNpcId), "tower_map_spawn_1_npc_id"},
                            {STowerSpawnAttr(1, kTowerSpawnGroupName), "tower_map_spawn_1_tmplategroupname"},
                            {STowerSpawnAttr(2, kTowerSpawnNpcId), "tower_map_spawn_2_npc_id"},
                            {STowerSpawnAttr(13, kTowerSpawnRandDir), "tower_map_spawn_13_rand_dir"}});
    // The constant is compared apart from the declared width, so a new spawn group has to raise
    // both or one of the two checks fails.
    EXPECT_EQ(kTowerRaidColNum, 111);
}

}  // namespace
