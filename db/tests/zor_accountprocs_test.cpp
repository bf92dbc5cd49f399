// The account procedures of premium currency: payments that take bound currency first when allowed
// and are charged once per operation id, cash shop purchases with their refusals, the balance row,
// cash exchanges, VIP points and the game-master grants, with what they leave for the platform.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "zor_dbfixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Each test starts with 300 plain and 50 bound on m_acc and nothing on m_other. Ids are spaced by
// process id so that parallel runs do not meet: process 1000 has accounts 3100002000 and
// 3100002001 and shop items 3100010000 to 3100010009, and process 1001 takes the next ones.
class AccountProcsTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        // A skip or fatal failure in the base SetUp does not stop this one by itself. Returning
        // here leaves m_item at 0, which tells TearDown that there are no shop rows to drop.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_db.Open("zorath"));
        // Ids of this process only: the database outlives the tests.
        m_acc = 3100000000u + static_cast<uint32_t>(getpid()) * 2;
        m_other = m_acc + 1;
        m_role = m_acc;
        m_item = 3100000000u + static_cast<uint32_t>(getpid()) * 10;  // ten shop items of its own
        // The previous test used the same accounts, and an earlier process may have had the same
        // id. Operation ids left behind would turn a first payment into a repeated one.
        for (uint32_t acc : {m_acc, m_other}) {
            const std::string a = std::to_string(acc);
            for (const char* table :
                 {"account", "account_cash", "account_premium", "charge_record", "ib_operation"})
                ASSERT_TRUE(m_db.Exec(std::string("DELETE FROM ") + table + " WHERE acc_id = " + a));
            for (const char* table : {"ib_pay", "ib_use", "cash_exchange"})
                ASSERT_TRUE(m_db.Exec(std::string("DELETE FROM ") + table + " WHERE c1 = " + a));
            ASSERT_TRUE(m_db.Exec("CALL CreateOrUpdateAccount(" + a + ", 'acc" + a + "', 9, '')"));
        }
        ASSERT_TRUE(DropShopRows());
        // 300 recharged, 50 bound.
        ASSERT_EQ(Call("Charge(" + std::to_string(uint64_t(m_acc) << 20) + ", " + A() + ", 300, 9)").second,
                  "1");
        // The last three arguments are changes to the plain, bound and VIP point balances; the
        // balance row test below passes -1000, 0 and 40 in the same places.
        ASSERT_EQ(Call("AddAccBalance(" + A() + ", 0, 50, 0)").second, "1");
    }
    // The catalogue rows are shared with the searches of other tests: none stays behind.
    void TearDown() override {
        if (m_item != 0) {
            // EXPECT rather than ASSERT, so that a failed cleanup still goes on to the base
            // TearDown.
            EXPECT_TRUE(DropShopRows());
        }
        SDbTest::TearDown();
    }
    bool DropShopRows() {
        return m_db.Exec("DELETE FROM ib_shop_bought WHERE role_id = " + std::to_string(m_role)) &&
               m_db.Exec("DELETE FROM ib_shop_record WHERE acc_id = " + A()) &&
               m_db.Exec("DELETE FROM ib_shop_item WHERE shop_item_id BETWEEN " + std::to_string(m_item) +
                         " AND " + std::to_string(m_item + 9));
    }
    // Returns the procedure's rows and the code it left in @result. A user variable belongs to its
    // connection, so both queries have to go through m_db.
    std::pair<Rows, std::string> Call(const std::string& call) {
        Rows rows = m_db.Query("CALL " + call);
        return {rows, m_db.Query("SELECT @result")[0][0]};
    }
    std::string A() const { return std::to_string(m_acc); }
    // The SQL quotes are part of the text, so it goes straight into a call. The account id inside
    // keeps the operations of different processes apart and gives the checks a prefix to search
    // by.
    std::string Op(int n) const { return "'op-" + A() + "-" + std::to_string(n) + "'"; }
    // The balance row's premium and bound balances.
    std::vector<std::string> Balances(uint32_t acc) {
        const Rows rows = Call("GetAccBalance(" + std::to_string(acc) + ")").first;
        // An empty answer for a missing row makes the caller's comparison fail with its message
        // instead of indexing into nothing.
        return rows.empty() ? std::vector<std::string>{} : std::vector<std::string>{rows[0][0], rows[0][1]};
    }
    // keep: the role a battle race charge is written for with the payment, or empty.
    std::string Pay(int op, int amount, int plainOnly, const std::string& keep = "") {
        return Call("IBPay(" + A() + ", 7, 'hero', 10, 2, 16777343, 9, '0-12-3-0-0', 1, " + Op(op) + ", " +
                    std::to_string(amount) + ", " + std::to_string(amount) + ", 1, " +
                    std::to_string(plainOnly) + ", '" + keep + "')")
            .second;
    }

    zortest::SPlainConnection m_db;
    uint32_t m_acc = 0, m_other = 0, m_role = 0, m_item = 0;
};

}  // namespace

