// Player stalls through the client gate on the sample's stall keys (time in units of 600 s at
// 50, at most 12 items): a stall opens only once paid, a viewer sees the goods and buys part of
// a stack or all of it, a refused purchase changes nothing, the boards keep 64 entries, and
// closing or running out of time closes every view.
#include "itemlist/zor_playersale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "item/tests/zor_itemworld.h"
#include "item/zor_itemtranshelper.h"
#include "itemlist/tests/zor_equipimprove.h"
#include "itemlist/zor_itemlistproto.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_creaturestore.h"
#include "server/zor_servercore.h"
#include "skill/zor_skillmgr.h"

namespace {

using namespace itemtest;

// Price of one 600 s unit of stall time: 601 s asked are two units and cost 2 x 50 = 100.
constexpr int32_t kUnitCost = 50;
// Asked per piece, not per stack: three pieces cost 21, so a buyer holding 20 is one short.
constexpr int32_t kPrice = 7;

// m_A is the seller and m_B, named bob, the viewer and buyer. Requests go through the client gate,
// and the tests then read the stall, both bags, both purses and the messages left on the two
// links.
class SaleTest : public EquipImprove {
protected:
    // The base fixture makes the players, so a fatal failure there has to end this setup before
    // m_A and m_B are used.
    void SetUp() override {
        EquipImprove::SetUp();
        if (HasFatalFailure()) return;
        for (SPlayer* p : {m_A, m_B}) {
            p->GetSale().Online();
            p->ChgFlags(4, 1);  // the sample's scripts allow stalls everywhere
        }
        SetMoney(*m_B, 1000);
        // The results are dropped on purpose: reading the calls uses up what setting up has sent,
        // so a later exact comparison sees only what the test itself caused.
        Calls(m_LinkA);
        Calls(m_LinkB);
    }
    SPlayerSale& Stall() { return m_A->GetSale(); }
    SPlayerSale& View() { return m_B->GetSale(); }
    // The text, when given, follows the numbers as the last argument. That lets a test put a
    // string where the request expects a number.
    bool BobGate(const std::string& name, const std::vector<int>& values, const char* text = nullptr) {
        return zortest::SGateCall(m_B->GetIndex(), name, values, text);
    }
    // Alice's stall open for a unit with a stack of potions listed, viewed by bob.
    uint32_t OpenWithPotions(int32_t count) {
        // The order matters to callers: the stack is listed before bob views the stall, so his
        // link then carries exactly one goods message. The returned id is how the stall's requests
        // name the stack.
        const uint32_t potions = Bag(kRedPotion, 0, count);
        // EXPECT is used instead of ASSERT because a function that returns a value cannot hold
        // gtest's fatal assertions.
        EXPECT_TRUE(Gate("OpenStall", {600}));
        EXPECT_EQ(Stall().GetState(), SPlayerSale::kSelling);
        EXPECT_TRUE(Gate("StallAdd", {int(potions), kPrice}));
        EXPECT_TRUE(BobGate("ViewStall", {int(m_A->GetID())}));
        EXPECT_EQ(View().GetState(), SPlayerSale::kViewing);
        return potions;
    }
    // The stacks of a template in a player's bag: id and count.
    static std::vector<std::pair<uint32_t, int32_t>> Stacks(SPlayer& p, const SItemTemplateId& id) {
        // The item id is kept beside the count because it tells a stack that was reduced or moved
        // (same id) from one newly made (another id).
        std::vector<std::pair<uint32_t, int32_t>> out;
        for (const auto& [itemId, entry] : p.GetItemList().GetItems()) {
            const SItem* item = SGetLiveItem(entry.index);
            if (item != nullptr && item->GetTemplateId() == id)
                out.emplace_back(itemId, item->GetItemCount());
        }
        return out;
    }
    // Counts over the whole item pool, not one bag, so an item that was made and then left in no
    // bag still shows up as a difference.
    static int32_t LiveCount() {
        int32_t n = 0;
        for (int32_t i = 0; i < g_Items.GetCapacity(); ++i) n += SGetLiveItem(i) != nullptr ? 1 : 0;
        return n;
    }
    // Picks the raw goods messages by their first byte; the second byte, which callers check,
    // tells a listing from a removal. Nothing is cleared here, so a caller wanting only new
    // messages must empty the link first.
    static std::vector<std::string> Goods(coretest::SConnectionDouble& link) {
        std::vector<std::string> out;
        for (const std::string& msg : link.sent)
            if (!msg.empty() && uint8_t(msg[0]) == kS2CStallGoods) out.push_back(msg);
        return out;
    }
};

TEST_F(SaleTest, TimeIsSoldInWholeUnitsAndTheStallOpensOnlyOncePaid) {
    // Times round up to whole units, with one unit as the least: 601 becomes 1200 for 100, 1201
    // becomes 1800 for 150, and 0 or -5 still becomes 600 for 50.
    const struct {
        int32_t asked;
        uint32_t fixed;
        int64_t cost;
    } cases[] = {{601, 1200, 100}, {600, 600, 50}, {1, 600, 50},
                 {0, 600, 50},     {-5, 600, 50},  {1201, 1800, 150}};
    for (const auto& c : cases) {
        EXPECT_EQ(Stall().FixTime(c.asked), c.fixed) << c.asked;
        EXPECT_EQ(Stall().GetTotalCost(int32_t(Stall().FixTime(c.asked))), c.cost) << c.asked;
    }

    // One short of the 100 that two units cost, so the refusal is decided by the money alone.
    SetMoney(*m_A, 99);
    ASSERT_TRUE(Gate("OpenStall", {601}));
    EXPECT_EQ(Stall().GetState(), SPlayerSale::kIdle) << "two units cost 100";
    EXPECT_EQ(Money(*m_A), 99);
    EXPECT_EQ(Calls(m_LinkA), std::vector<std::string>{"CloseUserSale"})
        << "only the close that opening begins with";

    // Closed by hand so that the second request does not start with the UI state left by the
    // first.
    m_A->GetSvrUIState().Close();
    SetMoney(*m_A, 1000);
    ASSERT_TRUE(Gate("OpenStall", {601}));
    EXPECT_EQ(Stall().GetState(), SPlayerSale::kSelling);
    EXPECT_EQ(Stall().GetDuration(), 1200u);
    EXPECT_EQ(Money(*m_A), 1000 - 2 * kUnitCost);
    EXPECT_STREQ(Stall().GetName(), "Stall");
    // The message repeats the 601 seconds asked for, while the stall itself runs for the rounded
    // 1200.
    EXPECT_EQ(Received("OpenUserSale"), (std::vector<std::vector<double>>{{601}}));
    // The seller is entered among the viewers of the stall as soon as it opens.
    EXPECT_EQ(Stall().GetViewers().count(m_A->GetIndex()), 1u);

    // Ten seconds are rounded up to a whole unit as well: 1200 + 600 = 1800, for a third payment
    // of 50. Unlike the opening message, the one sent here carries the rounded time.
    ASSERT_TRUE(Gate("StallExtend", {10}));
    EXPECT_EQ(Stall().GetDuration(), 1800u);
    EXPECT_EQ(Money(*m_A), 1000 - 3 * kUnitCost);
    EXPECT_EQ(Received("SaleExtTime"), (std::vector<std::vector<double>>{{600}}));

    // The time runs out a second after its end.
    const uint32_t before = g_SysTime;
    // The end is tested on both sides: at exactly 1800 s the stall still sells, and only the step
    // at 1801 s closes it.
    g_SysTime = Stall().GetOpenTime() + 1800;
    Stall().Active();
    EXPECT_EQ(Stall().GetState(), SPlayerSale::kSelling);
    g_SysTime = Stall().GetOpenTime() + 1801;
    Stall().Active();
    EXPECT_EQ(Stall().GetState(), SPlayerSale::kIdle);
    // The clock is a global, so leaving it moved would shift the time for whatever runs next.
    g_SysTime = before;
}

TEST_F(SaleTest, AStallNeedsItsFlagAndListsOnlyFreeTradableItems) {
    // With the flag cleared the request must fail before any payment, which is why the money is
    // compared with the full starting sum.
    m_A->ChgFlags(4, 0);
    ASSERT_TRUE(Gate("OpenStall", {600}));
    EXPECT_EQ(Stall().GetState(), SPlayerSale::kIdle);
    EXPECT_EQ(Money(*m_A), kStartMoney);
    m_A->GetSvrUIState().Close();
    m_A->ChgFlags(4, 1);
    ASSERT_TRUE(Gate("OpenStall", {600}));

    const uint32_t potion = Bag(kRedPotion, 0, 5);
    const uint32_t locked = Bag(kBluePotion, 1);
    List().SearchID(locked)->Lock();
    const uint32_t bound = Bag(kIronSword, 2);
    List().SearchID(bound)->SetAttrNoSync(itemattr_bind, 1);
    // Each pair breaks a single rule: a good item at price 0 or -1, then a good price with a
    // locked item, a bound item and an id nobody holds.
    for (const auto& [id, price] : std::vector<std::pair<uint32_t, int>>{
             {potion, 0}, {potion, -1}, {locked, 5}, {bound, 5}, {987654, 5}}) {
        // A true result says only that the gate took the call; whether the stall accepted the item
        // shows in its goods.
        ASSERT_TRUE(Gate("StallAdd", {int(id), price}));
        EXPECT_TRUE(Stall().GetGoods().empty()) << id << " " << price;
    }
    ASSERT_TRUE(GateWithText("StallAdd", {int(potion)}, "7"));
    EXPECT_TRUE(Stall().GetGoods().empty()) << "a text where a number belongs";
    ASSERT_TRUE(Gate("StallAdd", {int(potion), kPrice}));
    // Listing locks the item in the seller's bag, and taking it off the stall unlocks it again.
    EXPECT_TRUE(List().SearchID(potion)->IsLocked());
    // Listing the same item again at 8 is ignored instead of changing the price, so 7 stays.
    ASSERT_TRUE(Gate("StallAdd", {int(potion), kPrice + 1}));
    EXPECT_EQ(Stall().GetGoods().at(potion), kPrice) << "listed once";
    ASSERT_TRUE(Gate("StallRmv", {int(potion)}));
    EXPECT_FALSE(List().SearchID(potion)->IsLocked());

    // At most 12 goods.
    for (int32_t cell = 3; cell < 3 + 13; ++cell) Gate("StallAdd", {int(Bag(kRuby, cell)), kPrice});
    // Thirteen rubies are offered in cells 3 to 15. The potion was taken off before, so the count
    // starts from zero and the thirteenth is the one refused.
    EXPECT_EQ(Stall().GetGoods().size(), 12u);
}

TEST_F(SaleTest, BuyingThreeOfFiveLeavesTwoAndGivesANewStackOfThree) {
    const uint32_t potions = OpenWithPotions(5);
    SItemTransferDataV3 listed;
    List().SearchID(potions)->GetItemtransfersData(listed);
    const auto shown = Goods(m_LinkB);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].size(), kStallItemListedLength);
    EXPECT_EQ(uint8_t(shown[0][1]), kStallItemListed);
    int32_t price = 0;
    // The price lies at byte 487 of the message, an odd offset, so it is copied out instead of
    // being read through an int pointer.
    std::memcpy(&price, shown[0].data() + 487, 4);
    EXPECT_EQ(price, kPrice);
    // Read after the stall was opened, so the fee for the time does not disturb the sum checked
    // below.
    const int32_t moneyA = Money(*m_A);
    Calls(m_LinkB);

    ASSERT_TRUE(BobGate("StallBuy", {int(potions), 3}));
    // The seller's stack is reduced in place and keeps its id: 5 - 3 = 2.
    EXPECT_EQ(Stacks(*m_A, kRedPotion), (std::vector<std::pair<uint32_t, int32_t>>{{potions, 2}}));
    const auto bought = Stacks(*m_B, kRedPotion);
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_NE(bought[0].first, potions);
    EXPECT_EQ(bought[0].second, 3);
    const SItem* copy = m_B->GetItemList().SearchID(bought[0].first);
    // The listed stack is locked, and the lock must not pass to the part split off, or bob could
    // not use what he bought.
    EXPECT_FALSE(copy->IsLocked());
    EXPECT_STRNE(copy->GetUUID(), List().SearchID(potions)->GetUUID()) << "a stack of its own";
    EXPECT_EQ(Money(*m_B), 1000 - 3 * kPrice);
    // The tax falls on the seller alone: bob pays the full 21, and the seller receives 21 less the
    // tax on 21.
    EXPECT_EQ(Money(*m_A), moneyA + 3 * kPrice - SPlayerTrade::CalcTradeTax(3 * kPrice));
    EXPECT_TRUE(List().SearchID(potions)->IsLocked()) << "the rest stays listed";
    const auto calls = Calls(m_LinkB);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SaleItemChg"), calls.end());
    const auto board = Stall().BoardInOrder(0);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_STREQ(board[0]->sender, "System");
    EXPECT_STREQ(board[0]->text, ("bob bought at 7 each: 3 x " + std::string(copy->GetName())).c_str());

    // The last two move as they are, the seller's item itself, no longer listed: it joins the
    // bought stack of 3, and no notice names a merged item.
    m_LinkB.sent.clear();
    ASSERT_TRUE(BobGate("StallBuy", {int(potions), 2}));
    EXPECT_TRUE(Stacks(*m_A, kRedPotion).empty());
    EXPECT_EQ(Stacks(*m_B, kRedPotion), (std::vector<std::pair<uint32_t, int32_t>>{{bought[0].first, 5}}));
    EXPECT_TRUE(Stall().GetGoods().empty());
    EXPECT_EQ(Stall().BoardInOrder(0).size(), 1u);
    const auto removed = Goods(m_LinkB);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].size(), kStallRemovedLength);
    EXPECT_EQ(uint8_t(removed[0][1]), kStallItemRemoved);
}

