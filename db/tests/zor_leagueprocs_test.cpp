// The league procedures on the private database: a league row of 35 columns is found by id and
// by name, each saved value written by its procedure reads back after the league is loaded
// again, a deletion takes the league with everything it owns and answers its group row, and the
// member values, former members and history written by their procedures fill the member row
// and the caches of a league loaded again. The league war changes a league's gold that is not
// loaded (ModifySocietyGold), a store into it is taken whole once or refused (StoreSocietyGold), its
// outcome is settled once (SettleSocietyGold: a refused store goes back to its account once) and
// the unsettled stores are found again after a restart (LoadSocietyGoldStores), and the war keeps
// its image in global record 2.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "db/zor_dbprocs.h"
#include "league/zor_cleagueobj.h"
#include "league/zor_leaguewar.h"
#include "zor_dbfixture.h"

namespace {

using zortest::OpenChannel;
using zortest::WaitResult;

// Runs the league procedures one call at a time or in batches, and compares each answer's code and
// row with what the tables then hold. Each test starts from one seeded league with one member,
// both named after the process id, because parallel processes share the database. Calls are queued
// on m_proc through the SDB wrappers and answered in the order they were queued, so a test has to
// take each answer before it can read the next one. m_db is a separate plain connection that seeds
// rows and reads them back, independent of the queue.
class LeagueProcsTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        // A skip or a fatal failure in the base SetUp just returns here, so it has to be tested
        // before the database is touched. m_id is still empty then, which TearDown relies on.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_db.Open("zorath"));
        m_id = "lg-" + std::to_string(getpid());
        // At most six characters, since just the last five digits of the process id are used: pid
        // 1204321 gives "L4321". Tests append one letter to it for further roles and leagues.
        m_name = "L" + std::to_string(getpid() % 100000);
        // Removes what an earlier run with the same process id may have left, before the same keys
        // are inserted again.
        Clean();
        // Later checks depend on these numbers: 12 used lands, group values 7, 8 and 9, and a
        // mem_count of 5 although a single member row follows. The gap between 5 and 1 is what
        // makes a recount visible.
        ASSERT_TRUE(m_db.Exec(
            "INSERT INTO society (society_id, name, level, state, leader_id, leader_name, "
            "mem_count, coffers_lv, shop_lv, house_lv, store_lv, college_lv, prosperity, "
            "land_used_a, create_time, group_id, game_id, group_owner) VALUES ('" +
            m_id + "', '" + m_name + "', 2, 1, 'lead', 'Boss', 5, 1, 1, 1, 1, 1, 40, 12, 77, 7, 8, 9)"));
        ASSERT_TRUE(m_db.Exec("INSERT INTO society_member (society_id, role_id, role_name) VALUES ('" + m_id +
                              "', 'r-" + m_id + "', 'Ann')"));
        m_proc = OpenChannel("zorath", 65536, 8);
        ASSERT_NE(m_proc, nullptr);
        m_core.SetDBProcs(m_proc, nullptr);
    }
    void TearDown() override {
        // An empty m_id means SetUp stopped early. Clean must not run then: its LIKE pattern for
        // the gold stores would become a bare "%" and match the stores of every process.
        if (!m_id.empty()) Clean();
        SDbTest::TearDown();
    }
    void Clean() {
        // The "-new" id belongs to the league that the founding test creates.
        for (const std::string& id : {m_id, m_id + "-new"})
            for (const char* table : {"society", "society_member", "society_quit_member", "society_course",
                                      "society_offline_op", "society_land"})
                m_db.Exec(std::string("DELETE FROM ") + table + " WHERE society_id = '" + id + "'");
        // The founding test's roles are found by their uuid prefix. The history test's role has no
        // uuid set and is deleted by name at the end.
        m_db.Exec("DELETE FROM role_base WHERE role_uuid LIKE 'rn-" + m_id + "%'");
        m_db.Exec("DELETE FROM society_land WHERE society_id = '" + m_id + "'");
        // The stores by their key's prefixes: a delete by league scans the table and locks every
        // row, and deadlocked a parallel process's settling of its own store.
        m_db.Exec("DELETE FROM society_gold_store WHERE store_id LIKE '" + m_id + "%' OR store_id LIKE '" +
                  ServerPrefix() + "%' OR store_id LIKE '" + OtherPrefix() + "%'");
        m_db.Exec("DELETE FROM account WHERE acc_id = " + std::to_string(Account()));
        m_db.Exec("DELETE FROM account_cash WHERE acc_id = " + std::to_string(Account()));
        m_db.Exec("DELETE FROM role_base WHERE role_name = '" + m_name + "m'");
    }
    // An account of this process's own, and the ids of a server of its own.
    static uint32_t Account() { return 3200000000u + static_cast<uint32_t>(getpid()); }
    // The closing dash keeps the two servers apart in a prefix search. With pid 4321 they are
    // "94321-" and "943211-", and a search for "94321-%" does not match "943211-s-1".
    static std::string ServerPrefix() { return "9" + std::to_string(getpid()) + "-"; }
    static std::string OtherPrefix() { return "9" + std::to_string(getpid()) + "1-"; }
    // The code of a league store of amount (adding added) under the store id, queued through the
    // center's wrapper; -100 when no answer came.
    int32_t Store(const std::string& store, int32_t added, const std::string& limits = "100",
                  int32_t amount = 10) {
        // added and amount are two different sums: added is what the league's gold grows by,
        // amount is what the store's row records for the account. With added 50 and the default
        // amount, gold rises by 50 while a later give-back pays 10.
        if (SDBStoreSocietyGold(m_id.c_str(), added, limits.c_str(), store.c_str(), Account(), "Ann", amount,
                                nullptr, 0, -1) != 1)
            return -100;
        // Takes the next answer on the channel, so no other call may be waiting when Store or
        // Settle is used.
        IProcResult* r = WaitResult(m_proc);
        return r != nullptr ? r->GetRetCode() : -100;
    }
    // The code of the settlement of a store (given back, or marked stored).
    int32_t Settle(const std::string& store, bool giveBack, uint32_t account = Account(),
                   int32_t amount = 10) {
        // The account and amount are passed again because a give-back may find no row for the
        // store and then has to work from these values alone.
        if (SDBSettleSocietyGold(store.c_str(), giveBack ? 1 : 0, m_id.c_str(), account, "Ann", amount,
                                 nullptr, 0, -1) != 1)
            return -100;
        IProcResult* r = WaitResult(m_proc);
        return r != nullptr ? r->GetRetCode() : -100;
    }
    std::string Balance() {
        const auto rows =
            m_db.Query("SELECT balance FROM account_cash WHERE acc_id = " + std::to_string(Account()));
        // "none" tells an account without a cash row from one with a balance of 0. The first
        // give-back in the settlement test turns "none" into "10".
        return rows.empty() ? "none" : rows.at(0).at(0);
    }
    std::string Gold() {
        // at() throws when the league's row is missing, so a lost league fails the test instead of
        // reading past the end.
        return m_db.Query("SELECT gold FROM society WHERE society_id = '" + m_id + "'").at(0).at(0);
    }
    // The answer of the call just queued.
    IProcResult* Answer() {
        // The check here is not fatal, because a fatal one needs a function returning void.
        // Callers therefore assert on the pointer again before they use it.
        IProcResult* r = WaitResult(m_proc);
        EXPECT_NE(r, nullptr);
        return r;
    }
    // A league loaded from the database by id.
    void Load(SCLeagueObj& league) {
        // Init with an id queues the load. The league stays unloaded until the matching answer is
        // passed to ProcessDbRet below.
        ASSERT_TRUE(league.Init(m_id.c_str(), "", 1, 0, 0, nullptr, 0));
        // The answers of the saves queued before come first.
        IProcResult* r = nullptr;
        // The bound of 64 ends the search if the load's answer does not turn up. A missing answer
        // ends it earlier, through the assertion on r.
        for (int skipped = 0; skipped < 64; ++skipped) {
            r = WaitResult(m_proc);
            ASSERT_NE(r, nullptr);
            uint32_t length = 0;
            const unsigned char* ctx = r->GetParam(length);
            // The load's answer is recognised by the context sent with the call: 52 bytes starting
            // with 10 and 0. The length is compared before the bytes are read, since other answers
            // may carry a shorter context or none.
            if (ctx != nullptr && length == 52 && ctx[0] == 10 && ctx[1] == 0) break;
        }
        // The column count is checked before the league reads the row, so a changed column list
        // fails here and not as wrong values further down.
        ASSERT_EQ(r->GetColCount(), 35u);
        league.ProcessDbRet(r);
        ASSERT_EQ(league.IsLoaded(), 1u);
    }

    zortest::SPlainConnection m_db;
    IProcedure* m_proc = nullptr;
    std::string m_id, m_name;
};