// The cases run in order on one balance. From 300 and 50, paying 30 leaves 300 and 20; paying 40
// takes the 20 bound and 20 plain, leaving 280 and 0; paying 100 leaves 180. Operation 4 asks for
// 1000 and later for 10, which 180 would cover, so the second refusal comes from the remembered
// id. Operation 2 accounts for two ib_pay rows of 20, one for each currency.
TEST_F(AccountProcsTest, PaymentsTakeBoundFirstWhenAllowedAndAreChargedOncePerOperation) {
    struct Case {
        int op, amount, plainOnly;
        const char* result;
        std::vector<std::string> balances;
        const char* why;
        const char* keep = "";  // the role of a battle race charge written with the payment
    } cases[] = {
        {1, 30, 0, "3", {"300", "20"}, "bound currency covers it"},
        {2, 40, 0, "4", {"280", "0"}, "the bound rest, then plain, with a battle race charge", "racer"},
        {3, 100, 1, "1", {"180", "0"}, "plain only"},
        {4, 1000, 0, "2", {"180", "0"}, "short: nothing taken, no charge written", "racer"},
        {1, 30, 0, "5", {"180", "0"}, "a repeated operation is not charged again"},
        {4, 10, 0, "2", {"180", "0"}, "a repeated refusal stays refused"},
        {5, 0, 0, "6", {"180", "0"}, "nothing to pay"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pay(c.op, c.amount, c.plainOnly, c.keep), c.result) << c.why;
        EXPECT_EQ(Balances(m_acc), c.balances) << c.why;
    }
    // What the platform is told: the parts taken, bound and plain, each once.
    EXPECT_EQ(m_db.Query("SELECT c10, bound, c7, c8, c12, account FROM ib_pay WHERE c1 = " + A() +
                         " ORDER BY c10, bound"),
              (Rows{{"20", "0", "9", "0-12-3-0-0", "9", "acc" + A()},
                    {"20", "1", "9", "0-12-3-0-0", "9", "acc" + A()},
                    {"30", "1", "9", "0-12-3-0-0", "9", "acc" + A()},
                    {"100", "0", "9", "0-12-3-0-0", "9", "acc" + A()}}));
    // The battle race charge of the payment that took one, with the bound part it took.
    EXPECT_EQ(
        m_db.Query("SELECT op_id, role_uuid, role_name, amount, bound FROM battle_race_taken WHERE op_id "
                   "LIKE 'op-" +
                   A() + "-%'"),
        (Rows{{"op-" + A() + "-2", "racer", "hero", "40", "20"}}));
    // SetUp does not clear this table, so the rows are removed here, once they have been checked.
    m_db.Exec("DELETE FROM battle_race_taken WHERE op_id LIKE 'op-" + A() + "-%'");
}

TEST_F(AccountProcsTest, ShopPurchasesCheckTheListAndReturnTheBalances) {
    const std::string i = std::to_string(m_item);
    // ASSERT_TRUE returns from the lambda alone and needs it to return void; a failed insert
    // therefore marks the test as failed but does not end it.
    const auto add = [&](uint32_t offset, const std::string& values) {
        ASSERT_TRUE(
            m_db.Exec("INSERT INTO ib_shop_item (shop_item_id, price, bind_allowed, stock, role_limit, "
                      "sale_from, sale_to) VALUES (" +
                      std::to_string(m_item + offset) + ", " + values + ")"));
    };
    add(0, "20, 1, -1, 0, 0, 0");          // 20 each, bound allowed, no limits
    add(1, "10, 0, 3, 0, 0, 0");           // plain only, 3 in stock
    add(2, "1, 1, -1, 2, 0, 0");           // 2 per role
    // The sale limits are Unix times: 4000000000 falls in 2096 and the 1000 of the next item in
    // the first hour of 1970, so one sale is still ahead and the other long over.
    add(3, "1, 1, -1, 0, 4000000000, 0");  // the sale begins later
    add(4, "1, 1, -1, 0, 0, 1000");        // sale over
    const auto buy = [&](uint32_t offset, int count, int op) {
        return Call("BuyIBItem(" + std::to_string(m_item + offset) + ", " + std::to_string(count) + ", " +
                    A() + ", " + std::to_string(m_role) + ", 'hero', 10, 2, 0, 4, 'key', " + Op(op) + ", 0)");
    };
    // Order matters here too. Two of item 0 cost 40 and bring bound from 50 to 10; two of item 1
    // cost 20 and must come from plain, leaving 280. Twenty of item 0 would cost 400 against 290
    // in all. Every refused case has an operation id of its own, so its code comes from the rule
    // under test and not from a remembered answer.
    struct Case {
        uint32_t offset;
        int count, op;
        const char* result;
        Rows rows;
        const char* why;
    } cases[] = {
        {0, 2, 1, "1", {{"300", "10"}}, "bound currency first"},
        {0, 2, 1, "1", {{"300", "10"}}, "a repeated purchase is answered the same"},
        {1, 2, 2, "1", {{"280", "10"}}, "plain only, from the stock"},
        {1, 2, 3, "5", {{"280", "10"}}, "one left in stock"},
        {2, 3, 4, "6", {{"280", "10"}}, "over the role's limit"},
        {9, 1, 5, "3", {{"280", "10"}}, "no such item"},
        {0, 0, 6, "4", {{"280", "10"}}, "no count"},
        {3, 1, 7, "7", {{"280", "10"}}, "before the sale"},
        {4, 1, 8, "8", {{"280", "10"}}, "sale over"},
        {0, 20, 9, "2", {{"280", "10"}}, "too dear"},
    };
    for (const Case& c : cases) {
        const auto [rows, result] = buy(c.offset, c.count, c.op);
        EXPECT_EQ(result, c.result) << c.why;
        EXPECT_EQ(rows, c.rows) << c.why;
    }
    // Stock 3 less the 2 sold by operation 2; the refused operation 3 took nothing.
    EXPECT_EQ(m_db.Query("SELECT stock FROM ib_shop_item WHERE shop_item_id = " + std::to_string(m_item + 1)),
              (Rows{{"1"}}));
}

