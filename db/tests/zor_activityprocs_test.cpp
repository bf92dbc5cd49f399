// The daily activities' procedures on the private server: one sign-in per role and local date
// and the month read back; bowl feedings up to the limit and the feeder's day limit, the history
// filters and the emptying, old feedings removed while today's stay; today's recharge ranking,
// its reward records made by FixPointCharge and drawn once, the ended days ranked again only while
// the ranking is switched on and read back as the history; the first-charge gift offered after a
// recharge until it is taken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <tuple>
#include <vector>

#include "zor_dbfixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// On a database of its own: the history checks and the ranking of ended days act on every
// role's feedings and every account's recharges, and the ranking switch is one row for all.
class ActivityProcsTest : public SOwnDbTest {
protected:
    ActivityProcsTest() : SOwnDbTest("zorath_test_act") {}
    void SetUp() override {
        SOwnDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_role = "sg" + std::to_string(getpid());
        m_acc = 3300000000u + static_cast<uint32_t>(getpid());
        m_other = m_acc + 500000;
        // AddTreasureNum refuses an owner that has no role, so the test role needs this row. The
        // modulo shortens the role id: account 3300001000 gives 300001000. No role is made for
        // m_other, which serves as a second account in the recharge tests.
        ASSERT_TRUE(m_db.Exec("INSERT INTO role_list (role_name, role_id, account, game_id, acc_id) VALUES ('" +
                              m_role + "', " + std::to_string(m_acc % 1000000000) + ", 'a', 9, " +
                              std::to_string(m_acc) + ")"));
    }
    // Both queries must use the same connection, because @result lives in the session that ran the
    // procedure.
    std::pair<Rows, std::string> Call(const std::string& call) {
        Rows rows = m_db.Query("CALL " + call);
        return {rows, m_db.Query("SELECT @result")[0][0]};
    }
    std::string Now() { return m_db.Query("SELECT UNIX_TIMESTAMP()")[0][0]; }
    // Adds quotes but escapes nothing, which is enough for the role names here, built from letters
    // and digits.
    std::string Q(const std::string& text) { return "'" + text + "'"; }

    std::string m_role;
    uint32_t m_acc = 0, m_other = 0;
};

// The feedings are from today, 3 days ago and 10 days ago. An argument of 5 removes the last, and
// a second call with 5 changes nothing. With -1 the one from 3 days ago goes as well, yet today's
// stays, as it does with 0. The steps share their rows, so their order matters.
TEST_F(ActivityProcsTest, OldFeedingsGoAndTodaysStay) {
    ASSERT_TRUE(m_db.Exec("INSERT INTO treasure_feed (owner_name, feeder_name, feed_time) VALUES ('" +
                          m_role +
                          "', 'a', "
                          "UNIX_TIMESTAMP()), ('" +
                          m_role + "', 'b', UNIX_TIMESTAMP(CURDATE() - INTERVAL 3 DAY)), ('" + m_role +
                          "', 'c', UNIX_TIMESTAMP(CURDATE() - INTERVAL 10 DAY))"));
    const struct {
        const char* call;
        Rows left;
    } steps[] = {
        {"CheckTreasureBowlHis(5)", {{"a"}, {"b"}}},
        {"CheckTreasureBowlHis(5)", {{"a"}, {"b"}}},
        {"CheckTreasureBowlHis(-1)", {{"a"}}},
        {"CheckTreasureBowlHis(0)", {{"a"}}},
    };
    for (const auto& step : steps) {
        Call(step.call);
        // Ordering by id gives the order of insertion, so the expected lists can be written as a,
        // b, c.
        EXPECT_EQ(m_db.Query("SELECT feeder_name FROM treasure_feed WHERE owner_name = '" + m_role +
                             "' ORDER BY id"),
                  step.left)
            << step.call;
    }
}

