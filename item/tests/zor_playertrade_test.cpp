// The trade between two players of a world: the tax, invitations and answers, walking away,
// the confirmations, the checks that refuse an exchange before anything moves, the exchange of
// money and items with its exact undo, and a cancel that keeps an item without a cell.
#include "item/zor_playertrade.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "db/log/zor_worldstatisticmgr.h"
#include "item/tests/zor_twoplayers.h"
#include "pet/zor_ridelist.h"
#include "pet/zor_ridestore.h"
#include "player/zor_playercfg.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_centershrdata.h"
#include "server/zor_scriptrpc.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_skillmgr.h"
#include "tests/support/zor_testfile.h"

namespace {

constexpr SItemTemplateId kIronSword{0, 12, 1, 1};
constexpr SItemTemplateId kRedPotion{1, 1, 1, 1};   // stacks 20
constexpr SItemTemplateId kGreenTonic{1, 4, 1, 1};  // restricted to 2
// The first two numbers must agree with what PrepareSettings writes: the rows copied there keep
// the genre of the sample's pack and get detail 4 with 5 cells and detail 5 with 3 cells.
constexpr SItemTemplateId kBigPack{3, 4, 1, 1};     // a bag of 5 item-box cells (written by the test)
constexpr SItemTemplateId kSmallPack{3, 5, 1, 1};   // a bag of 3
constexpr int kBoxInitSizeKey = 17;                 // PlayerCfg player_box_initsize
// Cells are numbered from 0, so the last cell of a box this size is kBox - 1, or 19.
constexpr int32_t kBox = 20;

class TradeTest : public itemtest::TwoPlayers {
protected:
    // Two more item-box bags, of 5 and 3 cells, made from the sample's Travel Pack.
    void PrepareSettings() override {
        const std::string quest = "settings/item/quest.txt";
        std::string text = zortest::ReadFile(quest);
        // The tab in the search text makes the name match to its end, so a longer name starting
        // with the same words is passed over.
        const size_t at = text.find("Travel Pack\t");
        ASSERT_NE(at, std::string::npos);
        // The row is cut from its name up to its line break, so the column numbers used below
        // count from the name as column 0.
        const std::string row = text.substr(at, text.find("\r\n", at) - at);
        for (const auto& [detail, cells] : {std::pair{"4", "5"}, {"5", "3"}}) {
            // Splitting starts with one empty column and adds another at each tab. Empty cells are
            // kept that way, which the fixed indices 3 and 8 depend on.
            std::vector<std::string> cols(1);
            for (char c : row) {
                if (c == '\t')
                    cols.emplace_back();
                else
                    cols.back().push_back(c);
            }
            // Column 3 takes the detail and column 8 the number of cells; the other columns stay
            // as in the sample row, the name included.
            cols[3] = detail;
            cols[8] = cells;
            std::string line;
            for (size_t i = 0; i < cols.size(); ++i) line += (i ? "\t" : "") + cols[i];
            // The new rows go to the end of the text, so the file's last line must already be
            // closed by a line break for the first of them to stand on its own.
            text += line + "\r\n";
        }
        ASSERT_TRUE(zortest::WriteFile(quest, text));
    }
    void SetUp() override {
        // A failed ASSERT in the base SetUp returns from that function alone. Without the check
        // below, this one would go on to work with a half-built fixture.
        TwoPlayers::SetUp();
        if (HasFatalFailure()) return;
        SGetPlayerCfg()->SetInt(kPlayerCommonVar, kBoxInitSizeKey, kBox);
        SChgCenterComShrData(kCShrTradeSwitch, 1);
        // The fixed part is 5 and the rate counts in ten-thousandths: 200 is 2 percent, so an
        // offer of 1000 pays 20 + 5 = 25. The tests' expected sums rest on these two values unless
        // they set their own.
        SChgCenterComShrData(kCShrTradeTaxFix, 5);
        SChgCenterComShrData(kCShrTradeTaxRate, 200);
        JoinBoth();
    }
    // Besides the named states the tests compare with 0, which is the state of a side that has no
    // trade: before an invitation is accepted, after a cancel and after an exchange.
    static int32_t State(SPlayer& p) { return p.GetTrade().GetState(); }
    // Creates the item directly in the offer, without the request checks of ProcessMoveItem. The
    // ASSERT ends only this helper, so a test goes on after a failed offer, with the failure
    // recorded.
    static void Offer(SPlayer& p, const SItemTemplateId& id, int32_t cell) {
        ASSERT_NE(Put(p, id, {pos_room_trade, cell, 0}), 0u) << cell;
    }
    // Fills p's item box but for free cells.
    static void Fill(SPlayer& p, int32_t free) {
        // The size is read from the room and the cells are filled from 0 upwards, so the free ones
        // are the last. With 20 cells and free = 4, cells 0 to 15 get a potion each and 16 to 19
        // stay empty.
        const int32_t size = p.GetItemList().GetRoomSize(room_itembox, item_roomsize_validsize);
        for (int32_t x = 0; x < size - free; ++x) ASSERT_NE(Put(p, kRedPotion, {pos_room_itembox, x, 0}), 0u);
    }
    // Brings both sides to the open state by an invitation from A and an accepting answer from B.
    // The players must be near each other on one map, so a test that moves them has to do it
    // afterwards.
    void Open() {
        m_A->GetTrade().Request(m_B->GetID());
        m_B->GetTrade().Respons(m_A->GetID(), 1, 2);
        ASSERT_EQ(State(*m_A), SPlayerTrade::kOpen);
        ASSERT_EQ(State(*m_B), SPlayerTrade::kOpen);
        // Reading the calls drops them, so what a test reads later comes from its own steps and
        // not from the opening.
        Calls(m_LinkA), Calls(m_LinkB);
    }
    // Both lock, A confirms first, B second.
    void Confirm() {
        // Both locks come before the first Decide, because a Decide is ignored while the partner
        // is still open. The second Decide settles the trade: it either exchanges or cancels, and
        // both leave the sides in state 0.
        m_A->GetTrade().Lock();
        m_B->GetTrade().Lock();
        m_A->GetTrade().Decide();
        m_B->GetTrade().Decide();
    }
    // Lists the templates in cell order and skips empty cells. Two equal results therefore mean
    // the same items in the same order, but say nothing of gaps between them or of stack counts.
    static std::vector<SItemTemplateId> Held(SPlayer& p, int32_t room) {
        std::vector<SItemTemplateId> held;
        const SInventory* inv = p.GetItemList().GetRoom(room);
        for (int32_t x = 0; x < inv->GetCapacity(); ++x)
            if (const SItem* item = SGetLiveItem(inv->FindItem(x, 0))) held.push_back(item->GetTemplateId());
        return held;
    }
};

TEST_F(TradeTest, TaxIsTheRateOfTheOfferPlusTheFixedPartCapped) {
    EXPECT_EQ(SPlayerTrade::CalcTradeTax(1000), 25);
    // An offer of nothing pays no fixed part either, so a side that gives only items is not taxed.
    EXPECT_EQ(SPlayerTrade::CalcTradeTax(0), 0);
    EXPECT_EQ(SPlayerTrade::CalcTradeTax(-10), 0);
    // 30 * 200 / 10000 is 0.6, which truncates to 0 and leaves the fixed 5.
    EXPECT_EQ(SPlayerTrade::CalcTradeTax(30), 5) << "the rate's share truncates";
    EXPECT_EQ(SPlayerTrade::GetTradeTaxP(), 2);
    SChgCenterComShrData(kCShrTradeTaxRate, 20000);
    // At a rate of 20000 the tax is twice the offer plus 5, here 4294967299, which does not fit in
    // 32 bits.
    EXPECT_EQ(SPlayerTrade::CalcTradeTax(INT32_MAX), INT32_MAX) << "computed in 64 bits and capped";
}

TEST_F(TradeTest, RefusalsShowTheAskerTheirMessage) {
    // Reasons 1 to 3 have messages of their own; 0 and the unknown 9 share message 30.
    const struct { int32_t reason, message; } cases[] = {{1, 3}, {2, 4}, {3, 5}, {0, 30}, {9, 30}};
    for (const auto& c : cases) EXPECT_EQ(SPlayerTrade::RefusalMsg(c.reason), c.message) << c.reason;
    m_A->GetTrade().Request(m_B->GetID());
    // The second argument 0 declines and the 3 is the reason. Both sides end idle, and A's client
    // gets no script call from the whole exchange of invitation and answer.
    m_B->GetTrade().Respons(m_A->GetID(), 0, 3);
    EXPECT_EQ(State(*m_A), 0);
    EXPECT_EQ(State(*m_B), 0);
    EXPECT_TRUE(Calls(m_LinkA).empty());
}

TEST_F(TradeTest, AnInvitationOpensOnlyBetweenNearFreePlayers) {
    const struct {
        const char* what;
        int32_t dx;
        bool self, otherMap, busy, opens;
    } cases[] = {
        {"800 units apart", 800, false, false, false, true},
        {"801 units apart", 801, false, false, false, false},
        {"with oneself", 0, true, false, false, false},
        {"across maps", 0, false, true, false, false},
        {"with a trading player", 0, false, false, true, false},
    };
    for (const auto& c : cases) {
        SPlayer* third = nullptr;
        if (c.busy) {
            // The link is static so that it outlives this block: the third player stays joined on
            // it after the block ends.
            static coretest::SConnectionDouble link;
            third = Join(13, "carol", link);
            ASSERT_NE(third, nullptr);
            // B is brought into a trade with the third player first, so that A's invitation below
            // finds its target already open.
            third->GetTrade().Request(m_B->GetID());
            m_B->GetTrade().Respons(third->GetID(), 1, 2);
            ASSERT_EQ(State(*m_B), SPlayerTrade::kOpen);
        }
        SNpc* body = m_B->GetNpc();
        body->SetPos({1000 + c.dx, 1000, 0});
        // The map and zone are kept so that the end of the case can put B back; otherwise the
        // cases after "across maps" would fail for the wrong reason.
        const int32_t map = body->GetMapIdx(), zone = body->GetZoneIdx();
        if (c.otherMap) body->SetMapZone(map + 1, zone);
        m_A->GetTrade().Request(c.self ? m_A->GetID() : m_B->GetID());
        // B accepts even where A's invitation should have come to nothing, as when A invited
        // itself, so an answer without a valid invitation must not open a trade either. A busy B
        // does not answer, since it is already open with the third player.
        if (!c.busy) m_B->GetTrade().Respons(m_A->GetID(), 1, 2);
        EXPECT_EQ(State(*m_A) == SPlayerTrade::kOpen, c.opens) << c.what;
        if (c.opens) {
            EXPECT_EQ(m_B->GetTrade().GetTradeTarget(), m_A) << c.what;
            // "StartTrade" of 28 bytes: the partner's id, the fixed tax and the rate.
            uint8_t want[64];
            // The expected message is built with the same packers the server uses: the header with
            // the function name first, then the three values in the order the client reads them.
            const int32_t header = SS2CRPCPackHeader("StartTrade", want, sizeof want);
            SScriptValPacker packer(want + header, int(sizeof want) - header);
            packer.PushVal(m_B->GetID()), packer.PushVal(5), packer.PushVal(200);
            // The length is checked before the comparison below, which takes exactly 28 bytes of a
            // buffer that was never cleared.
            ASSERT_EQ(header + packer.GetPackedSize(), 28);
            bool found = false;
            for (const std::string& msg : m_LinkA.sent)
                found |= msg == std::string(reinterpret_cast<char*>(want), 28);
            EXPECT_TRUE(found) << c.what;
            m_A->GetTrade().Cancel(1);
        }
        body->SetMapZone(map, zone);
        if (third != nullptr) {
            // Ending the third player's trade also frees B.
            third->GetTrade().Cancel(1);
            third->GetItemList().Unit();
        }
        // Holds for each case: a refused invitation leaves A idle, and an opened trade was
        // cancelled above.
        EXPECT_EQ(State(*m_A), 0) << c.what;
        Calls(m_LinkA), Calls(m_LinkB);
    }
}

TEST_F(TradeTest, WalkingFurtherThan800UnitsCancels) {
    // The limit itself is still near enough: 800 keeps the trade and 801 ends it.
    for (const auto& [dy, cancels] : {std::pair{800, false}, {801, true}}) {
        Open();
        m_A->GetNpc()->SetPos({1000, 1000 + dy, 0});
        // The distance is judged when OnMove runs, so the new position has to be set before it.
        m_A->GetTrade().OnMove();
        EXPECT_EQ(State(*m_A) == 0, cancels) << dy;
        EXPECT_EQ(Calls(m_LinkB),
                  cancels ? std::vector<std::string>{"CancelTrade"} : std::vector<std::string>{})
            << dy;
        // At 800 this ends the trade that is still running; at 801 it meets a side that is already
        // idle. A then goes back to its old place, since the next Open needs the two near each
        // other.
        m_A->GetTrade().Cancel(1);
        m_A->GetNpc()->SetPos({1000, 1000, 0});
    }
}

TEST_F(TradeTest, OffersOf100And30MoveTheTaxesTheDifferenceAndTheItems) {
    Open();
    const uint32_t sword = Put(*m_A, kIronSword, {pos_room_trade, 2, 0});
    ASSERT_NE(sword, 0u);
    m_A->GetTrade().MoveMoney(100);
    m_B->GetTrade().MoveMoney(30);
    // 100 pays 2 by the rate plus the fixed 5. B's 30 pays 0 + 5.
    EXPECT_EQ(m_A->GetTrade().CalcTradeTax(), 7);
    m_A->GetTrade().Lock();
    m_B->GetTrade().Lock();
    // With both locked but one confirmed nothing moves yet: A waits as confirmed until B decides.
    m_A->GetTrade().Decide();
    EXPECT_EQ(State(*m_A), SPlayerTrade::kConfirmed);
    // The comparison is exact and in order. The two MoveMoney calls give B one notice between
    // them; each Lock and A's Decide give one more.
    EXPECT_EQ(Calls(m_LinkB),
              (std::vector<std::string>{"TradeNotiMoney", "TradeOpLk", "TradeSelfLk", "TradeOpOK"}));
    // The taxes reach the world's statistics once: counter 12, the trade taxes.
    const SWorldStatisticMgr* stats = SGetWorldStatistic();
    ASSERT_NE(stats, nullptr);
    // Read before B's Decide, because that call runs the exchange and counts the taxes. Comparing
    // the difference keeps the test free of whatever the counter held before.
    const int64_t before = stats->GetCounter(12);
    m_B->GetTrade().Decide();
    EXPECT_EQ(stats->GetCounter(12) - before, 7 + 5);
    EXPECT_EQ(State(*m_A), 0);
    EXPECT_EQ(State(*m_B), 0);
    // The offers are settled as one difference of 100 - 30 = 70, and each side pays the tax of its
    // own offer: A ends with 923 and B with 1065.
    EXPECT_EQ(Money(*m_A), 1000 - 7 - 70);
    EXPECT_EQ(Money(*m_B), 1000 - 5 + 70);
    EXPECT_TRUE(Held(*m_A, room_trade).empty());
    EXPECT_EQ(Held(*m_B, room_itembox), std::vector<SItemTemplateId>{kIronSword});
    // The offered money is kept in the trade room while the trade runs, so that room must be empty
    // of money as well as of items.
    EXPECT_EQ(m_A->GetItemList().GetMoney(room_trade), 0);
    // A's client loses the sword with cost reason 0, B's sees the offer cell emptied.
    const auto has = [](const coretest::SConnectionDouble& link, const std::string& msg) {
        for (const std::string& sent : link.sent)
            if (sent == msg) return true;
        return false;
    };
    // Six bytes: the type, the sword's id in memory order and the reason. The last is built by
    // count, because a zero byte in a plain literal would end the string.
    EXPECT_TRUE(has(m_LinkA, std::string("\x6A", 1) + std::string(reinterpret_cast<const char*>(&sword), 4) +
                                 std::string(1, '\0')));
    // The 2 and 0 are the cell of A's offer where the sword lay. The raw messages are searched
    // before the Calls below, which uses them up.
    EXPECT_TRUE(has(m_LinkB, actortest::Bytes({0x6B, pos_room_trade_opsite, 2, 0})));
    EXPECT_EQ(Calls(m_LinkB).back(), "TradeDone");
}

TEST_F(TradeTest, AConfirmedSideStaysConfirmedWhileThePartnerChangesItsOffer) {
    Open();
    m_A->GetTrade().MoveMoney(100);
    m_A->GetTrade().Lock();
    // A confirming while B is still open gets nothing and stays locked.
    Calls(m_LinkA);
    m_A->GetTrade().Decide();
    EXPECT_EQ(State(*m_A), SPlayerTrade::kLocked);
    EXPECT_TRUE(Calls(m_LinkA).empty());
    m_B->GetTrade().Lock();
    m_B->GetTrade().Decide();
    // B can confirm here because both sides are locked by now, unlike A's attempt above.
    ASSERT_EQ(State(*m_B), SPlayerTrade::kConfirmed);
    // A changes its offer: B stays confirmed, and A's confirmation exchanges at once.
    m_A->GetTrade().Unlock();
    m_A->GetTrade().MoveMoney(200);
    EXPECT_EQ(State(*m_B), SPlayerTrade::kConfirmed);
    m_A->GetTrade().Lock();
    m_A->GetTrade().Decide();
    EXPECT_EQ(State(*m_A), 0) << "the exchange ran at once";
    EXPECT_EQ(Money(*m_B), 1200);
    // 200 pays 4 + 5 = 9. B gave nothing, so it pays no tax and gets the full 200.
    EXPECT_EQ(Money(*m_A), 1000 - 200 - 9);
}

TEST_F(TradeTest, AnExchangeThatCannotCompleteIsRefusedBeforeAnythingMoves) {
    const struct {
        const char* what;
        int32_t moneyA, offerA, moneyB;
        int32_t items;        // swords A offers
        int32_t freeB;        // B's free item-box cells, -1 all
        SItemTemplateId bag;  // a bag in B's first bag slot
        bool bound, restricted, passes;
    } cases[] = {
        {"110 money with a tax of 20", 110, 100, 1000, 0, -1, {}, false, false, false},
        {"the tax covered", 120, 100, 1000, 0, -1, {}, false, false, true},
        {"the receiver above 2,000,000,000", 1000, 100, 1999999950, 0, -1, {}, false, false, false},
        {"five items for four cells", 1000, 0, 1000, 5, 4, {}, false, false, false},
        {"five items for five cells", 1000, 0, 1000, 5, 5, {}, false, false, true},
        {"a bag of 3 makes 4 cells", 1000, 0, 1000, 5, 1, kSmallPack, false, false, false},
        {"a bag of 5 makes 6 cells", 1000, 0, 1000, 5, 1, kBigPack, false, false, true},
        {"a bound item", 1000, 0, 1000, 1, -1, {}, true, false, false},
        {"a third of an item restricted to 2", 1000, 0, 1000, 0, -1, {}, false, true, false},
    };
    for (const auto& c : cases) {
        // 100 pays 2 by the rate plus this 18. A therefore needs 120 to offer 100: 110 is refused,
        // and 120 passes with nothing to spare.
        SChgCenterComShrData(kCShrTradeTaxFix, 18);  // 100 pays 20
        SetMoney(*m_A, c.moneyA);
        SetMoney(*m_B, c.moneyB);
        // The box is filled before the bag goes in, so the free count is taken without the bag's
        // cells and they come on top: 1 + 3 = 4 is too few for five swords, 1 + 5 = 6 is enough.
        if (c.freeB >= 0) Fill(*m_B, c.freeB);
        // Genre 3 marks a case that has a bag; the empty braces of the other cases leave it at 0.
        if (c.bag.genre == 3) {
            ASSERT_NE(Put(*m_B, c.bag, {pos_room_itembox_extend, 0, 0}), 0u);
        }
        Open();
        // Five swords take cells 0 to 4, which is the whole offer.
        for (int32_t i = 0; i < c.items; ++i) Offer(*m_A, kIronSword, i);
        if (c.bound)
            SGetLiveItem(m_A->GetItemList().GetRoom(room_trade)->FindItem(0, 0))
                ->SetAttrNoSync(itemattr_bind, 1);
        if (c.restricted) {
            // B's two tonics lie in the store and not in the item box, so the restriction has to
            // count what a player holds in other rooms too.
            Put(*m_B, kGreenTonic, {pos_room_store, 0, 0}, 2);
            Offer(*m_A, kGreenTonic, 0);
        }
        if (c.offerA > 0) m_A->GetTrade().MoveMoney(c.offerA);
        // Taken after the box was filled and just before the confirmations, so a refused trade
        // must give back exactly this content.
        const auto boxB = Held(*m_B, room_itembox);
        Confirm();
        // True for a refused trade as well as a completed one; the last script call tells the two
        // apart.
        EXPECT_EQ(State(*m_A), 0) << c.what;
        if (c.passes) {
            EXPECT_EQ(Calls(m_LinkA).back(), "TradeDone") << c.what;
        } else {
            EXPECT_EQ(Money(*m_A), c.moneyA) << c.what;
            EXPECT_EQ(Money(*m_B), c.moneyB) << c.what;
            EXPECT_EQ(Held(*m_B, room_itembox), boxB) << c.what;
            EXPECT_EQ(Calls(m_LinkA).back(), "CancelTrade") << c.what;
        }
        // Fresh lists for the next case.
        for (SPlayer* p : {m_A, m_B}) {
            SPlayerItemList& items = p->GetItemList();
            // The order is tear down, start again, then hand over an empty load result, which
            // leaves a list with no items. Money is not a concern here, since each case sets it at
            // its start.
            items.Unit();
            items.Init(p->GetIndex());
            playertest::SFakeResult empty;
            ASSERT_TRUE(items.OnLoadRet(&empty));
        }
        Calls(m_LinkA), Calls(m_LinkB);
    }
}

TEST_F(TradeTest, AFailedHandOverPutsEveryItemBackWhereItLay) {
    Open();
    Offer(*m_A, kIronSword, 1);
    Offer(*m_A, kRedPotion, 3);
    Offer(*m_B, kGreenTonic, 0);
    // One cell is left in B's box for A's two items, so the hand-over cannot complete.
    Fill(*m_B, 1);
    const auto boxB = Held(*m_B, room_itembox);
    EXPECT_FALSE(m_A->GetItemList().CanTakeTradeFrom(m_B->GetItemList()) &&
                 m_B->GetItemList().CanTakeTradeFrom(m_A->GetItemList()));
    // DoTradeTo is called directly, although the check above has already said no. Through Decide
    // the trade would be refused before any item moved, and the undo would not be reached.
    EXPECT_FALSE(m_A->GetItemList().DoTradeTo(m_B->GetItemList()));
    EXPECT_EQ(Held(*m_B, room_itembox), boxB);
    EXPECT_EQ(Held(*m_B, room_trade), std::vector<SItemTemplateId>{kGreenTonic});
    EXPECT_EQ(Held(*m_A, room_itembox), std::vector<SItemTemplateId>{});
    const SInventory* offer = m_A->GetItemList().GetRoom(room_trade);
    EXPECT_EQ(SGetLiveItem(offer->FindItem(1, 0))->GetTemplateId(), kIronSword);
    EXPECT_EQ(SGetLiveItem(offer->FindItem(3, 0))->GetTemplateId(), kRedPotion);
    // The lists still know where each lies.
    for (SPlayer* p : {m_A, m_B}) {
        // Goes from the id to the recorded place and from that place back to an item. An undo that
        // moved an item but not its entry, or the other way round, would fail here.
        for (const auto& [id, entry] : p->GetItemList().GetItems())
            EXPECT_EQ(p->GetItemList().GetItemFromPlace(entry.pos)->GetID(), id);
    }
}

TEST_F(TradeTest, ACancelKeepsAnItemWithoutACellInTheOfferForItsOwnerToTakeOut) {
    Open();
    Offer(*m_A, kIronSword, 0);
    // Filled after the sword went into the offer, so that the cancel finds no cell to return it
    // to.
    Fill(*m_A, 0);
    m_B->GetTrade().Cancel(1);
    EXPECT_EQ(State(*m_A), 0);
    EXPECT_EQ(Held(*m_A, room_trade), std::vector<SItemTemplateId>{kIronSword}) << "never destroyed";
    // With a cell free again and no trade running, the owner takes it out.
    const SItem* last = SGetLiveItem(m_A->GetItemList().GetRoom(room_itembox)->FindItem(kBox - 1, 0));
    // Taking the whole stack away empties cell 19, the target of the move below.
    ASSERT_TRUE(m_A->GetItemList().RemoveCount(last->GetID(), last->GetItemCount(), 0, -1, 0));
    // Cleared so that the last message checked below can only come from the move.
    m_LinkA.sent.clear();
    m_A->GetItemList().ExchangeItem({pos_room_trade, 0, 0}, {pos_room_itembox, kBox - 1, 0});
    EXPECT_TRUE(Held(*m_A, room_trade).empty());
    ASSERT_FALSE(m_LinkA.sent.empty());
    EXPECT_EQ(m_LinkA.sent.back(), actortest::Bytes({0x6C, 3, 0, 0, 0, 1, kBox - 1, 0, 0}));
}

TEST_F(TradeTest, APartnerWhoseSideIsGoneLeavesTheOwnerFreeToCancel) {
    Open();
    Offer(*m_A, kIronSword, 0);
    Offer(*m_B, kRedPotion, 0);
    // B's slot is taken by a new session: its side starts idle and names nobody.
    m_B->GetTrade().Init(m_B->GetIndex());
    // A still remembers whom it trades with, but B's side no longer names A, so no partner is
    // returned.
    EXPECT_EQ(m_A->GetTrade().GetTradeTarget(), nullptr);
    m_A->GetTrade().Cancel(1);
    EXPECT_EQ(State(*m_A), 0);
    EXPECT_EQ(Held(*m_A, room_itembox), std::vector<SItemTemplateId>{kIronSword});
    EXPECT_EQ(Held(*m_B, room_trade), std::vector<SItemTemplateId>{kRedPotion}) << "B's side is not touched";
    // A's cancel sends nothing to B, whose new session never took part in this trade.
    EXPECT_EQ(Calls(m_LinkB), std::vector<std::string>{});
    // A can trade again.
    m_A->GetTrade().Request(m_B->GetID());
    m_B->GetTrade().Respons(m_A->GetID(), 1, 2);
    EXPECT_EQ(State(*m_A), SPlayerTrade::kOpen);
    // A session that ends while trading releases its partner.
    m_B->GetTrade().Unit();
    EXPECT_EQ(State(*m_A), 0);
    m_B->GetTrade().Init(m_B->GetIndex());
}

TEST_F(TradeTest, AnOfferedStackMergedAwayCancelsTheTrade) {
    Open();
    const uint32_t potion = Put(*m_A, kRedPotion, {pos_room_trade, 1, 0}, 5);
    ASSERT_NE(potion, 0u);
    // The pointer is taken now because the list no longer finds the item once ExchangeRmv has run.
    // That call takes the item out without destroying it, which leaves the last line of the test
    // to do so.
    SItem* item = m_A->GetItemList().SearchID(potion);
    ASSERT_TRUE(m_A->GetItemList().ExchangeRmv(potion));
    EXPECT_EQ(State(*m_A), 0);
    EXPECT_EQ(State(*m_B), 0);
    EXPECT_EQ(m_A->GetItemList().SearchID(potion), nullptr);
    SItemMgr::DestoryItem(item->GetPoolIndex());  // the merging caller's part
}

// Items that leave the list while a trade runs: an offered item gone whole ends the trade, part
// of an offered stack or an item of the bag leaves it running.
TEST_F(TradeTest, AnOfferedItemTakenAwayCancelsTheTrade) {
    struct Case {
        const char* what;
        SItemPos at;
        int32_t used;  // the count used up; 0: the whole item taken out of the list
        bool cancels;
    };
    const Case cases[] = {
        {"an offered stack used up", {pos_room_trade, 1, 0}, 5, true},
        {"part of an offered stack", {pos_room_trade, 1, 0}, 2, false},
        {"an offered stack taken out whole", {pos_room_trade, 1, 0}, 0, true},
        {"a stack of the bag used up", {pos_room_itembox, 0, 0}, 5, false},
    };
    for (const Case& c : cases) {
        Open();
        SPlayerItemList& list = m_A->GetItemList();
        const uint32_t potion = Put(*m_A, kRedPotion, c.at, 5);
        ASSERT_NE(potion, 0u) << c.what;
        // Used again only in the case that takes the item out whole; after RemoveCount the pointer
        // must not be relied on.
        SItem* item = list.SearchID(potion);
        // Using up 5 of 5 empties the stack, while 2 of 5 leaves 3 in the offer and the trade
        // running.
        ASSERT_TRUE(c.used != 0 ? list.RemoveCount(potion, c.used, 1, -1, 0) : list.Remove(potion, 1))
            << c.what;
        EXPECT_EQ(State(*m_A) == 0, c.cancels) << c.what;
        EXPECT_EQ(State(*m_B) == 0, c.cancels) << c.what;
        // Ends the trade in the cases that leave it running, so that the next Open starts from two
        // idle sides.
        m_A->GetTrade().Cancel(1);
        if (c.used == 0) SItemMgr::DestoryItem(item->GetPoolIndex());  // the caller keeps what it took out
        // Looked up by id, so what is left of a stack is found wherever the cancel put it.
        // Removing it lets the next case start with an empty list.
        if (SItem* left = list.SearchID(potion)) list.RemoveCount(potion, left->GetItemCount(), 1, -1, 0);
    }
}

TEST_F(TradeTest, MovesIntoTheOfferNeedAnOpenTradeAndAWellFormedRequest) {
    const uint32_t sword = Put(*m_A, kIronSword, {pos_room_itembox, 0, 0});
    ASSERT_NE(sword, 0u);
    SPlayerItemList& items = m_A->GetItemList();
    // Sends one move request and tells where the sword lies afterwards, so a refusal shows as the
    // item box. Byte 6 is the target place and byte 7 its cell. The length is passed separately to
    // try wrong ones; 11 is the right one, and the buffer holds 12 so that the long request stays
    // inside it.
    const auto move = [&](int32_t length, int32_t dst, int32_t x) {
        uint8_t msg[12] = {13, pos_room_itembox, 0, 0, 0, 0, uint8_t(dst), uint8_t(x), 0, 0, 0};
        items.ProcessMoveItem(msg, length);
        return items.GetItemPlaceByID(sword);
    };
    // The request itself is well formed here, so only the missing trade can refuse it.
    EXPECT_EQ(move(11, pos_room_trade, 0), pos_room_itembox) << "no trade runs";
    Open();
    EXPECT_EQ(move(10, pos_room_trade, 0), pos_room_itembox) << "too short";
    EXPECT_EQ(move(12, pos_room_trade, 0), pos_room_itembox) << "too long";
    EXPECT_EQ(move(11, pos_room_trade, 5), pos_room_itembox) << "past the offer's cells";
    EXPECT_EQ(move(11, pos_room_sellbox, 0), pos_room_itembox) << "not a manual place";
    // The accepted move comes last, because each request before it needs the sword still in cell 0
    // of the item box. Cell 4 is the last of the offer, as cell 5 was refused.
    EXPECT_EQ(move(11, pos_room_trade, 4), pos_room_trade);
    // The partner sees the cell, and B's lock is released by the change.
    bool shown = false;
    for (const std::string& msg : m_LinkB.sent) shown |= uint8_t(msg[0]) == 104;
    EXPECT_TRUE(shown);
}

}  // namespace

