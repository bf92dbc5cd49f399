// The center auction through its module: the worlds' messages become the auction procedures with
// their filters converted, the procedures' answers become the worlds' demands, search pages,
// operation results, notices and mail notices; one operation pends per player; goods the world
// took come back by mail when the commit fails or cannot be queued; bad input changes nothing.
#include "center/zor_centeraucmgr.h"

#include <algorithm>
#include <cstring>

#include "center/tests/zor_centerrig.h"
#include "item/zor_itemtranshelper.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centercomm.h"
#include "login/zor_centerplayertransport.h"
#include "server/zor_stringres.h"
#include "social/zor_aucproto.h"

using namespace aucproto;

namespace {

using Bytes = maptest::Bytes;

// The token a call ends with: its last argument; empty when there is none or it is 0.
std::string TokenOf(const std::string& call) {
    const size_t end = call.rfind(')');
    const size_t start = end == std::string::npos ? end : call.rfind(',', end);
    const std::string token = start == std::string::npos ? "" : call.substr(start + 1, end - start - 1);
    return token == "0" ? "" : token;
}

constexpr uint32_t kWorld = 2;
constexpr uint32_t kBuyer = 1, kSeller = 2, kRival = 3;

// What reached the player's worlds, sorted by kind.
struct SSent {
    std::vector<int> notices;           // auction notice indices (system messages of type 8)
    std::vector<std::string> mails;     // "<player id>:<title>"
    std::vector<Bytes> auction;         // module-9 messages
};

class CenterAuctionTest : public centertest::CenterRig {
protected:
    void SetUp() override {
        CenterRig::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(mgr2().Init());
        ASSERT_NE(Online(kBuyer, "u1", kWorld), nullptr);
        ASSERT_NE(Online(kSeller, "u2", kWorld), nullptr);
        ASSERT_NE(Online(kRival, "u3", kWorld), nullptr);
        Sent();
        Db();
    }
    void TearDown() override {
        SSetSvrInfo(m_SavedType, SGetSvrId(), nullptr);
        for (uint32_t id : {kBuyer, kSeller, kRival}) Players().Remove(id);
        CenterRig::TearDown();
    }
    static SCenterAucMgr& mgr2() { return *SGetCenterAucMgr(); }

    SSent Sent() {
        SSent out;
        std::vector<Bytes> raw;
        Calls(&raw);
        for (const Bytes& m : raw) {
            SByteReader in(m.data(), m.size());
            if (m.size() >= 12 && m[0] == 5 && m[1] == 3 && m[11] == 8) {
                out.notices.push_back(m[10]);
            } else if (m.size() > 7 + 17 && m[0] == 8 && m[1] == 1) {
                out.mails.push_back(std::to_string(in.At<uint32_t>(2)) + ":" +
                                    std::string(in.TextAt(7 + 17, 256)));
            } else if (!m.empty() && m[0] == 9) {
                out.auction.push_back(m);
            }
        }
        return out;
    }
    static std::string AucStr(int i) { return SGetStringRes()->AuctionString(i); }
    std::string Mail(uint32_t player, int title) { return std::to_string(player) + ":" + AucStr(title); }

    void From(std::vector<uint8_t> msg) { mgr2().ProcessWorldMsg(kWorld, msg.data(), int32_t(msg.size())); }
    static std::vector<uint8_t> Msg(uint8_t sub, uint32_t player, size_t length) {
        std::vector<uint8_t> m(length, 0);
        SByteWriter(m.data(), m.size()).U8(kCenterModule).U8(sub).U32(player);
        return m;
    }
    static std::vector<uint8_t> Deal(uint8_t sub, uint32_t player, uint32_t listing, int32_t price) {
        auto m = Msg(sub, player, kWBuyLen);
        SByteWriter(m.data() + 6, 8).U32(listing).I32(price);
        return m;
    }
    static std::vector<uint8_t> Ctx(uint8_t kind, uint32_t player, std::vector<uint8_t> extra = {}) {
        std::vector<uint8_t> c(6 + extra.size());
        SByteWriter(c.data(), 6).U8(kDbId).U8(kind).U32(player);
        std::copy(extra.begin(), extra.end(), c.begin() + 6);
        return c;
    }
    void Answer(std::vector<uint8_t> ctx, std::vector<std::vector<std::string>> rows = {}, int32_t ret = 1,
                int32_t exe = 0) {
        auto r = CenterRig::Answer(std::move(ctx), std::move(rows), ret, exe);
        mgr2().ProcessDbRet(&r);
    }
    static std::string Record(int16_t stack = 1) {
        SItemTransferDataV3 rec{};
        rec.head.version = kItemRecordVersion;
        std::string s(reinterpret_cast<const char*>(&rec), sizeof rec);
        std::memcpy(&s[kRecStackAt], &stack, 2);
        return s;
    }
    SCPlayerAuction& Agent(uint32_t id) { return Players().FindPlayer(id)->GetAuction(); }

