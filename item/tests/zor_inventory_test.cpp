// One container grid: sizes and positions, money bounds, placing and stacking, finding room
// for described items and the searches over all or the active cells.
#include "item/zor_inventory.h"

#include <gtest/gtest.h>

#include "item/tests/zor_itemworld.h"

namespace {

using namespace itemtest;

class InventoryTest : public ItemWorld {
protected:
    void SetUp() override {
        ItemWorld::SetUp();
        // PlaceItem refuses an index without a player behind it, so the grid tests need the index
        // of a real one.
        m_Owner = NewPlayer().player->GetIndex();
    }
    // An item put into cell n of a one-row grid.
    SItem* Put(SInventory& inv, int32_t n, const SItemTemplateId& id, int32_t count = 1) {
        // Cell n maps to x = n % width and y = n / width. Use it on empty cells only: placing onto
        // a matching stack destroys the placed item, and the returned pointer would then name a
        // dead one.
        SItem* item = Make(id, count);
        if (item == nullptr ||
            !inv.PlaceItem(n % inv.GetWidth(), n / inv.GetWidth(), item->GetPoolIndex(), m_Owner))
            return nullptr;
        return item;
    }
    int32_t m_Owner = -1;
};

TEST_F(InventoryTest, SizesPositionsAndMoneyStayInTheirBounds) {
    SInventory grid;
    grid.Create(10, 5);
    // Init(-1) opens the whole grid, 10 * 5 = 50 cells, so there is nothing below or above to
    // resize to.
    grid.Init(-1);
    EXPECT_EQ(grid.GetActiveSize(), 50);
    EXPECT_FALSE(grid.AddSize(-1));
    // The size given to Init is also the floor for later shrinking: from 30 active cells, -15 is
    // refused because it would go below these 20.
    grid.Init(20);
    EXPECT_TRUE(grid.AddSize(10));
    EXPECT_EQ(grid.GetActiveSize(), 30);
    EXPECT_FALSE(grid.AddSize(25));   // 55 > 50
    EXPECT_FALSE(grid.AddSize(-15));  // 15 < 20
    // With 25 active cells of width 10, row 2 holds only cells 20 to 24, so x 4 is its last place.
    // Position (10, 0) fails on the width alone, although 10 is below 25.
    grid.Init(25);
    EXPECT_TRUE(grid.CheckPosValid(4, 2));
    EXPECT_FALSE(grid.CheckPosValid(5, 2));
    EXPECT_FALSE(grid.CheckPosValid(10, 0));
    EXPECT_EQ(grid.GetFreeSpaceCount(), 25);

    // The amount is accepted and leaves the balance exactly at the maximum, so that one more coin
    // is refused.
    EXPECT_TRUE(grid.SetMoney(2100000000));
    EXPECT_EQ(grid.GetMoney(), ZOR_INVENTORY_MAX_MONEY);
    EXPECT_FALSE(grid.AddMoney(1));
    EXPECT_FALSE(grid.SetMoney(-1));
    grid.SetMoney(3);
    // 3 - 5 would be negative: the call fails and the balance stays as it was.
    EXPECT_FALSE(grid.AddMoney(-5));
    EXPECT_EQ(grid.GetMoney(), 3);
    // Weight has no failure result here; it stops at 0 instead.
    grid.ModWeight(-9);
    EXPECT_EQ(grid.GetWeight(), 0);
}

TEST_F(InventoryTest, PlacingStacksOnlyWhatOneStackHolds) {
    SInventory row;
    row.Create(8, 1);
    row.Init(-1);
    SItem* stack = Put(row, 0, kRedPotion, 10);
    ASSERT_NE(stack, nullptr);
    SItem* many = Make(kRedPotion, 15);
    ASSERT_NE(many, nullptr);
    EXPECT_FALSE(row.PlaceItem(0, 0, many->GetPoolIndex(), m_Owner)) << "25 > 20";
    SItem* ten = Make(kRedPotion, 10);
    ASSERT_NE(ten, nullptr);
    // Kept before the merge, since the item behind the pointer is gone afterwards and only its
    // index can still be asked about.
    const int32_t tenIndex = ten->GetPoolIndex();
    // 10 + 10 fills the stack limit of 20 exactly, the largest merge that is allowed.
    EXPECT_TRUE(row.PlaceItem(0, 0, tenIndex, m_Owner));
    EXPECT_EQ(stack->GetItemCount(), 20);
    EXPECT_EQ(SGetLiveItem(tenIndex), nullptr) << "the placed item is destroyed";
    EXPECT_EQ(row.GetUsedSpaceCount(), 1);
    SItem* sword = Make(kIronSword);
    ASSERT_NE(sword, nullptr);
    EXPECT_FALSE(row.PlaceItem(0, 0, sword->GetPoolIndex(), m_Owner)) << "another kind";
    EXPECT_FALSE(row.PlaceItem(1, 0, sword->GetPoolIndex(), kPlayers - 1)) << "no such player";
    EXPECT_FALSE(row.PickUpItem(sword->GetPoolIndex(), 0, 0)) << "not in that cell";
    EXPECT_TRUE(row.PickUpItem(stack->GetPoolIndex(), 0, 0));
    EXPECT_EQ(row.GetUsedSpaceCount(), 0);
    EXPECT_TRUE(row.IsPosEmpty(0, 0));
}

TEST_F(InventoryTest, FindRoomJoinsAStackOrNamesTheLastFreeCellNeeded) {
    SInventory row;
    row.Create(8, 1);
    // Only cells 0 to 5 of the eight are active; cells 6 and 7 are empty but must not be offered
    // as room.
    row.Init(6);
    ASSERT_NE(Put(row, 1, kIronSword), nullptr);
    ASSERT_NE(Put(row, 3, kBluePotion, 20), nullptr);
    SItem* potion = Make(kRedPotion, 1);
    ASSERT_NE(potion, nullptr);
    // 45 pieces at 20 to a stack need three cells (20 + 20 + 5).
    SItemExtraInfo info{1, 1, 1, 1, 20, 45, potion};
    SInventoryPos pos;
    ASSERT_TRUE(row.FindRoom(pos, &info));
    EXPECT_EQ(pos.x, 4) << "free cells 0, 2, 4, 5: the third";
    info.count = 81;  // five cells, four free (0, 2, 4, 5)
    EXPECT_FALSE(row.FindRoom(pos, &info));
    // A failed search overwrites the 4 left by the search before it.
    EXPECT_EQ(pos.x, -1);
    SItem* stack = Put(row, 5, kRedPotion, 15);
    ASSERT_NE(stack, nullptr);
    info.count = 5;
    ASSERT_TRUE(row.FindRoom(pos, &info));
    EXPECT_EQ(pos.x, 5) << "the stack with room for all";
    EXPECT_TRUE(row.ChkEnoughFreeCnt(kRedPotion, 45));  // 5 on the stack, 20 + 20 in cells 0 and 2
    // The stack takes 5 more and the free cells 0, 2 and 4 take 60, which makes 65, so 66 is one
    // too many.
    EXPECT_FALSE(row.ChkEnoughFreeCnt(kRedPotion, 66));
    EXPECT_EQ(row.GetNextFreeCnt(kRedPotion), 20) << "cell 0 comes before the stack";
    // Counts the room left on existing stacks, 20 - 15, and not the 15 pieces lying there.
    EXPECT_EQ(row.HaveNormalFreeItem(1, 1, 1, 1), 5);
    EXPECT_FALSE(row.IsTailEmpty(1));
    EXPECT_FALSE(row.IsTailEmpty(0));
}

TEST_F(InventoryTest, SearchesCoverAllOrOnlyTheActiveCells) {
    SInventory row;
    row.Create(10, 1);
    row.Init(-1);
    SItem* unbound = Put(row, 2, kRedPotion, 3);
    SItem* bound = Put(row, 7, kRedPotion, 4);
    SItem* worn = Put(row, 9, kIronSword);
    SItem* sharp = Put(row, 4, kIronSword);
    SItem* locked = Put(row, 5, kIronSword);
    ASSERT_TRUE(unbound && bound && worn && sharp && locked);
    bound->SetAttrNoSync(itemattr_bind, 1);
    worn->SetDurability(10);
    sharp->SetDurability(10);
    // The lowest durability of the three swords, so a search that ignored the lock would answer
    // cell 5.
    locked->SetDurability(1);
    locked->Lock();
    int32_t index = -2;
    SInventoryPos pos;
    // Cell 2 comes first in the grid, so the answer 7 shows that the last argument, 1, selects the
    // bound stack; with 0 the unbound one is found.
    EXPECT_TRUE(row.FindNormalUnlockedItem(1, 1, 1, 1, &index, &pos, -1, 1));
    EXPECT_EQ(pos.x, 7);
    EXPECT_TRUE(row.FindNormalUnlockedItem(1, 1, 1, 1, &index, &pos, -1, 0));
    EXPECT_EQ(pos.x, 2);
    EXPECT_TRUE(row.FindLeastDurabilityItem(0, 12, 1, 1, &index, &pos));
    EXPECT_EQ(pos.x, 4) << "the first of the least durability, the locked one skipped";
    EXPECT_FALSE(row.FindLongestResidueItem(6, &index, &pos)) << "nothing expires";
    EXPECT_EQ(index, -1);
    // Matching potions lie in cells 2 and 7; the null index pointer alone makes the search fail.
    EXPECT_FALSE(row.FindNormalItem(1, 1, 1, 1, nullptr, &pos));
    // A level of -1 matches here, and the bound and unbound stacks are added up: 3 + 4.
    EXPECT_EQ(row.HaveNormalItem(1, 1, 1, -1), 7);
    EXPECT_EQ(row.HaveNormalUnlockedItem(0, 12, 1, 1, -1), 2);

    // A cell beyond the active size: found by the searches over all cells only.
    SInventory grown;
    // Grown from 5 to 10 cells, filled at cell 8 and shrunk back to 5, the grid keeps an item
    // outside its active part. Shrinking does not ask whether the cells it closes are empty.
    grown.Create(10, 1);
    grown.Init(5);
    ASSERT_TRUE(grown.AddSize(5));
    ASSERT_NE(Put(grown, 8, kRedPotion, 2), nullptr);
    ASSERT_TRUE(grown.AddSize(-5));
    EXPECT_EQ(grown.HaveNormalItem(1, 1, 1, 1), 2);
    // Covers the active cells 0 to 4 only, so the potion in cell 8 is not counted, while
    // HaveNormalItem above still sees it.
    EXPECT_EQ(grown.CalcSameParticularType(1, 1, 1), 0);
    EXPECT_FALSE(grown.FindSameParticularType(1, 1, 1, &index, &pos));
    EXPECT_EQ(pos.x, -1);
    EXPECT_TRUE(grown.FindNormalItem(1, 1, 1, -1, &index, &pos));
    EXPECT_EQ(pos.x, 8);
}

}  // namespace
