// A player's item list: rooms and bags, adding with merges, binds and limits, removing,
// money with its messages, walking and finding, and the "ItemList" record written, read
// back and refused.
#include "itemlist/zor_playeritemlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "item/tests/zor_itemworld.h"
#include "item/zor_itemtemplatemgr.h"
#include "item/zor_itemtranshelper.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_wplayeractiondelayer.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_fakeresult.h"
#include "tests/support/zor_recordingproc.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace {

// An item template table of these rows; the template columns they leave out follow theirs.
std::string ItemTemplates(const std::vector<std::vector<std::string>>& rows) {
    return zortest::WithEveryColumn(SItemTemplateCreator().GetDecleration(), cfgtest::Tab(rows));
}

using namespace itemtest;
using namespace std::string_literals;

constexpr SItemTemplateId kGreenTonic{1, 4, 1, 1};    // stacks 20, restricted to 2, binds on gain
constexpr SItemTemplateId kStoreSatchel{3, 2, 1, 1};  // a bag of 4 cells for the store
constexpr SItemTemplateId kTravelPack{3, 3, 1, 1};    // a bag of 4 cells for the item box
// The pool must outsize the largest list a test builds: the limit test fills a list to
// SPlayerItemList::kMaxItems (854 entries) and then still makes further items, which must be
// refused by the list and not by an exhausted pool.
constexpr int32_t kPool = 1200;
constexpr int kBoxInitSizeKey = 17;  // PlayerCfg player_box_initsize
// Both keys address cells of PlayerCfg that SetUp overwrites, so the room sizes below rest on 100
// and 200 and not on what the sample configuration holds.
constexpr int kStoreInitSizeKey = 18;

// Gives each test one player whose list is already initialised and loaded from an empty answer, so
// that ordinary gains are accepted from the first line. Tests that need an unloaded list call Init
// again or take a second player from NewPlayer.
class ItemListTest : public ItemWorld {
protected:
    void SetUp() override {
        ItemWorld::SetUp();
        // The pool is released first so that Create can build one of kPool items in its place.
        // This has to come before any item is made, since items are addressed by their index in
        // the pool.
        SReleaseItemPool();
        ASSERT_TRUE(g_Items.Create(int32_t(sizeof(SItem)), kPool));
        SGetPlayerCfg()->SetInt(kPlayerCommonVar, kBoxInitSizeKey, 100);
        SGetPlayerCfg()->SetInt(kPlayerCommonVar, kStoreInitSizeKey, 200);
        m_P = &NewPlayer();
        // Init leaves the list unloaded, and in that state a gain is refused. The empty load that
        // follows is what opens the list to AddNew with its default gain type.
        List().Init(m_P->player->GetIndex());
        ASSERT_TRUE(LoadEmpty(List()));
    }
    // Passes on what OnLoadRet answers: true for a list that was waiting for its record, false for
    // one that is already loaded.
    static bool LoadEmpty(SPlayerItemList& list) {
        playertest::SFakeResult empty;
        return list.OnLoadRet(&empty);
    }
    SPlayerItemList& List() { return m_P->player->GetItemList(); }
    std::vector<std::string>& Sent() { return m_P->connection.sent; }
    // A new pool item added where the list puts it; its id, 0 when refused.
    uint32_t AddNew(const SItemTemplateId& id, int32_t count, int32_t gainType = item_gain_type_gain,
                    SItemAddFeedback* feedback = nullptr) {
        SItem* item = Make(id, count);
        if (item == nullptr) return 0;
        // The id and the pool index are read before Add, because an item that merges completely
        // into a held stack is destroyed by it. In that case the returned id is still nonzero but
        // SearchID no longer finds it, so callers use it as a sign of success or look at the
        // feedback.
        const uint32_t itemId = item->GetID();
        const int32_t index = item->GetPoolIndex();
        if (List().Add(index, gainType, feedback)) return itemId;
        // A refused Add leaves the item with the caller, so it is destroyed here to keep LiveCount
        // comparable before and after.
        SItemMgr::DestoryItem(index);
        return 0;
    }
    // Puts an item into an exact cell through DoAdd, without the search for a cell or a stack that
    // Add does. The default gain type is a restoration, so an item that binds on gain keeps its
    // bound value. An item that DoAdd refuses is not destroyed here, unlike in AddNew.
    bool Place(const SItemTemplateId& id, int32_t count, SItemPos place,
               int32_t gainType = item_gain_type_init) {
        SItem* item = Make(id, count);
        return item != nullptr && List().DoAdd(item->GetPoolIndex(), place, gainType, nullptr, 1);
    }
    // The first byte of each message sent to the player is its kind. It is read unsigned and
    // written in decimal, so 0x69 shows as "105" and a kind above 127 does not turn negative.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const std::string& msg : m_P->connection.sent) kinds.push_back(std::to_string(uint8_t(msg[0])));
        return kinds;
    }
    std::vector<uint8_t> SaveBlob(SPlayerItemList& list) {
        // The buffer starts at the full record size and is cut to the count of bytes the save
        // reports, so a save that reports 0 gives an empty vector.
        std::vector<uint8_t> blob(kItemBlobSize);
        blob.resize(SItemTransHelper().SaveAllItemData(list, blob.data(), uint32_t(blob.size())));
        return blob;
    }

    TestPlayer* m_P = nullptr;
};

