// The battle logs and the battle race record: a battle's begin and end share one row per map id,
// each attending role and each result is one row, in the log database and in the game database
// the wrappers reach alike; a record keeps or takes its counters as asked; empty ids write nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "zor_dbfixture.h"

namespace {

// Runs the battle log procedures and reads their tables back, with the same statements and
// expectations in both databases for the main case. @result is 0 for a stored call and 1 for a
// refused one, the reverse of the success value in the auction tests. The fixture holds only ids
// made from the process id; a test opens its own connection and hands it to the helpers. Clean
// goes by map id, so the race record, which is kept by role, is cleared by its own test.
class BattleLogProcsTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_map = "battle-map-" + std::to_string(getpid());
        m_role = "battle-role-" + std::to_string(getpid());
    }
    void Clean(zortest::SPlainConnection& db) {
        const std::string map = db.Quote(m_map);
        // Going by map id also removes the rows of roles other than m_role, such as 'other'.
        db.Exec("DELETE FROM battle_log WHERE map_uuid = " + map);
        db.Exec("DELETE FROM battle_attend_log WHERE map_uuid = " + map);
        db.Exec("DELETE FROM battle_result_log WHERE map_uuid = " + map);
    }
    // @result lives in the session, so db must be the connection that made the call.
    std::string Result(zortest::SPlainConnection& db) { return db.Query("SELECT @result")[0][0]; }

    std::string m_map, m_role;
};

TEST_F(BattleLogProcsTest, ABattleIsOneRowFromBeginToEndWithARowPerAttendanceAndResult) {
    for (const char* database : {"zorath", "zorath_log"}) {
        zortest::SPlainConnection db;
        ASSERT_TRUE(db.Open(database)) << database;
        // A failed ASSERT leaves before the closing Clean and the fixture has no TearDown of its
        // own, so leftovers are cleared first.
        Clean(db);
        const std::string map = db.Quote(m_map), role = db.Quote(m_role);
        db.Query("CALL LogBattleBegin(" + map + ", 1, 2, 30, 40)");
        EXPECT_EQ(Result(db), "0") << database;
        db.Query("CALL LogPlayerBattleAttend(" + map + ", " + role + ", 1200, 3, 1, 0)");
        db.Query("CALL LogPlayerBattleAttend(" + map + ", 'other', 900, 1, 0, 0)");
        db.Query("CALL LogPlayerBattleResult(" + map + ", " + role + ", 1)");
        // Fills in the result and the end time on the row that LogBattleBegin wrote, so it has to
        // come after it.
        db.Query("CALL LogBattleEnd(" + map + ", 1)");
        EXPECT_EQ(Result(db), "0") << database;
        // IS NOT NULL turns the end time, which differs from run to run, into a fixed 1.
        const auto battle = db.Query(
            "SELECT cross_flag, score_kind, points1, points2, result, ended_at IS NOT NULL FROM battle_log "
            "WHERE map_uuid = " +
            map);
        ASSERT_EQ(battle.size(), 1u) << database;
        EXPECT_EQ(battle[0], (std::vector<std::string>{"1", "2", "30", "40", "1", "1"})) << database;
        const auto attends = db.Query(
            "SELECT role_uuid, score, profession, camp1, battle_type FROM battle_attend_log WHERE map_uuid "
            "= " +
            map + " ORDER BY id");
        ASSERT_EQ(attends.size(), 2u) << database;
        EXPECT_EQ(attends[0], (std::vector<std::string>{m_role, "1200", "3", "1", "0"}));
        EXPECT_EQ(attends[1][0], "other");
        const auto results = db.Query("SELECT role_uuid, win FROM battle_result_log WHERE map_uuid = " + map);
        ASSERT_EQ(results.size(), 1u) << database;
        EXPECT_EQ(results[0], (std::vector<std::string>{m_role, "1"}));
        // A map begun again starts its row anew.
        db.Query("CALL LogBattleBegin(" + map + ", 0, 0, 5, 6)");
        // Had the old row been kept, points1 would still be 30 and the result 1.
        EXPECT_EQ(db.Query("SELECT points1, result IS NULL FROM battle_log WHERE map_uuid = " + map)[0],
                  (std::vector<std::string>{"5", "1"}));
        Clean(db);
    }
}

TEST_F(BattleLogProcsTest, EmptyIdsWriteNothing) {
    zortest::SPlainConnection db;
    ASSERT_TRUE(db.Open("zorath_log"));
    Clean(db);
    const std::string map = db.Quote(m_map);
    // The calls cover an empty and a NULL map id, and an empty role beside a good map id.
    const std::vector<std::string> calls = {"LogBattleBegin('', 0, 0, 1, 1)", "LogBattleEnd(NULL, 2)",
                                            "LogPlayerBattleAttend(" + map + ", '', 1, 1, 1, 0)",
                                            "LogPlayerBattleResult('', 'r', 0)"};
    for (const std::string& call : calls) {
        db.Query("CALL " + call);
        EXPECT_EQ(Result(db), "1") << call;
    }
    // Only the attendance call had a usable map id, so its row is the one that could be found
    // here.
    EXPECT_EQ(db.Query("SELECT COUNT(*) FROM battle_attend_log WHERE map_uuid = " + map)[0][0], "0");
}

TEST_F(BattleLogProcsTest, ABattleRaceRecordKeepsItsCountersOnlyWhenAsked) {
    zortest::SPlainConnection db;
    ASSERT_TRUE(db.Open("zorath"));
    const std::string role = db.Quote(m_role);
    db.Exec("DELETE FROM battle_race WHERE role_uuid = " + role);
    // The 1 before 1500 asks to keep the counters, the last two arguments. With no record yet
    // there is nothing to keep, so 1500 and 0 are stored.
    auto row = db.Query("CALL SetBattleRace(" + role + ", 1, 'Ann', 2, 1, 40, 7, 900, 1, 1500, 0)");
    EXPECT_EQ(Result(db), "0");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0], (std::vector<std::string>{m_role, "Ann", "2", "40", "7", "900", "1500", "0"}))
        << "a new record takes the counts";
    // The other values move on to 41, 8 and 950, while 10 and 3 are ignored and the counters stay
    // at 1500 and 0.
    row = db.Query("CALL SetBattleRace(" + role + ", 1, 'Ann', 2, 1, 41, 8, 950, 1, 10, 3)");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0], (std::vector<std::string>{m_role, "Ann", "2", "41", "8", "950", "1500", "0"}))
        << "an existing one keeps them";
    // The same call with the keep flag at 0: now 10 and 3 replace the counters.
    row = db.Query("CALL SetBattleRace(" + role + ", 1, 'Ann', 2, 1, 41, 8, 950, 0, 10, 3)");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0][6], "10");
    EXPECT_EQ(row[0][7], "3");
    db.Query("CALL SetBattleRace('', 1, 'x', 0, 0, 0, 0, 0, 1, 0, 0)");
    EXPECT_EQ(Result(db), "1");
    db.Exec("DELETE FROM battle_race WHERE role_uuid = " + role);
}

}  // namespace
