// The auction, played by the test client over loopback: a seller on world 1 lists a sword, a
// bidder on world 1 bids, and a buyer on world 2 buys it out while his first request is still
// pending (the second gets the busy notice). The deal mails the sword to the buyer, the price to
// the seller and the bid back to the bidder, each told by a mail notice, and the seller's payment
// is there after a restart. A buyout whose money is gone when the center asks for it unlocks the
// listing and tells the buyer that his money is short. A listing or a require the database fails
// to store gives back what the world took (the item and fee, or the require's money) by one mail.
// A listing, a require or a bid whose database link drops while it is written loses nothing and
// gives nothing twice once the link is back.
#include <gtest/gtest.h>
#include <mysql.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <iterator>
#include <thread>
#include <vector>

#include "social/zor_mailproto.h"
#include "tests/support/zor_testdb.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_bottrade.h"
#include "zor_botmail.h"
#include "zor_botplayers.h"
#include "zor_dbrelay.h"

namespace {

using e2e::CallsOf;
using e2e::Query;

constexpr uint8_t kMail = mailproto::kFamily;
// The auction notices (system messages of type 8) by index: done, failed, busy, too soon, not
// enough money.
constexpr uint8_t kSysAuction = 8;
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBusy = 2;
constexpr int kTooSoon = 3;  // within the request window of the one before
constexpr int kPoor = 6;
// The sample's titles of the auction mail notices 13 (a deal) and 11 (outbid).
const std::string kDealTitle = "Auction deal done";
const std::string kOutbidTitle = "You were outbid";
const std::string kFailedTitle = "Auction failed";

// Test-only gate functions in the server's copy of the sample: who the caller is, on which world
// and with how much money; money (and the sample's Iron Sword) with the auction window opened;
// the bag's money set to a sum.
constexpr const char* kTestGate = R"(
function C2SGate.E2EWho(player)
    SCallClient(player, "E2EWho", player:GetID(), SGetCurWorldId(), player:GetItemList():GetItemboxMoney())
end

function C2SGate.E2EAucKit(player, money, sword)
    player:GMEarn(money)
    if sword == 1 then
        player:TaskAddItemStr("0,12,1,1", 1, 0, 0, 0)
    end
    player:GetSvrUIState():OpenAuction()
end

function C2SGate.E2EMoney(player, money)
    local have = player:GetItemList():GetItemboxMoney()
    if have > money then
        player:GMPay(have - money)
    elseif have < money then
        player:GMEarn(money - have)
    end
end
)";

// A connection of the test's own to the game database; null when it cannot be made.
MYSQL* Connect() {
    const std::string socket = zortest::DbSocket();
    MYSQL* db = mysql_init(nullptr);
    if (db != nullptr &&
        mysql_real_connect(db, "localhost", "zorath", "zorath", "zorath", 0, socket.c_str(), 0) == nullptr) {
        mysql_close(db);
        return nullptr;
    }
    return db;
}

// The one cell of a query, empty when there is no row.
std::string Cell(const std::string& sql) {
    const auto rows = Query(sql);
    return rows.empty() || rows[0].empty() ? "" : rows[0][0];
}

// A trigger that fails every write (INSERT or UPDATE) of one role's rows in a table (the
// database answers an error): listings by their seller, requires by their buyer, bids by their
// bidder, mails by their receiver; dropped with the object, also when the test fails.
class SFailingWrites {
public:
    SFailingWrites(const std::string& write, const std::string& table, const std::string& column,
                   const std::string& role)
        : m_Name(e2e::Unique("aucfail" + std::to_string(s_Made++))) {
        e2e::Query("CREATE TRIGGER " + m_Name + " BEFORE " + write + " ON " + table + " FOR EACH ROW IF NEW." +
                   column + " = '" + role +
                   "' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'; END IF");
    }
    ~SFailingWrites() { e2e::Query("DROP TRIGGER IF EXISTS " + m_Name); }
    SFailingWrites(const SFailingWrites&) = delete;
    SFailingWrites& operator=(const SFailingWrites&) = delete;

private:
    static inline int s_Made = 0;  // triggers made in this process, for their names
    std::string m_Name;
};

