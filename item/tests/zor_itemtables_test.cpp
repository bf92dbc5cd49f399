// The item tables on a copy of the sample: the template tables' registration order and their
// lookup by template id, the log list and its cap, start-up stopping on a missing template
// table or a bad drop id, the item configuration's positions, the random item groups and
// their draw, the drop rules and the compound flag names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor/tests/zor_actorworld.h"
#include "config/tests/zor_cfgmgrdouble.h"
#include "item/zor_compoundflagcfg.h"
#include "item/zor_dropitemtemplate.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemtemplatemgr.h"
#include "tests/support/zor_sampletree.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace {

using zortest::SSampleTables;

using zortest::TabText;

// A manager that records the names registered, in order.
class SNameRecorder : public cfgtest::SCfgMgrDouble {
public:
    // Stands in for the real registration: it notes the name and the pass and reports success with
    // 1, so the caller goes on to its next table. The creator is neither used nor kept.
    int RegCfg(const char* name, ILogicCfgCreator*, unsigned int flags) override {
        names.push_back(name);
        passes.push_back(flags);
        return 1;
    }

    // Filled together, one entry a call: passes[i] belongs to names[i].
    std::vector<std::string> names;
    std::vector<unsigned int> passes;
};

// Registration goes through the global manager, so a recorder put in its place sees the calls
// without loading a file. The order is part of the check: the 36 plain tables come first, then the
// 16 whose names begin with rand_.
TEST(ItemTemplateTablesTest, RegisterInTheirFixedOrderInTheSecondPass) {
    SNameRecorder recorder;
    g_CfgMgr = &recorder;
    const int result = SGlobalReqItemTemplates();
    // Reset before the first assertion, because a failing ASSERT leaves the test at once and the
    // global would go on pointing at a recorder that no longer exists.
    g_CfgMgr = nullptr;
    ASSERT_EQ(result, 1);
    const std::vector<std::string> expected = {"itemhorse",
                                               "itemarmorup",
                                               "itemarmordown",
                                               "itemhelm",
                                               "itemboot",
                                               "itemshoulder",
                                               "itemmantle",
                                               "itemearring",
                                               "itemring",
                                               "itemcuff",
                                               "itempendant",
                                               "itemmedicine",
                                               "itemquest",
                                               "itemmaterial",
                                               "itemtarget",
                                               "itemchest",
                                               "itemfloridarms",
                                               "itemhair",
                                               "itemface",
                                               "itemnamebound",
                                               "itematker",
                                               "itemlifer",
                                               "itemdefender",
                                               "itemmagicer",
                                               "itemexploder",
                                               "itemexploddfder",
                                               "itemrecover",
                                               "itemprotector",
                                               "itemspeeder",
                                               "itemstone",
                                               "ridesit",
                                               "ridedrop",
                                               "ctnecklace",
                                               "ctamulet",
                                               "ctarmor",
                                               "ctadorn",
                                               "rand_itemstone",
                                               "rand_itematker",
                                               "rand_itemlifer",
                                               "rand_itemdefender",
                                               "rand_itemmagicer",
                                               "rand_itemexploder",
                                               "rand_itemexploddfder",
                                               "rand_itemrecover",
                                               "rand_itemprotector",
                                               "rand_itemspeeder",
                                               "rand_ride_sit",
                                               "rand_ride_drop",
                                               "rand_ctnecklace",
                                               "rand_ctamulet",
                                               "rand_ctarmor",
                                               "rand_ctadorn"};
    EXPECT_EQ(recorder.names, expected);
    EXPECT_EQ(recorder.passes, std::vector<unsigned int>(expected.size(), kCfgLoadSecondPass));
}