    void Limit(bool on) { SSetSvrInfo(on ? 1 : 0, SGetSvrId(), nullptr); }

    uint32_t m_SavedType = SGetSvrType();
};

TEST_F(CenterAuctionTest, SearchesPassTheirFiltersConverted) {
    auto m = Msg(kWSearch, kBuyer, kWSearchLen);
    SByteWriter w(m.data(), m.size());
    w.PutAt<int16_t>(6, 3).PutAt<uint16_t>(8, 255).PutAt<uint8_t>(10, 255).PutAt<uint16_t>(11, 65535);
    std::memcpy(&m[63], "Seller", 6);
    m[101] = 77;
    m[102] = 4;
    From(m);
    auto calls = Db();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind("SearchAuction(NULL,-1,-1,511,'Seller',NULL,0,0,0,0,0,0,0,7,3,4,1)", 0),
              0u)
        << calls[0];
    EXPECT_EQ(Agent(kBuyer).GetOpKind(), 1u);
    EXPECT_EQ(Agent(kBuyer).GetOpValue(1), 77u) << "the echo byte";

    // A require search with a non-empty T2 sends the player's own UUID; T1 is cut to its field.
    auto r = Msg(kWReqSearch, kSeller, kWReqSearchLen);
    std::memset(&r[31], 'a', 40);  // runs over T1 into T2
    r[10] = 255;
    r[87] = 1;
    From(r);
    calls = Db();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind("SearchRequire('" + std::string(31, 'a') + "',-1,0,0,0,0,0,'u2',", 0), 0u)
        << calls[0];
    EXPECT_NE(calls[0].find(",7,0,0,0)"), std::string::npos) << "order byte 1 passes 0: " << calls[0];
}

TEST_F(CenterAuctionTest, SearchAnswersHaveTheirLengthsAndRaiseTimeLeft) {
    struct {
        bool reqs;
        int rows;
        size_t length;
    } cases[] = {{false, 0, 12}, {false, 9, 3610}, {true, 7, 684}};
    for (const auto& c : cases) {
        From(Msg(c.reqs ? kWReqSearch : kWSearch, kBuyer, c.reqs ? kWReqSearchLen : kWSearchLen));
        Db();
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < c.rows; ++i) {
            if (c.reqs)
                rows.push_back({std::to_string(i + 1), "buyer", "10", "3", "0", "1", "2", "3", "4", "5"});
            else
                rows.push_back({std::to_string(i + 1), "seller", "10", "20", i == 0 ? "-5" : "60", Record()});
        }
        Answer(Ctx(c.reqs ? kDbReqSearch : kDbSearch, kBuyer, {2, 0, 0, 0}), rows, c.rows);
        const SSent sent = Sent();
        ASSERT_EQ(sent.auction.size(), 1u);
        const Bytes& page = sent.auction[0];
        EXPECT_EQ(page.size(), c.length);
        EXPECT_EQ(page[1], c.reqs ? 3 : 1);
        EXPECT_EQ(page[6], 2) << "the page asked for";
        EXPECT_EQ(page[10], std::min(c.rows, 7));
        if (c.rows > 0) {
            SByteReader in(page.data(), page.size());
            EXPECT_EQ(in.At<int32_t>(12 + (c.reqs ? 86 : 510)), 1) << "time left of 0 or less is sent as 1";
            if (c.reqs) {
                EXPECT_EQ(in.TextAt(12 + 21, 64), "1,2,3,4");
            }
        }
        EXPECT_EQ(Agent(kBuyer).GetOpKind(), 0u);
    }
}

