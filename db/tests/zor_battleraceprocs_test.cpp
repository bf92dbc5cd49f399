// The battle race's qualifying and finalist procedures on the real tables: qualify counts added
// to a role's record and read back, the eight best qualifiers made finalists with their saved
// data, the clears; the gift ranking's page; the season's reset of the scores of a kind; a child
// server's kept charges added, read back, dropped and given back, and its ticket mark; a take of
// game or bound money written with the role's money; a war server's ticket records replaced, read
// back and dropped once a day old.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zor_dbfixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

class BattleRaceProcsTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_db.Open("zorath"));
        // The tests share the race's tables and clear them: one at a time across the suite's
        // parallel processes.
        ASSERT_EQ(m_db.Query("SELECT GET_LOCK('battle_race_procs_test', 120)"), (Rows{{"1"}}));
        Clear();
    }
    void TearDown() override {
        if (!IsSkipped()) {
            Clear();
            m_db.Query("SELECT RELEASE_LOCK('battle_race_procs_test')");
        }
        SDbTest::TearDown();
    }
    void Clear() {
        m_db.Exec("DELETE FROM battle_race WHERE kind = 0");
        m_db.Exec("DELETE FROM battle_race_finals");
        m_db.Exec("DELETE FROM battle_race_op");
        m_db.Exec("DELETE FROM battle_race_paid");
        m_db.Exec("DELETE FROM battle_race_paid_mark");
        m_db.Exec("DELETE FROM battle_race_taken");
        m_db.Exec("DELETE FROM battle_race_ticket");
        m_db.Exec("DELETE FROM role_base WHERE role_name = 'Taker'");
    }
    Rows Call(const std::string& call) { return m_db.Query("CALL " + call); }
    std::string Result() { return m_db.Query("SELECT @result")[0][0]; }

    zortest::SPlainConnection m_db;
};

TEST_F(BattleRaceProcsTest, QualifyCountsAddUpOnTheRecord) {
    Call("SetBattleRace('r1', 0, 'Runner', 2, 1, 30, 7, 900, 1, 0, 0)");
    EXPECT_EQ(Call("ModifyBattleRaceWinTimes('r1', 0, 1)"), (Rows{{"Runner", "7", "1", "0"}}));
    EXPECT_EQ(Call("ModifyBattleRaceWinTimes('r1', 0, 1)"), (Rows{{"Runner", "7", "2", "0"}}));
    EXPECT_EQ(Call("ModifyBattleRaceLoseTimes('r1', 0, 1)"), (Rows{{"Runner", "7", "2", "1"}}));
    EXPECT_EQ(Result(), "0");
    // A sign-up again keeps the counts; its answer and the record read carry them in columns 6, 7.
    EXPECT_EQ(Call("SetBattleRace('r1', 0, 'Runner', 2, 1, 31, 7, 950, 1, 0, 0)"),
              (Rows{{"r1", "Runner", "2", "31", "7", "950", "2", "1"}}));
    EXPECT_EQ(Call("GetBattleRace('r1', 0)"), (Rows{{"r1", "Runner", "2", "31", "7", "950", "2", "1"}}));
    EXPECT_EQ(Call("GetBattleRace('nobody', 0)"), Rows{});
    EXPECT_EQ(Result(), "0");
    Call("ModifyBattleRaceWinTimes('', 0, 1)");
    EXPECT_EQ(Result(), "1");
    Call("UpdateBattleBaseData('r1', 'Renamed', 3, 0, 40, 8, 1000)");
    EXPECT_EQ(Call("GetBattleRace('r1', 0)")[0][1], "Renamed");
    Call("SetBattleSvrID(8, 9)");
    EXPECT_EQ(Call("GetBattleRace('r1', 0)")[0][4], "9");
    EXPECT_EQ(Call("GetBattleRaceRankCnt(0)"), (Rows{{"1"}}));
    Call("ClearBattleRaceRank(0)");
    EXPECT_EQ(Call("RefreshBattleRaceRank(0)"), (Rows{{"0"}}));
}