namespace {

constexpr uint32_t kRidingSkill = 12;  // the sample's riding: three mounts at level 1

// A's second mount goes to B in the exchange: unlocked, marked traded, B's own, and never
// offered again.
class TradeRideTest : public TradeTest {
protected:
    void SetUp() override {
        TradeTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(g_RideStore.Init(8));
        ASSERT_TRUE(g_SkillStore.Init(8));
        // Needs the base SetUp to have joined both players. The skill is added before the mount
        // list is started.
        for (SPlayer* p : {m_A, m_B}) {
            ASSERT_EQ(p->GetNpc()->GetSkillList().AddSkill(kRidingSkill, 2), 1);
            p->GetRideList().Init(p->GetIndex());
        }
    }
    void TearDown() override {
        // The mount lists go first, then the players, and the stores last, so nothing is torn down
        // while something may still refer to it. A pointer can be null when SetUp stopped before
        // the players joined.
        for (SPlayer* p : {m_A, m_B}) {
            if (p != nullptr) p->GetRideList().Unit();
        }
        TradeTest::TearDown();
        g_RideStore.Unit();
        g_SkillStore.Unit();
    }
};

TEST_F(TradeRideTest, AnOfferedMountChangesHandsAndStaysUntradable) {
    SRideList& mine = m_A->GetRideList();
    SRideList& theirs = m_B->GetRideList();
    ASSERT_EQ(mine.Create(1, 1), 1);
    ASSERT_EQ(mine.Create(2, 1), 1);
    SRide* offered = nullptr;
    // The loop ends with the last mount the iteration gives.
    for (SRide* r = mine.BeginIterRides(); r != nullptr; r = mine.IterNextRides()) offered = r;
    // A copy, so the mount can be recognised in B's list after it has left A's.
    const std::string uuid = offered->GetUUID();
    Open();
    m_A->GetTrade().ChgSelfTradeRide(offered->GetId(), 1);
    // Putting the mount in the offer locks it. After the exchange the lock is gone, and the traded
    // mark stays in its place.
    EXPECT_EQ(offered->GetUnaryAttr(ride_ua_tradelock), 1);
    Confirm();
    ASSERT_EQ(State(*m_A), 0);
    EXPECT_EQ(mine.GetRideCnt(), 1);
    ASSERT_EQ(theirs.GetRideCnt(), 1);
    SRide* got = theirs.BeginIterRides();
    EXPECT_EQ(got->GetUUID(), uuid);
    EXPECT_EQ(got->GetBelong(), m_B->GetIndex());
    EXPECT_EQ(got->GetUnaryAttr(ride_ua_tradelock), 0);
    EXPECT_EQ(got->GetUnaryAttr(ride_ua_traded), 1);
    EXPECT_EQ(theirs.GetCurActivatedRide(), got) << "the first mount of an empty list";
    // Received, it never goes into an offer again, also when another mount is the active one.
    ASSERT_EQ(theirs.Create(1, 1), 1);
    SRide* other = nullptr;
    for (SRide* r = theirs.BeginIterRides(); r != nullptr; r = theirs.IterNextRides())
        if (r != got) other = r;
    // Another mount is made active first, so that the refusal below comes from the traded mark and
    // not from the mount being in use.
    theirs.ReqActiveRide(other->GetId());
    ASSERT_EQ(theirs.GetCurActivatedRide(), other);
    int32_t tmpl = 0, inOffer = 0;
    // A refusal returns 0 and reports nothing in the offer.
    EXPECT_EQ(theirs.AddTradeRide(got->GetId(), tmpl, inOffer), 0);
    EXPECT_EQ(inOffer, 0);
}

}  // namespace