TEST_F(CenterAuctionTest, ARecordThatDoesNotDecodeToItsLengthFailsTheSearch) {
    From(Msg(kWSearch, kBuyer, kWSearchLen));
    Answer(Ctx(kDbSearch, kBuyer, {0, 0, 0, 0}), {{"1", "s", "1", "2", "3", Record() + "x"}}, 1);
    const SSent sent = Sent();
    EXPECT_TRUE(sent.auction.empty());
    EXPECT_EQ(sent.notices, std::vector<int>{1});
    EXPECT_EQ(Agent(kBuyer).GetOpKind(), 0u);
}

TEST_F(CenterAuctionTest, ABuyoutLocksTakesTheMoneyCommitsAndTellsEveryone) {
    From(Deal(kWBuy, kBuyer, 40, 500));
    EXPECT_EQ(Db(), std::vector<std::string>{"LockAuction(40,500,1,'u1')"});
    From(Deal(kWCompete, kBuyer, 41, 10));
    EXPECT_EQ(Sent().notices, std::vector<int>{2}) << "busy";
    EXPECT_TRUE(Db().empty());

    Answer(Ctx(kDbLock, kBuyer));
    SSent sent = Sent();
    ASSERT_EQ(sent.auction.size(), 1u);
    EXPECT_EQ(sent.auction[0], (Bytes{9, 2, 1, 0, 0, 0, 0xF4, 1, 0, 0})) << "ReqDecMoney 500";

    auto ret = Msg(kWMoneyDecRet, kBuyer, kWMoneyDecRetLen);
    ret[6] = 1;
    From(ret);
    const auto commit = Db();
    ASSERT_EQ(commit.size(), 1u);
    EXPECT_EQ(commit[0].rfind("BidAuction(40,'role1','u1',500,", 0), 0u) << commit[0];
    EXPECT_FALSE(TokenOf(commit[0]).empty()) << "with its token: " << commit[0];
    Answer(Ctx(kDbBid, kBuyer), {{"role2", "role3"}});
    sent = Sent();
    ASSERT_EQ(sent.auction.size(), 1u);
    EXPECT_EQ(sent.auction[0], (Bytes{9, 0, 1, 0, 0, 0, 4, 1})) << "OpResult of the buyout";
    EXPECT_EQ(sent.mails, (std::vector<std::string>{Mail(kBuyer, 13), Mail(kSeller, 13), Mail(kRival, 11)}));
    EXPECT_EQ(Agent(kBuyer).GetOpKind(), 0u);
}

TEST_F(CenterAuctionTest, FailedStepsReleaseTheLockAndReturnWhatTheWorldTook) {
    // The world cannot take the money: the lock goes, notice 6.
    From(Deal(kWBuy, kBuyer, 40, 500));
    Answer(Ctx(kDbLock, kBuyer));
    Db();
    Sent();
    From(Msg(kWMoneyDecRet, kBuyer, kWMoneyDecRetLen));
    EXPECT_EQ(Db(), std::vector<std::string>{"UnlockAuction(40,'u1')"});
    EXPECT_EQ(Sent().notices, std::vector<int>{6});

    // A bid whose commit fails: the money comes back by mail, the lock goes, notice 1.
    From(Deal(kWCompete, kBuyer, 41, 70));
    Answer(Ctx(kDbLock, kBuyer));
    auto ret = Msg(kWMoneyDecRet, kBuyer, kWMoneyDecRetLen);
    ret[6] = 1;
    From(ret);
    Db();
    Sent();
    Answer(Ctx(kDbBid, kBuyer), {}, 0);
    auto calls = Db();
    ASSERT_EQ(calls.size(), 2u) << ::testing::PrintToString(calls);
    EXPECT_EQ(calls[0], "UnlockAuction(41,'u1')");
    EXPECT_EQ(calls[1].rfind("SendMail(", 0), 0u);
    EXPECT_NE(calls[1].find("'role1'"), std::string::npos) << calls[1];
    EXPECT_NE(calls[1].find(",70,0,"), std::string::npos) << "the bid comes back: " << calls[1];
    EXPECT_EQ(Sent().notices, std::vector<int>{1});
    EXPECT_TRUE(Logged("Auction give back to role1 after BidAuction: money 70"));

    // Money taken after the operation ended goes back too.
    From(Deal(kWCompete, kBuyer, 42, 30));
    Answer(Ctx(kDbLock, kBuyer));
    Answer(Ctx(kDbLock, kBuyer), {}, 0);  // a stray second lock answer fails the bid
    Db();
    From(ret);
    calls = Db();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find(",30,0,"), std::string::npos) << calls[0];
}