TEST_F(BattleRaceProcsTest, TheEightBestQualifiersBecomeFinalists) {
    for (int i = 0; i < 10; ++i) {
        const std::string role = "'q" + std::to_string(i) + "'";
        Call("SetBattleRace(" + role + ", 0, 'N" + std::to_string(i) + "', 1, 0, 30, 1, " +
             std::to_string(100 + i) + ", 0, " + std::to_string(i) + ", 1)");
    }
    Call("SetBattleRace('idle', 0, 'Idle', 1, 0, 30, 1, 1, 0, 0, 0)");  // never raced
    const Rows finalists = Call("LoadFinalsRoleData(1)");
    EXPECT_EQ(Result(), "8");
    ASSERT_EQ(finalists.size(), 8u);
    EXPECT_EQ(finalists[0], (Rows::value_type{"0", "q2", "N2", "1", "0", "30", "1", "102", "<null>"}));
    EXPECT_EQ(finalists[7][1], "q9");  // q0 and q1 have the fewest wins
    Call("SetBattleRaceFinalsData('q5', 'blob')");
    Call("SetBattleRaceFinalsData('q0', 'none')");  // not a finalist: nothing stored
    const Rows again = Call("LoadFinalsRoleData(0)");
    ASSERT_EQ(again.size(), 8u);
    EXPECT_EQ(again[3][1], "q5");
    EXPECT_EQ(again[3][8], "blob");
    EXPECT_EQ(Call("GetBattleRaceFinals('q5')"), (Rows{{"0", "blob"}}));
    Call("ClearBattleRaceFinals()");
    EXPECT_EQ(Call("LoadFinalsRoleData(0)"), Rows{});
}

TEST_F(BattleRaceProcsTest, GiftsRankTheirGivers) {
    Call("SetBattleRaceOp('g1', 'Giver', 1, 30, 1, 0, 3)");
    Call("SetBattleRaceOp('g2', 'Other', 1, 30, 1, 0, 5)");
    Call("SetBattleRaceOp('g1', 'Giver', 1, 30, 1, 0, 4)");
    Call("SetBattleRaceOp('g1', 'Giver', 1, 30, 1, 1, 9)");  // eggs are their own kind
    EXPECT_EQ(Call("QueryBattleRaceOpRank('g2', 0, 10)"), (Rows{{"g2", "Other", "1", "30", "1", "5", "2"},
                                                                {"g1", "Giver", "1", "30", "1", "7", "1"},
                                                                {"g2", "Other", "1", "30", "1", "5", "2"}}));
    EXPECT_EQ(Result(), "2");
    Call("ClearBattleRaceOpRank()");
    EXPECT_EQ(Call("QueryBattleRaceOpRank(NULL, 0, 10)").size(), 1u);
}

// On a database of its own: the season's reset changes the records of every role of a kind, and
// the gift ranking's refresh counts every gift record.
class BattleRaceSeasonProcsTest : public SOwnDbTest {
protected:
    BattleRaceSeasonProcsTest() : SOwnDbTest("zorath_test_br") {}
};

TEST_F(BattleRaceSeasonProcsTest, TheSeasonResetsAKindsScoresAndLossesAreSetPerRole) {
    ASSERT_TRUE(m_db.Exec(
        "INSERT INTO battle_race (role_uuid, kind, win_times, lose_times) VALUES ('a', 1, 1500, 3), "
        "('b', 1, 900, 4), ('c', 0, 50, 5)"));
    const std::string records =
        "SELECT role_uuid, kind, win_times, lose_times FROM battle_race ORDER BY role_uuid";
    ExpectSteps(m_db, std::vector<zortest::SProcStep>{
                          {.call = "RecoverBattleRace(1, 1000, -1)",
                           .result = "2",
                           .after = records,
                           .rows = {{"a", "1", "1000", "3"}, {"b", "1", "1000", "4"}, {"c", "0", "50", "5"}}},
                          {.call = "RecoverBattleRace(1, 0, 0)",
                           .result = "2",
                           .after = records,
                           .rows = {{"a", "1", "0", "0"}, {"b", "1", "0", "0"}, {"c", "0", "50", "5"}}},
                          {.call = "RecoverBattleRace(7, 0, 0)", .result = "0"},
                          {.call = "SetBattleRaceLoseTimes('a', 1, 6)", .result = "0"},
                          {.call = "SetBattleRaceLoseTimes('d', 0, 2)", .result = "0"},
                          {.call = "SetBattleRaceLoseTimes('', 0, 9)",
                           .result = "1",
                           .after = records,
                           .rows = {{"a", "1", "0", "6"},
                                    {"b", "1", "0", "0"},
                                    {"c", "0", "50", "5"},
                                    {"d", "0", "0", "2"}}},
                          {.before = "INSERT INTO battle_race_op (role_uuid, kind, op_count) VALUES ('a', 0, "
                                     "3), ('a', 1, 1), ('b', 0, 2)",
                           .call = "RefreshBattleRaceOpRank()",
                           .result = "3"},
                      });
}

