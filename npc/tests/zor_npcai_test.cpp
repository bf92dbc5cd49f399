// The AI core on a wolf of the sample map: the rhythm of timers and thinking phased by the
// actor's id, the timers' conversion and states, the script data slots, the event queue,
// revives held back during an instance's movie, the callbacks an AI of type 0 still raises,
// and the bound script methods with their errors.
#include "npc/zor_npcai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "npc/tests/zor_npcaicoreworld.h"

namespace {

using aitest::NpcAICoreWorld;

constexpr uint32_t kId = 7;

class NpcAITest : public NpcAICoreWorld {
protected:
    void SetUp() override {
        NpcAICoreWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Wolf->SetId(kId);
    }
    SNpcAI& Wolf() { return AI(m_Wolf); }
};

// Timers are checked and the AI thinks on the ticks whose remainder meets the id's: every 10
// and 20 ticks, or 2 and 6 with the fast rhythm; milliseconds become checks of the timer's rate.
TEST_F(NpcAITest, TimersFireOnThePhasedTicks) {
    struct Case {
        const char* what;
        bool fastRhythm;
        int ms;
        unsigned fastTimer;
        int ticks;
        std::vector<int> fired;
    };
    const std::vector<Case> cases = {
        {"a think timer of one check: the slow thinks", false, 1000, 0, 50, {7, 27, 47}},
        {"a think timer of one check: the fast thinks", true, 333, 0, 20, {1, 7, 13, 19}},
        {"1000 ms with the fast rhythm: every third think", true, 1000, 0, 55, {13, 31, 49}},
        {"50 ms fast timer without the fast rhythm: raised to 1 check", false, 50, 1, 40, {7, 17, 27, 37}},
        {"a fast timer with the fast rhythm: every 2 ticks", true, 100, 1, 8, {1, 3, 5, 7}},
        {"0 ms: never", false, 0, 0, 50, {}},
    };
    for (const Case& c : cases) {
        Wolf().Init(m_Wolf->GetIndex());
        Wolf().SetAIType(1);
        Wolf().SetAICfgs(kAICfgFastRhythm, c.fastRhythm ? 1 : 0);
        Wolf().SetTimer(0, c.ms, 5, c.fastTimer);
        EXPECT_EQ(TicksWithCalls(Wolf(), c.ticks), c.fired) << c.what;
    }
    Wolf().Init(m_Wolf->GetIndex());
    Wolf().SetAIType(1);
    Wolf().SetTimer(0, 1000, 5, 0);
    Calls();
    for (int t = 0; t < 7; ++t) Wolf().Active20FPS();
    EXPECT_EQ(Calls(), std::vector<std::string>{"OnTimeTrigger:5"});
}

// A paused timer ignores its trigger until it is switched on, which restarts its countdown; a
// running timer is not restarted; sleep holds the countdown; the wait time follows the checks.
TEST_F(NpcAITest, TimerStates) {
    SNpcAI& ai = Wolf();
    ai.SetTimer(1, 3000, 9, 0);               // 3 slow thinks
    EXPECT_EQ(ai.GetTimerWaitTime(1), 1000);  // nothing elapsed counts as one check
    ai.SetTimerEnable(1, 0);
    ai.TriggerTimer(1);
    EXPECT_EQ(ai.GetTimerWaitTime(1), INT_MAX);
    EXPECT_EQ(TicksWithCalls(ai, 60), std::vector<int>{});
    ai.SetTimerEnable(1, 1);
    EXPECT_EQ(TicksWithCalls(ai, 60), std::vector<int>{47});
    ai.SetTimerEnable(1, 1);  // running: keeps its countdown
    EXPECT_EQ(TicksWithCalls(ai, 60), std::vector<int>{47});
    ai.TriggerTimer(1);
    EXPECT_EQ(TicksWithCalls(ai, 20), std::vector<int>{7});
    ai.SetTimerSleepTime(1, 2000);
    EXPECT_EQ(TicksWithCalls(ai, 100), std::vector<int>{87});
    ai.SetTimerInterval(1, 1000);
    EXPECT_EQ(TicksWithCalls(ai, 20), std::vector<int>{7});
    ai.ClearTimer(1);
    EXPECT_EQ(ai.GetTimerWaitTime(1), INT_MAX);
    ai.SetTimer(2, 1000, 0, 0);  // id 0 never fires
    EXPECT_EQ(TicksWithCalls(ai, 40), std::vector<int>{});
}

// Slots and timers outside their ranges are ignored by setters and read as the empty value;
// random draws use the actor's seed.
TEST_F(NpcAITest, DataSlots) {
    SNpcAI& ai = Wolf();
    SNpc* body = m_Me->body;
    for (int i : {-1, 16}) {
        ai.SetAIIntData(i, 5);
        ai.ModAIIntData(i, 5);
        EXPECT_EQ(ai.GetAIIntData(i), 0) << i;
    }
    ai.SetAIIntData(15, -3);
    ai.ModAIIntData(15, 1);
    EXPECT_EQ(ai.GetAIIntData(15), -2);
    EXPECT_EQ(ai.GetAIUIntData(15), 0xFFFFFFFEu);
    ai.SetNpcAIIntData(nullptr, 0, 1);
    ai.SetNpcAIIntData(body, 0, 1);  // the body has no AI
    EXPECT_EQ(AI(body).GetAIIntData(0), 0);
    AI(body).ModNpcAIIntData(m_Wolf, 0, 4);
    EXPECT_EQ(ai.GetAIIntData(0), 4);
    for (int i = 0; i < 8; ++i) ai.SetAINpcData(i, body);
    ai.SetAINpcData(8, body);
    EXPECT_EQ(ai.GetAINpcData(8), nullptr);
    EXPECT_EQ(ai.GetAINpcData(-1), nullptr);
    ai.ClearAllAINpcData();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ai.GetAINpcData(i), i >= 6 ? body : nullptr) << i;
    ai.SetAINpcData(7, nullptr);
    EXPECT_EQ(ai.GetAINpcData(7), nullptr);
    ai.SetAIStrData(1, "hold");
    ai.SetAIStrData(2, "lost");
    EXPECT_STREQ(ai.GetAIStrData(1), "hold");
    EXPECT_STREQ(ai.GetAIStrData(2), "");
    for (int i : {-1, 5}) {
        ai.SetTimer(i, 1000, 3, 0);
        ai.TriggerTimer(i);
        EXPECT_EQ(ai.GetTimerWaitTime(i), INT_MAX) << i;
    }
    ai.ClearAllAINumData();
    EXPECT_EQ(ai.GetAIIntData(15), 0);
    EXPECT_EQ(ai.GetAIParam(40), 0);
    EXPECT_EQ(ai.GetAIParam(0), 0);  // the sample wolf's parameters
    // Draws with the actor's seed stay in range; the sure and the impossible chance hold.
    EXPECT_EQ(ai.Rand(0), 0);
    for (int i = 0; i < 50; ++i) {
        const int r = ai.Rand(10);
        EXPECT_TRUE(r >= 0 && r < 10) << r;
    }
    EXPECT_EQ(ai.RandPercent(100), 1);
    EXPECT_EQ(ai.RandPercent(0), 0);
}