TEST_F(CenterAuctionTest, CommitsThatCannotBeQueuedGiveBack) {
    From(Deal(kWCompete, kBuyer, 41, 70));
    Answer(Ctx(kDbLock, kBuyer));
    Db();
    Sent();
    auto ret = Msg(kWMoneyDecRet, kBuyer, kWMoneyDecRetLen);
    ret[6] = 1;
    Limit(true);  // data writes limited: no procedure is queued
    From(ret);
    EXPECT_EQ(Sent().notices, std::vector<int>{1}) << "a bid that cannot commit is told";
    EXPECT_TRUE(Logged("after BidAuction: money 70"));
    EXPECT_EQ(Agent(kBuyer).GetOpKind(), 0u);

    // A sale that cannot be stored: its item and fee come back (logged; the mail needs the database).
    auto sell = Msg(kWSell, kSeller, kWSellLen);
    SByteWriter(sell.data() + 588, 4).I32(9);
    From(sell);
    EXPECT_TRUE(Logged("Auction give back to role2 after NewAuction: money 9"));
    From(sell);
    EXPECT_TRUE(Logged("Aucfailed , db buffer overflow"));
    Limit(false);
}

TEST_F(CenterAuctionTest, ASaleReportsKindTwoAndLeavesThePendingOperation) {
    From(Deal(kWBuy, kSeller, 40, 500));
    auto sell = Msg(kWSell, kSeller, kWSellLen);
    std::memcpy(&sell[kSellNameAt], "Sword", 5);
    const std::string rec = Record(3);
    std::memcpy(&sell[kSellRecordAt], rec.data(), rec.size());
    SByteWriter(sell.data() + 576, 16).I32(10).I32(100).I32(24).I32(2);
    From(sell);
    auto calls = Db();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].rfind("NewAuction('role2','u2','Sword','',24,10,100,", 0), 0u) << calls[1];
    EXPECT_NE(calls[1].find(",3,0,2)"), std::string::npos) << "stack 3, fee 2: " << calls[1];
    const std::string ctx = db.contexts.back();
    Answer(Bytes(ctx.begin(), ctx.end()), {}, 31);
    const SSent sent = Sent();
    ASSERT_EQ(sent.auction.size(), 1u);
    EXPECT_EQ(sent.auction[0], (Bytes{9, 0, 2, 0, 0, 0, 2, 1}));
    EXPECT_TRUE(sent.mails.empty()) << "a stored listing gives nothing back";
    EXPECT_EQ(Agent(kSeller).GetOpKind(), 4u) << "the buyout still pends";
    Answer(Bytes(ctx.begin(), ctx.end()), {}, 0);
    EXPECT_TRUE(Db().empty()) << "an answer to a settled sale changes nothing";
}

