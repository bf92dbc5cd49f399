/*
 * Runs a runner manager on real threads: each test creates one with a fixed number of runners,
 * hands runners a core whose life is a lambda, starts them and waits for them to end. Messages
 * pass between pairs joined by ConnectRunner, and the sender or receiver is taken from the calling
 * thread, so SendMsgTo and RecvMsgFrom are called inside core bodies and name just the other side.
 * Plain locals captured by the lambdas carry the results; the test thread reads them after the
 * wait, which is why they need no lock.
 */
#include "server/zor_runnermgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// A core whose life is a test's function.
struct SFuncCore : IRunnerCore {
    // Must be assigned before Startup: calling an empty std::function throws on the runner's
    // thread.
    std::function<void(const std::atomic<uint32_t>*)> body;
    void CoreProc(const std::atomic<uint32_t>* stopFlag) override { body(stopFlag); }
};

// Waits (bounded) for a runner to finish; false when it did not.
bool WaitStopped(IRunner* runner) {
    // The steady clock keeps the limit at 20 seconds even if the system time is changed meanwhile.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (runner->IsRunning()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        SThreadYield();
    }
    // Wait takes no time limit, so it comes after IsRunning has turned false; a stuck core then
    // gives a failed test, not a hang.
    runner->Wait();
    return true;
}

// The manager is given back through its own Release, not delete. unique_ptr skips the deleter for
// null, so a refused creation never gets here.
struct SMgrDeleter {
    void operator()(IRunnerMgr* m) const { m->Release(); }
};
using SMgrPtr = std::unique_ptr<IRunnerMgr, SMgrDeleter>;

// The world-center channel sizes of start-up: 30 MiB to the center, 8 MiB to a world.
constexpr uint32_t kToCenter = 31457280, kToWorld = 8388608, kLargest = 16384;

TEST(RunnerMgr, CreationAndTheCoreOfTheCallingThread) {
    EXPECT_EQ(SCreateRunnerMgr(0), nullptr);
    SMgrPtr mgr(SCreateRunnerMgr(2));
    ASSERT_NE(mgr, nullptr);
    // Runners are numbered from 0, so with two of them 2 is the first index past the end.
    EXPECT_EQ(mgr->GetRunner(2), nullptr);
    EXPECT_EQ(mgr->GetCurRunnerCore(), nullptr);  // the test thread is no runner
    EXPECT_FALSE(mgr->GetRunner(0)->SetCore(nullptr));

    SMgrPtr two(SCreateRunnerMgr(2));
    SFuncCore cores[2];
    IRunnerCore* seen[2] = {};
    for (int i = 0; i < 2; ++i) {
        // i is captured by value because the loop variable has moved on by the time the body runs.
        // Each body writes its own slot of seen, so the two threads never touch the same element.
        cores[i].body = [&, i](const std::atomic<uint32_t>*) { seen[i] = two->GetCurRunnerCore(); };
        ASSERT_TRUE(two->GetRunner(static_cast<uint32_t>(i))->SetCore(&cores[i]));
    }
    ASSERT_TRUE(two->StartupAll());
    two->WaitForAll();
    EXPECT_EQ(seen[0], &cores[0]);
    EXPECT_EQ(seen[1], &cores[1]);
    EXPECT_TRUE(two->IsAllStoped());
}

TEST(RunnerMgr, ConnectingAPairTwiceFailsAndKeepsTheFirstChannels) {
    SMgrPtr mgr(SCreateRunnerMgr(3));
    // With three runners the indexes are 0 to 2, so 3 has no runner to connect.
    EXPECT_FALSE(mgr->ConnectRunner(0, 3, 1024, 64, 1024, 64));
    EXPECT_FALSE(mgr->ConnectRunner(0, 1, 66, 64, 1024, 64));  // area 132 is not above 2 * 64 + 4
    ASSERT_TRUE(mgr->ConnectRunner(0, 2, 4096, 256, 4096, 256));
    EXPECT_FALSE(mgr->ConnectRunner(0, 2, 4096, 256, 4096, 256));
    SFuncCore center, world;
    std::vector<std::string> got;
    world.body = [&](const std::atomic<uint32_t>*) { EXPECT_TRUE(mgr->SendMsgTo(0, "abc", 3)); };
    ASSERT_TRUE(mgr->GetRunner(2)->SetCore(&world));
    // Runner 2 ends before runner 0 starts, so the message has to wait in the channel. Its arrival
    // shows both that the refused second connection left the first channel in place and that a
    // message outlives its sender's run.
    ASSERT_TRUE(mgr->GetRunner(2)->Startup());
    ASSERT_TRUE(WaitStopped(mgr->GetRunner(2)));
    center.body = [&](const std::atomic<uint32_t>*) {
        uint32_t len = 0;
        if (uint8_t* p = mgr->RecvMsgFrom(2, len)) got.emplace_back(reinterpret_cast<char*>(p), len);
    };
    ASSERT_TRUE(mgr->GetRunner(0)->SetCore(&center));
    ASSERT_TRUE(mgr->GetRunner(0)->Startup());
    ASSERT_TRUE(WaitStopped(mgr->GetRunner(0)));
    EXPECT_EQ(got, std::vector<std::string>{"abc"});
}