TEST_F(LeagueProcsTest, SavedLeagueReadsBackAfterALoad) {
    SCLeagueObj first;
    Load(first);
    EXPECT_STREQ(first.GetLeagueName(), m_name.c_str());
    EXPECT_EQ(first.GetUnaryAttr(league_unary_level), 2);
    // The seeded row has 12 lands used in this area, and 50 - 12 leaves 38.
    EXPECT_EQ(first.GetFreeLandCntByArea(0), 38);
    first.SaveStrategy();  // the building levels read through the write rules go back unchanged
    first.SetUnaryAttr(league_unary_level, 4);
    first.SetUnaryAttr(league_unary_prosperity, 321);
    first.SetUnaryAttr(league_unary_popularity, 123);
    first.SetUnaryAttr(league_unary_resource, 77);
    first.SetUnaryAttr(league_unary_curbuild, league_build_store);
    first.SetUnaryAttr(league_unary_buildprogress, 5);
    first.SetBuildLevel(league_build_house, 3);
    first.SetUnaryAttr(league_unary_discussskill, 55);
    first.SetUnaryAttr(league_unary_discussexp, 9);
    first.DoWarAwardScore(6);
    first.SetWarSignupMoney(500);
    first.SaveStrategy();
    // These three savers have their own calls beside SaveStrategy. Their return values say that
    // the save was queued; whether it was written shows only after the second load.
    ASSERT_EQ(first.SavePosPower(3, 4096), 1);
    ASSERT_EQ(first.SaveWarLimit(6, 70000, 3), 1);
    ASSERT_TRUE(first.SaveBulletin("hello"));
    // No answer has been taken since the first load. The saves are ahead of the second league's
    // load in the queue, so that load sees them written, and Load skips their answers.
    first.Unit();

    SCLeagueObj second;
    Load(second);
    EXPECT_EQ(second.GetUnaryAttr(league_unary_level), 4);
    EXPECT_EQ(second.GetUnaryAttr(league_unary_prosperity), 321);
    EXPECT_EQ(second.GetUnaryAttr(league_unary_popularity), 123);
    EXPECT_EQ(second.GetUnaryAttr(league_unary_resource), 77);
    EXPECT_EQ(second.GetUnaryAttr(league_unary_curbuild), league_build_store);
    EXPECT_EQ(second.GetUnaryAttr(league_unary_buildprogress), 5);
    EXPECT_EQ(second.GetBuildLevel(league_build_house), 3);
    EXPECT_EQ(second.GetUnaryAttr(league_unary_discussskill), 55);
    EXPECT_EQ(second.GetUnaryAttr(league_unary_discussexp), 9);
    EXPECT_EQ(second.GetWarAwardScore(), 6);
    EXPECT_EQ(second.GetPositionPower(3), 4096u);
    // Position 0 was not saved above. Its value shows that writing position 3 left the other
    // positions alone.
    EXPECT_EQ(second.GetPositionPower(0), 4094u);
    // These three values are compared in the table itself, which also shows the exact bytes stored
    // for the war limit and the bulletin.
    const auto row = m_db.Query(
        "SELECT war_sign_money, HEX(war_limit), bulletin FROM society WHERE society_id = '" + m_id + "'");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0][0], "500");
    // Nine bytes: two zero bytes, 06 for the 6, 70 11 01 00 for 70000 (0x00011170, low byte first)
    // and 03 00 for the 3.
    EXPECT_EQ(row[0][1], "000006701101000300");
    // The bulletin is stored with its terminating zero, six bytes in all. The explicit length is
    // needed because a string built from the literal alone would stop at five.
    EXPECT_EQ(row[0][2], std::string("hello\0", 6));
    second.Unit();
}

TEST_F(LeagueProcsTest, LoadByNameAndDeletion) {
    // The league is looked up by name when the id is null, and by id in the next call, where the
    // name is null. In both the return code matches the number of rows: 1 when found, 0 with an
    // empty row set when not.
    ASSERT_EQ(SDBLoadSociety(nullptr, m_name.c_str(), nullptr, 0, -1), 1);
    IProcResult* byName = WaitResult(m_proc);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->GetRetCode(), 1);
    ASSERT_EQ(byName->GetRowCount(), 1u);
    EXPECT_EQ(zortest::CellString(byName, 0, 0), m_id);
    ASSERT_EQ(SDBLoadSociety("no-such-league", nullptr, nullptr, 0, -1), 1);
    IProcResult* none = WaitResult(m_proc);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetRetCode(), 0);
    EXPECT_EQ(none->GetRowCount(), 0u);

    ASSERT_EQ(SDBDeleteSociety(m_id.c_str(), nullptr, 0, -1), 1);
    IProcResult* deleted = WaitResult(m_proc);
    ASSERT_NE(deleted, nullptr);
    EXPECT_EQ(deleted->GetRetCode(), 1);
    ASSERT_EQ(deleted->GetRowCount(), 1u);
    // The seeded group_id 7, game_id 8 and group_owner 9, joined. The answer still carries them
    // although the league's row is deleted by the same call.
    EXPECT_EQ(zortest::CellString(deleted, 0, 0) + zortest::CellString(deleted, 0, 1) +
                  zortest::CellString(deleted, 0, 2),
              "789");
    EXPECT_TRUE(m_db.Query("SELECT 1 FROM society_member WHERE society_id = '" + m_id + "'").empty());
    // A later write to the deleted id returns 0, which shows that the league's own row is gone as
    // well as its members.
    ASSERT_EQ(SDBSetSocietyGold(m_id.c_str(), 5, nullptr, 0, -1), 1);
    IProcResult* gone = WaitResult(m_proc);
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->GetRetCode(), 0) << "a writer of a league that is gone";
}

