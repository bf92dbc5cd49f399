// The league war's procedures on the private database: a league's gold changed by
// ModifySocietyGold (never below 0, up to a limit when one is given) as the war refunds a
// league that is not loaded, and the war's full image stored in global record 2 and read back
// by the war's own load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "db/zor_dbprocs.h"
#include "league/zor_leaguewar.h"
#include "zor_dbfixture.h"

namespace {

using zortest::OpenChannel;
using zortest::WaitResult;

// Each test starts with one league of 100 gold, keyed by the process id. The calls under test go
// through the core, which gets m_proc as its first channel, while m_db looks at the tables over a
// plain connection of its own.
class LeagueWarProcsTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it is
        // asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_db.Open("zorath"));
        m_id = "lw-" + std::to_string(getpid());
        Clean();
        ASSERT_TRUE(m_db.Exec("INSERT INTO society (society_id, name, gold) VALUES ('" + m_id + "', 'W" +
                              std::to_string(getpid() % 100000) + "', 100)"));
        m_proc = OpenChannel("zorath", 65536, 8);
        ASSERT_NE(m_proc, nullptr);
        m_core.SetDBProcs(m_proc, nullptr);
    }
    void TearDown() override {
        // m_id is still empty when SetUp stopped early, and then there is nothing to delete.
        if (!m_id.empty()) Clean();
        SDbTest::TearDown();
    }
    void Clean() {
        m_db.Exec("DELETE FROM society WHERE society_id = '" + m_id + "'");
        // Record 2 is a single row with no process id in its key, so tests that store it must not
        // run side by side on this database.
        m_db.Exec("DELETE FROM global_data WHERE id = 2");
    }
    std::string Gold() {
        const auto rows = m_db.Query("SELECT gold FROM society WHERE society_id = '" + m_id + "'");
        return rows.size() == 1 ? rows[0][0] : "";
    }

    zortest::SPlainConnection m_db;
    IProcedure* m_proc = nullptr;
    std::string m_id;
};

TEST_F(LeagueWarProcsTest, ModifySocietyGoldAddsTakesAndKeepsToItsLimit) {
    // The cases build on each other: 100 + 500 = 600, 600 - 250 = 350, 350 - 1000 stops at 0, 0 +
    // 900 stops at the limit 400. The last limit, 100, lies below the 400 already there: nothing
    // is added and nothing is cut.
    const struct {
        int amount, limit;
        const char* gold;
    } cases[] = {{500, -1, "600"}, {-250, -1, "350"}, {-1000, -1, "0"}, {900, 400, "400"}, {50, 100, "400"}};
    for (const auto& c : cases) {
        ASSERT_EQ(SDBModifySocietyGold(m_id.c_str(), c.amount, c.limit, nullptr, 0, -1), 1);
        IProcResult* r = WaitResult(m_proc);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->GetRetCode(), 1);
        EXPECT_EQ(Gold(), c.gold) << c.amount << " " << c.limit;
    }
    // An unknown league shows in the answer's return code; the call itself still returns 1.
    ASSERT_EQ(SDBModifySocietyGold("lw-none", 5, -1, nullptr, 0, -1), 1);
    IProcResult* r = WaitResult(m_proc);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetRetCode(), 0) << "no such league";
}

TEST_F(LeagueWarProcsTest, TheFullImageReadsBackFromRecordTwo) {
    SLeagueActivity war;
    for (uint32_t i = 0; i < 64; ++i) {
        SLeagueWarCacheData source;
        std::snprintf(source.uuid, sizeof source.uuid, "ranked-%u", i);
        war.DoAddWarLg(("R" + std::to_string(i)).c_str(), &source, i / 8, i % 8, i, 7);
    }
    for (uint32_t i = 0; i < 200; ++i)
        war.RspSignupWar(("S" + std::to_string(i)).c_str(), "signed", 1000 + i, i, 7, i);
    war.GMFixBeginLeagueWar(1);  // a war state: its series and matches are written
    std::vector<uint8_t> image(kLgWarImageRoom);
    // SaveToBuff returns the length used, and the image is cut to it before it is stored.
    image.resize(war.SaveToBuff(image.data(), uint32_t(image.size())));
    ASSERT_GT(image.size(), 64u * 92);
    ASSERT_EQ(SDBSetGlobal(2, SBinary{image.data(), uint32_t(image.size())}, nullptr, 0, -1), 1);
    // The store's answer is taken off the channel first, or the next wait would get it in place of
    // the loaded record.
    ASSERT_NE(WaitResult(m_proc), nullptr);
    uint8_t ctx[2] = {10, 29};
    ASSERT_EQ(SDBGetGlobal(2, ctx, sizeof ctx, -1), 1);
    IProcResult* r = WaitResult(m_proc);
    ASSERT_NE(r, nullptr);
    SLeagueActivity back;
    back.ProcDBLoadWarData(r);
    EXPECT_EQ(back.IsLoaded(), 1u);
    EXPECT_EQ(back.GetRanked().size(), 64u);
    EXPECT_EQ(back.GetRanked().at("R63").rank, 7u);
    std::vector<uint8_t> again(kLgWarImageRoom);
    again.resize(back.SaveToBuff(again.data(), uint32_t(again.size())));
    // Comparing lengths can show a part lost in loading that the checks on the ranked leagues do
    // not reach.
    EXPECT_EQ(again.size(), image.size());
}

}  // namespace