// A gate the test holds on one kind of market write: a trigger makes each write that matches
// `when` (a condition on NEW) wait for a named lock the test's own connection holds, and then
// fail or be stored as the test says when it lets go. Trigger and table go with the object.
class SWriteGate {
public:
    // event: the write and its table, as "INSERT ON auction_sale".
    SWriteGate(const std::string& event, const std::string& when) : m_Name(e2e::Unique("aucgate")) {
        Query("CREATE TABLE " + m_Name + "_t (id INT PRIMARY KEY, fail INT NOT NULL) ENGINE=InnoDB");
        Query("INSERT INTO " + m_Name + "_t VALUES (1, 0)");
        Query("CREATE TRIGGER " + m_Name + " BEFORE " + event + " FOR EACH ROW BEGIN DECLARE v INT DEFAULT 0; IF " +
              when + " THEN DO GET_LOCK('" + m_Name + "', 300); SELECT fail INTO v FROM " + m_Name +
              "_t WHERE id = 1; DO RELEASE_LOCK('" + m_Name +
              "'); IF v <> 0 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'; END IF; "
              "END IF; END");
        m_Db = Connect();
        m_Held = m_Db != nullptr && mysql_query(m_Db, ("SELECT GET_LOCK('" + m_Name + "', 10)").c_str()) == 0;
        if (MYSQL_RES* res = m_Held ? mysql_store_result(m_Db) : nullptr) {
            MYSQL_ROW row = mysql_fetch_row(res);
            m_Held = row != nullptr && row[0] != nullptr && std::string(row[0]) == "1";
            mysql_free_result(res);
        }
    }
    ~SWriteGate() {
        Open(true);
        Query("DROP TRIGGER IF EXISTS " + m_Name);
        Query("DROP TABLE IF EXISTS " + m_Name + "_t");
    }
    SWriteGate(const SWriteGate&) = delete;
    SWriteGate& operator=(const SWriteGate&) = delete;
    bool Held() const { return m_Held; }
    // The connection id of the write that waits at the gate; empty while none does.
    std::string Waiting() const {
        return Cell("SELECT ID FROM information_schema.PROCESSLIST WHERE STATE = 'User lock' AND INFO LIKE '%" +
                    m_Name + "%' AND ID <> CONNECTION_ID()");
    }
    // Writes after the one let go are stored.
    void Pass() { Query("UPDATE " + m_Name + "_t SET fail = 0"); }
    // Lets the waiting write go: it fails when fail is set, else it is stored.
    void Open(bool fail) {
        if (m_Db == nullptr) return;
        mysql_query(m_Db, ("UPDATE " + m_Name + "_t SET fail = " + (fail ? "1" : "0")).c_str());
        mysql_query(m_Db, ("DO RELEASE_LOCK('" + m_Name + "')").c_str());
        mysql_close(m_Db);
        m_Db = nullptr;
    }

private:
    std::string m_Name;
    MYSQL* m_Db = nullptr;
    bool m_Held = false;
};

class AuctionE2E : public e2e::SBotTest {
protected:
    void SetUp() override { TwoPlayersAChannel(kTestGate); }

