// Task chains played by the test client over loopback: a task of the sample's "Harbour errands"
// series force-completed for 3 of its 5 items and 7 premium currency paid through the payment
// stand-in (task message kind 14), a ring of three circles force-completed for items, and the
// random task board opened twice within its interval showing the same four tasks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_bottask.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;

constexpr const char* kTestGate = R"(
function C2SGate.E2EChainTake(player, task, tokens)
    player:GetTask():ChgTaskDoneCnt(task, 0)
    TaskEnv.AcptRcv(player, task)
    if tokens > 0 then player:TaskAddItem(1, 1, 1, 1, tokens, 0, 0, 0) end
end

function C2SGate.E2EChainRing(player)
    player:GetTask():GainCircle(1)
end

function C2SGate.E2EChainState(player)
    SCallClient(player, "E2EChainState", player:GetIB(), player:CountItemInAllBox(1, 1, 1, 1, 0),
                player:GetTask():IsTaskProc(4))
end

function C2SGate.E2EChainBoard(player)
    player:GetSvrUIState():OpenRandTask(1)
end
)";

class TaskChainsE2E : public e2e::SBotTest {
protected:
    void SetUp() override { ASSERT_TRUE(run.AddGate(kTestGate)); }
    // The state until its premium balance reads ib or ms pass: balance, items, ring in progress.
    static std::vector<double> StateUntil(e2e::SPlayers& players, bot::SBot& b, int ib, uint32_t ms) {
        std::vector<double> state;
        const uint64_t end = bot::NowUs() + uint64_t(ms) * 1000;
        do {
            const auto v = players.Ask(b, "E2EChainState");
            if (v && v->size() == 3) state = *v;
            if (!state.empty() && int(state[0]) == ib) break;
            players.Until([] { return false; }, 300);
        } while (bot::NowUs() < end);
        return state;
    }
    static bool GotTaskMsg(const bot::SBot& b, uint8_t kind, uint32_t task) {
        return e2e::Got<bot::STaskMsg>(
            b, bot::ReadTaskMsg, [&](const bot::STaskMsg& m) { return m.kind == kind && m.task == task; });
    }
};

TEST_F(TaskChainsE2E, ForceCompletionForItemsAndPremiumThenARingAndTheBoard) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    const std::string account = e2e::Unique("tha"), role = e2e::Unique("thr");
    bot::SBot& b = players.New(account);
    ASSERT_TRUE(players.Run(b, "login;create " + role + " 0 1")) << b.Error();
    auto& sim = run.PaySim();
    ASSERT_TRUE(players.Until([&] { return sim.With([](SPaySim& s) { return s.RechargeBound(); }); }));
    const uint64_t detail = (uint64_t{uint32_t(getpid())} << 32) | uint32_t(time(nullptr) + 41);
    ASSERT_TRUE(sim.With([&](SPaySim& s) { return s.SendCharge(account, 1000, 1, detail); }));
    ASSERT_EQ(int(StateUntil(players, b, 1000, e2e::kWaitMs).at(0)), 1000)
        << zortest::ReadFile(run.Path("svrrunnig.log"));

    // "Dock survey" (task 14): 3 of the 5 items held are taken, the premium cost of 10 less 3.
    ASSERT_TRUE(players.Run(b, "call E2EChainTake 14 3;call ReqForceComplete 14")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return GotTaskMsg(b, 14, 14); })) << "force-completed";
    const auto paid = StateUntil(players, b, 993, e2e::kWaitMs);
    EXPECT_EQ(paid, (std::vector<double>{993, 0, 0}));

    // A ring of three circles: the errand force-completed for ten items finishes the ring.
    ASSERT_TRUE(players.Run(b, "call E2EChainRing")) << b.Error();
    uint32_t errand = 0;
    ASSERT_TRUE(players.Until([&] {
        for (uint32_t t : {5u, 6u, 7u})
            if (GotTaskMsg(b, 7, t)) errand = t;
        return errand != 0;
    }));
    ASSERT_TRUE(players.Run(b, "call E2EChainTake 0 10;call ReqForceComplete " + std::to_string(errand)))
        << b.Error();
    ASSERT_TRUE(players.Until([&] { return GotTaskMsg(b, 9, 4); })) << "the ring ends";
    EXPECT_EQ(StateUntil(players, b, 993, e2e::kWaitMs), (std::vector<double>{993, 0, 0}));

    // The board opened twice within its interval shows the same four tasks.
    ASSERT_TRUE(players.Run(b, "call E2EChainBoard")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return CallsOf(b, "OpenRdTsk").size() >= 1; }));
    ASSERT_TRUE(players.Run(b, "call E2EChainBoard")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return CallsOf(b, "OpenRdTsk").size() >= 2; }));
    const auto boards = CallsOf(b, "OpenRdTsk");
    ASSERT_EQ(boards[0].values.size(), 6u);
    EXPECT_EQ(std::vector<double>(boards[0].values.begin() + 2, boards[0].values.end()),
              std::vector<double>(boards[1].values.begin() + 2, boards[1].values.end()));
    for (size_t i = 2; i < 6; ++i) EXPECT_TRUE(boards[0].values[i] >= 8 && boards[0].values[i] <= 12);
    ASSERT_TRUE(players.Quit(b)) << b.Error();
}

}  // namespace
