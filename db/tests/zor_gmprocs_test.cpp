// The game-master procedures: the opening moment is the first call's and stays; global commands
// are stored, replaced, read and deleted by id; a login ban locks the role in the role list for
// its time and 0 lifts it; a chat ban is kept per role.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "zor_dbfixture.h"

namespace {

// The tests call the stored procedures as SQL text on one plain connection, then check the rows
// returned, the tables themselves and the outcome left in @result. SetUp derives an id and a role
// name from the process id and clears their rows, and TearDown clears them again, so runs sharing
// the database stay apart. @result is a session variable, so it has to be read on the connection
// that made the call, before another call replaces it.
class GMProcsTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked again before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_db.Open("zorath"));
        // Rows of this process only: the database outlives the tests.
        m_id = std::to_string(100000 + getpid());
        m_role = "gmp" + std::to_string(getpid());
        Cleanup();
    }
    void TearDown() override {
        // m_id stays empty when SetUp ended before the connection was open, and then there is
        // nothing to delete.
        if (!m_id.empty()) Cleanup();
        SDbTest::TearDown();
    }
    void Cleanup() {
        m_db.Exec("DELETE FROM global_gm_cmd WHERE id = " + m_id);
        m_db.Exec("DELETE FROM role_list WHERE role_name = '" + m_role + "'");
        m_db.Exec("DELETE FROM role_no_chat WHERE role_name = '" + m_role + "'");
    }
    std::string Result() { return m_db.Query("SELECT @result")[0][0]; }

    zortest::SPlainConnection m_db;
    std::string m_id, m_role;
};

TEST_F(GMProcsTest, TheOpeningMomentIsTheFirstCallsAndStays) {
    const auto first = m_db.Query("CALL GetSvrOpenDate()");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(Result(), "1");
    // Only the sign is checked, since the moment may have been stored by an earlier run on the
    // same database.
    EXPECT_GT(std::atoll(first[0][0].c_str()), 0);
    EXPECT_EQ(m_db.Query("CALL GetSvrOpenDate()"), first);
}

TEST_F(GMProcsTest, GlobalCommandsAreStoredReplacedAndDeleted) {
    EXPECT_TRUE(m_db.Query("CALL GetGlobalGMCmd(" + m_id + ")").empty());
    m_db.Query("CALL SetGlobalGMCmd(" + m_id + ", 'a()', 0)");
    // The same id with another text and last argument: the single row "b()" below shows a
    // replacement, not a second row.
    m_db.Query("CALL SetGlobalGMCmd(" + m_id + ", 'b()', 1)");
    EXPECT_EQ(Result(), "1");
    const auto rows = m_db.Query("CALL GetGlobalGMCmd(" + m_id + ")");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "b()");
    m_db.Query("CALL DeleteGlobalGMCmd(" + m_id + ")");
    EXPECT_TRUE(m_db.Query("CALL GetGlobalGMCmd(" + m_id + ")").empty());
}

TEST_F(GMProcsTest, ALoginBanLocksTheRoleForItsTimeAndZeroLiftsIt) {
    // NoLogin reports 0 for a role that role_list lacks, so the row has to exist first.
    ASSERT_TRUE(m_db.Exec("INSERT INTO role_list (role_name, role_id, account, game_id, acc_id) VALUES ('" +
                          m_role + "', " + m_id + ", 'gmpacc', 0, 0)"));
    // The database compares with its own clock, giving "1" while the ban runs: 3600 seconds puts
    // frozen ahead of now, 0 does not.
    const std::string frozen =
        "SELECT frozen > UNIX_TIMESTAMP() FROM role_list WHERE role_name = '" + m_role + "'";
    m_db.Query("CALL NoLogin('" + m_role + "', 3600)");
    EXPECT_EQ(Result(), "1");
    EXPECT_EQ(m_db.Query(frozen)[0][0], "1");
    m_db.Query("CALL NoLogin('" + m_role + "', 0)");
    EXPECT_EQ(m_db.Query(frozen)[0][0], "0");
    m_db.Query("CALL NoLogin('no such role', 60)");
    EXPECT_EQ(Result(), "0");
    m_db.Query("CALL NoChat('" + m_role + "', 60)");
    EXPECT_EQ(m_db.Query("SELECT until > UNIX_TIMESTAMP() FROM role_no_chat WHERE role_name = '" + m_role +
                         "'")[0][0],
              "1");
    // Lifting a chat ban leaves no row for the role, whereas lifting a login ban keeps the
    // role_list row and changes only frozen.
    m_db.Query("CALL NoChat('" + m_role + "', 0)");
    EXPECT_TRUE(m_db.Query("SELECT 1 FROM role_no_chat WHERE role_name = '" + m_role + "'").empty());
}

}  // namespace