// The generator writes to relative paths, so the test enters a temporary directory first and
// leaves the working tree alone.
TEST(ItemTemplateTablesTest, GeneratedFilesHoldTheColumnNamesOfTheFifteenTables) {
    zortest::STempDir dir(zortest::STempDir::kEnter);
    ASSERT_EQ(SGenItemTemplateCfgs(), 1);
    const char* written[] = {"horse", "armorup", "armordown", "helm", "boot", "shoulder", "ring", "cuff",
                             "pendant", "medicine", "quest", "material", "target", "mantle", "earring"};
    for (const char* name : written) {
        const std::string text = zortest::ReadFile(std::string("./settings/item/") + name + ".txt");
        // A find result of 0 means the text starts with this column name.
        EXPECT_EQ(text.rfind("item_attr_name\t", 0), 0u) << name;
        // Ties the end of the header to the start of the next line: sexfix must be the last
        // column, closed by a carriage return and line feed, and the line after it must begin with
        // two ones.
        EXPECT_NE(text.find("item_attr_sexfix\r\n1\t1\t"), std::string::npos) << name;
    }
    EXPECT_EQ(zortest::ReadFile("./settings/item/weapon.txt"), "");  // not one of them
}

// Covers two readers with different promises. SItemTemplateScanId() returns how many numbers it
// read and fills in just those, so "2,3" gives 2 and {2, 3, 0, 0}. SItemTemplateStr2Id() accepts
// only a full four and otherwise leaves its target as it was.
TEST(ItemTemplateIdTest, TextFormReadsAsScanDoes) {
    const struct {
        const char* text;
        int read;
        SItemTemplateId id;
    } cases[] = {
        {"3,1,1,1", 4, {3, 1, 1, 1}},
        {"3,1,1,1 and more", 4, {3, 1, 1, 1}},  // trailing text ignored
        {" 0, -2, 7,9", 4, {0, -2, 7, 9}},      // blanks before the numbers
        {"2,3", 2, {2, 3, 0, 0}},
        {"abc", 0, {}},
        {"", 0, {}},
    };
    for (const auto& c : cases) {
        SItemTemplateId id;
        EXPECT_EQ(SItemTemplateScanId(c.text, id), c.read) << c.text;
        EXPECT_EQ(id, c.id) << c.text;
        // Starts from nines and not zeros, so that a target left alone can be told from one that
        // was cleared.
        SItemTemplateId whole{9, 9, 9, 9};
        EXPECT_EQ(SItemTemplateStr2Id(c.text, whole), c.read == 4) << c.text;
        const SItemTemplateId kept{9, 9, 9, 9};
        EXPECT_EQ(whole, c.read == 4 ? c.id : kept) << c.text;
    }
}

// Tests on this fixture read the sample tables as they are. Those that must change a file before
// the load are plain tests with a tree of their own.
class ItemTablesTest : public actortest::ActorWorld {};

// For equipment, genre and detail choose the table and the third number, counted from 1, the row:
// 0,12,1 is row 0 and 0,12,3 row 2. With three rows, 0,12,4 gives index 3, the first one outside.
// For medicine the detail number itself chooses the row, so 1,3 is row 2.
TEST_F(ItemTablesTest, TemplatesAreFoundByTemplateId) {
    const struct {
        SItemTemplateId id;
        const char* name;  // null: no template
    } cases[] = {
        {{0, 12, 1, 1}, "Iron Sword"},                              // row 0 of weapon.txt
        {{0, 12, 2, 7}, "Silver Sword"},                            // the level takes no part
        {{0, 12, 3, 1}, "Short Sword"},  {{0, 12, 4, 1}, nullptr},  // the row count itself
        {{1, 3, 0, 0}, "Gift Box"},  // row 2 of medicine.txt, whatever the rest says
        {{0, 0, 1, 1}, nullptr},     // a weapon detail has no table
        {{1, 0, 5, 5}, nullptr},     // detail 0 outside the equipment
        {{7, 1, 1, 1}, nullptr},         {{-1, 1, 1, 1}, nullptr},
        {{0, -1, 1, 1}, nullptr},  // the detail compared unsigned
        {{6, 1, 1, 1}, "Fire Stone"},    {{5, 1, 3, 3}, "Brown Horse"},
    };
    for (const auto& c : cases) {
        const SItemTemplate t = SGetItemTemplate(c.id);
        const std::string where = std::to_string(c.id.genre) + "," + std::to_string(c.id.detailType);
        // A failed lookup still returns a template object. IsValid() has to be asked before the
        // name is read.
        EXPECT_EQ(t.IsValid(), c.name != nullptr) << where;
        if (c.name != nullptr) {
            EXPECT_STREQ(t.GetStr(kItemAttrName), c.name) << where;
        }
    }
    // Random batch tables exist by kind of item: the charm's id 0,16 has one, a medicine has none
    // and gives null.
    EXPECT_NE(SGetItemRandomBatch({0, 16, 1, 1}), nullptr);
    EXPECT_EQ(SGetItemRandomBatch({1, 1, 1, 1}), nullptr);
}