// Positions are rooms shifted by one: room 5 is position 6, and position 7 is room 6. Values out
// of range do not fail: room 13 gives position 1, the same as room 0, and positions 0 and 14 give
// room 13, which has no cells and holds no money.
TEST_F(ItemListTest, RoomsPositionsAndBags) {
    EXPECT_EQ(SPlayerItemList::CoreRoom2corePos(0), 1);
    EXPECT_EQ(SPlayerItemList::CoreRoom2corePos(13), 1);
    EXPECT_EQ(SPlayerItemList::CoreRoom2corePos(5), 6);
    EXPECT_EQ(SPlayerItemList::CorePos2coreRoom(0), 13);
    EXPECT_EQ(SPlayerItemList::CorePos2coreRoom(14), 13);
    EXPECT_EQ(SPlayerItemList::CorePos2coreRoom(7), 6);
    // Kind 0 and the configured size differ: the item box answers 120 although SetUp gave it 100
    // cells, while kind 1 of the store answers the configured 200. An unknown kind (9) or room
    // (13) answers 0.
    const struct {
        int32_t room, kind, size;
    } sizes[] = {{3, 0, 0},  {10, 0, 0},   {0, 0, 120}, {1, 1, 200},
                 {11, 1, 0}, {12, 3, 280}, {13, 0, 0},  {0, 9, 0}};
    for (const auto& c : sizes)
        EXPECT_EQ(List().GetRoomSize(c.room, c.kind), c.size) << c.room << "/" << c.kind;
    // Room 11 has no cells yet, so the change is measured against the room's upper limit alone:
    // growing by 5 passes and by 49 does not.
    EXPECT_TRUE(List().ChkRoomModSize(11, 5));
    EXPECT_FALSE(List().ChkRoomModSize(11, 49));
    ASSERT_TRUE(Place(kRedPotion, 1, {pos_room_itembox, 98, 0}));
    // The potion in cell 98 blocks the shrinking: 100 - 3 leaves cells 0 to 96 and would strand
    // it, while 100 - 1 leaves cells 0 to 98 and still covers it.
    EXPECT_FALSE(List().ChkRoomModSize(0, -3));
    EXPECT_TRUE(List().ChkRoomModSize(0, -1));

    SItem* satchel = Make(kStoreSatchel);
    SItem* pack = Make(kTravelPack);
    ASSERT_TRUE(satchel && pack);
    // A bag adds its cells to the one room it is made for and answers 0 for the other, so the
    // caller can ask for either room without checking the bag first.
    EXPECT_EQ(SPlayerItemList::BagExtend(satchel, room_itembox), 0);
    EXPECT_EQ(SPlayerItemList::BagExtend(satchel, room_store), 4);
    EXPECT_EQ(SPlayerItemList::BagExtend(pack, room_itembox), 4);
    EXPECT_EQ(SPlayerItemList::BagExtend(pack, room_store), 0);
    // The equipment part is the detail plus one: 6 gives 7, and the sword's detail 12 gives part
    // 13. A bag fits no such part, and pet equipment has a mapping of its own.
    EXPECT_EQ(SPlayerItemList::DetailToEquipPart(6), 7);
    EXPECT_TRUE(SPlayerItemList::EquipPosCheck(Make(kIronSword), 13));  // detail 12
    EXPECT_FALSE(SPlayerItemList::EquipPosCheck(satchel, 0));
    EXPECT_EQ(SPlayerItemList::DetailToCrtEquipPart(29), 2);
}

TEST_F(ItemListTest, AddingMergesBindsAndKeepsTheLimits) {
    SItemAddFeedback feedback;
    const uint32_t first = AddNew(kRedPotion, 10, item_gain_type_pickup, &feedback);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(feedback.merged, 0);
    SItem* second = Make(kRedPotion, 5);
    ASSERT_NE(second, nullptr);
    // The index is kept apart because the merge below consumes this item; afterwards the index is
    // used to show that its pool place no longer holds a live item.
    const int32_t secondIndex = second->GetPoolIndex();
    ASSERT_TRUE(List().Add(secondIndex, item_gain_type_pickup, &feedback));
    EXPECT_EQ(feedback.merged, 1);
    // After a merge the feedback names the stack that took the units, not the item handed in, so a
    // caller that goes on working with the gained item must take the index from here.
    EXPECT_EQ(feedback.index, List().SearchID(first)->GetPoolIndex());
    EXPECT_EQ(SGetLiveItem(secondIndex), nullptr);
    EXPECT_EQ(List().GetItems().size(), 1u);
    EXPECT_EQ(List().SearchID(first)->GetItemCount(), 15);

    // Binding on gain: a restoration keeps the bound value, a gain binds.
    const uint32_t restored = AddNew(kGreenTonic, 1, item_gain_type_init);
    ASSERT_NE(restored, 0u);
    EXPECT_FALSE(List().SearchID(restored)->IsBind());
    const uint32_t gained = AddNew(kGreenTonic, 1, item_gain_type_normal);
    // Finding this id also shows that the two tonics did not merge: a bound one does not join an
    // unbound stack, although there is room for it.
    ASSERT_NE(gained, 0u);
    EXPECT_TRUE(List().SearchID(gained)->IsBind());
    // Restricted to 2: two are held (one of them in the store) and a third is refused.
    ASSERT_TRUE(List().RemoveCount(restored, 1, 5, -1, 0));
    // With the unbound tonic removed, one bound tonic is left in the item box. This one goes to
    // the store, so the refusal below holds only if the limit counts the store as well.
    ASSERT_TRUE(List().Add(1, 4, 1, 1, 1, room_store, item_gain_type_gain, 0));
    SItem* third = Make(kGreenTonic, 1);
    ASSERT_NE(third, nullptr);
    EXPECT_FALSE(List().Add(third->GetPoolIndex(), item_gain_type_gain, nullptr));
    EXPECT_FALSE(third->IsBind()) << "the failed add put the bound value back";

    // 45 units of a stack of 20 make 20, 20 and 5.
    ASSERT_TRUE(List().Add(1, 2, 1, 1, 45, item_gain_type_gain, nullptr));
    std::vector<int32_t> stacks;
    // The walk keeps its place inside the list, so BeginIter has to come before the first
    // NextIter. The mask leaves out items in other rooms, such as the tonic in the store.
    List().BeginIter();
    while (SItem* item = List().NextIter(pos_masktype_itembox)) {
        if (item->GetTemplateId() == kBluePotion) stacks.push_back(item->GetItemCount());
    }
    EXPECT_EQ(stacks, (std::vector<int32_t>{20, 20, 5}));
    EXPECT_EQ(List().CountItem(kBluePotion), 45);
}

