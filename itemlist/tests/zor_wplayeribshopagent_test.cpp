// The cash shop through the sample's gate, its procedure calls answered as the database would:
// searches (spaced by 100 ms, compressed pages, the ranking after a promotion page, exact
// searches), purchases for oneself and gifts (receiver check, price row, payment, the item made
// or mailed, given back when it cannot be), limited-offer banners, the secret shop's report, the
// markets' refusals and gold smelting.
#include <gtest/gtest.h>

#include <cstring>

#include "item/zor_item.h"
#include "itemlist/zor_ibshopproto.h"
#include "itemlist/zor_playeritemlist.h"
#include "runtime/zor_compressor.h"
#include "script/zor_scriptconsts.h"
#include "server/zor_centershrdata.h"
#include "task/tests/zor_signinfixture.h"
#include "task/zor_playertask.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// One catalogue row of the searches' 25 columns: record id, name, template 1,1,1,1, then the rest.
std::vector<std::string> Offer(int id, const std::string& saleEnd = "0", const std::string& col22 = "1") {
    // These are columns 0 to 21; the three push_backs add 22 to 24. Column 12 is overwritten with
    // the end of the sale, and column 22 can be passed empty to test its default.
    std::vector<std::string> row = {std::to_string(id), "Potion", "1", "1", "1", "1", "5", "10", "0", "100",
                                    "0", "1", "0", "0", "0", "1", "-1", "0", "0", "7", "0", "-1"};
    row[12] = saleEnd;
    row.push_back(col22);
    row.push_back("tag");
    row.push_back("pack");
    return row;
}

// The price row of GetIBItem: template, units, price, percent, pay kind, giftable, bound payment,
// text, packing, remaining count, shop type, broadcast.
std::vector<std::string> Price(int units, int price, int pct, int payKind, int giftable, int left = -1,
                               int shopType = 1, int broadcast = 0) {
    // The row has 15 columns. The template is fixed at 1,1,1,1, and a test that needs another one
    // changes the row itself, as the secret shop's test does with column 3.
    return {"1", "1", "1", "1", std::to_string(units), std::to_string(price), std::to_string(pct),
            std::to_string(payKind), std::to_string(giftable), "1", "", "", std::to_string(left),
            std::to_string(shopType), std::to_string(broadcast)};
}

