// The armour, enhancement, upgrade, price, inlay effect and arrangement tables: rows found by id or index,
// the suit upgrade index, the foster row of a level, the armour sets' derived parts and the row views of the
// sample on a world core.
#include "item/zor_itemenhancecfg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item/tests/zor_itemworld.h"
#include "item/zor_armorsetcfg.h"
#include "item/zor_itemcfgfamilies.h"
#include "item/zor_iteminlaycfg.h"
#include "item/zor_itemupgradecfg.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_sampletree.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace {

using zortest::LoadTable;
using zortest::TabText;

// Loads small tab-separated tables written in the test itself, then turns to the rows of the
// shared sample, and checks what each lookup answers for hits, repeats, gaps and places out of
// range. In the first group a table type's creator and a text go through LoadTable, and the test
// calls Release on each table it gets. The second group runs on the item world and reaches its
// rows through shared getters and small queryer objects. Lookups by index count from 0, while the
// sample's row ids start at 1, so id 0 is used as a miss.
class ItemTabTest : public ::testing::Test {
protected:
    zortest::SSampleTree m_Dir{{"settings/item"}};
};

TEST_F(ItemTabTest, FosterRowsGoByRequiredLevel) {
    // The answer is the last row whose level does not exceed the one asked: 29 still falls to the
    // row of 10, 30 moves on to row 1, and 99 stays on the last row. A level of 9 lies below the
    // smallest requirement and gives -1.
    SFosterEquipCfg* table = LoadTable<SFosterEquipCfg>(
        SFosterEquipCfg::m_Creator, TabText({"fosterequip_requirelv"}, {{"10"}, {"30"}, {"50"}}));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetMinLvLimit(), 10);
    for (const auto& [level, row] : {std::pair{29, 0}, {30, 1}, {9, -1}, {99, 2}})
        EXPECT_EQ(table->GetRowIdxByLvReq(level), row) << level;
    table->Release();
}

TEST_F(ItemTabTest, SuitUpgradeIndexKeepsTheLastUpgradableRowOfAPart) {
    // Both rows of part 7 can be upgraded, so the later one, row 1, takes its place in the index.
    // The only row of part 8 has canupgrade 0 and stays out, which makes the part look absent.
    SSuitUpgradeCfg* table = LoadTable<SSuitUpgradeCfg>(
        SSuitUpgradeCfg::m_Creator,
        TabText({"suitupgrade_partid", "suitupgrade_maxlv", "suitupgrade_canupgrade"},
                {{"7", "5", "1"}, {"7", "9", "1"}, {"8", "5", "0"}}));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->FindRowByPart(7), 1);
    EXPECT_EQ(table->FindRowByPart(8), -1);
    table->Release();
}

TEST_F(ItemTabTest, ArmourSetsCountTheirPartsWithoutCompacting) {
    // Only places 0, 3 and 10 have a column here; the places between them have to load as 0 and
    // must not be closed up.
    std::vector<std::string> cols{"armorset_id", "armorset_part0_cateid", "armorset_part3_cateid",
                                  "armorset_part10_cateid"};
    SArmorsetCfgs* table = LoadTable<SArmorsetCfgs>(
        SArmorsetCfgs::m_Creator, TabText(cols, {{"1", "4", "5", "6"}, {"2", "0", "-1", "0"}}));
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->GetEntry(0), nullptr);
    // Three positive categories, 4, 5 and 6, are counted, yet each stays at its own place, so a
    // loop over the parts cannot stop at partNum. In the second set 0 and -1 both count as no
    // part.
    EXPECT_EQ(table->GetEntry(0)->partNum, 3);
    EXPECT_EQ(table->GetEntry(0)->cates[1], 0);
    EXPECT_EQ(table->GetEntry(0)->cates[3], 5);
    EXPECT_EQ(table->GetEntry(0)->cates[10], 6);
    EXPECT_EQ(table->GetEntry(1)->partNum, 0);
    EXPECT_EQ(table->GetEntry(2), nullptr);
    table->Release();
}