TEST_F(BattleRaceProcsTest, KeptChargesAreAddedReadBackByTicketAndDroppedOnce) {
    Call("AddBattleRacePaid(9, 'r2', 'Watcher', 2, 50, 0, '')");
    EXPECT_EQ(Result(), "0");
    Call("AddBattleRacePaid(4294967295, 'r1', 'Giver', 1, 3, 1, '')");
    EXPECT_EQ(Result(), "0");
    // A ticket already kept keeps its charge; a missing role keeps nothing.
    Call("AddBattleRacePaid(9, 'r3', 'Other', 1, 7, 7, '')");
    EXPECT_EQ(Result(), "2");
    Call("AddBattleRacePaid(10, '', 'Nobody', 1, 7, 7, '')");
    EXPECT_EQ(Result(), "1");
    EXPECT_EQ(Call("LoadBattleRacePaid()"),
              (Rows{{"9", "r2", "Watcher", "2", "50", "0"}, {"4294967295", "r1", "Giver", "1", "3", "1"}}));
    EXPECT_EQ(Result(), "2");
    Call("DelBattleRacePaid(9)");
    EXPECT_EQ(Result(), "1");
    Call("DelBattleRacePaid(9)");
    EXPECT_EQ(Result(), "0");
    EXPECT_EQ(Call("LoadBattleRacePaid()"), (Rows{{"4294967295", "r1", "Giver", "1", "3", "1"}}));
}

// Every ticket a kept charge is added under raises the child's mark, also one whose charge is not
// kept (a ticket kept already, no role): it was handed out. A lower ticket never lowers it, and
// the charges settled or dropped leave it.
TEST_F(BattleRaceProcsTest, TheTicketMarkIsTheHighestTicketHandedOut) {
    EXPECT_EQ(Call("LoadBattleRacePaidMark()"), (Rows{{"0"}})) << "none handed out yet";
    EXPECT_EQ(Result(), "1");
    const struct {
        const char* why;
        const char* add;
        const char* result;
        const char* mark;
    } cases[] = {
        {"the first", "AddBattleRacePaid(1767000000, 'r1', 'A', 2, 5, 0, '')", "0", "1767000000"},
        {"one after", "AddBattleRacePaid(1767000007, 'r2', 'B', 2, 5, 0, '')", "0", "1767000007"},
        {"a lower one", "AddBattleRacePaid(1767000003, 'r3', 'C', 2, 5, 0, '')", "0", "1767000007"},
        {"a ticket kept already", "AddBattleRacePaid(1767000007, 'r4', 'D', 2, 5, 0, '')", "2", "1767000007"},
        {"no role", "AddBattleRacePaid(1767000009, '', 'E', 2, 5, 0, '')", "1", "1767000009"},
        {"the highest ticket", "AddBattleRacePaid(4294967295, 'r5', 'F', 1, 3, 1, '')", "0", "4294967295"},
    };
    for (const auto& c : cases) {
        Call(c.add);
        EXPECT_EQ(Result(), c.result) << c.why;
        EXPECT_EQ(Call("LoadBattleRacePaidMark()"), (Rows{{c.mark}})) << c.why;
    }
    m_db.Exec("DELETE FROM role_gm_cmd WHERE role_name = 'B'");
    Call("SettleBattleRacePaid(1767000007, 'B', 'give back 5', '')");
    Call("DelBattleRacePaid(4294967295)");
    EXPECT_EQ(Call("LoadBattleRacePaidMark()"), (Rows{{"4294967295"}}));
    m_db.Exec("DELETE FROM role_gm_cmd WHERE role_name = 'B'");
}

// A give-back moves the kept row into the role's stored command in one step, once: a second
// settle (an answer repeated after a restart) stores nothing.
TEST_F(BattleRaceProcsTest, AKeptChargeGivenBackBecomesTheRolesCommandOnce) {
    m_db.Exec("DELETE FROM role_gm_cmd WHERE role_name = 'PaidBack'");
    Call("AddBattleRacePaid(21, 'r4', 'PaidBack', 3, 40, 10, '')");
    Call("AddBattleRacePaid(22, 'r5', 'Other', 3, 5, 0, '')");
    Call("SettleBattleRacePaid(21, 'PaidBack', 'give back 40', '')");
    EXPECT_EQ(Result(), "1");
    Call("SettleBattleRacePaid(21, 'PaidBack', 'give back 40', '')");
    EXPECT_EQ(Result(), "0");
    EXPECT_EQ(Call("LoadBattleRacePaid()"), (Rows{{"22", "r5", "Other", "3", "5", "0"}}));
    EXPECT_EQ(Call("GetGMCmd('PaidBack')"), (Rows{{"give back 40"}}));
}