// The tests drive the shop by hand: Gate sends a client request, Last finds the procedure call it
// caused, and Answer plays the database. What the client got gathers in m_Sent, so Received and
// Shop can both read the same messages. Only Codes empties it, so anything else of interest must
// be read before Codes is called.
class IBShopAgentTest : public tasktest::ActivityWorld {
protected:
    void SetUp() override {
        ActivityWorld::SetUp();
        if (HasFatalFailure()) return;
        m_A->SetSyncAttr(kSyncIB, 1000, 0);
        m_A->SetSyncAttr(kSyncVoucher, 100, 0);
        Space(ibshop::kSearchSpacingMs);
        Received("IBRes");
    }
    void TearDown() override {
        // The switches are global, so both are turned off after each test, whichever of them it
        // had turned on.
        for (uint32_t sw : {Playerdef::funcswitch_goldauction, Playerdef::funcswitch_smeltgold})
            SChgGlobalFuncSwitchEnable(sw, 0);
        ActivityWorld::TearDown();
    }
    // The values of the client calls of that name since the last look at them.
    std::vector<std::vector<double>> Received(const char* name) {
        std::vector<std::vector<double>> all;
        IScriptEnv* env = m_Core.GetScriptEnv();
        lua_State* L = env->GetState();
        // Small messages may still wait in the send buffer; they must be flushed or the connection
        // would not show them yet.
        m_A->GetMessager().FlushNagleBuff();
        for (const std::string& msg : Sent()) {
            if (msg.size() < 3 || uint8_t(msg[0]) != 2 || std::string(msg.c_str() + 2) != name) continue;
            // A script call has the kind 2 in byte 0 and its name, ended by a zero, from byte 2.
            // The packed arguments follow: for "IBRes" they start at 2 + 5 + 1 = 8.
            const size_t at = 2 + std::strlen(msg.c_str() + 2) + 1;
            // PushVal leaves the unpacked values on the shared Lua stack. The old top tells where
            // they begin, and setting it back keeps the stack from growing with each message. A
            // value that is not a number reads as 0.
            const int top = lua_gettop(L);
            EXPECT_TRUE(env->PushVal(SSCRIPTPAKARG{msg.data() + at, int32_t(msg.size() - at)}));
            std::vector<double> values;
            for (int i = top + 1; i <= lua_gettop(L); ++i) values.push_back(lua_tonumber(L, i));
            lua_settop(L, top);
            all.push_back(values);
        }
        return all;
    }
    // Every message the client got, kept until the next look (Received reads the same ones).
    const std::vector<std::string>& Sent() {
        for (std::string& m : ToClient(m_A)) m_Sent.push_back(std::move(m));
        return m_Sent;
    }
    std::vector<std::string> Shop(uint8_t sub) {
        std::vector<std::string> out;
        for (const std::string& m : Sent())
            if (m.size() >= 2 && uint8_t(m[0]) == ibshop::kMsgKind && uint8_t(m[1]) == sub) out.push_back(m);
        return out;
    }
    std::vector<int> Codes() {
        std::vector<int> codes;
        for (const auto& v : Received("IBRes")) codes.push_back(int(v.at(0)));
        // This drops all messages kept so far, not just the result codes, so a later Shop call
        // sees only newer pages.
        m_Sent.clear();
        return codes;
    }
    // A purchase through the gate, answered by the price row (and the payment, when one is
    // asked): the shop's codes.
    std::vector<int> Buy(int record, const Rows& price, int mark = 0, int multiplier = 1, const char* to = nullptr,
                         int payRet = 1) {
        // Each answer may cause the next procedure call, so every call is looked up only after the
        // one before is answered. Last gives -1 when the shop has stopped early; the remaining
        // steps are then skipped, and the codes show where it ended.
        const size_t from = m_Proc.calls.size();
        EXPECT_TRUE(Gate("IBBuy", {record, mark, multiplier, 0}, to));
        if (to != nullptr) {
            const int name = Last("FindRoleInfo", from);
            // The receiver is found here whatever the name. A test of an unknown name has to
            // answer the query itself with no rows.
            if (name >= 0) Answer(name, {{to, "acc", "0", "0", "10"}});
        }
        const int ask = Last("GetIBItem", from);
        if (ask >= 0) Answer(ask, price);
        const int pay = Last("BuyIBItem", from);
        if (pay >= 0) Answer(pay, {{"900", "0"}}, payRet);
        return Codes();
    }
    std::string Unpack(const std::string& m) {
        std::string plain(ibshop::kSearchMsgMax, '\0');
        // DeCompress takes the room in the buffer through length and returns the plain size in it.
        // The message's first two bytes, kind and sub-kind, are not compressed, so offsets in the
        // result count from after them.
        uint32_t length = uint32_t(plain.size());
        EXPECT_TRUE(SGetCompressor()->DeCompress(plain.data(), length, m.data() + 2, uint32_t(m.size() - 2)));
        return plain.substr(0, length);
    }
    int32_t Potions() { return m_A->CountItemInAllBox(1, 1, 1, 1, 0); }

    std::vector<std::string> m_Sent;
};

