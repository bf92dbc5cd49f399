// Wearing equipment: what a worn item adds to its body and takes away again, the paired
// parts of an open part, the statuses of the basic and armour-set monitors, and the item box
// moves, merges and bad requests of the move messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "actor/tests/zor_statusworld.h"
#include "actor/zor_compoundvar.h"
#include "actor/zor_npc.h"
#include "actor/zor_npcnumeric.h"
#include "item/tests/zor_itemworld.h"
#include "item/zor_itemtranshelper.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "tests/support/zor_fakeresult.h"

namespace {

using namespace itemtest;

// The sample's wolf set: one, two and three pieces give statuses 10, 14 and 12.
constexpr SItemTemplateId kWolfVest{0, 17, 1, 1};   // life limit (type 4) + 30
constexpr SItemTemplateId kWolfGuard{0, 18, 1, 1};  // defence (type 20) + 12, status 1, unbroken 4
constexpr SItemTemplateId kWolfBand{0, 19, 1, 1};   // mana limit (type 6) + 15, part 20 or 26
// The first three come from the number of set pieces worn, the last two from the guard itself.
constexpr uint32_t kSetOne = 10, kSetTwo = 14, kSetThree = 12, kGuardStatus = 1, kUnbroken = 4;
constexpr int32_t kPool = 200;
constexpr int kBoxInitSizeKey = 17;

// One player with a body and an empty item list. Items are made in the shared pool, put into item
// box cells and worn from there; the checks compare the body's attributes and statuses before and
// after.
class EquipTest : public statustest::StatusWorld {
protected:
    void SetUp() override {
        StatusWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The pool has to exist before any item is made, and its size limits how many one test can
        // hold at a time.
        ASSERT_TRUE(g_Items.Create(int32_t(sizeof(SItem)), kPool));
        SItemMgr::SetIDGen(1);
        // Written before the list is loaded, so that the item box gets its 40 cells from it.
        SGetPlayerCfg()->SetInt(kPlayerCommonVar, kBoxInitSizeKey, 40);
        m_P = &NewPlayer();
        List().Init(m_P->player->GetIndex());
        // A result without rows loads as the list of a player who has no items yet.
        playertest::SFakeResult empty;
        ASSERT_TRUE(List().OnLoadRet(&empty));
    }
    void TearDown() override {
        SReleaseItemPool();
        StatusWorld::TearDown();
    }
    // The item made here is in no list, so a test that does not put it into one gives it back with
    // DestoryItem.
    static SItem* Make(const SItemTemplateId& id, int32_t count) {
        return SGetLiveItem(SItemMgr::CreateItem(id, count, 0, ""));
    }
    SPlayerItemList& List() { return m_P->player->GetItemList(); }
    SNpc& Body() { return *m_P->body; }
    // A new item in item box cell x; its pool item.
    SItem* Put(const SItemTemplateId& id, int32_t x, int32_t count = 1) {
        SItem* item = Make(id, count);
        // Gives null if the item can't be made or the cell does not take it, so tests assert on
        // the result before using it.
        if (item == nullptr ||
            !List().DoAdd(item->GetPoolIndex(), {pos_room_itembox, x, 0}, item_gain_type_gain, nullptr, 1))
            return nullptr;
        return item;
    }
    // The appended value of an item attribute type on the body (the player's own by default).
    int32_t Attr(int type, SNpc* body = nullptr) {
        // Two attribute types share one entry: the even one is the added value, the odd one the
        // percentage. Type 20 reads entry 10 as an added value, and type 21 would read the same
        // entry as a percentage.
        return SNpcNumeric::m_GetAttr[size_t(type / 2)](
            body != nullptr ? *body : Body(), type % 2 == 0 ? compound_append_idx : compound_percent_idx);
    }
    bool Has(uint32_t status) { return Body().GetStatusList().FindStatusByTpltID(status) != nullptr; }
    std::vector<uint8_t> LastOfKind(uint8_t kind) {
        // Searched from the newest message back, so the last one of that kind is found; an empty
        // vector means none was sent.
        for (auto it = m_P->connection.sent.rbegin(); it != m_P->connection.sent.rend(); ++it) {
            if (!it->empty() && uint8_t((*it)[0]) == kind) return {it->begin(), it->end()};
        }
        return {};
    }
    // The layout is the family byte, then the source place with x and y, then the target place
    // with x and y: 11 bytes, with coordinates of 16 bits at 2, 4, 7 and 9.
    static std::vector<uint8_t> MoveMsg(uint8_t family, SItemPos src, SItemPos dst, int32_t count = 0) {
        std::vector<uint8_t> m{family, uint8_t(src.pos), 0, 0, 0, 0, uint8_t(dst.pos), 0, 0, 0, 0};
        const int16_t v[] = {int16_t(src.x), int16_t(src.y), int16_t(dst.x), int16_t(dst.y)};
        memcpy(&m[2], &v[0], 2);
        memcpy(&m[4], &v[1], 2);
        memcpy(&m[7], &v[2], 2);
        memcpy(&m[9], &v[3], 2);
        // A split also carries its count, lowest byte first, which makes 15 bytes; 3 becomes 3, 0,
        // 0, 0.
        if (family == 14) {
            for (int shift = 0; shift < 32; shift += 8) m.push_back(uint8_t(uint32_t(count) >> shift));
        }
        return m;
    }

