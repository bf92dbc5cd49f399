// The auction procedures on the private database: a buyout mails the item to the buyer and the
// price to the seller, a higher bid returns the outbid money, a cancel returns item and bid, a
// lock keeps a listing for one role until it expires, overdue rows settle by mail, a refused
// listing mails nothing (the center gives its goods back), a refused require gives its money
// back, a fill delivers and pays, and the operator's steps sell a listing to its bidder or give
// listings and requires back, each once and never while a role holds them locked; the checks
// settle every overdue listing and require no role holds, once, and the unlock frees every listing.
// A require or a bid made again under its token answers the first call's outcome; a mail that
// cannot be stored undoes its step.
#include <gtest/gtest.h>
#include <mysql.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "zor_dbfixture.h"

namespace {

// Drives the auction and require procedures over one connection and judges them by the session
// variable @result, the rows they return and the mails they store. Call joins a CALL with the
// reading of @result, List makes the standard listing, and Mails reads and then deletes the test's
// mails, so a check sees just what came since the last one. Role names are a per-process tag plus
// a short suffix, which the SQL helpers, the cleanup and the mail filter share. A trade runs in a
// fixed order: list, lock for a role at a price, then bid, buy or cancel under that lock. Time is
// moved by writing past values into lock_until and expires_at, not by waiting.
class AuctionProcsTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns here like a normal call. Leaving now
        // keeps m_tag empty, which tells TearDown that there is nothing to clean.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_db.Open("zorath"));
        // Roles of this process only: the database outlives the tests.
        m_tag = "auc" + std::to_string(getpid());
        // A run that was killed may have left rows under the same process id, so the tables are
        // cleared before the test as well as after it.
        Clean();
    }
    void TearDown() override {
        // googletest calls TearDown even after a skipped or failed SetUp. With an empty tag the
        // patterns in Clean would be '%' and delete the rows of every receiver, seller and buyer.
        if (!m_tag.empty()) Clean();
        SDbTest::TearDown();
    }
    void Clean() {
        m_db.Exec("DELETE FROM mail WHERE receiver LIKE '" + m_tag + "%'");
        m_db.Exec("DELETE FROM auction_sale WHERE seller_uuid LIKE '" + m_tag + "%'");
        m_db.Exec("DELETE FROM auction_require WHERE buyer_uuid LIKE '" + m_tag + "%'");
        // Tokens are numbers and carry no tag, so they go by range, both ends included. A test
        // that needs a token above Token(9) has to widen this range.
        m_db.Exec("DELETE FROM call_token WHERE token BETWEEN " + Token(0) + " AND " + Token(9));
    }
    // Tokens of this process only.
    static std::string Token(int n) { return std::to_string(uint64_t(getpid()) * 100 + uint64_t(n) + 1); }
    // Quotes without escaping, so who must hold no quote or backslash. R("") gives the bare tag.
    std::string R(const std::string& who) { return "'" + m_tag + who + "'"; }
    // @result belongs to the session: read it on the connection that made the call, before the
    // next call overwrites it.
    std::string Result() { return m_db.Query("SELECT @result")[0][0]; }
    // The rows the procedure returns are dropped here. A test that needs them runs Query itself
    // and then asks Result.
    std::string Call(const std::string& call) {
        m_db.Query("CALL " + call);
        return Result();
    }
    // Returns the new id as text, or "0" when the listing is refused. The 481 bytes of 'x' are the
    // item record that Mails later reports as an attachment length, and the default prices 10 and
    // 100 are the bounds the lock checks rely on.
    std::string List(int hours = 2, int start = 10, int buyout = 100) {
        return Call("NewAuction(" + R("s") + ", " + R("s") + ", 'Sword', 'item', " + std::to_string(hours) + ", " +
                    std::to_string(start) + ", " + std::to_string(buyout) + ", 1, 5, 1, 2, 3, 4, 0, REPEAT('x', 481), 1, 0, 7)");
    }
    // The mails of the test's roles: "<role suffix>:<title>:<money>:<attachment bytes>", oldest first.
    std::vector<std::string> Mails() {
        std::vector<std::string> out;
        // SUBSTRING counts from 1, so the suffix starts at the tag's length plus 1: with
        // "auc4321", 7 characters, position 8 of "auc4321b" gives "b".
        for (const auto& row : m_db.Query("SELECT SUBSTRING(receiver, " + std::to_string(m_tag.size() + 1) +
                                          "), title, money, LENGTH(attach) FROM mail WHERE receiver LIKE '" + m_tag +
                                          "%' ORDER BY id"))
            out.push_back(row[0] + ":" + row[1] + ":" + row[2] + ":" + row[3]);
        // Reading empties the box, so a second call returns just newer mails, and a bare Mails()
        // throws away those no check wants.
        m_db.Exec("DELETE FROM mail WHERE receiver LIKE '" + m_tag + "%'");
        return out;
    }

    zortest::SPlainConnection m_db;
    std::string m_tag;
};