// A drop picked up: a weapon takes a cell, a second potion joins the first, and with the
// bag full the dropped item stays where it was (alive, unowned).
TEST_F(ItemListTest, PickingUpDropsIntoTheBag) {
    SItem* weapon = Make(kFangCharm);
    ASSERT_NE(weapon, nullptr);
    weapon->DropRandGen();
    Sent().clear();
    ASSERT_TRUE(List().Add(weapon->GetPoolIndex(), item_gain_type_pickup, nullptr));
    // A pickup into a free cell sends exactly two messages, of kinds 0x68 and 0x74 in this order.
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"104", "116"}));
    EXPECT_EQ(weapon->GetOwner(), m_P->player->GetIndex());
    ASSERT_NE(AddNew(kRedPotion, 1, item_gain_type_pickup), 0u);
    SItemAddFeedback feedback;
    ASSERT_NE(AddNew(kRedPotion, 1, item_gain_type_pickup, &feedback), 0u);
    EXPECT_EQ(feedback.merged, 1);
    EXPECT_EQ(List().CountItemInBox(1, 1, 1, 1), 2);
    // Swords do not stack, so each pass uses up one cell and the loop comes to an end. A stackable
    // item would merge and leave the empty size as it was.
    while (List().GetRoomSize(room_itembox, item_roomsize_emptysize) > 0)
        ASSERT_NE(AddNew(kIronSword, 1, item_gain_type_pickup), 0u);
    SItem* drop = Make(kBluePotion, 3);
    ASSERT_NE(drop, nullptr);
    // The refusal must leave the drop unowned and alive, since it still lies in the world and may
    // be picked up by someone else.
    EXPECT_FALSE(List().Add(drop->GetPoolIndex(), item_gain_type_pickup, nullptr));
    EXPECT_TRUE(drop->IsValid());
    EXPECT_EQ(drop->GetOwner(), -1);
    // The stack holds 2 after the earlier pickups, so 2 + 18 fills it to exactly 20 and no free
    // cell is needed. One unit more would need a cell the full bag does not have.
    EXPECT_TRUE(AddNew(kRedPotion, 18, item_gain_type_pickup) != 0u) << "room on the stack is still taken";
}

TEST_F(ItemListTest, NoGainBeforeTheLoadAndNoneBeyondTheIndexLimit) {
    SPlayerItemList& list = List();
    // A second Init takes the list back to its unloaded state. Ordinary gains are then refused, so
    // nothing can be won into a list whose saved record is still to come, while restorations have
    // to pass because the load itself places items this way.
    list.Init(m_P->player->GetIndex());
    EXPECT_EQ(AddNew(kRedPotion, 1, item_gain_type_gain), 0u) << "not loaded";
    EXPECT_NE(AddNew(kRedPotion, 1, item_gain_type_init), 0u) << "a restoration";
    ASSERT_TRUE(LoadEmpty(list));
    EXPECT_FALSE(LoadEmpty(list)) << "loaded once";
    // Pet equipment is the one kind that can fill the list here: the same place is named each time
    // and the entries do not compete for a cell, so the loop meets the entry limit and not the
    // size of a room.
    while (list.GetItems().size() < SPlayerItemList::kMaxItems)
        ASSERT_TRUE(Place(kFangCharm, 1, {pos_creature_equip, 0, 0}, item_gain_type_crtequipinit));
    // One entry less than the limit, because the potion restored before the load is still in the
    // list: 853 pieces of pet equipment and 1 potion make the 854.
    EXPECT_EQ(list.GetCrtEquipCount(), int32_t(SPlayerItemList::kMaxItems) - 1);
    EXPECT_EQ(AddNew(kRedPotion, 1, item_gain_type_gain), 0u) << "854 entries";
    // The limit holds for restorations too, even into a room that is empty.
    EXPECT_FALSE(Place(kIronSword, 1, {pos_room_store, 0, 0}));
}

