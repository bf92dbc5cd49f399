// Action chains and the action selection of the wolf's AI: acts start through "ExeDefFunc" and
// advance on their atom operation's end or their check; chains end with "OnActChainEnd"; the
// weights of the selection adapt after each draw and keep their total.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "npc/tests/zor_npcaiopworld.h"

namespace {

using npcaitest::NpcAIOpWorld;

constexpr unsigned kChain = 7;

class NpcAIChainTest : public NpcAIOpWorld {
protected:
    void SetUp() override {
        NpcAIOpWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Run("for i = 1, 12 do Defs[i] = function() end end"));
    }
    // Ends the running atom operation of the wolf's AI with a result at the next think step.
    void EndAtom(unsigned op, bool success) {
        AI().AtomTurnToNpc(op, success ? &Body() : nullptr, 0, 0);
        AI().ProcessAtomOp();
    }
    // A chain of count acts 1, 2, 3, ... waiting for atom operations, the first with texts.
    void BuildAtomChain(int count) {
        AI().BegCrtActChain(kChain, 0, 0);
        for (int f = 1; f <= count; ++f) AI().PushOneAct(f, 1, 0, f == 1 ? "x" : nullptr, nullptr, nullptr);
        AI().EndCrtActChain();
    }
};

// Three acts waiting for atom operations: each success starts the next act, the third ends the
// chain with 1; a failed operation in the middle ends it with 0 at once; an empty chain ends
// with 0 when started. With flag 4 the chain's atom ends are told before it advances.
TEST_F(NpcAIChainTest, AtomChainsAdvanceOnSuccessAndEndOnFailure) {
    struct Case {
        const char* what;
        int acts;
        bool notify;
        bool results[3];
        const char* told;
    } cases[] = {
        {"three successes",
         3,
         false,
         {true, true, true},
         "def 1 x nil nil;def 2 nil nil nil;def 3 nil nil nil;chain 7 1;"},
        {"the middle act fails",
         3,
         false,
         {true, false, true},
         "def 1 x nil nil;def 2 nil nil nil;chain 7 0;"},
        {"told atom ends",
         2,
         true,
         {true, true, false},
         "def 1 x nil nil;end 1 1 1;def 2 nil nil nil;end 2 1 1;chain 7 1;"},
        {"an empty chain", 0, false, {false, false, false}, "chain 7 0;"},
    };
    for (const Case& c : cases) {
        BuildAtomChain(c.acts);
        if (c.notify) AI().SetActChainFlag(1, 0, 0);
        AI().StartActChain();
        for (int i = 0; i < c.acts && AI().IsActChainRunning() != 0; ++i) {
            EXPECT_EQ(AI().GetCurActChainId(), kChain) << c.what;
            EndAtom(unsigned(i + 1), c.results[i]);
        }
        EXPECT_EQ(Told(), c.told) << c.what;
        EXPECT_EQ(AI().IsActChainRunning(), 0) << c.what;
        EXPECT_EQ(AI().GetCurActChainId(), 0u) << c.what;
    }
}

// An act of wait kind 0 advances at the first think step whose check runs; a check that fails
// keeps it waiting. An act whose function fails ends the chain with 0.
TEST_F(NpcAIChainTest, CheckedActsAdvanceWhenTheirCheckRuns) {
    ASSERT_TRUE(
        Run("Defs[9] = function() error('not yet') end\n"
            "Defs[5] = nil"));
    AI().BegCrtActChain(kChain, 0, 0);
    AI().PushOneAct(1, 0, 9, nullptr, nullptr, nullptr);
    AI().PushOneAct(2, 0, 3, "a", "b", "c");
    AI().StartActChain();
    AI().ActiveActChain();
    AI().ActiveActChain();
    EXPECT_EQ(Told(), "def 1 nil nil nil;def 9 nil nil nil;def 9 nil nil nil;") << "the failing check waits";
    AI().StopActChain();
    EXPECT_EQ(Told(), "") << "a stop tells nothing";

    AI().BegCrtActChain(kChain, 0, 0);
    AI().PushOneAct(2, 0, 3, "a", "b", "c");
    AI().PushOneAct(5, 1, 0, nullptr, nullptr, nullptr);
    AI().PushOneAct(6, 1, 0, nullptr, nullptr, nullptr);
    AI().StartActChain();
    AI().ActiveActChain();
    EXPECT_EQ(Told(), "def 2 a b c;def 3 nil nil nil;def 5 nil nil nil;chain 7 0;");
}