TEST_F(AuctionProcsTest, ABuyoutDeliversAndPays) {
    const std::string id = List();
    ASSERT_NE(id, "0");
    // The third argument says what the lock is for: 1 a buyout, 0 a bid, 2 a cancel. A buyout lock
    // at 99 fails against the listing's 100.
    EXPECT_EQ(Call("LockAuction(" + id + ", 99, 1, " + R("b") + ")"), "0") << "below the buyout";
    EXPECT_EQ(Call("LockAuction(" + id + ", 100, 1, " + R("s") + ")"), "0") << "the seller's own";
    EXPECT_EQ(Call("LockAuction(" + id + ", 100, 1, " + R("b") + ")"), "1");
    EXPECT_EQ(Call("LockAuction(" + id + ", 100, 1, " + R("c") + ")"), "0") << "locked by another role";
    // The returned row matters here, so Call is not used. It names the seller and then the outbid
    // role, which is empty because nobody had bid; the closing 0 means the call carries no token.
    auto rows = m_db.Query("CALL BidAuction(" + id + ", " + R("b") + ", " + R("b") + ", 100, 0)");
    EXPECT_EQ(Result(), "1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{m_tag + "s", ""}));
    // The seller gets the full 100. The item mail carries the record and no money, the price mail
    // the money and no attachment.
    EXPECT_EQ(Mails(), (std::vector<std::string>{"b:Auction bought:0:481", "s:Auction sold:100:0"}));
    EXPECT_EQ(Call("LockAuction(" + id + ", 100, 1, " + R("c") + ")"), "0") << "sold";
}

// A mail the database cannot store undoes the step that sends it: a buyout whose item mail fails
// is not made, and the listing stays as it was.
TEST_F(AuctionProcsTest, AMailThatCannotBeStoredUndoesItsStep) {
    const std::string id = List();
    ASSERT_EQ(Call("LockAuction(" + id + ", 100, 1, " + R("b") + ")"), "1");
    // The trigger sits on a table other processes may use too, so its name carries the tag and its
    // condition names this process's buyer.
    const std::string trigger = m_tag + "nomail";
    // Only the mail to b is refused. The seller's mail could be stored on its own, so finding it
    // missing later proves that the whole step was undone.
    ASSERT_TRUE(m_db.Exec("CREATE TRIGGER " + trigger + " BEFORE INSERT ON mail FOR EACH ROW IF NEW.receiver = " +
                          R("b") + " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF"));
    const std::string call = "CALL BidAuction(" + id + ", " + R("b") + ", " + R("b") + ", 100, 0)";
    // Calls the client library directly, because the test wants the error code itself: nonzero
    // means the statement failed.
    const int failed = mysql_query(m_db.Handle(), call.c_str());
    // Dropped before the checks, so that a failing one cannot leave the trigger behind in the
    // lasting database.
    m_db.Exec("DROP TRIGGER " + trigger);
    EXPECT_NE(failed, 0) << "the error is the answer";
    EXPECT_EQ(m_db.Query("SELECT COUNT(*) FROM auction_sale WHERE id = " + id)[0][0], "1");
    EXPECT_TRUE(Mails().empty()) << "nor the price to the seller";
}

TEST_F(AuctionProcsTest, BidsReturnTheOutbidMoneyAndACancelReturnsEverything) {
    const std::string id = List();
    EXPECT_EQ(Call("LockAuction(" + id + ", 5, 0, " + R("b") + ")"), "0") << "below the start price";
    // A bid lock takes a price from the start price up to below the buyout: with 10 and 100, both
    // 5 and 100 are refused and 50 passes.
    EXPECT_EQ(Call("LockAuction(" + id + ", 100, 0, " + R("b") + ")"), "0") << "a bid at the buyout";
    EXPECT_EQ(Call("LockAuction(" + id + ", 50, 0, " + R("b") + ")"), "1");
    // The bid must repeat the price its lock was taken at. A refusal keeps the lock, which is why
    // the same role succeeds with 50 straight after.
    EXPECT_EQ(Call("BidAuction(" + id + ", " + R("b") + ", " + R("b") + ", 40, 0)"), "0") << "not the locked price";
    EXPECT_EQ(Call("BidAuction(" + id + ", " + R("b") + ", " + R("b") + ", 50, 0)"), "1");
    // With a bid standing, 50 is the floor in place of the start price and has to be beaten, not
    // met. That c can lock at 60 next shows that b's bid released its lock.
    EXPECT_EQ(Call("LockAuction(" + id + ", 50, 0, " + R("c") + ")"), "0") << "not above the bid";
    EXPECT_EQ(Call("LockAuction(" + id + ", 60, 0, " + R("c") + ")"), "1");
    auto rows = m_db.Query("CALL BidAuction(" + id + ", " + R("c") + ", " + R("c") + ", 60, 0)");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], m_tag + "b") << "the outbid role";
    EXPECT_EQ(Mails(), std::vector<std::string>{"b:Auction outbid:50:0"});
    EXPECT_EQ(Call("CancelAuction(" + id + ", " + R("s") + ")"), "0") << "not locked for the cancel";
    // A cancel needs a lock of its own kind, taken by the seller with a price of 0.
    EXPECT_EQ(Call("LockAuction(" + id + ", 0, 2, " + R("s") + ")"), "1");
    EXPECT_EQ(Call("CancelAuction(" + id + ", " + R("s") + ")"), "1");
    // The standing 60 goes back to c under the same title as money that was outbid. Mails sorts by
    // id, so this also fixes that the item is mailed first.
    EXPECT_EQ(Mails(), (std::vector<std::string>{"s:Auction cancelled:0:481", "c:Auction outbid:60:0"}));
}