// Events are delivered in queue order at the next think, a sender gone reads nil, and what a
// callback queues during the pass is dropped with the queue; a dead actor refuses them with 0x8.
TEST_F(NpcAITest, EventsInQueueOrder) {
    SNpcAI& ai = Wolf();
    SNpc* other = MakeWolf(m_Map, {3200, 3000, 0});
    ASSERT_NE(other, nullptr);
    ai.RecvInterActEvent(m_Me->body, 1, 2, 3, 4, 5);
    ai.RecvInterActEvent(other, 6, 7, 8, 9, 10);
    ai.RecvInterActEvent(nullptr, 0, 0, 0, 0, 0);
    Run("NpcAi.OnRecvInterAct = function(self, t, npc, from, a) Calls[#Calls + 1] = 'ev:' .. a; "
        "npc:SendInterActEvent(npc, 99) end");
    const std::string body = Id(m_Me->body);
    ai.ProcessAIEvent();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ev:1", "ev:6"}));
    ai.ProcessAIEvent();
    EXPECT_EQ(Calls(), std::vector<std::string>{});
    ASSERT_TRUE(Run(aitest::kRecorder));
    ai.RecvInterActEvent(other, 1, 0, 0, 0, 0);
    Release(other->GetIndex());
    ai.ProcessAIEvent();
    EXPECT_EQ(Calls(), std::vector<std::string>{"OnRecvInterAct:nil,1,0,0,0,0"});
    ai.SetAICfgs(kAICfgNoEventWhenDead, 1);
    m_Wolf->KillSelf(nullptr);
    Calls();
    ai.RecvInterActEvent(m_Me->body, 1, 2, 3, 4, 5);
    ai.ProcessAIEvent();
    EXPECT_EQ(Calls(), std::vector<std::string>{});
    ai.SetAICfgs(kAICfgNoEventWhenDead, 0);
    ai.RecvInterActEvent(m_Me->body, 1, 2, 3, 4, 5);
    ai.ProcessAIEvent();
    EXPECT_EQ(Calls(), std::vector<std::string>{"OnRecvInterAct:" + body + ",1,2,3,4,5"});
}

