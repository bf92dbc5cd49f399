// Every procedure of db/procs.txt has a body. tools/db.sh loads db/sql/ into a game and a log
// database of this test only (the upkeep steps among the procedures change rows of every
// role, mail and league): the game database holds every listed procedure, the log database
// listed ones only, and a call of each with harmless arguments never meets the refusing
// "not implemented" body. A procedure may still refuse such arguments with its own error.
#include <gtest/gtest.h>
#include <mysql.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/zor_testdbload.h"
#include "zor_dbfixture.h"

namespace {

// What a database holds against the list, by procedure name.
struct SCheck {
    std::vector<std::string> missing;   // listed but not held (checked where all must be held)
    std::vector<std::string> unlisted;  // held but not listed
    std::vector<std::string> refusing;  // answered "not implemented"
};

// A harmless argument: zero for a number; an empty text or record, which names nothing.
std::string Harmless(const std::string& type) {
    return type == "str" || type == "wstr" || type == "bin" ? "''" : "0";
}

// Runs the call and reads all it answers; true when it failed with the refusing body's error.
bool AnswersNotImplemented(MYSQL* db, const std::string& call) {
    int status = mysql_real_query(db, call.data(), call.size());
    while (status == 0) {
        if (MYSQL_RES* res = mysql_store_result(db)) mysql_free_result(res);
        status = mysql_next_result(db);  // 0 another result, -1 the last was read, above 0 an error
    }
    return status > 0 && mysql_errno(db) == 1644 &&
           std::string(mysql_error(db)).ends_with(": not implemented");
}

class ProcBodiesTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const std::string tag = std::to_string(getpid());
        ASSERT_TRUE(m_admin.Open("", true));
        m_game = "zorath_test_pg" + tag;
        m_log = "zorath_test_pl" + tag;
        ASSERT_TRUE(zortest::LoadDatabases(m_game, m_log));
    }
    void TearDown() override {
        if (!m_game.empty())
            m_admin.Exec("DROP DATABASE IF EXISTS `" + m_game + "`; DROP DATABASE IF EXISTS `" + m_log + "`");
        SDbTest::TearDown();
    }
    // The procedures of database against the list, each held one called once.
    SCheck Check(const std::string& database, bool holdsAll) {
        SCheck check;
        zortest::SPlainConnection db;
        if (!db.Open(database)) return check;
        std::set<std::string> held, listed;
        for (const auto& row : db.Query("SELECT ROUTINE_NAME FROM information_schema.ROUTINES WHERE "
                                        "ROUTINE_SCHEMA = DATABASE() AND ROUTINE_TYPE = 'PROCEDURE'"))
            held.insert(row[0]);
        for (const zortest::SProcType& proc : zortest::ReadProcList()) {
            listed.insert(proc.name);
            if (held.count(proc.name) == 0) {
                if (holdsAll) check.missing.push_back(proc.name);
                continue;
            }
            std::string call = "CALL `" + proc.name + "`(";
            for (size_t i = 0; i < proc.types.size(); ++i)
                call += (i == 0 ? "" : ", ") + Harmless(proc.types[i]);
            if (AnswersNotImplemented(db.Handle(), call + ")")) check.refusing.push_back(proc.name);
        }
        for (const std::string& name : held)
            if (listed.count(name) == 0) check.unlisted.push_back(name);
        return check;
    }

    zortest::SPlainConnection m_admin;
    std::string m_game, m_log;
};

using Names = std::vector<std::string>;

TEST_F(ProcBodiesTest, TheLoadedDatabasesAnswerEveryProcedureWithItsBody) {
    const SCheck game = Check(m_game, true);
    EXPECT_EQ(game.missing, Names{});
    EXPECT_EQ(game.unlisted, Names{});
    EXPECT_EQ(game.refusing, Names{});
    const SCheck log = Check(m_log, false);
    EXPECT_EQ(log.unlisted, Names{});
    EXPECT_EQ(log.refusing, Names{});
}

// The check tells the refusing body from a procedure's own error, which the same SQL state
// raises, and names a missing and a stray procedure.
TEST_F(ProcBodiesTest, OnlyTheRefusingBodyFailsTheCheck) {
    zortest::SPlainConnection db;
    ASSERT_TRUE(db.Open(m_game));
    ASSERT_TRUE(
        db.Exec("DROP PROCEDURE ResumeDelRole; CREATE PROCEDURE ResumeDelRole(IN a BLOB) "
                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ResumeDelRole: no such role'"));
    ASSERT_TRUE(
        db.Exec("DROP PROCEDURE CheckMail; CREATE PROCEDURE CheckMail(IN a INT) "
                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'CheckMail: not implemented'"));
    ASSERT_TRUE(db.Exec("DROP PROCEDURE SetRolePos; CREATE PROCEDURE Stray() SET @result = 0"));
    const SCheck game = Check(m_game, true);
    EXPECT_EQ(game.missing, Names{"SetRolePos"});
    EXPECT_EQ(game.unlisted, Names{"Stray"});
    EXPECT_EQ(game.refusing, Names{"CheckMail"});
}

}  // namespace
