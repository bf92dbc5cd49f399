// The recharge ranking through the sample's gate, its database results and the center's purchase
// ranking routed by the ranking module (sample tables 1..8: ranks 1..3 give 3, 2 and 1 of item
// 1,1,1,1, ranks 4..10 one, bound, and a rebate of 10 % less a point a rank): the own rank (132/5), the
// history with its rebates (132/6), the award of the open records, drawn in order, and the purchase ranking
// (132/7, always 297 bytes). Switch slot 6733 off leaves only the purchase ranking.
#include "task/zor_playerrechargerank.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/zor_time.h"
#include "server/zor_centershrdata.h"
#include "task/zor_taskcfgfamilies.h"
#include "zor_signinfixture.h"

namespace {

using Rank = SPlayerRechargeRank;

// Lowest byte first, as the messages carry numbers: 400 (0x190) becomes 90 01 00 00. Negative
// amounts are passed through a cast, so -45 becomes d3 ff ff ff.
std::string U32Bytes(uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(char(uint8_t(v >> (8 * i))));
    return out;
}

class PlayerRechargeRankTest : public tasktest::ActivityWorld {
protected:
    void SetUp() override {
        ActivityWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Switch = SGetCenterComShrData(Rank::kSwitchSlot);
        // Turned on for each test, because with the switch off the own rank, the history and the
        // award are not answered at all.
        SChgCenterComShrData(Rank::kSwitchSlot, 1);
        ToClient(m_A);
    }
    void TearDown() override {
        SChgCenterComShrData(Rank::kSwitchSlot, m_Switch);
        ActivityWorld::TearDown();
    }
    // A request through the gate after the spacing; the index of its call, -1 for none.
    int Request(const std::string& gate, const std::string& proc) {
        // Waits out the spacing first, so a result of -1 from this helper shows a refusal for some
        // other reason than a request made too early.
        Space(Rank::kSpacingMs);
        const size_t from = m_Proc.calls.size();
        EXPECT_TRUE(Gate(gate));
        return Last(proc, from);
    }
    // Codes takes the client's messages and hands over both the codes and the messages of this
    // family, so one call has to collect both. Each call replaces m_Codes; read it before the
    // next.
    std::vector<std::string> Sent() {
        std::vector<std::string> sent;
        m_Codes = Codes(&sent, Rank::kClientFamily);
        return sent;
    }
    int32_t Potions() { return m_A->CountItemInAllBox(1, 1, 1, 1, 0); }

    int32_t m_Switch = 0;
    std::vector<int> m_Codes;
};

TEST_F(PlayerRechargeRankTest, TheOwnRankAndTheHistoryAreSentAsTheirKinds) {
    int call = Request("ReqSrhSelfRank", "GetChargeRank");
    ASSERT_GE(call, 0);
    EXPECT_EQ(m_Proc.calls[size_t(call)], "GetChargeRank(0,5)");
    // Rows arrive as amount and rank and are sent as rank and amount. Their order is kept and the
    // repeated row stays, so they are neither sorted nor merged. The third byte is 2 for these
    // three rows, while the history below has 3 for its three records.
    Answer(call, {{"400", "2"}, {"500", "1"}, {"400", "2"}});
    std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::string("\x84\x05\x02", 3) + U32Bytes(2) + U32Bytes(400) + U32Bytes(1) +
                           U32Bytes(500) + U32Bytes(2) + U32Bytes(400));
    // Records of a Monday (table 1) at rank 1 and rank 11 (no row); a negative amount.
    _ZOR_DATETIME monday{2026, 12, 21, 0, 0, 0, 0};
    const uint32_t t = uint32_t(SFromDataTime(monday));
    call = Request("ReqSrhHistoryInfo", "GetChargeRewardInfo");
    ASSERT_GE(call, 0);
    Answer(call, {{"1000", "1", std::to_string(t)},
                  {"1000", "11", std::to_string(t)},
                  {"-500", "2", std::to_string(t)}});
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // Each record is its rank, its time and its rebate. Rank 1 gets 10 % of 1000 = 100, rank 11
    // has no row and gets 0, and rank 2 gets 9 % of -500 = -45. The history shows the negative
    // rebate as it is, whereas the award counts it as 0.
    EXPECT_EQ(sent[0], std::string("\x84\x06\x03", 3) + U32Bytes(1) + U32Bytes(t) + U32Bytes(100) +
                           U32Bytes(11) + U32Bytes(t) + U32Bytes(0) + U32Bytes(2) + U32Bytes(t) +
                           U32Bytes(uint32_t(-45)));
}

