// NPC shop trading through the client gate on the sample's shop 1: the availability list, a
// purchase in rounds of a stack, the server-wide stock of a limited row, the refresh spacing,
// sales into the sell box and buying back, repair, the shop style and the refusals; and the
// stock itself: takes only of what it holds, from many threads at once.
#include "itemlist/zor_playerbuysell.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "item/tests/zor_itemworld.h"
#include "itemlist/tests/zor_equipimprove.h"
#include "itemlist/zor_buysellshopmgr.h"
#include "itemlist/zor_globalbuysellmgr.h"
#include "league/zor_leaguecodes.h"
#include "server/zor_centercomm.h"
#include "social/zor_chatproto.h"

namespace {

using namespace itemtest;

// Sends alice's shop requests through the gate and checks money, items, server-wide stock and the
// raw bytes sent back. The row numbers below index the sample's shop 1 and have to agree with its
// settings file. Stock and price fixes sit in g_GBuysellMgr, which the players share and which
// outlives a test, so the fixture initialises it before each test and clears the fixes after. A
// shop has to be open before a row can be bought, and a refused request still returns true from
// the gate, so refusals show in unchanged money and stacks.
constexpr int32_t kPotionRow = 1;   // Red Potion at 10, unlimited
constexpr int32_t kLimitedRow = 2;  // Blue Potion at 15, one in stock
constexpr int32_t kSwordRow = 3;    // Iron Sword at 100
constexpr int32_t kSoldOutRow = 4;  // stock 0 from the start
constexpr int32_t kLevel8Row = 5;   // level column 8: no price

class BuySellTest : public EquipImprove {
protected:
    void SetUp() override {
        EquipImprove::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // set-up would go on with a half-built world.
        if (HasFatalFailure()) return;
        // Starts the stock afresh, so that the one Blue Potion sold in one test is there again for
        // the next.
        ASSERT_TRUE(g_GBuysellMgr.Init());
    }
    void TearDown() override {
        // A fix left behind would change the prices other tests count on, as the 5000 on the sword
        // halves its 100.
        for (int row = 1; row <= 5; ++row) g_GBuysellMgr.ModifyFix(1, row, SGlobalBuysellMgr::kNoFix);
        EquipImprove::TearDown();
    }
    SPlayerBuySell& Shop() { return m_A->GetBuySell(); }
    // The messages of that kind byte alice received since the last look.
    std::vector<std::string> Sent(uint8_t kind, coretest::SConnectionDouble& link) {
        // Reads without consuming: a second call gives the same messages again. Tests clear
        // link.sent themselves, and an unchanged count means that nothing new came.
        std::vector<std::string> out;
        for (const std::string& msg : link.sent)
            if (!msg.empty() && uint8_t(msg[0]) == kind) out.push_back(msg);
        return out;
    }
    // Looks only at alice's item box, so units lying in the sell box are not counted. One entry
    // per stack, in the order of the list.
    std::vector<int32_t> Stacks(const SItemTemplateId& id) {
        std::vector<int32_t> counts;
        for (const auto& [itemId, entry] : List().GetItems()) {
            const SItem* item = SGetLiveItem(entry.index);
            if (item != nullptr && item->GetTemplateId() == id && entry.pos.pos == pos_room_itembox)
                counts.push_back(item->GetItemCount());
        }
        return counts;
    }
};

TEST_F(BuySellTest, OpeningSendsTheRowsThatAreUnavailableOrRepriced) {
    // Fixes are in ten-thousandths of the price: 100 x 5000 / 10000 = 50.
    g_GBuysellMgr.ModifyFix(1, kSwordRow, 5000);
    m_LinkA.sent.clear();
    ASSERT_TRUE(Gate("OpenShop", {1}));
    EXPECT_EQ(Shop().GetCurShopID(), 1u);
    EXPECT_STREQ(Shop().GetCurShopName(), "General Store");
    const auto lists = Sent(0x75, m_LinkA);
    ASSERT_EQ(lists.size(), 1u);
    const std::string& u = lists[0];
    // A header of 21 bytes, then 5 for each listed row: row number in 2, availability in 1, fix in
    // 2. The sword's entry starts at 21 and the sold-out row's at 26. The limited row still has
    // its unit and no fix, so it is not listed.
    ASSERT_EQ(u.size(), 21u + 2 * 5);
    uint16_t shop, global, row, fix;
    // Copied out bytewise because the numbers lie at odd offsets in the message.
    std::memcpy(&shop, u.data() + 1, 2);
    std::memcpy(&global, u.data() + 3, 2);
    EXPECT_EQ(shop, 1);
    EXPECT_EQ(global, 10000);
    std::memcpy(&row, u.data() + 21, 2);
    std::memcpy(&fix, u.data() + 24, 2);
    EXPECT_EQ(row, kSwordRow);
    EXPECT_EQ(uint8_t(u[23]), 1);
    EXPECT_EQ(fix, 5000);
    std::memcpy(&row, u.data() + 26, 2);
    EXPECT_EQ(row, kSoldOutRow);
    EXPECT_EQ(uint8_t(u[28]), 0) << "stock 0 is unavailable";
    EXPECT_EQ(Shop().TransPrice(kSwordRow), 50);
    EXPECT_EQ(Shop().TransPrice(kPotionRow), 10) << "unfixed prices stand";
    EXPECT_EQ(Shop().TransPrice(kLevel8Row), 0) << "level 8 has no fix";
}

TEST_F(BuySellTest, FortyFivePotionsComeInRoundsOfAStack) {
    ASSERT_TRUE(Gate("OpenShop", {1}));
    ASSERT_TRUE(Gate("ShopBuy", {kPotionRow, 45}));
    // Stacks of this potion hold 20, so 45 units need three rounds: 20, 20 and 5, at 10 each 450
    // in all.
    EXPECT_EQ(Stacks(kRedPotion), (std::vector<int32_t>{20, 20, 5}));
    EXPECT_EQ(Money(*m_A), kStartMoney - 450);
    const int32_t kept = Money(*m_A);
    // Pairs of row and count: a row without a price, one without stock, counts of zero and below,
    // and row numbers that are unsold, zero or past 1000. None may cost money or add a stack.
    for (const auto& bad : std::vector<std::vector<int>>{{kLevel8Row, 1},
                                                         {kSoldOutRow, 1},
                                                         {kPotionRow, 0},
                                                         {kPotionRow, -3},
                                                         {99, 1},
                                                         {0, 1},
                                                         {1001, 1}}) {
        ASSERT_TRUE(Gate("ShopBuy", bad));
        EXPECT_EQ(Money(*m_A), kept) << bad[0] << " " << bad[1];
    }
    EXPECT_EQ(Stacks(kRedPotion), (std::vector<int32_t>{20, 20, 5}));
    ASSERT_TRUE(GateWithText("ShopBuy", {kPotionRow}, "5"));
    EXPECT_EQ(Money(*m_A), kept) << "a text where a number belongs";
}

TEST_F(BuySellTest, TheLastUnitOfALimitedRowGoesToOneBuyer) {
    ASSERT_TRUE(Gate("OpenShop", {1}));
    // The gate helper speaks for alice, so the second buyer's shop is opened on the server side
    // and Buy is called on him directly.
    m_B->GetSvrUIState().OpenSale(1);
    ASSERT_TRUE(Gate("ShopBuy", {kLimitedRow, 1}));
    m_LinkB.sent.clear();
    EXPECT_FALSE(m_B->GetBuySell().Buy(kLimitedRow, 1));
    EXPECT_EQ(Stacks(kBluePotion).size(), 1u);
    EXPECT_EQ(Money(*m_B), 1000);
    EXPECT_EQ(g_GBuysellMgr.GetLimit(1, kLimitedRow), 0);
    EXPECT_EQ(Sent(0x76, m_LinkB).size(), 1u) << "the refresh of the row";
    // The second refusal follows at once. Sent still finds the one earlier refresh, so this try
    // added none.
    EXPECT_FALSE(m_B->GetBuySell().Buy(kLimitedRow, 1));
    EXPECT_EQ(Sent(0x76, m_LinkB).size(), 1u) << "at most one refresh within 800 ms";
}

TEST_F(BuySellTest, TheWarServerSellsNoRowWithAServerWideStock) {
    SSetSvrInfo(1, SGetSvrId(), "");  // the cross-server war server
    ASSERT_TRUE(Gate("OpenShop", {1}));
    m_LinkA.sent.clear();
    ASSERT_TRUE(Gate("ShopBuy", {kLimitedRow, 1}));
    // The server's role is global to the process and is set back before the results are read.
    SSetSvrInfo(0, SGetSvrId(), "");
    EXPECT_TRUE(Stacks(kBluePotion).empty());
    EXPECT_EQ(Money(*m_A), kStartMoney);
    EXPECT_EQ(g_GBuysellMgr.GetLimit(1, kLimitedRow), 1) << "the stock is untouched";
    // League message 129 as a system message: family, kind, type 11 (society), code.
    const std::vector<std::string> sys = Sent(chatproto::kFamily, m_LinkA);
    ASSERT_FALSE(sys.empty());
    EXPECT_EQ(uint8_t(sys[0][1]), chatproto::kPackSysMsgId);
    EXPECT_EQ(uint8_t(sys[0][2]), 11);
    EXPECT_EQ(uint8_t(sys[0][3]), leaguecode::kCodeWarServer);
}

TEST_F(BuySellTest, ASaleGoesToTheSellBoxAndIsBoughtBack) {
    ASSERT_TRUE(Gate("OpenShop", {1}));
    const uint32_t potion = Bag(kRedPotion, 0, 3);
    // Taken before the sale, since it is the amount the bind money has to grow by.
    const int32_t unit = List().SearchID(potion)->GetSellPrice();
    List().SetRoomBindMoney(room_itembox, 1000);  // the buy-back costs more than the sale gave
    const int32_t bound = List().GetItemboxBindMoney();
    ASSERT_TRUE(Gate("ShopSell", {int(potion), 1}));
    // Selling one of three leaves the stack its id with 2 units; the sold unit gets an id of its
    // own, which is why it is looked up by its place below.
    EXPECT_EQ(List().SearchID(potion)->GetItemCount(), 2);
    EXPECT_EQ(List().GetItemboxBindMoney(), bound + unit);
    uint32_t sold = 0;
    for (const auto& [id, entry] : List().GetItems())
        if (entry.pos.pos == pos_room_sellbox) sold = id;
    ASSERT_NE(sold, 0u);
    int32_t price = 0;
    // Only asks: it fills in the price and moves neither item nor money.
    ASSERT_TRUE(List().ChkCanBuyBack(sold, 1, price));
    // More than the 2 units left, a count of zero, and an id that is not in the list.
    for (const auto& bad : std::vector<std::vector<int>>{{int(potion), 3}, {int(potion), 0}, {12345, 1}}) {
        ASSERT_TRUE(Gate("ShopSell", bad));
        EXPECT_EQ(List().SearchID(potion)->GetItemCount(), 2) << bad[1];
    }
    ASSERT_TRUE(Gate("ShopBuyBack", {int(sold), 1}));
    EXPECT_EQ(List().SearchID(sold), nullptr) << "the sell box gave it up";
    // Starting from 1000, the bind money has gained the unit price and then paid the buy-back
    // price.
    EXPECT_EQ(List().GetItemboxBindMoney(), bound + unit - price);
    // The sum is compared because the returned unit may join the old stack or stand as one of its
    // own.
    int32_t held = 0;
    for (int32_t n : Stacks(kRedPotion)) held += n;
    EXPECT_EQ(held, 3);
}

TEST_F(BuySellTest, ABuyBackThatCannotBePaidLeavesTheSellBox) {
    ASSERT_TRUE(Gate("OpenShop", {1}));
    const uint32_t potion = Bag(kRedPotion, 0, 1);
    ASSERT_TRUE(Gate("ShopSell", {int(potion), 1}));
    uint32_t sold = 0;
    for (const auto& [id, entry] : List().GetItems())
        if (entry.pos.pos == pos_room_sellbox) sold = id;
    ASSERT_NE(sold, 0u);
    // Only the bind money is emptied. Alice still has her other money, so the refusal shows that a
    // buy-back is not paid from that.
    List().SetRoomBindMoney(room_itembox, 0);
    ASSERT_TRUE(Gate("ShopBuyBack", {int(sold), 1}));
    EXPECT_NE(List().SearchID(sold), nullptr);
    EXPECT_TRUE(Stacks(kRedPotion).empty());
}

TEST_F(BuySellTest, RepairRestoresDurabilityForItsPrice) {
    ASSERT_TRUE(Gate("OpenShop", {1}));
    const uint32_t sword = Bag(kIronSword, 0);
    SItem* item = List().SearchID(sword);
    item->ChgAutoSyncAttr(itemattr_durability, item->GetMaxDurability() - 50);
    const int32_t price = List().CalcRepairMoney(sword);
    EXPECT_GT(price, 0);
    // Both kinds of money are added up, so the check holds whichever of them pays; 64 bits keep
    // the sum from overflowing.
    const int64_t before = int64_t(Money(*m_A)) + List().GetItemboxBindMoney();
    // Empties the record, so that the list below holds only what the repair sent.
    Calls(m_LinkA);
    ASSERT_TRUE(Gate("ShopRepair", {int(sword)}));
    EXPECT_EQ(item->GetDurability(), item->GetMaxDurability());
    EXPECT_EQ(int64_t(Money(*m_A)) + List().GetItemboxBindMoney(), before - price);
    EXPECT_EQ(Calls(m_LinkA), std::vector<std::string>{"RepaireSuc"});
}

TEST_F(BuySellTest, AShopOfStyleOneOnlySells) {
    ASSERT_TRUE(Gate("OpenShop", {2}));
    const uint32_t potion = Bag(kRedPotion, 0, 2);
    ASSERT_TRUE(Gate("ShopSell", {int(potion), 1}));
    // Shop 2 is open but does not buy from players, so the stack keeps both units.
    EXPECT_EQ(List().SearchID(potion)->GetItemCount(), 2);
    ASSERT_TRUE(Gate("OpenShop", {50}));
    // A refused opening leaves the shop opened before it as the current one.
    EXPECT_EQ(Shop().GetCurShopID(), 2u) << "the gate opens only the sample's shops";
}

// Shop files 1..5 and 7 in the settings: the numbered shops stop at the first missing file.
class ShopFilesTest : public EquipImprove {
protected:
    void PrepareSettings() override {
        // Removing a file that is not there is no error for the library, so the loop may run past
        // the last shop of the sample.
        for (int shop = 6; shop <= 60; ++shop)
            if (shop != 7)
                std::filesystem::remove("./settings/item/buysell/" + std::to_string(shop) + ".txt");
    }
};

TEST_F(ShopFilesTest, ShopsOneToFiveAndSevenRegisterOneToFive) {
    const SBuySellShopMgr* shops = SGetBuySellShopMgr();
    ASSERT_NE(shops, nullptr);
    for (int shop = 1; shop <= 5; ++shop) EXPECT_TRUE(shops->IsValidShop(shop)) << shop;
    // Shop 7 has its file, but registration ended at the missing 6.
    for (int shop : {0, 6, 7, 49}) EXPECT_FALSE(shops->IsValidShop(shop)) << shop;
    ASSERT_TRUE(Gate("OpenShop", {7}));
    // The gate does open shop 7, so it is the purchase, not the opening, that turns an
    // unregistered shop away.
    EXPECT_EQ(m_A->GetBuySell().GetCurShopID(), 7u);
    ASSERT_TRUE(Gate("ShopBuy", {1, 1}));
    EXPECT_EQ(Money(*m_A), kStartMoney) << "nothing is sold from an unregistered shop";
}

TEST(GlobalBuysellTest, TheStockIsTakenOnlyWhenItHoldsTheCount) {
    // Works on shop 100, row 1000, the highest pair the manager accepts, which keeps it clear of
    // the low-numbered shops used above.
    SGlobalBuysellMgr& m = g_GBuysellMgr;
    const struct {
        int32_t stock, count;
        bool taken;
        int32_t after;
    } cases[] = {
        {0, 1, false, 0}, {SGlobalBuysellMgr::kUnlimited, 1000000, true, SGlobalBuysellMgr::kUnlimited},
        {5, 6, false, 5}, {5, 5, true, 0},
        {1, 1, true, 0},  {1, 0, false, 1},
    };
    for (const auto& c : cases) {
        // The stock is set anew for each case. A refused take leaves it whole, as 5 does when 6
        // are asked for, and an unlimited stock stays unlimited however much is taken.
        m.ModifyLimit(100, 1000, c.stock);
        EXPECT_EQ(m.ChkBuy(100, 1000, c.count), c.taken) << c.stock << " " << c.count;
        EXPECT_EQ(m.GetLimit(100, 1000), c.after) << c.stock << " " << c.count;
    }
    // Numbers beyond the table are answered with false or 0.
    EXPECT_FALSE(m.ChkBuy(100, 1001, 1)) << "no row past 1000";
    EXPECT_FALSE(m.CanBuy(101, 1, 1));
    EXPECT_EQ(m.GetFix(1, 1001), 0);

    constexpr int kThreads = 8;
    constexpr int32_t kStock = 10000;
    // Eight threads make 80000 tries for 10000 units. If checking and subtracting were two
    // separate steps, two threads could both take the last unit and the total would pass the
    // stock.
    m.ModifyLimit(100, 1000, kStock);
    std::atomic<int32_t> taken{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kStock; ++i) taken += m.ChkBuy(100, 1000, 1) ? 1 : 0;
        });
    // Both totals are final only once every thread has ended.
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(taken.load(), kStock);
    EXPECT_EQ(m.GetLimit(100, 1000), 0);
    // The manager lives on after this test, so the row is left unlimited.
    m.ModifyLimit(100, 1000, SGlobalBuysellMgr::kUnlimited);
}

}  // namespace