TEST_F(AuctionProcsTest, LocksExpireAndOverdueListingsSettle) {
    const std::string id = List();
    EXPECT_EQ(Call("LockAuction(" + id + ", 50, 0, " + R("b") + ")"), "1");
    // Only the time is changed and the rest of the row stays as the lock wrote it, so the time
    // alone must free the listing.
    ASSERT_TRUE(m_db.Exec("UPDATE auction_sale SET lock_until = UNIX_TIMESTAMP() - 1 WHERE id = " + id));
    EXPECT_EQ(Call("LockAuction(" + id + ", 60, 0, " + R("c") + ")"), "1") << "an expired lock is free";
    // The role and price are those of b's old lock, but the listing is now locked for c at 60.
    EXPECT_EQ(Call("BidAuction(" + id + ", " + R("b") + ", " + R("b") + ", 50, 0)"), "0") << "the lock was lost";
    EXPECT_EQ(Call("BidAuction(" + id + ", " + R("c") + ", " + R("c") + ", 60, 0)"), "1");
    const std::string lone = List();
    ASSERT_TRUE(m_db.Exec("UPDATE auction_sale SET expires_at = UNIX_TIMESTAMP() - 1 WHERE id IN (" + id + ", " +
                          lone + ")"));
    // The search is called for its side effect of settling overdue listings. Its name filter does
    // not limit which ones: the bare tag is no part of 'Sword', yet both listings settle.
    m_db.Query("CALL SearchAuction(" + R("") + ", -1, -1, 511, NULL, NULL, -1, -1, -1, -1, 0, 0, 0, 7, 0, 2, 1)");
    // The ids put both item mails before the money mail, so this expects the settling to go by
    // kind of mail and not listing by listing.
    EXPECT_EQ(Mails(), (std::vector<std::string>{"c:Auction won:0:481", "s:Auction returned:0:481",
                                                 "s:Auction sold:60:0"}));
}

