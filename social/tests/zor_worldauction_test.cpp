// The world's auction agent as the gate hands it a loaded player's family-21 requests and the
// center its module-9 demands: the checks and their order, the sale fee, the request total, the
// refresh after a successful operation, and the money and items taken on the center's demand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "item/zor_item.h"
#include "item/zor_itemtranshelper.h"
#include "item/zor_playertrade.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_wplayersvruistate.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centershrdata.h"
#include "social/tests/zor_socialworld.h"
#include "social/zor_aucproto.h"
#include "social/zor_worldaucagentmgr.h"
#include "social/zor_wplayeraucagent.h"

namespace {

using namespace aucproto;
using socialtest::g_Ms;

constexpr uint8_t kAuction = 8;
using Bytes = std::vector<uint8_t>;

// Holds one loaded player with the auction window open, 10000 earned, a sword and a stack of five
// potions. Requests go straight into the agent, and what it sends to the center or the client is
// read back from the links.
class WorldAuctionTest : public socialtest::SocialWorld {
protected:
    void SetUp() override {
        // The item pool must exist before the base builds its world, and TearDown releases it
        // after that world is gone, so items always have a pool behind them.
        ASSERT_TRUE(g_Items.Create(int32_t(sizeof(SItem)), 64));
        SocialWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Auc = SGetWorldAucAgentMgr();
        ASSERT_NE(m_Auc, nullptr);
        // Requests from a player whose auction window is closed are ignored, so without this
        // nearly every test here would see silence.
        m_Me->GetSvrUIState().OpenAuction();
        ASSERT_TRUE(m_Me->Earn(10000, -1, 0, 1));
        ASSERT_TRUE(m_Me->TaskAddItem(0, 12, 1, 1, 1, 0, 0, 0, -1));  // a Short Sword
        ASSERT_TRUE(m_Me->TaskAddItem(1, 1, 1, 1, 5, 0, 0, 0, -1));   // five Red Potions
        // The bag ids are handed out at run time, so the items are told apart by their count: the
        // stack of 5 is the potions and anything else is taken for the sword. A third kind of item
        // in the bag would overwrite m_Sword.
        for (const auto& [id, item] : m_Me->GetItemList().GetItems()) {
            (SGetLiveItem(item.index)->GetAutoSyncAttr(itemattr_count) == 5 ? m_Potions : m_Sword) = id;
        }
        // Switch 7 opens the sale market, as the end of the sale test shows by clearing it.
        // TearDown sets 7 and 8 back to 0 because these values are shared beyond the fixture.
        SChgCenterComShrData(7, 1);
        SChgCenterComShrData(8, 1);
        // No trade tax: the fees are the floors of 1.
        SChgCenterComShrData(kCShrTradeTaxFix, 0);
        SChgCenterComShrData(kCShrTradeTaxRate, 0);
        // Setup itself causes traffic. Both links are read empty so that a test sees just what its
        // own requests produce.
        ToClient(m_Me);
        ToCenter();
    }
    void TearDown() override {
        SChgCenterComShrData(7, 0);
        SChgCenterComShrData(8, 0);
        SocialWorld::TearDown();
        // Comes last, since the world torn down by the base still owns items from the pool.
        SReleaseItemPool();
    }
    // A client request after the request clock's interval.
    void Request(const Bytes& req) {
        // Two requests within 200 ms are refused as too fast, so 201 is the smallest step that
        // lets each call through on its own merits.
        g_Ms += 201;
        m_Auc->ProcessClientMsg(m_Me->GetIndex(), req.data(), int32_t(req.size()));
    }
    // Takes the message by value because it writes the player's id over bytes 2 to 5. Callers put
    // U32(0) there as a placeholder, and their own buffer stays unchanged for another use.
    void FromCenter(Bytes msg) {
        const uint32_t id = m_Me->GetID();
        std::memcpy(&msg[2], &id, 4);
        m_Auc->ProcessCenterMsg(msg.data(), int32_t(msg.size()));
    }
    // The auction messages (module 8) the world sent the center since the last call.
    std::vector<std::string> AucToCenter() {
        // Reading drains the link, so messages of other modules are discarded here and cannot be
        // read afterwards.
        std::vector<std::string> out;
        for (const std::string& m : ToCenter())
            if (!m.empty() && uint8_t(m[0]) == kCenterModule) out.push_back(m);
        return out;
    }
    // 1 + 1 + 4 x 4 = 18 bytes, which is why the shortened request in the sale test is the one of
    // 17.
    static Bytes Sell(uint32_t item, int32_t start, uint32_t buyout, int32_t validity) {
        Bytes b(kSellLen);
        SByteWriter(b.data(), b.size()).U8(kClientFamily).U8(kCSell).U32(item).I32(start).U32(buyout).I32(validity);
        return b;
    }
    // Buying and bidding have the same layout, so the sub-id alone tells them apart. The second
    // number is the price that is checked against the money.
    static Bytes Pair(uint8_t sub, uint32_t a, uint32_t b) {
        Bytes m(kBuyLen);
        SByteWriter(m.data(), m.size()).U8(kClientFamily).U8(sub).U32(a).U32(b);
        return m;
    }
    // Price, count and validity are the fields the checks under test depend on; the other fields
    // hold fixed values that the world accepts.
    static Bytes Req(int32_t price, int8_t count, int32_t validity) {
        Bytes b(kReqLen);
        SByteWriter out(b.data(), b.size());
        out.U8(kClientFamily).U8(kCReq).I32(1).I32(1).I32(1).I32(1).I8(0).I8(0).I8(0).I32(price).I8(count);
        out.I32(validity).I32(0).I32(0);
        return b;
    }
    // Drops the final byte, leaving a request whose head is still right and whose length is one
    // short.
    static Bytes Short(Bytes b) {
        b.pop_back();
        return b;
    }
    int32_t Money() { return m_Me->GetItemList().GetItemboxMoney(); }