TEST_F(IBShopAgentTest, SearchesAreSpacedAndAPromotionPageBringsTheRanking) {
    const size_t from = m_Proc.calls.size();
    // Of the nine values the second is the shop type, the sixth the page and the seventh the page
    // size, here page 1 with 4 records. Both requests are sent at the same time, so just one of
    // them reaches the database.
    ASSERT_TRUE(Gate("IBSearch", {3, 0, -1, 1, 0, 1, 4, 0, -1}, "Pot"));
    ASSERT_TRUE(Gate("IBSearch", {3, 0, -1, 1, 0, 1, 4, 0, -1}, "Pot"));
    EXPECT_EQ(Codes(), std::vector<int>{1}) << "the second within 100 ms, and while the first is out";
    const int search = Last("SearchIBShopGroup", from);
    ASSERT_GE(search, 0);
    EXPECT_EQ(m_Proc.calls[size_t(search)].find("'Pot'") != std::string::npos, true) << "the name as a value";
    const uint32_t now = g_SysTime.load();
    // The return code 9 is the number of matches, while only three rows come with it. Their sale
    // ends cover the three cases: 0 for none, 100 seconds ahead, and 5, which is long past.
    Answer(search, {Offer(11, "0", ""), Offer(12, std::to_string(now + 100)), Offer(13, "5")}, 9);
    const std::vector<std::string> pages = Shop(ibshop::kSubSearch);
    ASSERT_EQ(pages.size(), 1u);
    const std::string page = Unpack(pages[0]);
    ASSERT_EQ(page.size(), ibshop::kSearchHead + 3 * ibshop::kRecordSize);
    EXPECT_EQ(uint8_t(page[4]), 3) << "9 matches in pages of 4";
    EXPECT_EQ(uint8_t(page[6]), 3);
    EXPECT_EQ(uint8_t(page[7]), 3);
    // The piece runs from the start of record i to the end of the page, so offsets count within
    // the record: 0 for the id, 65 for the sale end, 71 for column 22 and 104 for the packing
    // text.
    const auto rec = [&](int i) { return page.substr(ibshop::kSearchHead + size_t(i) * ibshop::kRecordSize); };
    EXPECT_EQ(tasktest::ActivityWorld::U32(rec(0), 0), 11u);
    EXPECT_EQ(tasktest::ActivityWorld::U32(rec(0), 65), 0xFFFFFFFFu) << "no end: -1";
    EXPECT_EQ(uint8_t(rec(0)[71]), 1) << "an empty column 22 reads 1";
    EXPECT_EQ(tasktest::ActivityWorld::U32(rec(1), 65), now + 100);
    EXPECT_EQ(tasktest::ActivityWorld::U32(rec(2), 65), 0u) << "ended";
    EXPECT_EQ(rec(0).substr(104, 4), std::string("pack"));
    const int rank = Last("QueryIBShopStatRank", from);
    ASSERT_GE(rank, 0) << "the ranking follows without a request";
    Answer(rank, {});
    const std::vector<std::string> ranking = Shop(ibshop::kSubSearch);
    ASSERT_EQ(ranking.size(), 2u);
    const std::string empty = Unpack(ranking[1]);
    EXPECT_EQ(empty.size(), ibshop::kSearchHead) << "no records: the header alone";
    EXPECT_EQ(uint8_t(empty[8]), ibshop::ib_shop_billboard);
}

TEST_F(IBShopAgentTest, BadSearchesAndAnswersAreDroppedOrRefused) {
    // Each case spoils one value of an otherwise good request. The page size must lie between 1
    // and 108, and pages count from 1.
    struct Case {
        std::vector<int> values;
        const char* why;
    } refused[] = {{{0, 1, -1, 1, 0, 1, 0, 0, -1}, "page size 0"},
                   {{0, 1, -1, 1, 0, 1, 109, 0, -1}, "page size above 108"},
                   {{0, 15, -1, 1, 0, 1, 4, 0, -1}, "shop type 15"},
                   {{0, 1, -1, 1, 0, 0, 4, 0, -1}, "page 0"}};
    for (const Case& c : refused) {
        const size_t from = m_Proc.calls.size();
        ASSERT_TRUE(Gate("IBSearch", c.values));
        // A bad request is dropped without a sound: no procedure call goes out and, as checked
        // after the loop, no code comes back.
        EXPECT_EQ(m_Proc.calls.size(), from) << c.why;
    }
    EXPECT_TRUE(Codes().empty());
    const auto search = [&](Rows rows, int32_t ret, int32_t exe) {
        // The clock moves past the spacing first, so that the code 1 expected below comes from the
        // answer and not from a search sent too soon.
        Space(ibshop::kSearchSpacingMs);
        const size_t from = m_Proc.calls.size();
        EXPECT_TRUE(Gate("IBSearch", {0, 1, -1, 1, 0, 1, 4, 0, -1}));
        Answer(Last("SearchIBShop", from), std::move(rows), ret, exe);
    };
    search({}, -1, 0);
    EXPECT_EQ(Codes(), std::vector<int>{1}) << "a return code of -1";
    search({}, 0, 1064);
    EXPECT_EQ(Codes(), std::vector<int>{1}) << "a procedure error";
    // One row more than the largest page makes the whole answer vanish, with neither a page nor a
    // code. Shop has to look before Codes, which would clear the messages.
    search(Rows(109, Offer(1)), 109, 0);
    EXPECT_TRUE(Shop(ibshop::kSubSearch).empty()) << "rows past 108 are dropped";
    EXPECT_TRUE(Codes().empty());
    // An operation left open would make the agent refuse the next request, so even a dropped
    // answer must bring this back to 0.
    EXPECT_EQ(m_A->GetIBShopAgent().GetComplexOp(), 0u) << "every answer frees the agent";
}