    static double Who(e2e::SPlayers& players, bot::SBot& b, size_t i) {
        const auto v = players.Ask(b, "E2EWho");
        return v && v->size() > i ? (*v)[i] : -1;
    }
    static int64_t Money(e2e::SPlayers& players, bot::SBot& b) { return int64_t(Who(players, b, 2)); }
    // The id of an Iron Sword in b's bag, 0 when none.
    static uint32_t Sword(const bot::SBot& b) {
        for (const auto& [id, item] : b.Items())
            if (item.genre == 0 && item.detail == 12 && item.room == bot::kPlaceItemBox) return id;
        return 0;
    }
    static size_t Notices(const bot::SBot& b, int index) {
        const std::vector<int> codes = e2e::SysMsgCodes(b, kSysAuction);
        return size_t(std::count(codes.begin(), codes.end(), index));
    }
    // The titles of the new-mail notices b got: [130][1][flags][sender 17][title 256].
    static std::vector<std::string> MailTitles(const bot::SBot& b) {
        std::vector<std::string> titles;
        constexpr size_t kTitleAt = 3 + mailproto::kNameField;
        for (const bot::SServerMsg& m : b.Received())
            if (m.kind == bot::SMsgKind::kWorld && m.body.size() > kTitleAt && m.body[0] == kMail &&
                m.body[1] == mailproto::kMsgNewMail)
                titles.emplace_back(reinterpret_cast<const char*>(m.body.data() + kTitleAt),
                                    strnlen(reinterpret_cast<const char*>(m.body.data() + kTitleAt),
                                            m.body.size() - kTitleAt));
        return titles;
    }
    static bool HasTitle(const bot::SBot& b, const std::string& title) {
        const auto titles = MailTitles(b);
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }
    // Grants b money (and a sword) and opens its auction window.
    static bool Kit(e2e::SPlayers& players, bot::SBot& b, int money, bool sword) {
        const size_t opened = CallsOf(b, "OpenAuction").size();
        return players.Run(b, "call E2EAucKit " + std::to_string(money) + (sword ? " 1" : " 0")) &&
               players.Until(
                   [&] { return CallsOf(b, "OpenAuction").size() > opened && (!sword || Sword(b) != 0); });
    }
    // Opens b's mail window, lists the first page and reads the mail of that id.
    static bool ReadMail(e2e::SPlayers& players, bot::SBot& b, const std::string& id) {
        const size_t opened = CallsOf(b, "OpenMail").size();
        return players.Run(b, "mail open") &&
               players.Until([&] { return CallsOf(b, "OpenMail").size() > opened; }) &&
               e2e::MailAnswered(players, b, "mail list 0", mailproto::kMsgList) &&
               e2e::MailAnswered(players, b, "mail read " + id, mailproto::kMsgMail);
    }
    // Runs an auction step until done() holds, again on each refusal as too soon after the one
    // before.
    static bool Spaced(e2e::SPlayers& players, bot::SBot& b, const std::string& step,
                       const std::function<bool()>& done) {
        return players.Spaced(b, step, done, [&] { return Notices(b, kTooSoon); });
    }
    // b offers its sword at that buyout: true once the sword has left the bag and done() holds.
    static bool Offer(e2e::SPlayers& players, bot::SBot& b, int buyout, const std::function<bool()>& done) {
        const uint32_t sword = Sword(b);
        return sword != 0 &&
               Spaced(players, b, "auc sell " + std::to_string(sword) + " 100 " + std::to_string(buyout) + " 12",
                      [&] { return done() && Sword(b) == 0; });
    }
    // The id of b's listing of a sword at that buyout, once the center stored it.
    static std::string Listed(e2e::SPlayers& players, bot::SBot& b, const std::string& seller, int buyout) {
        const size_t done = Notices(b, kDone);
        if (!Offer(players, b, buyout, [&] { return Notices(b, kDone) > done; })) return "";
        return Cell("SELECT id FROM auction_sale WHERE seller_name = '" + seller +
                    "' AND buyout_price = " + std::to_string(buyout));
    }
    // Runs step on b and, with the write the gate holds under way, drops the link; the write
    // then fails or is stored and ends on the database's side. The link stays closed.
    static bool DropUnder(e2e::SPlayers& players, bot::SBot& b, e2e::SDbRelay& relay, SWriteGate& gate,
                          const std::string& step, bool stored) {
        std::string writer;
        if (!gate.Held() || !Spaced(players, b, step, [&] { return !(writer = gate.Waiting()).empty(); }))
            return false;
        relay.Close();
        gate.Open(!stored);
        const bool ended = players.Until([&] {
            return Cell("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + writer) == "0";
        });
        gate.Pass();
        return ended;
    }
    // The auction mails to a role: "<money>:<attachment length>" each.
    static std::vector<std::string> AuctionMails(const std::string& role) {
        std::vector<std::string> mails;
        for (const auto& row : Query("SELECT money, LENGTH(attach) FROM mail WHERE receiver = '" + role +
                                     "' AND sender = 'Auction' ORDER BY id"))
            mails.push_back(row[0] + ":" + row[1]);
        return mails;
    }
};

TEST_F(AuctionE2E, ABuyoutMailsTheSwordAndThePriceAndAShortPurseUnlocks) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    const std::string accS = e2e::Unique("as"), roleS = e2e::Unique("aus"), roleD = e2e::Unique("aud"),
                      roleB = e2e::Unique("aub");
    {
        e2e::SPlayers players(run, 8);
        bot::SBot* s = players.Enter(accS, roleS);
        ASSERT_NE(s, nullptr);
        bot::SBot* d = players.Enter(e2e::Unique("ad"), roleD);
        ASSERT_NE(d, nullptr);
        bot::SBot* b = players.Enter(e2e::Unique("ab"), roleB);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(Who(players, *s, 1), 1);
        ASSERT_EQ(Who(players, *b, 1), 2);

        // The seller lists a sword: it leaves his bag and the listing is stored.
        ASSERT_TRUE(Kit(players, *s, 1000, true)) << s->Error();
        const std::string sale = Listed(players, *s, roleS, 500);
        ASSERT_FALSE(sale.empty());

        // The bidder bids 150: his money is taken and the listing holds his bid.
        ASSERT_TRUE(Kit(players, *d, 1000, false)) << d->Error();
        const int64_t moneyD = Money(players, *d);
        ASSERT_TRUE(Spaced(players, *d, "auc bid " + sale + " 150", [&] { return Notices(*d, kDone) > 0; }))
            << d->Error();
        EXPECT_EQ(Cell("SELECT bid_price FROM auction_sale WHERE id = " + sale), "150");
        EXPECT_EQ(Money(players, *d), moneyD - 150);

        // The buyer buys it out while the test holds back the write that locks the listing: the
        // lock waits, and a second request while the first pends is refused as busy.
        ASSERT_TRUE(Kit(players, *b, 1000, false)) << b->Error();
        const int64_t moneyB = Money(players, *b);
        SWriteGate gate("UPDATE ON auction_sale", "NEW.id = " + sale + " AND NEW.lock_uuid <> ''");
        ASSERT_TRUE(gate.Held());
        const std::string buy = "auc buy " + sale + " 500";
        ASSERT_TRUE(Spaced(players, *b, buy, [&] { return !gate.Waiting().empty(); })) << b->Error();
        EXPECT_TRUE(Spaced(players, *b, buy, [&] { return Notices(*b, kBusy) > 0; })) << b->Error();
        EXPECT_EQ(Notices(*b, kDone), 0u);
        gate.Open(false);

        // The buyout goes through: the money is taken, the listing ends, the buyer and the seller
        // are told of the deal and the bidder that he was outbid.
        ASSERT_TRUE(players.Until([&] { return Notices(*b, kDone) > 0; }));
        EXPECT_TRUE(players.Until([&] {
            return HasTitle(*b, kDealTitle) && HasTitle(*s, kDealTitle) && HasTitle(*d, kOutbidTitle);
        }));
        EXPECT_EQ(Money(players, *b), moneyB - 500);
        EXPECT_EQ(Cell("SELECT COUNT(*) FROM auction_sale WHERE id = " + sale), "0");
        EXPECT_EQ(Cell("SELECT SUM(money) FROM mail WHERE receiver = '" + roleD + "' AND sender = 'Auction'"),
                  "150");

        // The buyer takes the sword from his mail.
        const std::string bought = Cell("SELECT id FROM mail WHERE receiver = '" + roleB +
                                        "' AND sender = 'Auction' AND LENGTH(attach) = 481");
        ASSERT_FALSE(bought.empty());
        ASSERT_TRUE(ReadMail(players, *b, bought));
        ASSERT_TRUE(e2e::MailAnswered(players, *b, "mail take 0", mailproto::kMsgPlus));
        EXPECT_TRUE(players.Until([&] { return Sword(*b) != 0; }));

        // A second sword; the buyer spends his money right after asking for the buyout (holding
        // the price again for a try refused as too soon), so the debit fails: the listing is
        // unlocked and stays, the buyer is told and keeps what is left.
        ASSERT_TRUE(Kit(players, *s, 0, true)) << s->Error();
        const std::string second = Listed(players, *s, roleS, 300);
        ASSERT_FALSE(second.empty());
        ASSERT_TRUE(Kit(players, *b, 0, false)) << b->Error();
        ASSERT_GE(Money(players, *b), 300);
        ASSERT_TRUE(Spaced(players, *b, "call E2EMoney 300;auc buy " + second + " 300;call E2EMoney 10", [&] {
            return Notices(*b, kPoor) > 0;
        })) << b->Error();
        EXPECT_EQ(Money(players, *b), 10);
        EXPECT_TRUE(
            players.Until([&] {
                return Query("SELECT lock_uuid, lock_until FROM auction_sale WHERE id = " + second) ==
                       std::vector<std::vector<std::string>>{{"", "0"}};
            }));
    }