TEST_F(PlayerRechargeRankTest, TheAwardGivesItemsAndRebatesOfTheFirst20RecordsAndDrawsThem) {
    const uint32_t t = 1798000000;  // any day: every sample table is alike
    Rows records;
    records.push_back({"1000", "1", std::to_string(t)});      // 3 potions, 100 vouchers
    records.push_back({"-900", "2", std::to_string(t + 1)});  // 2 potions, a rebate below 0 counts 0
    // Brings the list to 21 records, one more than a single award takes.
    for (uint32_t i = 0; i < 19; ++i) records.push_back({"0", "11", std::to_string(t + 2 + i)});  // no row
    const int32_t vouchers = m_A->GetSyncAttr(11);
    const int call = Request("ReqGainAward", "GetChargeRewardInfo");
    ASSERT_GE(call, 0);
    // Taken before the answer, since the draws are made while the result is handled.
    const size_t from = m_Proc.calls.size();
    Answer(call, records);
    EXPECT_EQ(Potions(), 5);
    // Only the first record adds vouchers. The second would come to 9 % of -900 = -81; if it were
    // not counted as 0, the sum would be 19.
    EXPECT_EQ(m_A->GetSyncAttr(11), vouchers + 100);
    int drawn = 0;
    for (size_t i = from; i < m_Proc.calls.size(); ++i)
        if (m_Proc.calls[i].rfind("DrawChargeReward(", 0) == 0) ++drawn;
    // The two records with items and 18 of those without a row: a record that gives nothing is
    // drawn too when the award as a whole gives something.
    EXPECT_EQ(drawn, 20) << "the 21st record stays open";
}

TEST_F(PlayerRechargeRankTest, AFullBagStopsTheAwardAndRefusesTheNextUntilTheCellsAreFree) {
    // One free cell (the rest holds swords) for two records of one item column each.
    SPlayerItemList& bag = m_A->GetItemList();
    const int32_t free = bag.GetRoomSize(0, item_roomsize_emptysize);
    ASSERT_TRUE(m_A->SysAddItem(0, 12, 1, 1, free - 1, 2, 37, 0, 0, 0, 0, -1, -1, -1));
    // Two records of the same item still count as two cells, though the potions are alike. The
    // first record alone would fit, but the award is given whole or not at all, so neither is
    // given or drawn.
    ASSERT_EQ(bag.GetRoomSize(0, item_roomsize_emptysize), 1);
    int call = Request("ReqGainAward", "GetChargeRewardInfo");
    ASSERT_GE(call, 0);
    const size_t from = m_Proc.calls.size();
    Answer(call, {{"100", "1", "1798000000"}, {"100", "1", "1798000001"}});
    EXPECT_EQ(Potions(), 0) << "nothing given";
    EXPECT_EQ(Last("DrawChargeReward", from), -1) << "nothing drawn";
    // The number is kept after the refusal. While the bag has fewer free cells than this, the next
    // request ends without a query to the database.
    EXPECT_EQ(m_A->GetRechargeRank().GetNeededCells(), 2);
    EXPECT_EQ(Request("ReqGainAward", "GetChargeRewardInfo"), -1) << "refused before asking";
    // Removing one sword makes two free cells, just the number needed.
    ASSERT_TRUE(m_A->SysRmvItem(0, 12, 1, 1, 1, 0, 0));
    EXPECT_GE(Request("ReqGainAward", "GetChargeRewardInfo"), 0) << "asked once the cells are free";
}

TEST_F(PlayerRechargeRankTest, NothingToCollectAndADatabaseFailureAreTold) {
    int call = Request("ReqGainAward", "GetChargeRewardInfo");
    Answer(call, {});
    Sent();
    EXPECT_EQ(m_Codes, (std::vector<int>{136}));
    call = Request("ReqGainAward", "GetChargeRewardInfo");
    Answer(call, {{"0", "11", "1798000000"}});
    Sent();
    EXPECT_EQ(m_Codes, (std::vector<int>{136})) << "a rank without a row and no rebate";
    call = Request("ReqGainAward", "GetChargeRewardInfo");
    // The rows are empty as in the first case; only the failed result, marked by the 0, turns code
    // 136 into code 1.
    Answer(call, {}, 0);
    Sent();
    EXPECT_EQ(m_Codes, (std::vector<int>{1}));
}

