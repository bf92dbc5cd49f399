// A task played through the sample by the test client: the bot asks the village elder's task
// marks (family 19), talks to him, takes "First steps" from his dialogue and its receive window,
// kills the wolf it asks for and is rewarded; the task's counter and its running timer come back
// after a relog and after a restart. An activity that a center script enables reaches the players
// online and one who logs in later.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "runtime/zor_bytecodec.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_botcast.h"
#include "tools/bot/zor_bottask.h"
#include "zor_botplayers.h"

namespace {

constexpr uint32_t kFirstSteps = 1, kActivity = 2;
constexpr int32_t kElderTemplate = 14;  // the sample's elder, beside the start of map 1
constexpr int kSlash = 1;
constexpr uint8_t kMsgMoney = 0x70;
constexpr int32_t kReward = 100;

// Test-only additions to the server's copy of the sample, beside the wolf gate: the center's
// answer to a world's callback that enables an activity on every world.
constexpr const char* kTestGate = R"(
function C2SGate.E2EEnable(player, task)
    SCallCenterCB("EnableActivity", tostring(task))
end
)";
constexpr const char* kCenterScript = R"lua(
function SWCallBack(world, what, arg)
    local task = tonumber(arg)
    if what ~= "EnableActivity" or task == nil then return end
    SChgCenterComShrData(task + 1027, 1)
    SUpdateWorldScript("GTask:ChgTaskEnbaled(" .. math.floor(task) .. ", 1)")
end
)lua";

class TaskE2E : public e2e::SBotTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.AddGate(std::string(e2e::kWolfGate) + kTestGate));
        const std::string center = run.Path("scripts/utility/center.lua");
        zortest::WriteFile(center, zortest::ReadFile(center) + kCenterScript);
    }
    // The task messages of one kind the bot got, in order.
    static std::vector<bot::STaskMsg> Task(const bot::SBot& b, uint8_t kind) {
        return e2e::TaskMsgs(b, kind);
    }
    // What the bot knows, for a failure's message.
    static std::string Describe(const bot::SBot& b) {
        std::string out;
        for (const auto& [id, actor] : b.Actors())
            out += " actor " + std::to_string(id) + " template " + std::to_string(actor.templateId);
        for (const bot::SServerMsg& msg : b.Received())
            if (msg.kind == bot::SMsgKind::kWorld && !msg.body.empty() && msg.body[0] == bot::kMsgTask)
                out += "; " + bot::DescribeTaskMsg(msg);
        return out;
    }
    static uint32_t Elder(const bot::SBot& b) { return b.ActorOfTemplate(kElderTemplate); }
    // The last full state's note of the task; null without one.
    static bool LastNote(const bot::SBot& b, uint32_t task, bot::STaskNote& out) {
        const std::vector<bot::STaskMsg> all = Task(b, 0);
        if (all.empty()) return false;
        for (const bot::STaskNote& n : all.back().notes) {
            if (n.task != task) continue;
            out = n;
            return true;
        }
        return false;
    }
    static bool HasActivity(const bot::SBot& b, uint32_t task) {
        for (const bot::STaskMsg& m : Task(b, 12))
            if (m.task == task && m.value == 1) return true;
        return false;
    }
};