    SWorldAucAgentMgr* m_Auc = nullptr;
    uint32_t m_Sword = 0, m_Potions = 0;
};

TEST_F(WorldAuctionTest, ASaleIsCheckedThenItsItemAndFeeAreTaken) {
    // These requests fail without a word to the client, unlike the validity case after them, which
    // shows message 7. The sword has to survive all of them, as it is sold further down.
    const struct {
        const char* why;
        Bytes req;
    } ignored[] = {
        {"buy-out 100000000", Sell(m_Sword, 10, 100000000, 12)},
        {"start above buy-out", Sell(m_Sword, 11, 10, 12)},
        {"no validity", Sell(m_Sword, 1, 10, 0)},
        {"not in the bag", Sell(999, 1, 10, 12)},
        {"17 bytes", Short(Sell(m_Sword, 1, 10, 12))},
    };
    for (const auto& c : ignored) {
        Request(c.req);
        EXPECT_TRUE(AucToCenter().empty()) << c.why;
        EXPECT_TRUE(Codes(kAuction).empty()) << c.why;
    }
    // The sword must still be in the bag afterwards: a refused sale may not take the item first
    // and check later.
    Request(Sell(m_Sword, 1, 10, 49));
    EXPECT_EQ(Codes(kAuction), std::vector<int>{7}) << "validity above player_auction_max_validtime";
    EXPECT_NE(m_Me->GetItemList().SearchID(m_Sword), nullptr);

    // With both tax values at 0 the fee computes to 0, and the floor raises it to 1, so the player
    // pays exactly 1.
    const int32_t before = Money();
    Request(Sell(m_Sword, 1, 10, 12));
    const std::vector<std::string> sent = AucToCenter();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), kWSellLen);
    EXPECT_EQ(uint8_t(sent[0][1]), kWSell);
    EXPECT_EQ(Money(), before - 1) << "a fee that computes to 0 costs 1";
    EXPECT_EQ(SByteReader(reinterpret_cast<const uint8_t*>(sent[0].data()), sent[0].size()).At<uint32_t>(588), 1u);
    EXPECT_EQ(m_Me->GetItemList().SearchID(m_Sword), nullptr) << "the item went to the center";

    SChgCenterComShrData(7, 0);
    // The request is otherwise valid, with the potions still in the bag, so the closed market is
    // the one thing that can stop it.
    Request(Sell(m_Potions, 1, 10, 12));
    EXPECT_TRUE(AucToCenter().empty()) << "the sale market is closed";
}

