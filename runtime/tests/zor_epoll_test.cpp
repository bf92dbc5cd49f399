#include "runtime/zor_epoll.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "runtime/zor_ringbuffer.h"
#include "runtime/zor_socket.h"
#include "zor_nettest.h"

using namespace zortest;

namespace {

// A loopback listener whose accepted sockets the test attaches to a model; the test
// thread plays both the worker (Pump) and the owning core.
class EpollModel : public ::testing::Test {
protected:
    void SetUp() override {
        listener_ = SSockCreate(true);
        port_ = PickFreePort();
        ASSERT_TRUE(SSockBind(listener_, port_, kLoopback));
        ASSERT_TRUE(SSockListen(listener_));
    }
    void TearDown() override {
        for (int fd : clients_) close(fd);
        model_.Close();
        SSockClose(listener_);
    }

    // Connects a client and returns the server end, not yet attached.
    int32_t Accepted() {
        clients_.push_back(ConnectLoopback(port_));
        return SSockAccept(listener_);
    }

    // Runs worker passes until cond holds (bounded).
    template <typename Cond>
    bool Pump(Cond cond) {
        return WaitFor([&] {
            model_.AsyncProcess(200);
            return cond();
        });
    }

    SAEIOModle model_;
    int32_t listener_ = -1;
    uint16_t port_ = 0;
    std::vector<int> clients_;
};

}  // namespace

TEST_F(EpollModel, CreateRefusesUnusableSizes) {
    struct Case {
        uint32_t count, send, recv, maxPak;
    } bad[] = {
        {0, 4096, 4096, 64}, {2, 0, 4096, 64}, {2, 4096, 0, 64}, {2, 4096, 4096, 0}, {2, 132, 4096, 64}};
    for (const Case& c : bad) EXPECT_FALSE(model_.Create(c.count, c.send, c.recv, c.maxPak)) << c.send;
    ASSERT_TRUE(model_.Create(2, 133, 4096, 64));
    EXPECT_FALSE(model_.Create(2, 4096, 4096, 64)) << "already created";
    uint32_t len = 7;
    for (int32_t i : {-1, 2}) {
        EXPECT_FALSE(model_.IsConnected(i));
        EXPECT_FALSE(model_.SendPak(i, "x", 1));
        EXPECT_EQ(model_.RecvPak(i, len), nullptr);
        EXPECT_EQ(len, 0u);
        EXPECT_FALSE(model_.Shutdown(i));
    }
}

TEST_F(EpollModel, SlotsAreTakenFromTheTopAndRecycledOnceAfterShutdown) {
    ASSERT_TRUE(model_.Create(3, 4096, 4096, 64));
    std::vector<int32_t> got;
    for (int k = 0; k < 3; ++k) got.push_back(model_.Attach(Accepted()));
    EXPECT_EQ(got, (std::vector<int32_t>{2, 1, 0}));
    int32_t spare = Accepted();
    EXPECT_EQ(model_.Attach(spare), -1);

    // A second shut-down of the same slot must not put it on the free list twice.
    EXPECT_TRUE(model_.Shutdown(1));
    EXPECT_TRUE(model_.Shutdown(1));
    EXPECT_FALSE(model_.SendPak(1, "x", 1)) << "a shut-down slot refuses requests at once";
    int32_t again = -1;
    ASSERT_TRUE(Pump([&] { return (again = model_.Attach(spare)) >= 0; }));
    EXPECT_EQ(again, 1);
    int32_t more = Accepted();
    for (int pass = 0; pass < 5; ++pass) model_.AsyncProcess(200);
    EXPECT_EQ(model_.Attach(more), -1);
    SSockClose(more);
}

TEST_F(EpollModel, FullReceiveRingPausesReadingUntilTheOwnerReads) {
    // Receive ring of 44 bytes: three 12-byte packets fill it, the rest waits in the socket.
    ASSERT_TRUE(model_.Create(1, 4096, 64, 16));
    int32_t slot = model_.Attach(Accepted());
    ASSERT_EQ(slot, 0);
    const uint32_t count = 200;
    std::vector<uint8_t> wire;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t body[8];
        for (uint8_t& b : body) b = static_cast<uint8_t>(i);
        auto f = Frame(std::vector<uint8_t>(body, body + 8));
        wire.insert(wire.end(), f.begin(), f.end());
    }
    ASSERT_TRUE(WriteAll(clients_.back(), wire.data(), wire.size()));
    ASSERT_TRUE(Pump([&] { return model_.GetStat().bytesReceived >= 36; }));
    for (int pass = 0; pass < 20; ++pass) model_.AsyncProcess(200);
    EXPECT_LT(model_.GetStat().bytesReceived, 44u) << "reading stops at a full ring";

    uint32_t next = 0;
    ASSERT_TRUE(Pump([&] {
        uint32_t len = 0;
        while (const uint8_t* p = model_.RecvPak(slot, len)) {
            EXPECT_EQ(len, 8u);
            EXPECT_EQ(p[0], static_cast<uint8_t>(next));
            EXPECT_EQ(p[7], static_cast<uint8_t>(next));
            ++next;
        }
        return next == count;
    }));
    EXPECT_EQ(model_.GetStat().bytesReceived, wire.size());
}