TEST_F(ActivityProcsTest, EndedDaysAreRankedAgainOnlyWhileSwitchedOn) {
    const std::string a = std::to_string(m_acc), o = std::to_string(m_other);
    // Days long past hold only these recharges.
    ASSERT_TRUE(m_db.Exec(
        "INSERT INTO charge_rank_switch (id, enabled) VALUES (1, 0) ON DUPLICATE KEY UPDATE enabled = 0"));
    // The database works out midnight itself, so the value agrees with its own time zone whatever
    // the zone of the test process.
    const std::string day5 = m_db.Query("SELECT UNIX_TIMESTAMP('2001-01-05')")[0][0];
    const std::string day6 = m_db.Query("SELECT UNIX_TIMESTAMP('2001-01-06')")[0][0];
    // The account id in the high bits keeps record ids apart between accounts, and the offset of
    // 100 keeps them clear of the small offsets used by the other recharge tests. The first row
    // gets 101 because the counter is raised before use.
    uint64_t detail = (uint64_t(m_acc) << 20) + 100;
    // The time is a piece of SQL: day5 followed by " + 3600" is added up by the database inside
    // the INSERT. The recharge made now checks that today is left out of the ranking of ended
    // days.
    for (const auto& [acc, amount, time] :
         std::vector<std::tuple<std::string, int, std::string>>{{a, 100, day5 + " + 3600"},
                                                                {o, 300, day5 + " + 60"},
                                                                {a, 50, day6 + " + 7200"},
                                                                {a, 10, "UNIX_TIMESTAMP()"}})
        ASSERT_TRUE(m_db.Exec("INSERT INTO charge_record VALUES (" + std::to_string(++detail) + ", " + acc +
                              ", 9, " + std::to_string(amount) + ", " + time + ")"));
    const std::string history = "GetChargeRankHistory(" + a + ")";
    // With the switch at 0 the call answers 0 and creates no records, so the history that follows
    // is empty.
    EXPECT_EQ(Call("RefreshChargeRank()").second, "0") << "switched off";
    EXPECT_EQ(Call(history), (std::pair<Rows, std::string>{{}, "1"}));
    ASSERT_TRUE(m_db.Exec("UPDATE charge_rank_switch SET enabled = 1 WHERE id = 1"));
    // The columns are amount, rank, day and drawn flag. On day6 the account is alone and first
    // with 50; on day5 its 100 comes second to the 300 of m_other.
    const Rows ranked{{"50", "1", day6, "0"}, {"100", "2", day5, "0"}};
    // The second round shows that ranking the same days again neither doubles the records nor
    // changes them.
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(Call("RefreshChargeRank()").second, "1");
        EXPECT_EQ(Call(history).first, ranked)
            << "call " << call << ": newest first, today left to its own step";
    }
    EXPECT_EQ(Call("GetChargeRankHistory(" + o + ")").first, (Rows{{"300", "1", day5, "0"}}));
    EXPECT_EQ(Call("DrawChargeReward(" + a + ", " + day5 + ")").second, "1");
    // A late recharge for an ended day: ranking again must raise day6 from 50 to 70, while the
    // day5 record, drawn just before, must keep its amount and its drawn flag of 1.
    ASSERT_TRUE(m_db.Exec("INSERT INTO charge_record VALUES (" + std::to_string(++detail) + ", " + a +
                          ", 9, 20, " + day6 + " + 60)"));
    EXPECT_EQ(Call("RefreshChargeRank()").second, "1");
    EXPECT_EQ(Call(history).first, (Rows{{"70", "1", day6, "0"}, {"100", "2", day5, "1"}}))
        << "a drawn record stays";
}

}  // namespace

// The limit goes by calendar date and not by elapsed time: 08:00 and 23:59 on March 4 are one
// date, while 00:01 on March 5, two minutes after the first sign-in, counts as a new one.
TEST_F(ActivityProcsTest, ARoleSignsInOncePerDateAndItsMonthIsReadOldestFirst) {
    const std::string r = Q(m_role);
    const std::string day1 = m_db.Query("SELECT UNIX_TIMESTAMP('2026-03-04 23:59:00')")[0][0];
    const std::string day1b = m_db.Query("SELECT UNIX_TIMESTAMP('2026-03-04 08:00:00')")[0][0];
    const std::string day2 = m_db.Query("SELECT UNIX_TIMESTAMP('2026-03-05 00:01:00')")[0][0];
    // The returned row is the number of sign-ins, so a refused repeat still shows 1. Sign answers
    // a month outside 1 to 12 with code 0 and a count of 0, GetSignInfos with -1 and no rows. The
    // month read back holds day1 and not day1b, because the refused sign-in was not stored.
    const struct {
        std::string call, result;
        Rows rows;
        const char* why;
    } cases[] = {
        {"Sign(" + r + ", " + day1 + ", 3)", "1", {{"1"}}, "the first sign-in of the date"},
        {"Sign(" + r + ", " + day1b + ", 3)", "0", {{"1"}}, "a second one on that date is refused"},
        {"Sign(" + r + ", " + day2 + ", 3)", "1", {{"2"}}, "00:01 the next day"},
        {"Sign(" + r + ", " + day2 + ", 0)", "0", {{"0"}}, "month 0"},
        {"Sign(" + r + ", " + day2 + ", 13)", "0", {{"0"}}, "month 13"},
        {"GetSignInfos(" + r + ", 2026, 3)", "1", {{day1}, {day2}}, "oldest first"},
        {"GetSignInfos(" + r + ", 2026, 4)", "1", {}, "another month"},
        {"GetSignInfos(" + r + ", 2026, 13)", "-1", {}, "a bad month"},
        {"GetSignInfos('nobody" + m_role + "', 2026, 3)", "1", {}, "another role"},
    };
    for (const auto& c : cases) {
        const auto [rows, result] = Call(c.call);
        EXPECT_EQ(result, c.result) << c.why;
        EXPECT_EQ(rows, c.rows) << c.why;
    }
}

