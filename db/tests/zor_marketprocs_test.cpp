// The currency markets' holds and returns and the cash shop's maintenance steps on the private
// server: a hold keeps a money offer for one buyer (its purchase and search refuse the others)
// until it is released or lapses; a returned offer gives its money by mail or its parcel to the
// seller's account once, an expired one through the check, a held one not at all; the stock
// refill, the sales count from the purchases and the forgetting of old operation answers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "zor_dbfixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// On a database of its own: the holds, returns and checks act on every offer, and every
// server's center takes the whole offer change list.
class MarketProcsTest : public SOwnDbTest {
protected:
    MarketProcsTest() : SOwnDbTest("zorath_test_mk") {}
    void SetUp() override {
        SOwnDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Names, accounts and amounts come from the process id: 1234 gives the tag mk1234, seller
        // 3500001234, buyer 3500501234 and amount 7001234. The account ids lie above the signed
        // 32-bit range and have to be handled as unsigned throughout.
        const uint32_t pid = static_cast<uint32_t>(getpid());
        m_tag = "mk" + std::to_string(pid);
        m_seller = 3500000000u + pid;
        m_buyer = m_seller + 500000;
        m_amount = std::to_string(7000000 + pid);
        m_item = std::to_string(1500000000u + pid);
    }
    // Gives a quoted SQL string, so Q("s") with tag mk1234 is 'mk1234s'. Suffixes name the
    // parties: s for the seller, b and c for two buyers.
    std::string Q(const std::string& suffix) { return "'" + m_tag + suffix + "'"; }
    std::string Result() { return m_db.Query("SELECT @result")[0][0]; }
    std::string Call(const std::string& call) {
        // The call and the reading of @result share one connection, as the variable belongs to the
        // session.
        m_db.Query("CALL " + call);
        return Result();
    }
    // An empty result gives "none", so a missing row fails a comparison instead of being read past
    // the end.
    std::string One(const std::string& query) {
        const Rows rows = m_db.Query(query);
        return rows.empty() ? "none" : rows[0][0];
    }
    // A money offer of the seller's: its id.
    std::string GoldOffer() {
        // EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns a
        // value. Offers are made one after another, so the highest id of the seller is the one
        // just made.
        EXPECT_EQ(Call("NewGoldSale(" + std::to_string(m_seller) + ", 0, " + Q("s") + ", " + m_amount +
                       ", 3600, 50, 0)"),
                  "1");
        return One("SELECT MAX(id) FROM gold_sale WHERE acc_id = " + std::to_string(m_seller));
    }
    // An IB offer of p_amount of the seller's premium currency: its id.
    std::string DiamondOffer(int amount, const std::string& op) {
        // The offered amount leaves the seller's balance at once, so the tests that use this give
        // the seller an account_cash row of 500 beforehand. Each offer of a test is made with an
        // op of its own.
        EXPECT_EQ(Call("NewDiamondSale(" + std::to_string(m_seller) + ", 0, " + Q("s") + ", " +
                       std::to_string(amount) + ", 3600, 70, 0, 1, 1, 1, 0, '', 1, " + Q(op) + ")"),
                  "1");
        return One("SELECT MAX(id) FROM diamond_sale WHERE acc_id = " + std::to_string(m_seller));
    }
    // The seller's mails: their money, oldest first.
    std::vector<std::string> Mails() {
        // Reading also empties the seller's box, so each call returns just the mails that came
        // since the one before. A second payment would show as a further entry.
        std::vector<std::string> out;
        for (const auto& row :
             m_db.Query("SELECT money FROM mail WHERE receiver = " + Q("s") + " ORDER BY id"))
            out.push_back(row[0]);
        m_db.Exec("DELETE FROM mail WHERE receiver = " + Q("s"));
        return out;
    }
    std::string Balance() {
        return One("SELECT balance FROM account_cash WHERE acc_id = " + std::to_string(m_seller));
    }
    // Sets the end of the offer one second into the past. A hold on the offer is left as it is.
    void Expire(const char* table, const std::string& id) {
        ASSERT_TRUE(m_db.Exec(std::string("UPDATE ") + table +
                              " SET expires_at = UNIX_TIMESTAMP() - 1 WHERE id = " + id));
    }