TEST_F(SaleTest, ARefusedPurchaseChangesNothing) {
    const uint32_t potions = OpenWithPotions(5);
    // This item lies in the seller's bag but was never put on the stall, so owning it is not
    // enough to make it buyable.
    const uint32_t unlisted = Bag(kBluePotion, 1);
    const struct {
        uint32_t id;
        int count;
        const char* why;
    } cases[] = {
        {potions, 0, "count 0"},     {potions, 6, "past the stack"}, {potions, -3, "negative"},
        {unlisted, 1, "not listed"}, {987654, 1, "unknown id"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(BobGate("StallBuy", {int(c.id), c.count}));
        EXPECT_EQ(Stacks(*m_A, kRedPotion), (std::vector<std::pair<uint32_t, int32_t>>{{potions, 5}}))
            << c.why;
        EXPECT_EQ(Money(*m_B), 1000) << c.why;
    }
    ASSERT_TRUE(BobGate("StallBuy", {int(potions)}, "3"));
    EXPECT_EQ(Money(*m_B), 1000) << "a text where a number belongs";

    // 3 x 7 - 1 = 20, one short of the price.
    SetMoney(*m_B, 3 * kPrice - 1);
    ASSERT_TRUE(BobGate("StallBuy", {int(potions), 3}));
    EXPECT_EQ(Money(*m_B), 3 * kPrice - 1) << "too little money";

    // No pool item is left for the new stack: it is made before anything moves, so nothing does.
    SetMoney(*m_B, 1000);
    // Items are made until the pool refuses, and their indexes are kept so that they can be
    // destroyed again.
    std::vector<int32_t> filler;
    for (int32_t index; (index = SItemMgr::CreateItem(kRuby, 1, 0, "")) >= 0;) filler.push_back(index);
    ASSERT_TRUE(BobGate("StallBuy", {int(potions), 3}));
    // The pool is freed before the checks, because the cases that follow need room for new items.
    for (int32_t index : filler) SItemMgr::DestoryItem(index);
    EXPECT_EQ(Money(*m_B), 1000);
    EXPECT_EQ(Stacks(*m_A, kRedPotion), (std::vector<std::pair<uint32_t, int32_t>>{{potions, 5}}));

    // The seller could not hold the earnings: nothing moves either.
    SetMoney(*m_B, 1000);
    // At the maximum, even the earnings of one small sale would pass the limit.
    SetMoney(*m_A, ZOR_INVENTORY_MAX_MONEY);
    ASSERT_TRUE(BobGate("StallBuy", {int(potions), 3}));
    EXPECT_EQ(Money(*m_B), 1000);
    EXPECT_TRUE(Stacks(*m_B, kRedPotion).empty());

    // A full bag: the bag-full message, nothing paid and no stack made.
    SetMoney(*m_A, 1000);
    const int32_t cells = m_B->GetItemList().GetRoomSize(room_itembox, 0);
    // Swords fill every cell, and bob holds no potions at this point, so the purchase finds
    // neither a free cell nor a stack to join.
    for (int32_t cell = 0; cell < cells; ++cell) Put(*m_B, kIronSword, {pos_room_itembox, cell, 0});
    // Counted after the bag is filled, so any difference afterwards can come only from the
    // purchase.
    const int32_t live = LiveCount();
    Calls(m_LinkB);
    ASSERT_TRUE(BobGate("StallBuy", {int(potions), 3}));
    EXPECT_EQ(Money(*m_B), 1000);
    EXPECT_EQ(LiveCount(), live);
    EXPECT_EQ(Stacks(*m_A, kRedPotion), (std::vector<std::pair<uint32_t, int32_t>>{{potions, 5}}));

    // Its own stall's goods are not for its owner.
    ASSERT_TRUE(Gate("StallBuy", {int(potions), 1}));
    EXPECT_EQ(Stacks(*m_A, kRedPotion), (std::vector<std::pair<uint32_t, int32_t>>{{potions, 5}}));
}

TEST_F(SaleTest, TheSixtyFifthMessageOverwritesTheOldestAndAViewerSeesSixtyThree) {
    ASSERT_TRUE(Gate("OpenStall", {600}));
    // The board holds 64 entries, so the 65th message replaces m1 and leaves m2 to m65. Reading
    // gives one fewer than is kept, hence 63 messages starting at m3.
    for (int i = 1; i <= 65; ++i) Stall().AddChatMsg("carol", ("m" + std::to_string(i)).c_str());
    const auto board = Stall().BoardInOrder(1);
    ASSERT_EQ(board.size(), 63u);
    EXPECT_STREQ(board.front()->text, "m3");
    EXPECT_STREQ(board.back()->text, "m65");
    // Board 0 carries the sale notices and board 1 the chat, so chat messages leave board 0 empty.
    EXPECT_TRUE(Stall().BoardInOrder(0).empty());
    ASSERT_TRUE(BobGate("ViewStall", {int(m_A->GetID())}));
    const auto calls = Calls(m_LinkB);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SaleMsg"), 63);

    // Bob may write because he is viewing the stall; the sender's name comes from his player, not
    // from the request.
    ASSERT_TRUE(BobGate("StallChat", {}, "hello"));
    EXPECT_STREQ(Stall().BoardInOrder(1).back()->sender, "bob");
    EXPECT_STREQ(Stall().BoardInOrder(1).back()->text, "hello");
}

TEST_F(SaleTest, ClosingTheStallClosesEveryViewAndUnlocksTheGoods) {
    const uint32_t potions = OpenWithPotions(5);
    ASSERT_TRUE(GateWithText("StallName", {}, "Cheap potions and more"));
    // The name is cut to its first 15 characters, which ends it after the "a" of "and".
    EXPECT_STREQ(Stall().GetName(), "Cheap potions a");
    ASSERT_TRUE(BobGate("StallName", {}, "mine"));
    EXPECT_STREQ(Stall().GetName(), "Cheap potions a") << "only the seller renames";
    Calls(m_LinkB);
    ASSERT_TRUE(Gate("CloseStall", {}));
    EXPECT_EQ(Stall().GetState(), SPlayerSale::kIdle);
    EXPECT_EQ(View().GetState(), SPlayerSale::kIdle);
    // The viewer's own state has to be reset too: an owner id left here would still point at a
    // stall that has closed.
    EXPECT_EQ(View().GetViewedOwner(), 0u);
    const auto calls = Calls(m_LinkB);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "CloseUserSale"), calls.end());
    EXPECT_FALSE(List().SearchID(potions)->IsLocked());
    EXPECT_TRUE(Stall().GetViewers().empty());
    EXPECT_TRUE(Stall().BoardInOrder(1).empty());
}