TEST_F(LeagueProcsTest, MemberValuesFormerMembersAndHistoryReadBack) {
    const std::string role = "r2-" + m_id, name = m_name + "m";
    // No role_uuid is given, so the level, profession and save time of this row can reach the
    // member only through the role name.
    ASSERT_TRUE(m_db.Exec("INSERT INTO role_base (role_name, account, profession, level, save_time) VALUES ('" +
                          name + "', 'acc', 2, 33, 1700)"));
    ASSERT_TRUE(m_db.Exec("INSERT INTO society_member (society_id, role_id, role_name, position, join_time) "
                          "VALUES ('" + m_id + "', '" + role + "', '" + name + "', 2, 99)"));
    struct SWrite {
        const char* what;
        int queued;
        int32_t result;
    };
    // The calls are queued while the array is being built, in the order of its entries, because a
    // braced list is evaluated from first to last. The loop below can therefore pair the n-th
    // answer with the n-th entry. The lengths 4 and 6 for "bye" and "built" count the terminating
    // zero. The third argument of SDBAddSocietyOpInfo picks the list: 0 for former members, 1 for
    // history.
    const SWrite writes[] = {
        {"build counts", SDBSetSocietyMemBuildCnt(role.c_str(), name.c_str(), m_id.c_str(), 1, 2, 3, nullptr, 0, -1), 1},
        {"race counts", SDBSetSocietyMemRaceCnt(role.c_str(), name.c_str(), m_id.c_str(), 7, 8, 9, nullptr, 0, -1), 1},
        {"week stamp", SDBSetSocietyMemWeekTimestamp(role.c_str(), name.c_str(), m_id.c_str(), 500, nullptr, 0, -1), 1},
        {"contribution", SDBSetSocietyMemContribute(role.c_str(), name.c_str(), m_id.c_str(), 40, 90, nullptr, 0, -1), 1},
        {"prayers", SDBSetSocietyMemPrayInfo(role.c_str(), name.c_str(), m_id.c_str(), 3, 1234, nullptr, 0, -1), 1},
        {"another league", SDBSetSocietyMemPrayInfo(role.c_str(), name.c_str(), "lg-other", 3, 1, nullptr, 0, -1), 0},
        {"former member", SDBAddSocietyOpInfo(m_id.c_str(), "", 0, 500, "Gone", 20, 1, 0, SBinary{"bye", 4}, nullptr, 0, -1), 1},
        {"history", SDBAddSocietyOpInfo(m_id.c_str(), "", 1, 600, name.c_str(), 0, 0, 2, SBinary{"built", 6}, nullptr, 0, -1), 1},
        {"unknown league", SDBAddSocietyOpInfo("lg-none", "", 0, 1, "x", 0, 0, 0, SBinary{"", 1}, nullptr, 0, -1), 0},
    };
    // Each entry has two results: queued tells that the call went out, result is the code the
    // procedure answered. The two zeros are for a league the role is not in and a league that does
    // not exist.
    for (const SWrite& w : writes) {
        ASSERT_EQ(w.queued, 1) << w.what;
        IProcResult* r = Answer();
        ASSERT_NE(r, nullptr) << w.what;
        EXPECT_EQ(r->GetRetCode(), w.result) << w.what;
    }

    ASSERT_EQ(SDBLoadSocietyMem(role.c_str(), nullptr, 0, -1), 1);
    IProcResult* row = Answer();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetRowCount(), 1u);
    ASSERT_EQ(row->GetColCount(), 33u);
    // Columns 7 and 9 hold the first and last of the build counts 1, 2, 3, and columns 19 and 21
    // those of the race counts 7, 8, 9. Column 28 is still 1234, so the refused write for
    // "lg-other", which would have put 1 there, changed nothing.
    const std::pair<uint32_t, std::string> cells[] = {{0, name}, {1, "33"},  {3, "2"},    {7, "1"},   {9, "3"},
                                                      {19, "7"}, {21, "9"},  {22, "500"}, {24, "40"}, {25, "90"},
                                                      {26, m_id}, {27, "3"}, {28, "1234"}, {32, "99"}};
    for (const auto& [col, text] : cells) EXPECT_EQ(zortest::CellString(row, 0, col), text) << "column " << col;
    // An unknown role still produces an answer, with an empty row set, and not a missing one.
    ASSERT_EQ(SDBLoadSocietyMem("no-such-role", nullptr, 0, -1), 1);
    IProcResult* none = Answer();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetRowCount(), 0u);

    // A league loaded again queues its caches' loads after its row.
    SCLeagueObj league;
    Load(league);
    // Three answers follow the league's row, for members, former members and history. All three
    // have to be passed on before the checks below, and ProcessDbRet tells them apart itself.
    for (int answer = 0; answer < 3; ++answer) {
        IProcResult* r = Answer();
        ASSERT_NE(r, nullptr);
        league.ProcessDbRet(r);
    }
    // The seeded Ann and the member added above. The map is keyed by role name, not by role id.
    ASSERT_EQ(league.GetMembers().size(), 2u);
    const SLeagueMemInfo& m = league.GetMembers().at(name);
    EXPECT_EQ(m.level, 33);
    EXPECT_EQ(m.profession, 2);
    EXPECT_EQ(m.position, 2);
    EXPECT_EQ(m.offlineTime, 1700u) << "not online: the role's last save";
    // The third build count. The next line reads the first race count, which lies in row 4 of the
    // same table.
    EXPECT_EQ(m.statistic[0][2], 3);
    EXPECT_EQ(m.statistic[4][0], 7);
    EXPECT_EQ(m.weekStamp, 500u);
    EXPECT_EQ(m.allContribute, 90);
    // Exactly one, because the entry for the unknown league was refused and stored nowhere.
    ASSERT_EQ(league.GetQuitMembers().size(), 1u);
    EXPECT_STREQ(league.GetQuitMembers()[0].name, "Gone");
    EXPECT_EQ(league.GetQuitMembers()[0].level, 20);
    EXPECT_EQ(league.GetQuitMembers()[0].quitTime, 500u);
    EXPECT_STREQ(league.GetQuitMembers()[0].reason, "bye");
    ASSERT_EQ(league.GetCourse().size(), 1u);
    EXPECT_EQ(league.GetCourse()[0].time, 600u);
    EXPECT_STREQ(league.GetCourse()[0].text, "built");
    league.Unit();
}