TEST_F(WorldAuctionTest, PurchasesAndBidsAreCheckedAgainstTheMoney) {
    // The player holds 10000, so 20000 is out of reach for both the purchase and the bid, yet only
    // the purchase is answered.
    Request(Pair(kCBuy, 5, 20000));
    EXPECT_EQ(Codes(kAuction), std::vector<int>{6}) << "an unaffordable purchase shows message 6";
    EXPECT_TRUE(AucToCenter().empty());
    Request(Pair(kCCompete, 5, 20000));
    EXPECT_TRUE(Codes(kAuction).empty()) << "an unaffordable bid is silent";
    EXPECT_TRUE(AucToCenter().empty());
    // This price is unaffordable too, but the answer is 1 and not 6, so the price limit is checked
    // before the money.
    Request(Pair(kCBuy, 5, 100000001));
    EXPECT_EQ(Codes(kAuction), std::vector<int>{1});
    const int32_t before = Money();
    Request(Pair(kCBuy, 5, 900));
    // Sent through Request, so the clock moves on 201 ms and the bid is not refused for following
    // the purchase.
    Request(Pair(kCCompete, 6, 800));
    const std::vector<std::string> sent = AucToCenter();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(uint8_t(sent[0][1]), kWBuy);
    EXPECT_EQ(uint8_t(sent[1][1]), kWCompete);
    EXPECT_EQ(Money(), before) << "nothing is taken before the center asks";

    // These calls bypass Request because it would advance the clock by itself. The first comes 201
    // ms after the bid and passes; the second comes 100 ms later and is refused with message 3.
    g_Ms += 201;
    const Bytes buy = Pair(kCBuy, 5, 900);
    m_Auc->ProcessClientMsg(m_Me->GetIndex(), buy.data(), int32_t(buy.size()));
    g_Ms += 100;
    m_Auc->ProcessClientMsg(m_Me->GetIndex(), buy.data(), int32_t(buy.size()));
    EXPECT_EQ(Codes(kAuction), std::vector<int>{3}) << "within 200 ms: too fast";
    m_Me->GetSvrUIState().Close();
    // Request adds 201 ms again, so the interval cannot be what stops this one; the closed window
    // is.
    Request(Pair(kCBuy, 5, 900));
    EXPECT_EQ(AucToCenter().size(), 1u) << "only the first; the closed window ignores the third";
}

TEST_F(WorldAuctionTest, ARequestTotalIsTakenAtOnce) {
    const int32_t before = Money();
    // Unlike a purchase, which waits for the center's demand, the whole sum leaves the bag as the
    // message goes out.
    Request(Req(100, 3, 12));
    const std::vector<std::string> sent = AucToCenter();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), kWReqAddLen);
    // 3 x 100 + listing charge 1 (short validity) + 3 x unit tax 1.
    EXPECT_EQ(Money(), before - 304);
    // 11 x 100 is well within the money left, so it is the count that is refused. A price or a
    // count of 0 below is dropped without any message.
    Request(Req(100, 11, 12));
    EXPECT_EQ(Codes(kAuction), std::vector<int>{1}) << "a count above player_auction_req_add_max_cnt";
    Request(Req(0, 1, 12));
    Request(Req(100, 0, 12));
    EXPECT_TRUE(Codes(kAuction).empty());
    EXPECT_TRUE(AucToCenter().empty());
    EXPECT_EQ(Money(), before - 304);
}