    TestPlayer* m_P = nullptr;
};

TEST_F(EquipTest, WornItemsAddExactlyTheirAttributesAndTakeThemAwayAgain) {
    // The body may have values of its own, so the checks measure what is added to these.
    const int32_t life = Attr(4), defence = Attr(20);
    SItem* vest = Put(kWolfVest, 0);
    SItem* guard = Put(kWolfGuard, 1);
    ASSERT_NE(vest, nullptr);
    ASSERT_NE(guard, nullptr);
    // Part -1 leaves the choice to the list, which finds 18 for the vest and 19 for the guard.
    ASSERT_TRUE(List().Equip({pos_room_itembox, 0, 0}, -1));
    ASSERT_TRUE(List().Equip({pos_room_itembox, 1, 0}, -1));
    EXPECT_EQ(List().GetEquipment(18), vest);
    EXPECT_EQ(List().GetEquipment(19), guard);
    EXPECT_EQ(Attr(4), life + 30);
    EXPECT_EQ(Attr(20), defence + 12);
    const std::vector<uint8_t> moved = LastOfKind(0x6C);
    // The newest move message belongs to the guard, from cell 1 to part 19; the vest's came before
    // it.
    EXPECT_EQ(moved, (std::vector<uint8_t>{0x6C, pos_room_itembox, 1, 0, 0, pos_equip, 19, 0, 255}));

    // Switching on an item that is on must not add again, or the defence would rise by 24 and a
    // single switch-off would leave 12 behind.
    guard->Enable(1);  // on again: nothing more
    EXPECT_EQ(Attr(20), defence + 12);

    ASSERT_TRUE(List().UnEquip(19, {pos_room_itembox, 5, 0}));
    EXPECT_EQ(guard->IsEnabled(), 0u);
    EXPECT_EQ(Attr(20), defence);
    guard->Enable(0);  // off again: nothing more
    EXPECT_EQ(Attr(20), defence);
    // Taking off the guard leaves the vest's share alone.
    EXPECT_EQ(Attr(4), life + 30);
    EXPECT_EQ(List().GetItemFromPlace({pos_room_itembox, 5, 0}), guard);
}

// The saved list read back puts its worn items on as wearing them does: they are switched on and
// add their attributes to the body.
TEST_F(EquipTest, AListReadBackWearsItsEquipment) {
    ASSERT_NE(Put(kWolfVest, 0), nullptr);
    ASSERT_TRUE(List().Equip({pos_room_itembox, 0, 0}, -1));
    std::vector<uint8_t> blob(kItemBlobSize);
    // The buffer starts at the largest size and is cut to the length the save returns, so the
    // record holds no unused tail.
    blob.resize(SItemTransHelper().SaveAllItemData(List(), blob.data(), uint32_t(blob.size())));
    // A second player loads the record, so what appears on this body can come only from loading,
    // not from the earlier Equip.
    TestPlayer& other = NewPlayer();
    SPlayerItemList& copy = other.player->GetItemList();
    copy.Init(other.player->GetIndex());
    // Read before the load, because the load itself is what puts the vest on.
    const int32_t life = Attr(4, other.body);
    playertest::SFakeResult record;
    // Built from the range of bytes, so zeros inside the blob do not end the cell.
    record.rows = {{std::string(blob.begin(), blob.end())}};
    ASSERT_TRUE(copy.OnLoadRet(&record));
    SItem* worn = copy.GetEquipment(18);
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->IsEnabled(), 1u);
    EXPECT_EQ(Attr(4, other.body), life + 30);
}