// Adds what pets need to the stall fixture: the creature and skill stores, and a creature list for
// each player.
class SalePetTest : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        if (HasFatalFailure()) return;
        // The stores are set up before the players' creature lists, which are taken down in the
        // opposite order.
        ASSERT_TRUE(g_CreatureStore.Init(kPlayers));
        ASSERT_TRUE(g_SkillStore.Init(kPlayers));
        ASSERT_TRUE(m_A->GetCreatureList().Init(m_A->GetIndex()));
        ASSERT_TRUE(m_B->GetCreatureList().Init(m_B->GetIndex()));
    }
    void TearDown() override {
        for (SPlayer* p : {m_A, m_B}) {
            // The teardown also runs when the setup stopped early, so a player may be missing
            // here.
            if (p != nullptr) p->GetCreatureList().Unit();
        }
        // The creature lists are emptied while the players still exist, and the stores go last,
        // once nothing holds a pet any more.
        SaleTest::TearDown();
        g_CreatureStore.Unit();
        g_SkillStore.Unit();
    }
};

TEST_F(SalePetTest, AListedPetIsShownLockedAndChangesHandsWhole) {
    // The first pet becomes the guard, which is not for sale; the second is (use level 0: any
    // buyer may take it).
    ASSERT_NE(m_A->GetCreatureList().Add(1, 0, -1), nullptr);
    SCreature* pet = m_A->GetCreatureList().Add(1, 0, -1);
    ASSERT_NE(pet, nullptr);
    const uint32_t petId = pet->GetId();
    // Copied into a string before the sale, so the comparison afterwards does not depend on the
    // seller's pet object.
    const std::string uuid = pet->GetUUID();
    ASSERT_TRUE(Gate("OpenStall", {600}));
    ASSERT_TRUE(Gate("StallAddPet", {int(petId), 0}));
    EXPECT_TRUE(Stall().GetCreatures().empty()) << "price 0";
    ASSERT_TRUE(Gate("StallAddPet", {int(petId), 300}));
    // A listed pet is locked through an attribute, the counterpart of the item lock, and must
    // reach the buyer unlocked.
    EXPECT_EQ(pet->GetUnaryAttr(creature_ua_lock), 1);
    ASSERT_TRUE(BobGate("ViewStall", {int(m_A->GetID())}));
    const auto shown = Goods(m_LinkB);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].size(), kStallPetListedLength);
    EXPECT_EQ(uint8_t(shown[0][1]), kStallPetListed);

    // One short of the price of 300; the pet has to stay in the seller's list as the same object.
    SetMoney(*m_B, 299);
    ASSERT_TRUE(BobGate("StallBuyPet", {int(petId)}));
    EXPECT_EQ(m_A->GetCreatureList().SearchID(petId), pet) << "too little money";
    SetMoney(*m_B, 1000);
    const int32_t moneyA = Money(*m_A);
    ASSERT_TRUE(BobGate("StallBuyPet", {int(petId)}));
    EXPECT_EQ(m_A->GetCreatureList().SearchID(petId), nullptr);
    ASSERT_EQ(m_B->GetCreatureList().GetCreatureCnt(), 1);
    const SCreature* bought = m_B->GetCreatureList().GetCreatureByIdx(0);
    // The same uuid shows that the pet itself changed hands, unlike a split potion stack, which
    // gets a uuid of its own.
    EXPECT_EQ(bought->GetUUID(), uuid);
    EXPECT_EQ(bought->GetUnaryAttr(creature_ua_lock), 0);
    EXPECT_EQ(Money(*m_B), 700);
    // Pets are taxed as items are: bob pays 300 and keeps 700, and the seller gets 300 less the
    // tax on it.
    EXPECT_EQ(Money(*m_A), moneyA + 300 - SPlayerTrade::CalcTradeTax(300));
    EXPECT_TRUE(Stall().GetCreatures().empty());
    ASSERT_EQ(Stall().BoardInOrder(0).size(), 1u);
}

}  // namespace