TEST_F(IBShopAgentTest, AnExactSearchOfThreeSendsItsRecordsUncompressed) {
    const size_t from = m_Proc.calls.size();
    // The last two values, 2 and 77, are handed back in the answer at byte 4 and at bytes 5 to 8,
    // so the client can match it to its request.
    ASSERT_TRUE(Gate("IBExactSearch", {1, 1, 1, 1, 1, -1, 2, 77}));
    const int exact = Last("SearchIBShopExact", from);
    ASSERT_GE(exact, 0);
    Answer(exact, {Offer(1), Offer(2), Offer(3)}, 3);
    const std::vector<std::string> sent = Shop(ibshop::kSubExact);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 9u + 1080u);
    EXPECT_EQ(uint8_t(sent[0][2]), 3);
    EXPECT_EQ(uint8_t(sent[0][4]), 2);
    EXPECT_EQ(tasktest::ActivityWorld::U32(sent[0], 5), 77u);
    Space(ibshop::kSearchSpacingMs);
    const size_t again = m_Proc.calls.size();
    ASSERT_TRUE(Gate("IBExactSearch", {0, 1, 1, 1, 1, -1, 0, 0}));
    Answer(Last("SearchIBShopExact", again), Rows(11, Offer(1)), 11);
    // m_Sent still holds the first answer, as Codes was not called in between; a count of 1
    // therefore means that nothing new was sent.
    EXPECT_EQ(Shop(ibshop::kSubExact).size(), 1u) << "eleven rows are dropped";
}

TEST_F(IBShopAgentTest, APurchaseMakesTheItemWithThePaymentsUuidAndMarks) {
    const size_t from = m_Proc.calls.size();
    // The multiplier 7 is meant for gifts. A purchase for oneself sends 1 to the payment and
    // yields the 5 units of the price row, not 35.
    EXPECT_EQ(Buy(4, {Price(5, 10, 100, 0, 1)}, 2, 7), std::vector<int>{0});
    const int pay = Last("BuyIBItem", from);
    ASSERT_GE(pay, 0);
    EXPECT_EQ(m_Proc.calls[size_t(pay)].rfind("BuyIBItem(4,1,", 0), 0u) << "one bundle for oneself";
    EXPECT_EQ(Potions(), 5);
    const SItem* item = nullptr;
    // Looks through the first 256 live item indexes for an item of genre 1 that the player owns,
    // since the purchase does not return the item it made.
    for (int32_t i = 0; i < 256 && item == nullptr; ++i) {
        const SItem* it = SGetLiveItem(i);
        if (it != nullptr && it->GetOwner() == m_A->GetIndex() && it->GetGenre() == 1) item = it;
    }
    ASSERT_NE(item, nullptr);
    const std::string context = m_Proc.contexts[size_t(pay)];
    // The item's id text was chosen before the payment and travelled in its context from byte 6
    // on, so the paid record and the item made afterwards carry the same one.
    EXPECT_EQ(std::string(item->GetUUID()), context.substr(6, std::strlen(item->GetUUID())));
    EXPECT_EQ(item->GetAutoSyncAttr(itemattr_selectattr), 2) << "the purchase mark";
    EXPECT_TRUE(item->ChkSpecialFlag(item_sflag_ibitem));
    EXPECT_TRUE(item->IsBind());
}

