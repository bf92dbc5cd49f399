// The armour, enhancement, price and inlay effect tables: rows found by id or index, the
// suit upgrade index, the foster row of a level, the armour sets' derived parts and the row
// views of the sample on a world core.
#include "item/zor_itemenhancecfg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/tests/zor_cfgtestutil.h"
#include "item/tests/zor_itemworld.h"
#include "item/zor_armorsetcfg.h"
#include "item/zor_itemcfgfamilies.h"
#include "tests/support/zor_testfile.h"

namespace {

std::string TabFile(const std::vector<std::string>& cols, const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::vector<std::string>> all{cols, std::vector<std::string>(cols.size(), "1")};
    all.insert(all.end(), rows.begin(), rows.end());
    return cfgtest::Tab(all);
}

// The table a creator makes from the text written at the creator's path; null when it does
// not load. The caller releases it.
template <class T, class Creator>
T* Load(Creator& creator, const std::string& text) {
    if (!zortest::WriteFile(creator.GetPath(), text)) return nullptr;
    T* table = static_cast<T*>(creator.Create());
    table->Preload();
    if (table->Reload(nullptr)) return table;
    table->Release();
    return nullptr;
}

class ItemTabTest : public ::testing::Test {
protected:
    zortest::STempDir m_Dir{zortest::STempDir::kEnter, {"settings/item"}};
    cfgtest::SGlobalPaks m_Paks;
};

TEST_F(ItemTabTest, FosterRowsGoByRequiredLevel) {
    SFosterEquipCfg* table = Load<SFosterEquipCfg>(
        SFosterEquipCfg::m_Creator, TabFile({"fosterequip_requirelv"}, {{"10"}, {"30"}, {"50"}}));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetMinLvLimit(), 10);
    for (const auto& [level, row] : {std::pair{29, 0}, {30, 1}, {9, -1}, {99, 2}})
        EXPECT_EQ(table->GetRowIdxByLvReq(level), row) << level;
    table->Release();
}

TEST_F(ItemTabTest, SuitUpgradeIndexKeepsTheLastUpgradableRowOfAPart) {
    SSuitUpgradeCfg* table =
        Load<SSuitUpgradeCfg>(SSuitUpgradeCfg::m_Creator,
                              TabFile({"suitupgrade_partid", "suitupgrade_maxlv", "suitupgrade_canupgrade"},
                                      {{"7", "5", "1"}, {"7", "9", "1"}, {"8", "5", "0"}}));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->FindRowByPart(7), 1);
    EXPECT_EQ(table->FindRowByPart(8), -1);
    table->Release();
}

TEST_F(ItemTabTest, ArmourSetsCountTheirPartsWithoutCompacting) {
    std::vector<std::string> cols{"armorset_id", "armorset_part0_cateid", "armorset_part3_cateid",
                                  "armorset_part10_cateid"};
    SArmorsetCfgs* table = Load<SArmorsetCfgs>(SArmorsetCfgs::m_Creator,
                                               TabFile(cols, {{"1", "4", "5", "6"}, {"2", "0", "-1", "0"}}));
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->GetEntry(0), nullptr);
    EXPECT_EQ(table->GetEntry(0)->partNum, 3);
    EXPECT_EQ(table->GetEntry(0)->cates[1], 0);
    EXPECT_EQ(table->GetEntry(0)->cates[3], 5);
    EXPECT_EQ(table->GetEntry(0)->cates[10], 6);
    EXPECT_EQ(table->GetEntry(1)->partNum, 0);
    EXPECT_EQ(table->GetEntry(2), nullptr);
    table->Release();
}

class SampleTabTest : public itemtest::ItemWorld {};

TEST_F(SampleTabTest, RowViewsOfTheSample) {
    SArmorsetQueryer set;
    EXPECT_FALSE(set.Reset(0));
    EXPECT_FALSE(set.Reset(2));
    EXPECT_EQ(set.GetTotalPartsNum(), 0);
    EXPECT_EQ(set.GetCountStatusId(1), 0);
    ASSERT_TRUE(set.Reset(1));
    EXPECT_EQ(set.GetTotalPartsNum(), 3);
    EXPECT_EQ(set.GetCateIDByIdx(1), 2);
    EXPECT_EQ(set.GetCateIDByIdx(3), 0);
    EXPECT_EQ(set.GetCateIDByIdx(11), 0);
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
    EXPECT_EQ(inlay->GetInlayEffectNum(1), 1);
    EXPECT_EQ(inlay->GetInlayEffectNum(2), 0);
    EXPECT_EQ(inlay->GetInlayEffectNum(14), 0);
    EXPECT_EQ(inlay->GetInlayEffectIDByIdx(1, 0), 1);
    EXPECT_EQ(inlay->GetInlayEffectIDByIdx(1, 1), 0);
}

}  // namespace
