// The rolled parts of items over the sample's charm and its random-batch table: the base
// percentage and its values, fixed and chosen batches, the batch id choice by level, the
// pending rerolls and their acceptance, batch inheritance and the packed batch data.
#include <gtest/gtest.h>

#include <set>

#include "item/tests/zor_itemworld.h"
#include "item/zor_itemcfg.h"

namespace {

using namespace itemtest;

class ItemRandomTest : public ItemWorld {
protected:
    static void SetBaseP(int32_t b0) { SGetItemCfg()->SetInt(kItemCommonVar, kItemRandomBasePDef, b0); }
    // A charm with batches 0..count-1 set to ids 1.. at percentage p.
    SItem* CharmWithBatches(int count, int32_t p) {
        SItem* item = Make(kFangCharm);
        if (item == nullptr) return nullptr;
        for (int b = 0; b < kItemBatches; ++b) {
            item->SetBatchRandomResultId(b, b < count ? uint32_t(b % 3 + 1) : 0);
            item->SetBatchRandomResultP(b, b < count ? p : 0);
        }
        item->RefreshBatchAttrs();
        return item;
    }
};

TEST_F(ItemRandomTest, BasePercentagesRollAboveTheirBase) {
    const struct {
        int32_t b0;
        int32_t low, high;  // the range every roll lies in; 0, 0 nothing is rolled
    } cases[] = {{95, 96, 100}, {100, 100, 100}, {0, 0, 0}, {101, 0, 0}, {60, 61, 100}};
    for (const auto& c : cases) {
        SetBaseP(c.b0);
        std::set<int32_t> seen;
        for (int i = 0; i < 300; ++i) {
            SItem* item = Make(kFangCharm);
            ASSERT_NE(item, nullptr);
            item->RandomBaseAttr(0, 0);
            item->ResetBaseAttr();
            seen.insert(item->GetBaseRandP());
            seen.insert(item->GetPendingBaseRandP());
            SItemMgr::DestoryItem(item->GetPoolIndex());
        }
        EXPECT_EQ(*seen.begin(), c.low) << c.b0;
        EXPECT_EQ(*seen.rbegin(), c.high) << c.b0;
    }
}

TEST_F(ItemRandomTest, BaseValuesScaleByColourParameterAndPercentage) {
    SItem* item = Make(kFangCharm);  // colour 2: parameter 120; attribute 0 value 50
    ASSERT_NE(item, nullptr);
    item->ChgBaseRandP(80);
    EXPECT_EQ(item->GetBaseRandP(), 80);
    EXPECT_EQ(item->GetBaseRandVal(0), 120 * 50 * 80 / 10000);
    EXPECT_EQ(item->GetBaseRandMax(0), 120 * 50 / 100);
    EXPECT_EQ(item->GetBaseRandVal(1), 120 * 20 * 80 / 10000);
    EXPECT_EQ(item->GetBaseRandVal(5), 0);
}

TEST_F(ItemRandomTest, RollingGivesTheFixedBatchTheSkillAndAnElement) {
    std::set<int32_t> elements;
    for (int i = 0; i < 200; ++i) {
        SItem* item = Make(kFangCharm);
        ASSERT_NE(item, nullptr);
        item->DropRandGen();
        EXPECT_EQ(item->GetBatchRandomResultId(0), 1);  // fixed id at chance 1000
        EXPECT_GE(item->GetBatchRandomResultP(0), 61);
        EXPECT_EQ(item->GetActivateSkillID(), 301);
        EXPECT_EQ(item->GetBatchAttrCnt(), item->CalcBatchRandomResultCnt());
        EXPECT_EQ(item->GetRandomBatchAttrVal(0, 0), 100 * item->GetBatchRandomResultP(0) / 100);
        EXPECT_EQ(item->GetRandomBatchAttrType(0, 1), 18);
        elements.insert(item->GetActiveElem());
        SItemMgr::DestoryItem(item->GetPoolIndex());
    }
    EXPECT_EQ(elements, (std::set<int32_t>{0, 1, 2, 3, 4}));  // -1 in the template: drawn
    // A fixed roll gives a chance-1000 batch the base percentage and no id.
    SItem* shown = Make(kFangCharm);
    ASSERT_NE(shown, nullptr);
    shown->RandomGen(1);
    EXPECT_EQ(shown->GetBatchRandomResultId(0), 0);
    EXPECT_EQ(shown->GetBatchRandomResultP(0), 60);
    EXPECT_EQ(shown->GetBaseRandP(), 60);
}

TEST_F(ItemRandomTest, BatchIdsPassOverRowsAboveTheItemsLevel) {
    SItemRandomBatchSet* table = SGetItemRandomBatch(kFangCharm);
    ASSERT_NE(table, nullptr);
    table->SetInt(0, kBatchItemLvReq, 30);  // rows 0..5000 need level 30; the charm needs 20
    SItem* item = Make(kFangCharm);
    ASSERT_NE(item, nullptr);
    int none = 0;
    std::set<uint32_t> ids;
    for (int i = 0; i < 2000; ++i) {
        const uint32_t id = item->SelRandomBatchId();
        ids.insert(id);
        none += id == 0 ? 1 : 0;
    }
    EXPECT_EQ(ids, (std::set<uint32_t>{0, 2, 3}));
    EXPECT_NEAR(none, 1000, 150);
    // Batch 3 of the table is worth the item's level requirement x 200 / 100.
    EXPECT_EQ(item->GetBatchAttrFullVal(3, 0), 40);
    EXPECT_EQ(item->GetBatchAttrFullVal(0, 0), 0);
    SItem* stoneless = Make(kLeatherCap);
    ASSERT_NE(stoneless, nullptr);
    EXPECT_EQ(stoneless->SelRandomBatchId(), 0u);  // no table for helms
}

TEST_F(ItemRandomTest, AWornItemWithoutATableStaysOn) {
    SItem* cap = Make(kLeatherCap);
    ASSERT_NE(cap, nullptr);
    cap->Enable(1);
    cap->SetBatchRandomResultId(2, 1);
    cap->SetBatchRandomResultP(2, 50);
    cap->RefreshBatchAttrs();
    EXPECT_EQ(cap->IsEnabled(), 1u);
    EXPECT_EQ(cap->GetBatchAttrCnt(), 1);
    EXPECT_EQ(cap->GetRandomBatchAttrVal(2, 0), 0);
}

TEST_F(ItemRandomTest, AvailableBatchesOpenWithTheEnhancementLevel) {
    SItem* item = Make(kFangCharm);  // the sample opens batches at levels 5 and 10
    ASSERT_NE(item, nullptr);
    const struct { int32_t upgrade, batches; } cases[] = {{0, 8}, {4, 8}, {5, 9}, {9, 9}, {10, 10}, {24, 10}};
    for (const auto& c : cases) {
        item->SetUpgrade(c.upgrade);
        EXPECT_EQ(item->GetAvailableBatchNum(), c.batches) << c.upgrade;
    }
}

TEST_F(ItemRandomTest, PendingRerollsAreAcceptedOnlyWhenPending) {
    SItem* item = CharmWithBatches(3, 100);
    ASSERT_NE(item, nullptr);
    // All at 100: no percentage to reroll.
    EXPECT_EQ(item->ResetOneBatchAttrP(), -1);
    for (int b = 0; b < kItemBatches; ++b)
        EXPECT_EQ(item->GetPendingBatch(b).p, item->GetBatchRandomResultP(b));
    EXPECT_TRUE(item->IsResetType(item_reset_onebatch));
    item->ClearResetBatchData();
    EXPECT_FALSE(item->IsResetType(item_reset_onebatch));
    item->ReplaceBatchData();  // nothing pending
    EXPECT_EQ(item->GetBatchRandomResultId(0), 1);
    // A pending base percentage is taken once.
    item->ResetBaseAttr();
    const int32_t pending = item->GetPendingBaseRandP();
    EXPECT_TRUE(item->IsResetType(item_reset_baseattr));
    item->ReplaceBaseAttr();
    EXPECT_EQ(item->GetBaseRandP(), pending);
    EXPECT_FALSE(item->IsResetType(item_reset_baseattr));
    // A one-percentage reroll of a batch below 100 lands in the pending data and is taken.
    item->SetBatchRandomResultP(1, 70);
    const int index = item->ResetOneBatchAttrP();
    EXPECT_EQ(index, 1);
    EXPECT_GE(item->GetPendingBatch(1).p, 61);
    const int32_t rolled = item->GetPendingBatch(1).p;
    item->ReplaceBatchData();
    EXPECT_EQ(item->GetBatchRandomResultP(1), rolled);
    EXPECT_EQ(item->GetResetFlags(), 0u);
}

TEST_F(ItemRandomTest, BatchInheritanceReplacesExactlyTheAskedNumber) {
    const SRandomBatchData source[2] = {{7, 55}, {8, 0}};
    for (int round = 0; round < 50; ++round) {
        SItem* item = CharmWithBatches(5, 90);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->DoBatchInherit(source, 2, 2));
        int replaced = 0;
        std::set<uint32_t> ids;
        for (int b = 0; b < 5; ++b) {
            const SRandomBatchData& p = item->GetPendingBatch(b);
            if (p.id == uint32_t(item->GetBatchRandomResultId(b)) && p.p == 90) continue;
            ++replaced;
            ids.insert(p.id);
            // A percentage of 0 is rolled.
            EXPECT_TRUE(p.id == 7 ? p.p == 55 : p.p >= 61) << p.id << " " << p.p;
        }
        EXPECT_EQ(replaced, 2);
        EXPECT_EQ(ids, (std::set<uint32_t>{7, 8}));
        SItemMgr::DestoryItem(item->GetPoolIndex());
    }
    // A source shorter than the number to replace overflows and sends nothing.
    SItem* item = CharmWithBatches(5, 90);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->DoBatchInherit(source, 1, 2));
    item->ClearResetBatchData();
    EXPECT_TRUE(item->DoBatchInherit(source, 2, 0));  // nothing to replace: every batch kept
    for (int b = 0; b < 5; ++b) EXPECT_EQ(item->GetPendingBatch(b).p, 90);
    item->ReplaceInheritBatchData();
    EXPECT_EQ(item->GetBatchRandomResultId(4), 2);
}