TEST_F(LeagueProcsTest, MembershipWritersAnswerTheirCodes) {
    const std::string lead = "lead", vice = "rv-" + m_id, ann = "r-" + m_id;
    // Applies to every member of the league, so it has to run before Boss and Vic are inserted
    // with positions 0 and 1.
    ASSERT_TRUE(m_db.Exec("UPDATE society_member SET position = 4 WHERE society_id = '" + m_id + "'"));
    ASSERT_TRUE(m_db.Exec("INSERT INTO society_member (society_id, role_id, role_name, position) VALUES ('" + m_id +
                          "', '" + lead + "-" + m_id + "', 'Boss', 0), ('" + m_id + "', '" + vice + "', 'Vic', 1)"));
    // The seeded leader id "lead" has no member row. The leader is pointed at Boss's row here,
    // since the transfers below are accepted or refused by comparing the caller with the leader.
    ASSERT_TRUE(m_db.Exec("UPDATE society SET leader_id = '" + lead + "-" + m_id + "' WHERE society_id = '" + m_id + "'"));
    ASSERT_TRUE(m_db.Exec("INSERT INTO society_land (society_id, area, land_id, owner_id) VALUES ('" + m_id +
                          "', 1, 7, '" + ann + "')"));
    const std::string boss = lead + "-" + m_id;
    struct SCall {
        const char* what;
        int queued;
        int32_t result;
        std::string firstRow;  // columns 0..2 joined by '|' ("" for no row)
    };
    // All twelve calls are queued while the array is built, and each works on what the ones before
    // it left. Ann is moved to position 3 first, so her attempt to remove Vic, at position 1, is
    // refused with 2. Vic becomes leader only with the third transfer, and that is what allows the
    // removal of Ann after it. Moving an entry changes the codes of those that follow.
    const SCall calls[] = {
        {"state", SDBSetSocietyState(m_id.c_str(), 2, nullptr, 0, -1), 1, ""},
        {"state of no league", SDBSetSocietyState("lg-none", 1, nullptr, 0, -1), 0, ""},
        {"position by name", SDBSetSocietyMemPosition("", "Ann", m_id.c_str(), 3, "", 0, nullptr, 0, -1), 1, ""},
        {"position of no member", SDBSetSocietyMemPosition("", "Nobody", m_id.c_str(), 3, "", 0, nullptr, 0, -1), 0, ""},
        {"kick by a lower rank", SDBRmvSocietyMem("", "Vic", m_id.c_str(), ann.c_str(), 1, nullptr, 0, -1), 2, ""},
        {"recover Ann's land", SDBRecoverLand("", "Ann", m_id.c_str(), nullptr, 0, -1), 1, "1|1|" + ann},
        {"recover again", SDBRecoverLand("", "Ann", m_id.c_str(), nullptr, 0, -1), 3, ""},
        {"transfer by a non-leader", SDBTransferSocietyLeader(m_id.c_str(), vice.c_str(), 4, "Ann", nullptr, 0, -1), 2, ""},
        {"transfer to no member", SDBTransferSocietyLeader(m_id.c_str(), boss.c_str(), 4, "Nobody", nullptr, 0, -1), 3, ""},
        {"transfer to Vic", SDBTransferSocietyLeader(m_id.c_str(), boss.c_str(), 4, "Vic", nullptr, 0, -1), 1, "Vic|" + vice + "|7"},
        {"kick Ann by the new leader", SDBRmvSocietyMem("", "Ann", m_id.c_str(), vice.c_str(), 1, nullptr, 0, -1), 1, "0|0|" + ann},
        {"quit of no member", SDBRmvSocietyMem(ann.c_str(), "", m_id.c_str(), "", 0, nullptr, 0, -1), 0, ""},
    };
    for (const SCall& c : calls) {
        ASSERT_EQ(c.queued, 1) << c.what;
        IProcResult* r = Answer();
        ASSERT_NE(r, nullptr) << c.what;
        EXPECT_EQ(r->GetRetCode(), c.result) << c.what;
        // Stays empty when the answer has no row, which is what most entries expect. Cells are
        // read only after the row count is known.
        std::string row;
        if (r->GetRowCount() > 0)
            row = zortest::CellString(r, 0, 0) + "|" + zortest::CellString(r, 0, 1) + "|" + zortest::CellString(r, 0, 2);
        EXPECT_EQ(row, c.firstRow) << c.what;
    }
    const auto positions = m_db.Query("SELECT role_name, position FROM society_member WHERE society_id = '" + m_id +
                                      "' ORDER BY role_name");
    ASSERT_EQ(positions.size(), 2u) << "Ann was removed";
    // The transfer gave the old leader position 4, the value passed in the call, and the new one
    // position 0.
    EXPECT_EQ(positions[0][0] + positions[0][1] + positions[1][0] + positions[1][1], "Boss4Vic0");
    const auto league = m_db.Query("SELECT state, leader_name, mem_count FROM society WHERE society_id = '" + m_id + "'");
    ASSERT_EQ(league.size(), 1u);
    // State 2 comes from the first call and the leader's name from the transfer. The count is 5 -
    // 1 = 4: one removal succeeded, and it lowers the seeded count by one without counting the
    // rows, of which two are left.
    EXPECT_EQ(league[0][0] + league[0][1] + league[0][2], "2Vic4");
}