// A revive in an instance in play is held while its movie plays: the AI stops ticking, and the
// first 1 Hz step after the movie restores it and raises "OnRevive".
TEST_F(NpcAITest, ReviveHeldInAMovie) {
    SNpcAI& ai = Wolf();
    ai.SetAIIntData(3, 9);
    ai.SetTimer(0, 1000, 5, 0);
    ai.OnRevive();
    EXPECT_EQ(Calls(), std::vector<std::string>{"OnRevive:"});
    EXPECT_EQ(ai.GetAIIntData(3), 0);
    EXPECT_EQ(ai.GetTimerWaitTime(0), INT_MAX);

    SMap* keep = AddMap(aitest::kHollowKeep, 1, 1);
    SNpc* guard = MakeWolf(keep, {3000, 3000, 0});
    ASSERT_NE(guard, nullptr);
    ASSERT_TRUE(keep->IsGamingInstance());
    keep->PlaySceneMovie(1);
    ASSERT_EQ(keep->IsPlayingMovie(), 1);
    SNpcAI& held = AI(guard);
    held.SetAIIntData(3, 9);
    held.OnRevive();
    EXPECT_FALSE(held.CanTick());
    held.SetTimer(0, 1000, 5, 0);
    EXPECT_EQ(TicksWithCalls(held, 60), std::vector<int>{});
    held.TimeTrigger1FPS();
    EXPECT_EQ(Calls(), std::vector<std::string>{});
    keep->StopSceneMovie();
    Calls();
    held.TimeTrigger1FPS();
    EXPECT_EQ(Calls(), std::vector<std::string>{"OnRevive:"});
    EXPECT_TRUE(held.CanTick());
    EXPECT_EQ(held.GetAIIntData(3), 0);
}

// With AI type 0 nothing runs on the steps and the callbacks of the type-checked events stay
// silent; the others are raised whatever the type.
TEST_F(NpcAITest, AITypeZero) {
    SNpcAI& ai = Wolf();
    const int player = m_Me->player->GetIndex();
    const std::string who = "#" + std::to_string(m_Me->player->GetID());
    struct Case {
        std::string callback;
        std::function<void()> raise;
        bool withoutAI;
    };
    const std::vector<Case> cases = {
        {"OnStrengthEmpty:", [&] { ai.OnStrengthEmpty(); }, true},
        {"OnDialgued:" + who, [&] { ai.OnDialgued(player); }, true},
        {"OnLanded:666", [&] { ai.OnLanded(2); }, true},
        {"OnRecvInterAct:nil,1,2,3,4,5", [&] { ai.OnRecvInterActEvent(nullptr, 1, 2, 3, 4, 5); }, true},
        {"OnDlgCancel:" + who, [&] { ai.OnDlgCancel(player); }, false},
        {"OnHurtEnd:1,2,3", [&] { ai.OnHurtEnd(1, 2, 3); }, false},
        {"OnMinistunHurt:nil,1", [&] { ai.OnMinistunHurt(nullptr, 1); }, false},
        {"OnDeath:nil", [&] { ai.OnDeath(nullptr); }, false},
        {"OnRevive:", [&] { ai.OnRevive(); }, false},
    };
    for (unsigned type : {1u, 0u}) {
        ai.SetAIType(type);
        for (const Case& c : cases) {
            c.raise();
            const bool raised = type != 0 || c.withoutAI;
            EXPECT_EQ(Calls(), raised ? std::vector<std::string>{c.callback} : std::vector<std::string>{})
                << c.callback << " type " << type;
        }
    }
    ai.SetTimer(0, 1000, 5, 0);
    ai.SetTimer(1, 50, 6, 1);
    EXPECT_EQ(TicksWithCalls(ai, 60), std::vector<int>{});
    ai.SetAIType(70000);  // out of range: kept
    EXPECT_EQ(ai.GetAIType(), 0u);
}

// A failing callback is reported and skipped: the timer goes on firing at the next thinks.
TEST_F(NpcAITest, FailingCallbackIgnored) {
    Run("Fails = 0 NpcAi.OnTimeTrigger = function() Fails = Fails + 1 error('boom') end");
    Wolf().SetTimer(0, 1000, 5, 0);
    Wolf().RecvInterActEvent(m_Me->body, 1, 0, 0, 0, 0);
    for (int t = 0; t < 47; ++t) Wolf().Active20FPS();
    EXPECT_EQ(Eval("Fails"), "3");
    EXPECT_EQ(Calls(), std::vector<std::string>{"OnRecvInterAct:" + Id(m_Me->body) + ",1,0,0,0,0"});
}