// A premium payment's charge written with the payment (battle_race_taken) is settled once, by
// whichever step comes first: kept under a ticket by the kept row, given back as the role's
// command, or kept under a new ticket after the mark when the child starts; a later step finds
// it gone and changes nothing.
TEST_F(BattleRaceProcsTest, APaymentsChargeIsKeptOrGivenBackOnce) {
    m_db.Exec("DELETE FROM role_gm_cmd WHERE role_name IN ('Payer', 'Left')");
    ASSERT_TRUE(
        m_db.Exec("INSERT INTO battle_race_taken (op_id, role_uuid, role_name, amount, bound) VALUES "
                  "('op-a', 'r1', 'Payer', 30, 10), ('op-b', 'r1', 'Payer', 7, 0), "
                  "('op-c', 'r2', 'Left', 5, 5), ('op-d', 'r3', 'Left', 9, 1)"));
    const auto taken = [this] { return m_db.Query("SELECT op_id FROM battle_race_taken ORDER BY op_id"); };
    Call("AddBattleRacePaid(100, 'r1', 'Payer', 2, 30, 10, 'op-a')");
    EXPECT_EQ(Result(), "0") << "kept under its ticket";
    Call("AddBattleRacePaid(101, 'r1', 'Payer', 2, 30, 10, 'op-a')");
    EXPECT_EQ(Result(), "3") << "a second keep of the same payment keeps nothing";
    Call("AddBattleRacePaid(100, 'r1', 'Payer', 2, 30, 10, 'op-a')");
    EXPECT_EQ(Result(), "2") << "the write again of a ticket kept";
    Call("SettleBattleRacePaid(0, 'Payer', 'give back 7', 'op-b')");
    EXPECT_EQ(Result(), "1") << "given back";
    Call("SettleBattleRacePaid(0, 'Payer', 'give back 7', 'op-b')");
    EXPECT_EQ(Result(), "0") << "given back once";
    Call("AddBattleRacePaid(102, 'r1', 'Payer', 2, 7, 0, 'op-b')");
    EXPECT_EQ(Result(), "3") << "a payment given back is not kept";
    EXPECT_EQ(taken(), (Rows{{"op-c"}, {"op-d"}}));
    EXPECT_EQ(Call("GetGMCmd('Payer')"), (Rows{{"give back 7"}}));
    // The child's start keeps the rest after the mark (102) and raises it.
    EXPECT_EQ(Call("LoadBattleRacePaidMark()"), (Rows{{"104"}}));
    EXPECT_EQ(taken(), Rows{});
    EXPECT_EQ(Call("LoadBattleRacePaid()"), (Rows{{"100", "r1", "Payer", "2", "30", "10"},
                                                  {"103", "r2", "Left", "2", "5", "5"},
                                                  {"104", "r3", "Left", "2", "9", "1"}}));
    Call("SettleBattleRacePaid(0, 'Left', 'give back 5', 'op-c')");
    EXPECT_EQ(Result(), "0") << "kept at the start: not given back by its payment";
    EXPECT_EQ(Call("LoadBattleRacePaidMark()"), (Rows{{"104"}}));
    m_db.Exec("DELETE FROM role_gm_cmd WHERE role_name IN ('Payer', 'Left')");
}