TEST_F(TaskE2E, TheEldersTaskIsTakenKeptOverARelogAndARestartAndRewarded) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    const std::string account = e2e::Unique("tka"), role = e2e::Unique("tkr");
    uint32_t elder = 0;
    {
        e2e::SPlayers players(run);
        bot::SBot& a = players.New(account);
        a.KeepMessages(true);
        ASSERT_TRUE(players.Enter(a, role)) << a.Error();
        ASSERT_TRUE(players.Until([&] { return (elder = Elder(a)) != 0 && !Task(a, 0).empty(); }))
            << "the elder in view and the task state: " << Describe(a);

        // The elder's marks: a task to take (7 bytes, state bit 0).
        ASSERT_TRUE(players.Run(a, "npcstate " + std::to_string(elder))) << a.Error();
        ASSERT_TRUE(players.Until([&] { return !Task(a, 2).empty(); }));
        EXPECT_EQ(Task(a, 2).back().actor, elder);
        EXPECT_EQ(Task(a, 2).back().value, 1);

        // His dialogue (kind 3) offers the task; its answer opens the receive window.
        ASSERT_TRUE(players.Run(a, "talk " + std::to_string(elder))) << a.Error();
        ASSERT_TRUE(players.Until([&] { return !Task(a, 3).empty(); }));
        const bot::STaskMsg dialogue = Task(a, 3).back();
        EXPECT_EQ(dialogue.index, 1u);
        EXPECT_EQ(dialogue.actor, elder);
        EXPECT_EQ(dialogue.texts, (std::vector<std::string>{"", "First steps"}));
        ASSERT_TRUE(players.Run(a, "answer 1")) << a.Error();
        ASSERT_TRUE(players.Until([&] { return !e2e::CallsOf(a, "RecvTask").empty(); }));
        EXPECT_EQ(e2e::CallsOf(a, "RecvTask").back().values, (std::vector<double>{1, 101, 201}));
        ASSERT_TRUE(players.Run(a, "accept 1")) << a.Error();
        ASSERT_TRUE(players.Until([&] { return !Task(a, 7).empty(); }));
        EXPECT_EQ(Task(a, 7).back().task, kFirstSteps);

        // The wolf it asks for: its death counts parameter 0 (kind 8).
        const std::set<uint32_t> before = a.Seen();
        ASSERT_TRUE(players.Run(a, "call E2EWolf 150")) << a.Error();
        uint32_t wolf = 0;
        ASSERT_TRUE(players.Until([&] {
            for (uint32_t id : a.Seen())
                if (before.count(id) == 0 && id != elder) wolf = id;
            return wolf != 0;
        }));
        const auto counted = [&] {
            for (const bot::STaskMsg& m : Task(a, 8))
                if (m.task == kFirstSteps && m.index == 0 && m.value == 1) return true;
            return false;
        };
        ASSERT_TRUE(
            players.Retry(a, "skill 1 " + std::to_string(kSlash) + " -1 " + std::to_string(wolf), counted, 500))
            << "the wolf's death counts for the task: " << a.Error();
        ASSERT_TRUE(players.Quit(a)) << a.Error();

        // After a relog the full state holds the task, its counter and its running timer.
        bot::SBot* b = players.Reenter(account, role);
        ASSERT_NE(b, nullptr);
        b->KeepMessages(true);
        bot::STaskNote note;
        ASSERT_TRUE(players.Until([&] { return LastNote(*b, kFirstSteps, note); }));
        EXPECT_EQ(note.params[0], 1);
        EXPECT_LT(note.timers[0], 0xFFFFFFFDu) << "timer 0 still runs";
        ASSERT_TRUE(players.Quit(*b)) << b->Error();
    }

    // A stop in order saves every player; after the restart the task is still there.
    ASSERT_TRUE(Restart());
    e2e::SPlayers players(run);
    bot::SBot* c = players.Reenter(account, role);
    ASSERT_NE(c, nullptr);
    c->KeepMessages(true);
    bot::STaskNote note;
    ASSERT_TRUE(players.Until([&] { return LastNote(*c, kFirstSteps, note) && Elder(*c) != 0; }));
    EXPECT_EQ(note.params[0], 1);
    EXPECT_LT(note.timers[0], 0xFFFFFFFDu);

    // Back at the elder: the task to hand in (state bit 2), the reward window, the reward.
    elder = Elder(*c);
    ASSERT_TRUE(players.Run(*c, "npcstate " + std::to_string(elder))) << c->Error();
    ASSERT_TRUE(players.Until([&] { return !Task(*c, 2).empty(); }));
    EXPECT_EQ(Task(*c, 2).back().value, 2 | 4);
    ASSERT_TRUE(players.Run(*c, "talk " + std::to_string(elder))) << c->Error();
    ASSERT_TRUE(players.Until([&] { return !Task(*c, 3).empty(); }));
    EXPECT_EQ(Task(*c, 3).back().texts, (std::vector<std::string>{"", "Hand in First steps"}));
    ASSERT_TRUE(players.Run(*c, "answer 1")) << c->Error();
    ASSERT_TRUE(players.Until([&] { return !e2e::CallsOf(*c, "RwdTask").empty(); }));
    ASSERT_TRUE(players.Run(*c, "reward 1 0")) << c->Error();
    ASSERT_TRUE(players.Until([&] { return !Task(*c, 9).empty(); }));
    EXPECT_EQ(Task(*c, 9).back().task, kFirstSteps);
    EXPECT_EQ(Task(*c, 9).back().value, 1) << "completed";
    EXPECT_EQ(Task(*c, 9).back().doneCnt, 1u);
    // The reward's money: the bag's money in message 0x70.
    const auto rewarded = [&] {
        for (const bot::SServerMsg& m : c->Received())
            if (m.kind == bot::SMsgKind::kWorld && m.body.size() >= 5 && m.body[0] == kMsgMoney &&
                SByteReader(m.body.data(), m.body.size()).At<int32_t>(1) >= kReward)
                return true;
        return false;
    };
    EXPECT_TRUE(players.Until(rewarded)) << "the reward's money";
}

TEST_F(TaskE2E, AnActivityACenterScriptEnablesReachesThePlayersOnlineAndLater) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("tca"));
    a.KeepMessages(true);
    ASSERT_TRUE(players.Enter(a, e2e::Unique("tcr"))) << a.Error();
    ASSERT_TRUE(players.Until([&] { return !Task(a, 0).empty(); }));
    EXPECT_FALSE(HasActivity(a, kActivity));
    ASSERT_TRUE(players.Run(a, "call E2EEnable " + std::to_string(kActivity))) << a.Error();
    EXPECT_TRUE(players.Until([&] { return HasActivity(a, kActivity); })) << "kind 12 (2, 1)";

    bot::SBot& b = players.New(e2e::Unique("tcb"));
    b.KeepMessages(true);
    ASSERT_TRUE(players.Enter(b, e2e::Unique("tcs"))) << b.Error();
    EXPECT_TRUE(players.Until([&] { return HasActivity(b, kActivity); })) << "told at its login";
}

}  // namespace