TEST_F(PlayerRechargeRankTest, WithTheSwitchOffOnlyThePurchaseRankingIsAnswered) {
    SChgCenterComShrData(Rank::kSwitchSlot, 0);
    EXPECT_EQ(Request("ReqSrhSelfRank", "GetChargeRank"), -1);
    EXPECT_EQ(Request("ReqSrhHistoryInfo", "GetChargeRewardInfo"), -1);
    EXPECT_EQ(Request("ReqGainAward", "GetChargeRewardInfo"), -1);
    // Empties what the center was sent before, so the search below finds only this request's call.
    // The purchase ranking is asked of the center, not of the database.
    ToCenter();
    Space(Rank::kSpacingMs);
    ASSERT_TRUE(Gate("ReqSrhCostRank"));
    std::string asked;
    for (const std::string& m : ToCenter()) asked += m;
    EXPECT_NE(asked.find("CRankMgr:RspSrhCostRank"), std::string::npos);
    // The center's answer: two records of 29 bytes, the first of gate 0 (no name).
    std::string answer =
        std::string("\x0c\x04", 2) + U32Bytes(m_A->GetID()) + U32Bytes(77) + std::string(1, '\x02');
    // A record is the amount of 10, a name filled up with zeros to 17 bytes, the gate and a last
    // number: 4 + 17 + 4 + 4 = 29 bytes. With the 11 bytes before them, two records make an answer
    // of 69 bytes.
    for (const char* name : {"ann", "bob"}) {
        std::string field(17, '\0');
        field.replace(0, 3, name);
        answer += U32Bytes(10) + field + U32Bytes(0) + U32Bytes(20);
    }
    m_Core.GetModuleMgr().ProcessCenterMsg(reinterpret_cast<const uint8_t*>(answer.data()),
                                           int32_t(answer.size()));
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), Rank::kCostMsgLen);
    std::string expected = std::string("\x84\x07\x02", 3) + U32Bytes(77);
    // For the client the player's id is left out, 77 is passed on, and the gate's number is
    // replaced by a name field of 33 bytes, all zero for gate 0. A record grows to 4 + 17 + 33 + 4
    // = 58 bytes.
    for (const char* name : {"ann", "bob"}) {
        std::string field(17, '\0');
        field.replace(0, 3, name);
        expected += U32Bytes(10) + field + std::string(33, '\0') + U32Bytes(20);
    }
    // The two records end at 7 + 2 * 58 = 123 bytes, and zeros fill the rest up to the fixed 297,
    // which has room for five.
    expected.resize(Rank::kCostMsgLen, '\0');
    EXPECT_EQ(sent[0], expected);
    // A short answer is dropped.
    m_Core.GetModuleMgr().ProcessCenterMsg(reinterpret_cast<const uint8_t*>(answer.data()),
                                           int32_t(answer.size() - 1));
    // With 68 bytes the first record is still complete, yet nothing is sent: the length is checked
    // against the whole count, not record by record.
    EXPECT_TRUE(Sent().empty());
}

}  // namespace

namespace {

// The sample without the reward tables of Wednesday (3) and Friday (5).
class RechargeTablesAbsentTest : public PlayerRechargeRankTest {
protected:
    // The files go before the base SetUp loads the tables. remove gives false for a file that is
    // not there, so the test also stops if the sample no longer has them.
    void SetUp() override {
        for (const char* file : {"settings/task/rechargerank/3.txt", "settings/task/rechargerank/5.txt"})
            ASSERT_TRUE(std::filesystem::remove(file)) << file;
        PlayerRechargeRankTest::SetUp();
    }
};

TEST_F(RechargeTablesAbsentTest, RecordsOfTheirDaysGiveNoRebateAndNoItems) {
    // Noon keeps the records far from a change of day. Two days on is Wednesday (table 3), four
    // days on is Friday (table 5).
    constexpr uint32_t kMonday = 1798459200, kDay = 86400;  // 28 December 2026, 12:00
    // An absent table counts as one with no rows, and loading the others goes on.
    EXPECT_EQ(SGetRechargeRankCfgMgr()->GetRankRowNum(3), 0);
    EXPECT_EQ(SGetRechargeRankCfgMgr()->GetRankRowNum(5), 0);
    const int32_t vouchers = m_A->GetSyncAttr(11);
    int call = Request("ReqGainAward", "GetChargeRewardInfo");
    ASSERT_GE(call, 0);
    size_t from = m_Proc.calls.size();
    // With a table present, each of these would give 3 potions and 100 vouchers.
    Answer(call, {{"1000", "1", std::to_string(kMonday + 2 * kDay)},
                  {"1000", "1", std::to_string(kMonday + 4 * kDay)}});
    EXPECT_EQ(Potions(), 0);
    EXPECT_EQ(m_A->GetSyncAttr(11), vouchers);
    Sent();
    EXPECT_EQ(m_Codes, (std::vector<int>{136})) << "nothing to collect";
    // When nothing at all can be collected, the records are not drawn either and stay open.
    EXPECT_EQ(Last("DrawChargeReward", from), -1);

    call = Request("ReqGainAward", "GetChargeRewardInfo");
    from = m_Proc.calls.size();
    // A record whose table is absent does not hold up the others: Monday's gives its 3 potions and
    // 10 % of 1000, Wednesday's adds nothing.
    Answer(call, {{"1000", "1", std::to_string(kMonday)}, {"1000", "1", std::to_string(kMonday + 2 * kDay)}});
    EXPECT_EQ(Potions(), 3) << "Monday's table";
    EXPECT_EQ(m_A->GetSyncAttr(11), vouchers + 100);
}

}  // namespace