TEST_F(ItemListTest, RemovingTakesCountsOrWholeItems) {
    const uint32_t id = AddNew(kRedPotion, 5);
    ASSERT_NE(id, 0u);
    Sent().clear();
    ASSERT_TRUE(List().RemoveCount(id, 3, 7, -1, 0));
    EXPECT_EQ(List().SearchID(id)->GetItemCount(), 2);
    EXPECT_EQ(Kinds(), std::vector<std::string>{"105"}) << "the count changes, no 0x6A";
    // A count of 0 and an unknown id are refused, so a caller cannot take a true answer for a
    // removal that did not happen.
    EXPECT_FALSE(List().RemoveCount(id, 0, 7, -1, 0));
    EXPECT_FALSE(List().RemoveCount(id + 1000, 1, 7, -1, 0));
    const int32_t live = LiveCount();
    Sent().clear();
    ASSERT_TRUE(List().RemoveCount(id, 2, 7, -1, 0));
    EXPECT_EQ(LiveCount(), live - 1);
    ASSERT_EQ(Sent().size(), 1u);
    // The removal message is the kind 0x6A, the four bytes of the id in memory order and the
    // reason, here the 7 given as the third argument of RemoveCount. Taking the last units sends
    // this message alone, without a change of count before it.
    EXPECT_EQ(Sent()[0],
              std::string("\x6A", 1) + std::string(reinterpret_cast<const char*>(&id), 4) + "\x07");
    EXPECT_EQ(List().SearchID(id), nullptr);

    // Across stacks: everything asked is taken, or the call says it was not.
    ASSERT_TRUE(List().Add(1, 2, 1, 1, 25, item_gain_type_gain, nullptr));
    ASSERT_TRUE(List().Add(1, 2, 1, 1, 5, room_store, item_gain_type_gain, 0));
    // 25 units in the item box and 5 in the store make 30; taking 28 has to cross both rooms and
    // leaves 2.
    EXPECT_TRUE(List().RmvInAllStorageBox(1, 2, 1, 1, 28, 6, 190, 0));
    EXPECT_EQ(List().CountItemInAllBox(1, 2, 1, 1, 1), 2);
    // A false answer does not mean that nothing happened: 3 are asked, 2 are held, and the 2 are
    // gone afterwards. A caller that needs all or nothing has to count first.
    EXPECT_FALSE(List().RmvInAllStorageBox(1, 2, 1, 1, 3, 6, 190, 0));
    EXPECT_EQ(List().CountItemInAllBox(1, 2, 1, 1, 1), 0);
    EXPECT_FALSE(List().RmvInItemBox(1, 2, 1, 1, 1, -1, 6, 190, 0));

    // A bag in a bag slot grows its room and is never removed.
    ASSERT_TRUE(Place(kStoreSatchel, 1, {pos_room_store_extend, 0, 0}));
    EXPECT_EQ(List().GetRoomSize(room_store, item_roomsize_validsize), 204);
    const uint32_t bag = List().GetRoom(room_store_extend) != nullptr
                             ? SGetLiveItem(List().GetRoom(room_store_extend)->FindItem(0, 0))->GetID()
                             : 0;
    // The recorder is a local object whose address the core keeps, so it is taken out again right
    // after the call and before the test can leave this scope.
    zortest::SRecordingProc log;
    m_Core.SetDBProcs(nullptr, &log);
    EXPECT_FALSE(List().Remove(bag, 1));
    m_Core.SetDBProcs(nullptr, nullptr);
    EXPECT_NE(List().SearchID(bag), nullptr);
    // The logged text ends in a NUL of its own. The s suffix keeps it in the expected string,
    // which would otherwise be cut at that point.
    EXPECT_EQ(log.calls, std::vector<std::string>{"WriteSystemLog(5,'Item removed from extend room!\0')"s});
}

TEST_F(ItemListTest, TheEntryRepairRunsOncePerRole) {
    SPlayerTask& task = m_P->player->GetTask();
    // Bit 21 of task value 1 marks the repair as done. Online sets it, and since it is a task
    // value of the role it outlasts the single entry.
    ASSERT_FALSE(task.GetTaskValBit(1, 21));
    List().Online();
    EXPECT_TRUE(task.GetTaskValBit(1, 21));
    task.ChgTaskValBit(1, 21, 0);
    // Unit takes the player off the list. With the mark cleared by hand, a second Online would set
    // it again if it still reached the player, so a clear bit shows that it did nothing.
    List().Unit();
    List().Online();
    EXPECT_FALSE(task.GetTaskValBit(1, 21)) << "no player bound";
}

// The sample gift box holds 5 bound red potions and 3 blue ones.
TEST_F(ItemListTest, AGiftPackOpensIntoTheBagWhenEveryEntryHasACell) {
    const uint32_t id = AddNew(kGiftBox, 1);
    ASSERT_NE(id, 0u);
    SItem* box = List().SearchID(id);
    ASSERT_EQ(box->GetPackItems().size(), 2u);
    // Exactly one cell is left free while the box has two entries. The unpacking must then give
    // nothing at all, not the first entry alone; removing one sword later makes the second cell.
    while (List().GetRoomSize(room_itembox, item_roomsize_emptysize) > 1)
        ASSERT_NE(AddNew(kIronSword, 1), 0u);
    EXPECT_FALSE(box->ChkCanUnPackItem(1));
    EXPECT_FALSE(box->UnpackItem());
    EXPECT_EQ(List().CountItem(kRedPotion), 0);
    SItem* sword = List().FindInItemBox(0, 12, 1, 1);
    ASSERT_TRUE(List().RemoveCount(sword->GetID(), 1, 6, -1, 0));
    ASSERT_TRUE(box->UnpackItem());
    EXPECT_EQ(List().CountItem(kRedPotion), 5);
    EXPECT_EQ(List().CountItem(kBluePotion), 3);
    EXPECT_TRUE(List().FindInItemBox(1, 1, 1, 1)->IsBind());
    EXPECT_FALSE(List().FindInItemBox(1, 2, 1, 1)->IsBind());
    EXPECT_NE(List().SearchID(id), nullptr) << "the box is spent by its use, not here";
}