TEST_F(EquipTest, ArmourSetStatusesGrowWithPiecesAndGoWithThem) {
    ASSERT_NE(Put(kWolfVest, 0), nullptr);
    ASSERT_NE(Put(kWolfGuard, 1), nullptr);
    ASSERT_NE(Put(kWolfBand, 2), nullptr);
    ASSERT_NE(Put(kWolfVest, 3), nullptr);
    struct Step {
        const char* what;
        SItemPos src;
        int32_t part;  // -1 takes off into src; -2 and -3 below
        bool one, two, three;
    };
    // The steps run in order on the same list. The pieces that count are 1, 1, 2, 3, 2 and 1, and
    // a higher count keeps the statuses of the lower ones: three pieces give all three.
    const Step steps[] = {
        {"one piece", {pos_room_itembox, 0, 0}, 18, true, false, false},
        {"a second of the same category counts once", {pos_room_itembox, 3, 0}, -2, true, false, false},
        {"two pieces", {pos_room_itembox, 1, 0}, 19, true, true, false},
        {"three pieces", {pos_room_itembox, 2, 0}, 20, true, true, true},
        {"one taken off", {pos_room_itembox, 9, 0}, -1, true, true, false},
        {"a broken piece is switched off and stops counting", {}, -3, true, false, false},
    };
    for (const Step& s : steps) {
        if (s.part == -3) {
            // Durability 0 by itself is not the whole step: ChkEquips then finds the broken vest
            // and switches it off, which leaves the guard as the only counting piece.
            List().GetEquipment(18)->ChgDurability(0);
            List().ChkEquips();
        } else if (s.part == -2) {
            // Reports a change from nothing to nothing, which must neither add a status nor drop
            // the one already there.
            List().OnEquipChanged(0, 0);  // unchanged equipment changes nothing
        } else if (s.part >= 0) {
            ASSERT_TRUE(List().Equip(s.src, s.part)) << s.what;
        } else {
            ASSERT_TRUE(List().UnEquip(20, s.src)) << s.what;
        }
        EXPECT_EQ(Has(kSetOne), s.one) << s.what;
        EXPECT_EQ(Has(kSetTwo), s.two) << s.what;
        EXPECT_EQ(Has(kSetThree), s.three) << s.what;
    }
}

TEST_F(EquipTest, ABrokenItemKeepsOnlyItsUnbrokenStatus) {
    SItem* guard = Put(kWolfGuard, 0);
    ASSERT_NE(guard, nullptr);
    ASSERT_TRUE(List().Equip({pos_room_itembox, 0, 0}, -1));
    EXPECT_TRUE(Has(kUnbroken));
    EXPECT_TRUE(Has(kGuardStatus));
    guard->ChgDurability(0);
    // The pass over the worn items acts on the new durability: it switches the guard off, though
    // the guard stays in its part.
    List().ChkEquips();
    EXPECT_EQ(guard->IsEnabled(), 0u);
    EXPECT_TRUE(Has(kUnbroken));
    EXPECT_FALSE(Has(kGuardStatus));
    // Full durability and another pass switch the guard on again, without taking it off and
    // putting it back on.
    guard->ChgDurability(guard->GetMaxDurability());
    List().ChkEquips();
    EXPECT_EQ(guard->IsEnabled(), 1u);
    EXPECT_TRUE(Has(kGuardStatus));
}