// World 1 streams numbered packets of every size to the center, which checks each one;
// both sides run at once on their own threads and take no lock.
TEST(RunnerMgr, ConnectedRunnersExchangeLengthPrefixedPackets) {
    SMgrPtr mgr(SCreateRunnerMgr(2));
    ASSERT_TRUE(mgr->ConnectRunner(0, 1, kToCenter, kLargest, kToWorld, kLargest));
    constexpr uint32_t kPackets = 20000;
    SFuncCore center, world;
    // Written by the center's thread alone and read after both runners have ended.
    uint32_t received = 0, bad = 0;
    std::vector<uint8_t> body(kLargest);
    world.body = [&](const std::atomic<uint32_t>* stop) {
        // The edges of the largest body: 16384 - 4 bytes pass, one more never does.
        EXPECT_TRUE(mgr->SendMsgTo(0, body.data(), kLargest - 4));
        EXPECT_FALSE(mgr->SendMsgTo(0, body.data(), kLargest - 3));
        // An empty send reports success, yet the center counts no message for it: its total is the
        // largest body plus the numbered packets.
        EXPECT_TRUE(mgr->SendMsgTo(0, body.data(), 0));
        EXPECT_FALSE(mgr->SendMsgTo(0, nullptr, 5));
        EXPECT_FALSE(mgr->SendMsgTo(1, body.data(), 5));  // no channel to itself
        EXPECT_FALSE(mgr->SendMsgTo(2, body.data(), 5));
        // i advances when a send is accepted, so a full channel means the same number is tried
        // again and no packet is skipped.
        for (uint32_t i = 0; i < kPackets && stop->load() == 0;) {
            uint8_t packet[600];
            // Lengths run from 4 to 593 and start over: i = 589 gives 593, i = 590 gives 4. They
            // fit the 600 bytes and leave room for the number.
            uint32_t len = 4 + i % 590;
            for (uint32_t k = 0; k < len; ++k) packet[k] = static_cast<uint8_t>(i + k);
            // Overwrites the first four pattern bytes with the number, so the center compares the
            // pattern from byte 4 on.
            std::memcpy(packet, &i, 4);
            if (mgr->SendMsgTo(0, packet, len)) ++i;
        }
    };
    center.body = [&](const std::atomic<uint32_t>* stop) {
        EXPECT_FALSE(mgr->SendMsgTo(0, "x", 1));  // the center has no channel from itself
        uint32_t len = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Ends at 20001 messages, the large one and 20000 numbered ones; the stop flag and the
        // deadline end it when some are lost.
        while (received <= kPackets && stop->load() == 0 && std::chrono::steady_clock::now() < deadline) {
            uint8_t* p = mgr->RecvMsgFrom(1, len);
            if (p == nullptr) continue;
            if (received == 0) {
                bad += len != kLargest - 4;
            } else {
                // The large body took the first place, so the packet number is one behind the
                // count: with received at 591 this is packet 590, of length 4.
                uint32_t i = received - 1, n;
                std::memcpy(&n, p, 4);
                bad += n != i || len != 4 + i % 590;
                for (uint32_t k = 4; k < len; ++k) bad += p[k] != static_cast<uint8_t>(i + k);
            }
            ++received;
        }
    };
    ASSERT_TRUE(mgr->GetRunner(0)->SetCore(&center));
    ASSERT_TRUE(mgr->GetRunner(1)->SetCore(&world));
    ASSERT_TRUE(mgr->StartupAll());
    ASSERT_TRUE(WaitStopped(mgr->GetRunner(1)));
    ASSERT_TRUE(WaitStopped(mgr->GetRunner(0)));
    EXPECT_EQ(received, kPackets + 1);
    EXPECT_EQ(bad, 0u);
}

TEST(RunnerMgr, ShutdownOnlyRaisesTheFlagAndTheRunnerRunsUntilItsCoreReturns) {
    SMgrPtr mgr(SCreateRunnerMgr(1));
    // Goes from 0 to 1 when the core has seen the stop flag, then to 2 when the test lets it
    // return.
    std::atomic<int> phase{0};
    SFuncCore core;
    core.body = [&](const std::atomic<uint32_t>* stop) {
        while (stop->load() == 0) SThreadYield();
        phase = 1;
        while (phase.load() != 2) SThreadYield();  // the core's shut-down passes
    };
    IRunner* runner = mgr->GetRunner(0);
    ASSERT_TRUE(runner->SetCore(&core));
    ASSERT_TRUE(runner->Startup());
    EXPECT_TRUE(runner->IsRunning());
    runner->Shutdown();
    while (phase.load() != 1) SThreadYield();
    // The core is held in its second loop until phase is 2, so these two checks cannot race with
    // its end.
    EXPECT_TRUE(runner->IsRunning());
    EXPECT_FALSE(mgr->IsAllStoped());
    phase = 2;
    ASSERT_TRUE(WaitStopped(runner));
    EXPECT_TRUE(mgr->IsAllStoped());
}

}  // namespace