TEST_F(EpollModel, PeerCloseDropsTheDescriptorAndRefusesIO) {
    ASSERT_TRUE(model_.Create(2, 4096, 4096, 64));
    int32_t slot = model_.Attach(Accepted());
    ASSERT_GE(slot, 0);
    EXPECT_TRUE(model_.IsConnected(slot));
    auto f = Frame({1, 2, 3});
    ASSERT_TRUE(WriteAll(clients_.back(), f.data(), f.size()));
    ASSERT_TRUE(Pump([&] { return model_.GetStat().bytesReceived == f.size(); }));
    close(clients_.back());
    clients_.pop_back();
    ASSERT_TRUE(Pump([&] { return !model_.IsConnected(slot); }));
    uint32_t len = 0;
    EXPECT_EQ(model_.RecvPak(slot, len), nullptr) << "packets left in the ring are not delivered";
    EXPECT_FALSE(model_.SendPak(slot, "x", 1));
    EXPECT_TRUE(model_.Shutdown(slot));
    int32_t fd = Accepted();
    int32_t again = -1;
    ASSERT_TRUE(Pump([&] { return (again = model_.Attach(fd)) >= 0; }));
    EXPECT_EQ(again, slot);
    EXPECT_EQ(model_.RecvPak(again, len), nullptr) << "a recycled slot starts empty";
}

namespace {

// Resident memory of this process in bytes (statm's second field, in pages).
size_t ResidentBytes() {
    size_t size = 0, resident = 0;
    FILE* f = fopen("/proc/self/statm", "r");
    if (f == nullptr) return 0;
    const int got = fscanf(f, "%zu %zu", &size, &resident);
    fclose(f);
    return got == 2 ? resident * size_t(sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace

// A logout's road on the network side: the peer goes, the slot closes and is recycled. The
// pages its traffic touched leave the resident set then, so that a server's memory follows
// the connections it has, not every one it once had.
TEST_F(EpollModel, ARecycledSlotGivesItsRingPagesBack) {
    constexpr int kSlots = 8;
    constexpr uint32_t kRing = 1u << 20;
    ASSERT_TRUE(model_.Create(kSlots, kRing, kRing, 16384));
    std::vector<int32_t> slots;
    for (int k = 0; k < kSlots; ++k) slots.push_back(model_.Attach(Accepted()));
    const std::vector<uint8_t> body(8000, 7);
    const auto frame = Frame(body);
    std::vector<uint8_t> wire;
    for (uint32_t i = 0; i < 2 * kRing / frame.size(); ++i) wire.insert(wire.end(), frame.begin(), frame.end());
    const size_t before = ResidentBytes();
    for (int k = 0; k < kSlots; ++k) {
        ASSERT_GE(slots[size_t(k)], 0);
        std::thread writer([&] { WriteAll(clients_[size_t(k)], wire.data(), wire.size()); });
        size_t got = 0;
        EXPECT_TRUE(Pump([&] {
            uint32_t len = 0;
            while (model_.RecvPak(slots[size_t(k)], len) != nullptr) got += len + 4;
            return got == wire.size();
        }));
        writer.join();
    }
    // The receive rings went round; what they hold resident now depends on how far each
    // reader lagged at its writer's last release.
    const size_t busy = ResidentBytes();
    EXPECT_GT(busy, before) << "the receive rings went round";
    for (int k = 0; k < kSlots; ++k) {
        close(clients_[size_t(k)]);
        EXPECT_TRUE(Pump([&] { return !model_.IsConnected(slots[size_t(k)]); }));
        EXPECT_TRUE(model_.Shutdown(slots[size_t(k)]));
    }
    clients_.clear();
    for (int pass = 0; pass < 20; ++pass) model_.AsyncProcess(200);
    EXPECT_LE(ResidentBytes(), busy - kSlots * SRingBuffer::ReleaseStepOf(kRing) / 2)
        << "the closed slots' rings are resident still";
}

// A logout's first step: the peer goes while the owner has not shut the slot down yet (it
// does so after the final save). The send ring's pages leave the resident set with the socket,
// not only at the recycle.
TEST_F(EpollModel, APeerGoneGivesTheSendRingBackBeforeTheShutdown) {
    constexpr int kSlots = 8;
    constexpr uint32_t kRing = 1u << 20;
    ASSERT_TRUE(model_.Create(kSlots, kRing, 1u << 16, 16384));
    std::vector<int32_t> slots;
    for (int k = 0; k < kSlots; ++k) slots.push_back(model_.Attach(Accepted()));
    const std::vector<uint8_t> body(8000, 7);
    const size_t before = ResidentBytes();
    for (int32_t slot : slots) {
        ASSERT_GE(slot, 0);
        while (model_.SendPak(slot, body.data(), uint32_t(body.size()))) {
        }
    }
    const size_t busy = ResidentBytes();
    EXPECT_GE(busy, before + kSlots * kRing * 3 / 4) << "the send rings filled";
    for (int k = 0; k < kSlots; ++k) {
        close(clients_[size_t(k)]);
        EXPECT_TRUE(Pump([&] { return !model_.IsConnected(slots[size_t(k)]); }));
    }
    clients_.clear();
    EXPECT_LE(ResidentBytes(), busy - kSlots * kRing * 3 / 4)
        << "the closed sockets' send rings are resident still";
    for (int32_t slot : slots) EXPECT_TRUE(model_.Shutdown(slot));
    const int32_t fd = Accepted();
    EXPECT_TRUE(Pump([&] { return model_.Attach(fd) >= 0; })) << "the slots are recycled as before";
}
