// A player's NPC dialogue (the windows the dialogue scripts fill, the answers, the NPC talked to)
// and the world's global task agent (the shared values and the enabled activities).
#include "task/zor_wplayerdialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "player/tests/zor_oneplayer.h"
#include "server/zor_centershrdata.h"
#include "server/zor_scriptapi.h"
#include "server/zor_servercore.h"
#include "task/zor_worldglobaltaskagentmgr.h"

namespace {

// The fixture runs the player's dialogue against stub scripts: a test sets Results to choose what
// DoDialogue returns, then reads Calls or Answer to see whether and how the scripts were called,
// and TakeSent for what reached the client.
class DialogueTest : public playertest::OnePlayer {
protected:
    void SetUp() override {
        OnePlayer::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // lines below would run on a half-built world.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_Core.UseCompressorAndScript("dialogue"));
        // ProcessResp below calls p:GetSvrUIState():OpenDialogue, which needs these bindings
        // registered in the script state.
        ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
        // unpack turns Results into separate return values, so a test changes the result count
        // just by assigning a new table. The answer "next" opens dialogue id + 1 while the
        // previous answer is still being processed.
        ASSERT_TRUE(SGetScriptEnv()->DoString(R"(
            Calls = 0
            Results = {1, {"a", "b", [4] = "d"}}
            DiagEnv = {}
            function DiagEnv.DoDialogue(p, id, key) Calls = Calls + 1 return unpack(Results) end
            function DiagEnv.ProcessResp(p, id, key, input)
                Answer = id .. " " .. key .. " " .. input
                if input == "next" then p:GetSvrUIState():OpenDialogue(id + 1, key) end
            end
        )"));
        m_P->connection.sent.clear();
    }
    SWPlayerDialogue& Dlg() { return Player().GetDialogue(); }
    // Returns -1 when the global is missing. Restoring the stack top drops the value GetGlobal
    // pushed, so repeated reads do not grow the script stack.
    int Number(const char* global) {
        IScriptEnv* env = SGetScriptEnv();
        const int top = env->GetTopIdx();
        int v = -1;
        if (env->GetGlobal(global, 0, nullptr)) env->ToVal(-1, v);
        env->SetTopIdx(top);
        return v;
    }
    // A missing global and an empty one both read as "".
    std::string Text(const char* global) {
        IScriptEnv* env = SGetScriptEnv();
        const int top = env->GetTopIdx();
        std::string v;
        if (env->GetGlobal(global, 0, nullptr)) env->ToVal(-1, v);
        env->SetTopIdx(top);
        return v;
    }
    // Swapping empties the connection's list, so each call sees only what was sent since the last
    // one.
    std::vector<std::string> TakeSent() {
        std::vector<std::string> sent;
        sent.swap(m_P->connection.sent);
        return sent;
    }
};

// The expected bytes: two fixed bytes, the id as four bytes in host order, four zero bytes, then
// each text with its terminating NUL. The first text is the key and the rest are options, so
// Window(7, {"k", "a", "b"}) is 10 + 6 = 16 bytes.
std::string Window(uint32_t id, const std::vector<std::string>& texts) {
    std::string m = std::string("\x7f\x03", 2) + std::string(reinterpret_cast<const char*>(&id), 4) +
                    std::string(4, '\0');
    for (const std::string& t : texts) m += t + '\0';
    return m;
}

TEST_F(DialogueTest, TheWindowCarriesTheOptionsUpToTheFirstGap) {
    SWPlayerSvrUIState& ui = Player().GetSvrUIState();
    ui.OpenDialogue(7, "k");
    EXPECT_EQ(TakeSent(), std::vector<std::string>{Window(7, {"k", "a", "b"})}) << "options 1, 2 and 4: two";
    ui.OpenDialogue(7, "k");
    EXPECT_EQ(Number("Calls"), 1) << "the same dialogue again calls nothing";
    EXPECT_TRUE(TakeSent().empty());
    struct Case {
        const char* results;
        bool sent;
        std::vector<std::string> texts;
    } cases[] = {
        {"Results = {1}", true, {"k2"}},
        {"Results = {1, {'x'}, 3}", true, {"k2"}},              // three results: no options
        {"Results = {'one'}", false, {}},                       // result 0 no integer
        {"Results = {1, {string.rep('o', 2048)}}", false, {}},  // beyond 2058 bytes
    };
    // Each case takes a new id, because reopening the current dialogue would not call the script.
    // The variable open follows the last window sent: ids 8 and 9 are sent, 10 and 11 are not, so
    // it ends at 9. The oversized case would need 10 + 3 + 2049 = 2062 bytes.
    uint32_t id = 8, open = 7;
    for (const Case& c : cases) {
        ASSERT_TRUE(SGetScriptEnv()->DoString(c.results));
        ui.OpenDialogue(id, "k2");
        const std::vector<std::string> sent = TakeSent();
        EXPECT_EQ(sent.size(), c.sent ? 1u : 0u) << c.results;
        if (c.sent && !sent.empty()) {
            EXPECT_EQ(sent[0], Window(id, c.texts)) << c.results;
        }
        if (c.sent) open = id;
        EXPECT_EQ(Dlg().GetCurDialogueId(), open) << c.results << ": a window not sent changes nothing";
        ++id;
    }
}

TEST_F(DialogueTest, AnswersGoToTheScriptsAndCloseUnlessANextDialogueOpens) {
    SWPlayerSvrUIState& ui = Player().GetSvrUIState();
    ui.OpenDialogue(3, "k");
    Dlg().ProcessInput("next");
    EXPECT_EQ(Text("Answer"), "3 k next");
    EXPECT_EQ(ui.GetCurUIType(), uint32_t(player_svr_ui_dialogue)) << "the next dialogue keeps the window";
    EXPECT_EQ(Dlg().GetCurDialogueId(), 4u);
    Dlg().ProcessInput("1");
    EXPECT_EQ(Text("Answer"), "4 k 1");
    EXPECT_EQ(ui.GetCurUIType(), uint32_t(player_svr_ui_invalid));
    // After a say window no keyed dialogue is open: an answer does nothing.
    ui.OpenSayDialogue("hello");
    TakeSent();
    // Answer still holds "4 k 1" here; clearing it lets the empty string prove, here and after the
    // bad inputs below, that ProcessResp was not called.
    ASSERT_TRUE(SGetScriptEnv()->DoString("Answer = ''"));
    Dlg().ProcessInput("1");
    EXPECT_EQ(Text("Answer"), "");
    // In the activity window only a plain number reaches the gift list.
    ui.Open(player_svr_ui_activity);
    for (const char* bad : {"-1", " 1", "1x", "0", "9999999999"}) Dlg().ProcessInput(bad);
    EXPECT_EQ(Text("Answer"), "");
}

TEST_F(DialogueTest, TheNpcStaysWithinFiveHundredTwelveUnits) {
    SNpc* body = m_P->body;
    SNpc* npc = Make(12, 1);  // the sample's smith
    ASSERT_NE(npc, nullptr);
    Place(npc, m_Map, {1000, 100, 0});
    Dlg().RegDialogueNpc(npc->GetIndex());
    ASSERT_EQ(Dlg().GetCurDialogueNpc(), npc);
    // Both stand at y 100 and z 0, so the distance is the x difference alone: x 488 is 512 away
    // and still inside, x 487 is 513 and outside. The test calls OnMove itself after each SetPos
    // to have the distance checked.
    body->SetPos({1000 - 512, 100, 0});
    Dlg().OnMove();
    EXPECT_EQ(Dlg().GetCurDialogueNpc(), npc) << "512 units";
    body->SetPos({1000 - 513, 100, 0});
    Dlg().OnMove();
    EXPECT_EQ(Dlg().GetCurDialogueNpc(), nullptr) << "513 units";
}

TEST_F(DialogueTest, TheGlobalTaskAgentKeepsItsSlotsAndItsActivities) {
    SWorldGlobalTaskAgentMgr agent;
    ASSERT_TRUE(agent.Init());
    // The flag starts at 0 so that the checks below can tell a refused write (slot 501) from an
    // accepted one (slot 1, even with the value 0).
    SChgCenterComShrData(kCShrGlobalTaskChanged, 0);
    EXPECT_EQ(agent.GetTaskVal(0), 0);
    EXPECT_EQ(agent.GetTaskVal(501), 0);
    agent.ChgTaskVal(501, 7);
    EXPECT_EQ(SGetCenterComShrData(kCShrGlobalTaskChanged), 0);
    agent.ChgTaskVal(1, 0);
    EXPECT_EQ(SGetCenterComShrData(kCShrGlobalTaskChanged), 1);
    // The signed and unsigned accessors share one slot: 4000000000 reads back as -294967296
    // through the signed one. Slot 257 is out of range, so its write is dropped and it reads 0.
    agent.ChgTmpTaskUVal(3, 4000000000u);
    EXPECT_EQ(agent.GetTmpTaskUVal(3), 4000000000u);
    EXPECT_EQ(agent.GetTmpTaskVal(3), int32_t(4000000000u));
    agent.ChgTmpTaskVal(257, 1);
    EXPECT_EQ(agent.GetTmpTaskVal(257), 0);
    ASSERT_TRUE(
        SGetScriptEnv()->DoString("TaskEnv = {} Enabled = '' function TaskEnv.SetTaskEnabled(t, e) Enabled = "
                                  "Enabled .. t .. '=' .. e .. ' ' end"));
    agent.ChgTaskEnbaled(1, 1);  // a main task, not an activity
    EXPECT_TRUE(agent.GetEnabledTasks().empty());
    EXPECT_EQ(Text("Enabled"), "") << "not even the script hears of it";
    // Enabling twice keeps one entry in the list, yet the script is told both times.
    agent.ChgTaskEnbaled(2, 1);
    agent.ChgTaskEnbaled(2, 1);
    EXPECT_EQ(agent.GetEnabledTasks().size(), 1u);
    EXPECT_EQ(Text("Enabled"), "2=1 2=1 ");
    agent.ChgTaskEnbaled(2, 0);
    EXPECT_TRUE(agent.GetEnabledTasks().empty());
    // Enabled once more so that Unit has an entry to clear.
    agent.ChgTaskEnbaled(2, 1);
    agent.Unit();
    EXPECT_TRUE(agent.GetEnabledTasks().empty());
    // These values live in the center's shared data and not in the agent, so the test sets the
    // flag and index 514 back to 0 itself.
    SChgCenterComShrData(kCShrGlobalTaskChanged, 0);
    SChgCenterComShrData(3 + 511, 0);
}

}  // namespace