// The arguments are feeder, owner, the bowl's limit and the feeder's day limit. Two own feedings
// use up a day limit of 2, so the third gets code 3 although the bowl has room. The friend brings
// the bowl to 3, and the next feeder gets code 2. An unknown owner is also answered with 3, but
// with a count of 0.
TEST_F(ActivityProcsTest, FeedingsStopAtTheLimitsAndTheHistoryFilters) {
    const std::string r = Q(m_role), f = Q(m_role + "f");
    const struct {
        std::string call, result;
        Rows rows;
        const char* why;
    } cases[] = {
        {"AddTreasureNum(" + r + ", " + r + ", 3, 2)", "1", {{"1"}}, "own feeding"},
        {"AddTreasureNum(" + r + ", " + r + ", 3, 2)", "1", {{"2"}}, "own feeding 2 of 2"},
        {"AddTreasureNum(" + r + ", " + r + ", 3, 2)", "3", {{"2"}}, "the feeder's day limit"},
        {"AddTreasureNum(" + f + ", " + r + ", 3, 1)", "1", {{"3"}}, "a friend's feeding"},
        {"AddTreasureNum(" + Q(m_role + "g") + ", " + r + ", 3, 1)", "2", {{"3"}}, "the bowl is full"},
        {"AddTreasureNum(" + r + ", " + Q(m_role + "x") + ", 3, 1)", "3", {{"0"}}, "no such role"},
        {"GetTreasureNum(" + r + ")", "1", {{"3"}}, "the count"},
        {"ClearTreasureNum(" + r + ")", "1", {}, "emptied"},
        {"ClearTreasureNum(" + r + ")", "2", {}, "empty already"},
        {"GetTreasureNum(" + r + ")", "1", {{"0"}}, "empty"},
    };
    for (const auto& c : cases) {
        const auto [rows, result] = Call(c.call);
        EXPECT_EQ(result, c.result) << c.why;
        EXPECT_EQ(rows, c.rows) << c.why;
    }
    // Joins the first two columns as feeder>owner, which makes both the filter and the order of
    // the rows visible in one list.
    const auto feeders = [&](const std::string& call) {
        std::vector<std::string> names;
        for (const auto& row : Call(call).first) names.push_back(row[0] + ">" + row[1]);
        return names;
    };
    const std::string own = m_role + ">" + m_role, friendFed = m_role + "f>" + m_role;
    // The bowl was emptied above, yet all three feedings are still listed: ClearTreasureNum resets
    // the count and leaves the history. An empty name or -1 switches a filter off, and the
    // friend's feeding comes first because the newest leads.
    EXPECT_EQ(feeders("GetTreasureHis('', " + r + ", -1, -1)"), (std::vector<std::string>{friendFed, own, own}));
    EXPECT_EQ(feeders("GetTreasureHis(" + r + ", '', -1, -1)"), (std::vector<std::string>{own, own}));
    // A last argument of 1 leaves just the newest of the three feedings.
    EXPECT_EQ(feeders("GetTreasureHis('', " + r + ", -1, 1)"), (std::vector<std::string>{friendFed}));
    EXPECT_TRUE(feeders("GetTreasureHis('', " + r + ", " + std::to_string(2000000000) + ", -1)").empty())
        << "since a time to come";
}

