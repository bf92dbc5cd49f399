// The per-item rules: spending uses, wear and repair prices, expiry, locks and stacking.
#include <gtest/gtest.h>

#include "item/tests/zor_itemworld.h"
#include "item/zor_itemcfg.h"

namespace {

using namespace itemtest;

constexpr SItemTemplateId kGreenTonic{1, 4, 1, 1};    // stacks 20, three uses, binds on gain
constexpr SItemTemplateId kSilverSword{0, 12, 2, 1};  // repair price 0

class ItemUseTest : public ItemWorld {
protected:
    void SetUp() override {
        ItemWorld::SetUp();
        m_P = &NewPlayer();
    }
    int32_t Owner() const { return m_P->player->GetIndex(); }
    TestPlayer* m_P = nullptr;
};

TEST_F(ItemUseTest, DoUseSpendsUsesThenUnitsOfTheStack) {
    SItem* tonic = Make(kGreenTonic, 2);
    ASSERT_NE(tonic, nullptr);
    ASSERT_EQ(tonic->GetAutoSyncAttr(itemattr_usetimes), 3);
    const struct {
        bool left;
        int32_t count, uses;
    } steps[] = {{true, 2, 2}, {true, 2, 1}, {true, 1, 3}, {true, 1, 2},
                 {true, 1, 1}, {true, 0, 0}, {false, 0, 0}};
    for (const auto& s : steps) {
        EXPECT_EQ(tonic->DoUse(Owner()), s.left);
        EXPECT_EQ(tonic->GetItemCount(), s.count);
        EXPECT_EQ(tonic->GetAutoSyncAttr(itemattr_usetimes), s.uses);
    }
    EXPECT_FALSE(tonic->DoUse(kPlayers - 1)) << "no valid player";
    SItem* potion = Make(kRedPotion, 1);
    ASSERT_NE(potion, nullptr);
    EXPECT_TRUE(potion->DoUse(Owner())) << "the last unit was just spent";
    EXPECT_EQ(potion->GetItemCount(), 0);
}

TEST_F(ItemUseTest, WearAndRepairPrices) {
    SItem* sword = Make(kIronSword);
    SItem* silver = Make(kSilverSword);
    ASSERT_TRUE(sword && silver);
    sword->ChgMaxDurability(80);
    const struct {
        SItem* item;
        int32_t durability, price;
    } cases[] = {{sword, 20, 75}, {sword, 79, 2}, {sword, 80, 0}, {silver, 20, 1}};
    for (const auto& c : cases) {
        if (c.item == silver) c.item->ChgMaxDurability(80);
        c.item->ChgDurability(c.durability);
        EXPECT_EQ(c.item->GetRepairPrice(), c.price) << c.durability;
    }
    sword->ChgMaxDurability(40);
    EXPECT_EQ(sword->GetDurability(), 40);
    sword->ChgMaxDurability(-1);
    EXPECT_EQ(sword->GetMaxDurability(), 40);
    sword->ChgDurability(41);
    EXPECT_EQ(sword->GetDurability(), 40) << "above the maximum: ignored";
    EXPECT_EQ(sword->Abrade(50), 40);
    EXPECT_EQ(sword->GetDurability(), 0);
    sword->ChgMaxDurability(500);
    sword->ChgDurability(500);
    EXPECT_EQ(sword->Abrade(0.001f), 500);
    EXPECT_EQ(sword->GetDurability(), 499) << "at least one point";
    EXPECT_TRUE(sword->CanBeRepaired());
    SItem* potion = Make(kRedPotion);
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(potion->Abrade(5), 0) << "no maximum: never wears";
    EXPECT_EQ(potion->GetRepairPrice(), 0);
}

TEST_F(ItemUseTest, TheMaximumDurabilityFallsAndComesBackByChance) {
    SItemCfg* cfg = SGetItemCfg();
    ASSERT_NE(cfg, nullptr);
    cfg->SetInt(kItemDurabilityVar, 0, 10);  // a share of 10..10 percent
    cfg->SetInt(kItemDurabilityVar, 1, 11);
    cfg->SetInt(kItemDurabilityVar, 3, 5);  // at most 5 breaks
    SItem* sword = Make(kIronSword);
    ASSERT_NE(sword, nullptr);
    EXPECT_FALSE(sword->RepairMaxDurability()) << "already whole";
    EXPECT_TRUE(sword->ReduceMaxDurability());
    EXPECT_EQ(sword->GetMaxDurability(), 90);
    EXPECT_EQ(sword->GetDurability(), 90);
    cfg->SetInt(kItemDurabilityVar, 4, 100);  // a roll of 0..99 never passes 100
    EXPECT_FALSE(sword->RepairMaxDurability());
    cfg->SetInt(kItemDurabilityVar, 4, -1);
    EXPECT_TRUE(sword->RepairMaxDurability());
    EXPECT_EQ(sword->GetMaxDurability(), 100);
    sword->SetAttrNoSync(itemattr_bind, 1);
    EXPECT_FALSE(sword->ReduceMaxDurability()) << "bound";
    EXPECT_EQ(sword->GetMaxDurability(), 100);
}

TEST_F(ItemUseTest, LocksNeverGoBelowZeroAndStacksNeedEqualItems) {
    SItem* a = Make(kRedPotion, 3);
    SItem* b = Make(kRedPotion, 5);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->CanCombine(*b));
    a->Lock();
    EXPECT_TRUE(a->IsLocked());
    EXPECT_FALSE(a->CanCombine(*b)) << "lock counts differ";
    a->Unlock();
    a->Unlock();
    EXPECT_EQ(a->GetAutoSyncAttr(itemattr_lockcnt), 0);
    EXPECT_TRUE(a->CanCombine(*b));
    b->SetAttrNoSync(itemattr_bind, 1);
    EXPECT_FALSE(a->CanCombine(*b));
    SItem* sword = Make(kIronSword);
    ASSERT_NE(sword, nullptr);
    EXPECT_FALSE(sword->CanCombine(*sword)) << "no stack limit";
    EXPECT_FALSE(a->IsOverdate());
    a->SetAttrNoSync(itemattr_overdate, int32_t(SUnixTimeStamp() + 100));
    EXPECT_GE(a->GetResidueTime(), 99u);
    a->SetAttrNoSync(itemattr_overdate, int32_t(SUnixTimeStamp() - 1));
    EXPECT_TRUE(a->IsOverdate());
    EXPECT_EQ(a->GetResidueTime(), 0u);
}

}  // namespace