TEST_F(LeagueProcsTest, FoundingJoiningLandsAndStoredOperations) {
    const std::string founder = "rn-" + m_id + "-f", joiner = "rn-" + m_id + "-j", fresh = m_id + "-new";
    const std::string newName = m_name + "n";
    // Both roles carry a uuid, because the calls below name founder and joiner by uuid. The "rn-"
    // prefix is what Clean looks for.
    ASSERT_TRUE(m_db.Exec("INSERT INTO role_base (role_name, account, role_uuid) VALUES ('" + m_name + "f', 'a', '" +
                          founder + "'), ('" + m_name + "j', 'b', '" + joiner + "')"));
    const uint8_t record[5] = {3, 0, 0, 0, 'x'};
    // none is an empty value with a length of 0 and a valid pointer, used for the binary fields
    // the founding leaves blank.
    const SBinary blob{record, sizeof record}, none{"", 0};
    // Only the league's id, its name and the founder's id vary between calls, so each refusal
    // below comes from one of these three. The 42 is the group id that is read back near the end.
    auto create = [&](const std::string& id, const std::string& name, const std::string& role) {
        return SDBCreateSociety(id.c_str(), name.c_str(), 1, 0, role.c_str(), (m_name + "f").c_str(), 20, none, none,
                                none, none, 500, 1, 1, 1, 1, 1, none, 99, 10, 10, 0, -1, 100, 5, 9, 3, 1000, 42,
                                nullptr, 0, -1);
    };
    struct SCall {
        const char* what;
        int queued;
        int32_t result;
    };
    // Queued in order while the array is built, with each entry relying on the earlier ones. The
    // founder counts as being in a league because the first call succeeded. The joiner is refused
    // land 1 because the founder took it just before, and land 51 is refused with a different code
    // for being out of range. The last entry removes the joiner, which brings the member count
    // back to 1.
    const SCall calls[] = {
        {"found", create(fresh, newName, founder), 1},
        {"a taken name", create(fresh + "x", m_name, "rn-other"), 3},
        {"a founder in a league", create(fresh + "y", newName + "y", founder), 2},
        {"join a founding", SDBAddSocietyMem(joiner.c_str(), newName.c_str(), 4, 0, 0, 2, 1000, nullptr, 0, -1), 1},
        {"join it twice", SDBAddSocietyMem(joiner.c_str(), newName.c_str(), 4, 0, 0, 2, 1000, nullptr, 0, -1), 4},
        {"join no league", SDBAddSocietyMem(joiner.c_str(), "nope", 4, 0, 0, 2, 1000, nullptr, 0, -1), 0},
        {"apply", SDBAddSocietyOfflineOp(joiner.c_str(), m_name.c_str(), 2, 1, blob, 0, 0, nullptr, 0, -1), 1},
        {"apply twice", SDBAddSocietyOfflineOp(joiner.c_str(), m_name.c_str(), 2, 1, blob, 0, 0, nullptr, 0, -1), 4},
        {"apply to no league", SDBAddSocietyOfflineOp(joiner.c_str(), "nope", 2, 1, blob, 0, 0, nullptr, 0, -1), 0},
        {"land of a non-member", SDBAssignLand(joiner.c_str(), m_id.c_str(), 3, 0, nullptr, 0, -1), 3},
        {"land to the founder", SDBAssignLand(founder.c_str(), fresh.c_str(), 1, 0, nullptr, 0, -1), 1},
        {"the joiner takes the same land", SDBAssignLand(joiner.c_str(), fresh.c_str(), 1, 0, nullptr, 0, -1), 4},
        {"a land outside the map", SDBAssignLand(joiner.c_str(), fresh.c_str(), 51, 0, nullptr, 0, -1), 2},
        {"move the founder's land", SDBAssignLand(founder.c_str(), fresh.c_str(), 2, 1, nullptr, 0, -1), 1},
        {"a game master removes by name", SDBRmvSocietyMem(nullptr, (m_name + "j").c_str(), fresh.c_str(), nullptr, 0,
                                                            nullptr, 0, -1), 1},
    };
    std::string applied, moved;
    for (const SCall& c : calls) {
        ASSERT_EQ(c.queued, 1) << c.what;
        IProcResult* r = Answer();
        ASSERT_NE(r, nullptr) << c.what;
        EXPECT_EQ(r->GetRetCode(), c.result) << c.what;
        // Entries are picked by their label, so the text compared here has to match the one in the
        // table above. If no entry matched, applied would stay empty and the substr after the loop
        // would throw.
        if (std::string(c.what) == "apply") applied = zortest::CellString(r, 0, 0) + "|" + zortest::CellString(r, 0, 2);
        if (std::string(c.what) == "move the founder's land")
            for (uint32_t col = 0; col < 4; ++col) moved += zortest::CellString(r, 0, col) + ",";
    }
    // Just the part after the bar is compared, because the operation's id in front of it is given
    // out by the database and differs from run to run.
    EXPECT_EQ(applied.substr(applied.find('|')), "|" + m_id) << "the row names the league";
    // The two pairs are the arguments of the two assignments, with land 1 and 0 from the first and
    // land 2 and 1 from the move.
    EXPECT_EQ(moved, "1,0,2,1,") << "the land held before, then the new one";
    const auto joined = m_db.Query("SELECT mem_count, state, group_id FROM society WHERE society_id = '" + fresh + "'");
    ASSERT_EQ(joined.size(), 1u);
    // The founder counts as one, the join makes it two and the removal one again. State 0 and
    // group 42 are as passed when the league was founded.
    EXPECT_EQ(joined[0][0] + "|" + joined[0][1] + "|" + joined[0][2], "1|0|42") << "joined, then removed";

    // The league's stored operations read back; another league's id deletes none of them.
    const std::string op = applied.substr(0, applied.find('|'));
    ASSERT_EQ(SDBQueryOfflineOp(m_id.c_str(), -1, -1, -1, 0, nullptr, 0, -1), 1);
    IProcResult* ops = Answer();
    ASSERT_NE(ops, nullptr);
    // One row, although two applications were sent: the second was refused with 4 and stored
    // nothing.
    ASSERT_EQ(ops->GetRowCount(), 1u);
    EXPECT_EQ(zortest::CellString(ops, 0, 1), joiner);
    EXPECT_EQ(zortest::CellString(ops, 0, 2), "2");
    // The wrong league is tried first. The deletion under the right league then returns 1, which
    // proves that the operation survived the first attempt.
    ASSERT_EQ(SDBDeleteOfflineOp(std::stoi(op), nullptr, fresh.c_str(), 2, nullptr, 0, -1), 1);
    IProcResult* wrong = Answer();
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(wrong->GetRetCode(), 0) << "an operation of another league stays";
    ASSERT_EQ(SDBDeleteOfflineOp(std::stoi(op), nullptr, m_id.c_str(), 2, nullptr, 0, -1), 1);
    IProcResult* right = Answer();
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->GetRetCode(), 1);
}

TEST_F(LeagueProcsTest, ModifySocietyGoldAddsTakesAndKeepsToItsLimit) {
    // The cases run on one row, each starting from the gold the last one left: 0 + 500 = 500, then
    // 250, then 250 - 1000 stops at 0, then 900 is cut to the limit of 400. In the last case the
    // league holds 400 with a limit of 100: nothing is added, but the gold is not lowered to the
    // limit either. A limit of -1 means none.
    const struct {
        int amount, limit;
        const char* gold;
    } cases[] = {{500, -1, "500"}, {-250, -1, "250"}, {-1000, -1, "0"}, {900, 400, "400"}, {50, 100, "400"}};
    for (const auto& c : cases) {
        ASSERT_EQ(SDBModifySocietyGold(m_id.c_str(), c.amount, c.limit, nullptr, 0, -1), 1);
        IProcResult* r = WaitResult(m_proc);
        ASSERT_NE(r, nullptr);
        // The code is 1 for an amount that was cut or had no effect as well. It tells that the
        // league exists, not how much was added.
        EXPECT_EQ(r->GetRetCode(), 1);
        EXPECT_EQ(m_db.Query("SELECT gold FROM society WHERE society_id = '" + m_id + "'").at(0).at(0), c.gold) << c.amount << " " << c.limit;
    }
    ASSERT_EQ(SDBModifySocietyGold("lw-none", 5, -1, nullptr, 0, -1), 1);
    IProcResult* r = WaitResult(m_proc);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetRetCode(), 0) << "no such league";
}