TEST_F(ItemRandomTest, BatchDataPacksToThreeBytesAnEntry) {
    SItem* item = CharmWithBatches(0, 0);
    ASSERT_NE(item, nullptr);
    item->SetBatchRandomResultId(0, 0x0102);
    item->SetBatchRandomResultP(0, 50);
    item->SetBatchRandomResultId(9, 3);
    item->SetBatchRandomResultP(9, 100);
    uint8_t packed[kItemBatchPackSize];
    item->PackRandomData(packed);
    EXPECT_EQ(packed[0], 50);
    EXPECT_EQ(packed[1], 0x02);
    EXPECT_EQ(packed[2], 0x01);
    EXPECT_EQ(packed[27], 100);
    EXPECT_EQ(packed[28], 3);
    SItem* copy = CharmWithBatches(0, 0);
    ASSERT_NE(copy, nullptr);
    copy->UnpackRandomData(packed);
    EXPECT_EQ(copy->GetBatchRandomResultId(0), 0x0102);
    EXPECT_EQ(copy->GetBatchRandomResultP(9), 100);
    EXPECT_EQ(copy->GetBatchAttrCnt(), 2);
    EXPECT_TRUE(copy->ChkRandomBatchInfoChged());
    copy->ClearRandomBatchData(9);
    EXPECT_EQ(copy->GetBatchAttrCnt(), 1);
}

}  // namespace
