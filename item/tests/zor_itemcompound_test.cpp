// The compound rules, shops and random tables, and a player's compound requests on the sample
// shop 1 (row 0: two red potions and a blue one into a ruby for 100 money and 5 fatigue; row 1:
// two blue potions drawn from random table 1; row 2: an inlay rule whose status script inlays
// the offered ruby): the rule records and type index, the shop order, the draw rows, the
// check's takes, the execution and the batch form, the choice check and the delayed smith
// action, the status script's codes, and every refusal taking nothing.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "actor/zor_statusmgr.h"
#include "actor/zor_statusstore.h"
#include "item/tests/zor_itemworld.h"
#include "item/tests/zor_twoplayers.h"
#include "item/zor_compoundshop.h"
#include "item/zor_itemcompoundcfg.h"
#include "item/zor_playercompound.h"
#include "player/zor_wplayeractiondelayer.h"
#include "script/zor_scriptenv.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_sampletree.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

// Exercises compounding in two layers: one fixture loads rule tables straight from text, and the
// others run compounds for player A in a two-player world. A test stocks the bag with Bag, then
// goes either through the player's SPlayerCompound, which works on rows of the opened shop, or
// through SItemCompoundRuleHelper, which takes rule ids directly. The outcome is read back from
// Count, the money, the fatigue and the calls sent to the client. Calls hands over the list and
// empties it, so each comparison covers what happened since the previous read. Fixtures that need
// other rules or settings edit the files in PrepareSettings, and the script fixture also starts
// Lua and the status manager.
int tolua_zor_world_all_open(lua_State* L);

namespace {

using itemtest::kBluePotion;
using itemtest::kFangCharm;
using itemtest::kIronSword;
using itemtest::kRedPotion;
using itemtest::kRuby;

// A compound rule file of the given cells, every other column empty.
std::string RuleFile(const std::vector<std::vector<std::pair<std::string, std::string>>>& rows) {
    // The header comes from the table's own column declaration, so the cells below are placed by
    // name and not by position.
    const std::vector<std::string> names =
        zortest::ColumnNames(SItemCompoundRule::m_Creator.GetDecleration());
    zortest::STabRows all;
    for (const auto& cells : rows) {
        std::vector<std::string> row(names.size(), "");
        // Ids count from 1 in row order: the size is read before the push, so the first row gets
        // "1" and the third "3".
        row[0] = std::to_string(all.size() + 1);
        for (const auto& [name, value] : cells) {
            for (size_t i = 0; i < names.size(); ++i) {
                // A name that matches no column changes nothing, so a misspelt column leaves its
                // cell empty without an error.
                if (names[i] == name) row[i] = value;
            }
        }
        all.push_back(row);
    }
    return zortest::TabText(names, all);
}

// Loads rule tables without a world or a player. The fixture keeps one table pointer for the
// release, so a test makes one successful load.
class CompoundRuleTabTest : public ::testing::Test {
protected:
    // The table of the text, or null when it does not load; released with the fixture.
    SItemCompoundRule* Load(const std::string& text) {
        SItemCompoundRule* table = zortest::LoadTable<SItemCompoundRule>(SItemCompoundRule::m_Creator, text);
        // A failed load leaves the pointer as it was, so TearDown has nothing to release after a
        // test that expects null.
        if (table != nullptr) m_Table = table;
        return table;
    }
    void TearDown() override {
        if (m_Table != nullptr) m_Table->Release();
    }