TEST_F(ItemListTest, MoneyChangesAreBoundedAndSent) {
    // The arguments are the money of the item box, of the store and of the trade, in this order.
    // Box and store stand just under the upper bound so that small sums reach it: 1,999,999,999 +
    // 2 for Earn, and 1,999,999,950 + 100 for StoreMoney.
    List().SetMoney(1999999999, 1999999950, 7);
    List().SetBindMoney(10, 20);
    Sent().clear();
    EXPECT_FALSE(List().Earn(2, 1)) << "2,000,000,001";
    EXPECT_EQ(List().GetItemboxMoney(), 1999999999);
    EXPECT_FALSE(List().Pay(-5));
    EXPECT_TRUE(Sent().empty());
    // Paying 0 is accepted and still sends the money message, while the refused calls before it
    // send none. This gives a message to read without changing a sum.
    EXPECT_TRUE(List().Pay(0));
    ASSERT_EQ(Sent().size(), 1u);
    const std::string& money = Sent()[0];
    // One byte of kind, three sums of four bytes and a closing byte make 14. The trade money is
    // the third sum and so starts at 1 + 4 + 4 = 9.
    ASSERT_EQ(money.size(), 14u);
    int32_t trade = 0;
    memcpy(&trade, money.data() + 9, 4);
    EXPECT_EQ(uint8_t(money[0]), 0x70);
    EXPECT_EQ(trade, 7);
    EXPECT_EQ(money[13], 1);
    Sent().clear();
    List().StoreMoney(1, 100);
    EXPECT_EQ(List().GetItemboxMoney(), 1999999999) << "the store would overflow";
    EXPECT_EQ(List().GetMoney(room_store), 1999999950);
    // An exchange within one room and one with a room that keeps no money are both refused, and
    // neither sends a message.
    EXPECT_FALSE(List().ExchangeMoney(0, 0, 10));
    EXPECT_FALSE(List().ExchangeMoney(0, 2, 10));
    EXPECT_TRUE(Sent().empty());
    // The arguments are the source room, the target room and the sum: the store's 20 join the 10
    // in the item box and give 30.
    EXPECT_TRUE(List().ExchangeBindMoney(1, 0, 20));
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].size(), 10u);
    EXPECT_EQ(uint8_t(Sent()[0][0]), 0x71);
    EXPECT_EQ(List().GetItemboxBindMoney(), 30);
    EXPECT_EQ(List().GetMoney(13), 0);
    // An item operation's cost: all of it or nothing.
    List().SetMoney(50, 0, 0);
    // One unit too much and a negative cost are both refused with the sum untouched; the exact 50
    // passes and leaves 0. The negative case matters because subtracting it would add money.
    EXPECT_FALSE(List().CostItemOpMoney(51));
    EXPECT_FALSE(List().CostItemOpMoney(-1));
    EXPECT_EQ(List().GetItemboxMoney(), 50);
    EXPECT_TRUE(List().CostItemOpMoney(50));
    EXPECT_EQ(List().GetItemboxMoney(), 0);
}

TEST_F(ItemListTest, WeaponTypeIsTheLevelOfTheItemInTheWeaponPart) {
    EXPECT_EQ(List().GetWeaponType(), -1) << "nothing worn";
    ASSERT_TRUE(Place(kIronSword, 1, {pos_equip, 13, 0}));
    // The part decides, not the item: the same sword in part 13 leaves the answer at -1, and in
    // the weapon part it gives the level from its template id.
    EXPECT_EQ(List().GetWeaponType(), -1) << "worn elsewhere";
    ASSERT_TRUE(Place(kIronSword, 1, {pos_equip, itempart_weapon, 0}));
    EXPECT_EQ(List().GetWeaponType(), kIronSword.level);
}

TEST_F(ItemListTest, WalkingAndFinding) {
    ASSERT_TRUE(Place(kIronSword, 1, {pos_equip, 13, 0}));
    ASSERT_TRUE(Place(kRedPotion, 3, {pos_room_store, 0, 0}));
    ASSERT_TRUE(Place(kRedPotion, 4, {pos_room_taskbox, 2, 0}));
    ASSERT_TRUE(Place(kBluePotion, 1, {pos_room_itembox, 5, 0}));
    ASSERT_TRUE(Place(kRedPotion, 6, {pos_room_itembox, 3, 0}));
    std::vector<int32_t> counts;
    List().BeginIter();
    while (SItem* item = List().NextIter(pos_masktype_itembox)) counts.push_back(item->GetItemCount());
    // The order is that of the ids and so of creation, not of the cells: the blue potion in cell 5
    // was made before the red stack in cell 3 and comes first.
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 6})) << "item-box items in id order";
    EXPECT_EQ(List().FindInAllStorage(1, 1, 1, 1)->GetItemCount(), 4) << "the task box first";
    EXPECT_EQ(List().FindInItemBox(1, 1, 1, 1)->GetItemCount(), 6);
    // The last argument adds the store: the task box and the item box hold 4 + 6 = 10, and with
    // the store's 3 it is 13. CountItem gives the same sum as the wide form.
    EXPECT_EQ(List().CountItemInAllBox(1, 1, 1, 1, 0), 10);
    EXPECT_EQ(List().CountItemInAllBox(1, 1, 1, 1, 1), 13);
    EXPECT_EQ(List().CountItem(kRedPotion), 13);
    EXPECT_NE(List().GetEquipment(13), nullptr);
    // Unknown ids get a plain answer, -1 for the place and 0 for the durability, so the second
    // cannot be told from an item that has none left.
    EXPECT_EQ(List().GetItemPlaceByID(99999), -1);
    EXPECT_EQ(List().GetDurabilityByID(99999), 0);
    SItem* blue = List().FindInItemBox(1, 2, 1, 1);
    ASSERT_NE(blue, nullptr);
    blue->SetColor(2);
    EXPECT_EQ(List().FindColorInItemBox(-1, -1, -1, -1, -1, 0, 0), List().FindInItemBox(1, 1, 1, 1))
        << "the lowest colour";
    EXPECT_EQ(List().FindColorInItemBox(-1, -1, -1, -1, 1, 0, 1), blue);
    EXPECT_EQ(List().SearchUUID(blue->GetUUID()), blue);
    EXPECT_TRUE(List().IsItemInEquip(List().GetEquipment(13)->GetID()));
}