// A store is taken whole when the funds stay within the limit of the row's coffers level (the
// limits by level as the center lists them) and the 32-bit bound, else refused with nothing changed.
// Each store names its id: an id stored before answers "stored already" and adds nothing, while a
// refused store or one for no league keeps its row pending, so the same id may store later and the
// center can give it back through the row.
TEST_F(LeagueProcsTest, StoreSocietyGoldTakesAWholeStoreOnceOrRefusesIt) {
    // The n-th number is the limit of coffers level n: 100 for level 1, 1000 for level 2. The
    // third is larger than the gold may become, so at level 3 the 32-bit bound decides.
    const std::string limits = "100,1000,4294967295";
    const std::string id = m_id + "-s";
    // At level 1, 40 + 60 = 100 just fits and 41 + 60 = 101 does not. At level 3, 2147483547 + 100
    // reaches 2147483647, the largest signed 32-bit value, and starting one higher is refused. The
    // gold is kept in 64 bits here so that such sums can be written down.
    const struct {
        const char* what;
        int level;
        int64_t gold;
        int amount;
        const char* store;  // suffix of the store's id
        int code;
        int64_t after;
    } cases[] = {
        {"fits at level 1", 1, 40, 60, "1", 1, 100},
        {"the same id again: stored already", 1, 40, 60, "1", 3, 40},
        {"one past level 1's limit", 1, 41, 60, "2", 2, 41},
        {"a higher level holds more, under the refused id", 2, 41, 60, "2", 1, 101},
        {"a stored id is known at any level and amount", 3, 101, 5, "2", 3, 101},
        {"to the bound", 3, 2147483547LL, 100, "3", 1, 2147483647LL},
        {"past the bound, whatever the level allows", 3, 2147483548LL, 100, "4", 2, 2147483548LL},
        {"a level outside the list holds nothing", 4, 0, 1, "5", 2, 0},
        {"level 0 holds nothing", 0, 0, 1, "6", 2, 0},
        {"nothing taken away", 2, 50, -10, "7", 2, 50},
    };
    const std::string row = " WHERE society_id = '" + m_id + "'";
    for (const auto& c : cases) {
        // Level and gold are set anew for each case, but the store rows stay. That is why the
        // second case expects 40 and not 100: the known id adds nothing to the gold just reset.
        ASSERT_TRUE(m_db.Exec("UPDATE society SET coffers_lv = " + std::to_string(c.level) +
                              ", gold = " + std::to_string(c.gold) + row));
        EXPECT_EQ(Store(id + c.store, c.amount, limits), c.code) << c.what;
        EXPECT_EQ(Gold(), std::to_string(c.after)) << c.what;
    }
    // The store id is recognised even when the league named with it does not exist: suffix "1"
    // answers 3 where a new id answers 0. A null suffix stands for an empty store id, which is
    // refused with 2.
    const struct {
        const char* what;
        const char* league;
        const char* store;
        int code;
    } others[] = {
        {"no such league", "lw-none", "-none", 0},
        {"no such league, under a stored id", "lw-none", "1", 3},
        {"no store id", m_id.c_str(), nullptr, 2},
    };
    for (const auto& o : others) {
        const std::string store = o.store != nullptr ? id + o.store : "";
        ASSERT_EQ(SDBStoreSocietyGold(o.league, 5, limits.c_str(), store.c_str(), Account(), "Ann", 10,
                                      nullptr, 0, -1),
                  1)
            << o.what;
        IProcResult* r = WaitResult(m_proc);
        ASSERT_NE(r, nullptr) << o.what;
        EXPECT_EQ(r->GetRetCode(), o.code) << o.what;
    }
    // What the last case above left. None of the three calls changed the league's gold.
    EXPECT_EQ(Gold(), "50");
    const std::string a = std::to_string(Account());
    using Rows = std::vector<std::vector<std::string>>;
    // State 1 is stored and 0 is pending. Suffix 2 was refused first and stored later, and has a
    // single row that moved from 0 to 1. Suffix 1 still names the real league although it was
    // asked again with "lw-none". The "-none" row sorts first because the dash comes before the
    // digits.
    EXPECT_EQ(
        m_db.Query("SELECT store_id, society_id, state, acc_id, role_name, amount, settled_at IS NULL FROM "
                   "society_gold_store WHERE store_id LIKE '" +
                   id + "%' ORDER BY store_id"),
        (Rows{{id + "-none", "lw-none", "0", a, "Ann", "10", "1"},
              {id + "1", m_id, "1", a, "Ann", "10", "1"},
              {id + "2", m_id, "1", a, "Ann", "10", "1"},
              {id + "3", m_id, "1", a, "Ann", "10", "1"},
              {id + "4", m_id, "0", a, "Ann", "10", "1"},
              {id + "5", m_id, "0", a, "Ann", "10", "1"},
              {id + "6", m_id, "0", a, "Ann", "10", "1"},
              {id + "7", m_id, "0", a, "Ann", "10", "1"}}))
        << "the stored ones stored, the refused ones pending, none settled";
}

// Only rows the center settled more than 30 days ago are dropped (by the next store). A row whose
// outcome the center never had stays however old it is: a store asked again after the database
// was away for longer is still known and not taken twice.
TEST_F(LeagueProcsTest, StoreSocietyGoldDropsOnlyRowsSettledLongAgo) {
    const std::string id = m_id + "-s";
    // All four rows were stored 40 days ago and differ in when, or whether, they were settled.
    // With 31 and 29 days on either side of the limit, the test shows that the age is counted from
    // settled_at and not from stored_at.
    ASSERT_TRUE(m_db.Exec(
        "INSERT INTO society_gold_store (store_id, society_id, state, stored_at, settled_at) VALUES ('" + id +
        "old', '" + m_id + "', 1, NOW() - INTERVAL 40 DAY, NOW() - INTERVAL 31 DAY), ('" + id + "young', '" +
        m_id + "', 2, NOW() - INTERVAL 40 DAY, NOW() - INTERVAL 29 DAY), ('" + id + "unsettled', '" + m_id +
        "', 1, NOW() - INTERVAL 40 DAY, NULL), ('" + id + "pending', '" + m_id +
        "', 0, NOW() - INTERVAL 40 DAY, NULL)"));
    ASSERT_TRUE(m_db.Exec("UPDATE society SET coffers_lv = 1, gold = 0 WHERE society_id = '" + m_id + "'"));
    // This store does two jobs: it drops the old row, and it adds 5 to the empty funds, which is
    // within the default limit of 100.
    EXPECT_EQ(Store(id + "new", 5), 1);
    EXPECT_EQ(m_db.Query("SELECT store_id FROM society_gold_store WHERE store_id LIKE '" + id +
                         "%' ORDER BY store_id"),
              (std::vector<std::vector<std::string>>{
                  {id + "new"}, {id + "pending"}, {id + "unsettled"}, {id + "young"}}));
    // The row was in state 1, so the answer is 3 and the gold checked next is still the 5 of the
    // new store.
    EXPECT_EQ(Store(id + "unsettled", 5), 3) << "asked again 40 days on";
    EXPECT_EQ(Gold(), "5");
}