TEST_F(AuctionProcsTest, SearchesFilterSortAndCount) {
    // Start prices rise while buyouts fall, so a first row of 80 can come neither from the order
    // of insertion nor from a sort by start price.
    List(2, 10, 100);
    List(1, 20, 90);
    List(3, 30, 80);
    // The seller filter keeps other rows of the shared database out, which makes an exact count
    // possible.
    auto rows = m_db.Query("CALL SearchAuction('Swo', -1, -1, 511, " + R("s") +
                           ", NULL, -1, -1, -1, -1, 0, 0, 0, 2, 0, 4, 1)");
    // @result counts all matches, not the rows of the page: 3 here against the 2 returned.
    EXPECT_EQ(Result(), "3");
    ASSERT_EQ(rows.size(), 2u) << "a page of two";
    EXPECT_EQ(rows[0][3], "80") << "by buyout, rising";
    EXPECT_EQ(rows[0][5].size(), 481u);
    // The name filter is dropped and the seller kept, so the 7 in place of 511 must be what leaves
    // nothing.
    rows = m_db.Query("CALL SearchAuction(NULL, -1, -1, 7, " + R("s") + ", NULL, -1, -1, -1, -1, 0, 0, 0, 7, 0, 4, 1)");
    EXPECT_EQ(Result(), "0") << "another genre";
}

TEST_F(AuctionProcsTest, RefusedListingsAndRequiresMailNothing) {
    EXPECT_EQ(List(0), "0") << "no duration";
    // The values 10, 1 and 0 after the 2 are the unit price, the tax and the count; the count of 0
    // is what gets the require refused.
    EXPECT_EQ(
        Call("NewRequire(" + R("b") + ", " + R("b") + ", 'Herb', 2, 10, 1, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, -1, 3, 0)"),
              "0")
        << "no count";
    EXPECT_TRUE(Mails().empty()) << "the center gives back what the world took";
}