TEST_F(IBShopAgentTest, PurchaseRefusalsEndWithTheirCodes) {
    // The costs are price times percent over 100. For 2147483647 at 200 percent that is
    // 4294967294, too large for a signed 32 bit number, so it is refused with 3. A negative
    // voucher price gets the same code, as taking it would add vouchers.
    struct Case {
        Rows price;
        int mark;
        std::vector<int> codes;
        const char* why;
    } cases[] = {
        {{Price(5, 10, 100, 0, 1)}, 3, {3}, "a mark of 3"},
        {{}, 0, {3}, "no price row"},
        {{Price(5, 2000, 100, 0, 1)}, 0, {5}, "IB and bound IB short"},
        {{Price(5, 10, 100, 1, 1)}, 0, {0}, "vouchers: 10 of 100"},
        {{Price(5, 200, 100, 1, 1)}, 0, {5}, "vouchers short"},
        {{Price(5, -10, 100, 1, 1)}, 0, {3}, "a negative voucher cost"},
        {{Price(5, 2147483647, 200, 0, 1)}, 0, {3}, "a price beyond 32 bits"},
        {{Price(5000, 10, 100, 0, 1)}, 0, {8}, "more stacks than free cells"},
    };
    // The cases share one player, so their order matters: the voucher purchase leaves 100 - 10 =
    // 90, and the two after it must not change that.
    for (const Case& c : cases) {
        EXPECT_EQ(Buy(1, c.price, c.mark), c.codes) << c.why;
        EXPECT_EQ(m_A->GetIBShopAgent().GetComplexOp(), 0u) << c.why;
    }
    EXPECT_EQ(m_A->GetSyncAttr(kSyncVoucher), 90) << "only the voucher purchase took vouchers";
    // The return code 2 means that the payment itself was refused, after all checks of the shop
    // had passed; it ends in the same code 5 as a shortage found earlier.
    EXPECT_EQ(Buy(1, {Price(5, 10, 100, 0, 1)}, 0, 1, nullptr, 2), std::vector<int>{5}) << "the payment refused";
}

TEST_F(IBShopAgentTest, GiftsCheckTheNameAndMailBundlesTimesUnits) {
    // This gift is taken through the steps by hand, because Buy would answer the name query with a
    // receiver. No rows means that the name is unknown.
    size_t from = m_Proc.calls.size();
    ASSERT_TRUE(Gate("IBBuy", {1, 0, 3, 0}, "nobody"));
    const int name = Last("FindRoleInfo", from);
    ASSERT_GE(name, 0);
    Answer(name, {});
    EXPECT_EQ(Codes(), std::vector<int>{4});
    EXPECT_EQ(Last("GetIBItem", from), -1) << "no price query for an unknown name";
    // The last argument of Price, 0, marks the offer as not giftable. The name is found, so the
    // refusal comes from the price row.
    EXPECT_EQ(Buy(1, {Price(5, 10, 100, 0, 0)}, 0, 3, "bob"), std::vector<int>{10}) << "not giftable";
    // Takes away what was sent to the center so far, so that a mail to bob found below can only
    // come from the next purchase.
    ToCenter();
    from = m_Proc.calls.size();
    EXPECT_EQ(Buy(1, {Price(5, 10, 100, 0, 1)}, 0, 3, "bob"), std::vector<int>{0});
    // The payment is asked for 3 bundles; the 5 units in each are known from the price row and are
    // not part of this count.
    EXPECT_EQ(m_Proc.calls[size_t(Last("BuyIBItem", from))].rfind("BuyIBItem(1,3,", 0), 0u) << "three bundles";
    EXPECT_EQ(Potions(), 0) << "nothing in the buyer's bag";
    bool mailed = false;
    for (const std::string& m : ToCenter()) mailed = mailed || m.find("bob") != std::string::npos;
    EXPECT_TRUE(mailed);
}

