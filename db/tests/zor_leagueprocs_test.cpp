// The league procedures on the private database: a league row of 35 columns is found by id and
// by name, each saved value written by its procedure reads back after the league is loaded
// again, and a deletion takes the league with everything it owns and answers its group row.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "db/zor_dbprocs.h"
#include "league/zor_cleagueobj.h"
#include "zor_dbfixture.h"

namespace {

using zortest::OpenChannel;
using zortest::WaitResult;

class LeagueProcsTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_db.Open("zorath"));
        m_id = "lg-" + std::to_string(getpid());
        m_name = "L" + std::to_string(getpid() % 100000);
        Clean();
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
        if (!m_id.empty()) Clean();
        SDbTest::TearDown();
    }
    void Clean() {
        m_db.Exec("DELETE FROM society WHERE society_id = '" + m_id + "'");
        m_db.Exec("DELETE FROM society_member WHERE society_id = '" + m_id + "'");
    }
    // A league loaded from the database by id.
    void Load(SCLeagueObj& league) {
        ASSERT_TRUE(league.Init(m_id.c_str(), "", 1, 0, 0, nullptr, 0));
        // The answers of the saves queued before come first.
        IProcResult* r = nullptr;
        for (int skipped = 0; skipped < 64; ++skipped) {
            r = WaitResult(m_proc);
            ASSERT_NE(r, nullptr);
            uint32_t length = 0;
            const unsigned char* ctx = r->GetParam(length);
            if (ctx != nullptr && length == 52 && ctx[0] == 10 && ctx[1] == 0) break;
        }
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
    ASSERT_EQ(first.SavePosPower(3, 4096), 1);
    ASSERT_EQ(first.SaveWarLimit(6, 70000, 3), 1);
    ASSERT_TRUE(first.SaveBulletin("hello"));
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
    EXPECT_EQ(second.GetPositionPower(0), 4094u);
    const auto row = m_db.Query(
        "SELECT war_sign_money, HEX(war_limit), bulletin FROM society WHERE society_id = '" + m_id + "'");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0][0], "500");
    EXPECT_EQ(row[0][1], "000006701101000300");
    EXPECT_EQ(row[0][2], std::string("hello\0", 6));
    second.Unit();
}

TEST_F(LeagueProcsTest, LoadByNameAndDeletion) {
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
    EXPECT_EQ(zortest::CellString(deleted, 0, 0) + zortest::CellString(deleted, 0, 1) +
                  zortest::CellString(deleted, 0, 2),
              "789");
    EXPECT_TRUE(m_db.Query("SELECT 1 FROM society_member WHERE society_id = '" + m_id + "'").empty());
    ASSERT_EQ(SDBSetSocietyGold(m_id.c_str(), 5, nullptr, 0, -1), 1);
    IProcResult* gone = WaitResult(m_proc);
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->GetRetCode(), 0) << "a writer of a league that is gone";
}

}  // namespace