    // The seller's payment is stored: after a stop in order and a new start he takes it.
    ASSERT_TRUE(Restart());
    e2e::SPlayers players(run, 4);
    bot::SBot* s = players.Reenter(accS, roleS);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(players.Until([&] { return s->SelfId() != 0; }));
    const std::string paid =
        Cell("SELECT id FROM mail WHERE receiver = '" + roleS + "' AND sender = 'Auction' AND money = 500");
    ASSERT_FALSE(paid.empty());
    ASSERT_TRUE(ReadMail(players, *s, paid));
    const int64_t moneyS = Money(players, *s);
    ASSERT_TRUE(e2e::MailAnswered(players, *s, "mail money", mailproto::kMsgMoney));
    EXPECT_EQ(Money(players, *s), moneyS + 500);
}

// A listing the database fails to store (a trigger set up by the test errors on its insert): the
// seller is told by mail notice 20 and gets the sword and the fee back in one mail; a listing
// stored gives nothing back.
TEST_F(AuctionE2E, AListingTheDatabaseFailsGivesTheSwordAndFeeBackOnce) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    const std::string roleS = e2e::Unique("auf");
    e2e::SPlayers players(run, 4);
    bot::SBot* s = players.Enter(e2e::Unique("af"), roleS);
    ASSERT_NE(s, nullptr);

    ASSERT_TRUE(Kit(players, *s, 1000, true)) << s->Error();
    ASSERT_FALSE(Listed(players, *s, roleS, 400).empty());
    EXPECT_TRUE(AuctionMails(roleS).empty()) << "a stored listing gives nothing back";

    ASSERT_TRUE(Kit(players, *s, 0, true)) << s->Error();
    const int64_t before = Money(players, *s);
    {
        SFailingWrites failing("INSERT", "auction_sale", "seller_name", roleS);
        ASSERT_TRUE(Offer(players, *s, 300, [&] { return HasTitle(*s, kFailedTitle); })) << s->Error();
    }
    const int64_t fee = before - Money(players, *s);
    EXPECT_GT(fee, 0);
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM auction_sale WHERE seller_name = '" + roleS + "'"), "1");
    ASSERT_TRUE(players.Until([&] { return !AuctionMails(roleS).empty(); }));
    ASSERT_EQ(AuctionMails(roleS), std::vector<std::string>{std::to_string(fee) + ":481"});
    EXPECT_EQ(Notices(*s, kDone), 1u) << "only the stored listing is reported done";

    // He takes the sword and the fee from the mail.
    const std::string back =
        Cell("SELECT id FROM mail WHERE receiver = '" + roleS + "' AND sender = 'Auction'");
    ASSERT_TRUE(ReadMail(players, *s, back));
    ASSERT_TRUE(e2e::MailAnswered(players, *s, "mail take 0", mailproto::kMsgPlus));
    EXPECT_TRUE(players.Until([&] { return Sword(*s) != 0; }));
    ASSERT_TRUE(e2e::MailAnswered(players, *s, "mail money", mailproto::kMsgMoney));
    EXPECT_EQ(Money(players, *s), before);
    EXPECT_EQ(AuctionMails(roleS).size(), 1u) << "given back once";
}

