// The ranking procedures on the private MariaDB: a point ranking rebuilt in its order and filters
// (100 places at most), the recharge ranking only while its switch is on, points cleaned by age,
// cleared and set back for a season; instance and activity entries written, read in seq order,
// replaced, cleared by kind, and the clearing of all instance rankings keeping the activities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zor_dbfixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Checks the ranking procedures by writing rows, calling a procedure and comparing what it reports
// and what can be read back. Each test first calls Use with a number of its own, which sets the
// keys that the helpers put into their SQL. Point and Set write rows, Places and Entries read
// rankings, and Result fetches the status. All of it runs on one connection, because @result is a
// session variable.
class RankProcsTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so without
        // this check the connection would still be opened here.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_db.Open("zorath"));
    }
    // The point type, rank type, map and owners of one test, which the other tests (run at the
    // same time) do not use.
    void Use(int point) {
        // Use(121) gives point type 121, rank type and map 9121 and the owner prefix "rk121-".
        m_point = std::to_string(point);
        m_rank = m_map = std::to_string(9000 + point);
        m_owner = "rk" + m_point + "-";
        // Rows left by a run that ended before its TearDown would otherwise count in this one.
        Clean();
    }
    void TearDown() override {
        // The map stays empty when SetUp stopped before Use; the DELETE statements would then end
        // without a number.
        if (!m_map.empty()) Clean();
        SDbTest::TearDown();
    }
    void Clean() {
        m_db.Exec("DELETE FROM point_rank WHERE point_type = " + m_point);
        m_db.Exec("DELETE FROM point_rank_list WHERE rank_type = " + m_rank);
        m_db.Exec("DELETE FROM ins_rank WHERE map_id = " + m_map);
    }
    // The owner id carries the test's prefix, while the name is the short one, so that Places can
    // be compared with plain names such as "a". A failed ASSERT here leaves only this helper, not
    // the test.
    void Point(const std::string& owner, int value, int value2, int prof, int level) {
        ASSERT_TRUE(m_db.Exec("INSERT INTO point_rank (point_type, owner_id, name, text3, value, value2, "
                              "profession, level) VALUES (" +
                              m_point + ", '" + m_owner + owner + "', '" + owner + "', '', " + std::to_string(value) +
                              ", " + std::to_string(value2) + ", " + std::to_string(prof) + ", " +
                              std::to_string(level) + ")"));
    }
    std::vector<std::string> Places() {
        std::vector<std::string> out;
        for (const auto& row : m_db.Query("CALL GetPointRank(" + m_rank + ")")) out.push_back(row[1]);
        return out;
    }
    // Holds the status of the latest call that set it, so read it before the next call.
    std::string Result() { return m_db.Query("SELECT @result")[0][0]; }
    Rows Entries(int kind) {
        return m_db.Query("CALL GetInsRank(" + m_map + ", 1, " + std::to_string(kind) + ")");
    }
    // The league goes into the SQL as given, so callers pass NULL or bring their own quotes; the
    // role is quoted here.
    void Set(int kind, int seq, const std::string& role, const std::string& league, long long value) {
        m_db.Query("CALL SetInsRank(" + m_map + ", 1, " + std::to_string(kind) + ", " + std::to_string(seq) +
                   ", '" + role + "', " + league + ", " + std::to_string(value) + ", 3, 9, 0, 1, 0)");
        EXPECT_EQ(Result(), "1");
    }

    zortest::SPlainConnection m_db;
    std::string m_point, m_rank, m_map, m_owner;
};

TEST_F(RankProcsTest, APointRankingFollowsItsOrderAndFilters) {
    Use(121);
    Point("a", 10, 1, 1, 5);
    Point("b", 30, 0, 2, 5);
    Point("c", 30, 2, 1, 50);
    // Sort 1 puts high values first. Owners b and c tie at 30: with sort extra 1 the second value
    // decides, 2 before 0, so c leads. A zero profession or level range filters nothing, while
    // levels 1 to 10 drop c at level 50.
    const struct {
        const char* args;  // sort, sort extra, profession, level range
        std::vector<std::string> places;
    } cases[] = {
        {"1, 1, 0, 0, 0", {"c", "b", "a"}},
        {"1, 0, 0, 0, 0", {"b", "c", "a"}},
        {"0, 1, 0, 0, 0", {"a", "b", "c"}},
        {"1, 1, 1, 0, 0", {"c", "a"}},
        {"1, 1, 0, 1, 10", {"b", "a"}},
        {"1, 1, 2, 1, 10", {"b"}},
    };
    for (const auto& c : cases) {
        m_db.Query("CALL RefreshPointRank(" + m_rank + ", " + m_point + ", " + c.args + ")");
        EXPECT_EQ(Result(), "1") << c.args;
        EXPECT_EQ(Places(), c.places) << c.args;
    }
    // With a, b and c this makes 123 candidates for 100 places, and n120 has the highest value.
    for (int n = 1; n <= 120; ++n) Point("n" + std::to_string(n), n, 0, 0, 0);
    m_db.Query("CALL RefreshPointRank(" + m_rank + ", " + m_point + ", 1, 0, 0, 0, 0)");
    const auto places = Places();
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_EQ(places.size(), 100u);
    EXPECT_EQ(places.front(), "n120");
    m_db.Query("CALL ClearPointRank(" + m_rank + ")");
    EXPECT_TRUE(Places().empty());
}