TEST_F(AccountProcsTest, BalanceRowCarriesTheAccountsPremiumState) {
    EXPECT_EQ(Call("SetAccountDrawFlag(" + A() + ", 5)").second, "1");
    EXPECT_EQ(Call("SetAccountFirstCharge(" + A() + ", 1)").second, "1");
    // Taking 1000 from a balance of 300 stops at 0 instead of going negative. The third column
    // still reads 300 in the row below, so it does not follow the balance down.
    EXPECT_EQ(Call("AddAccBalance(" + A() + ", -1000, 0, 40)").second, "1");
    EXPECT_EQ(Call("GetAccBalance(" + A() + ")"),
              (std::pair<Rows, std::string>{{{"0", "50", "300", "1", "5", "1", "40"}}, "1"}));
    // An account without premium activity still gets a full row of zeros and code 1, while the
    // unknown account 12345 below is answered with 2.
    EXPECT_EQ(Call("GetAccBalance(" + std::to_string(m_other) + ")"),
              (std::pair<Rows, std::string>{{{"0", "0", "0", "0", "0", "0", "0"}}, "1"}));
    EXPECT_EQ(Call("AddAccBalance(12345, 1, 0, 0)").second, "2");
    // VIP points are spent only when they suffice.
    EXPECT_EQ(Call("VIPPointPay(" + A() + ", 30)").second, "1");
    // The first payment left 40 - 30 = 10 points, too few for another 30. The refusal takes
    // nothing, so 10 is read back.
    EXPECT_EQ(Call("VIPPointPay(" + A() + ", 30)").second, "2");
    EXPECT_EQ(Call("GetAccBalance(" + A() + ")").first[0][6], "10");
    // An item use is kept for the platform.
    EXPECT_EQ(Call("IBUse('item-1', " + A() + ", 'acc', 7, 'hero', 10, 2, 0)").second, "1");
    // The 9 is not among the arguments of IBUse; it matches the one SetUp passed when creating the
    // account.
    EXPECT_EQ(m_db.Query("SELECT c2, c4, c6 FROM ib_use WHERE c1 = " + A()), (Rows{{"7", "10", "9"}}));
}

TEST_F(AccountProcsTest, CashExchangeMovesPremiumCurrencyBetweenAccounts) {
    const std::string o = std::to_string(m_other);
    const auto exchange = [&](const std::string& to, int amount) {
        return Call("CashExchange(" + A() + ", 'a', 7, 'hero', " + to + ", 'b', 8, 'other', " +
                    std::to_string(amount) + ")")
            .second;
    };
    // 300 - 120 leaves 180, so the 500 asked for next is refused. Bound currency takes no part:
    // the sender keeps all 50 and the receiver gets 120 plain.
    EXPECT_EQ(exchange(o, 120), "1");
    EXPECT_EQ(exchange(o, 500), "2");
    EXPECT_EQ(exchange(o, 0), "3");
    // Code 4 covers both an exchange with oneself and one with an account that does not exist.
    EXPECT_EQ(exchange(A(), 5), "4");
    EXPECT_EQ(exchange("12345", 5), "4");
    EXPECT_EQ(Balances(m_acc), (std::vector<std::string>{"180", "50"}));
    EXPECT_EQ(Balances(m_other), (std::vector<std::string>{"120", "0"}));
    // A single row for five calls: the four refused exchanges leave no record for the platform.
    EXPECT_EQ(m_db.Query("SELECT c3, c4, c5, c6 FROM cash_exchange WHERE c1 = " + A()),
              (Rows{{o, "8", "9", "120"}}));
}