// An index is a position in one list shared by the genres, not a row number, and -1 means the row
// is not logged. The numbers do not follow the genre either: the genre 3 row gets 2 and the genre
// 2 row gets 3.
TEST_F(ItemTablesTest, LogIndexesGoToLoggedRowsOfTheFirstFourGenres) {
    // The sample logs from level 1: red potion, the gift box, the ruby, the letter.
    const struct {
        SItemTemplateId id;
        int index;
    } cases[] = {
        {{1, 1, 1, 1}, 0},   {{1, 2, 1, 1}, -1}, {{1, 3, 1, 1}, 1},  {{3, 1, 1, 1}, 2}, {{2, 1, 1, 1}, 3},
        {{2, 2, 4, 1}, -1},  {{4, 1, 1, 1}, -1}, {{6, 1, 1, 1}, -1},  // stones have no log indexes
        {{0, 12, 1, 1}, -1}, {{9, 1, 1, 1}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SGetItemTemplate(c.id).GetLogItemIdx(), c.index) << c.id.genre << "," << c.id.detailType;
    // The list leads back from the index to the template id, so index 2 must return the id that
    // was given 2 above.
    ASSERT_NE(SGetTemplateIdByLogList(2), nullptr);
    EXPECT_EQ(*SGetTemplateIdByLogList(2), (SItemTemplateId{3, 1, 1, 1}));
    // Position 4095 is the last one of the list and still unused here, so it holds a default id.
    // Position 4096 lies outside and gives null.
    EXPECT_EQ(*SGetTemplateIdByLogList(4095), SItemTemplateId());
    EXPECT_EQ(SGetTemplateIdByLogList(4096), nullptr);
}

// Writes one loggable row more than the list holds. Row r has detail r and takes index r - 1, so
// detail 4096 fills the last position, 4095, and detail 4097 finds no room. The load must still
// succeed.
TEST(ItemLogListTest, StopsAtItsCap) {
    zortest::SSampleTree tree;
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r <= kItemLogListSize + 1; ++r) rows.push_back({"1", std::to_string(r), "1", "1", "5"});
    const std::string text = TabText({"item_attr_general", "item_attr_detail", "item_attr_particualr",
                                      "item_attr_level", "item_attr_log_lv"},
                                     rows);
    // The rows name only five columns; WithEveryColumn() completes the text to the columns the
    // template table declares.
    ASSERT_TRUE(zortest::WriteFile("./settings/item/medicine.txt",
                                   zortest::WithEveryColumn(SItemTemplateCreator().GetDecleration(), text)));
    ASSERT_EQ(SInitGlobalCfg(), 1);
    ASSERT_NE(SGetTemplateIdByLogList(4095), nullptr);
    EXPECT_EQ(*SGetTemplateIdByLogList(4095), (SItemTemplateId{1, 4096, 1, 1}));
    {
        // The inner block ends the reader's life before SUnitGlobalCfg() takes the configuration
        // down.
        SSmtPtr<ILogicCfgReader> reader(g_CfgMgr->AquireCfgReader("itemmedicine"));
        const std::vector<int> idx =
            SBuildCfgLogItem(static_cast<const STabConfigHelper*>(reader->GetCfg()), 1);
        EXPECT_EQ(idx, std::vector<int>(idx.size(), -1));  // the list is already full
    }
    SUnitGlobalCfg();
}