TEST_F(ItemListTest, TheRecordRoundTripsIdentically) {
    // The bag has to be placed before the potion: the store has cells 0 to 199, and the bag adds
    // 200 to 203, among them the 202 used next.
    ASSERT_TRUE(Place(kStoreSatchel, 1, {pos_room_store_extend, 1, 0}));
    ASSERT_TRUE(Place(kRedPotion, 7, {pos_room_store, 202, 0})) << "a cell the bag adds";
    ASSERT_TRUE(Place(kIronSword, 1, {pos_equip, 13, 0}));
    SItem* charm = Make(kFangCharm);
    ASSERT_NE(charm, nullptr);
    // Random batch values are rolled first so that the comparison of the two blobs covers them as
    // well, and not just zeros.
    charm->RandomBatchData(0, 0);
    ASSERT_TRUE(
        List().DoAdd(charm->GetPoolIndex(), {pos_room_itembox, 9, 0}, item_gain_type_init, nullptr, 1));
    ASSERT_TRUE(Place(kFangCharm, 1, {pos_creature_equip, 0, 0}, item_gain_type_crtequipinit));
    const std::vector<uint8_t> blob = SaveBlob(List());
    // Five items are in the list but four records are written, each followed by its place: the
    // charm worn by the pet is left out, and the count in the header agrees.
    ASSERT_EQ(blob.size(), kItemHeaderSize + 4 * (kItemRecordSize + kItemPlaceSize)) << "no pet equipment";
    uint16_t count = 0;
    memcpy(&count, blob.data() + 20, 2);
    EXPECT_EQ(count, 4);

    TestPlayer& other = NewPlayer();
    SPlayerItemList& copy = other.player->GetItemList();
    // The load answers how many bytes it has read. Anything but the full size would mean that
    // records were left over, and 0 stands for a failed load.
    ASSERT_EQ(SItemTransHelper().LoadAllItemData(copy, blob.data(), uint32_t(blob.size())), blob.size());
    EXPECT_EQ(copy.GetRoomSize(room_store, item_roomsize_validsize), 204);
    EXPECT_EQ(copy.GetItemFromPlace({pos_room_store, 202, 0})->GetItemCount(), 7);
    EXPECT_NE(copy.GetEquipment(13), nullptr);
    EXPECT_EQ(SaveBlob(copy), blob) << "save, load, save";
}

// The body keeps the hide mask: the blob writes the body's whole mask and gives it to the body
// of the list it is loaded into, whose parts above 23 are no figure parts.
TEST_F(ItemListTest, TheHideMaskTravelsFromBodyToBody) {
    // Bit 3 is a figure part and bit 30 is not. The mask is stored and returned whole, while
    // ChkHideFigure below answers false for the bit outside the figure parts.
    const uint32_t mask = 1u << 3 | 1u << 30;
    m_P->body->SetUnValueBuffVal(0, int32_t(mask));
    const std::vector<uint8_t> blob = SaveBlob(List());
    uint32_t saved = 0;
    memcpy(&saved, blob.data() + 22, 4);
    EXPECT_EQ(saved, mask);

    TestPlayer& other = NewPlayer();
    other.body->SetType(npc_type_player);
    SPlayerItemList& copy = other.player->GetItemList();
    ASSERT_EQ(SItemTransHelper().LoadAllItemData(copy, blob.data(), uint32_t(blob.size())), blob.size());
    EXPECT_EQ(copy.GetHideFigureMask(), mask);
    EXPECT_TRUE(other.body->ChkHideFigure(3));
    EXPECT_FALSE(other.body->ChkHideFigure(30));
    // With the body taken away the list has nothing to read the mask from and answers 0, which
    // shows that it keeps no copy of its own. The body is bound again afterwards.
    other.player->SetNpcIndex(-1);
    EXPECT_EQ(copy.GetHideFigureMask(), 0u) << "without a body";
    other.player->SetNpcIndex(other.body->GetIndex());
}

TEST_F(ItemListTest, BadBlobsFailWholeAndKeepNothing) {
    ASSERT_TRUE(Place(kRedPotion, 7, {pos_room_itembox, 4, 0}));
    ASSERT_TRUE(Place(kIronSword, 1, {pos_room_itembox, 5, 0}));
    const std::vector<uint8_t> blob = SaveBlob(List());
    ASSERT_FALSE(blob.empty());
    // Counted after the good items exist, so that every failed load can be measured against it: an
    // item left behind by the load would raise the number.
    const int32_t live = LiveCount();
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } bad[] = {
        {"four trailing bytes",
         [&] {
             auto b = blob;
             b.insert(b.end(), 4, 0);
             return b;
         }()},
        {"a place cut short", std::vector<uint8_t>(blob.begin(), blob.end() - 1)},
        {"a version 0 record",
         [&] {
             auto b = std::vector<uint8_t>(blob.begin(), blob.begin() + kItemHeaderSize);
             b.insert(b.end(), {0, 0, 1, 0, 0, 0, 0});
             return b;
         }()},
        {"a free saved place that cannot take the item",
         [&] {
             auto b = blob;
             // A place starts with its position byte and the cell follows, hence the + 1. Cell 200
             // lies outside the 100 cells of the box. This fails the whole load, whereas a cell
             // that is merely taken already is repaired by finding another.
             b[kItemHeaderSize + kItemRecordSize + 1] = 200;  // cell 200 of the item box
             return b;
         }()},
    };
    for (const auto& c : bad) {
        TestPlayer& other = NewPlayer();
        SPlayerItemList& list = other.player->GetItemList();
        EXPECT_EQ(SItemTransHelper().LoadAllItemData(list, c.bytes.data(), uint32_t(c.bytes.size())), 0u)
            << c.what;
        EXPECT_TRUE(list.GetItems().empty()) << c.what;
        EXPECT_EQ(LiveCount(), live) << c.what << ": what it placed is destroyed";
    }
}