    std::string m_tag, m_amount, m_item;
    uint32_t m_seller = 0, m_buyer = 0;
};

TEST_F(MarketProcsTest, AHoldKeepsAMoneyOfferForOneBuyerUntilReleasedOrLapsed) {
    const std::string g = GoldOffer(), s = std::to_string(m_seller), b = std::to_string(m_buyer);
    // A third account beside seller and buyer, for the attempts against a hold that is not its
    // own.
    const std::string c = std::to_string(m_buyer + 1);
    // Lowest and highest amount are the same, and the amount comes from the process id, so the
    // search can match just this offer.
    const std::string search = "SearchGoldSale(" + m_amount + ", " + m_amount + ", 10, 0, 0, 1)";
    const std::string winByC = "WinGoldSale(" + g + ", " + Q("c") + ", " + c + ", 0, " + Q("c") +
                               ", 1, 1, 1, 0, '', 1, " + Q("op-c") + ")";
    // The steps run in order on one offer, and each starts from the hold that the one before left.
    // The same buyer may lock again and gets 1; another gets 2 from the lock and 5 from the
    // purchase. Releasing needs the holder's name, except for the release of all. The last step
    // leaves the offer held by b, which the check after the loop relies on.
    const struct {
        std::string call, result;
        const char* why;
    } steps[] = {
        {"LockGoldSale(" + g + ", " + s + ", " + Q("s") + ")", "0", "the seller's own"},
        {"LockGoldSale(0, " + b + ", " + Q("b") + ")", "0", "no such offer"},
        {"LockGoldSale(" + g + ", " + b + ", " + Q("b") + ")", "1", "held"},
        {"LockGoldSale(" + g + ", " + b + ", " + Q("b") + ")", "1", "held again by the same buyer"},
        {"LockGoldSale(" + g + ", " + c + ", " + Q("c") + ")", "2", "held by another buyer"},
        {winByC, "5", "held by another buyer"},
        {search, "0", "a held offer is not listed"},
        {"UnlockGoldSale(" + g + ", " + Q("c") + ")", "0", "not his hold"},
        {"UnlockGoldSale(" + g + ", " + Q("b") + ")", "1", "released"},
        {search, "1", "listed again"},
        {"LockGoldSale(" + g + ", " + c + ", " + Q("c") + ")", "1", "free again"},
        {"UnlockAllGoldSale()", "1", "every hold released"},
        {"LockGoldSale(" + g + ", " + b + ", " + Q("b") + ")", "1", "free after the release of all"},
    };
    for (const auto& step : steps) EXPECT_EQ(Call(step.call), step.result) << step.call << ": " << step.why;
    // The hold of b is made 61 seconds old and not released; c then gets the offer, so a hold of
    // that age no longer counts.
    ASSERT_TRUE(m_db.Exec("UPDATE gold_sale SET locked_at = UNIX_TIMESTAMP() - 61 WHERE id = " + g));
    EXPECT_EQ(Call("LockGoldSale(" + g + ", " + c + ", " + Q("c") + ")"), "1") << "a lapsed hold";
}