// A sale or a require the database refuses (return code 0) or fails (an execution error) gives
// back what the world took (a sale's item record and fee, a require's price, tax and charge) by
// mail exactly once, the owner online or logged out meanwhile; a failed require also ends its
// pending operation with notice 1.
TEST_F(CenterAuctionTest, AFailedSaleOrRequireGivesBackOnce) {
    const std::string rec = Record(3);
    struct SCase {
        bool require;
        int32_t ret, exe;
        bool logout;
    };
    for (const SCase c : {SCase{false, 0, 0, false}, SCase{false, 1, 1644, false}, SCase{false, 0, 2013, true},
                          SCase{true, 0, 0, false}, SCase{true, 1, 1644, false}, SCase{true, 0, 2013, true}}) {
        SCOPED_TRACE(std::string(c.require ? "require " : "sale ") + std::to_string(c.exe));
        if (Players().FindPlayer(kSeller) == nullptr) {
            ASSERT_NE(Online(kSeller, "u2", kWorld), nullptr);
        }
        std::vector<uint8_t> msg;
        if (c.require) {
            // 2 items at 10 with a tax of 1 each and a charge of 3: 25 taken.
            msg = Msg(kWReqAdd, kSeller, kWReqAddLen);
            SByteWriter(msg.data() + 74, 20).I32(10).I32(2).I32(24).I32(3).I32(1);
        } else {
            msg = Msg(kWSell, kSeller, kWSellLen);
            std::memcpy(&msg[kSellRecordAt], rec.data(), rec.size());
            SByteWriter(msg.data() + 588, 4).I32(7);
        }
        const std::string money = c.require ? "25" : "7";
        From(msg);
        ASSERT_EQ(Db().size(), 1u);
        EXPECT_EQ(Agent(kSeller).GetOpKind(), c.require ? 7u : 0u);
        const std::string ctx = db.contexts.back();
        if (c.logout) Players().Remove(kSeller);
        Sent();
        Answer(Bytes(ctx.begin(), ctx.end()), {}, c.ret, c.exe);
        if (c.exe == 2013) {
            // The answer was lost with the link: nothing goes back until the call is found not made.
            const auto search = Db();
            ASSERT_EQ(search.size(), 1u);
            EXPECT_EQ(search[0].rfind(c.require ? "NewRequire(" : "SearchAuction(", 0), 0u) << search[0];
            EXPECT_TRUE(Sent().mails.empty());
            const std::string asked = db.contexts.back();
            Answer(Bytes(asked.begin(), asked.end()), {}, 0, 0);
        }
        const auto calls = Db();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].rfind("SendMail(", 0), 0u) << calls[0];
        EXPECT_NE(calls[0].find("'role2'"), std::string::npos) << calls[0];
        if (!c.require) {
            EXPECT_NE(calls[0].find(rec), std::string::npos) << "the item record";
        }
        EXPECT_NE(calls[0].find("," + money + ","), std::string::npos) << "the money: " << calls[0];
        EXPECT_TRUE(Logged("Auction give back to role2 after " + std::string(c.require ? "NewRequire" : "NewAuction") +
                           ": money " + money));
        const SSent sent = Sent();
        EXPECT_TRUE(sent.auction.empty());
        EXPECT_EQ(sent.mails, c.logout ? std::vector<std::string>{} : std::vector<std::string>{Mail(kSeller, 20)});
        EXPECT_EQ(sent.notices, c.require && !c.logout ? std::vector<int>{1} : std::vector<int>{});
        if (!c.logout) {
            EXPECT_EQ(Agent(kSeller).GetOpKind(), 0u);
        }
        Answer(Bytes(ctx.begin(), ctx.end()), {}, c.ret, c.exe);
        EXPECT_TRUE(Db().empty()) << "given back once";
    }
}

