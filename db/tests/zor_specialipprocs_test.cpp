// The refreshes of the operators' address lists on the private server: a refresh brings its
// list's pairs of address and status into the statuses read at login and takes out the pairs its
// list dropped, leaving the rows of the other lists and those written by hand alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "zor_dbfixture.h"

namespace {

class SpecialIPProcsTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_db.Open("zorath"));
        // An address of this process only: the database outlives the tests.
        m_ip = std::to_string(3000000000u + static_cast<uint32_t>(getpid()));
        Clean();
    }
    void TearDown() override {
        if (!m_ip.empty()) Clean();
        SDbTest::TearDown();
    }
    void Clean() {
        m_db.Exec("DELETE FROM special_ip WHERE ip = " + m_ip);
        m_db.Exec("DELETE FROM special_status WHERE ip = " + m_ip);
    }
    // The statuses a login from the address gets, joined by commas.
    std::string Statuses() {
        std::string out;
        for (const auto& row : m_db.Query("CALL GetSpecialStatus(" + m_ip + ")"))
            out += (out.empty() ? "" : ",") + row[0];
        return out;
    }

    zortest::SPlainConnection m_db;
    std::string m_ip;
};

TEST_F(SpecialIPProcsTest, ARefreshBringsItsListInAndTakesItsDroppedPairsOut) {
    ASSERT_TRUE(m_db.Exec("INSERT INTO special_status (ip, status_id) VALUES (" + m_ip + ", 5)"));  // by hand
    const std::string ip = m_ip;
    const struct {
        std::string change, refresh, statuses;
        const char* why;
    } steps[] = {
        {"INSERT INTO special_ip VALUES (3, " + ip + ", 7), (3, " + ip + ", 8), (4, " + ip + ", 9)",
         "RefreshSpecialIP3", "5,7,8", "list 3 in, list 4 not yet"},
        {"", "RefreshSpecialIP3", "5,7,8", "again"},
        {"DELETE FROM special_ip WHERE ip = " + ip + " AND list_no = 3 AND status_id = 7",
         "RefreshSpecialIP4", "5,7,8,9", "list 4 in, list 3 not yet refreshed"},
        {"INSERT INTO special_ip VALUES (3, " + ip + ", 6)", "RefreshSpecialIP3", "5,6,8,9",
         "7 dropped, 6 added"},
        {"DELETE FROM special_ip WHERE ip = " + ip + " AND list_no = 3", "RefreshSpecialIP3", "5,9",
         "list 3 emptied"},
        {"INSERT INTO special_ip VALUES (10, " + ip + ", 5)", "RefreshSpecialIP10", "5,9",
         "a pair already there"},
        {"DELETE FROM special_ip WHERE ip = " + ip + " AND list_no = 10", "RefreshSpecialIP10", "5,9",
         "the hand's row stays"},
    };
    for (const auto& step : steps) {
        if (!step.change.empty()) {
            ASSERT_TRUE(m_db.Exec(step.change));
        }
        m_db.Query("CALL " + step.refresh + "()");
        EXPECT_EQ(m_db.Query("SELECT @result")[0][0], "1") << step.refresh;
        EXPECT_EQ(Statuses(), step.statuses) << step.refresh << ": " << step.why;
    }
}

// Every list has its refresh: each brings in the pair of its own list and of no other.
TEST_F(SpecialIPProcsTest, EachListsRefreshBringsInThatListOnly) {
    const struct {
        const char* refresh;
        int list;
    } lists[] = {{"RefreshSpecialIP1", 1}, {"RefreshSpecialIP2", 2}, {"RefreshSpecialIP5", 5},
                 {"RefreshSpecialIP6", 6}, {"RefreshSpecialIP7", 7}, {"RefreshSpecialIP8", 8},
                 {"RefreshSpecialIP9", 9}};
    for (const auto& l : lists)
        ASSERT_TRUE(m_db.Exec("INSERT INTO special_ip VALUES (" + std::to_string(l.list) + ", " + m_ip +
                              ", " + std::to_string(20 + l.list) + ")"));
    std::vector<zortest::SProcStep> steps;
    zortest::Rows statuses;
    for (const auto& l : lists) {
        statuses.push_back({std::to_string(l.list), std::to_string(20 + l.list)});
        steps.push_back({.call = std::string(l.refresh) + "()",
                         .result = "1",
                         .after = "SELECT list_no, status_id FROM special_status WHERE ip = " + m_ip +
                                  " ORDER BY list_no",
                         .rows = statuses});
    }
    ExpectSteps(m_db, steps);
}

}  // namespace
