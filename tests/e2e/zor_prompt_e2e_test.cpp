// The test client at its prompt, as a person uses it (zorbot with its input and output on
// pipes): an idle player stays in the game through the client's keep-alive, while one that
// sends nothing is kicked for idling and the server logs the kick with the role and the reason.
// The idle kick's times are scaled down in the server's start-up file (online 4 s, silent 2 s
// instead of 150 s and 30 s), so that the idle bot outlasts them several times over.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/zor_testfile.h"
#include "zor_botplayers.h"
#include "zor_prompt.h"

namespace {

constexpr uint32_t kStepMs = 20000;

using PromptE2E = e2e::SBotTest;

TEST_F(PromptE2E, AnIdleBotAtThePromptStaysOnlineWhileASilentOneIsKicked) {
    if (!e2e::NeedDb()) GTEST_SKIP();
    run.Set("Net", "IdleOnline", "4");
    run.Set("Net", "IdleSilent", "2");
    run.WriteIni();
    ASSERT_TRUE(Start());
    const std::string idle = e2e::Unique("pia"), silent = e2e::Unique("pis");
    e2e::SPrompt a({"--account", idle, "--password", "pw", "--version", "1.0", "--keepalive", "500"},
                   run.Port());
    e2e::SPrompt b({"--account", silent, "--password", "pw", "--version", "1.0", "--keepalive", "0"},
                   run.Port());
    ASSERT_TRUE(a.Started() && b.Started());
    for (e2e::SPrompt* p : {&a, &b}) {
        ASSERT_TRUE(p->Send("login"));
        ASSERT_TRUE(p->Send("create " + std::string(p == &a ? idle : silent) + " 0 1"));
        ASSERT_TRUE(p->WaitFor("the world sent everything about you", kStepMs)) << p->Output();
    }
    // The silent one goes once it has been online and silent long enough, with the reason.
    EXPECT_TRUE(b.WaitFor("kicked: reason 1, idle", kStepMs)) << b.Output();
    EXPECT_TRUE(b.WaitFor("connection closed", kStepMs)) << b.Output();
    EXPECT_TRUE(run.WaitForText("svrrunnig.log", silent + " Kick reason:1 idle", kStepMs));
    // The idle one, as old, waits on (a step that sends nothing itself) and still answers.
    ASSERT_TRUE(a.Send("wait 5000;where"));
    EXPECT_TRUE(a.WaitFor("you stand at", kStepMs)) << a.Output();
    EXPECT_EQ(a.Output().find("kicked"), std::string::npos) << a.Output();
    EXPECT_EQ(zortest::ReadFile(run.Path("svrrunnig.log")).find(idle + " Kick reason:1"), std::string::npos);
    EXPECT_EQ(a.Close(kStepMs), 0);
}

}  // namespace