TEST_F(EquipTest, AnOpenPartFillsThePairedPartThenReplacesTheLesserItem) {
    SItem* first = Put(kWolfBand, 0);
    SItem* second = Put(kWolfBand, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(List().Equip({pos_room_itembox, 0, 0}, -1));
    // Part 20 is taken by now, so the second band goes to the paired part 26.
    ASSERT_TRUE(List().Equip({pos_room_itembox, 1, 0}, -1));
    EXPECT_EQ(List().GetEquipment(20), first);
    EXPECT_EQ(List().GetEquipment(26), second);
    struct Case {
        const char* what;
        int32_t colour20, colour26;
        int32_t replaced;
    };
    // Both parts are full from here on, so each new band has to replace one. The lower colour
    // gives way, and equal items give way in part 20.
    const Case cases[] = {
        {"equal colour and worth: part 20", 2, 2, 20},
        {"a lower colour in 20: part 20", 1, 3, 20},
        {"a higher colour in 20: part 26", 4, 3, 26},
    };
    int32_t cell = 2;
    for (const Case& c : cases) {
        // Colours are set afresh for each case, because one of the two parts holds the band that
        // the case before put on.
        List().GetEquipment(20)->SetColor(c.colour20);
        List().GetEquipment(26)->SetColor(c.colour26);
        SItem* next = Put(kWolfBand, cell);
        ASSERT_NE(next, nullptr) << c.what;
        ASSERT_TRUE(List().Equip({pos_room_itembox, cell, 0}, -1)) << c.what;
        EXPECT_EQ(List().GetEquipment(c.replaced), next) << c.what;
        // The next band gets a fresh cell, as the one just used may hold the item that was
        // replaced.
        ++cell;
    }
}

TEST_F(EquipTest, MovesMergeStacksAndIgnoreBadRequests) {
    SItem* moving = Put(kRedPotion, 0, 15);
    SItem* target = Put(kRedPotion, 1, 12);
    ASSERT_NE(moving, nullptr);
    ASSERT_NE(target, nullptr);
    const SItemPos a{pos_room_itembox, 0, 0}, b{pos_room_itembox, 1, 0};
    struct Bad {
        const char* why;
        std::vector<uint8_t> msg;
    };
    // The length has to match exactly: 10 and 12 bytes are both refused where 11 are right.
    std::vector<uint8_t> shortMove = MoveMsg(13, a, b);
    shortMove.pop_back();
    std::vector<uint8_t> longMove = MoveMsg(13, a, b);
    longMove.push_back(0);
    // Each message breaks one rule. A split has to leave something behind, so 15 out of 15 is
    // refused.
    const Bad bad[] = {
        {"one byte short", shortMove},
        {"one byte long", longMove},
        {"the sell box as target", MoveMsg(13, a, {pos_room_sellbox, 0, 0})},
        {"a cell outside the box", MoveMsg(13, a, {pos_room_itembox, 500, 0})},
        {"an empty source cell", MoveMsg(13, {pos_room_itembox, 7, 0}, b)},
        {"an unknown place type", MoveMsg(13, {40, 0, 0}, b)},
        {"a split of the whole stack", MoveMsg(14, a, {pos_room_itembox, 3, 0}, 15)},
        {"a split into the task box", MoveMsg(14, a, {pos_room_taskbox, 0, 0}, 3)},
    };
    for (const Bad& c : bad) {
        // A refused request is not answered either, so the number of messages sent has to stay the
        // same.
        const size_t sent = m_P->connection.sent.size();
        // The family byte picks the handler, as 13 moves and 14 splits.
        if (c.msg[0] == 13)
            List().ProcessMoveItem(c.msg.data(), int32_t(c.msg.size()));
        else
            List().ProcessSplitItem(c.msg.data(), int32_t(c.msg.size()));
        EXPECT_EQ(m_P->connection.sent.size(), sent) << c.why;
        EXPECT_EQ(moving->GetItemCount(), 15) << c.why;
        EXPECT_EQ(target->GetItemCount(), 12) << c.why;
    }
    const std::vector<uint8_t> move = MoveMsg(13, a, b);
    List().ProcessMoveItem(move.data(), int32_t(move.size()));
    // 15 moved onto 12 makes 27; the target fills up to 20 and the other 7 stay in the source cell
    // as the same item.
    EXPECT_EQ(target->GetItemCount(), 20);
    EXPECT_EQ(moving->GetItemCount(), 7);
    EXPECT_EQ(List().GetItemFromPlace(a), moving);

    const std::vector<uint8_t> split = MoveMsg(14, a, {pos_room_itembox, 4, 0}, 3);
    List().ProcessSplitItem(split.data(), int32_t(split.size()));
    // The split takes 3 of the remaining 7 into a new stack.
    EXPECT_EQ(moving->GetItemCount(), 4);
    SItem* made = List().GetItemFromPlace({pos_room_itembox, 4, 0});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetItemCount(), 3);
    // The new stack is an item of its own, so it must not share the UUID of the one it was split
    // from.
    EXPECT_NE(std::string(made->GetUUID()), std::string(moving->GetUUID()));
}