TEST_F(MarketProcsTest, ReturnedOffersGiveTheGoodsBackOnceAndHeldOnesStay) {
    const std::string b = std::to_string(m_buyer);
    // The declarations run from left to right, so each name gets the id of its own offer. All
    // three have the same amount, and the mails are told apart by their number.
    const std::string live = GoldOffer(), expired = GoldOffer(), held = GoldOffer();
    Expire("gold_sale", expired);
    // This offer is both expired and held, so the expiry check would give it back if the hold did
    // not count.
    Expire("gold_sale", held);
    ASSERT_TRUE(m_db.Exec("UPDATE gold_sale SET locker = " + Q("b") +
                          ", locked_at = UNIX_TIMESTAMP() WHERE id = " + held));
    EXPECT_EQ(Call("ReturnGoldSale(" + held + ")"), "0") << "held";
    // The first call returns an offer that still runs, by its id; the second finds the expired one
    // by itself. Each must bring exactly one mail of the amount, which also shows that returning
    // by id leaves the expired offer alone. Run again, each brings none.
    for (const std::string& call : {"ReturnGoldSale(" + live + ")", std::string("CheckGoldSale()")}) {
        m_db.Query("CALL " + call);
        EXPECT_EQ(Mails(), std::vector<std::string>{m_amount}) << call;
        m_db.Query("CALL " + call);
        EXPECT_TRUE(Mails().empty()) << call << " again";
    }
    // The two returned offers are gone from the table, and the held one is the seller's single
    // offer left.
    EXPECT_EQ(One("SELECT GROUP_CONCAT(id) FROM gold_sale WHERE acc_id = " + std::to_string(m_seller)), held);

    ASSERT_TRUE(m_db.Exec("INSERT INTO account_cash (acc_id, game_id, balance) VALUES (" +
                          std::to_string(m_seller) + ", 9, 500)"));
    const std::string first = DiamondOffer(200, "op1"), lapsed = DiamondOffer(100, "op2"),
                      kept = DiamondOffer(50, "op3");
    // 500 - 200 - 100 - 50 = 150: offered currency has already left the balance.
    ASSERT_EQ(Balance(), "150");
    Expire("diamond_sale", lapsed);
    ASSERT_EQ(Call("LockDiamondSale(" + kept + ", " + b + ", " + Q("b") + ")"), "1");
    EXPECT_EQ(Call("ReturnDiamondSale(" + kept + ")"), "0") << "held";
    // Returned currency goes straight to the balance. The first offer gives 150 + 200 = 350; id 0
    // gives back the expired ones, 350 + 100 = 450. The offer of 50 is held and adds nothing.
    const struct {
        std::string call, balance;
    } returns[] = {{"ReturnDiamondSale(" + first + ")", "350"}, {"ReturnDiamondSale(0)", "450"}};
    for (const auto& r : returns) {
        EXPECT_NE(Call(r.call), "0") << r.call;  // 0 also gives back the expired offers of others
        EXPECT_EQ(Balance(), r.balance) << r.call;
        // The same call once more must not pay again, whatever it answers.
        Call(r.call);
        EXPECT_EQ(Balance(), r.balance) << r.call << " again";
    }
    // The hold and the refused return of the third offer wrote no row to the change list: 3 + 2 =
    // 5.
    EXPECT_EQ(One("SELECT COUNT(*) FROM diamond_sale_change WHERE role_name = " + Q("s")), "5")
        << "three offers made, two given back";
    // With the holds released the last 50 come back, and the balance is at its starting 500 again.
    EXPECT_EQ(Call("UnlockAllDiamondSale()"), "1");
    EXPECT_EQ(Call("ReturnDiamondSale(" + kept + ")"), "1") << "no longer held";
    EXPECT_EQ(Balance(), "500");
}

TEST_F(MarketProcsTest, StockRefillsSalesCountsAndOldAnswersAreKeptInStep) {
    // sold starts at 99, far from the purchases, so that counting them anew can be seen. The
    // refill count is not given and reads as -1 in the first step.
    ASSERT_TRUE(m_db.Exec("INSERT INTO ib_shop_item (shop_item_id, price, stock, sold) VALUES (" + m_item +
                          ", 10, 4, 99)"));
    // Two accounts bought 2 and 3 of the offer, so the count from the purchases is 5.
    ASSERT_TRUE(m_db.Exec("INSERT INTO ib_shop_record (acc_id, shop_item_id, bought, bought_at) VALUES (1, " +
                          m_item + ", 2, 0), (2, " + m_item + ", 3, 0)"));
    const std::string row =
        "SELECT CONCAT(stock, '/', restock, '/', sold) FROM ib_shop_item WHERE shop_item_id = " + m_item;
    // After each step the row is compared as stock/refill count/sold. A refill count of -1 leaves
    // the stock of 4 alone; with 5 set, the stock goes from 1 to 5 and is not raised further by a
    // second refill. Refused settings change nothing. The rank step replaces 99 by 5 rather than
    // adding to it, so running it again gives the same.
    const struct {
        std::string call, result, after;
        const char* why;
    } steps[] = {
        {"RefreshIBItemLeftCount()", "1", "4/-1/99", "no refill count: the stock stays"},
        {"SetIBShopStock(" + m_item + ", 1, 5)", "1", "1/5/99", "stock and refill count set"},
        {"SetIBShopStock(" + m_item + ", 1, 5)", "1", "1/5/99", "set again"},
        {"SetIBShopStock(" + m_item + ", -2, 5)", "0", "1/5/99", "a count below -1"},
        {"SetIBShopStock(0, 1, 5)", "0", "1/5/99", "no such offer"},
        {"RefreshIBItemLeftCount()", "1", "5/5/99", "refilled"},
        {"RefreshIBItemLeftCount()", "1", "5/5/99", "refilled again"},
        {"RefreshIBRank()", "1", "5/5/5", "sold counted from the purchases"},
        {"RefreshIBRank()", "1", "5/5/5", "counted again"},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(Call(step.call), step.result) << step.call << ": " << step.why;
        EXPECT_EQ(One(row), step.after) << step.call << ": " << step.why;
    }

    // One answer is two days old and the other a minute old, on either side of the one day that is
    // kept.
    ASSERT_TRUE(m_db.Exec("INSERT INTO ib_operation (op_id, acc_id, ret_code, done_at) VALUES (" + Q("old") +
                          ", 1, 1, "
                          "UNIX_TIMESTAMP() - 2 * 86400), (" +
                          Q("new") + ", 1, 1, UNIX_TIMESTAMP() - 60)"));
    const std::string left = "SELECT GROUP_CONCAT(op_id) FROM ib_operation WHERE op_id LIKE '" + m_tag + "%'";
    // The second pass has no old answer left to remove and must still leave the new one.
    for (int call = 0; call < 2; ++call) {
        Call("ResetIBResultTable()");
        EXPECT_EQ(One(left), m_tag + "new") << "call " << call << ": the answers of the last day stay";
    }
}

