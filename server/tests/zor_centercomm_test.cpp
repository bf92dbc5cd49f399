/*
 * Tests the channel that carries messages between a center core and its worlds. The first test
 * puts a center and two worlds on runner threads: a scheduled task in each world sends numbered
 * messages, the center hands them to a registered module, and the test thread polls that module's
 * total. The other two tests start no runners and check which world ids are accepted, which module
 * events a state change raises, and which server type limits data writes. The first two swap the
 * global g_CenterCore and put it back at the end.
 */
#include "server/zor_centercomm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "server/zor_centercore.h"
#include "server/zor_runnermgr.h"
#include "server/zor_worldcore.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testcore.h"
#include "tests/support/zor_testfile.h"

namespace {

constexpr uint32_t kMsgsPerWorld = 30000;

// Each pass sends a burst of numbered module messages (id 3) to the center until all are out.
struct SSender {
    uint32_t next = 0;
    static void Burst(void* arg) {
        auto* self = static_cast<SSender*>(arg);
        for (int i = 0; i < 500 && self->next < kMsgsPerWorld; ++i) {
            uint8_t msg[64] = {3};
            std::memcpy(msg + 1, &self->next, 4);
            // A refused send leaves next as it is, so the next pass retries the same number and
            // the sequence has no gap.
            if (!SSendMsgToCenter(msg, sizeof msg)) return;
            ++self->next;
        }
    }
};

// Checks that each world's messages arrive once, in order, with the sender's world id.
struct SReceiver : ICenterLogicModule {
    // Indexed directly by world id, so slot 0 stays unused.
    uint32_t next[3] = {};
    uint32_t bad = 0;
    // Atomic because the test thread polls it while the center's thread counts; next and bad are
    // plain and are read after the runners have ended.
    std::atomic<uint32_t> total{0};
    void ProcessWorldMsg(uint32_t worldId, const uint8_t* data, int32_t length) override {
        uint32_t n = 0;
        if (worldId < 1 || worldId > 2 || length != 64) {
            ++bad;
            return;
        }
        std::memcpy(&n, data + 1, 4);
        // The expected number moves on even after a mismatch, so one lost message makes all later
        // ones bad: after 0, 1, 3 the module expects 3 but gets 4.
        bad += n != next[worldId]++;
        total.fetch_add(1);
    }
};

// Cores that set up only what the channel needs, then run passes until stopped.
struct SPassWorld : zortest::STestWorldCore {
    void CoreProc(const std::atomic<uint32_t>* stopFlag) override {
        if (UseCompressorAndScript("World") && GetCommunication().Init()) Breathe(stopFlag);
    }
};
struct SPassCenter : zortest::STestCenterCore {
    using zortest::STestCenterCore::STestCenterCore;
    void CoreProc(const std::atomic<uint32_t>* stopFlag) override {
        if (UseCompressorAndScript("Center") && GetCommunication().Init()) Breathe(stopFlag);
    }
};

// A center and two worlds on their own runner threads: the worlds' module messages reach
// the center's module batched through the rings, and the worlds' scripts reach the center's.
TEST(CenterCommunication, WorldsAndCenterExchangeBatchesOnTheirThreads) {
    zortest::STempDir dir(zortest::STempDir::kEnter);  // the cores read "./scripts/c2srpc.lua"
    zortest::WriteFile("scripts/c2srpc.lua", "C2SGate = {}\n");
    IRunnerMgr* mgr = SCreateRunnerMgr(3);
    ASSERT_NE(mgr, nullptr);
    SPassCenter center(2);
    SPassWorld worlds[2];
    SSender senders[2];
    SReceiver receiver;
    // Id 3 must match the first byte that Burst writes, or the center would not route the messages
    // to this module.
    center.GetModuleMgr().RegModule(&receiver, 3, kModuleIdNone);
    ASSERT_TRUE(mgr->GetRunner(0)->SetCore(&center));
    for (uint32_t w = 1; w <= 2; ++w) {
        worlds[w - 1].SetWorldId(w);
        worlds[w - 1].GetScheduler().RegTimeTask(0, SSender::Burst, &senders[w - 1]);
        ASSERT_TRUE(mgr->GetRunner(w)->SetCore(&worlds[w - 1]));
        ASSERT_TRUE(mgr->ConnectRunner(0, w, 31457280, 16384, 8388608, 16384));
    }
    IRunnerMgr* savedMgr = g_RunnerMgr;
    SCenterCore* savedCenter = g_CenterCore;
    // Both globals are set before the threads start and restored after WaitForAll, so they do not
    // change under a running core.
    g_RunnerMgr = mgr;
    g_CenterCore = &center;
    ASSERT_TRUE(mgr->StartupAll());
    // The time limit turns a lost message into failed counts below instead of an endless wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (receiver.total.load() < 2 * kMsgsPerWorld && std::chrono::steady_clock::now() < deadline)
        SThreadYield();
    mgr->ShutdownAll();
    mgr->WaitForAll();
    g_RunnerMgr = savedMgr;
    g_CenterCore = savedCenter;
    mgr->Release();
    EXPECT_EQ(receiver.total.load(), 2 * kMsgsPerWorld);
    EXPECT_EQ(receiver.next[1], kMsgsPerWorld);
    EXPECT_EQ(receiver.next[2], kMsgsPerWorld);
    EXPECT_EQ(receiver.bad, 0u);
}

TEST(CenterCommunication, WorldTargetsAndStates) {
    SCenterCore center(3);
    SCenterCore* saved = g_CenterCore;
    g_CenterCore = &center;
    struct SEvents : ICenterLogicModule {
        std::vector<int> seen;
        void OnWorldConnect(uint32_t w) override { seen.push_back(static_cast<int>(w)); }
        void OnWorldDisconnect(uint32_t w) override { seen.push_back(-static_cast<int>(w)); }
    } events;
    center.GetModuleMgr().RegModule(&events, kModuleIdNone, kModuleIdNone);
    SCenterCommunication& comm = center.GetCommunication();
    EXPECT_FALSE(comm.Init());  // the messagers exist, but no script environment to register in
    EXPECT_FALSE(comm.SendMsgToWorld(0, "\x05", 1));
    EXPECT_FALSE(comm.SendMsgToWorld(4, "\x05", 1));
    EXPECT_TRUE(comm.SendMsgToWorld(kAllWorlds, "\x05", 1));
    EXPECT_FALSE(comm.IsAllWorldStartupReady());
    // World 2 connects twice and its event is raised both times, while id 4 of a three-world
    // center raises none; hence 1, 2, 3, 2 in seen, with disconnects stored as negative ids.
    for (uint32_t w : {1u, 2u, 3u, 2u}) comm.NotifyWorldState(w, 1);
    comm.NotifyWorldState(4, 1);
    EXPECT_TRUE(comm.IsAllWorldStartupReady());
    EXPECT_FALSE(comm.IsAllWorldShutdownReady());
    for (uint32_t w : {1u, 2u, 3u}) comm.NotifyWorldState(w, 2);
    EXPECT_TRUE(comm.IsAllWorldShutdownReady());
    EXPECT_EQ(events.seen, (std::vector<int>{1, 2, 3, 2, -1, -2, -3}));
    g_CenterCore = saved;

    SCenterCore none(0);
    g_CenterCore = &none;
    EXPECT_FALSE(none.GetCommunication().Init());  // no worlds
    g_CenterCore = saved;
}

TEST(CenterCommunication, OnlyAWarServerLimitsItsDataWrites) {
    for (uint32_t type : {0u, 1u, 2u}) {
        SSetSvrInfo(type, 7, "zor");
        EXPECT_EQ(SIsCurSvrDataLimit(), type == 1) << type;
    }
    // The server info outlives the test, so type 0 is put back for tests that follow.
    SSetSvrInfo(0, 0, "");
}

}  // namespace
