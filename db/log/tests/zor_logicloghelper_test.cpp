// The game-event log helper: the WriteLog row each function writes, on the log channel of
// the player's database, its guards, the money trace and the game-master texts.
#include "db/log/zor_logicloghelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/zor_player.h"
#include "runtime/zor_regexp.h"
#include "server/tests/zor_coretest.h"
#include "tests/support/zor_recordingproc.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testcore.h"
#include "tests/support/zor_testfile.h"

namespace {

using H = SLogicLogHelper;

// Players 0 ("UA", main database) and 1 ("UB", child server 0) of a pool of four; slot 2
// stays empty, slot 3 holds a player without a connection.
class LogicLogHelper : public ::testing::Test {
protected:
    // The clock stands at 50000 while the players are set up and moves to 50042 at the end, which
    // gives the 42 seconds online that the task event expects. Both players share one setup, and
    // only the child server index in their shared data decides which database gets their rows.
    void SetUp() override {
        m_SavedTime = g_SysTime.load();
        g_SysTime = 50000;
        m_Core.SetDBProcs(nullptr, &m_Main);
        m_Core.SetChildDBProcs({{nullptr, &m_Child}});
        g_Players.slots.assign(4, nullptr);
        const char* uuids[] = {"UA", "UB"};
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(m_Shr[i].Init());
            // i - 1 gives player 0 the index -1, which stands for the main database, and player 1
            // the index 0, the first child server.
            m_Shr[i].ChgCenterShrIData(player_shrc_data_svr, i - 1);
            m_Players[i] = std::make_unique<SPlayer>(i, &m_Connection[i], "p");
            m_Players[i]->Init(uint32_t(i + 1), uuids[i], &m_Shr[i]);
            g_Players.slots[size_t(i)] = m_Players[i].get();
        }
        // The third player is kept at m_Players[2] but sits in slot 3 of the pool, so that slot 2
        // stays empty for the guard cases. Its connection is null.
        m_Players[2] = std::make_unique<SPlayer>(3, nullptr, "gone");
        g_Players.slots[3] = m_Players[2].get();
        g_SysTime = 50042;
    }
    void TearDown() override {
        // The pool holds raw pointers to players the fixture owns, so it is emptied before they
        // are destroyed.
        g_Players.slots.clear();
        g_SysTime = m_SavedTime;
    }
    // Swapping empties the recorder, so each case sees only the calls made since the previous
    // Take.
    std::vector<std::string> Take(zortest::SRecordingProc& proc) {
        std::vector<std::string> calls;
        calls.swap(proc.calls);
        return calls;
    }

    // Members are destroyed in reverse order: the players go first, then the shared data and
    // connections they point to, then the core and the recorders it writes to.
    uint32_t m_SavedTime = 0;
    zortest::SRecordingProc m_Main, m_Child;
    zortest::STestWorldCore m_Core;
    zortest::SOnCore m_On{&m_Core};
    coretest::SConnectionDouble m_Connection[2];
    SCWPlayerShrData m_Shr[2];
    std::unique_ptr<SPlayer> m_Players[3];
};

SLUUID NewId() {
    SUUID id;
    SUUID::Generate(id);
    return SLUUID(id);
}

struct SRowCase {
    const char* what;
    std::function<void()> call;
    std::string mainRow = {};   // the row on the main log channel, empty for none
    std::string childRow = {};  // the row on child server 0's
};

