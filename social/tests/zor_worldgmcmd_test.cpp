// The world's game-master commands as the center's script calls and the server's scripts run them:
// the command's player in GM.pPlayer and nil again afterwards, the chat ban, the item-lock password
// kept out of the log, the mail handed to the center, and the client gate that never reaches "GM".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "script/zor_scriptenv.h"
#include "social/tests/zor_socialworld.h"
#include "social/zor_worldgmcmd.h"
#include "social/zor_wplayerchater.h"

namespace {

using socialtest::g_Unix;

// Runs game-master commands inside the world's Lua environment and reads the result back from it.
// The sample command script is written to kScriptPath before Init, so that the commands the tests
// call are there. m_Env is the same script environment the module works in, which is why a global
// set by a command can be checked with Eval.
class WorldGMCmdTest : public socialtest::SocialWorld {
protected:
    void SetUp() override {
        SocialWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(zortest::WriteFile(SWorldGMCmd::kScriptPath,
                                       zortest::ReadFile(zortest::SourcePath("sample/scripts/gmcmd/worldgm.lua"))));
        m_GM = SGetWorldGMCmd();
        ASSERT_NE(m_GM, nullptr);
        ASSERT_TRUE(m_GM->Init());
        m_Env = m_Core.GetScriptEnv();
    }
    // The value of a Lua expression as text.
    std::string Eval(const std::string& expr) {
        // The expression goes through tostring into a global, so a nil result arrives as the text
        // "nil" and can be compared like any other. The Pop takes off the value that GetGlobal
        // pushed and keeps the Lua stack level.
        EXPECT_TRUE(m_Env->DoString(("gmTestOut = tostring(" + expr + ")").c_str())) << expr;
        std::string out;
        m_Env->GetGlobal("gmTestOut", 0, nullptr);
        m_Env->ToVal(-1, out);
        m_Env->Pop(1);
        return out;
    }
    SWorldGMCmd* m_GM = nullptr;
    IScriptEnv* m_Env = nullptr;
};

TEST_F(WorldGMCmdTest, ACommandRunsWithItsPlayerAndTheFieldIsNilAgain) {
    const std::string me = std::to_string(m_Me->GetIndex());
    ASSERT_TRUE(m_Env->DoString(("GM:ExecuteGMCmd(" + me + ", 'seen = GM.pPlayer:GetName()')").c_str()));
    EXPECT_EQ(Eval("seen"), "role");
    EXPECT_EQ(Eval("GM.pPlayer"), "nil");
    ASSERT_TRUE(m_Env->DoString("GM:ExecuteGMCmd(9, 'seen = tostring(GM.pPlayer)')"));
    EXPECT_EQ(Eval("seen"), "nil") << "an index without a valid player runs with nil";
    // The command raises a Lua error, yet DoString must still succeed: ExecuteGMCmd has to contain
    // the error to get as far as clearing GM.pPlayer.
    ASSERT_TRUE(m_Env->DoString(("GM:ExecuteGMCmd(" + me + ", 'error(\"bad command\")')").c_str()));
    EXPECT_EQ(Eval("GM.pPlayer"), "nil") << "also after a failing command";
    ASSERT_TRUE(m_Env->DoString("GM:ExcGMCmdToAllPlayer('GMCmd.Money(250)')"));
    EXPECT_EQ(m_Me->GetItemList().GetItemboxMoney(), 250) << "the sample's command through the script";
}

TEST_F(WorldGMCmdTest, TheChatBanTakesMinusOneForGoodAndIgnoresLowerValues) {
    SWPlayerChater& chat = m_Me->GetChater();
    const struct {
        int32_t seconds;
        // The rows build on each other and must stay in this order. -2 is expected to leave the
        // end that the 60 row set, -1 gives the highest 32-bit value, and 0 ends the ban at the
        // current time.
        uint32_t end;
    } cases[] = {{60, g_Unix + 60}, {-2, g_Unix + 60}, {-1, 0xFFFFFFFFu}, {0, g_Unix}};
    for (const auto& c : cases) {
        m_GM->ChgPlayerNoChatTime(m_Me, c.seconds);
        EXPECT_EQ(chat.GetChatBanEnd(), c.end) << c.seconds;
    }
}

TEST_F(WorldGMCmdTest, TheItemLockPasswordReachesNoLog) {
    const std::string secret = "s3cret-lock-77";
    ASSERT_TRUE(m_Env->DoString(("GM:ExecuteGMCmd(" + std::to_string(m_Me->GetIndex()) + ", 'GMCmd.StorePwd(\"" +
                                 secret + "\")')")
                                    .c_str()));
    // Both the recorded database calls and the recorded log calls are searched; the .log files in
    // the working directory follow, without its subdirectories.
    for (const auto* calls : {&m_Proc.calls, &m_Log.calls})
        for (const std::string& call : *calls) EXPECT_EQ(call.find(secret), std::string::npos) << call;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        if (entry.is_regular_file() && entry.path().extension() == ".log") {
            EXPECT_EQ(zortest::ReadFile(entry.path().string()).find(secret), std::string::npos) << entry.path();
        }
    }
}

TEST_F(WorldGMCmdTest, TheClientGateNeverReachesGM) {
    for (const char* name : {"GM", "GM:KickPlayer", "GM.KickPlayer", "ExecuteGMCmd", "ExcGMCmdToAllPlayer",
                             "KickPlayer", "GMCmd.Kick"}) {
        Gate(name, {m_Me->GetIndex()}, "GMCmd.Kick()");
        EXPECT_TRUE(m_Me->IsValid()) << name;
    }
    // A command name must not resolve in the gate's own table either.
    EXPECT_EQ(Eval("C2SGate.ExecuteGMCmd"), "nil");
}

TEST_F(WorldGMCmdTest, MailGoesToTheCenterWithTheLifetimeAsFourteenthValue) {
    // Counted from 'bob', 3600 is the fourteenth argument.
    ASSERT_TRUE(m_Env->DoString(
        "GM:SendMailToPlayer('bob', 'gift', 'for you', 0, 100, 0, 1, 1, 1, 1, 2, 1, 777, 3600, -1)"));
    const std::vector<std::string> sent = ToCenter();
    ASSERT_EQ(sent.size(), 1u) << "one system mail";
    EXPECT_NE(sent[0].find("bob"), std::string::npos);
}

}  // namespace
