// The compound rules, shops and random tables, and a player's compound requests on the sample
// shop 1 (row 0: two red potions and a blue one into a ruby for 100 money and 5 fatigue; row 1:
// two blue potions drawn from random table 1; row 2: an inlay rule without result): the rule
// records and type index, the shop order, the draw rows, the check's takes, the execution and
// the batch form, and every refusal taking nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/tests/zor_cfgtestutil.h"
#include "item/tests/zor_itemworld.h"
#include "item/tests/zor_twoplayers.h"
#include "item/zor_compoundshop.h"
#include "item/zor_itemcompoundcfg.h"
#include "item/zor_playercompound.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace {

using itemtest::kBluePotion;
using itemtest::kRedPotion;
using itemtest::kRuby;

// A compound rule file of the given cells, every other column empty.
std::string RuleFile(const std::vector<std::vector<std::pair<std::string, std::string>>>& rows) {
    const STabConfigDecleration& dec = SItemCompoundRule::m_Creator.GetDecleration();
    std::vector<std::string> names;
    for (const STabConfigCol& c : dec.cols) names.push_back(c.name);
    std::vector<std::vector<std::string>> all{names, std::vector<std::string>(names.size(), "1")};
    for (const auto& cells : rows) {
        std::vector<std::string> row(names.size(), "");
        row[0] = std::to_string(all.size() - 1);
        for (const auto& [name, value] : cells) {
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i] == name) row[i] = value;
            }
        }
        all.push_back(row);
    }
    return cfgtest::Tab(all);
}

class CompoundRuleTabTest : public ::testing::Test {
protected:
    // The table of the text, or null when it does not load; released with the fixture.
    SItemCompoundRule* Load(const std::string& text) {
        if (!zortest::WriteFile(SItemCompoundRule::m_Creator.GetPath(), text)) return nullptr;
        auto* table = static_cast<SItemCompoundRule*>(SItemCompoundRule::m_Creator.Create());
        table->Preload();
        if (table->Reload(nullptr)) return m_Table = table;
        table->Release();
        return nullptr;
    }
    void TearDown() override {
        if (m_Table != nullptr) m_Table->Release();
    }

    zortest::STempDir m_Dir{zortest::STempDir::kEnter, {"settings/item"}};
    cfgtest::SGlobalPaks m_Paks;
    SItemCompoundRule* m_Table = nullptr;
};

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
    EXPECT_EQ(rule.GetMaterialFilter(0)->count, 3);
    EXPECT_EQ(rule.GetMaterialFilter(1)->detail, 2);
    EXPECT_EQ(rule.GetMaterialCfgVal(0), 5);
    EXPECT_EQ(rule.GetMaterialCfgVal(1), 9);
    EXPECT_EQ(rule.GetMaterialConditionType(0), 1);
    EXPECT_EQ(rule.GetMaterialConditionType(1), 0);
    EXPECT_EQ(rule.GetMaterialFilter(2), nullptr);
    EXPECT_EQ(rule.GetMaterialCfgVal(2), 0);
    EXPECT_EQ(rule.GetSrcFilter(), nullptr);
    EXPECT_EQ(std::vector<int32_t>(rule.GetResultItem(0), rule.GetResultItem(0) + 4),
              (std::vector<int32_t>{2, 1, 1, 0}));
    EXPECT_FALSE(SItemCompoundRuleQueryer(table, 0).IsValid());
    EXPECT_FALSE(SItemCompoundRuleQueryer(table, 4).IsValid());
    ASSERT_NE(table->FindRule(2), nullptr);
    EXPECT_EQ(*table->FindRule(2), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(table->FindRule(5), nullptr);
}

TEST_F(CompoundRuleTabTest, ASourceTextOfLettersFailsTheLoad) {
    EXPECT_EQ(Load(RuleFile({{{"item_compound_rule_src_item", "abc"}}})), nullptr);
}