// Both faults must end the load with 0, and the log must name the file or the text at fault, so
// that the cause can be found. An id that does not start with a number is refused, while a short
// one such as "2,3" loads, as a later test shows.
TEST(ItemStartupTest, AMissingTemplateTableOrABadDropIdStopsTheLoad) {
    const struct {
        const char* file;
        const char* text;  // null: the file is removed
        const char* cause;
    } cases[] = {
        {"./settings/item/weapon.txt", nullptr, "weapon.txt"},
        {"./settings/item/drop/dropitem2.txt",
         "map_drop_itemid\tmap_drop_item_weight_low\tmap_drop_item_weight_high\r\n1\t1\t1\r\nx,1,1,1\r\n",
         "x,1,1,1"},
    };
    for (const auto& c : cases) {
        // A new tree for each case, so that the file removed in the first is there again for the
        // second.
        SSampleTables tree;
        if (c.text == nullptr) {
            SSampleTables::Remove(c.file);
        } else {
            ASSERT_TRUE(zortest::WriteFile(c.file, c.text));
        }
        EXPECT_EQ(SInitGlobalCfg(), 0) << c.file;
        const std::string log = SSampleTables::Log();
        EXPECT_NE(log.find("Logic config load failed."), std::string::npos) << log;
        EXPECT_NE(log.find(c.cause), std::string::npos) << log;
    }
}

// Values are fetched by section and key number, not by name, so a key inserted in the middle would
// shift the ones behind it. The names are compared exactly as spelled, "memeber" and "leight"
// included, and must not be tidied up here alone.
TEST_F(ItemTablesTest, ItemConfigKeysSitAtTheirPositions) {
    const SItemCfg* cfg = SGetItemCfg();
    ASSERT_NE(cfg, nullptr);
    const auto& dec = SItemCfg::m_Creator.GetDecleration();
    // Asserted, not just expected, because the loops below index the sections directly.
    ASSERT_EQ(int(dec.size()), kItemCfgSectionNum);
    const struct {
        int sec, key;
        const char* name;
    } keys[] = {
        {0, 0, "item_log_lv_min"},
        {0, 45, "item_random_quality_gen_param_0"},
        {0, 51, "item_random_base_p_def"},
        {0, 65, "item_reclaim_proportion_5"},
        {1, 33, "item_signup_gainitem"},
        {2, 23, "itemrand_color_2_batch_3"},
        {3, 25, "itemrand_color_2_batch_3"},  // two later than in section 2
        {4, 353, "item_val117_value"},
        {9, 15, "vip_req_7"},
        {10, 23, "equip_soul_leight_buffid"},
        {14, 9, "memeber_gains_timestamp"},
        {15, 9, "buy_ib_type5"},
        {20, 17, "fostermodel0_ibcost"},
        {20, 26, "foster_addbuffid"},
    };
    for (const auto& k : keys)
        EXPECT_EQ(dec[size_t(k.sec)].keys[size_t(k.key)].name, k.name) << k.sec << "/" << k.key;
    // The number of keys a section declares. Several rows above name the last key of theirs:
    // section 0 has 66 keys and is checked at 65, section 4 has 354 and is checked at 353, section
    // 20 has 27 and is checked at 26.
    const int sizes[kItemCfgSectionNum] = {66, 34, 60, 62, 354, 6, 6, 5,  3, 16, 24,
                                           3,  16, 13, 10, 10,  6, 9, 12, 3, 27};
    for (int s = 0; s < kItemCfgSectionNum; ++s) EXPECT_EQ(int(dec[size_t(s)].keys.size()), sizes[s]) << s;
    EXPECT_EQ(cfg->GetInt(kItemResetRandBatch, kItemResetColorBatch0 + 20), 1000);
    EXPECT_EQ(cfg->GetInt(kItemCommonVar, 1), -1);  // absent from the file
    EXPECT_EQ(cfg->GetBuyMoneyType(0), 1);
    EXPECT_EQ(cfg->GetBuyIBType(0), 2);
    // buy_ib_type5 is the last key of its section, so index 6 has no key and answers 0.
    EXPECT_EQ(cfg->GetBuyIBType(6), 0);
    EXPECT_STREQ(cfg->GetMemberGainsItem(0), "1,1,1,1");
    // A missing item text comes back as an empty string, not as null.
    EXPECT_STREQ(cfg->GetMemberGainsItem(3), "");
    EXPECT_EQ(cfg->GetMemberGainsItemCnt(0), 2);
    EXPECT_STREQ(cfg->GetMemberChkItem(0), "2,1,1,1");
    ASSERT_NE(SGetItemExCfg(), nullptr);
    EXPECT_EQ(SGetItemExCfg()->GetInt(kItemPriceParam, 0), 100);
}