TEST_F(AuctionProcsTest, ARequireIsFilledAndCancelled) {
    // Asks for five herbs at 10 with a tax of 1 apiece and a minimum colour of 2. An item offered
    // must also match the 1, 2, 3, 4.
    const std::string id =
        Call("NewRequire(" + R("b") + ", " + R("b") + ", 'Herb', 2, 10, 1, 5, 2, 0, 0, 0, 0, 1, 2, 3, 4, -1, 3, 0)");
    ASSERT_NE(id, "0");
    const std::string lock = "LockRequire(" + id + ", 2, %c, 0, 0, 1, 2, 3, 4, 0, '', " + R("s") + ")";
    // Swaps the two characters "%c" for one digit, so the calls differ in the colour alone.
    auto colour = [&](char c) {
        std::string s = lock;
        s.replace(s.find("%c"), 2, 1, c);
        return s;
    };
    EXPECT_EQ(Call(colour('1')), "0") << "below the minimum colour";
    EXPECT_EQ(Call("LockRequire(" + id + ", 6, 2, 0, 0, 1, 2, 3, 4, 0, '', " + R("s") + ")"), "0") << "too many";
    EXPECT_EQ(Call("LockRequire(" + id + ", 2, 2, 0, 0, 1, 2, 9, 4, 0, '', " + R("s") + ")"), "0") << "template";
    EXPECT_EQ(Call(colour('2')), "1");
    EXPECT_EQ(Call("CancelRequire(" + id + ", " + R("b") + ")"), "0") << "locked by the seller";
    // A fill must hand over the count that was locked. The refusal keeps the lock, so the fill of
    // 2 below needs no new one.
    EXPECT_EQ(Call("FillRequire(" + id + ", " + R("s") + ", " + R("s") + ", REPEAT('h', 481), 3)"), "0")
        << "not the locked count";
    auto rows = m_db.Query("CALL FillRequire(" + id + ", " + R("s") + ", " + R("s") + ", REPEAT('h', 481), 2)");
    EXPECT_EQ(Result(), "1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], m_tag + "b");
    // Two herbs at 10 pay the seller 20; the tax is not part of it.
    EXPECT_EQ(Mails(), (std::vector<std::string>{"b:Require filled:0:481", "s:Require sold:20:0"}));
    // Three of the five are still wanted, so the require can be locked again.
    EXPECT_EQ(Call(colour('2')), "1");
    EXPECT_EQ(Call("UnlockRequire(0, " + R("s") + ")"), "1") << "every lock of the role";
    EXPECT_EQ(Call("CancelRequire(" + id + ", " + R("b") + ")"), "1");
    // What was not filled comes back with its tax: 3 x (10 + 1) = 33.
    EXPECT_EQ(Mails(), std::vector<std::string>{"b:Require cancelled:33:0"});
}

// A require or a bid made with a token stores its outcome under it: the call made again with that
// token (as the center does, with nothing to store, when the answer was lost) answers that
// outcome and changes nothing, also once the require has ended or the bid was outbid; a token
// first seen with nothing to store is recorded as refused, so the call made with it later stores
// nothing either. Two identical requires made at once under their own tokens are two calls.
TEST_F(AuctionProcsTest, ACallMadeAgainWithItsTokenAnswersItsOutcomeAndChangesNothing) {
    const std::string herb = "'Herb', 2, 10, 1, 2, 0, 0, 0, 0, 0, 1, 2, 3, 4, -1, 3, ";
    // An empty name and zeros throughout give the call nothing to store, so what it answers can
    // come from the token alone.
    const std::string probe =
        "NewRequire(" + R("b") + ", " + R("b") + ", '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ";
    // The trailing underscore is needed because requires is a keyword in C++20.
    auto requires_ = [&] {
        return m_db.Query("SELECT COUNT(*) FROM auction_require WHERE buyer_uuid = " + R("b"))[0][0];
    };
    const std::string id = Call("NewRequire(" + R("b") + ", " + R("b") + ", " + herb + Token(0) + ")");
    ASSERT_NE(id, "0");
    const std::string twin = Call("NewRequire(" + R("b") + ", " + R("b") + ", " + herb + Token(1) + ")");
    EXPECT_NE(twin, id) << "an identical require of its own";
    EXPECT_NE(twin, "0");
    EXPECT_EQ(Call("NewRequire(" + R("b") + ", " + R("b") + ", " + herb + Token(0) + ")"), id) << "made again";
    EXPECT_EQ(Call(probe + Token(0) + ")"), id);
    EXPECT_EQ(Call(probe + Token(1) + ")"), twin);
    EXPECT_EQ(requires_(), "2");
    EXPECT_EQ(Call(probe + Token(2) + ")"), "0") << "never made";
    EXPECT_EQ(Call("NewRequire(" + R("b") + ", " + R("b") + ", " + herb + Token(2) + ")"), "0")
        << "recorded as not made";
    EXPECT_EQ(requires_(), "2");
    // Filled in full, the require ends; its token still answers.
    ASSERT_EQ(Call("LockRequire(" + id + ", 2, 0, 0, 0, 1, 2, 3, 4, 0, '', " + R("s") + ")"), "1");
    m_db.Query("CALL FillRequire(" + id + ", " + R("s") + ", " + R("s") + ", REPEAT('h', 481), 2)");
    ASSERT_EQ(Result(), "1");
    EXPECT_EQ(Call(probe + Token(0) + ")"), id);
    // The filled require's row is gone and the probe has not made it again, which leaves the twin.
    EXPECT_EQ(requires_(), "1");
    Mails();

    const std::string sale = List();
    ASSERT_EQ(Call("LockAuction(" + sale + ", 50, 0, " + R("b") + ")"), "1");
    // Ends before the price and the token, so the same bidder can make the bid, ask again with
    // price 0 or try a new one.
    const std::string bid = "BidAuction(" + sale + ", " + R("b") + ", " + R("b") + ", ";
    EXPECT_EQ(Call(bid + "50, " + Token(3) + ")"), "1");
    // A first call returns a row with the seller and the outbid role. A repeat returns none, and
    // @result alone carries the outcome.
    EXPECT_TRUE(m_db.Query("CALL " + bid + "0, " + Token(3) + ")").empty()) << "no row when asked again";
    EXPECT_EQ(Result(), "1") << "the bid stands";
    ASSERT_EQ(Call("LockAuction(" + sale + ", 60, 0, " + R("c") + ")"), "1");
    ASSERT_EQ(Call("BidAuction(" + sale + ", " + R("c") + ", " + R("c") + ", 60, " + Token(4) + ")"), "1");
    // The token answers what happened at the call, not the present state: c now leads with 60.
    EXPECT_EQ(Call(bid + "0, " + Token(3) + ")"), "1") << "outbid since, it still stood";
    EXPECT_EQ(Call(bid + "0, " + Token(5) + ")"), "0") << "never made";
    // The lock at 70 is granted, so the refusal below can come only from the token recorded as not
    // made.
    ASSERT_EQ(Call("LockAuction(" + sale + ", 70, 0, " + R("b") + ")"), "1");
    EXPECT_EQ(Call(bid + "70, " + Token(5) + ")"), "0") << "recorded as not made";
    EXPECT_EQ(m_db.Query("SELECT bid_price FROM auction_sale WHERE id = " + sale)[0][0], "60");
    // One refund in all, from c's bid of 60. Neither the repeats nor the refused 70 sent a mail.
    EXPECT_EQ(Mails(), std::vector<std::string>{"b:Auction outbid:50:0"});
}

TEST_F(AuctionProcsTest, OperatorStepsSellOrGiveBackOnceAndWaitForLocks) {
    const std::string sold = List(), back = List(), bare = List();
    // Leaves b's bid of 50 on sold and c's 30 on back, while bare gets no bid.
    for (const auto& [id, price, who] : {std::tuple{sold, 50, "b"}, std::tuple{back, 30, "c"}}) {
        const std::string bid = std::to_string(price);
        ASSERT_EQ(Call("LockAuction(" + id + ", " + bid + ", 0, " + R(who) + ")"), "1");
        ASSERT_EQ(Call("BidAuction(" + id + ", " + R(who) + ", " + R(who) + ", " + bid + ", 0)"), "1");
    }
    const std::string require = Call("NewRequire(" + R("b") + ", " + R("b") +
                                     ", 'Herb', 2, 10, 1, 3, 0, 0, 0, 0, 0, 1, 2, 3, 4, -1, 3, 0)");
    // d holds both rows as a role in the middle of a trade would. The same operator calls pass
    // later, once these locks have run out.
    ASSERT_EQ(Call("LockAuction(" + sold + ", 60, 0, " + R("d") + ")"), "1");
    ASSERT_EQ(Call("LockRequire(" + require + ", 1, 0, 0, 0, 1, 2, 3, 4, 0, '', " + R("d") + ")"), "1");
    // WinAuction must name the standing bid, so 20 fails against 30. On a listing without a bid
    // neither its start price nor 0 will do.
    const struct {
        std::string call;
        const char* why;
    } refused[] = {
        {"WinAuction(" + sold + ", 50)", "locked by a bidder"},
        {"ReturnAuction(" + sold + ", NULL, NULL)", "locked by a bidder"},
        {"ReturnRequire(" + require + ", NULL, NULL)", "locked by a seller"},
        {"WinAuction(" + back + ", 20)", "not the bid"},
        {"WinAuction(" + bare + ", 10)", "no bid"},
        {"WinAuction(" + bare + ", 0)", "no bid"},
        {"WinAuction(0, 50)", "no such listing"},
    };
    for (const auto& c : refused) EXPECT_EQ(Call(c.call), "0") << c.call << ": " << c.why;
    EXPECT_TRUE(Mails().empty());

    ASSERT_TRUE(m_db.Exec("UPDATE auction_sale SET lock_until = UNIX_TIMESTAMP() - 1 WHERE id = " + sold));
    ASSERT_TRUE(
        m_db.Exec("UPDATE auction_require SET lock_until = UNIX_TIMESTAMP() - 1 WHERE id = " + require));
    // A title given replaces the default on every mail of the step, and NULL keeps the default.
    // The sale pays b's bid of 50, not the 60 that d had locked, and the require returns 3 x (10 +
    // 1) = 33.
    const struct {
        std::string call;
        std::vector<std::string> mails;
    } done[] = {
        {"WinAuction(" + sold + ", 50)", {"b:Auction won:0:481", "s:Auction sold:50:0"}},
        {"ReturnAuction(" + back + ", 'Closed', 'maintenance')", {"s:Closed:0:481", "c:Closed:30:0"}},
        {"ReturnAuction(" + bare + ", NULL, NULL)", {"s:Auction returned:0:481"}},
        {"ReturnRequire(" + require + ", NULL, 'maintenance')", {"b:Require returned:33:0"}},
    };
    for (const auto& c : done) {
        EXPECT_EQ(Call(c.call), "1") << c.call;
        // Taken from the call itself: a step given the text must put it in all its mails, and one
        // given NULL in none.
        const bool withText = c.call.find("'maintenance'") != std::string::npos;
        // Must run before Mails, which deletes the rows counted here.
        EXPECT_EQ(m_db.Query("SELECT COUNT(*) FROM mail WHERE receiver LIKE '" + m_tag +
                             "%' AND content = 'maintenance'")[0][0],
                  std::to_string(withText ? c.mails.size() : 0))
            << c.call << ": the operator's text";
        EXPECT_EQ(Mails(), c.mails) << c.call;
        EXPECT_EQ(Call(c.call), "0") << c.call << " again";
        EXPECT_TRUE(Mails().empty()) << c.call << " again";
    }
}

// On a database of its own: the checks settle and the unlock frees the listings of every role.
class AuctionUpkeepProcsTest : public SOwnDbTest {
protected:
    AuctionUpkeepProcsTest() : SOwnDbTest("zorath_test_au") {}
    // A listing of Sel's with record rec, seconds left and locked seconds left (negative: past),
    // and a bid of Bob's at bid when bid is above 0.
    void Listing(const std::string& rec, int left, int locked, int bid) {
        // Written straight into the table, because NewAuction refuses a duration of 0 and these
        // rows must start out overdue, some of them locked. 'uc' is a third role, neither the
        // seller nor the bidder.
        ASSERT_TRUE(m_db.Exec(
            "INSERT INTO auction_sale (seller_name, seller_uuid, item_name, item_uuid, start_price, "
            "buyout_price, bid_price, bidder_name, bidder_uuid, colour, level_req, genre, detail, "
            "particular, level, prof, record, stack, upgrade, fee, created_at, expires_at, lock_uuid, "
            "lock_until) VALUES ('Sel', 'us', 'Sword', 'i', 10, 100, " +
            std::to_string(bid) + ", " + (bid > 0 ? "'Bob', 'ub'" : "'', ''") + ", 1, 1, 1, 1, 1, 1, 0, '" +
            rec + "', 1, 0, 1, 0, UNIX_TIMESTAMP() + " + std::to_string(left) + ", " +
            (locked > 0 ? "'uc'" : "''") + ", UNIX_TIMESTAMP() + " + std::to_string(locked) + ")"));
    }
    // A require of Bob's for count items at 10 with a tax of 1, as Listing for the times.
    void Require(int count, int left, int locked) {
        ASSERT_TRUE(m_db.Exec(
            "INSERT INTO auction_require (buyer_name, buyer_uuid, item_name, unit_price, tax, count_left, "
            "min_colour, min_upgrade, max_level_req, r4, r5, genre, detail, particular, level, flag, fee, "
            "created_at, expires_at, lock_uuid, lock_until) VALUES ('Bob', 'ub', 'Herb', 10, 1, " +
            std::to_string(count) + ", 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 0, UNIX_TIMESTAMP() + " +
            std::to_string(left) + ", " + (locked > 0 ? "'uc'" : "''") + ", UNIX_TIMESTAMP() + " +
            std::to_string(locked) + ")"));
    }
};

TEST_F(AuctionUpkeepProcsTest, ChecksSettleOverdueUnlockedRowsOnceAndTheUnlockFreesAll) {
    // won and bare are due, held is due but locked, and open is not due. The 600 seconds leave
    // room for a slow run.
    Listing("won", -1, -1, 60);
    Listing("bare", -1, 0, 0);
    Listing("held", -1, 600, 0);
    Listing("open", 600, 600, 30);
    // The overdue, unlocked requires have counts of 2 and 0. The first returns 2 x (10 + 1) = 22;
    // the second owes nothing and mails nothing, yet counts as settled.
    Require(2, -1, 0);
    Require(0, -1, 0);
    Require(3, -1, 600);
    Require(4, 600, 0);
    const std::string mails = "SELECT receiver, title, money, attach FROM mail ORDER BY receiver, title";
    // The comparison turns a changing time into 1 while a lock time is stored and 0 once the
    // unlock has cleared it.
    const std::string sales = "SELECT record, lock_uuid, lock_until > 0 FROM auction_sale ORDER BY id";
    // The order carries the test: held survives the first checks through its lock, the unlock
    // clears it, and the last check then settles held alone. UnlockAllAuction answers 1 though it
    // frees two listings, so its result is no count, unlike that of the checks.
    ExpectSteps(m_db, std::vector<zortest::SProcStep>{
                          {.call = "CheckAuction()",
                           .result = "2",
                           .after = mails,
                           .rows = {{"Bob", "Auction won", "0", "won"},
                                    {"Sel", "Auction returned", "0", "bare"},
                                    {"Sel", "Auction sold", "60", ""}}},
                          {.call = "CheckAuction()",
                           .result = "0",
                           .after = sales,
                           .rows = {{"held", "uc", "1"}, {"open", "uc", "1"}}},
                          {.before = "DELETE FROM mail",
                           .call = "CheckRequire()",
                           .result = "2",
                           .after = mails,
                           .rows = {{"Bob", "Require returned", "22", ""}}},
                          {.call = "CheckRequire()",
                           .result = "0",
                           .after = "SELECT count_left FROM auction_require ORDER BY id",
                           .rows = {{"3"}, {"4"}}},
                          {.call = "UnlockAllAuction()",
                           .result = "1",
                           .after = sales,
                           .rows = {{"held", "", "0"}, {"open", "", "0"}}},
                          {.before = "DELETE FROM mail",
                           .call = "CheckAuction()",
                           .result = "1",
                           .after = mails,
                           .rows = {{"Sel", "Auction returned", "0", "held"}}},
                      });
}

}  // namespace