class CompoundTest : public itemtest::TwoPlayers {
protected:
    void SetUp() override {
        TwoPlayers::SetUp();
        if (HasFatalFailure()) return;
        JoinBoth();
        m_A->GetFatigue().SetTotal(10);
        Calls(m_LinkA);
    }
    uint32_t Bag(const SItemTemplateId& id, int32_t cell, int32_t count) {
        return Put(*m_A, id, {pos_room_itembox, cell, 0}, count);
    }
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
    EXPECT_EQ(shops->GetShopRuleIdxByIdx(1, 1), 0);
    EXPECT_EQ(shops->GetShopRuleIdxByIdx(1, 2), 1);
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
    // Areas 0, 50, 100: the last row only closes the one before it.
    const struct {
        int table;
        int32_t value;
        int row;
    } cases[] = {{1, 0, 0},    {1, 49, 0},  {1, 50, 1}, {1, 99, 1},
                 {1, 100, -1}, {1, -5, -1}, {2, 0, -1}, {0, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(tables->ChooseRow(c.table, c.value), c.row) << c.table << " " << c.value;
    EXPECT_EQ(tables->GetRandomItemValByIdx(1, 3), 0);
    EXPECT_EQ(tables->GetRandomItemByIdx(5, 0), nullptr);
    EXPECT_FALSE(tables->IsValidRandom(2));
}

TEST_F(CompoundTest, TwoMaterialsMakeTheResultAndPayMoneyAndFatigue) {
    const uint32_t red = Bag(kRedPotion, 0, 2);
    const uint32_t blue = Bag(kBluePotion, 1, 1);
    SPlayerCompound& compound = m_A->GetCompound();
    compound.OpenShop(1);
    EXPECT_EQ(Calls(m_LinkA), std::vector<std::string>{"OpenCompound"});
    compound.ReqCompound(0, 0, red, blue);
    EXPECT_EQ(Calls(m_LinkA), std::vector<std::string>{"CompoundResult"});
    EXPECT_EQ(Count(kRedPotion), 0);
    EXPECT_EQ(Count(kBluePotion), 0);
    EXPECT_EQ(Count(kRuby), 1);
    EXPECT_EQ(Money(*m_A), 900);
    EXPECT_EQ(m_A->GetFatigue().GetTotal(), 5);
}

TEST_F(CompoundTest, StacksServeAMaterialInTurn) {
    const uint32_t red1 = Bag(kRedPotion, 0, 1);
    const uint32_t red2 = Bag(kRedPotion, 1, 1);
    const uint32_t blue = Bag(kBluePotion, 2, 3);
    const uint32_t offered[kCompoundOffered] = {red1, red2, blue};
    SItemCompoundRuleHelper helper;
    ASSERT_EQ(helper.ChkRule(1, m_A->GetIndex(), 0, offered, 0, 0), 0);
    EXPECT_EQ(helper.GetTake(0), 1);
    EXPECT_EQ(helper.GetTake(1), 1);
    EXPECT_EQ(helper.GetTake(2), 1);
    ASSERT_EQ(helper.ExcRule(1, m_A->GetIndex(), 0, offered, 0, 0), 0);
    EXPECT_EQ(Count(kRedPotion), 0);
    EXPECT_EQ(Count(kBluePotion), 2);
}

TEST_F(CompoundTest, RefusedRulesTakeNothing) {
    const uint32_t red = Bag(kRedPotion, 0, 2);
    const uint32_t blue = Bag(kBluePotion, 1, 1);
    const uint32_t locked = Bag(kBluePotion, 2, 1);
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
        const uint32_t offered[kCompoundOffered] = {c.offered[0], c.offered[1], c.offered[2]};
        SItemCompoundRuleHelper helper;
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
        Calls(m_LinkA);
        EXPECT_EQ(compound.GetCost(0), 0) << shop;
        EXPECT_EQ(compound.GetCostFatigue(0), 0) << shop;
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
    EXPECT_EQ(helper.ExcRuleExceptSrc(m_A->GetIndex(), 1, 3), 3);  // six red potions needed
    EXPECT_EQ(helper.ExcRuleExceptSrc(m_A->GetIndex(), 1, 0), 1);
    EXPECT_EQ(helper.ExcRuleExceptSrc(m_A->GetIndex(), 0, 1), 4);
    EXPECT_EQ(Count(kRedPotion), 5);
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
    EXPECT_EQ(compound.ChkRuleExceptSrc(0, 11), 6);        // 1100 money
    EXPECT_EQ(compound.ChkRuleExceptSrc(0, 50000000), 6);  // past 32 bits
    EXPECT_EQ(compound.ChkRuleExceptSrc(0, 2), 3);
    EXPECT_EQ(compound.GetMoneyType(1, 1), Itemdef::buysell_money_type_normal);
    EXPECT_EQ(compound.GetMoneyType(1, 0), Itemdef::buysell_money_type_gold);
}

}  // namespace