// The weights of group 1 add up to 4, and the expected shares are a quarter, a quarter and a half.
// Over 40,000 draws that is 10,000, 10,000 and 20,000, each within 1,000, which is wide enough for
// chance alone not to fail the test.
TEST_F(ItemTablesTest, RandomItemGroupsDrawByWeight) {
    const SRandomItemCfg* cfg = SGetRandomItemCfg();
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(cfg->GetGroup(1), (std::vector<uint32_t>{1, 2, 3}));  // the rows of group 0 and 101 are in none
    EXPECT_EQ(cfg->GetGroupWeight(1), 4);
    // 0 is the answer when there is nothing to draw: for a group number outside the range, here 0
    // and 101, and for a group without rows.
    EXPECT_EQ(cfg->RandomItem(0), 0u);
    EXPECT_EQ(cfg->RandomItem(101), 0u);
    EXPECT_EQ(cfg->RandomItem(2), 0u);  // empty
    // Indexed by the drawn id, 1 to 3. Position 0 would count draws that gave nothing.
    int hits[4] = {};
    constexpr int kDraws = 40000;
    for (int i = 0; i < kDraws; ++i) ++hits[cfg->RandomItem(1)];
    EXPECT_EQ(hits[0], 0);
    EXPECT_NEAR(hits[1], kDraws / 4, kDraws / 40);
    EXPECT_NEAR(hits[2], kDraws / 4, kDraws / 40);
    EXPECT_NEAR(hits[3], kDraws / 2, kDraws / 40);
}

// Group 1 has rows but a total weight of 0, so there is nothing to draw from. Group 2 totals
// 80,000, with id 4 holding the upper 40,000.
TEST(RandomItemTest, AllZeroWeightsGiveNothingAndLargeTotalsReachEveryMember) {
    zortest::SSampleTree tree;
    ASSERT_TRUE(zortest::WriteFile("./settings/item/random_item.txt",
                                   TabText({"randomitem_id", "randomitem_groupid", "randomitem_groupdesc",
                                            "randomitem_itemid", "randomitem_weight"},
                                           {{"1", "1", "", "1,1,1,1", "0"},
                                            {"2", "1", "", "1,1,1,1", "0"},
                                            {"3", "2", "", "1,1,1,1", "40000"},
                                            {"4", "2", "", "1,1,1,1", "40000"}})));
    SRandomItemCfg* cfg = zortest::BuildTable<SRandomItemCfg>(SRandomItemCfg::m_Creator);
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(cfg->RandomItem(1), 0u);
    int second = 0;
    for (int i = 0; i < 2000; ++i) second += cfg->RandomItem(2) == 4 ? 1 : 0;
    EXPECT_NEAR(second, 1000, 150);  // a 15-bit draw would never pass 32,767
    // The table was built by this test and not by the manager, so the test lets go of it itself.
    cfg->Release();
    // Draws must lie in 0 to n - 1. With n = 1 only 0 is possible, and 1 << 40 is beyond what 32
    // bits can hold.
    for (int64_t n : {int64_t(1), int64_t(7), int64_t(1) << 40}) {
        for (int i = 0; i < 100; ++i) {
            const int64_t v = SLogicRandWide(n);
            EXPECT_TRUE(v >= 0 && v < n) << n;
        }
    }
    // No number satisfies 0 <= v < 0, so an n of 0 has to be answered separately, with 0.
    EXPECT_EQ(SLogicRandWide(0), 0);
}