TEST_F(MarketProcsTest, AnIBOfferIsListedHeldBoughtOnceOrReleased) {
    // The four offers take 100 + 100 + 50 + 100 = 350 of these 500. The buyer gets no row here, so
    // the balance read after the purchase is purely what the purchase gave.
    ASSERT_TRUE(m_db.Exec("INSERT INTO account_cash (acc_id, game_id, balance) VALUES (" +
                          std::to_string(m_seller) + ", 9, 500)"));
    const std::string dear = DiamondOffer(100, "op1"), cheap = DiamondOffer(100, "op2"),
                      small = DiamondOffer(50, "op3"), lapsed = DiamondOffer(100, "op4");
    // The offer made later becomes the cheaper one, so its place at the head of the list shows an
    // order by price and not by id.
    ASSERT_TRUE(m_db.Exec("UPDATE diamond_sale SET price = 60 WHERE id = " + cheap));
    // This offer has the searched amount too; being expired, it is missing from the list, and the
    // search counts 2.
    Expire("diamond_sale", lapsed);
    const std::string s = std::to_string(m_seller), b = std::to_string(m_buyer);
    // The third argument is the page size and the fourth skips ahead: a page of 1 with a 1 there
    // shows the second offer alone, while the result still counts both.
    const std::string search = "SearchDiamondSale(100, 100, 12, 0, 0, 0)";
    const zortest::Rows both = {{cheap, "100", "60", s}, {dear, "100", "70", s}};
    // A purchase needs the buyer's own hold. Without it the answer is 2, and an offer that is sold
    // or expired gives 3.
    const std::string win = "WinDiamondSale(" + dear + ", " + Q("b") + ", " + b + ", 0, " + Q("bn") + ")";
    // The buyer's balance, the seller's mails' money and the buyer's offer changes.
    const std::string paid = "SELECT (SELECT balance FROM account_cash WHERE acc_id = " + b +
                             "), (SELECT GROUP_CONCAT(money) FROM mail WHERE receiver = " + Q("s") +
                             "), (SELECT COUNT(*) FROM diamond_sale_change WHERE role_name = " + Q("bn") +
                             ")";
    // The steps depend on each other. The first successful purchase gives the buyer 100, mails the
    // seller the price of 70 and writes one change row. The same three values after the repeated
    // purchase, and after the one of the expired offer, show that neither moved anything, although
    // the expired one was held by the buyer.
    ExpectSteps(
        m_db,
        std::vector<zortest::SProcStep>{
            {.call = search, .answer = both, .result = "2"},
            {.call = "SearchDiamondSale(100, 100, 1, 1, 0, 0)", .answer = {both[1]}, .result = "2"},
            {.call = "SearchDiamondSale(40, 60, 12, 0, 0, 0)",
             .answer = {{small, "50", "70", s}},
             .result = "1"},
            {.call = "LockDiamondSale(" + dear + ", " + b + ", " + Q("b") + ")",
             .answer = {{"70"}},
             .result = "1"},
            {.call = search, .answer = {both[0]}, .result = "1"},  // a held offer is not listed
            {.call = "WinDiamondSale(" + dear + ", " + Q("c") + ", 1, 0, " + Q("cn") + ")", .result = "2"},
            {.call = "UnlockDiamondSale(" + dear + ", " + Q("c") + ")", .result = "0"},
            {.call = "UnlockDiamondSale(" + dear + ", " + Q("b") + ")", .result = "1"},
            {.call = search, .answer = both, .result = "2"},
            {.call = win, .result = "2"},  // released: no longer his
            {.before = "CALL LockDiamondSale(" + dear + ", " + b + ", " + Q("b") + ")",
             .call = win,
             .answer = {{m_tag + "s", "100", "70"}},
             .result = "1",
             .after = paid,
             .rows = {{"100", "70", "1"}}},
            {.call = win, .result = "3", .after = paid, .rows = {{"100", "70", "1"}}},
            {.call = search, .answer = {both[0]}, .result = "1"},
            {.before = "UPDATE diamond_sale SET locker = " + Q("b") +
                       ", locked_at = UNIX_TIMESTAMP() WHERE id = " + lapsed,
             .call = "WinDiamondSale(" + lapsed + ", " + Q("b") + ", " + b + ", 0, " + Q("bn") + ")",
             .result = "3",
             .after = paid,
             .rows = {{"100", "70", "1"}}},
        });
}