// A sale, a require or a bid whose answer was lost with the link is settled by the call that
// finds it: the sale by its exact item record among its seller's listings, a require or a bid by
// the same call made again with its token and nothing to store, which answers that token's
// outcome. Stored: the OpResult with the kind, nothing given back (a bid stands, its listing
// locked no more by it). Not stored: the goods go back by one mail, a bid's listing is unlocked.
TEST_F(CenterAuctionTest, AnAnswerLostWithTheLinkIsSettledByItsOwnCall) {
    const std::string rec = Record(3), other = Record(4);
    enum SRoad { kSale, kRequire, kBid };
    struct SCase {
        SRoad road;
        bool matches;
    };
    for (const SCase c : {SCase{kSale, true}, SCase{kSale, false}, SCase{kRequire, true}, SCase{kRequire, false},
                          SCase{kBid, true}, SCase{kBid, false}}) {
        SCOPED_TRACE(std::to_string(c.road) + (c.matches ? " found" : " not found"));
        std::vector<std::vector<std::string>> rows;
        int32_t found = 1;
        if (c.road == kRequire) {
            auto msg = Msg(kWReqAdd, kSeller, kWReqAddLen);
            SByteWriter(msg.data() + 74, 20).I32(10).I32(2).I32(24).I32(3).I32(1);
            From(msg);
            found = c.matches ? 41 : 0;
        } else if (c.road == kSale) {
            auto msg = Msg(kWSell, kSeller, kWSellLen);
            std::memcpy(&msg[kSellRecordAt], rec.data(), rec.size());
            SByteWriter(msg.data() + 580, 12).I32(50).I32(12).I32(7);
            From(msg);
            rows = {{"41", "role2", "10", "50", "43200", c.matches ? rec : other}};
        } else {
            From(Deal(kWCompete, kSeller, 41, 70));
            Answer(Ctx(kDbLock, kSeller));
            Db();
            auto ret = Msg(kWMoneyDecRet, kSeller, kWMoneyDecRetLen);
            ret[6] = 1;
            From(ret);
            found = c.matches ? 1 : 0;
        }
        auto calls = Db();
        ASSERT_EQ(calls.size(), 1u);
        const std::string first = calls[0];
        const std::string ctx = db.contexts.back();
        Sent();
        Answer(Bytes(ctx.begin(), ctx.end()), {}, 0, 2013);
        calls = Db();
        ASSERT_EQ(calls.size(), 1u);
        const std::string finder = calls[0];
        if (c.road == kSale) {
            EXPECT_NE(finder.find("'role2'"), std::string::npos) << "the owner: " << finder;
            EXPECT_NE(finder.find(",50,50,"), std::string::npos) << "the buyout: " << finder;
        } else {
            // The call again, with the same token and nothing to store: no duration, no price.
            EXPECT_FALSE(TokenOf(first).empty()) << first;
            EXPECT_EQ(TokenOf(finder), TokenOf(first)) << finder;
            const char* again = c.road == kRequire ? "NewRequire('role2','u2','',0," : "BidAuction(41,'role2','u2',0,";
            EXPECT_EQ(finder.rfind(again, 0), 0u) << finder;
        }
        EXPECT_TRUE(Sent().auction.empty());
        const uint32_t pending = c.road == kRequire ? 7u : c.road == kBid ? 5u : 0u;
        EXPECT_EQ(Agent(kSeller).GetOpKind(), pending) << "the operation waits";

        const std::string asked = db.contexts.back();
        Answer(Bytes(asked.begin(), asked.end()), rows, found, 0);
        calls = Db();
        const SSent sent = Sent();
        if (c.matches) {
            EXPECT_TRUE(calls.empty()) << "nothing given back: " << ::testing::PrintToString(calls);
            ASSERT_EQ(sent.auction.size(), 1u);
            EXPECT_EQ(sent.auction[0][1], kCenterOpResult);
            EXPECT_EQ(sent.auction[0][6], c.road == kRequire ? 7 : c.road == kBid ? 5 : 2);
            EXPECT_EQ(sent.auction[0][7], 1);
        } else {
            ASSERT_EQ(calls.size(), c.road == kBid ? 2u : 1u) << ::testing::PrintToString(calls);
            EXPECT_EQ(calls[0].rfind("SendMail(", 0), 0u) << calls[0];
            if (c.road == kBid) {
                EXPECT_EQ(calls[1], "UnlockAuction(41,'u2')");
            }
            EXPECT_EQ(sent.mails, std::vector<std::string>{Mail(kSeller, 20)});
            EXPECT_TRUE(sent.auction.empty());
        }
        EXPECT_EQ(Agent(kSeller).GetOpKind(), 0u);
        Answer(Bytes(asked.begin(), asked.end()), rows, found, 0);
        EXPECT_TRUE(Db().empty()) << "settled once";
        EXPECT_TRUE(Sent().auction.empty());
    }
}

// A stored require reports kind 7 and ends; one posted while another operation pends is refused
// as busy and its money goes back at once.
TEST_F(CenterAuctionTest, ARequireReportsKindSevenAndABusyOneGivesBack) {
    auto req = Msg(kWReqAdd, kSeller, kWReqAddLen);
    SByteWriter(req.data() + 74, 20).I32(10).I32(2).I32(24).I32(3).I32(1);
    From(req);
    ASSERT_EQ(Db().size(), 1u);
    const std::string ctx = db.contexts.back();
    From(req);
    EXPECT_EQ(Sent().notices, std::vector<int>{2});
    const auto calls = Db();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind("SendMail(", 0), 0u) << calls[0];
    EXPECT_TRUE(Logged("Auction give back to role2 after a busy NewRequire: money 25"));
    Answer(Bytes(ctx.begin(), ctx.end()), {}, 12);
    const SSent sent = Sent();
    ASSERT_EQ(sent.auction.size(), 1u);
    EXPECT_EQ(sent.auction[0], (Bytes{9, 0, 2, 0, 0, 0, 7, 1}));
    EXPECT_TRUE(sent.mails.empty()) << "a stored require gives nothing back";
    EXPECT_EQ(Agent(kSeller).GetOpKind(), 0u);
    EXPECT_TRUE(Db().empty());
}