    zortest::SSampleTree m_Dir{{"settings/item"}};
    SItemCompoundRule* m_Table = nullptr;
};

// The first rule fills material columns 1, 3 and 4, but "abc" in column 3 does not parse and is
// dropped. Column 4 then moves up to index 1 and must bring its own config value 9 and condition
// type 0 along; pairing it with column 3's 7 would mean the parallel arrays had drifted apart.
TEST_F(CompoundRuleTabTest, MaterialsCompactInColumnOrderAndRulesIndexByType) {
    const SItemCompoundRule* table = Load(RuleFile({
        {{"item_compound_rule_type", "2"},
         {"item_compound_rule_material_item_1", "1|1|1|1|3"},
         {"item_compound_rule_config_value_1", "5"},
         {"item_compound_rule_condition_type_1", "1"},
         {"item_compound_rule_material_item_3", "abc"},
         {"item_compound_rule_config_value_3", "7"},
         {"item_compound_rule_material_item_4", "1|2|1|1|1"},
         {"item_compound_rule_config_value_4", "9"},
         {"item_compound_rule_condition_type_4", "0"},
         {"item_compound_rule_result_item", "2,1,1"}},
        {{"item_compound_rule_type", "0"}},
        {{"item_compound_rule_type", "2"}},
    }));
    ASSERT_NE(table, nullptr);
    const SItemCompoundRuleQueryer rule(table, 1);
    ASSERT_TRUE(rule.IsValid());
    ASSERT_EQ(rule.GetMaterialFilterNum(), 2);
    EXPECT_EQ(rule.GetMaterialFilter(0)->detail, 1);
    // The fifth number of a material text is its count: "1|1|1|1|3" asks for three units.
    EXPECT_EQ(rule.GetMaterialFilter(0)->count, 3);
    EXPECT_EQ(rule.GetMaterialFilter(1)->detail, 2);
    EXPECT_EQ(rule.GetMaterialCfgVal(0), 5);
    EXPECT_EQ(rule.GetMaterialCfgVal(1), 9);
    EXPECT_EQ(rule.GetMaterialConditionType(0), 1);
    EXPECT_EQ(rule.GetMaterialConditionType(1), 0);
    // Index 2 is past the two materials that were kept: the filter reads null and the config value
    // 0.
    EXPECT_EQ(rule.GetMaterialFilter(2), nullptr);
    EXPECT_EQ(rule.GetMaterialCfgVal(2), 0);
    EXPECT_EQ(rule.GetSrcFilter(), nullptr);
    // The result text "2,1,1" has three numbers, and the fourth place reads 0.
    EXPECT_EQ(std::vector<int32_t>(rule.GetResultItem(0), rule.GetResultItem(0) + 4),
              (std::vector<int32_t>{2, 1, 1, 0}));
    // Rule ids start at 1 and the table has three rows, so 0 and 4 are the nearest ids outside it.
    EXPECT_FALSE(SItemCompoundRuleQueryer(table, 0).IsValid());
    EXPECT_FALSE(SItemCompoundRuleQueryer(table, 4).IsValid());
    ASSERT_NE(table->FindRule(2), nullptr);
    // The index lists rule ids, not row offsets, in file order: rules 1 and 3 are of type 2. A
    // type without rules gives null, not an empty list.
    EXPECT_EQ(*table->FindRule(2), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(table->FindRule(5), nullptr);
}

// Letters in the source column refuse the whole table, while letters in a material column merely
// drop that material.
TEST_F(CompoundRuleTabTest, ASourceTextOfLettersFailsTheLoad) {
    EXPECT_EQ(Load(RuleFile({{{"item_compound_rule_src_item", "abc"}}})), nullptr);
}

// Base of the tests in the world: player A joins with 10 fatigue, and the calls of joining are
// discarded so that later exact comparisons of the call list hold.
class CompoundTest : public itemtest::TwoPlayers {
protected:
    void SetUp() override {
        TwoPlayers::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure has
        // to be tested here before the players are used.
        if (HasFatalFailure()) return;
        JoinBoth();
        m_A->GetFatigue().SetTotal(10);
        Calls(m_LinkA);
    }
    // Puts a stack into the given cell of player A's item box and returns the new item's id, with
    // 0 meaning that it could not be placed.
    uint32_t Bag(const SItemTemplateId& id, int32_t cell, int32_t count) {
        return Put(*m_A, id, {pos_room_itembox, cell, 0}, count);
    }
    // Counts units and not stacks, and locked units are included: a stack of two counts as 2.
    int32_t Count(const SItemTemplateId& id) const {
        return m_A->GetItemList().CountItemInBox(id.genre, id.detailType, id.particular, id.level);
    }
};

TEST_F(CompoundTest, ShopRowsGoByRulePriorityAndOutOfRangeReadsTheirDefaults) {
    SCompoundShopCfgMgr* shops = SGetCompoundShopMgr();
    ASSERT_NE(shops, nullptr);
    ASSERT_EQ(shops->GetShopRuleNum(1), 3);
    // Priorities 20, 30, 10 in file order.
    EXPECT_EQ(shops->GetShopRuleIdxByIdx(1, 0), 2);
    // The order is ascending by priority: 10, 20, 30 belong to file rows 2, 0 and 1. The index
    // passed in is a place in that order, and the value returned is the file row.
    EXPECT_EQ(shops->GetShopRuleIdxByIdx(1, 1), 0);
    EXPECT_EQ(shops->GetShopRuleIdxByIdx(1, 2), 1);
    // Index 3 is one past the three rows. The defaults differ by getter: -1 for the money cost
    // rule, 0 for the cost and an empty text for the tag.
    EXPECT_EQ(shops->GetShopMoneyCostRule(1, 3), -1);
    EXPECT_EQ(shops->GetShopRuleCostByIdx(1, 3), 0);
    EXPECT_STREQ(shops->GetShopRuleTagByIdx(1, 3), "");
    EXPECT_TRUE(shops->IsValidShop(1));
    for (int shop : {0, 2, 101}) {
        EXPECT_FALSE(shops->IsValidShop(shop)) << shop;
        EXPECT_EQ(shops->GetShopRuleNum(shop), 0) << shop;
    }
    EXPECT_FALSE(shops->GetShopInfo(0).IsValid());
    EXPECT_FALSE(shops->GetShopInfo(101).IsValid());
}

TEST_F(CompoundTest, ADrawValueChoosesTheRowWhoseIntervalHoldsIt) {
    const SCompoundRandomTabMgr* tables = SGetCompoundRandomMgr();
    ASSERT_NE(tables, nullptr);
    // Areas 0, 30, 70, 100: the last row only closes the one before it.
    const struct {
        int table;
        int32_t value;
        int row;
    } cases[] = {{1, 0, 0},    {1, 29, 0},  {1, 30, 1}, {1, 45, 1}, {1, 99, 2},
                 {1, 100, -1}, {1, -5, -1}, {2, 0, -1}, {0, 0, -1}};
    // A row holds values from its own area up to, but not including, the next one's: 29 is still
    // row 0, 30 is already row 1 and 99 is row 2. The value 100 meets the closing row and draws
    // nothing, as do a negative value and a table that does not exist.
    for (const auto& c : cases)
        EXPECT_EQ(tables->ChooseRow(c.table, c.value), c.row) << c.table << " " << c.value;
    // Table 1 has four rows, so index 4 is the first one past its end.
    EXPECT_EQ(tables->GetRandomItemValByIdx(1, 4), 0);
    EXPECT_EQ(tables->GetRandomItemByIdx(5, 0), nullptr);
    EXPECT_FALSE(tables->IsValidRandom(2));
}

TEST_F(CompoundTest, TwoMaterialsMakeTheResultAndPayMoneyAndFatigue) {
    const uint32_t red = Bag(kRedPotion, 0, 2);
    const uint32_t blue = Bag(kBluePotion, 1, 1);
    SPlayerCompound& compound = m_A->GetCompound();
    compound.OpenShop(1);
    EXPECT_EQ(Calls(m_LinkA), std::vector<std::string>{"OpenCompound"});
    // Row 0 here is the file row, not the place in priority order, where 0 would mean the inlay
    // rule. The second argument is the source item, and 0 stands for none.
    compound.ReqCompound(0, 0, red, blue);
    EXPECT_EQ(Calls(m_LinkA), std::vector<std::string>{"CompoundResult"});
    EXPECT_EQ(Count(kRedPotion), 0);
    EXPECT_EQ(Count(kBluePotion), 0);
    EXPECT_EQ(Count(kRuby), 1);
    // The player starts with 1000 money and 10 fatigue, so one compound at 100 and 5 leaves 900
    // and 5.
    EXPECT_EQ(Money(*m_A), 900);
    EXPECT_EQ(m_A->GetFatigue().GetTotal(), 5);
}

TEST_F(CompoundTest, StacksServeAMaterialInTurn) {
    const uint32_t red1 = Bag(kRedPotion, 0, 1);
    const uint32_t red2 = Bag(kRedPotion, 1, 1);
    const uint32_t blue = Bag(kBluePotion, 2, 3);
    // The remaining places of the array are zero-initialised, and an id of 0 offers nothing.
    const uint32_t offered[kCompoundOffered] = {red1, red2, blue};
    SItemCompoundRuleHelper helper;
    // The check works out how much each offered stack gives without taking it. Two red potions
    // come as one from each single stack, and the blue stack of three gives one.
    ASSERT_EQ(helper.ChkRule(1, m_A->GetIndex(), 0, offered, 0, 0), 0);
    EXPECT_EQ(helper.GetTake(0), 1);
    EXPECT_EQ(helper.GetTake(1), 1);
    EXPECT_EQ(helper.GetTake(2), 1);
    ASSERT_EQ(helper.ExcRule(1, m_A->GetIndex(), 0, offered, 0, 0), 0);
    EXPECT_EQ(Count(kRedPotion), 0);
    EXPECT_EQ(Count(kBluePotion), 2);
}

// Rules 4 and 5 of the test's copy, made from rule 1: five red potions into a ruby, and two
// red potions into a result drawn from random table 2, which does not exist.
class CompoundMoreRulesTest : public CompoundTest {
protected:
    // The new rows are copies of rule 1 with a few cells changed, so the cells not named here keep
    // values that the loader accepts. The file has to be complete before the rule table is read
    // from it.
    void PrepareSettings() override {
        const std::string path = "./settings/item/compound.txt";
        std::string text = zortest::ReadFile(path);
        // The search includes the line break in front of the row, so an id such as 11 cannot
        // match; adding 2 then skips that "\r\n" and lands on the id.
        const size_t at = text.find("\r\n1\t0\t") + 2;  // rule 1, of type 0
        std::vector<std::string> cells(1);
        for (char c : text.substr(at, text.find("\r\n", at) - at)) {
            if (c == '\t')
                cells.emplace_back();
            else
                cells.back().push_back(c);
        }
        // The edits below address cells by number, so a changed column count has to stop the setup
        // before they hit the wrong columns.
        ASSERT_EQ(cells.size(), 43u);
        cells[7] = "";  // no second material
        cells[21] = "0";
        for (const auto& [id, material, result, table] :
             {std::tuple{"4", "1|1|1|1|5", "2,1,1,1", "0"}, {"5", "1|1|1|1|2", "", "2"}}) {
            cells[0] = id;
            cells[6] = material;
            cells[29] = result;
            cells[33] = table;
            std::string row;
            // The tab is left out while the row is still empty. This works because the first cell
            // is the id and never blank here; an empty first cell would lose its tab and shift the
            // columns.
            for (const std::string& c : cells) row += (row.empty() ? "" : "\t") + c;
            text += row + "\r\n";
        }
        ASSERT_TRUE(zortest::WriteFile(path, text));
    }
};

// The first stack gives all it has, min(5, 3) = 3, and the second gives the 2 units still missing.
TEST_F(CompoundMoreRulesTest, FiveUnitsFromStacksOfThreeAndTwoTakeThreeAndTwo) {
    const uint32_t three = Bag(kRedPotion, 0, 3);
    const uint32_t two = Bag(kRedPotion, 1, 2);
    const uint32_t offered[kCompoundOffered] = {three, two};
    SItemCompoundRuleHelper helper;
    ASSERT_EQ(helper.ChkRule(4, m_A->GetIndex(), 0, offered, 0, 0), 0);
    EXPECT_EQ(helper.GetTake(0), 3);
    EXPECT_EQ(helper.GetTake(1), 2);
    ASSERT_EQ(helper.ExcRule(4, m_A->GetIndex(), 0, offered, 0, 0), 0);
    EXPECT_EQ(Count(kRedPotion), 0);
    EXPECT_EQ(Count(kRuby), 1);
}

// Rule 5 has its materials in the bag and names no fixed result, so the missing random table is
// the reason for code 1. Both forms must find that out before they take anything.
TEST_F(CompoundMoreRulesTest, NothingDrawnTakesNothing) {
    const uint32_t red = Bag(kRedPotion, 0, 2);
    const uint32_t offered[kCompoundOffered] = {red};
    SItemCompoundRuleHelper helper;
    EXPECT_EQ(helper.ExcRule(5, m_A->GetIndex(), 0, offered, 0, 0), 1);
    // The argument order differs between the two calls: ExcRule takes the rule and then the
    // player, ExcRuleExceptSrc the player, the rule and the number of runs. All are integers, so
    // swapped arguments would still compile.
    EXPECT_EQ(helper.ExcRuleExceptSrc(m_A->GetIndex(), 5, 1), 1);
    EXPECT_EQ(Count(kRedPotion), 2);
}

TEST_F(CompoundTest, RefusedRulesTakeNothing) {
    const uint32_t red = Bag(kRedPotion, 0, 2);
    const uint32_t blue = Bag(kBluePotion, 1, 1);
    const uint32_t locked = Bag(kBluePotion, 2, 1);
    // The locked potion stays in the bag and in Count, which is why two blue potions are expected
    // throughout.
    m_A->GetItemList().SearchID(locked)->Lock();
    const struct {
        const char* why;
        uint32_t rule;
        uint32_t src;
        uint32_t offered[3];
        int32_t code;
    } cases[] = {
        {"rule 0", 0, 0, {red, blue}, 4},
        {"a rule past the table", 4, 0, {red, blue}, 4},
        {"an offered id twice", 1, 0, {red, blue, blue}, 1},
        {"a material that is the source", 1, blue, {red, blue}, 1},
        {"the blue potion locked", 1, 0, {red, locked}, 1},
        {"a required material missing", 1, 0, {red}, 1},
    };
    for (const auto& c : cases) {
        // Widens the three ids of a case to the full offered array, with zeros for the rest. The
        // sample has three rules, so rule 4 is the first id past the table.
        const uint32_t offered[kCompoundOffered] = {c.offered[0], c.offered[1], c.offered[2]};
        SItemCompoundRuleHelper helper;
        // An unknown rule gives 4, while trouble with the offered items gives 1. The forms that
        // search the bag themselves answer 3 when materials are short.
        EXPECT_EQ(helper.ExcRule(c.rule, m_A->GetIndex(), c.src, offered, 0, 0), c.code) << c.why;
        EXPECT_EQ(Count(kRedPotion), 2) << c.why;
        EXPECT_EQ(Count(kBluePotion), 2) << c.why;
        EXPECT_EQ(Count(kRuby), 0) << c.why;
    }
}

TEST_F(CompoundTest, ShopsOutOfRangeCostNothingAndCompoundNothing) {
    const uint32_t red = Bag(kRedPotion, 0, 2);
    const uint32_t blue = Bag(kBluePotion, 1, 1);
    SPlayerCompound& compound = m_A->GetCompound();
    for (uint32_t shop : {0u, 101u}) {
        compound.OpenShop(shop);
        // Discards whatever opening the shop sent, so that the empty list below speaks for the
        // request alone.
        Calls(m_LinkA);
        EXPECT_EQ(compound.GetCost(0), 0) << shop;
        EXPECT_EQ(compound.GetCostFatigue(0), 0) << shop;
        // The bag holds exactly what row 0 of shop 1 wants, so the shop number is what stops the
        // request. The player is sent no result.
        compound.ReqCompound(0, 0, red, blue);
        EXPECT_TRUE(Calls(m_LinkA).empty()) << shop;
    }
    EXPECT_EQ(Count(kRedPotion), 2);
    EXPECT_EQ(Money(*m_A), 1000);
}

TEST_F(CompoundTest, ABatchTakesEveryRunsMaterialsOrNone) {
    Bag(kRedPotion, 0, 5);
    Bag(kBluePotion, 1, 3);
    SItemCompoundRuleHelper helper;
    // Three runs need 3 x 2 = 6 red and 3 blue potions. With five red the first two runs could be
    // paid for, yet nothing may be taken for them.
    EXPECT_EQ(helper.ExcRuleExceptSrc(m_A->GetIndex(), 1, 3), 3);  // six red potions needed
    EXPECT_EQ(helper.ExcRuleExceptSrc(m_A->GetIndex(), 1, 0), 1);
    EXPECT_EQ(helper.ExcRuleExceptSrc(m_A->GetIndex(), 0, 1), 4);
    EXPECT_EQ(Count(kRedPotion), 5);
    // The sixth red potion lies in another cell, so the batch has to gather a material across
    // stacks.
    Bag(kRedPotion, 2, 1);
    EXPECT_EQ(helper.ExcRuleExceptSrc(m_A->GetIndex(), 1, 3), 0);
    EXPECT_EQ(Count(kRedPotion), 0);
    EXPECT_EQ(Count(kBluePotion), 0);
    EXPECT_EQ(Count(kRuby), 3);
}

TEST_F(CompoundTest, BatchCostsAreCheckedAsWholeProducts) {
    Bag(kRedPotion, 0, 2);
    Bag(kBluePotion, 1, 1);
    SPlayerCompound& compound = m_A->GetCompound();
    compound.OpenShop(1);
    EXPECT_EQ(compound.ChkRuleExceptSrc(0, 1), 0);
    EXPECT_EQ(compound.ChkRuleExceptSrc(0, 0), 1);
    // The bag is short of materials for 11 runs as well, so code 6 in place of 3 shows that the
    // cost is tested before the materials.
    EXPECT_EQ(compound.ChkRuleExceptSrc(0, 11), 6);        // 1100 money
    // 100 x 50,000,000 is 5,000,000,000, more than 32 bits can hold, so the product has to be
    // formed in a wider type.
    EXPECT_EQ(compound.ChkRuleExceptSrc(0, 50000000), 6);  // past 32 bits
    // Two runs cost 200 money and 10 fatigue, which is exactly the fatigue the player has. The
    // cost therefore passes, and the check goes on to find two of the four red potions.
    EXPECT_EQ(compound.ChkRuleExceptSrc(0, 2), 3);
    EXPECT_EQ(compound.GetMoneyType(1, 1), Itemdef::buysell_money_type_normal);
    EXPECT_EQ(compound.GetMoneyType(1, 0), Itemdef::buysell_money_type_gold);
}

TEST_F(CompoundTest, TheChoiceCheckLooksAtTheBagAndTheChosenStone) {
    const uint32_t red = Bag(kRedPotion, 0, 2);
    Bag(kBluePotion, 1, 1);
    const uint32_t ruby = Bag(kRuby, 2, 1);
    const uint32_t locked = Bag(kRuby, 3, 1);
    m_A->GetItemList().SearchID(locked)->Lock();
    // An item of the bag that is a stone but not a gem; choosing it gives the same code 9 as a
    // stone that is not held.
    const uint32_t upgradeStone = Bag({2, 2, 4, 1}, 4, 1);
    const struct {
        const char* why;
        int32_t player;
        uint32_t rule;
        SCompoundChoiceParam choice;
        int32_t code;
    } cases[] = {
        {"the materials in the bag", m_A->GetIndex(), 1, {0, 0}, 0},
        {"with a chosen stone", m_A->GetIndex(), 1, {0, ruby}, 0},
        {"no player", kPlayers - 1, 1, {0, 0}, 2},
        {"rule 0", m_A->GetIndex(), 0, {0, 0}, 4},
        {"a rule past the table", m_A->GetIndex(), 4, {0, 0}, 4},
        {"a first choice", m_A->GetIndex(), 1, {ruby, 0}, 4},
        {"a stone not held", m_A->GetIndex(), 1, {0, 999}, 9},
        {"a locked stone", m_A->GetIndex(), 1, {0, locked}, 5},
        {"no gem stone", m_A->GetIndex(), 1, {0, upgradeStone}, 9},
        {"an unlocked ruby for the inlay rule", m_A->GetIndex(), 3, {0, 0}, 0},
    };
    for (const auto& c : cases) {
        // A new helper for each case keeps one check's findings out of the next. In a choice, 0
        // means nothing chosen, and a value in the first place is refused even when it names a
        // held item.
        SItemCompoundRuleHelper helper;
        EXPECT_EQ(helper.ChkRule(c.rule, c.player, c.choice), c.code) << c.why;
    }
    // Leaves one red potion where rule 1 needs two, and the locked ruby as the only one for rule
    // 3, so both checks report 3.
    m_A->GetItemList().RemoveCount(red, 1, 0, 0, 0);
    m_A->GetItemList().RemoveCount(ruby, 1, 0, 0, 0);
    SItemCompoundRuleHelper helper;
    EXPECT_EQ(helper.ChkRule(1, m_A->GetIndex(), {0, 0}), 3) << "one red potion short";
    EXPECT_EQ(helper.ChkRule(3, m_A->GetIndex(), {0, 0}), 3) << "only the locked ruby";
    // Fills the bag from cell 5, since cells 0 to 4 were used above, until a single free cell
    // remains.
    for (int32_t cell = 5; m_A->GetItemList().GetRoom(room_itembox)->GetFreeSpaceCount() > 1; ++cell)
        ASSERT_NE(Bag(kIronSword, cell, 1), 0u);
    // Rule 3 still lacks an unlocked ruby here, so code 8 in place of 3 shows that the room is
    // tested before the materials.
    EXPECT_EQ(helper.ChkRule(3, m_A->GetIndex(), {0, 0}), 8) << "one free cell";
}

TEST_F(CompoundTest, TheDelayedSmithActionCompoundsFromTheBag) {
    Bag(kRedPotion, 0, 2);
    Bag(kBluePotion, 1, 1);
    SPlayerDelayedAction smith(m_A->GetIndex(), kDelayedSmith, 0, 0);
    smith.SetParam(1, 1);  // the rule id; no choice
    // The result is compared right after this call, with no time passed in between, so the action
    // has to run within it.
    ASSERT_TRUE(m_A->GetActionDelayer().NewAction(smith, 1));
    EXPECT_EQ(Calls(m_LinkA), std::vector<std::string>{"CompoundResult"});
    EXPECT_EQ(Count(kRedPotion), 0);
    EXPECT_EQ(Count(kBluePotion), 0);
    EXPECT_EQ(Count(kRuby), 1);
    const int32_t firstChoice[2] = {1, 0};
    EXPECT_FALSE(m_A->GetCompound().Compound(1, firstChoice));
    // A refused compound still sends its CompoundResult, unlike a request to a shop that is out of
    // range, which sends nothing.
    EXPECT_EQ(Calls(m_LinkA), std::vector<std::string>{"CompoundResult"});
}

// The sample's rules and a rule 4 without materials that makes a ruby.
class MaterialFreeRuleTest : public CompoundTest {
protected:
    void PrepareSettings() override {
        std::string row = RuleFile({{{"item_compound_rule_type", "0"},
                                     {"item_compound_rule_result_item", "2,1,1,1"},
                                     {"item_compound_rule_result_item_count", "1"}}});
        // Searching back from size - 2 steps over the final line break and finds the one before
        // the last line, so the header lines are cut off and the data row remains.
        row.erase(0, row.rfind('\n', row.size() - 2) + 1);  // the one data row, rule 1
        // RuleFile numbers its rows from 1, and the sample already uses ids 1 to 3.
        row.replace(0, 1, "4");
        const std::string path = "./settings/item/compound.txt";
        // The row follows the declared column order, so appending it relies on the sample file
        // having its columns in that order.
        ASSERT_TRUE(zortest::WriteFile(path, zortest::ReadFile(path) + row));
    }
};

// Rule 4 passes the choice check and runs through Compound, while the batch form answers 4, the
// code it also gives for an unknown rule. The zero count in between shows that neither the check
// nor the refused batch made a ruby.
TEST_F(MaterialFreeRuleTest, TheSmithRunsARuleWithoutMaterialsThatTheBatchRefuses) {
    SItemCompoundRuleHelper helper;
    EXPECT_EQ(helper.ChkRule(4, m_A->GetIndex(), {0, 0}), 0) << "the choice check passes it";
    EXPECT_EQ(helper.ExcRuleExceptSrc(m_A->GetIndex(), 4, 1), 4) << "the batch form wants a material";
    EXPECT_EQ(Count(kRuby), 0);
    const int32_t noChoice[2] = {0, 0};
    EXPECT_TRUE(m_A->GetCompound().Compound(4, noChoice));
    EXPECT_EQ(Calls(m_LinkA), std::vector<std::string>{"CompoundResult"});
    EXPECT_EQ(Count(kRuby), 1);
}

// The sample's inlay rule (shop 1 row 2, rule 3) with the sample's status scripts: its
// operation status inlays the offered ruby into the source equipment. A gem stone made in a
// batch gives the body status 2 here.
class CompoundScriptTest : public CompoundTest {
protected:
    void PrepareSettings() override {
        const std::string path = "./settings/item/itemcfg.ini";
        ASSERT_TRUE(zortest::WriteFile(
            path, zortest::ReadFile(path) + "\r\n[ItemOperate]\r\nitem_compoundstone_buffid=2\r\n"));
    }
    // The order matters: the world first, then the Lua state with its bindings, the status store
    // and the script files, and the status manager's Init last, once all of these are in place.
    void SetUp() override {
        CompoundTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_Core.UseCompressorAndScript("World1"));
        ASSERT_EQ(tolua_zor_world_all_open(m_Core.GetScriptEnv()->GetState()), 1);
        ASSERT_TRUE(g_StatusStore.InitCapacity(64));
        for (const char* script : {"scripts/status/preload.lua", "scripts/status/statusevent/16.lua"})
            ASSERT_TRUE(
                zortest::WriteFile(std::string("./") + script,
                                   zortest::ReadFile(zortest::SourcePath(std::string("sample/") + script))));
        ASSERT_TRUE(SGetStatusMgr()->Init());
        m_Charm = Bag(kFangCharm, 0, 1);
        // Two slots and two rubies let a test repeat the inlay, so that a second refusal cannot
        // come from a full charm or an empty bag.
        m_A->GetItemList().SearchID(m_Charm)->GetSlots().SetSlotCount(2);
        m_Rubies = Bag(kRuby, 1, 2);
        m_A->GetCompound().OpenShop(1);
        Calls(m_LinkA);
        // SentInlay reads the raw messages, which are kept apart from the call list, so both have
        // to be cleared.
        m_LinkA.sent.clear();
    }
    void TearDown() override {
        // The world is torn down before the global store that its statuses use, the reverse of
        // SetUp.
        CompoundTest::TearDown();
        g_StatusStore.Unit();
    }
    bool Lua(const std::string& text) { return m_Core.GetScriptEnv()->DoString(text.c_str()); }
    bool SentInlay() const {
        for (const std::string& msg : m_LinkA.sent) {
            // A message's first byte is its kind. Empty messages are passed over before that byte
            // is read.
            if (!msg.empty() && uint8_t(msg[0]) == 116) return true;
        }
        return false;
    }
    // Looks the charm up by id on each call, so it must still be in the list. The result is null
    // for a slot without a stone.
    const SItem* Inlaid(int slot) const {
        return m_A->GetItemList().SearchID(m_Charm)->GetInlayStoneByIdx(slot);
    }

    uint32_t m_Charm = 0;
    uint32_t m_Rubies = 0;
};

TEST_F(CompoundScriptTest, TheInlayRuleInlaysTheOfferedStoneAndTakesItOnce) {
    // Row 2 is the inlay rule, with the charm as the source and the rubies as the offered
    // material. Both the script's inlay and the rule could consume a ruby, but the stack may go
    // from 2 to 1 and no further.
    m_A->GetCompound().ReqCompound(2, m_Charm, m_Rubies);
    EXPECT_TRUE(SentInlay());
    EXPECT_EQ(Calls(m_LinkA), std::vector<std::string>{"CompoundResult"});
    ASSERT_NE(Inlaid(0), nullptr);
    EXPECT_EQ(Inlaid(0)->GetTemplateId(), kRuby);
    EXPECT_EQ(Count(kRuby), 1) << "the inlay's own unit is the rule's take";
    m_A->GetCompound().ReqCompound(2, m_Charm, m_Rubies);
    EXPECT_EQ(Inlaid(1), nullptr) << "a ruby of that level is inlaid";
    EXPECT_EQ(Count(kRuby), 1) << "code 14 keeps the material";
}

TEST_F(CompoundScriptTest, TheStatusScriptsCodeDecidesWhetherMaterialsAreTaken) {
    // Two rubies: 19 and 22 take one each, every other code keeps them.
    for (int32_t code : {21, 19, 5, 22}) {
        // Replaces the script's handler for status 16 with one that just reports the code, so no
        // inlay happens and the slot stays empty for all four codes.
        ASSERT_TRUE(
            Lua("StatusEnv.AddOf[16] = function(status) "
                "status:GetTarget():GetPlayer():GetCompound():SetResultCode(" +
                std::to_string(code) + ") end"));
        const int32_t before = Count(kRuby);
        const uint32_t offered[kCompoundOffered] = {m_Rubies};
        SItemCompoundRuleHelper helper;
        EXPECT_EQ(helper.ExcRule(3, m_A->GetIndex(), m_Charm, offered, 0, 0), code);
        // The stack runs 2, 1, 1, 0 over the codes 21, 19, 5, 22. A taking code comes last, so the
        // offered id names a live stack in each round.
        EXPECT_EQ(Count(kRuby), before - (code == 19 || code == 22 ? 1 : 0)) << code;
        EXPECT_EQ(Inlaid(0), nullptr) << code;
    }
}

TEST_F(CompoundScriptTest, ABatchThatMakesAGemStoneGivesTheCompoundStoneStatus) {
    // Cells 0 and 1 already hold the charm and the rubies.
    Bag(kRedPotion, 2, 2);
    Bag(kBluePotion, 3, 1);
    SItemCompoundRuleHelper helper;
    ASSERT_EQ(helper.ExcRuleExceptSrc(m_A->GetIndex(), 1, 1), 0);
    // The status id 2 comes from the setting that PrepareSettings appends. It lands on the
    // player's body, and the ruby from rule 1 is what triggers it.
    EXPECT_NE(m_A->GetNpc()->GetStatusList().FindStatusByTpltID(2), nullptr);
}

}  // namespace