TEST_F(WorldAuctionTest, TheCenterTakesPartOfAStackUnderANewUniqueIdOrAllOfIt) {
    const std::string own = m_Me->GetItemList().SearchID(m_Potions)->GetUUID();
    // Sends the center's demand for a number of the potions and returns the world's reply. An
    // ASSERT cannot be used in a lambda that returns a value, so a missing reply is recorded as a
    // failure and comes back as an empty string.
    const auto demand = [&](uint8_t count) {
        Bytes m(kReqDecItemLen);
        SByteWriter(m.data(), m.size()).U8(9).U8(kCenterReqDecItem).U32(0).U32(m_Potions).U8(count);
        FromCenter(m);
        const std::vector<std::string> sent = AucToCenter();
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? std::string() : sent[0];
    };
    // Three of the five leave as a new item, so they need a unique id of their own; the two that
    // stay keep the old one and the same bag id. Byte 6 of the reply is the success flag and the
    // item record starts at byte 7.
    std::string ret = demand(3);
    ASSERT_EQ(ret.size(), kWItemDecRetLen);
    EXPECT_EQ(ret[6], 1);
    SItemTransferDataV3 record;
    // Copied out rather than cast in place, since offset 7 is not aligned for the struct.
    std::memcpy(&record, ret.data() + 7, sizeof record);
    EXPECT_EQ(record.count, 3);
    EXPECT_NE(std::string(record.uuid), own);
    EXPECT_EQ(SGetLiveItem(m_Me->GetItemList().SearchID(m_Potions)->GetPoolIndex())->GetAutoSyncAttr(itemattr_count),
              2);
    // Two are left, so three cannot be given. The refusal takes nothing, which the next demand for
    // exactly two relies on.
    ret = demand(3);
    EXPECT_EQ(ret[6], 0) << "more than the stack holds";
    EXPECT_EQ(ret.find_first_not_of('\0', 7), std::string::npos) << "an all-zero record";
    // Now the demand equals the stack, so nothing has to be split: the item itself leaves the bag.
    ret = demand(2);
    EXPECT_EQ(ret[6], 1);
    std::memcpy(&record, ret.data() + 7, sizeof record);
    EXPECT_EQ(std::string(record.uuid), own) << "the whole stack keeps its unique id";
    EXPECT_EQ(m_Me->GetItemList().SearchID(m_Potions), nullptr);

    // The same two-way reply for money: 20000 is more than the player has, so byte 6 is 0, and the
    // later demand for 500 succeeds and takes just that.
    Bytes money(kReqDecMoneyLen);
    SByteWriter(money.data(), money.size()).U8(9).U8(kCenterReqDecMoney).U32(0).U32(20000);
    FromCenter(money);
    std::vector<std::string> sent = AucToCenter();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::string("\x08\x04", 2) + sent[0].substr(2, 4) + std::string(1, '\0'));
    const int32_t before = Money();
    SByteWriter(money.data(), money.size()).U8(9).U8(kCenterReqDecMoney).U32(0).U32(500);
    FromCenter(money);
    sent = AucToCenter();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][6], 1);
    EXPECT_EQ(Money(), before - 500);
}

TEST_F(WorldAuctionTest, ASuccessRefreshesTheSearchOfItsMarket) {
    // Filling the requests with letters leaves their text without a terminator, so the NUL the
    // world forces in can be seen. The agent keeps both searches to repeat them later.
    Bytes search(kSearchLen, 'x');
    SByteWriter(search.data(), search.size()).U8(kClientFamily).U8(kCSearch).I16(2);
    Bytes reqSearch(kReqSearchLen, 'y');
    SByteWriter(reqSearch.data(), reqSearch.size()).U8(kClientFamily).U8(kCReqSearch).I16(4);
    Request(search);
    Request(reqSearch);
    std::vector<std::string> sent = AucToCenter();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].size(), kWSearchLen);
    // Byte 58 lies 54 bytes past the request's 4-byte head, and the center's message has an 8-byte
    // head before the same data, hence 8 + 54.
    EXPECT_EQ(sent[0][8 + 54], 0) << "byte 58 of the request is forced to NUL";
    const auto result = [&](uint8_t kind, uint8_t success) {
        Bytes m(kOpResultLen);
        SByteWriter(m.data(), m.size()).U8(9).U8(kCenterOpResult).U32(0).U8(kind).U8(success);
        FromCenter(m);
        return AucToCenter();
    };
    EXPECT_TRUE(result(3, 0).empty()) << "a failure refreshes nothing";
    // Two searches are stored, one per market. The kind of the finished operation chooses which is
    // sent again, so exactly one message is expected each time.
    sent = result(6, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(uint8_t(sent[0][1]), kWReqSearch) << "kind 6: the request search";
    sent = result(2, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(uint8_t(sent[0][1]), kWSearch);
    EXPECT_EQ(Codes(kAuction), (std::vector<int>{0, 0}));

    // The head is 1 + 1 + 4 + 2 + 2 + 1 = 11 bytes, so the record count sits at byte 10. The size
    // matches the 8 records announced, which leaves the count itself as the reason for dropping
    // the page.
    Bytes page(kSearchRetHead + 8 * kSaleRecordLen);
    SByteWriter(page.data(), page.size()).U8(9).U8(kCenterSearchRet).U32(0).U16(1).U16(2).U8(8);
    FromCenter(page);
    // Count and size must change together, so the page is cut to one record as the count becomes
    // 1. This is the page that reaches the client.
    page[10] = 1;
    page.resize(kSearchRetHead + kSaleRecordLen);
    FromCenter(page);
    size_t pages = 0;
    for (const std::string& m : ToClient(m_Me))
        if (!m.empty() && uint8_t(m[0]) == kToClientFamily) {
            ++pages;
            EXPECT_EQ(m.size(), 8u + kSaleRecordLen);
        }
    EXPECT_EQ(pages, 1u) << "a page of 8 records is dropped";
}

}  // namespace