TEST_F(CenterAuctionTest, AFillLocksTakesTheItemAndReleasesOnFailure) {
    auto fill = Msg(kWReqSell, kSeller, kWReqSellLen);
    SByteWriter(fill.data() + 6, 9).U32(12).U32(900).U8(2);
    From(fill);
    EXPECT_EQ(Db(), std::vector<std::string>{"LockRequire(12,2,0,0,0,0,0,0,0,0,'','u2')"});
    Answer(Ctx(kDbReqLock, kSeller));
    SSent sent = Sent();
    ASSERT_EQ(sent.auction.size(), 1u);
    EXPECT_EQ(sent.auction[0], (Bytes{9, 4, 2, 0, 0, 0, 0x84, 3, 0, 0, 2})) << "ReqDecItem";

    From(Msg(kWItemDecRet, kSeller, kWItemDecRetLen));  // not taken
    EXPECT_EQ(Db(), std::vector<std::string>{"UnlockRequire(12,'u2')"});
    EXPECT_EQ(Sent().notices, std::vector<int>{1});

    // Taken, filled: the seller and the buyer hear of it.
    From(fill);
    Answer(Ctx(kDbReqLock, kSeller));
    auto taken = Msg(kWItemDecRet, kSeller, kWItemDecRetLen);
    taken[6] = 1;
    const std::string rec = Record(2);
    std::memcpy(&taken[7], rec.data(), rec.size());
    From(taken);
    const auto calls = Db();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].rfind("FillRequire(12,'role2','u2','", 0), 0u);
    Sent();
    Answer(Ctx(kDbReqFill, kSeller), {{"role1"}});
    sent = Sent();
    EXPECT_EQ(sent.mails, (std::vector<std::string>{Mail(kSeller, 13), Mail(kBuyer, 19)}));
    ASSERT_EQ(sent.auction.size(), 1u);
    EXPECT_EQ(sent.auction[0][6], 8);
}

TEST_F(CenterAuctionTest, LogoutReleasesTheRolesRequires) {
    From(Deal(kWBuy, kRival, 40, 500));
    Db();
    SGetCenterPlayerTransport()->ReqLogout(kRival, 0);
    // The logout saves other facets too; the auction's part is the one release.
    const auto calls = Db();
    const auto auction = [](const std::string& c) {
        return c.find("Auction") != std::string::npos || c.find("Require") != std::string::npos;
    };
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), auction), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "UnlockRequire(0,'u3')"), 1);
    EXPECT_EQ(Agent(kRival).GetOpKind(), 0u);
}

TEST_F(CenterAuctionTest, BadInputIsDroppedWithoutChange) {
    From(Deal(kWBuy, kBuyer, 40, 500));
    Db();
    Sent();
    From(Msg(13, kBuyer, 20));                           // unknown sub-code
    From(Msg(kWSearch, kBuyer, kWSearchLen - 1));        // short
    From(Msg(kWMoneyDecRet, kBuyer, kWMoneyDecRetLen - 1));
    From(Msg(kWBuy, 99, kWBuyLen));                      // player not online
    mgr2().ProcessWorldMsg(kWorld, nullptr, 0);
    Answer({kDbId});                                     // short context
    Answer(Ctx(13, kBuyer));                             // unknown kind
    Answer(Ctx(kDbSearch, kBuyer, {0, 0, 0, 0}), {});    // a search result nothing waits for
    EXPECT_TRUE(Db().empty());
    const SSent sent = Sent();
    EXPECT_TRUE(sent.auction.empty() && sent.mails.empty() && sent.notices.empty());
    EXPECT_EQ(Agent(kBuyer).GetOpKind(), 4u);
    EXPECT_EQ(Agent(kBuyer).GetOpValue(2), 40u);
    // A lock refused with return code 0 or an execution error ends the buyout with notice 1.
    for (int32_t exe : {0, 1064}) {
        if (Agent(kBuyer).GetOpKind() == 0) From(Deal(kWBuy, kBuyer, 40, 500));
        Answer(Ctx(kDbLock, kBuyer), {}, exe == 0 ? 0 : 1, exe);
        EXPECT_EQ(Sent().notices, std::vector<int>{1});
        EXPECT_EQ(Agent(kBuyer).GetOpKind(), 0u);
    }
    Answer(Ctx(kDbBid, kBuyer), {{"role2", "role3"}});  // a bid result while nothing pends
    EXPECT_TRUE(Sent().mails.empty());
    // A search that failed (-1) tells the player.
    From(Msg(kWSearch, kBuyer, kWSearchLen));
    Answer(Ctx(kDbSearch, kBuyer, {0, 0, 0, 0}), {}, -1);
    EXPECT_EQ(Sent().notices, std::vector<int>{1});
}

}  // namespace
