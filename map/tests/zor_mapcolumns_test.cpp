// Every column constant of the map tables against the column it indexes.
#include <gtest/gtest.h>

#include "config/tests/zor_colcheck.h"
#include "map/zor_instancechoice.h"
#include "map/zor_instancecleancfg.h"
#include "map/zor_instreward.h"
#include "map/zor_mapareacfg.h"
#include "map/zor_maparrange.h"
#include "map/zor_mappathset.h"
#include "map/zor_maprevivecfg.h"
#include "map/zor_mapspawncfg.h"
#include "map/zor_maptemplate.h"
#include "map/zor_maptrapcfg.h"
#include "map/zor_objtemplatecfg.h"

namespace {

// ExpectColumns takes the table's creator, a column count and pairs of index constant and column
// name. The second argument is the table's own count constant where a test passes one, as
// kMapTemplateCols here, and -1 in the tests that name no count. A constant that slips by one
// would make the loader take its neighbour's value, such as the height for the width, so each is
// tied to a name and not to a number.
TEST(MapColumnsTest, Template) {
    // The names are spelt as the table declares them, "map_hight" included. Renaming a column
    // means changing its string here along with the declaration.
    cfgtest::ExpectColumns(SMapTemplateSet::m_Creator, kMapTemplateCols,
                           {{kMapTplName, "map_name"},
                            {kMapTplResName, "map_res_name"},
                            {kMapTplWidth, "map_width"},
                            {kMapTplHight, "map_hight"},
                            {kMapTplCate, "map_cate"},
                            {kMapTplType, "map_type"},
                            {kMapTplIsInstance, "map_isinstance"},
                            {kMapTplMaxPlayerCount, "map_instance_max_playercount"},
                            {kMapTplFlags, "map_flags"},
                            {kMapTplBarrierStyle, "map_barrier_style"},
                            {kMapTplParentId, "map_parent_id"}});
}

// Spawn rows hold two positions with their angles, the plain one and the movie one, under names
// that differ only by "movie". Both sets are listed in full, because a mix-up between map_spawn_x
// and map_spawn_movie_x would still read as a plausible coordinate. A column added to the table
// needs its own pair here, since no count constant is passed that would stand for it.
TEST(MapColumnsTest, Spawn) {
    cfgtest::ExpectColumns(SMapSpawnCfgCreator(), -1,
                           {{map_spawn_id, "map_spawn_id"},
                            {map_spawn_objtype, "map_spawn_objtype"},
                            {map_spawn_objid, "map_spawn_objid"},
                            {map_spawn_lv, "map_spawn_lv"},
                            {map_spawn_x, "map_spawn_x"},
                            {map_spawn_y, "map_spawn_y"},
                            {map_spawn_z, "map_spawn_z"},
                            {map_spawn_dir, "map_spawn_dir"},
                            {map_spawn_rol, "map_spawn_rol"},
                            {map_spawn_pitch, "map_spawn_pitch"},
                            {map_spawn_range, "map_spawn_range"},
                            {map_spawn_count, "map_spawn_count"},
                            {map_spawn_instance_lv_limit, "map_spawn_instance_lv_limit"},
                            {map_spawn_instance_lv_limit_max, "map_spawn_instance_lv_limit_max"},
                            {map_spawn_lvoffset, "map_spawn_lvoffset"},
                            {map_spawn_name, "map_spawn_name"},
                            {map_spawn_initdisable, "map_spawn_initdisable"},
                            {map_spawn_autoreborn, "map_spawn_autoreborn"},
                            {map_spawn_moviestay, "map_spawn_moviestay"},
                            {map_spawn_camp, "map_spawn_camp"},
                            {map_spawn_movierolename, "map_spawn_movierolename"},
                            {map_spawn_movie_x, "map_spawn_movie_x"},
                            {map_spawn_movie_y, "map_spawn_movie_y"},
                            {map_spawn_movie_z, "map_spawn_movie_z"},
                            {map_spawn_movie_dir, "map_spawn_movie_dir"},
                            {map_spawn_movie_rol, "map_spawn_movie_rol"},
                            {map_spawn_movie_pitch, "map_spawn_movie_pitch"},
                            {map_spawn_flag, "map_spawn_flag"},
                            {map_spawn_style, "map_spawn_style"}});
}

// The trap columns mix a position and angles with a range, three half sizes of a cube and ids that
// lead to other tables. The neighbours look alike as numbers, so a wrong index would show up only
// as a trap in the wrong place or with the wrong effect.
TEST(MapColumnsTest, Trap) {
    cfgtest::ExpectColumns(SMapTrapCfgCreator(), -1,
                           {{map_trap_id, "map_trap_id"},
                            {map_trap_shape, "map_trap_shape"},
                            {map_trap_x, "map_trap_x"},
                            {map_trap_y, "map_trap_y"},
                            {map_trap_z, "map_trap_z"},
                            {map_trap_dir, "map_trap_dir"},
                            {map_trap_pitch, "map_trap_pitch"},
                            {map_trap_rol, "map_trap_rol"},
                            {map_trap_traprange, "map_trap_traprange"},
                            {map_trap_name, "map_trap_name"},
                            {map_trap_map_id, "map_trap_map_id"},
                            {map_trap_torevive_id, "map_trap_torevive_id"},
                            {map_trap_enter_status_id, "map_trap_enter_status_id"},
                            {map_trap_leave_status_id, "map_trap_leave_status_id"},
                            {map_trap_inschoice_id, "map_trap_inschoice_id"},
                            {map_trap_movie_id, "map_trap_movie_id"},
                            {map_trap_teamwait, "map_trap_teamwait"},
                            {map_trap_cube_half_x, "map_trap_cube_half_x"},
                            {map_trap_cube_half_y, "map_trap_cube_half_y"},
                            {map_trap_cube_half_z, "map_trap_cube_half_z"},
                            {map_trap_style, "map_trap_style"}});
}

// The third angle of a revive position is called yaw here, while spawns and traps call theirs dir.
// The strings follow each table's own naming and can't be copied from one test to another.
TEST(MapColumnsTest, Revive) {
    cfgtest::ExpectColumns(SMapReviveCfgCreator(), -1,
                           {{revive_id, "revive_id"},
                            {revive_pos_info_x, "revive_pos_info_x"},
                            {revive_pos_info_y, "revive_pos_info_y"},
                            {revive_pos_info_z, "revive_pos_info_z"},
                            {revive_pos_info_rol, "revive_pos_info_rol"},
                            {revive_pos_info_pitch, "revive_pos_info_pitch"},
                            {revive_pos_info_yaw, "revive_pos_info_yaw"},
                            {revive_name, "revive_name"}});
}

// An area is stored as a corner and a size, left and top with width and hight, not as two corners.
// Code that needs the far edge has to add the two: left 100 and width 50 end at 150.
TEST(MapColumnsTest, Area) {
    cfgtest::ExpectColumns(SMapAreaCfgCreator(), -1,
                           {{map_area_type, "map_area_type"},
                            {map_area_left, "map_area_left"},
                            {map_area_top, "map_area_top"},
                            {map_area_width, "map_area_width"},
                            {map_area_hight, "map_area_hight"}});
}

// The reward constants carry the prefix inst_rwd_attr_, while the rank table tested next uses
// inst_rwd_rank_ for its column. The two are separate tables with separate creators, so an index
// of one means nothing in the other.
TEST(MapColumnsTest, InstanceReward) {
    cfgtest::ExpectColumns(SInstRwdCreator(), -1,
                           {{inst_rwd_attr_range, "inst_rwd_attr_range"},
                            {inst_rwd_attr_item, "inst_rwd_attr_item"},
                            {inst_rwd_attr_item_color, "inst_rwd_attr_item_color"},
                            {inst_rwd_attr_bind_money, "inst_rwd_attr_bind_money"},
                            {inst_rwd_attr_bind_ib, "inst_rwd_attr_bind_ib"},
                            {inst_rwd_attr_exp, "inst_rwd_attr_exp"},
                            {inst_rwd_attr_item_weight, "inst_rwd_attr_item_weight"},
                            {inst_rwd_attr_itembind, "inst_rwd_attr_itembind"}});
}

// One constant is enough here: the score is the only rank column this test has to tie to a name.
TEST(MapColumnsTest, InstanceRank) {
    cfgtest::ExpectColumns(SInsRankCfg::m_Creator, -1, {{kInsRankScore, "inst_rwd_rank_score"}});
}

// A path row has some leading columns and then one block of kMapPathPointCols columns for each
// point. The leading columns are checked one by one, the blocks by their first and last.
TEST(MapColumnsTest, PathSet) {
    // The last pair checks the stride. Points count from 0, so the last block is point
    // kMapPathMaxPoints - 1, which is 19, and offset 2 in it is param0. The index is
    // path_pointid_0 + 19 * kMapPathPointCols + 2, so a block size wrong by one would miss the
    // column by 19.
    cfgtest::ExpectColumns(
        SMapPathSet::m_Creator, -1,
        {{path_id, "path_id"},
         {path_map_id, "path_map_id"},
         {path_end_type, "path_end_type"},
         {path_pointop_type, "path_pointop_type"},
         {path_pointop_param0, "path_pointop_param0"},
         {path_pointop_param1, "path_pointop_param1"},
         {path_point_num, "path_point_num"},
         {path_pointid_0, "path_pointid_0"},
         {path_pointid_0 + kMapPathPointCols * (kMapPathMaxPoints - 1) + 2, "path_point19_param0"}});
}

// The arrange columns are reached by number, so the end of the row is what gets checked. The index
// kMapArrangeColNum - 1 must be "ID128"; a column inserted or dropped before it moves that name
// and fails the test.
TEST(MapColumnsTest, Arrange) {
    cfgtest::ExpectColumns(SMapArrange::m_Creator, kMapArrangeColNum, {{kMapArrangeColNum - 1, "ID128"}});
}

// Only the lifetime column is tied to its name here. A new index constant for this table needs a
// pair of its own.
TEST(MapColumnsTest, ObjTemplate) {
    cfgtest::ExpectColumns(SObjTemplateCfg::m_Creator, -1, {{kObjAttrLifetime, "obj_attr_lifetime"}});
}

// A slot's and a level's fields are offsets into their blocks.
TEST(MapColumnsTest, InstanceChoice) {
    // SInstChoiceCol turns a slot and a field into a column. The samples take a different field
    // from slots 0, 3, 1 and 2 and then the last slot, kInstChoiceSlots - 1, which is 14 by its
    // name, so there are 15 slots. The pairs don't go up by slot, so their order in the list
    // carries no meaning.
    cfgtest::ExpectColumns(
        SInstanceChoice::m_Creator, kInstChoiceCols,
        {{kInstChoiceMapCountCol, "instance_choice_group_mapcount"},
         {SInstChoiceCol(0, kInstChoiceMapId), "instance_choice_map_id0_lv0"},
         {SInstChoiceCol(3, kInstChoiceEnterPos), "instance_choice_map_enterpos3"},
         {SInstChoiceCol(1, kInstChoiceLvMask), "instance_choice_map_lvmask1"},
         {SInstChoiceCol(2, kInstChoiceCondMap), "instance_choice_map_cond_mapid2"},
         {SInstChoiceCol(kInstChoiceSlots - 1, kInstChoiceCondLv), "instance_choice_map_cond_lv14"}});
}

// SInstCleanCol takes a level, then 0 for gold or 1 for ib, then the field. Level 1 with
// kInstCleanCost is checked for both currencies, which shows that the second argument selects the
// right half. The enable and finish status columns have no currency in their names and are asked
// for with 0.
TEST(MapColumnsTest, InstanceClean) {
    // Award items of one level and currency lie side by side: adding kInstCleanAwardNum - 1 to the
    // first gives "award_item3", so there are four, numbered 0 to 3. The three levels run from 0
    // to 2.
    cfgtest::ExpectColumns(
        SInstanceCleanCfg::m_Creator, kInstCleanCols,
        {{SInstCleanCol(0, 0, kInstCleanEnable), "instanceclean_isenable_cleaninstlv0"},
         {SInstCleanCol(2, 0, kInstCleanFshStatus), "instanceclean_finish_statusid_lv2"},
         {SInstCleanCol(1, 0, kInstCleanCost), "instanceclean_gold_costgold_lv1"},
         {SInstCleanCol(1, 1, kInstCleanCost), "instanceclean_ib_costgold_lv1"},
         {SInstCleanCol(0, 1, kInstCleanFightVal), "instanceclean_ib_costfightval_lv0"},
         {SInstCleanCol(2, 0, kInstCleanTime), "instanceclean_gold_costtime_lv2"},
         {SInstCleanCol(2, 1, kInstCleanExpCfg), "instanceclean_ib_expcfg_lv2"},
         {SInstCleanCol(0, 1, kInstCleanAwardItem) + kInstCleanAwardNum - 1,
          "instanceclean_ib_award_item3_lv0"},
         {SInstCleanCol(2, 0, kInstCleanAwardPro), "instanceclean_gold_award_itempro0_lv2"}});
}

}  // namespace
