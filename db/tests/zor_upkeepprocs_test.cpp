// The upkeep procedures, on a game database of this test only (they change rows of every role,
// mail, league and account): abandoned roles are marked deleted, resumed or removed for good;
// expired mails, stray league members and combined accounts are cleared; the point table, the
// version row, the error line and the table steps do their work.
#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "zor_dbfixture.h"

namespace {

const long kDay = 86400;

class UpkeepProcsTest : public SOwnDbTest {
protected:
    UpkeepProcsTest() : SOwnDbTest("zorath_test_up") {}
    // The call's @result after its result sets.
    std::string Call(const std::string& call) {
        // The procedure leaves its result in a session variable of MySQL, so the call and the read
        // after it must use the same connection; another one would see NULL.
        m_db.Query("CALL " + call);
        return m_db.Query("SELECT @result")[0][0];
    }
    std::string One(const std::string& query) {
        auto rows = m_db.Query(query);
        // The marker keeps a missing row apart from a row whose value is empty. Indexing an empty
        // result would be undefined behavior.
        return rows.empty() ? "<none>" : rows[0][0];
    }
    // A listed role of account "acc" on game 1, saved `savedDaysAgo` days ago.
    void Role(const std::string& name, int id, int level, long savedDaysAgo) {
        // Save times are in seconds, so 40 days ago means 3456000 less than now.
        const std::string saved = std::to_string(std::time(nullptr) - savedDaysAgo * kDay);
        // The role id is always 'u-' and the name; the league rows and the point table check below
        // rely on this form.
        ASSERT_TRUE(
            m_db.Exec("INSERT INTO role_base (role_name, account, level, save_time, role_uuid) VALUES ('" +
                      name + "', 'acc', " + std::to_string(level) + ", " + saved + ", 'u-" + name + "')"));
        ASSERT_TRUE(
            m_db.Exec("INSERT INTO role_list (role_name, role_id, account, game_id, acc_id) VALUES ('" +
                      name + "', " + std::to_string(id) + ", 'acc', 1, 1)"));
        // One saved record per role lets the removal test see whether a deleted role leaves data
        // behind.
        ASSERT_TRUE(m_db.Exec("INSERT INTO role_data (role_name, data_name, data) VALUES ('" + name +
                              "', 'Task', 'x')"));
    }
    // The deletion mark (column 17) of each listed role of the account, in list order.
    std::vector<std::string> Marks() {
        std::vector<std::string> marks;
        // A star after the name stands for a nonzero mark, so one list of texts compares both
        // which roles are still listed and which are marked.
        for (const auto& row : m_db.Query("CALL GetRoleList('acc', 1, 0, 0)"))
            marks.push_back(row[0] + (row[17] == "0" ? "" : "*"));
        return marks;
    }
};

using Marked = std::vector<std::string>;

// With 30 days and level 10 as limits, only old and old2 qualify. The other three each fail one
// condition: high is level 50, fresh was saved yesterday, and online has a row in role_online.
TEST_F(UpkeepProcsTest, AbandonedRolesAreMarkedResumedAndRemovedForGood) {
    Role("old", 1, 5, 40);
    Role("high", 2, 50, 40);
    Role("fresh", 3, 5, 1);
    Role("online", 4, 5, 40);
    Role("old2", 5, 5, 40);
    ASSERT_TRUE(m_db.Exec("INSERT INTO role_online (role_name) VALUES ('online')"));
    // Each step starts from the marks the one before left. The limit of 1 marks old alone, and the
    // next call counts only old2, because a role already marked is not counted again. Resuming old
    // keeps it from the deletion at the end. The last argument of DeleteInvalidRole is the days a
    // mark must have lasted: with 1 today's mark is too young, with 0 old2 goes.
    const struct {
        const char* call;
        const char* result;
        Marked marks;
    } steps[] = {
        {"CheckDeadRoles(0, 10, 10)", "0", {"old", "high", "fresh", "online", "old2"}},   // no idle time
        {"CheckDeadRoles(30, 10, 1)", "1", {"old*", "high", "fresh", "online", "old2"}},  // the oldest first
        {"CheckDeadRoles(30, 10, 10)", "1", {"old*", "high", "fresh", "online", "old2*"}},
        {"ResumeDelRole('old')", "1", {"old", "high", "fresh", "online", "old2*"}},
        {"ResumeDelRole('old')", "0", {"old", "high", "fresh", "online", "old2*"}},
        {"DeleteInvalidRole('acc', 1, 1)", "0", {"old", "high", "fresh", "online", "old2*"}},  // marked today
        {"DeleteInvalidRole('other', 1, 0)", "0", {"old", "high", "fresh", "online", "old2*"}},
        {"DeleteInvalidRole('acc', 1, 0)", "1", {"old", "high", "fresh", "online"}},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(Call(step.call), step.result) << step.call;
        EXPECT_EQ(Marks(), step.marks) << step.call;
    }
    // Removed with every record it saved.
    EXPECT_EQ(One("SELECT COUNT(*) FROM role_base WHERE role_name = 'old2'"), "0");
    EXPECT_EQ(One("SELECT COUNT(*) FROM role_data WHERE role_name = 'old2'"), "0");
    // The answer is 0 although a row is removed, so it is not a count here, unlike the results
    // above.
    EXPECT_EQ(Call("ResetOnlineFlag()"), "0");
    EXPECT_EQ(One("SELECT COUNT(*) FROM role_online"), "0");
}

TEST_F(UpkeepProcsTest, ExpiredMailsStrayMembersAndCombinedAccountsAreCleared) {
    const std::string now = std::to_string(std::time(nullptr));
    // The sign and number are joined to the time as text, and the server does the sum. Two mails
    // are expired and one has 100 seconds left, which the test must not outlast.
    for (const char* expiry : {"- 10", "- 20", "+ 100"})
        ASSERT_TRUE(
            m_db.Exec("INSERT INTO mail (receiver, sender, title, content, attach, sent_at, expires_at) "
                      "VALUES ('r', 's', 't', '', '', 0, " +
                      now + expiry + ")"));
    Role("ann", 1, 5, 0);
    ASSERT_TRUE(m_db.Exec("INSERT INTO society (society_id, name, mem_count) VALUES ('lg', 'L', 9)"));
    // Two members are stray for different reasons: 'u-gone' is in a real league but has no role,
    // and 'u-x' has a league id that does not exist. The land of 'u-gone' has to go with him, and
    // the league's count of 9 must become 1.
    ASSERT_TRUE(
        m_db.Exec("INSERT INTO society_member (society_id, role_id, role_name) VALUES "
                  "('lg', 'u-ann', 'ann'), ('lg', 'u-gone', 'gone'), ('nolg', 'u-x', 'x')"));
    ASSERT_TRUE(
        m_db.Exec("INSERT INTO society_land (society_id, area, land_id, owner_id) VALUES "
                  "('lg', 0, 1, 'u-ann'), ('lg', 0, 2, 'u-gone')"));
    // Account "acc" logged in on game 1 (id 1), then on game 2 (id 2); "solo" only on game 1.
    ASSERT_TRUE(
        m_db.Exec("INSERT INTO account (acc_id, game_id, name, last_login) VALUES "
                  "(1, 1, 'acc', 10), (2, 2, 'acc', 20), (3, 1, 'solo', 5)"));
    // The order carries the test. ClearSvrCombineData(1) removes nothing while ann is still listed
    // on game 1. CombineAccount('acc') then moves her to account 2 on game 2, the later login (20
    // against 10), and only after that can account 1 be cleared. The row of solo stays, so the
    // clearing does not empty the whole game. CombineAccount answers -1 for an unknown account and
    // 0 when nothing is left to move.
    const struct {
        const char* call;
        const char* result;
        const char* query;
        const char* after;
    } steps[] = {
        {"CheckMail(1)", "1", "SELECT COUNT(*) FROM mail", "2"},
        {"CheckMail(10)", "1", "SELECT COUNT(*) FROM mail", "1"},
        {"CheckMail(10)", "0", "SELECT COUNT(*) FROM mail WHERE expires_at > UNIX_TIMESTAMP()", "1"},
        {"CheckSocietyMem()", "2", "SELECT GROUP_CONCAT(role_id ORDER BY role_id) FROM society_member",
         "u-ann"},
        {"CheckSocietyMem()", "0",
         "SELECT CONCAT(mem_count, ' ', (SELECT GROUP_CONCAT(owner_id) FROM "
         "society_land)) FROM society",
         "1 u-ann"},
        {"ClearSvrCombineData(1)", "0", "SELECT COUNT(*) FROM account", "3"},  // game 1 still lists ann
        {"CombineAccount('nobody')", "-1", "SELECT CONCAT(acc_id, ' ', game_id) FROM role_list", "1 1"},
        {"CombineAccount('acc')", "1", "SELECT CONCAT(acc_id, ' ', game_id) FROM role_list", "2 2"},
        {"CombineAccount('acc')", "0", "SELECT CONCAT(acc_id, ' ', game_id) FROM role_list", "2 2"},
        {"ClearSvrCombineData(1)", "1", "SELECT GROUP_CONCAT(acc_id ORDER BY acc_id) FROM account", "2,3"},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(Call(step.call), step.result) << step.call;
        EXPECT_EQ(One(step.query), step.after) << step.call;
    }
}

TEST_F(UpkeepProcsTest, PointsVersionErrorLineAndTableSteps) {
    Role("ann", 1, 7, 0);
    ASSERT_TRUE(m_db.Exec("UPDATE role_base SET exp = 99, profession = 2 WHERE role_name = 'ann'"));
    // This role has no role_uuid, and the point table below must hold ann alone, so roles without
    // an id are left out.
    ASSERT_TRUE(m_db.Exec("INSERT INTO role_base (role_name, account) VALUES ('noid', 'acc')"));
    EXPECT_EQ(Call("CreatePointTable(40)"), "1");
    // Level 7 appears twice, as the value ranked and as the role's level, with the experience of
    // 99 as second value.
    EXPECT_EQ(m_db.Query("SELECT owner_id, name, value, value2, profession, level FROM point_rank "
                         "WHERE point_type = 40"),
              (std::vector<std::vector<std::string>>{{"u-ann", "ann", "7", "99", "2", "7"}}));

    EXPECT_EQ(Call("UpdateDBVersion()"), "1");
    EXPECT_EQ(One("SELECT version FROM db_version"), "1");
    ASSERT_TRUE(m_db.Exec("UPDATE db_version SET version = 5"));
    EXPECT_EQ(Call("UpdateDBVersion()"), "0");  // a later database keeps its version
    EXPECT_EQ(One("SELECT version FROM db_version"), "5");

    EXPECT_EQ(Call("LogError('step failed')"), "0");
    EXPECT_EQ(One("SELECT event FROM system_log WHERE text = 'step failed'"), "-1");

    // The count is read from the schema, so new tables are covered without a change here. Views
    // are left out because the steps are expected to name base tables only.
    const std::string tables = One("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '" +
                                   m_name + "' AND TABLE_TYPE = 'BASE TABLE'");
    for (const char* step : {"AnalyzeTables()", "OptimizeTables()"}) {
        // MySQL answers OPTIMIZE on an InnoDB table with a note and a status row, so counting rows
        // would give too many; the set counts each name once.
        std::set<std::string> named;  // a step answers one or more rows per table
        for (const auto& row : m_db.Query(std::string("CALL ") + step)) named.insert(row[0]);
        EXPECT_EQ(std::to_string(named.size()), tables) << step;
        EXPECT_EQ(m_db.Query("SELECT @result")[0][0], "0") << step;
    }
}

}  // namespace