TEST_F(ItemTabTest, CostBaseIndexKeepsTheLastRowOfAValueType) {
    std::vector<std::string> cols{"enhance_valtype_id"};
    // Six colour columns, 0 to 5, which is why colours 6 and -1 give -1 in the cases below.
    for (int c = 0; c < 6; ++c) cols.push_back("enhance_quality_" + std::to_string(c) + "_base");
    // The types are out of order and 5 comes twice, so the lookup can rely neither on sorting nor
    // on row numbers. The nines in the rows of types -1 and 40 would show if such a row were read
    // by mistake.
    SItemUpgradeCostBaseCfg* table = LoadTable<SItemUpgradeCostBaseCfg>(
        SItemUpgradeCostBaseCfg::m_Creator, TabText(cols, {{"3", "1", "2", "30", "4", "5", "6"},
                                                           {"7", "1", "2", "70", "4", "5", "6"},
                                                           {"5", "1", "2", "50", "4", "5", "6"},
                                                           {"5", "1", "2", "55", "4", "5", "6"},
                                                           {"-1", "9", "9", "9", "9", "9", "9"},
                                                           {"40", "9", "9", "9", "9", "9", "9"}}));
    ASSERT_NE(table, nullptr);
    // Two kinds of miss are told apart: type 4 has no row and gives -1, while types 31 and -1 give
    // 0. The repeated type 5 gives 55, from its later row.
    const struct {
        int type, colour, want;
    } cases[] = {{3, 2, 30}, {7, 2, 70}, {5, 2, 55}, {4, 2, -1},
                 {31, 2, 0}, {-1, 2, 0}, {3, 6, -1}, {3, -1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(table->GetBaseCost(c.type, c.colour), c.want) << c.type << "," << c.colour;
    table->Release();
}

TEST_F(ItemTabTest, AFailedParseFailsTheLoad) {
    // The text has a header but no data row. A failed load hands back nullptr and not an empty
    // table, so there is nothing to release.
    EXPECT_EQ(LoadTable<SItemUpgradeRuleCfg>(SItemUpgradeRuleCfg::m_Creator, "enhance_rule_id\n"), nullptr);
}

TEST_F(ItemTabTest, EffectRulesCompactStonesButKeepStatusPlaces) {
    std::vector<std::string> cols{"item_inlayeffect_rule_id"};
    for (int s = 0; s < 6; ++s) cols.push_back("item_inlayeffect_rule_stone" + std::to_string(s));
    for (int k = 0; k < 5; ++k) cols.push_back("item_inlayeffect_rule_status_id_" + std::to_string(k));
    // The first rule has stones at places 1 and 4 only, with gaps around them, and status ids at
    // places 1 and 3.
    SItemInlayEffectArrange* table = LoadTable<SItemInlayEffectArrange>(
        SItemInlayEffectArrange::m_Creator,
        TabText(cols, {{"1", "", "6|1|1", "", "", "6|1|1|2", "", "0", "15", "0", "17", "-1"},
                       {"2", "abc", "", "", "", "", "", "0", "0", "0", "0", "0"}}));
    ASSERT_NE(table, nullptr);
    const SItemInlayStoneBuildData* rule = table->GetItemInlayStoneBuildData(0);
    ASSERT_NE(rule, nullptr);
    // The stones move up to filters 0 and 1 in their column order. The text 6|1|1 names no level,
    // which is kept as -1, while 6|1|1|2 sets level 2.
    EXPECT_EQ(rule->stoneFilterNum, 2);
    EXPECT_EQ(rule->stoneFilters[0].particular, 1);
    EXPECT_EQ(rule->stoneFilters[0].level, -1);
    EXPECT_EQ(rule->stoneFilters[1].level, 2);
    EXPECT_EQ(rule->stoneFilters[2].genre, 0) << "unused places hold zeros";
    // Status ids are counted but not moved, unlike the stones: 15 and 17 stay at places 1 and 3,
    // and the -1 in the last column is stored as 0.
    EXPECT_EQ(rule->statusNum, 2);
    const int32_t places[] = {0, 15, 0, 17, 0};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(rule->statusIds[k], places[k]) << k;
    EXPECT_EQ(table->GetItemInlayStoneBuildData(1)->stoneFilterNum, 0) << "an unparsable text is skipped";
    EXPECT_EQ(table->GetItemInlayStoneBuildData(2), nullptr);
    EXPECT_EQ(table->GetItemInlayStoneBuildData(-1), nullptr);
    table->Release();
}

TEST_F(ItemTabTest, ArrangementKeysKeepTheirGroupsApart) {
    // Written without a separator, a and b would both read 1234567, so the key has to mark where
    // one group ends and the next begins.
    const int32_t a[6] = {1, 23, 4, 5, 6, 7};
    const int32_t b[6] = {12, 3, 4, 5, 6, 7};
    const int32_t c[6] = {-1, 0, 0, 0, 0, 0};
    EXPECT_NE(SItemInlayArrange::MakeKey(a), SItemInlayArrange::MakeKey(b));
    std::vector<std::string> cols{"item_inlay_ar_id"};
    for (int g = 0; g < 6; ++g) cols.push_back("item_inlay_ar_group_id_" + std::to_string(g));
    for (int f = 0; f < 3; ++f) cols.push_back("item_inlay_ar_filter_id_" + std::to_string(f));
    // Rows 2 and 3, counted from 0, share the groups of c, so they compete for one key.
    SItemInlayArrange* table = LoadTable<SItemInlayArrange>(
        SItemInlayArrange::m_Creator, TabText(cols, {{"1", "1", "23", "4", "5", "6", "7", "0|16", "", ""},
                                                     {"2", "12", "3", "4", "5", "6", "7", "0|17", "x", ""},
                                                     {"3", "-1", "0", "0", "0", "0", "0", "", "", ""},
                                                     {"4", "-1", "0", "0", "0", "0", "0", "0|18", "", ""}}));
    ASSERT_NE(table, nullptr);
    const auto* first = table->GetBuildData(SItemInlayArrange::MakeKey(a).c_str());
    const auto* second = table->GetBuildData(SItemInlayArrange::MakeKey(b).c_str());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->row, 0);
    EXPECT_EQ(first->filters[0].detail, 16);
    EXPECT_EQ(second->row, 1);
    EXPECT_EQ(second->filters[1].genre, 0) << "an unparsable filter is nine zeros";
    const auto* repeated = table->GetBuildData(SItemInlayArrange::MakeKey(c).c_str());
    ASSERT_NE(repeated, nullptr);
    EXPECT_EQ(repeated->row, 3) << "the later row of a key";
    // A null key and a key of two groups both find nothing; all six groups are needed for a match.
    EXPECT_EQ(table->GetBuildData(nullptr), nullptr);
    EXPECT_EQ(table->GetBuildData("1,2"), nullptr);
    table->Release();
}

// The rows here are the sample's, reached through shared getters, so these tests release no table.
class SampleTabTest : public itemtest::ItemWorld {};

TEST_F(SampleTabTest, RowViewsOfTheSample) {
    SArmorsetQueryer set;
    // The failed resets come before the good one, so the zeros read after them cannot be left over
    // from set 1.
    EXPECT_FALSE(set.Reset(0));
    EXPECT_FALSE(set.Reset(2));
    EXPECT_EQ(set.GetTotalPartsNum(), 0);
    EXPECT_EQ(set.GetCountStatusId(1), 0);
    ASSERT_TRUE(set.Reset(1));
    EXPECT_EQ(set.GetTotalPartsNum(), 3);
    // Index 3 is an empty part and index 11 is past the end; both answer 0, so a caller cannot
    // tell them apart by the value.
    EXPECT_EQ(set.GetCateIDByIdx(1), 2);
    EXPECT_EQ(set.GetCateIDByIdx(3), 0);
    EXPECT_EQ(set.GetCateIDByIdx(11), 0);
    // The status is looked up by the number of pieces, starting at 1, whereas GetAttrDesc takes an
    // index starting at 0. Counts 0 and 12 are out of range and give 0, as does count 4.
    EXPECT_EQ(set.GetCountStatusId(1), 10);
    EXPECT_EQ(set.GetCountStatusId(0), 0);
    EXPECT_EQ(set.GetCountStatusId(12), 0);
    EXPECT_EQ(set.GetCountStatusId(4), 0);
    EXPECT_STREQ(set.GetAttrDesc(0), "one piece");
    EXPECT_STREQ(set.GetAttrDesc(11), "");
    EXPECT_EQ(SArmorMappingQueryer(3).GetSetId(), 1);
    EXPECT_FALSE(SArmorMappingQueryer(0).IsValid());
    EXPECT_FALSE(SArmorMappingQueryer(4).IsValid());

    EXPECT_FALSE(SPriceFixCfgQueryer(0).IsValid());
    EXPECT_EQ(SPriceFixCfgQueryer(1).GetInt(kPriceFixIBPrice), 10);
    EXPECT_EQ(SAttrGroupQueryer(1).GetInt(kAttrGroupAttr0), 4);
    ASSERT_NE(SGetStoneMoneyCostSet(), nullptr);
    EXPECT_EQ(SGetStoneMoneyCostSet()->GetLvPay(1), 100);

    const SItemInlayEffectTabMgr* inlay = SGetItemInlayEffectMgr();
    ASSERT_NE(inlay, nullptr);
    EXPECT_TRUE(inlay->IsValidInlayEffect(1));
    EXPECT_FALSE(inlay->IsValidInlayEffect(2));
    // The first argument selects a list and the second an index in it. List 1 holds one effect at
    // index 0, so index 1 is past its end and gives 0.
    EXPECT_EQ(inlay->GetInlayEffectNum(1), 1);
    EXPECT_EQ(inlay->GetInlayEffectNum(2), 0);
    EXPECT_EQ(inlay->GetInlayEffectNum(14), 0);
    EXPECT_EQ(inlay->GetInlayEffectIDByIdx(1, 0), 1);
    EXPECT_EQ(inlay->GetInlayEffectIDByIdx(1, 1), 0);
}

TEST_F(SampleTabTest, UpgradeRulesAndInlayRowsOfTheSample) {
    const SItemUpgradeRuleCfg* rules = SGetItemUpgradeRuleCfg();
    const SItemUpgradeLvWeightCfg* weights = SGetItemUpgradeLvWeightCfg();
    ASSERT_TRUE(rules && weights && SGetItemUpgradeCostBaseCfg());
    EXPECT_EQ(rules->GetNeedLv(24), 90);
    // Levels 0 and 25 lie just outside the range. The value getters answer -1 there, but the
    // active flag answers 0.
    for (int level : {0, 25}) {
        EXPECT_EQ(rules->GetNeedLv(level), -1) << level;
        EXPECT_EQ(rules->GetSvrMaxUpgradeVal(level), -1) << level;
        EXPECT_EQ(rules->IsUpgradeLvActive(level), 0) << level;
    }
    EXPECT_EQ(rules->GetSvrMinUpgradeVal(5), 10);
    EXPECT_EQ(rules->GetSvrMaxUpgradeVal(5), 30);
    EXPECT_EQ(rules->GetInheritLossLv(12), 2);
    EXPECT_EQ(rules->GetUpgradeGoodsId(3), 2) << "the upgrade stone's price-fix row";
    EXPECT_EQ(weights->GetLvWeight(24), 576);
    // Past the last level the weight is the largest 32-bit signed value, not the -1 of the rule
    // table, so a check for a negative result would miss it.
    EXPECT_EQ(weights->GetLvWeight(25), 2147483647);

    const SItemInlayEffectArrangeQueryer rule(1);
    ASSERT_TRUE(rule.IsValid());
    EXPECT_EQ(rule.GetStoneFilterNum(), 1);
    EXPECT_EQ(rule.GetInlayStatusID(1), 15);
    // Index 5 is past the five status places and gives 0; index 6 is past the six stone places and
    // gives a null pointer, which callers must test.
    EXPECT_EQ(rule.GetInlayStatusID(5), 0);
    EXPECT_EQ(rule.GetStoneFilter(6), nullptr);
    // A queryer that found no row can still be asked for its count and answers 0.
    for (int id : {0, 3}) {
        const SItemInlayEffectArrangeQueryer none(id);
        EXPECT_FALSE(none.IsValid()) << id;
        EXPECT_EQ(none.GetStoneFilterNum(), 0) << id;
    }
    const int32_t groups[6] = {12, 3, 4, 5, 6, 7};
    // The string from MakeKey is gone at the end of this declaration, so the calls below cannot
    // depend on its text still being there.
    const SItemInlayArrangeQueryer arrangement(SItemInlayArrange::MakeKey(groups).c_str());
    ASSERT_TRUE(arrangement.IsValid());
    EXPECT_EQ(arrangement.GetInt(kInlayArrangeStatus0), 41) << "the status columns through the row";
    EXPECT_EQ(arrangement.GetTargetFilter(0)->detail, 17);
    // A rule has three target filters, 0 to 2, and an index on either side gives null.
    EXPECT_EQ(arrangement.GetTargetFilter(3), nullptr);
    EXPECT_EQ(arrangement.GetTargetFilter(-1), nullptr);
    // The digits of the groups run together are no key, even though an arrangement with these
    // groups exists.
    EXPECT_FALSE(SItemInlayArrangeQueryer("1234567").IsValid());
}

}  // namespace