TEST_F(IBShopAgentTest, ALimitedOfferAnnouncesItsLastUnits) {
    // Buys one unit of an offer that has its broadcast flag set and counts the global chat
    // messages it causes. The left value is the stock before the purchase, so banners(1) sells the
    // last unit and announces with 0 left.
    const auto banners = [&](int left) {
        ToCenter();
        Buy(4, {Price(1, 5, 100, 0, 1, left, 1, 1)});
        int found = 0;
        for (const std::string& m : ToCenter())
            if (m.find("CChatMgr:GlobalMsg") != std::string::npos) ++found;
        return found;
    };
    EXPECT_EQ(banners(1), 2) << "left 0: string 3041 twice (name and link)";
    EXPECT_EQ(banners(12), 0) << "left 11 has no banner";
    // The remaining count picks the string: 0, 3 and 10 each have their own, while a count such as
    // 11 has none and so stays silent.
    EXPECT_EQ(SWPlayerIBShopAgent::GetBoardcastStrIdByLeftCnt(0), 3041);
    EXPECT_EQ(SWPlayerIBShopAgent::GetBoardcastStrIdByLeftCnt(3), 3039);
    EXPECT_EQ(SWPlayerIBShopAgent::GetBoardcastStrIdByLeftCnt(10), 3038);
}

TEST_F(IBShopAgentTest, FortySecretItemsReportThirtyOneAndEmptyTheCache) {
    for (int i = 0; i < 40; ++i) {
        Rows price = {Price(1, 1, 100, 0, 1, -1, ibshop::ib_shop_secret)};
        // Every purchase gets a different last template number, from 1 to 40, so the forty items
        // cannot be merged into one entry of the report.
        price[0][3] = std::to_string(i + 1);
        ASSERT_EQ(Buy(5, price), std::vector<int>{0}) << i;
    }
    ToCenter();
    // One second past the report interval, so the next Active call is due to send what has
    // gathered.
    g_SysTime.store(g_SysTime.load() + ibshop::kSecretReportSeconds + 1);
    m_A->GetIBShopAgent().Active();
    std::vector<std::string> reports;
    for (const std::string& m : ToCenter())
        if (m.size() >= 2 && uint8_t(m[0]) == ibshop::kCenterItemModule && uint8_t(m[1]) == 1) reports.push_back(m);
    ASSERT_EQ(reports.size(), 1u);
    // A report carries at most 31 entries, with their number in byte 20. The other 40 - 31 = 9 are
    // not kept for later: after one more interval nothing is sent.
    EXPECT_EQ(reports[0].size(), ibshop::kSecretHead + 31 * ibshop::kSecretEntry);
    EXPECT_EQ(uint8_t(reports[0][20]), 31);
    g_SysTime.store(g_SysTime.load() + ibshop::kSecretReportSeconds + 1);
    m_A->GetIBShopAgent().Active();
    for (const std::string& m : ToCenter()) EXPECT_NE(uint8_t(m[0]), ibshop::kCenterItemModule) << "cleared";
}