TEST_F(EquipTest, InlaidItemsAddTheirShareWhileTheyAreIn) {
    SItem* vest = Put(kWolfVest, 0);
    // The band sits in the vest's slot and never in the item list, so the test has to give it back
    // itself.
    SItem* band = Make(kWolfBand, 1);
    ASSERT_NE(vest, nullptr);
    ASSERT_NE(band, nullptr);
    vest->GetSlots().SetSlotCount(1);
    ASSERT_TRUE(vest->GetSlots().SetInlay(0, band->GetPoolIndex()));
    int32_t sheet[item_append_attr_num] = {};
    // A value already in the sheet shows that the call adds to it: 5 + 30 = 35. The 15 of type 6
    // comes from the band.
    sheet[4] = 5;
    vest->GetEquipAttr(sheet);
    EXPECT_EQ(sheet[4], 35);  // added to what the sheet held
    EXPECT_EQ(sheet[6], 15);
    // Without a sheet the call still works out the values, which are then read from the item. The
    // appended value includes the inlaid band, the base value does not.
    vest->GetEquipAttr(nullptr);
    EXPECT_EQ(vest->GetAppendAttr(6), 15);
    EXPECT_EQ(vest->GetBaseAppendAttr(6, 0), 0);
    EXPECT_EQ(vest->GetBaseAppendAttr(118, 0), 0);

    const int32_t mana = Attr(6);
    ASSERT_TRUE(List().Equip({pos_room_itembox, 0, 0}, -1));
    EXPECT_EQ(Attr(6), mana + 15);
    // Taking the stone out: off, change, on again; its share goes.
    vest->Enable(0);
    // Done while the vest is off: the 15 was taken away with the band still in, and switching on
    // again adds the vest without it.
    ASSERT_TRUE(vest->GetSlots().DistilInlay(0));
    vest->Enable(1);
    EXPECT_EQ(Attr(6), mana);
    SItemMgr::DestoryItem(band->GetPoolIndex());
}

TEST_F(EquipTest, DressAddsItsSuitUpgradeGroupsFromTheirLevelUnlessItExpires) {
    // The sample's suit upgrade row of part 1 raises attribute group 1 (types 4 and 6) by
    // 2 x level + 5 from level 1.
    struct Case {
        const char* what;
        int32_t level;
        int32_t expiry;
        int32_t each;
    };
    // Level 3 gives 2 x 3 + 5 = 11 for both types. Level 0 lies below the row's first level, and
    // an expiry time rules the upgrade out at any level, so both give 0.
    const Case cases[] = {
        {"below the first level", 0, 0, 0},
        {"level 3", 3, 0, 11},
        {"level 3 with an expiry time", 3, 2000000000, 0},
    };
    for (const Case& c : cases) {
        SItem* cap = Make(kLeatherCap, 1);
        ASSERT_NE(cap, nullptr) << c.what;
        cap->SetAttrNoSync(itemattr_suitupgrade, c.level);
        cap->SetAttrNoSync(itemattr_overdate, c.expiry);
        // Zeroed for each case, so what it holds afterwards comes from this cap alone.
        int32_t sheet[item_append_attr_num] = {};
        cap->GetEquipAttr(sheet);
        EXPECT_EQ(sheet[4], c.each) << c.what;
        EXPECT_EQ(sheet[6], c.each) << c.what;
        // The cap was never put into a list, so each round returns its own to the pool.
        SItemMgr::DestoryItem(cap->GetPoolIndex());
    }
}

// A body that dies in a gaming instance wears the equipment of slots 17..27 by
// player_common_death_abrade thousandths of its durability; elsewhere it keeps it whole.
TEST_F(EquipTest, ADeathInAGamingInstanceWearsTheWornEquipment) {
    // 100 thousandths, so a tenth of the durability goes with such a death.
    SGetPlayerCfg()->SetInt(kPlayerCommonVar, kPlayerCommonDeathAbrade, 100);
    SItem* vest = Put(kWolfVest, 0);
    ASSERT_NE(vest, nullptr);
    ASSERT_TRUE(List().Equip({pos_room_itembox, 0, 0}, -1));
    ASSERT_EQ(List().GetEquipment(18), vest);
    const int32_t whole = vest->GetDurability();
    ASSERT_GT(whole, 0);
    struct Case {
        const char* what;
        uint32_t mapTemplate;
        bool worn;
    };
    // The field map comes first, so the vest is still whole when the gaming instance is reached.
    const Case cases[] = {{"a field map", 1, false}, {"a gaming instance", 2, true}};
    for (const Case& c : cases) {
        SMap* map = AddMap(c.mapTemplate);
        Place(&Body(), map, {100, 100, 0});
        // Read again for each case, so a loss is put down to the death that caused it.
        const int32_t before = vest->GetDurability();
        Body().SetLife(1);
        Body().KillSelf(nullptr);
        ASSERT_TRUE(Body().IsDead()) << c.what;
        EXPECT_EQ(vest->GetDurability() < before, c.worn) << c.what;
        // The body leaves the map, is revived and gets life back, so that the next case can place
        // it on another map and kill it again.
        map->RemoveNpc(Body().GetIndex(), Body().GetZoneIdx());
        Body().GetAction().ForceRevive();
        Body().SetLife(100);
    }
    // The loss outlasts the revival: coming back to life does not restore the durability.
    EXPECT_LT(vest->GetDurability(), whole);
}

}  // namespace