// The rows show the column order: event, the player's id, a second id, a third id or text, a text,
// then three numbers. An empty text is written as NULL. The 4000000000 passed to the reputation
// event comes out as 4000000000 - 4294967296 = -294967296, since that column is a signed 32-bit
// number, while the last column of the common event keeps 4000000000.
TEST_F(LogicLogHelper, ColumnsOfEachEvent) {
    const SLUUID item = NewId();
    const std::string id = item.c_str();
    const std::string longText(60, 'x');
    const SItemTemplateId tpl{1, 2, 3, 4};
    // The first amount is exactly 1,000,000, the largest that leaves no trace; one more would add
    // system-log rows and break the exact comparison. The guard case with event -1 uses 5,000,000,
    // so it also shows that a rejected event leaves no trace either.
    const SRowCase cases[] = {
        {"money", [] { H::LogPlayerMoneyEvent(0, 1000000, 5, 3, "shop"); },
         "WriteLog(5,'UA',NULL,NULL,'shop',1000000,3,0)"},
        {"money of the second player", [] { H::LogPlayerMoneyEvent(1, -8, 5, 3, ""); }, "",
         "WriteLog(5,'UB',NULL,NULL,NULL,-8,3,0)"},
        {"reputation", [] { H::LogPlayerReputaion(0, -3, 9, 4000000000u); },
         "WriteLog(9,'UA',NULL,NULL,NULL,-3,-294967296,0)"},
        {"experience", [] { H::LogPlayerExpEvent(0, 500, 11, 2); },
         "WriteLog(11,'UA',NULL,NULL,NULL,500,2,0)"},
        {"task: the seconds online", [] { H::LogPlayerTaskEvent(0, 12, 77); },
         "WriteLog(12,'UA',NULL,NULL,NULL,42,77,0)"},
        {"common", [] { H::LogPlayerComEvent(0, 13, -1, 4000000000u, -123456789012ll, "t"); },
         "WriteLog(13,'UA',NULL,NULL,'t',-123456789012,-1,4000000000)"},
        {"fatigue", [] { H::LogPlayerFatigueEvent(0, 1, 14, 2, 3); },
         "WriteLog(14,'UA',NULL,NULL,NULL,1,2,3)"},
        {"battle score", [] { H::LogBattleScoreEvent(0, 9, 8, 15, 7); },
         "WriteLog(15,'UA',NULL,NULL,NULL,8,7,9)"},
        {"money trade: receiver first, the giver's database", [] { H::LogTradeMoneyEvent(0, 1, 250); },
         "WriteLog(2,'UB','UA',NULL,NULL,250,0,0)"},
        {"item trade: the receiver's database", [&] { H::LogTradeItemEvent(0, 1, tpl, item, 2, 9); }, "",
         "WriteLog(3,'UA','UB','" + id + "','1,2,3,4',2,9,0)"},
        {"cash-shop item, c cut to 49",
         [&] { H::LogPlayerIBItemEvent(0, 5, 6, 7, 8, 1, 2, 16, item, longText.c_str()); },
         "WriteLog(16,'UA','" + id + "','" + longText.substr(0, 49) + "','5,6,7,8',2,1,0)"},
        {"cash-shop item without a text",
         [&] { H::LogPlayerIBItemEvent(1, 5, 6, 7, 8, 1, 2, 16, item, nullptr); }, "",
         "WriteLog(16,'UB','" + id + "',NULL,'5,6,7,8',2,1,0)"},
        // Guards: event -1, a player index outside the pool, an empty slot, a player without a link.
        {"money event -1", [] { H::LogPlayerMoneyEvent(0, 5000000, -1, 0, "x"); }, ""},
        {"reputation event -1", [] { H::LogPlayerReputaion(0, 1, -1, 0); }, ""},
        {"experience of player -1", [] { H::LogPlayerExpEvent(-1, 1, 11, 0); }, ""},
        {"task of player 4", [] { H::LogPlayerTaskEvent(4, 12, 1); }, ""},
        {"common of an empty slot", [] { H::LogPlayerComEvent(2, 13, 0, 0, 0, "t"); }, ""},
        {"fatigue of a player without a link", [] { H::LogPlayerFatigueEvent(3, 1, 14, 0, 0); }, ""},
        {"battle score event -1", [] { H::LogBattleScoreEvent(0, 1, 1, -1, 1); }, ""},
        {"money trade to an empty slot", [] { H::LogTradeMoneyEvent(0, 2, 5); }, ""},
        {"item trade from outside the pool", [&] { H::LogTradeItemEvent(9, 1, tpl, item, 1, 1); }, ""},
        {"cash-shop item event -1", [&] { H::LogPlayerIBItemEvent(0, 1, 1, 1, 1, 1, 1, -1, item, "t"); }, ""},
    };
    for (const SRowCase& c : cases) {
        c.call();
        // An empty expected row becomes an empty list, not a list with one empty string, so a case
        // without a row fails on any call at all.
        const auto want = [](const std::string& row) {
            return row.empty() ? std::vector<std::string>{} : std::vector<std::string>{row};
        };
        // Both databases are compared in each case, so a row sent to the wrong one fails twice:
        // once as missing and once as unexpected.
        EXPECT_EQ(Take(m_Main), want(c.mainRow)) << c.what;
        EXPECT_EQ(Take(m_Child), want(c.childRow)) << c.what;
    }
}