// The center settles a store once it has its outcome. A store not taken goes back to its account
// once, in the step that marks it given back: asked again it gives nothing more, and the store
// asked again (a call late on its way) is not taken. A store in the funds gives nothing back; the
// center marks it settled. A store whose first step never ran gets its row with the give-back.
TEST_F(LeagueProcsTest, SettleSocietyGoldGivesBackOnceAndMarksAStoredOneSettled) {
    // The account has to exist for a give-back to reach it. It has no cash row yet, so the first
    // balance read is "none".
    ASSERT_TRUE(m_db.Exec("CALL CreateOrUpdateAccount(" + std::to_string(Account()) + ", 'lgacc', 9, '')"));
    ASSERT_TRUE(m_db.Exec("UPDATE society SET coffers_lv = 1, gold = 0 WHERE society_id = '" + m_id + "'"));
    const std::string id = m_id + "-g";
    // With level 1 and the default limit of 100, a store of 500 is refused and one of 50 fits. The
    // give-back of "a" pays the default amount of 10. "c" has no row when it is given back, so the
    // 7 passed in the call is paid, 10 + 7 = 17, and a row is written that makes the late store
    // answer 4.
    const struct {
        const char* what;
        std::function<int32_t()> call;  // one at a time, each on what the one before left
        int32_t code;
        const char* balance;
        const char* gold;
    } steps[] = {
        {"a store past the limit is refused", [&] { return Store(id + "a", 500); }, 2, "none", "0"},
        {"given back", [&] { return Settle(id + "a", true); }, 1, "10", "0"},
        {"given back again: nothing more", [&] { return Settle(id + "a", true); }, 3, "10", "0"},
        {"the store asked again: given back already", [&] { return Store(id + "a", 50); }, 4, "10", "0"},
        {"a store that fits", [&] { return Store(id + "b", 50); }, 1, "10", "50"},
        {"a stored one is not given back", [&] { return Settle(id + "b", true); }, 2, "10", "50"},
        {"marked settled", [&] { return Settle(id + "b", false); }, 1, "10", "50"},
        {"marked settled again", [&] { return Settle(id + "b", false); }, 1, "10", "50"},
        {"a store that never reached its row, given back",
         [&] { return Settle(id + "c", true, Account(), 7); }, 1, "17", "50"},
        {"...and its late call", [&] { return Store(id + "c", 5); }, 4, "17", "50"},
        {"no row to mark settled", [&] { return Settle(id + "d", false); }, 2, "17", "50"},
        {"a pending one is not marked stored", [&] { return Store(id + "e", 500); }, 2, "17", "50"},
        {"...nor settled", [&] { return Settle(id + "e", false); }, 2, "17", "50"},
        {"an account that never logged in", [&] { return Settle(id + "f", true, 12345, 3); }, 0, "17", "50"},
    };
    for (const auto& s : steps) {
        // The call waits for its answer before the balance and the gold are read over the other
        // connection, so both show the state after this step.
        EXPECT_EQ(s.call(), s.code) << s.what;
        EXPECT_EQ(Balance(), s.balance) << s.what;
        EXPECT_EQ(Gold(), s.gold) << s.what;
    }
    // "d" is absent, because marking an unknown store settled creates no row. "f" is closed as
    // given back, state 2, although its code was 0 and no balance changed. "e" stays pending and
    // unsettled, so it can still be asked again.
    EXPECT_EQ(
        m_db.Query(
            "SELECT store_id, state, settled_at IS NOT NULL FROM society_gold_store WHERE store_id LIKE '" +
            id + "%' ORDER BY store_id"),
        (std::vector<std::vector<std::string>>{{id + "a", "2", "1"},
                                               {id + "b", "1", "1"},
                                               {id + "c", "2", "1"},
                                               {id + "e", "0", "0"},
                                               {id + "f", "2", "1"}}));
}

// After a restart the center finds the stores of its server whose outcome it never settled,
// pending or stored, with what it needs to ask them again; settled ones and other servers' not.
TEST_F(LeagueProcsTest, LoadSocietyGoldStoresFindsTheServersUnsettledStores) {
    const std::string own = ServerPrefix(), other = OtherPrefix();
    // Stores 1 and 2 have no settled_at and differ in state, 0 and 1; both must be found. Stores 3
    // and 4 are settled, one stored and one given back. The last row is unsettled but carries the
    // other server's prefix. The times of the first two are a second apart, in the same order as
    // their ids, which fits the row order expected below.
    ASSERT_TRUE(m_db.Exec(
        "INSERT INTO society_gold_store (store_id, society_id, acc_id, role_name, amount, added, state, "
        "stored_at, settled_at) VALUES "
        "('" +
        own + "s-1', '" + m_id +
        "', 7, 'Ann', 10, 70, 0, NOW() - INTERVAL 2 SECOND, NULL), "
        "('" +
        own + "s-2', '" + m_id +
        "', 8, 'Bob', 20, 140, 1, NOW() - INTERVAL 1 SECOND, NULL), "
        "('" +
        own + "s-3', '" + m_id +
        "', 7, 'Ann', 10, 70, 1, NOW(), NOW()), "
        "('" +
        own + "s-4', '" + m_id +
        "', 7, 'Ann', 10, 70, 2, NOW(), NOW()), "
        "('" +
        other + "s-1', '" + m_id + "', 7, 'Ann', 10, 70, 0, NOW(), NULL)"));
    ASSERT_EQ(SDBLoadSocietyGoldStores(own.c_str(), nullptr, 0, -1), 1);
    IProcResult* r = WaitResult(m_proc);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetExeCode(), 0);
    // The return code is the number of rows found.
    EXPECT_EQ(r->GetRetCode(), 2);
    std::vector<std::vector<std::string>> rows;
    for (uint32_t i = 0; i < r->GetRowCount(); ++i) {
        rows.emplace_back();
        for (uint32_t col = 0; col < r->GetColCount(); ++col) {
            const char* cell = nullptr;
            const uint32_t length = r->GetData(i, col, cell);
            // The cell is copied by its length, and a null cell becomes "null", so it cannot pass
            // for an empty string in the comparison.
            rows.back().push_back(cell != nullptr ? std::string(cell, length) : "null");
        }
    }
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{own + "s-1", m_id, "7", "Ann", "10", "70"},
                                                           {own + "s-2", m_id, "8", "Bob", "20", "140"}}));
}