// A take of game or bound money is written with the role's money (SetRoleTopData) in one step: the
// money and the take's charge land together or not at all, a write again of the same take keeps
// the one charge, and the child's start keeps a charge left under a new ticket in its own money.
TEST_F(BattleRaceProcsTest, AMoneyTakeIsWrittenWithTheRolesMoneyInOneStep) {
    ASSERT_TRUE(
        m_db.Exec("INSERT INTO role_base (role_name, account, money_bag, bind_money_bag) VALUES ('Taker', "
                  "'a', 900, 800)"));
    const auto write = [](int bag, int bindBag, const std::string& op, const std::string& uuid, int kind,
                          int amount, const std::string& role = "Taker") {
        return "SetRoleTopData('" + role + "', " + std::to_string(bag) + ", 0, " + std::to_string(bindBag) +
               ", 0, 0, 0, 0, 0, 0, '" + op + "', '" + uuid + "', " + std::to_string(kind) + ", " +
               std::to_string(amount) + ")";
    };
    const std::string longUuid(70, 'u');
    const struct {
        const char* why;
        std::string call;
        const char* result;
        Rows money;  // the role's bag and bound bag after it
        Rows taken;  // the charges written
    } cases[] = {
        {"a plain write", write(900, 700, "", "", 0, 0), "0", {{"900", "700"}}, {}},
        {"a bound-money wager",
         write(900, 500, "op-w", "u-taker", 1, 200),
         "0",
         {{"900", "500"}},
         {{"op-w", "u-taker", "Taker", "1", "200", "0"}}},
        {"the same write again",
         write(900, 500, "op-w", "u-taker", 1, 200),
         "0",
         {{"900", "500"}},
         {{"op-w", "u-taker", "Taker", "1", "200", "0"}}},
        {"a charge that cannot be written writes no money either",
         write(800, 500, "op-x", longUuid, 0, 100),
         "-1",
         {{"900", "500"}},
         {{"op-w", "u-taker", "Taker", "1", "200", "0"}}},
        {"a watch seat in game money",
         write(800, 500, "op-s", "u-taker", 0, 100),
         "0",
         {{"800", "500"}},
         {{"op-s", "u-taker", "Taker", "0", "100", "0"}, {"op-w", "u-taker", "Taker", "1", "200", "0"}}},
        {"an unknown role",
         write(1, 1, "op-n", "u-none", 0, 5, "Nobody"),
         "1",
         {{"800", "500"}},
         {{"op-s", "u-taker", "Taker", "0", "100", "0"}, {"op-w", "u-taker", "Taker", "1", "200", "0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Call(c.call);
        EXPECT_EQ(Result(), c.result);
        EXPECT_EQ(m_db.Query("SELECT money_bag, bind_money_bag FROM role_base WHERE role_name = 'Taker'"),
                  c.money);
        EXPECT_EQ(m_db.Query("SELECT op_id, role_uuid, role_name, kind, amount, bound FROM battle_race_taken "
                             "ORDER BY op_id"),
                  c.taken);
    }
    // The kept row of the wager takes its charge out; the watch seat's, left, is kept at the start.
    Call("AddBattleRacePaid(7, 'u-taker', 'Taker', 1, 200, 0, 'op-w')");
    EXPECT_EQ(Result(), "0");
    EXPECT_EQ(Call("LoadBattleRacePaidMark()"), (Rows{{"8"}}));
    EXPECT_EQ(Call("LoadBattleRacePaid()"),
              (Rows{{"7", "u-taker", "Taker", "1", "200", "0"}, {"8", "u-taker", "Taker", "0", "100", "0"}}));
    EXPECT_EQ(m_db.Query("SELECT op_id FROM battle_race_taken"), Rows{});
}

TEST_F(BattleRaceProcsTest, TicketRecordsAreReplacedReadBackByChildAndTicketAndDroppedWhenOld) {
    Call("AddBattleRaceTicket(2, 7, 1, 100)");
    EXPECT_EQ(Result(), "0");
    Call("AddBattleRaceTicket(2, 7, 2, 150)");  // the booking ended: the same record, replaced
    EXPECT_EQ(Result(), "0");
    Call("AddBattleRaceTicket(1, 4294967295, 3, 90)");
    Call("AddBattleRaceTicket(1, 7, 3, 200)");  // another child's ticket of the same number
    // Ticket 0 and a state outside 1..3 are not recorded.
    Call("AddBattleRaceTicket(1, 0, 2, 100)");
    EXPECT_EQ(Result(), "1");
    Call("AddBattleRaceTicket(1, 9, 0, 100)");
    EXPECT_EQ(Result(), "1");
    Call("AddBattleRaceTicket(1, 9, 4, 100)");
    EXPECT_EQ(Result(), "1");
    EXPECT_EQ(Call("LoadBattleRaceTicket()"),
              (Rows{{"1", "7", "3", "200"}, {"1", "4294967295", "3", "90"}, {"2", "7", "2", "150"}}));
    EXPECT_EQ(Result(), "3");
    // Dropped: the records last touched at or before the moment.
    Call("DelBattleRaceTicket(150)");
    EXPECT_EQ(Result(), "2");
    EXPECT_EQ(Call("LoadBattleRaceTicket()"), (Rows{{"1", "7", "3", "200"}}));
    Call("DelBattleRaceTicket(150)");
    EXPECT_EQ(Result(), "0");
}

}  // namespace
