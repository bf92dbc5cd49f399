// Every column and key constant of the marriage, house level and planting tables against the
// column or key it indexes.
#include <gtest/gtest.h>

#include "config/tests/zor_colcheck.h"
#include "social/zor_houselvcfg.h"
#include "social/zor_marriagecfg.h"
#include "social/zor_plantcfg.h"

namespace {

// The constants are positions in the declared key lists, so a key put in or taken out shifts those
// behind it. Checking keys along a section, its later ones included, shows such a shift. The
// strings must repeat the declared spelling, "marrage" included.
TEST(SocialColumnsTest, MarriageCfg) {
    const auto& creator = SMarriageCfg::m_Creator;
    cfgtest::ExpectSections(creator, 2, {{kReqMarrage, "ReqMarrage"}, {kWedding, "Wedding"}});
    // Costs repeat in groups, so the fourth item price lies three strides past the first, while
    // the movie ids are consecutive and the fourth is simply 3 further on.
    cfgtest::ExpectKeys(creator, kReqMarrage, 16,
                        {{kReqMarrageCostMoney0, "req_marrage_cost_money_0"},
                         {kReqMarrageCostIB0 + 3 * kReqMarrageCostStride, "req_marrage_cost_ib_3"},
                         {kReqMarrageMovieId0 + 3, "req_marrage_movie_id_3"},
                         {kTitleFiance, "title_fiance"},
                         {kTitleWife, "title_wife"}});
    // The second cost entry is one stride past the first; the figure values run on one by one, so
    // number 5 is the base plus 5.
    cfgtest::ExpectKeys(creator, kWedding, 66,
                        {{kWeddingSceneEfCostMoney, "wedding_scene_ef_cost_money"},
                         {kWeddingWorldSceneEfCostIB, "wedding_world_scene_ef_cost_ib"},
                         {kWeddingCostMoney0 + kWeddingCostStride, "wedding_cost_money_1"},
                         {kWeddingCostIB0 + kWeddingCostStride, "wedding_cost_ib_1"},
                         {kWeddingDiscount, "wedding_discount"},
                         {kWeddingKnightFigureIdx0, "wedding_knight_figureidx_0"},
                         {kWeddingCreatorFigureVal0 + 5, "wedding_creator_figureval_5"},
                         {kWeddingRoleNameMan, "wedding_rolename_man"},
                         {kWeddingInstanceExp0 + 1, "wedding_instance_exp1"}});
}

// A sample of columns is compared by name in each table.
TEST(SocialColumnsTest, HouseAndPlantingTables) {
    cfgtest::ExpectColumns(SPlayerHouseLv::m_Creator, kPlayerHouseLvColNum,
                           {{kHouseLvHouseCost, "house_lv_housecost"},
                            {kHouseLvIsPlantLandLmt, "house_lv_isplantlandlmt"},
                            {kHouseLvCurOutput, "house_lv_cur_output"},
                            {kHouseLvCurPlant, "house_lv_cur_plant"},
                            {kHouseLvIsPlantLmt, "house_lv_isplantlmt"}});
    // The check above takes the count constant itself; the literal pins its value, so a changed
    // table width has to be changed here as well.
    EXPECT_EQ(kPlayerHouseLvColNum, 18);
    // Each plant state takes a group of kPlantStateCols columns, so the status id of state 4 lies
    // four groups past that of state 0. The harvest and persist columns are checked by their own
    // constants.
    cfgtest::ExpectColumns(SPlantSet::m_Creator, kPlantColNum,
                           {{kPlantStateTime0, "plant_state_0_time"},
                            {kPlantStateStatusId0 + 4 * kPlantStateCols, "plant_state_4_status_id"},
                            {kPlantHarvestCnt, "plant_harvest_cnt"},
                            {kPlantDephydrationPersist, "plant_dephydration_persist"}});
    EXPECT_EQ(kPlantColNum, 14);
    cfgtest::ExpectColumns(SLifeResSet::m_Creator, kLifeResColNum,
                           {{kLifeResName, "life_skill_res_name"},
                            {kLifeResFreetime, "life_skill_res_freetime"},
                            {kLifeResHarvestResult, "life_skill_res_harvestresult"},
                            {kLifeResSkillId, "life_skill_res_skillid"}});
    EXPECT_EQ(kLifeResColNum, 12);
}

}  // namespace