// Building: acts are added only while the chain is not running, up to 12, with a non-zero
// function and a wait kind of 0 or 1; a running chain that is not interruptible is replaced
// only by a forced one.
TEST_F(NpcAIChainTest, ChainsAreBuiltAndReplacedByTheirRules) {
    AI().BegCrtActChain(0, 1, 1);
    AI().PushOneAct(0, 1, 0, nullptr, nullptr, nullptr);
    AI().PushOneAct(1, 2, 0, nullptr, nullptr, nullptr);
    AI().StartActChain();
    EXPECT_EQ(Told(), "chain 0 0;") << "id 0, a function 0 and a wait kind 2 build nothing";

    BuildAtomChain(14);
    AI().StartActChain();
    AI().PushOneAct(1, 1, 0, nullptr, nullptr, nullptr);
    for (unsigned op = 1; op <= 13 && AI().IsActChainRunning() != 0; ++op) EndAtom(op, true);
    std::string twelve;
    for (int f = 1; f <= 12; ++f)
        twelve += "def " + std::to_string(f) + (f == 1 ? " x" : " nil") + " nil nil;";
    EXPECT_EQ(Told(), twelve + "chain 7 1;") << "12 acts at most, none added while running";

    struct Case {
        const char* what;
        unsigned interruptible, forced;
        unsigned running;
    } cases[] = {
        {"not interruptible, not forced", 0, 0, kChain},
        {"interruptible", 1, 0, 0},
        {"forced", 0, 1, 0},
    };
    for (const Case& c : cases) {
        AI().CreateActChain(kChain, 0, c.interruptible, 1, 1, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0);
        AI().StartActChain();
        AI().CreateActChain(kChain + 1, c.forced, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(AI().GetCurActChainId(), c.running) << c.what;
        AI().StopActChain();
        Told();
    }
}

// Weights 50, 30 and 20 with factor 50 on entry 1: a draw of entry 1 halves it and rescales
// the others, the last taking the remainder; the total stays 100 after any draw.
TEST_F(NpcAIChainTest, SelectionWeightsAdaptAfterADraw) {
    int drawn = 0;
    for (int attempt = 0; attempt < 64 && drawn != 1; ++attempt) {
        AI().BegCrtActSelSys();
        AI().SetActSel(1, 50, 50);
        AI().SetActSel(2, 30, 100);
        AI().SetActSel(3, 20, 100);
        AI().EndCrtActSelSys();
        drawn = AI().DoActSel();
        ASSERT_GE(drawn, 1);
        ASSERT_LE(drawn, 3);
        EXPECT_EQ(AI().GetActSelProb(1) + AI().GetActSelProb(2) + AI().GetActSelProb(3), 100) << drawn;
    }
    ASSERT_EQ(drawn, 1);
    EXPECT_EQ(AI().GetActSelProb(1), 25);
    EXPECT_EQ(AI().GetActSelProb(2), 45);
    EXPECT_EQ(AI().GetActSelProb(3), 30);
}

// Entries count in order from 1: SetActSel(3, ...) on an empty system counts as the first entry
// but sets entry 3, so the draw sees entry 1 of weight 0 and chooses nothing.
TEST_F(NpcAIChainTest, SelectionCountsEntriesInOrder) {
    struct Case {
        const char* what;
        std::vector<std::array<int, 3>> entries;
        int drawn;
    } cases[] = {
        {"empty", {}, 0},
        {"entry 3 first", {{3, 10, 100}}, 0},
        {"one entry", {{1, 5, 50}}, 1},
        {"indexes outside 1..20", {{0, 10, 100}, {21, 10, 100}}, 0},
    };
    for (const Case& c : cases) {
        AI().BegCrtActSelSys();
        for (const auto& e : c.entries) AI().SetActSel(e[0], e[1], e[2]);
        AI().EndCrtActSelSys();
        EXPECT_EQ(AI().DoActSel(), c.drawn) << c.what;
    }
    EXPECT_EQ(AI().GetActSelProb(1), 0);
    EXPECT_EQ(AI().GetActSelProb(0), 0);
    EXPECT_EQ(AI().GetActSelProb(21), 0);
    AI().BegCrtActSelSys();
    AI().SetActSel(3, 10, 100);
    EXPECT_EQ(AI().GetActSelProb(3), 10);
}

}  // namespace

// A statistics trigger samples its value once per interval: an increase that reaches the
// threshold is told at every think step until the next sample, which sees no increase.
TEST_F(NpcAIChainTest, StatisticsTriggersTellIncreasesUntilTheNextSample) {
    AI().ContriThreat(&Body(), 50);
    AI().SetAngerUpLimit(0, 100);
    AI().SetAnger(50);
    const int values[] = {int(AI().GetThreatInUse().GetThreatTotal(0)), AI().GetAnger()};
    ASSERT_EQ(values[0], 50);
    ASSERT_EQ(values[1], 50);
    for (int i : {0, 1}) {
        AI().SetStscInfo(i, 500, values[i]);
        AI().SetStscSwitch(i, 1);
        AI().ActiveStsc();
        EXPECT_EQ(Told(), "") << i << ": no sample before the interval";
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        AI().ActiveStsc();
        AI().ActiveStsc();
        const std::string told = "stsc " + std::to_string(i) + " " + std::to_string(values[i]) + ";";
        EXPECT_EQ(Told(), told + told) << i;
        EXPECT_EQ(AI().GetStscIncVal(i), values[i]) << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        AI().ActiveStsc();
        EXPECT_EQ(Told(), "") << i;
        EXPECT_EQ(AI().GetStscIncVal(i), 0) << i;
        AI().SetStscSwitch(i, 0);
    }
    EXPECT_EQ(AI().GetStscIncVal(2), 0);
}
