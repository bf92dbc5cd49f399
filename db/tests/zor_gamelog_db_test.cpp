// The game-event and statistics rows in the private log database: what the log helper and a
// statistics save pass queue on a core's log channel lands in game_log, system_log and
// stat_log column by column.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "db/log/zor_logicloghelper.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "player/zor_player.h"
#include "runtime/zor_time.h"
#include "server/tests/zor_coretest.h"
#include "server/zor_centershrdata.h"
#include "zor_dbfixture.h"

namespace {

using SRows = std::vector<std::vector<std::string>>;

class GameLogDbTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_Log = zortest::OpenChannel("zorath_log", 1024, 128);
        ASSERT_NE(m_Log, nullptr);
        m_core.SetDBProcs(nullptr, m_Log);
        ASSERT_TRUE(m_Plain.Open("zorath_log"));
        m_Tag = "log" + std::to_string(getpid()) + "_" + std::to_string(SGetMilliSecondes());
    }
    // Waits for n results of the log channel, each a success.
    void Drain(int n) {
        for (int i = 0; i < n; ++i) {
            IProcResult* r = zortest::WaitResult(m_Log);
            ASSERT_NE(r, nullptr) << i;
            EXPECT_EQ(r->GetExeCode(), 0) << i;
            r->Release();
        }
    }

    IProcedure* m_Log = nullptr;
    zortest::SPlainConnection m_Plain;
    std::string m_Tag;
};

// A traced money event, a money trade and an event without texts: the trace lines precede
// the money row in system_log, texts left out are NULL.
TEST_F(GameLogDbTest, HelperRowsLandInTheirColumns) {
    coretest::SConnectionDouble links[2];
    SCWPlayerShrData shr[2];
    std::unique_ptr<SPlayer> players[2];
    const std::string ids[2] = {m_Tag + "a", m_Tag + "b"};
    g_Players.slots.assign(2, nullptr);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(shr[i].Init());
        shr[i].ChgCenterShrIData(player_shrc_data_svr, -1);
        players[i] = std::make_unique<SPlayer>(i, &links[i], "p");
        players[i]->Init(uint32_t(i + 1), ids[i].c_str(), &shr[i]);
        g_Players.slots[size_t(i)] = players[i].get();
    }
    const SRows before = m_Plain.Query("SELECT COALESCE(MAX(id), 0) FROM system_log");
    ASSERT_EQ(before.size(), 1u);
    SLogicLogHelper::LogPlayerMoneyEvent(0, 2000000, 8, 4000000000u, "it's");
    SLogicLogHelper::LogTradeMoneyEvent(0, 1, -30);
    SLogicLogHelper::LogPlayerComEvent(1, 40, 1, 4000000000u, -9000000000ll, nullptr);
    g_Players.slots.clear();

    const std::string query =
        "SELECT event, object_a, object_b, object_c, text, amount, value, extra, id FROM game_log WHERE "
        "object_a IN (" +
        m_Plain.Quote(ids[0]) + "," + m_Plain.Quote(ids[1]) + ") ORDER BY id";
    SRows got;
    zortest::WaitFor([&] { return (got = m_Plain.Query(query)).size() >= 3; });
    ASSERT_EQ(got.size(), 3u);
    for (auto& row : got) row.pop_back();
    EXPECT_EQ(got, (SRows{{"8", ids[0], "<null>", "<null>", "it's", "2000000", "-294967296", "0"},
                          {"2", ids[1], ids[0], "<null>", "<null>", "-30", "0", "0"},
                          {"40", ids[1], "<null>", "<null>", "<null>", "-9000000000", "1", "4000000000"}}));
    // The channel runs its calls in order, so the trace lines are in by now.
    const SRows traces = m_Plain.Query(
        "SELECT COUNT(*), MIN(LENGTH(text)) FROM system_log WHERE event = 15 AND id > " + before[0][0]);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_GE(std::stoi(traces[0][0]), 1);
    EXPECT_LE(std::stoi(traces[0][0]), 10);
    EXPECT_GE(std::stoi(traces[0][1]), 2);  // a line and its terminator
}

// A player's statistics tallies: one row per non-zero tally with the player's unique id and
// the sum, in the order experience, money gained, money spent, bound money gained, bound
// money spent, levels; nothing while the center's slot 9 is not 1.
TEST_F(GameLogDbTest, PlayerTalliesLandAsEventRows) {
    coretest::SConnectionDouble link;
    const std::string id = m_Tag + "s";
    auto player = std::make_unique<SPlayer>(0, &link, "p");
    g_Players.slots.assign(1, player.get());
    player->Init(1, id.c_str(), nullptr);
    SWPlayerStat& stat = player->GetStat();
    stat.AddExp(9000000000);
    stat.MoneyChg(300);
    stat.MoneyChg(-120);
    stat.BindMoneyChg(-5);
    stat.LvUp(2);
    const int32_t allow = SGetCenterComShrData(kStatAllowSlot);
    SChgCenterComShrData(kStatAllowSlot, 0);
    stat.Save();
    SChgCenterComShrData(kStatAllowSlot, 1);
    stat.MoneyChg(20);
    stat.Save();
    SChgCenterComShrData(kStatAllowSlot, allow);
    g_Players.slots.clear();
    Drain(5);
    const SRows rows = m_Plain.Query("SELECT event, object_b, amount, value FROM game_log WHERE object_a = " +
                                     m_Plain.Quote(id) + " ORDER BY id");
    EXPECT_EQ(rows, (SRows{{"115", "<null>", "9000000000", "0"},
                           {"113", "<null>", "320", "0"},
                           {"114", "<null>", "-120", "0"},
                           {"112", "<null>", "-5", "0"},
                           {"116", "<null>", "2", "0"}}));
}

// One save pass: the records of two entries, with their name, coordinates and values.
TEST_F(GameLogDbTest, ASavePassWritesStatisticsRows) {
    const int tag = int(getpid() % 100000) * 1000 + int(SGetMilliSecondes() % 1000) + 1;
    auto m = std::make_unique<SWorldStatisticMgr>();
    m->TaskTotalChg(7, 0, tag);
    m->TaskTotalChg(7, 1, 5);
    m->CounterChg(102563 + 128 * 1 + 3, tag);  // kind 52, logged item 3
    m->RestartSave();
    while (m->GetSaveCursor() != 0) m->ProcessCurSave();
    Drain(2);
    const SRows rows = m_Plain.Query(
        "SELECT kind, name, num1, num2, num3, num4, big1, big2, big3, big4, data FROM stat_log WHERE big1 "
        "= " +
        std::to_string(tag) + " ORDER BY id");
    EXPECT_EQ(rows,
              (SRows{{"26", "<null>", "7", "0", "0", "0", std::to_string(tag), "5", "0", "0", "<null>"},
                     {"52", "0,0,0,0", "0", "0", "0", "0", std::to_string(tag), "0", "0", "0", "<null>"}}));
}

}  // namespace