TEST_F(ItemListTest, LoadingRepairsDoubledCellsCountsAndSaleTimes) {
    ASSERT_TRUE(Place(kRedPotion, 7, {pos_room_itembox, 4, 0}));
    ASSERT_TRUE(Place(kIronSword, 1, {pos_room_itembox, 5, 0}));
    ASSERT_TRUE(Place(kBluePotion, 3, {pos_room_itembox, 6, 0}));
    std::vector<uint8_t> blob = SaveBlob(List());
    const size_t entry = kItemRecordSize + kItemPlaceSize;
    uint8_t* second = blob.data() + kItemHeaderSize + entry;
    // Records are saved in id order, so the second is the sword and the third the blue potions.
    second[kItemRecordSize + 1] = 4;  // the sword claims the potion's cell
    uint8_t* third = second + entry;
    int16_t tooMany = 21;  // above the stack of 20
    memcpy(third + offsetof(SItemTransferDataV3, count), &tooMany, 2);
    uint32_t future = SUnixTimeStamp() + 5000;
    // A sale time ahead of the clock must not survive the load: it is brought down to the present,
    // as the comparison with the current time below shows.
    memcpy(blob.data() + kItemHeaderSize + offsetof(SItemTransferDataV3, saleTime), &future, 4);
    memset(blob.data(), 0, 4);  // a version 0 header of 22 bytes...
    // The header is shortened last, because the edits above reach the records through offsets from
    // the longer header and through pointers into the blob that the erase would leave pointing at
    // shifted bytes.
    blob.erase(blob.begin() + kItemHeaderV0Size, blob.begin() + kItemHeaderSize);  // ...without the mask

    TestPlayer& other = NewPlayer();
    SPlayerItemList& copy = other.player->GetItemList();
    // The full size is answered although a record was skipped and another re-placed: these repairs
    // do not count as failures.
    ASSERT_EQ(SItemTransHelper().LoadAllItemData(copy, blob.data(), uint32_t(blob.size())), blob.size());
    ASSERT_EQ(copy.GetItems().size(), 2u) << "the stack over its limit is skipped";
    EXPECT_EQ(copy.GetItemFromPlace({pos_room_itembox, 4, 0})->GetTemplateId(), kRedPotion);
    SItem* sword = copy.FindInItemBox(0, 12, 1, 1);
    ASSERT_NE(sword, nullptr);
    // The potion came first and keeps cell 4, so the sword that claims the same cell goes to the
    // first free one, which is 0.
    EXPECT_EQ(copy.GetItemUIPosByID(sword->GetID()), 0) << "re-placed at the first free cell";
    EXPECT_LE(uint32_t(copy.FindInItemBox(1, 1, 1, 1)->GetAutoSyncAttr(itemattr_extval)), SUnixTimeStamp());
    EXPECT_EQ(copy.GetHideFigureMask(), 0u);
}

TEST_F(ItemListTest, TheRoleRecordAndTheItemCounts) {
    zortest::SRecordingProc db;
    m_Core.SetDBProcs(&db, nullptr);
    ASSERT_TRUE(Place(kRedPotion, 7, {pos_room_itembox, 4, 0}));
    ASSERT_TRUE(Place(kRedPotion, 5, {pos_room_store, 4, 0}));
    ASSERT_TRUE(Place(kIronSword, 1, {pos_equip, 13, 0}));
    ASSERT_TRUE(List().Save(nullptr, 0));
    // One save makes six calls: three role records, the clearing of the old item counts and one
    // count for each template held. The clearing has to come before the counts, or it would wipe
    // them.
    ASSERT_EQ(db.calls.size(), 6u);
    EXPECT_EQ(db.calls[0].rfind("SetRoleData('p','ItemList','", 0), 0u);
    EXPECT_EQ(db.calls[1].rfind("SetRoleData('p','EquipSuit','", 0), 0u);
    EXPECT_EQ(db.calls[2].rfind("SetRoleData('p','Figure','", 0), 0u);
    EXPECT_EQ(db.calls[3], "ClearItemCount('p')");
    // Counts are summed by template over the rooms, so the 7 in the item box and the 5 in the
    // store are written once as 12.
    EXPECT_EQ(db.calls[4], "SetItemCount('p',1,1,1,1,12)");
    EXPECT_EQ(db.calls[5], "SetItemCount('p',0,12,1,1,1)");

    // The read answer: the record builds the list; a failed read or a short record leaves
    // it unloaded, and an unloaded list writes nothing.
    const std::vector<uint8_t> blob = SaveBlob(List());
    TestPlayer& other = NewPlayer();
    SPlayerItemList& copy = other.player->GetItemList();
    db.calls.clear();
    // Refusing to save an unloaded list keeps its empty state from being written over a stored
    // record that has not been read yet.
    EXPECT_FALSE(copy.Save(nullptr, 0));
    EXPECT_TRUE(db.calls.empty());
    playertest::SFakeResult failed;
    failed.retCode = 0;
    EXPECT_FALSE(copy.OnLoadRet(&failed));
    playertest::SFakeResult shortRecord;
    shortRecord.rows = {{std::string(blob.begin(), blob.end() - 1)}};
    EXPECT_FALSE(copy.OnLoadRet(&shortRecord));
    // A failed answer does not use up the load: the list stays unloaded and empty, and the good
    // record below is still accepted.
    EXPECT_FALSE(copy.IsLoaded());
    EXPECT_TRUE(copy.GetItems().empty());
    playertest::SFakeResult record;
    record.rows = {{std::string(blob.begin(), blob.end())}};
    ASSERT_TRUE(copy.OnLoadRet(&record));
    EXPECT_EQ(copy.CountItem(kRedPotion), 12);
    m_Core.SetDBProcs(nullptr, nullptr);
}