// A require the database fails to store gives the buyer its price, tax and charge back in one
// mail (notice 20) and tells him it failed (notice 1); a require stored gives nothing back.
TEST_F(AuctionE2E, ARequireTheDatabaseFailsGivesItsMoneyBackOnce) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    const std::string roleB = e2e::Unique("aur");
    e2e::SPlayers players(run, 4);
    bot::SBot* b = players.Enter(e2e::Unique("ar"), roleB);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(Kit(players, *b, 1000, false)) << b->Error();
    const std::string require = "auc require 0 12 1 1 50 2 24";

    const int64_t start = Money(players, *b);
    ASSERT_TRUE(Spaced(players, *b, require, [&] { return Notices(*b, kDone) > 0; })) << b->Error();
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM auction_require WHERE buyer_name = '" + roleB + "'"), "1");
    const int64_t before = Money(players, *b);
    const int64_t total = start - before;
    EXPECT_GT(total, 100) << "two at 50, their tax and the charge";
    EXPECT_TRUE(AuctionMails(roleB).empty()) << "a stored require gives nothing back";

    {
        SFailingWrites failing("INSERT", "auction_require", "buyer_name", roleB);
        ASSERT_TRUE(Spaced(players, *b, require, [&] { return HasTitle(*b, kFailedTitle); })) << b->Error();
    }
    EXPECT_EQ(Notices(*b, kFailed), 1u);
    EXPECT_EQ(Money(players, *b), before - total);
    EXPECT_EQ(Cell("SELECT COUNT(*) FROM auction_require WHERE buyer_name = '" + roleB + "'"), "1");
    const auto mails = Query("SELECT id, money FROM mail WHERE receiver = '" + roleB + "' AND sender = 'Auction'");
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0][1], std::to_string(total));

    // He takes the money from the mail.
    ASSERT_TRUE(ReadMail(players, *b, mails[0][0]));
    ASSERT_TRUE(e2e::MailAnswered(players, *b, "mail money", mailproto::kMsgMoney));
    EXPECT_EQ(Money(players, *b), before);
    EXPECT_EQ(AuctionMails(roleB).size(), 1u) << "given back once";
}