TEST_F(IBShopAgentTest, MarketsRefuseBeforeTakingMoney) {
    SChgGlobalFuncSwitchEnable(Playerdef::funcswitch_goldauction, 1);
    // Enough money for the parcel and its fee, so that the refusal which follows is not for lack
    // of it.
    m_A->GetItemList().Earn(500000, 0);
    const int32_t money = m_A->GetMoneyInBox();
    ASSERT_TRUE(Gate("IBSellMoney", {1, 100000}));
    EXPECT_EQ(Codes(), std::vector<int>{13}) << "a parcel of 100000 at 100000";
    EXPECT_EQ(m_A->GetMoneyInBox(), money);
    Space(ibshop::kSearchSpacingMs);
    size_t from = m_Proc.calls.size();
    // Both requests come at the same moment. The second must be refused before it touches the
    // money, or the player would pay twice.
    ASSERT_TRUE(Gate("IBSellMoney", {1, 500}));
    ASSERT_TRUE(Gate("IBSellMoney", {1, 500}));
    EXPECT_EQ(Codes(), std::vector<int>{1}) << "the second within 100 ms";
    // The first value, 1, stands for a parcel of 100000, and the fee is 5000, five percent of it.
    // Both are taken before the database answers and return together when the sale fails.
    EXPECT_EQ(m_A->GetMoneyInBox(), money - 105000) << "parcel and fee, once";
    Answer(Last("NewGoldSale", from), {}, 0);
    EXPECT_EQ(Codes(), std::vector<int>{3});
    EXPECT_EQ(m_A->GetMoneyInBox(), money) << "a failed sale gives the money back";
    Space(ibshop::kSearchSpacingMs);
    from = m_Proc.calls.size();
    // The sale of 39 costs a fee of 1 in money. Half of that in whole numbers is 0, which is the
    // value after 39 in the call.
    ASSERT_TRUE(Gate("IBSellIB", {1, 39}));
    const int sale = Last("NewDiamondSale", from);
    ASSERT_GE(sale, 0);
    EXPECT_NE(m_Proc.calls[size_t(sale)].find(",39,0,"), std::string::npos) << "fee 1, half of it 0";
    EXPECT_EQ(m_A->GetMoneyInBox(), money - 1);
    Answer(sale, {}, 2);
    EXPECT_EQ(Codes(), std::vector<int>{5});
    EXPECT_EQ(m_A->GetMoneyInBox(), money);
    // Pairs of the procedure's return code and the code that the client gets for it.
    struct Case {
        int ret;
        int code;
    } codes[] = {{2, 5}, {3, 3}, {4, 14}, {5, 12}};
    for (const Case& c : codes) {
        Space(ibshop::kSearchSpacingMs);
        from = m_Proc.calls.size();
        ASSERT_TRUE(Gate("IBBuyMoney", {7}));
        Answer(Last("WinGoldSale", from), {}, c.ret);
        EXPECT_EQ(Codes(), std::vector<int>{c.code}) << c.ret;
    }
    // Bought: the buyer and, through the center, the seller are told in the cash-shop strings.
    Space(ibshop::kSearchSpacingMs);
    from = m_Proc.calls.size();
    // Empties the center's messages first, so the texts searched for below belong to this sale.
    ToCenter();
    ASSERT_TRUE(Gate("IBBuyMoney", {7}));
    Answer(Last("WinGoldSale", from), {{"alice", "100000", "500"}}, 1);
    // The texts are read before Codes, which throws the kept messages away. Joining all messages
    // into one string spares the test from knowing which of them carries the text.
    std::string toClient;
    for (const std::string& m : Sent()) toClient += m;
    EXPECT_NE(toClient.find("Money bought on the market"), std::string::npos) << "string 20";
    EXPECT_EQ(Codes(), std::vector<int>{0});
    std::string toCenter;
    for (const std::string& m : ToCenter()) toCenter += m;
    for (const char* text :
         {"CPlayerMgr:UpdateIB", "alice", "Currency market", "Your money offer on the market was sold"})
        EXPECT_NE(toCenter.find(text), std::string::npos) << text;
}

TEST_F(IBShopAgentTest, SmeltingPaysMoneyUpToTheDaysMaximum) {
    SChgGlobalFuncSwitchEnable(Playerdef::funcswitch_smeltgold, 1);
    // A maximum of 0 would refuse even the first smelting, so the rest of the test depends on
    // this.
    ASSERT_GT(m_A->GetIBShopAgent().GetMaxSmeltCnt(), 0);
    const int32_t money = m_A->GetMoneyInBox();
    ASSERT_TRUE(Gate("IBSmeltGold"));
    const int pay = Last("IBPay");
    ASSERT_GE(pay, 0);
    // The money is paid only after the payment is answered with 1; the client then gets its
    // success call, and the day's count goes up by one.
    Answer(pay, {{"0", "0"}}, 1);
    EXPECT_EQ(Received("SmeltGSuc").size(), 1u);
    EXPECT_GT(m_A->GetMoneyInBox(), money);
    EXPECT_EQ(m_A->GetIBShopAgent().GetCurSmeltCnt(), 1);
    // Task value 60 holds the number of smeltings done today. Writing the maximum into it reaches
    // the limit at once, without going through all the payments.
    m_A->GetTask().ChgTaskVal(60, uint32_t(m_A->GetIBShopAgent().GetMaxSmeltCnt()));
    ASSERT_TRUE(Gate("IBSmeltGold"));
    EXPECT_EQ(Codes(), std::vector<int>{3}) << "at the maximum";
}

}  // namespace
