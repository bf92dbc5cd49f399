// Atom operations of the wolf's AI, stepped by calling the think step's atom pass directly:
// set-ups that fail or have nothing to do report one think step later, turns finish on the
// facing they aimed at, time limits end or hold back a result, and each id is reported once.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "npc/tests/zor_motionwriter.h"
#include "npc/tests/zor_npcaiopworld.h"
#include "npc/zor_npcaicall.h"

namespace {

using npcaitest::NpcAIOpWorld;

class NpcAIAtomTest : public NpcAIOpWorld {
protected:
    static void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

// Whatever a set-up decides at once is reported by the next think step, exactly once, and
// leaves no operation running; an operation id of 0 is never reported.
TEST_F(NpcAIAtomTest, SetUpResultsAreReportedOneThinkStepLater) {
    SNpc* body = &Body();
    struct Case {
        const char* what;
        std::function<void(SNpcAI&)> setUp;
        const char* told;
    } cases[] = {
        {"mode 0, threshold 0: already done", [&](SNpcAI& ai) { ai.AtomTurnToNpc(5, body, 0, 0); },
         "end 5 1 1;"},
        {"a turn to nil", [](SNpcAI& ai) { ai.AtomTurnToNpc(6, nullptr, 1, 0); }, "end 6 0 0;"},
        {"a run of distance 0", [](SNpcAI& ai) { ai.AtomRunDist(7, 0, 0); }, "end 7 1 1;"},
        {"a run to a negative x", [](SNpcAI& ai) { ai.AtomRunDist(8, 180, 1000); }, "end 8 0 0;"},
        {"a random run of range 0", [](SNpcAI& ai) { ai.AtomRandRun(9, 0); }, "end 9 1 1;"},
        {"a run behind nil", [](SNpcAI& ai) { ai.AtomRunToBack(10, nullptr, 90); }, "end 10 0 0;"},
        {"a follow of nil", [](SNpcAI& ai) { ai.AtomRunToNpcFace(11, nullptr, -1, 0); }, "end 11 0 0;"},
        {"a formation without a leader", [](SNpcAI& ai) { ai.AtomFormationFollow(12, nullptr, 90, 200); },
         "end 12 0 0;"},
        {"a skill that does not exist",
         [&](SNpcAI& ai) { ai.AtomDoSkill(13, 9999, body, 1, 1, 0, 0, 0, 0, 0); }, "end 13 0 0;"},
        {"no casts", [&](SNpcAI& ai) { ai.AtomDoSkill(14, skilltest::kSlash, body, 1, 0, 0, 0, 0, 0, 0); },
         "end 14 0 0;"},
        {"wait mode 2", [&](SNpcAI& ai) { ai.AtomDoSkill(15, skilltest::kSlash, body, 1, 1, 0, 0, 0, 0, 2); },
         "end 15 0 0;"},
        {"a cast without a target", [](SNpcAI& ai) { ai.AtomDoSkill(16, 1, nullptr, 1, 1, 0, 0, 0, 0, 0); },
         "end 16 0 0;"},
        {"operation id 0", [](SNpcAI& ai) { ai.AtomTurnToNpc(0, nullptr, 1, 0); }, ""},
    };
    for (const Case& c : cases) {
        c.setUp(AI());
        EXPECT_EQ(Told(), "") << c.what << ": nothing at the set-up";
        AI().ProcessAtomOp();
        EXPECT_EQ(Told(), c.told) << c.what;
        EXPECT_EQ(AI().IsAtomOpRunning(), 0) << c.what;
        AI().ProcessAtomOp();
        EXPECT_EQ(Told(), "") << c.what << ": reported once";
    }
}

// A failed set-up ends the operation that was running, without a report of its own.
TEST_F(NpcAIAtomTest, AFailedSetUpReplacesTheRunningOperation) {
    AI().AtomTurnToNpc(1, &Body(), 1, 0);
    ASSERT_EQ(AI().IsAtomOpRunning(), 1);
    AI().AtomTurnToNpc(2, nullptr, 1, 0);
    AI().ProcessAtomOp();
    EXPECT_EQ(Told(), "end 2 0 0;");
    EXPECT_EQ(AI().IsAtomOpRunning(), 0);
}

// A turn aims at its goal and succeeds once the facing is there: the body stands west of the
// wolf, 90 degrees to the left is north. With SetAtomOpLmtTime(2000, 0, 1) the early success
// waits for the limit and is then reported as it was, not as the time-out's failure.
TEST_F(NpcAIAtomTest, TurnsSucceedOnTheirGoalAndWaitForTheLimitWhenAsked) {
    struct Case {
        const char* what;
        std::function<void(SNpcAI&)> setUp;
        uint32_t facing;
        bool hold;
    } cases[] = {
        {"toward the body", [&](SNpcAI& ai) { ai.AtomTurnToNpc(3, &Body(), 1, 0); }, 32768, false},
        {"by 90 degrees", [](SNpcAI& ai) { ai.AtomTurnByAngle(3, 90); }, 16384, false},
        {"toward the body, held to 2 s",
         [&](SNpcAI& ai) {
             ai.AtomTurnToNpc(3, &Body(), 1, 0);
             ai.SetAtomOpLmtTime(2000, 0, 1);
         },
         32768, true},
    };
    for (const Case& c : cases) {
        m_Wolf->Turn(0, 0, 1, 1);
        c.setUp(AI());
        EXPECT_EQ(AI().IsAtomOpRunning(), 1) << c.what;
        EXPECT_NEAR(int(m_Wolf->GetDir()), int(c.facing), 1) << c.what << ": the point aimed at is rounded";
        AI().ProcessAtomOp();
        if (c.hold) {
            EXPECT_EQ(Told(), "") << c.what << ": held back";
            EXPECT_EQ(AI().IsAtomOpRunning(), 1) << c.what;
            Sleep(2000);
            AI().ProcessAtomOp();
        }
        EXPECT_EQ(Told(), "end 3 1 1;") << c.what;
        EXPECT_EQ(AI().IsAtomOpRunning(), 0) << c.what;
        AI().SetAtomOpLmtTime(-1, 0, 0);
    }
}

// A follow with the default distance never ends by itself; its time limit ends it, with
// success when the limit counts as success. A leader that disappears ends it with 0.
TEST_F(NpcAIAtomTest, AnEndlessFollowEndsByItsTimeLimit) {
    SNpc* leader = MakeWolf({3000, 3000, 0});
    ASSERT_NE(leader, nullptr);
    struct Case {
        unsigned successOnTimeout;
        const char* told;
    } cases[] = {{1, "end 4 1 1;"}, {0, "end 4 0 0;"}};
    for (const Case& c : cases) {
        AI().AtomRunToNpcFace(4, leader, -1, 0);
        AI().SetAtomOpLmtTime(1000, c.successOnTimeout, 0);
        EXPECT_EQ(AI().IsAtomOpRunning(), 1) << c.successOnTimeout;
        AI().ProcessAtomOp();
        EXPECT_EQ(Told(), "") << c.successOnTimeout;
        Sleep(1000);
        AI().ProcessAtomOp();
        EXPECT_EQ(Told(), c.told) << c.successOnTimeout;
    }
    AI().AtomRunToNpcFace(4, leader, -1, 0);
    leader->SetDestroyPending();
    AI().ProcessAtomOp();
    EXPECT_EQ(Told(), "end 4 0 0;") << "the leader is gone";
}

// Slot 6, the current atom target, follows the target of each set-up while it holds a valid
// actor; scripts set and clear it.
TEST_F(NpcAIAtomTest, TheCurrentAtomTargetFollowsTheOperationsTarget) {
    SNpc* leader = MakeWolf({3000, 3000, 0});
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(AI().GetCurAtomTarget(), nullptr);
    AI().AtomRunToNpcFace(1, leader, -1, 0);
    EXPECT_EQ(AI().GetCurAtomTarget(), nullptr) << "an empty slot 6 stays empty";
    AI().SetCurAtomTarget(&Body());
    AI().AtomRunToNpcFace(1, leader, -1, 0);
    EXPECT_EQ(AI().GetCurAtomTarget(), leader);
    AI().SetCurAtomTarget(nullptr);
    EXPECT_EQ(AI().GetCurAtomTarget(), nullptr);
}

}  // namespace

// The wolf casts Slash with act 66: 20 frames, done on frame 12.
class NpcAIAtomCastTest : public NpcAIAtomTest {
protected:
    void SetUp() override {
        std::vector<std::vector<std::string>> names = {{"ani_name"}, {"1"}};
        for (int i = 0; i < 70; ++i) names.push_back({"a" + std::to_string(i)});
        zortest::WriteFile("./settings/npc/res/aniname.txt", cfgtest::Tab(names));
        std::vector<motiontest::SActDesc> acts;
        for (int id : {0, 3, 66})
            acts.push_back(motiontest::MakeAct("a" + std::to_string(id), id == 66 ? 20 : 4));
        acts.back().tail = {12 | 14u << 16};
        motiontest::SMotionFileDesc file;
        file.groups = {{"default", acts, {}}};
        const std::vector<uint8_t> bytes = motiontest::SWriteMotionFile(file);
        zortest::WriteFile("./settings/npc/motion/wolf.sct", std::string(bytes.begin(), bytes.end()));
        SetCell("settings/skill/skilltemplate.txt", int(skilltest::kSlash), "skill_attr_castacion", "0");
        NpcAIAtomTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(m_Wolf->GetSkillList().AddSkill(skilltest::kSlash, 2), 1);
        m_Wolf->SetMana(1000);
    }
};

// AtomDoSkill(op, Slash, body, exact, 3) casts three times, each once the last cast let it,
// and reports after the third: at its done frame with wait mode 1, once it no longer casts
// with wait mode 0.
TEST_F(NpcAIAtomCastTest, ACastOperationCastsItsCountAndWaitsAsAsked) {
    for (unsigned waitMode : {0u, 1u}) {
        m_Wolf->GetAction().ForceStand();
        Sent().clear();
        AI().AtomDoSkill(20, skilltest::kSlash, &Body(), 1, 3, 0, 0, 0, 0, waitMode);
        ASSERT_EQ(AI().IsAtomOpRunning(), 1) << waitMode;
        std::string told;
        bool castingAtReport = false;
        for (int step = 0; step < 400 && told.empty(); ++step) {
            m_Wolf->GetSkillList().ClearCoolDown(skilltest::kSlash);
            if (step % 6 == 0) AI().ProcessAtomOp();
            m_Wolf->GetAction().Active(50);
            told = Told();
            castingAtReport = m_Wolf->IsCasting();
        }
        ASSERT_EQ(SentOf('2').size(), 3u) << waitMode << ": the casts the clients were shown";
        EXPECT_EQ(told, "end 20 1 1;") << waitMode;
        EXPECT_EQ(castingAtReport, waitMode == 1) << waitMode;
    }
}

// Scripts reach the operations through SNpcAI's methods: nil actors are refused by the
// operation, wrong types by the binding's checks, and the AI goes on.
TEST_F(NpcAIAtomTest, ScriptCallsCheckTheirArguments) {
    ASSERT_TRUE(Run("function NpcAi:Hold(t, npc, ai) Ai = ai end"));
    ASSERT_TRUE(SNpcAICall("Hold", npcaitest::kAIType, m_Wolf->GetIndex()).Obj(&AI(), "SNpcAI").Run());
    struct Case {
        const char* call;
        const char* error;  // part of the error or of Err, empty for neither
        const char* told;
    } cases[] = {
        {"Ai:AtomTurnToNpc(3, nil, 1, 0)", "", "end 3 0 0;"},
        {"Ai:AtomTurnToNpc(3, 'wolf', 1, 0)", "in function 'AtomTurnToNpc'", ""},
        {"Ai:SetActSel(1)", "in function 'SetActSel'", ""},
        {"Ai:AtomRunDist(4)", "", "end 4 1 1;"},
        {"Err = tostring(Ai:DoActSel() + Ai:IsAtomOpRunning() + Ai:GetCurActChainId())", "0", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Run(std::string("Err = ''\nlocal ok, e = pcall(function() ") + c.call +
                        " end)\nif not ok then Err = tostring(e) end"));
        const std::string error = Eval("Err");
        if (c.error[0] == '\0')
            EXPECT_EQ(error, "") << c.call;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.call << ": " << error;
        AI().ProcessAtomOp();
        EXPECT_EQ(Told(), c.told) << c.call;
    }
}