// The database link drops while a listing, a require, a bid or a bid's give-back mail is written
// (a gate of the test holds the write; the link drops; the write then fails or is stored) and
// comes back. Every item and unit of money the world took is then in exactly one place: a market
// row (a bid stored stands), or one give-back mail written once the database is back. A write
// stored gives nothing back or no second mail, and a stop in order adds none.
TEST_F(AuctionE2E, AWriteWhoseLinkDropsLosesNothingAndGivesNothingTwice) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    e2e::SDbRelay relay(e2e::FreePort(), e2e::DbPort());
    ASSERT_TRUE(StartThrough(relay));

    enum SRoad { kListing, kRequire, kBid, kGiveBack, kBuyout };
    const struct {
        const char* name;
        SRoad road;
        bool stored;
    } cases[] = {
        {"a listing the database does not store", kListing, false},
        {"a listing stored before the link dropped", kListing, true},
        {"a require the database does not store", kRequire, false},
        {"a require stored before the link dropped", kRequire, true},
        // The bids refused release their lock of the listing; the one stored stands, so it
        // comes last.
        {"a bid's give-back mail the database does not store", kGiveBack, false},
        {"a bid's give-back mail stored before the link dropped", kGiveBack, true},
        {"a bid the database does not store", kBid, false},
        {"a bid stored before the link dropped", kBid, true},
        // The buyout stored ends the listing, so it comes last.
        {"a buyout the database does not store", kBuyout, false},
        {"a buyout stored before the link dropped", kBuyout, true},
    };
    // Each role's give-back mails once its case has settled, checked again after the stop.
    std::vector<std::pair<std::string, std::vector<std::string>>> owed;
    size_t stood = 0;  // the entry of owed of the bid that stood
    {
        // A bot for the seller and one for each case.
        e2e::SPlayers players(run, uint32_t(1 + std::size(cases)));
        // The listing the bid goes to, stored while the link is up.
        const std::string roleS = e2e::Unique("als");
        bot::SBot* s = players.Enter(e2e::Unique("alas"), roleS);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(Kit(players, *s, 1000, true)) << s->Error();
        const std::string sale = Listed(players, *s, roleS, 500);
        ASSERT_FALSE(sale.empty());

        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string n = std::to_string(&c - cases);
            const std::string role = e2e::Unique("alr" + n);
            bot::SBot* b = players.Enter(e2e::Unique("ala" + n), role);
            ASSERT_NE(b, nullptr);
            ASSERT_TRUE(Kit(players, *b, 1000, c.road == kListing)) << b->Error();
            const int64_t start = Money(players, *b);
            const size_t done = Notices(*b, kDone);
            const std::string quoted = "'" + role + "'";
            SWriteGate gate(c.road == kRequire   ? "INSERT ON auction_require"
                            : c.road == kListing ? "INSERT ON auction_sale"
                            : c.road == kBid     ? "UPDATE ON auction_sale"
                                                 : "INSERT ON mail",
                            c.road == kRequire   ? "NEW.buyer_name = " + quoted
                            : c.road == kListing ? "NEW.seller_name = " + quoted
                            : c.road == kBid     ? "NEW.bidder_name = " + quoted
                            : c.road == kBuyout  ? "NEW.receiver = " + quoted + " AND NEW.title = 'Auction bought'"
                                                 : "NEW.receiver = " + quoted);
            // The give-back's bid is refused by the database while the link is up.
            std::unique_ptr<SFailingWrites> refusedBid;
            if (c.road == kGiveBack)
                refusedBid = std::make_unique<SFailingWrites>("UPDATE", "auction_sale", "bidder_name", role);
            const std::string step = c.road == kListing ? "auc sell " + std::to_string(Sword(*b)) + " 100 300 12"
                                     : c.road == kRequire ? "auc require 0 12 1 1 50 2 24"
                                     : c.road == kBuyout  ? "auc buy " + sale + " 500"
                                                          : "auc bid " + sale + " 150";
            ASSERT_TRUE(DropUnder(players, *b, relay, gate, step, c.stored)) << b->Error();
            ASSERT_TRUE(relay.Open());
            if (c.road == kGiveBack) {
                ASSERT_TRUE(players.Until([&] { return Notices(*b, kFailed) > 0 && !AuctionMails(role).empty(); }));
            } else if (c.stored) {
                ASSERT_TRUE(players.Until([&] { return Notices(*b, kDone) > done; }));
            } else {
                ASSERT_TRUE(players.Until([&] { return !AuctionMails(role).empty(); }));
            }

            const int64_t taken = start - Money(players, *b);
            const std::string listings = Cell("SELECT COUNT(*) FROM auction_sale WHERE seller_name = " + quoted);
            const std::string requires_ = Cell("SELECT COUNT(*) FROM auction_require WHERE buyer_name = " + quoted);
            std::vector<std::string> mails;
            switch (c.road) {
            case kListing:
                // The sword and its fee: in the listing, or both in one mail.
                EXPECT_GT(taken, 0);
                EXPECT_EQ(Sword(*b), 0u);
                EXPECT_EQ(listings, c.stored ? "1" : "0");
                if (c.stored)
                    EXPECT_EQ(Cell("SELECT fee FROM auction_sale WHERE seller_name = " + quoted),
                              std::to_string(taken));
                else
                    mails = {std::to_string(taken) + ":481"};
                break;
            case kRequire:
                // Two at 50, their tax and the charge: in the require, or in one mail.
                EXPECT_GT(taken, 100);
                EXPECT_EQ(requires_, c.stored ? "1" : "0");
                if (!c.stored) mails = {std::to_string(taken) + ":0"};
                break;
            case kBid:
            case kGiveBack:
                // The bid's money: in the listing as its bid, or in one mail and the listing
                // without a bid.
                EXPECT_EQ(taken, 150);
                if (c.stored && c.road == kBid) {
                    EXPECT_EQ(Cell("SELECT CONCAT(bid_price, ':', bidder_name) FROM auction_sale WHERE id = " + sale),
                              "150:" + role);
                    stood = owed.size();
                } else {
                    EXPECT_EQ(Cell("SELECT bid_price FROM auction_sale WHERE id = " + sale), "0");
                    mails = {"150:0"};
                }
                break;
            case kBuyout:
                // The price: paid for the sword (mailed to the buyer, the bid that stood mailed
                // back to its bidder), or in one mail and the listing as it was.
                EXPECT_EQ(taken, 500);
                EXPECT_EQ(Cell("SELECT bid_price FROM auction_sale WHERE id = " + sale), c.stored ? "" : "150");
                mails = {c.stored ? "0:481" : "500:0"};
                if (c.stored) owed[stood].second = {"150:0"};
                break;
            }
            EXPECT_EQ(AuctionMails(role), mails);
            owed.emplace_back(role, mails);
        }
    }

    EXPECT_EQ(AuctionMails(owed[stood].first), owed[stood].second);
    // A stop in order writes nothing more back.
    ASSERT_TRUE(run.SendLine("q"));
    EXPECT_EQ(run.WaitExit(e2e::kWaitMs), 0);
    for (const auto& [role, mails] : owed) EXPECT_EQ(AuctionMails(role), mails) << role;
}

