// The sell box: room for one more sale, expiry of old sales, and the buy-back price and checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item/tests/zor_itemworld.h"
#include "item/zor_itemcfg.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "server/zor_servercore.h"
#include "tests/support/zor_fakeresult.h"

namespace {

using namespace itemtest;

constexpr int kBuybackFixKey = 7;       // ItemCommonVar item_buyback_fix
constexpr int kBuybackOvertimeKey = 8;  // ItemCommonVar item_buyback_overtime

// Each test gets a fresh player whose item list has loaded an empty result, so the sell box holds
// just what Sold puts there. Two settings rule the sums: a price ratio of 12000 parts in 10000,
// and an age limit of 3600 seconds.
class SellBoxTest : public ItemWorld {
protected:
    void SetUp() override {
        ItemWorld::SetUp();
        SGetItemCfg()->SetInt(kItemCommonVar, kBuybackFixKey, 12000);
        SGetItemCfg()->SetInt(kItemCommonVar, kBuybackOvertimeKey, 3600);
        m_P = &NewPlayer();
        List().Init(m_P->player->GetIndex());
        playertest::SFakeResult empty;
        ASSERT_TRUE(List().OnLoadRet(&empty));
    }
    void TearDown() override {
        // Unit runs before the base teardown, because List() reaches the item list through the
        // player that the base world owns.
        List().Unit();
        ItemWorld::TearDown();
    }
    SPlayerItemList& List() { return m_P->player->GetItemList(); }
    // A sold item in cell x: its id.
    uint32_t Sold(int32_t x, int32_t price, uint32_t time, int32_t count = 1,
                  const SItemTemplateId& id = kRedPotion) {
        // The price and the sale time, kept in itemattr_extval, are set before DoAdd, so the item
        // is complete when it enters the box. A result of 0 means that the item could not be made
        // or that the cell refused it.
        SItem* item = Make(id, count);
        if (item == nullptr) return 0;
        item->SetAttrNoSync(itemattr_sellprice, price);
        item->SetAttrNoSync(itemattr_extval, int32_t(time));
        return List().DoAdd(item->GetPoolIndex(), {pos_room_sellbox, x, 0}, item_gain_type_init, nullptr, 1)
                   ? item->GetID()
                   : 0;
    }
    // The ids and cost reasons of the 0x6A messages since the last look.
    std::vector<std::pair<uint32_t, int>> Removed() {
        // A removal message is six bytes: the kind 0x6A, four bytes of item id and one of reason.
        // The id is copied with memcpy as it starts at the odd offset 1. Clearing the connection
        // afterwards makes the next call report new removals alone.
        std::vector<std::pair<uint32_t, int>> out;
        for (const std::string& msg : m_P->connection.sent) {
            if (msg.size() == 6 && uint8_t(msg[0]) == 0x6A) {
                uint32_t id;
                memcpy(&id, msg.data() + 1, 4);
                out.emplace_back(id, uint8_t(msg[5]));
            }
        }
        m_P->connection.sent.clear();
        return out;
    }

    TestPlayer* m_P = nullptr;
};

TEST_F(SellBoxTest, AFullBoxGivesUpItsEarliestSale) {
    std::vector<uint32_t> ids;
    // Cell 6 gets the time 5000 - 4000 = 1000, while the others run from 5000 down to 4991. The
    // earliest sale thus lies mid-box, so removing the first or the last cell would be noticed.
    for (int32_t x = 0; x < 10; ++x) ids.push_back(Sold(x, 10, 5000 - uint32_t(x == 6 ? 4000 : x)));
    EXPECT_TRUE(List().ChkSellSpace());
    EXPECT_EQ(Removed(), (std::vector<std::pair<uint32_t, int>>{{ids[6], 0}}));
    EXPECT_EQ(List().GetRoomSize(room_sellbox, item_roomsize_emptysize), 1);
    EXPECT_TRUE(List().ChkSellSpace()) << "a free cell is enough";
    EXPECT_TRUE(Removed().empty());
}

TEST_F(SellBoxTest, SalesOlderThanTheLimitExpire) {
    const uint32_t now = uint32_t(SUnixTimeStamp());
    // At 3700 seconds the sale is 100 past the limit, and the other is far inside it, so a clock
    // tick during the test changes neither result.
    const uint32_t old = Sold(0, 10, now - 3700);
    const uint32_t recent = Sold(1, 10, now - 60);
    EXPECT_TRUE(List().ChkSellOvertime());
    EXPECT_EQ(Removed(), (std::vector<std::pair<uint32_t, int>>{{old, 189}}));
    EXPECT_NE(List().SearchID(recent), nullptr);
}

TEST_F(SellBoxTest, BuyBackPricesAndChecks) {
    const uint32_t now = uint32_t(SUnixTimeStamp());
    const uint32_t pair = Sold(0, 50, now, 2);
    const uint32_t dear = Sold(1, 2000000000, now);
    // This stack has the same count and sell price as the first one but goes in through Add,
    // without a sell box position, so its place alone explains the refusal below.
    const uint32_t kept = [&] {
        SItem* item = Make(kRedPotion, 2);
        item->SetAttrNoSync(itemattr_sellprice, 50);
        return List().Add(item->GetPoolIndex(), item_gain_type_gain, nullptr) ? item->GetID() : 0u;
    }();
    ASSERT_TRUE(pair && dear && kept);
    // 50 * 12000 / 10000 = 60 for one unit; the stack's count of 2 plays no part here.
    EXPECT_EQ(List().CalcBuyBackPrice(pair), 60);
    EXPECT_EQ(List().CalcBuyBackPrice(dear), 2000000000) << "2,400,000,000 in 64 bits, capped";
    EXPECT_EQ(SPlayerItemList::CalcBuyBackSinglePrice(nullptr), 0);
    List().SetRoomBindMoney(room_itembox, 120);
    const struct {
        const char* what;
        uint32_t id;
        int32_t count, bound;
        bool can;
        int32_t price;
    } cases[] = {
        {"both of the stack", pair, 2, 120, true, 120},
        {"three of a stack of two", pair, 3, 120, false, 60},
        {"no count", pair, 0, 120, false, 60},
        {"bound money one short", pair, 2, 119, false, 120},
        {"not in the sell box", kept, 1, 120, false, 0},
        {"unknown", 999, 1, 120, false, 0},
        {"a capped price beyond the money", dear, 1, 2000000000, true, 2000000000},
    };
    for (const auto& c : cases) {
        List().SetRoomBindMoney(room_itembox, c.bound);
        // The -1 shows that the call writes a price even when it refuses. A bad count leaves the
        // price of one unit, 60; too little money still gives the full 60 * 2 = 120; an item that
        // is unknown or outside the sell box gives 0.
        int32_t price = -1;
        EXPECT_EQ(List().ChkCanBuyBack(c.id, c.count, price), c.can) << c.what;
        EXPECT_EQ(price, c.price) << c.what;
    }
}

}  // namespace
