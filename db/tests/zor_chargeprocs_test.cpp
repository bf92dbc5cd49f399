// The account database's side of the payment platform: a recharge credited once per detail id
// with the balance returned, its refusals by return code, the audit query over a detail range,
// and premium-currency work listed until it is acknowledged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "zor_dbfixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// On a database of its own: every running server's center lists the unacknowledged IB payments
// and uses of the whole database and acknowledges what its platform takes.
class ChargeProcsTest : public SOwnDbTest {
protected:
    ChargeProcsTest() : SOwnDbTest("zorath_test_chg") {}
    void SetUp() override {
        SOwnDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_acc = 3000000000u + static_cast<uint32_t>(getpid());
        m_detail = uint64_t(m_acc) << 20;
        ASSERT_TRUE(m_db.Exec("CALL CreateOrUpdateAccount(" + std::to_string(m_acc) + ", 'payacc" +
                              std::to_string(getpid()) + "', 9, '')"));
    }
    // The rows of the call and its @result.
    std::pair<Rows, std::string> Call(const std::string& call) {
        Rows rows = m_db.Query("CALL " + call);
        return {rows, m_db.Query("SELECT @result")[0][0]};
    }
    std::string Detail(uint64_t offset) const { return std::to_string(m_detail + offset); }

    uint32_t m_acc = 0;
    uint64_t m_detail = 0;
};

}  // namespace

TEST_F(ChargeProcsTest, RechargeIsCreditedOnceAndRefusalsHaveTheirCodes) {
    const std::string acc = std::to_string(m_acc);
    struct Case {
        std::string call;
        std::string result;
        Rows rows;
        const char* why;
    } cases[] = {
        {"Charge(" + Detail(1) + ", " + acc + ", 300, 9)", "1", {{"300"}}, "first recharge"},
        {"Charge(" + Detail(2) + ", " + acc + ", 200, 9)", "1", {{"500"}}, "the balance grows"},
        {"Charge(" + Detail(2) + ", " + acc + ", 200, 9)",
         "1",
         {{"500"}},
         "a repeated notice is not credited"},
        {"Charge(" + Detail(3) + ", 12345, 200, 9)", "2", {}, "an account that never logged in"},
        {"Charge(" + Detail(4) + ", " + acc + ", 200, 8)", "2", {}, "the account of another game"},
        {"Charge(" + Detail(5) + ", " + acc + ", 0, 9)", "3", {}, "no amount"},
        {"Charge(" + Detail(6) + ", " + acc + ", -5, 9)", "3", {}, "a negative amount"},
    };
    for (const Case& c : cases) {
        const auto [rows, result] = Call(c.call);
        EXPECT_EQ(result, c.result) << c.why;
        EXPECT_EQ(rows, c.rows) << c.why;
    }
    // The audit sees the two recharges taken, in the detail range asked for.
    auto [rows, result] = Call("QueryChargeRecord(" + acc + ", " + Detail(0) + ", " + Detail(9) + ")");
    EXPECT_EQ(result, "2");
    EXPECT_EQ(rows, (Rows{{Detail(1), "300"}, {Detail(2), "200"}}));
    std::tie(rows, result) = Call("QueryChargeRecord(" + acc + ", " + Detail(2) + ", " + Detail(2) + ")");
    EXPECT_EQ(rows, (Rows{{Detail(2), "200"}}));
}

TEST_F(ChargeProcsTest, UnacknowledgedWorkIsListedUntilAcknowledged) {
    const std::string d = Detail(7);
    ASSERT_TRUE(m_db.Exec("INSERT INTO ib_pay (detail_id, account, c1, ip, c8, bound) VALUES (" + d +
                          ", 'alice', 4, 16777343, 'shop', 1)"));
    ASSERT_TRUE(m_db.Exec("INSERT INTO ib_use (detail_id, account, c6) VALUES (" + d + ", 'alice', 6)"));
    const auto listed = [&](const std::string& call) {
        for (const auto& row : Call(call).first)
            if (row[3] == d) return row;
        return std::vector<std::string>{};
    };
    EXPECT_EQ(listed("GetUnAckIBPayRecord()"),
              (std::vector<std::string>{"alice", "4", "0", d, "0", "0", "16777343", "0", "shop", "0", "0",
                                        "0", "0", "1"}));
    EXPECT_EQ(listed("GetUnAckIBUseRecord()"),
              (std::vector<std::string>{"alice", "0", "0", d, "0", "0", "6"}));
    // A plain acknowledgement does not take a bound payment; the bound one does, once.
    EXPECT_EQ(Call("AckIBPay(" + d + ")").second, "0");
    EXPECT_EQ(Call("AckBindIBPay(" + d + ")").second, "1");
    EXPECT_EQ(Call("AckBindIBPay(" + d + ")").second, "0");
    EXPECT_EQ(Call("AckIBUse(" + d + ")").second, "1");
    EXPECT_TRUE(listed("GetUnAckIBPayRecord()").empty());
    EXPECT_TRUE(listed("GetUnAckIBUseRecord()").empty());
}

TEST_F(ChargeProcsTest, UnacknowledgedCashExchangesAreListedByDetailUntilAcknowledged) {
    const std::string d1 = Detail(11), d2 = Detail(12);
    ASSERT_TRUE(
        m_db.Exec("INSERT INTO cash_exchange (detail_id, account, c1, c2, c3, c4, c5, c6, c8) VALUES (" + d2 +
                  ", 'bob', 9, 0, 0, 0, 0, 0, 0), (" + d1 + ", 'alice', 1, 2, 3, 4, 5, 6, -8)"));
    const std::vector<std::string> alice = {"alice", "1", "2", "3", "4", "5", "6", d1, "-8"},
                                   bob = {"bob", "9", "0", "0", "0", "0", "0", d2, "0"};
    ExpectSteps(m_db, std::vector<zortest::SProcStep>{
                          {.call = "GetUnAckCashExRecord()", .answer = {alice, bob}, .result = "2"},
                          {.call = "AckCashExchange(" + d1 + ")", .result = "1"},
                          {.call = "GetUnAckCashExRecord()", .answer = {bob}, .result = "1"},
                          {.call = "AckCashExchange(" + d1 + ")", .result = "0"},
                          {.call = "AckCashExchange(" + d2 + ")", .result = "1"},
                          {.call = "GetUnAckCashExRecord()", .result = "0"},
                      });
}

// Recharges of new detail ids arriving at once on several connections all land: none waits on
// another's lock of a missing id and none is chosen as a deadlock's victim.
TEST_F(ChargeProcsTest, ConcurrentRechargesOfNewIdsAllLand) {
    constexpr int kConnections = 6;
    constexpr int kEach = 40;
    // Interleaved ids: neighbours in the index belong to other connections.
    const std::vector<int> landed = zortest::CallsAtOnce(m_name, kConnections, kEach, [&](int c, int i) {
        return "Charge(" + Detail(100 + i * kConnections + c) + ", " + std::to_string(m_acc) + ", 1, 9)";
    });
    for (int c = 0; c < kConnections; ++c) EXPECT_EQ(landed[c], kEach) << "connection " << c;
    EXPECT_EQ(m_db.Query("SELECT balance FROM account_cash WHERE acc_id = " + std::to_string(m_acc) +
                         " AND game_id = 9"),
              (Rows{{std::to_string(kConnections * kEach)}}));
}