// A give-back still owed when the server is told to stop (a bid the database fails, whose mail
// the database fails too) is written before the server ends: the stop waits until the database
// takes the mail.
TEST_F(AuctionE2E, AGiveBackOwedAtAStopInOrderIsWrittenBeforeTheServerEnds) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    const std::string roleS = e2e::Unique("aos"), roleD = e2e::Unique("aod");
    const std::string waits =
        "SELECT COUNT(*) FROM zorath_log.system_log WHERE text LIKE 'Auction stop waits for%'";
    const std::string waitedBefore = Cell(waits);
    auto refusedMail = std::make_unique<SFailingWrites>("INSERT", "mail", "receiver", roleD);
    std::string sale;
    {
        e2e::SPlayers players(run, 4);
        bot::SBot* s = players.Enter(e2e::Unique("aosa"), roleS);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(Kit(players, *s, 1000, true)) << s->Error();
        sale = Listed(players, *s, roleS, 500);
        ASSERT_FALSE(sale.empty());
        bot::SBot* d = players.Enter(e2e::Unique("aoda"), roleD);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(Kit(players, *d, 1000, false)) << d->Error();
        const int64_t start = Money(players, *d);
        SFailingWrites refusedBid("UPDATE", "auction_sale", "bidder_name", roleD);
        ASSERT_TRUE(Spaced(players, *d, "auc bid " + sale + " 150", [&] { return Notices(*d, kFailed) > 0; }))
            << d->Error();
        EXPECT_EQ(Money(players, *d), start - 150);
        ASSERT_TRUE(run.SendLine("q"));
    }
    // The stop waits for the mail; once the database takes it, the server ends.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
    while (Cell(waits) == waitedBefore && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_NE(Cell(waits), waitedBefore);
    EXPECT_TRUE(AuctionMails(roleD).empty());
    refusedMail.reset();
    EXPECT_EQ(run.WaitExit(e2e::kWaitMs), 0);
    EXPECT_EQ(AuctionMails(roleD), std::vector<std::string>{"150:0"});
    EXPECT_EQ(Cell("SELECT bid_price FROM auction_sale WHERE id = " + sale), "0");
}

}  // namespace