TEST_F(RankProcsTest, TheRechargeRankingRanksOnlyWhileItsSwitchIsOn) {
    Use(122);
    Point("a", 10, 0, 1, 5);
    Point("b", 30, 0, 2, 5);
    // The switch has no test number in its call, so its state is set here and not assumed.
    m_db.Query("CALL SetChargeRankSwitch(0)");
    m_db.Query("CALL RefreshPointRankCharge(" + m_rank + ", " + m_point + ")");
    EXPECT_EQ(Result(), "0") << "the worlds keep their list";
    EXPECT_TRUE(Places().empty());
    m_db.Query("CALL SetChargeRankSwitch(1)");
    m_db.Query("CALL RefreshPointRankCharge(" + m_rank + ", " + m_point + ")");
    EXPECT_EQ(Result(), "1");
    EXPECT_EQ(Places(), (std::vector<std::string>{"b", "a"}));
    m_db.Query("CALL SetChargeRankSwitch(0)");
}

TEST_F(RankProcsTest, PointsAreCleanedByAgeClearedAndSetBackForASeason) {
    Use(123);
    Point("old", 10, 4, 1, 5);
    Point("new", 20, 4, 1, 5);
    // Two days are 172800 seconds, beyond the 86400 passed to the cleaning below; "new" is left as
    // inserted.
    ASSERT_TRUE(m_db.Exec("UPDATE point_rank SET saved_at = NOW() - INTERVAL 2 DAY WHERE owner_id = '" + m_owner +
                          "old'"));
    const std::string owners =
        "SELECT owner_id, value, value2 FROM point_rank WHERE point_type = " + m_point + " ORDER BY owner_id";
    m_db.Query("CALL CleanPointRank(" + m_point + ", 86400)");
    EXPECT_EQ(Result(), "1");
    EXPECT_EQ(m_db.Query(owners), (Rows{{m_owner + "new", "20", "4"}}));
    m_db.Query("CALL RecoverPoint(" + m_point + ", 1000, 0)");
    EXPECT_EQ(m_db.Query(owners), (Rows{{m_owner + "new", "1000", "0"}}));
    m_db.Query("CALL ClearPoint(" + m_point + ")");
    EXPECT_TRUE(m_db.Query(owners).empty());
}

TEST_F(RankProcsTest, InstanceEntriesAreReadInSeqOrderReplacedAndClearedByKind) {
    Use(124);
    // Seq 2 is written before seq 1, so insertion order cannot pass for seq order.
    Set(1, 2, "second", "'Wolves'", 120);
    Set(1, 1, "first", "NULL", 100);
    Set(2, 1, "runner", "''", 50);
    Rows best = Entries(1);
    ASSERT_EQ(best.size(), 2u);
    // The league written as NULL reads back as an empty string.
    EXPECT_EQ(best[0], (std::vector<std::string>{m_map, "1", "1", "1", "first", "", "100", "3", "9", "0", "1", "0"}));
    EXPECT_EQ(best[1][4], "second");
    EXPECT_EQ(best[1][5], "Wolves");
    Set(1, 2, "faster", "''", 90);
    EXPECT_EQ(Entries(1)[1][4], "faster") << "seq 2 replaced";
    m_db.Query("CALL ClearInsRank(" + m_map + ", 1, 1)");
    EXPECT_TRUE(Entries(1).empty());
    // Kind 1 is already empty here, so this kind 0 entry shows that the next call clears
    // something, while the kind 2 entry must survive it.
    Set(0, 1, "killer", "''", 1700000000);
    m_db.Query("CALL ClearAllInsRank()");
    EXPECT_EQ(Result(), "1");
    EXPECT_TRUE(Entries(0).empty());
    ASSERT_EQ(Entries(2).size(), 1u) << "activity rankings stay";
}

}  // namespace
