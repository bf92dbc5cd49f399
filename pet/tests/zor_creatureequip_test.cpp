// The active pet's equipment through the item move messages: an item moved from the item box
// onto a pet slot is worn by the active pet (refused without one, below the pet equipment level
// and while the pet is locked), a second item of the slot swaps with it, a move back to the box
// takes it off; the set the pet wears counts for its owner's armour-set statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "item/zor_item.h"
#include "itemlist/zor_itempos.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/tests/zor_rideworld.h"
#include "pet/zor_creature.h"
#include "runtime/zor_bytecodec.h"
#include "tests/support/zor_testfile.h"

namespace {

constexpr SItemTemplateId kBell{0, 30, 1, 1};   // pet slot 3, a piece of the sample's wolf set
constexpr SItemTemplateId kCharm{0, 30, 2, 1};  // pet slot 3, no set
constexpr int32_t kBellSlot = 3;
constexpr uint32_t kSetOnePiece = 10;  // the wolf set's one-piece status
constexpr uint8_t kMoveFamily = 13;
using ridetest::kBox;

class CreatureEquipTest : public ridetest::RideWorld {
protected:
    void SetUp() override {
        // The sample's Pet Bell, of armour category 1 (the wolf set), and a Pet Charm beside it.
        zortest::STabRows rows = zortest::ReadTab("./settings/item/ctadorn.txt");
        ASSERT_EQ(rows.size(), 3u);
        const size_t set = zortest::TabColumn(rows[0], "item_attr_armorset_id");
        const size_t particular = zortest::TabColumn(rows[0], "item_attr_particualr");
        ASSERT_LT(set, rows[2].size());
        ASSERT_LT(particular, rows[2].size());
        ASSERT_EQ(rows[2][0], "Pet Bell");
        rows[2][set] = "1";
        std::vector<std::string> charm = rows[2];
        charm[0] = "Pet Charm";
        charm[particular] = "2";
        charm[set] = "0";
        rows.push_back(charm);
        ASSERT_TRUE(zortest::WriteTab("./settings/item/ctadorn.txt", rows));
        RideWorld::SetUp();
        if (HasFatalFailure()) return;
        // The fixture's soul status shares the one-piece status's group and outranks it.
        SGetCreatureCfg()->SetInt(kCrtCommonVar, kCrtSoulStatus, 0);
    }
    SPlayerItemList& Items() { return Player().GetItemList(); }
    // A new item in the item box; null when it could not be given.
    SItem* Give(const SItemTemplateId& id) {
        if (!Player().SysAddItem(id.genre, id.detailType, id.particular, id.level, 1, 12, 12, 0, 0, 0, 0, -1,
                                 -1, -1))
            return nullptr;
        for (int32_t x = Items().GetRoom(room_itembox)->GetActiveSize() - 1; x >= 0; --x) {
            SItem* item = Items().GetItemFromPlace({pos_room_itembox, x, 0});
            if (item != nullptr && item->GetTemplateId() == id) return item;
        }
        return nullptr;
    }
    // The client's move request of family 13.
    void Move(SItemPos src, SItemPos dst) {
        uint8_t msg[11];
        SByteWriter out(msg, sizeof msg);
        out.U8(kMoveFamily).U8(uint8_t(src.pos)).I16(int16_t(src.x)).I16(int16_t(src.y));
        out.U8(uint8_t(dst.pos)).I16(int16_t(dst.x)).I16(int16_t(dst.y));
        Items().ProcessMoveItem(msg, int32_t(sizeof msg));
    }
    static SItemPos Cell(const SItem* item, const SPlayerItemList& items) {
        for (int32_t x = 0; x < kBox; ++x) {
            if (items.GetItemFromPlace({pos_room_itembox, x, 0}) == item) return {pos_room_itembox, x, 0};
        }
        return {-1, -1, -1};
    }
    bool Has(uint32_t status) { return Body().GetStatusList().IsHaveStatusByTemplateID(status); }
};

TEST_F(CreatureEquipTest, TheActivePetWearsSwapsAndTakesOffItsSlot) {
    SItem* bell = Give(kBell);
    SItem* charm = Give(kCharm);
    ASSERT_NE(bell, nullptr);
    ASSERT_NE(charm, nullptr);
    const SItemPos bellCell = Cell(bell, Items());
    const SItemPos toPet{pos_creature_equip, -1, 0};

    Move(bellCell, toPet);
    EXPECT_EQ(Items().GetItemFromPlace(bellCell), bell) << "no active pet: no slot takes it";
    EXPECT_EQ(Items().GetCrtEquipCount(), 0);

    SCreature* pet = Pets().Add(1, 0, -1);
    ASSERT_NE(pet, nullptr);
    ASSERT_EQ(pet->GetUnaryAttr(creature_ua_state), creature_state_guard);
    Move(bellCell, toPet);
    EXPECT_EQ(Items().GetItemFromPlace(bellCell), bell) << "below equip_enablelv 10: a reload would drop it";
    pet->SetLv(10);
    pet->Lock();
    Move(bellCell, toPet);
    EXPECT_EQ(Items().GetItemFromPlace(bellCell), bell) << "a locked pet, as in a trade offer";
    pet->Unlock();
    Move(bellCell, toPet);
    EXPECT_EQ(pet->GetEquip(kBellSlot), bell->GetPoolIndex()) << "the open part is the item's";
    EXPECT_EQ(Items().GetItemFromPlace(bellCell), nullptr);
    EXPECT_EQ(Items().GetCrtEquipCount(), 1);
    EXPECT_NE(bell->IsEnabled(), 0) << "worn by a guarding pet";
    EXPECT_TRUE(Has(kSetOnePiece)) << "the guard pet's set counts for its owner";

    const SItemPos charmCell = Cell(charm, Items());
    Move(charmCell, {pos_creature_equip, kBellSlot, 0});
    EXPECT_EQ(pet->GetEquip(kBellSlot), charm->GetPoolIndex());
    EXPECT_EQ(Items().GetItemFromPlace(charmCell), bell) << "the worn item takes the freed cell";
    EXPECT_EQ(bell->IsEnabled(), 0);
    EXPECT_EQ(Items().GetCrtEquipCount(), 1);
    EXPECT_FALSE(Has(kSetOnePiece));

    const SItemPos free{pos_room_itembox, kBox - 1, 0};
    ASSERT_EQ(Items().GetItemFromPlace(free), nullptr);
    Move({pos_creature_equip, kBellSlot, 0}, free);
    EXPECT_EQ(pet->GetEquip(kBellSlot), -1);
    EXPECT_EQ(Items().GetItemFromPlace(free), charm);
    EXPECT_EQ(charm->IsEnabled(), 0);
    EXPECT_EQ(Items().GetCrtEquipCount(), 0);

    Move({pos_creature_equip, kBellSlot, 0}, free);  // an empty slot: nothing to take off
    EXPECT_EQ(Items().GetItemFromPlace(free), charm);
}

TEST_F(CreatureEquipTest, TheSoulPetsSetCountsInItsOwnTable) {
    SCreature* guard = Pets().Add(1, 0, -1);
    SCreature* soul = Pets().Add(2, 0, -1);
    ASSERT_NE(soul, nullptr);
    guard->SetLv(10);
    SItem* bell = Give(kBell);
    ASSERT_NE(bell, nullptr);
    Move(Cell(bell, Items()), {pos_creature_equip, -1, 0});
    ASSERT_EQ(guard->GetEquip(kBellSlot), bell->GetPoolIndex());
    ASSERT_TRUE(Has(kSetOnePiece));
    // The other pet lends its soul, then takes the guard's place: the guard with its bell
    // becomes the soul pet, whose set still counts, in its own table.
    Body().SetLevel(61);
    ASSERT_EQ(Pets().SwitchGuardState(soul->GetId(), creature_state_soul, 1), 1);
    ASSERT_EQ(Pets().SwitchGuardState(soul->GetId(), creature_state_guard, 0), 1);
    ASSERT_EQ(guard->GetUnaryAttr(creature_ua_state), creature_state_soul);
    EXPECT_NE(bell->IsEnabled(), 0);
    EXPECT_TRUE(Has(kSetOnePiece));
}

}  // namespace