// Events 7 and 65 and amounts above 1,000,000 write up to 10 stack lines as system-log rows
// on the main log database before their own row; 1,000,000 itself and negative amounts do not.
TEST_F(LogicLogHelper, LargeAndMarkedMoneyIsTraced) {
    struct SCase {
        int player, amount, event;
        bool traced;
    };
    // The last case meets both conditions for a trace, an amount above the limit and event 7, but
    // names the empty slot, so nothing at all may be written; its traced flag isn't read.
    const SCase cases[] = {{0, 1000000, 5, false}, {0, 1000001, 5, true}, {0, -5000000, 5, false},
                           {0, 1, 7, true},        {1, 1, 65, true},      {2, 5000000, 7, false}};
    for (const SCase& c : cases) {
        H::LogPlayerMoneyEvent(c.player, c.amount, c.event, 0, nullptr);
        const std::vector<std::string> main = Take(m_Main);
        const std::vector<std::string> child = Take(m_Child);
        // Player 1's own row goes to the child database while its trace still goes to the main
        // one, so traces are counted in main and the row is looked up in rows.
        const std::vector<std::string>& rows = c.player == 1 ? child : main;
        size_t traces = 0;
        for (const std::string& call : main) {
            // rfind with position 0 can match only at the start of the string, so this is a prefix
            // test.
            if (call.rfind("WriteSystemLog(15,'", 0) == 0) ++traces;
        }
        const std::string at = std::to_string(c.amount) + "/" + std::to_string(c.event);
        if (c.player == 2) {
            EXPECT_TRUE(main.empty() && child.empty()) << at;
            continue;
        }
        // Only the presence and the upper bound of the trace are checked, because the number of
        // stack lines depends on the build and the platform.
        EXPECT_EQ(traces > 0, c.traced) << at;
        EXPECT_LE(traces, 10u) << at;
        // Stops the test here when no row was written, since back() on an empty vector is
        // undefined.
        ASSERT_FALSE(rows.empty()) << at;
        EXPECT_EQ(rows.back().rfind("WriteLog(" + std::to_string(c.event) + ",", 0), 0u) << at;
        // Leaves no room for other calls: with 10 traces, main holds 11 calls for player 0 and 10
        // for player 1.
        EXPECT_EQ(main.size(), traces + (c.player == 0 ? 1 : 0)) << at;
    }
}

// On the center the orders' texts go to the running log (no supervisor here), formatted into
// 1,023 characters at most, missing texts as empty ones.
TEST(LogicLogHelperGM, OrdersGoToTheSystemLog) {
    zortest::STempDir dir(zortest::STempDir::kEnter);
    zortest::STestCenterCore center(1);
    {
        zortest::SOnCore on(&center);
        ASSERT_EQ(center.GetLoger().Init(), 1);
        // The null third argument has to vanish from the text: "by " is followed directly by "gm".
        H::GMExecuteOrderLog("kick %s by %s%s %s", "someone", nullptr, "gm", "now");
        H::GMExecuteOrderIntLog("level %d %d %d %d", 1, -2, 3, 4);
        const std::string part(400, 'y');
        // Four parts of 400 make 1,600 characters, well past the limit of 1,023, and all are the
        // same letter so that the pattern below can count them.
        H::GMExecuteOrderLog("%s%s%s%s", part.c_str(), part.c_str(), part.c_str(), part.c_str());
        // The log is shut down before the file is read back.
        center.GetLoger().Unit();
    }
    const std::string text = zortest::ReadFile(kRunningLogPath);
    // The times vary from run to run and are matched by their digits only. The line end right
    // after y{1023} makes the count exact: one character more or less and the last line no longer
    // matches.
    const std::string lines = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d -> kick someone by gm now\n)"
                              R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d -> level 1 -2 3 4\n)"
                              R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d -> y{1023}\n)";
    EXPECT_TRUE(SRegexpMatch(lines.c_str(), text.c_str())) << text;
}

}  // namespace