// The upkeep writers of a league: its member limit, its member count counted again and its
// house lands taken back from one holder or from all.
TEST_F(LeagueProcsTest, MemberLimitCountAndLandsTakenBack) {
    const std::string ann = "r-" + m_id, bob = "rb-" + m_id;
    // Three lands in two areas with three different holders. Only Ann has a member row, so taking
    // lands back does not depend on the holder being a member.
    ASSERT_TRUE(m_db.Exec("INSERT INTO society_land (society_id, area, land_id, owner_id) VALUES ('" + m_id +
                          "', 0, 1, '" + ann + "'), ('" + m_id + "', 1, 2, '" + bob + "'), ('" + m_id +
                          "', 1, 3, 'rc-" + m_id + "')"));
    // Records the land on Ann's member row as well, so the last check can see it cleared.
    ASSERT_TRUE(m_db.Exec("UPDATE society_member SET land_id = 1 WHERE role_id = '" + ann + "'"));
    // after lists the member limit, the member count and the number of lands. The recount replaces
    // the seeded 5 by 1, the number of member rows. Ann's land is then taken, 3 to 2, and an empty
    // holder takes all that are left, 2 to 0. The row's cell gives the new count or how many lands
    // were taken. A negative limit returns 0 and leaves the 30 in place.
    const struct {
        const char* what;
        std::function<int()> call;  // queued one at a time: each step reads the state it left
        int32_t result;
        std::string row;  // cell 0 of the answer's row
        const char* after;
    } calls[] = {
        {"a limit", [&] { return SDBSetSocietyMaxMemCount(m_id.c_str(), 30, nullptr, 0, -1); }, 1, "", "30 5 3"},
        {"a negative limit", [&] { return SDBSetSocietyMaxMemCount(m_id.c_str(), -1, nullptr, 0, -1); }, 0, "", "30 5 3"},
        {"no league's limit", [&] { return SDBSetSocietyMaxMemCount("lg-none", 3, nullptr, 0, -1); }, 0, "", "30 5 3"},
        {"count again", [&] { return SDBUpdateSocietyCurrMem(m_id.c_str(), nullptr, 0, -1); }, 1, "1", "30 1 3"},
        {"no league's count", [&] { return SDBUpdateSocietyCurrMem("lg-none", nullptr, 0, -1); }, 0, "", "30 1 3"},
        {"Ann's land", [&] { return SDBTakebackLand(m_id.c_str(), ann.c_str(), nullptr, 0, -1); }, 1, "1", "30 1 2"},
        {"no league's lands", [&] { return SDBTakebackLand("lg-none", "", nullptr, 0, -1); }, 0, "", "30 1 2"},
        {"every land", [&] { return SDBTakebackLand(m_id.c_str(), "", nullptr, 0, -1); }, 1, "2", "30 1 0"},
    };
    for (const auto& c : calls) {
        ASSERT_EQ(c.call(), 1) << c.what;
        IProcResult* r = Answer();
        ASSERT_NE(r, nullptr) << c.what;
        EXPECT_EQ(r->GetExeCode(), 0) << c.what;
        EXPECT_EQ(r->GetRetCode(), c.result) << c.what;
        EXPECT_EQ(r->GetRowCount() > 0 ? zortest::CellString(r, 0, 0) : "", c.row) << c.what;
        // All three values are read after every call, so a call that changes something beyond its
        // own value fails here too.
        EXPECT_EQ(m_db.Query("SELECT CONCAT(max_mem_count, ' ', mem_count, ' ', (SELECT COUNT(*) FROM society_land "
                             "WHERE society_id = '" + m_id + "')) FROM society WHERE society_id = '" + m_id + "'")[0][0],
                  c.after)
            << c.what;
    }
    // Taking the land back also resets the holder's member row to 0, not just the land table.
    EXPECT_EQ(m_db.Query("SELECT land_id FROM society_member WHERE role_id = '" + ann + "'")[0][0], "0");
}

TEST_F(LeagueProcsTest, TheFullImageReadsBackFromRecordTwo) {
    SLeagueActivity war;
    // 64 leagues in eight groups of eight. For R63 both 63 / 8 and 63 % 8 are 7, the rank checked
    // after the load.
    for (uint32_t i = 0; i < 64; ++i) {
        SLeagueWarCacheData source;
        std::snprintf(source.uuid, sizeof source.uuid, "ranked-%u", i);
        war.DoAddWarLg(("R" + std::to_string(i)).c_str(), &source, i / 8, i % 8, i, 7);
    }
    for (uint32_t i = 0; i < 200; ++i)
        war.RspSignupWar(("S" + std::to_string(i)).c_str(), "signed", 1000 + i, i, 7, i);
    war.GMFixBeginLeagueWar(1);  // a war state: its series and matches are written
    std::vector<uint8_t> image(kLgWarImageRoom);
    // The buffer starts at the full room an image may take and is cut to the length SaveToBuff
    // reports, so no unused tail is stored.
    image.resize(war.SaveToBuff(image.data(), uint32_t(image.size())));
    // 64 * 92 = 5888 bytes. Without a lower bound, two nearly empty images would pass the
    // comparison of lengths at the end.
    ASSERT_GT(image.size(), 64u * 92);
    ASSERT_EQ(SDBSetGlobal(2, SBinary{image.data(), uint32_t(image.size())}, nullptr, 0, -1), 1);
    // The answer to the write has to be taken here, or the next wait would return it in place of
    // the loaded record.
    ASSERT_NE(WaitResult(m_proc), nullptr);
    uint8_t ctx[2] = {10, 29};
    ASSERT_EQ(SDBGetGlobal(2, ctx, sizeof ctx, -1), 1);
    IProcResult* r = WaitResult(m_proc);
    ASSERT_NE(r, nullptr);
    SLeagueActivity back;
    // The answer is handed straight to a fresh object, so all it holds afterwards comes from the
    // record.
    back.ProcDBLoadWarData(r);
    EXPECT_EQ(back.IsLoaded(), 1u);
    EXPECT_EQ(back.GetRanked().size(), 64u);
    EXPECT_EQ(back.GetRanked().at("R63").rank, 7u);
    std::vector<uint8_t> again(kLgWarImageRoom);
    // Writing the loaded war out again must give the same length, which also covers the parts of
    // the image that the checks above do not look at.
    again.resize(back.SaveToBuff(again.data(), uint32_t(again.size())));
    EXPECT_EQ(again.size(), image.size());
    // Record 2 has a fixed id that is not tied to the process, and Clean does not touch it, so the
    // test removes it itself.
    m_db.Exec("DELETE FROM global_data WHERE id = 2");
}

}  // namespace