// The bound methods through the script state: results, ignored bad slots and nil actors, and
// the errors of wrong argument types (after the chunk's position).
TEST_F(NpcAITest, ScriptMethods) {
    SScriptSetGlobalObj(SGetScriptEnv()->GetState(), "Wolf", m_Wolf, "SNpc");
    SScriptSetGlobalObj(SGetScriptEnv()->GetState(), "Body", m_Me->body, "SNpc");
    struct Case {
        const char* lua;
        const char* result;
    };
    const std::vector<Case> cases = {
        {"ai:GetAIType()", "1"},
        {"ai:IsEnabled()", "1"},
        {"(function() ai:SetAIIntData(2, 41) ai:ModAIIntData(2, 1) return ai:GetAIIntData(2) end)()", "42"},
        {"(function() ai:SetAIIntData(99, 1) return ai:GetAIIntData(99) end)()", "0"},
        {"(function() ai:SetNpcAIIntData(nil, 0, 1) return ai:GetAIIntData(0) end)()", "0"},
        {"(function() ai:SetAINpcData(1, Body) return ai:GetAINpcData(1):GetID() end)()", "BODY"},
        {"(function() ai:SetAINpcData(1, nil) return tostring(ai:GetAINpcData(1)) end)()", "nil"},
        {"tostring(ai:GetAINpcData(9))", "nil"},
        {"(function() ai:SetAIStrData(0, 'x') return ai:GetAIStrData(0) .. ai:GetAIStrData(3) end)()", "x"},
        {"(function() ai:SetTimer(0, 1000, 5) return ai:GetTimerWaitTime(0) end)()", "1000"},
        {"ai:GetTimerWaitTime(7)", "2147483647"},
        {"(function() ai:SetIsRuntoSpawnPos(0) return ai:GetIsRuntoSpawnPos() end)()", "0"},
        {"select(2, pcall(function() ai:SetTimer('x', 1000, 5) end))", "error in function 'SetTimer'."},
        {"select(2, pcall(function() ai:SetTimer(0) end))", "error in function 'SetTimer'."},
        {"select(2, pcall(function() ai:SetAINpcData(0, 5) end))", "error in function 'SetAINpcData'."},
        {"select(2, pcall(function() ai.GetAIType(Wolf) end))", "error in function 'GetAIType'."},
    };
    Run("ai = Wolf:GetAICtrl()");
    const std::string body = std::to_string(m_Me->body->GetId());
    for (const Case& c : cases) {
        const std::string want = std::string(c.result) == "BODY" ? body : c.result;
        const std::string got = Eval(c.lua);
        if (want.rfind("error in", 0) == 0)
            EXPECT_NE(got.find(want), std::string::npos) << c.lua << ": " << got;
        else
            EXPECT_EQ(got, want) << c.lua;
    }
}

// The wolf's template row with AI columns of its own.
class NpcAITemplateTest : public NpcAICoreWorld {
protected:
    void SetUp() override {
        ASSERT_TRUE(zortest::SetTabCells(
            "./settings/npc/npctemplate.txt", std::to_string(aitest::kWolf),
            {{"npcta_aitype", "4"}, {"npcta_server_aiflags", "32"}, {"npcta_ai_param_3", "77"}}));
        NpcAICoreWorld::SetUp();
    }
};

// An actor takes its AI type, flags and parameters from its template row; a missing row is
// refused and changes nothing.
TEST_F(NpcAITemplateTest, SetUpFromTheTemplate) {
    SNpc* wolf = Make(aitest::kWolf);
    ASSERT_NE(wolf, nullptr);
    SNpcAI& ai = AI(wolf);
    EXPECT_EQ(ai.GetAIType(), 4u);
    EXPECT_EQ(ai.GetAICfgs(), kAICfgFastRhythm);
    EXPECT_EQ(ai.GetActFPS(), ZOR_NPC_AI_FPS);
    EXPECT_EQ(ai.GetAIParam(3), 77);
    EXPECT_EQ(ai.GetAIParam(4), 0);
    EXPECT_EQ(ai.LoadFromTemplate(9999, 1, 0), 0);
    EXPECT_EQ(ai.GetAICfgs(), kAICfgFastRhythm);
    EXPECT_EQ(AI(m_Me->body).GetAIType(), 0u);
}

}  // namespace