TEST_F(ItemListTest, UsingAPotionStartsItsGroupCooldownAndRemovesTheLastOne) {
    const uint32_t id = AddNew(kRedPotion, 2);  // group 1, cooldown 1000 ms
    ASSERT_NE(id, 0u);
    // Builds a use request: the kind in byte 0 and the item id in bytes 1 to 4. The buffer is
    // larger than the 13 bytes of a valid request, so a false length of 14 still stays inside it.
    const auto request = [&](uint32_t item, int32_t length) {
        uint8_t msg[16] = {12};
        memcpy(msg + 1, &item, 4);
        List().ProcessUseItem(msg, length);
    };
    Sent().clear();
    request(id, 12);
    request(id, 14);
    EXPECT_TRUE(Sent().empty()) << "a request of another length is ignored";
    request(id, 13);
    EXPECT_EQ(List().SearchID(id)->GetItemCount(), 1);
    EXPECT_TRUE(List().IsGroupCoolDown(1));
    // The cooldown message carries 0 for a start, the group in four bytes and the time in four,
    // low byte first: E8 03 is 0x3E8, the 1000 ms of the group.
    EXPECT_EQ(Sent().back(), actortest::Bytes({0x7B, 0, 1, 0, 0, 0, 0xE8, 3, 0, 0}));
    request(id, 13);
    EXPECT_EQ(List().SearchID(id)->GetItemCount(), 1) << "the group is cooling down";
    List().DelGroupCoolDown(1);
    EXPECT_FALSE(List().IsGroupCoolDown(1));
    const int32_t live = LiveCount();
    Sent().clear();
    request(id, 13);
    EXPECT_EQ(List().SearchID(id), nullptr);
    EXPECT_EQ(LiveCount(), live - 1) << "the spent stack is destroyed";
    // The expected bytes carry the two low bytes of the id and zeros above them, which is enough
    // while ids stay below 65536.
    const std::string removal = actortest::Bytes({0x6A, int(id & 255), int(id >> 8 & 255), 0, 0, 1});
    EXPECT_NE(std::find(Sent().begin(), Sent().end(), removal), Sent().end()) << "removed with cost reason 1";
    List().SyncGroupCDDel(1);
    // The same message ends a cooldown when its second byte is 1, with the time left at zero.
    EXPECT_EQ(Sent().back(), actortest::Bytes({0x7B, 1, 1, 0, 0, 0, 0, 0, 0, 0}));

    // By template: the least durable item-box stack, unless skipped.
    const uint32_t more = AddNew(kRedPotion, 3);
    // The use of the last potion started the group's cooldown again. It is cleared so that the
    // refusal below comes from the skip argument and not from the cooldown.
    List().DelGroupCoolDown(1);
    List().UseItemInCondition(1, 1, 1, 1, 0, 1);
    EXPECT_EQ(List().SearchID(more)->GetItemCount(), 3) << "skipped";
    List().UseItemInCondition(1, 1, 1, 1, 0, 0);
    EXPECT_EQ(List().SearchID(more)->GetItemCount(), 2);

    // Only the item box and the task box are used from.
    ASSERT_TRUE(Place(kRedPotion, 3, {pos_room_store, 0, 0}));
    const SItem* stored = List().GetItemFromPlace({pos_room_store, 0, 0});
    ASSERT_NE(stored, nullptr);
    request(stored->GetID(), 13);
    EXPECT_EQ(stored->GetItemCount(), 3);
}

// A potion that takes two seconds to use, written over the sample's medicines.
class DelayedUseTest : public ItemListTest {
protected:
    void SetUp() override {
        // The table must be written before the base SetUp builds the world from it. Its one row
        // has the template id 1, 1, 1, 1, so the tests still reach the tonic through kRedPotion.
        ASSERT_TRUE(zortest::WriteFile(
            "./settings/item/medicine.txt",
            ItemTemplates({{"item_attr_name", "item_attr_general", "item_attr_detail", "item_attr_particualr",
                            "item_attr_level", "item_attr_statck", "item_attr_actiontime", "item_attr_reqpro",
                            "item_attr_lvreq"},
                           {"1", "1", "1", "1", "1", "1", "1", "1", "1"},
                           {"Slow Tonic", "1", "1", "1", "1", "20", "2000", "1.1.1.1", "1"}})));
        ItemListTest::SetUp();
    }
};

TEST_F(DelayedUseTest, AnItemWithAUseTimeIsUsedWhenTheDelayedActionEnds) {
    SWPlayerActionDelayer& delayer = m_P->player->GetActionDelayer();
    delayer.Init(m_P->player->GetIndex());
    // Active gives the delayer its clock, and the use begins at the last time given: 1000 + 2000
    // ends at 3000, so nothing is spent at 2000 and one unit is at 3100.
    delayer.Active(1000);
    const uint32_t id = AddNew(kRedPotion, 2);
    ASSERT_NE(id, 0u);
    Sent().clear();
    ASSERT_TRUE(List().EatMecidine(id, 0, 7));
    EXPECT_EQ(List().SearchID(id)->GetItemCount(), 2) << "not yet";
    // The bytes D0 07 are 0x7D0, the 2000 ms of the use time, low byte first. The player is told
    // the length at once, while the count stays as it was.
    EXPECT_EQ(Sent(), std::vector<std::string>{actortest::Bytes({14, 0, 0xD0, 7, 0, 0, 3})});
    EXPECT_EQ(delayer.GetForeground().GetParam(1), int32_t(id));
    EXPECT_EQ(delayer.GetForeground().GetParam(3), -1) << "the use that waited passes -1";
    delayer.Active(2000);
    EXPECT_EQ(List().SearchID(id)->GetItemCount(), 2);
    delayer.Active(3100);
    EXPECT_EQ(List().SearchID(id)->GetItemCount(), 1) << "used when the time is up";
    EXPECT_FALSE(List().DirectEatMecidine(12345, 0, -1)) << "no such item";
    // Moved into the store while the use waited: not used there.
    ASSERT_TRUE(List().EatMecidine(id, 0, 0));
    // The pointer is taken before Remove, because SearchID cannot find the item while it is out of
    // the list; it goes back in by its pool index.
    SItem* tonic = List().SearchID(id);
    ASSERT_TRUE(List().Remove(id, 0));
    ASSERT_TRUE(List().DoAdd(tonic->GetPoolIndex(), {pos_room_store, 0, 0}, item_gain_type_init, nullptr, 1));
    // The second use began at 3100 and ends at 5100, so the delayed action has run out by now. The
    // place is checked at the end of the wait as well as at its start, and the count stays 1.
    delayer.Active(5200);
    EXPECT_EQ(tonic->GetItemCount(), 1);
}

}  // namespace
