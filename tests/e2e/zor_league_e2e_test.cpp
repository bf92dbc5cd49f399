// Leagues played by the test client over loopback: a new role without a league is refused by
// the world (applying below league_use_lv with society code 23, storing gold with 45), and the
// league list search goes to the database and answers the client as [134][25].
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botleague.h"
#include "zor_botplayers.h"

namespace {

class LeagueE2E : public e2e::SBotTest {
protected:
    static const bot::SServerMsg* ListAnswer(const bot::SBot& b) {
        for (const bot::SServerMsg& m : b.Received())
            if (m.kind == bot::SMsgKind::kWorld && m.body.size() >= 6 && m.body[0] == 134 && m.body[1] == 25) return &m;
        return nullptr;
    }
};

TEST_F(LeagueE2E, ABotWithoutALeagueIsRefusedAndSearchesTheList) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run.Port(), 2);
    bot::SBot* b = players.Enter(e2e::Unique("lg"), e2e::Unique("lgr"));
    ASSERT_NE(b, nullptr);
    // The rate window opens 200 ms after the facet is set up.
    ASSERT_TRUE(players.Run(*b, "wait 250\nleague apply Lions hello")) << b->Error();
    ASSERT_TRUE(players.Until([&] { return e2e::SocietyCodes(*b).size() >= 1; }, 5000));
    EXPECT_EQ(e2e::SocietyCodes(*b), std::vector<int>{23}) << "below league_use_lv";
    ASSERT_TRUE(players.Run(*b, "wait 250\nleague store 20000")) << b->Error();
    ASSERT_TRUE(players.Until([&] { return e2e::SocietyCodes(*b).size() >= 2; }, 5000));
    EXPECT_EQ(e2e::SocietyCodes(*b).back(), 45) << "no league to store in";

    ASSERT_TRUE(players.Run(*b, "league list 0 \"\" \"\" 0 0 0 0 0")) << b->Error();
    ASSERT_TRUE(players.Until([&] { return ListAnswer(*b) != nullptr; }, 5000));
    const bot::SServerMsg* answer = ListAnswer(*b);
    EXPECT_EQ(answer->body[5], 0) << "no usable league in a fresh database";
    EXPECT_EQ(answer->body.size(), 6u);
    EXPECT_EQ(bot::DescribeLeagueMsg(*answer).rfind("league list: result 0", 0), 0u);
}

}  // namespace