// Rolls run from 1 to 10,000. The upper bound belongs to its row: 2500 is still row 0 and 2501 is
// row 1. Rolls of 0 and 10,001 fall in no row and give -1.
TEST_F(ItemTablesTest, DropRulesPickTheRowWhoseRangeHoldsTheRoll) {
    const SDropRulesMgr* mgr = SGetDropRulesMgr();
    ASSERT_NE(mgr, nullptr);
    // Null both for numbers outside the range, 0 and 501, and for 5, which is within it but has no
    // file in the sample.
    EXPECT_EQ(mgr->GetDropItemRule(0), nullptr);
    EXPECT_EQ(mgr->GetDropItemRule(501), nullptr);
    EXPECT_EQ(mgr->GetDropItemRule(5), nullptr);
    const SDropItemRule* rule = mgr->GetDropItemRule(1);
    ASSERT_NE(rule, nullptr);
    const struct {
        int roll, row;
    } rolls[] = {{0, -1}, {1, 0}, {2500, 0}, {2501, 1}, {10000, 1}, {10001, -1}};
    for (const auto& r : rolls) EXPECT_EQ(rule->FindRow(r.roll), r.row) << r.roll;
    EXPECT_EQ(*rule->GetTemplateId(1), (SItemTemplateId{0, 12, 1, 1}));
    // An empty cell and a row past the end are told apart: the first gives a default id, the
    // second a null pointer. Check the pointer before using it.
    EXPECT_EQ(*mgr->GetDropItemRule(2)->GetTemplateId(1), SItemTemplateId());  // an empty cell
    EXPECT_EQ(rule->GetTemplateId(2), nullptr);
    const SDropMoneyRule* money = mgr->GetDropMoneyRule(1);
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->FindRow(5001), 1);
    EXPECT_EQ(money->GetLowMoney(1, 10), 40);   // (10 x 3 + 10) x 100 / 100
    EXPECT_EQ(money->GetHighMoney(1, 10), 90);  // (10 x 6 + 30) x 100 / 100
    EXPECT_EQ(mgr->GetDropMoneyRule(2)->GetLowMoney(0, 10), 5);
}

// Files are taken by number until one is missing. Number 6 is written here but 5 is not, so the
// search ends at 4 and 6 stays unregistered.
TEST(DropRuleTest, NumberingStopsAtTheFirstMissingFileAndPartialIdsKeepZeros) {
    SSampleTables tree;
    // The line of ones under the header is not counted as a row: the checks below find "2,3" at
    // row 0.
    const std::string partial =
        "map_drop_itemid\tmap_drop_item_weight_low\tmap_drop_item_weight_high\r\n1\t1\t1\r\n"
        "2,3\t0\t10000\r\n";
    ASSERT_TRUE(zortest::WriteFile("./settings/item/drop/dropitem2.txt", partial));
    // The sample's files run from 1 to 4.
    ASSERT_TRUE(zortest::WriteFile("./settings/item/drop/dropitem6.txt", partial));
    ASSERT_EQ(SInitGlobalCfg(), 1) << SSampleTables::Log();
    EXPECT_TRUE(cfgtest::IsRegistered("dropitem2"));
    EXPECT_TRUE(cfgtest::IsRegistered("dropitem4"));
    EXPECT_FALSE(cfgtest::IsRegistered("dropitem5"));
    EXPECT_FALSE(cfgtest::IsRegistered("dropitem6"));
    SSmtPtr<ILogicCfgReader> reader(g_CfgMgr->AquireCfgReader("dropitem2"));
    // The rule belongs to the configuration behind the reader, so the reader is kept in scope
    // while the rule is used.
    const auto* rule = static_cast<const SDropItemRule*>(reader->GetCfg());
    EXPECT_EQ(*rule->GetTemplateId(0), (SItemTemplateId{2, 3, 0, 0}));
}

// Flags without a name, 0 and 3 here, give an empty string, so the result can be printed without a
// null check.
TEST_F(ItemTablesTest, CompoundFlagsNameThemselvesFromTheirRow) {
    const SItemCompoundFlagCfg* flags = SGetItemCompoundFlagCfg();
    ASSERT_NE(flags, nullptr);
    EXPECT_STREQ(flags->GetFlagName(1), "Forged");
    EXPECT_STREQ(flags->GetFlagName(2), "Refined");
    EXPECT_STREQ(flags->GetFlagName(3), "");
    EXPECT_STREQ(flags->GetFlagName(0), "");
}

}  // namespace