// The cash shop's recent purchases of an account: the offers it bought last, latest first.
TEST_F(MarketProcsTest, TheRecentPurchasesListTheOffersBoughtLastFirst) {
    // Offer n of this test (ids above those of the sample shop).
    const auto id = [](int n) { return std::to_string(4100000000u + n); };
    // Offer 9 gets no row here although it is bought below, which makes it an offer that is no
    // longer sold.
    ASSERT_TRUE(m_db.Exec("INSERT INTO ib_shop_item (shop_item_id, name, price) VALUES (" + id(1) +
                          ", 'A', 10), (" + id(2) + ", 'B', 20), (" + id(3) + ", 'C', 30), (" + id(4) +
                          ", 'D', 40)"));
    // All purchases have the time 0, so their order is that of insertion. Account 7 bought 1, 2,
    // 1, 3 and 9; from the last backwards, without 9 and without repeats, that is 3, 1, 2. Offer 1
    // takes the place of its later purchase. Offer 4 belongs to account 8 and must not show up.
    ASSERT_TRUE(m_db.Exec("INSERT INTO ib_shop_record (acc_id, shop_item_id, bought, bought_at) VALUES (7, " +
                          id(1) + ", 1, 0), (7, " + id(2) + ", 1, 0), (7, " + id(1) + ", 1, 0), (8, " +
                          id(4) + ", 1, 0), (7, " + id(3) + ", 1, 0), (7, " + id(9) + ", 1, 0)"));
    // Reads the expected row from the table itself. The columns must stand in the order in which
    // the procedure answers them, and the offer must exist, since the first row is taken
    // unchecked.
    const auto offer = [&](int n) {
        return m_db.Query(
            "SELECT shop_item_id, name, genre, detail, particular, level, unit_count, price, sale_from, "
            "discount, pay_kind, giftable, sale_to, role_limit, group_id, shop_type, stock, broadcast, "
            "vip_level, sold, category, sex, bind_allowed, tag, repack FROM ib_shop_item "
            "WHERE shop_item_id = " +
            id(n))[0];
    };
    // Offer 9 is no longer sold: it is passed over and takes no place of the count.
    ExpectSteps(
        m_db,
        std::vector<zortest::SProcStep>{
            {.call = "GetRecentIBRec(7, 0, 5)", .answer = {offer(3), offer(1), offer(2)}, .result = "3"},
            {.call = "GetRecentIBRec(7, 0, 2)", .answer = {offer(3), offer(1)}, .result = "2"},
            {.call = "GetRecentIBRec(9, 0, 5)", .result = "0"},
        });
}

}  // namespace