// The first account's two recharges are added up, 300 + 100 = 400, against 500 for the other. The
// ids count up from the account id shifted by 20 bits, which needs the 64-bit type.
TEST_F(ActivityProcsTest, TodaysRechargesAreRankedAndTheirRecordsDrawnOnce) {
    const std::string a = std::to_string(m_acc), o = std::to_string(m_other);
    uint64_t detail = uint64_t(m_acc) << 20;
    for (const auto& [acc, amount] : std::vector<std::pair<std::string, int>>{{a, 300}, {o, 500}, {a, 100}})
        ASSERT_TRUE(m_db.Exec("INSERT INTO charge_record VALUES (" + std::to_string(++detail) + ", " + acc + ", 9, " +
                              std::to_string(amount) + ", UNIX_TIMESTAMP())"));
    // The caller's own row comes first and the ranking follows, so two accounts with recharges
    // give at least 3 rows.
    const Rows rank = Call("GetChargeRank(" + a + ", 255)").first;
    ASSERT_GE(rank.size(), 3u);
    // The second field is compared with itself, so the check rests on the amount alone.
    EXPECT_EQ(rank[0], (std::vector<std::string>{"400", rank[0][1]})) << "own amount";
    // An account without a recharge today still gets its own row, filled with zeros.
    EXPECT_EQ(Call("GetChargeRank(12345, 0)").first, (Rows{{"0", "0"}})) << "no recharge today";
    EXPECT_EQ(Call("GetChargeRewardInfo(" + a + ")").first, Rows{}) << "nothing before the ranking";
    EXPECT_EQ(Call("FixPointCharge()").second, "1");
    const std::string today = m_db.Query("SELECT UNIX_TIMESTAMP(CURDATE())")[0][0];
    // FixPointCharge has made one record for today, with the amount in the first column and the
    // day in the third. DrawChargeReward takes that same day value to find the record.
    const Rows open = Call("GetChargeRewardInfo(" + a + ")").first;
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0][0], "400");
    EXPECT_EQ(open[0][2], today);
    EXPECT_EQ(Call("DrawChargeReward(" + a + ", " + today + ")").second, "1");
    EXPECT_EQ(Call("DrawChargeReward(" + a + ", " + today + ")").second, "0") << "drawn once";
    EXPECT_EQ(Call("GetChargeRewardInfo(" + a + ")").first, Rows{});
    // Ranking once more after the draw must not make the record open again, or the reward could be
    // drawn a second time.
    EXPECT_EQ(Call("FixPointCharge()").second, "1");
    EXPECT_EQ(Call("GetChargeRewardInfo(" + a + ")").first, Rows{}) << "a drawn record stays drawn";
    // The other account's record is untouched by the first one's draw and is still open.
    EXPECT_EQ(Call("GetChargeRewardInfo(" + o + ")").first.size(), 1u);
}

TEST_F(ActivityProcsTest, TheFirstChargeGiftIsOfferedAfterARechargeUntilTaken) {
    const std::string a = std::to_string(m_acc);
    // SetUp makes a role but no account, so the account whose balance row is read below has to be
    // created first.
    ASSERT_TRUE(m_db.Exec("CALL CreateOrUpdateAccount(" + a + ", 'fc" + a + "', 9, '')"));
    // The fourth column of the balance row tells whether the gift is on offer. It goes from 0 to 1
    // with the recharge, to 0 when the gift is taken, and back to 1 when the flag is set again.
    const auto offered = [&] { return Call("GetAccBalance(" + a + ")").first[0][3]; };
    EXPECT_EQ(offered(), "0") << "never recharged";
    ASSERT_EQ(Call("Charge(" + std::to_string((uint64_t(m_acc) << 20) + 7) + ", " + a + ", 100, 9)").second, "1");
    EXPECT_EQ(offered(), "1") << "recharged";
    EXPECT_EQ(Call("SetAccountFirstCharge(" + a + ", 0)").second, "1");
    EXPECT_EQ(offered(), "0") << "taken";
    EXPECT_EQ(Call("SetAccountFirstCharge(" + a + ", 1)").second, "1");
    EXPECT_EQ(offered(), "1") << "granted again by a game master";
}

// First feedings of many bowls at once on several connections all land: none waits on another's
// lock of a missing bowl row and none is chosen as a deadlock's victim.
TEST_F(ActivityProcsTest, ConcurrentFirstFeedingsOfNewBowlsAllLand) {
    constexpr int kConnections = 6;
    constexpr int kEach = 20;
    // Owners interleaved by name: neighbours in the index are fed from other connections.
    auto owner = [&](int i, int c) { return m_role + "o" + std::to_string(1000 + i * kConnections + c); };
    // k splits into a call number and a connection: k = 13 gives call 2 on connection 1, which is
    // o1013. The role ids step by 120 per process, so the blocks of two processes do not overlap.
    for (int k = 0; k < kConnections * kEach; ++k)
        ASSERT_TRUE(m_db.Exec("INSERT INTO role_list (role_name, role_id, account, game_id, acc_id) VALUES ('" +
                              owner(k / kConnections, k % kConnections) + "', " +
                              std::to_string(3500000000u + uint32_t(getpid()) * (kConnections * kEach) + k) +
                              ", 'a', 9, " + std::to_string(m_acc) + ")"));
    // One role feeds all 120 bowls although the day limit passed is 2, so a full count also shows
    // that the limit applies to each bowl separately.
    const std::vector<int> fed = zortest::CallsAtOnce(m_name, kConnections, kEach, [&](int c, int i) {
        return "AddTreasureNum(" + Q(m_role) + ", " + Q(owner(i, c)) + ", 3, 2)";
    });
    // Checked per connection, so that a failure names the connection whose feedings did not all
    // land.
    for (int c = 0; c < kConnections; ++c) EXPECT_EQ(fed[c], kEach) << "connection " << c;
}
