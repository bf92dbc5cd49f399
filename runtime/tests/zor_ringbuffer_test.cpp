#include "runtime/zor_ringbuffer.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "runtime/zor_ipcbuffer.h"
#include "runtime/zor_thread.h"
#include "runtime/zor_time.h"
#include "runtime/zor_vmem.h"

namespace {

// A ring of either kind over memory the fixture owns, with the same ring size for the same
// area length: the shared block carries 32 header bytes more.
template <class Ring>
struct RingHolder;

template <>
struct RingHolder<SRingBuffer> {
    std::vector<uint8_t> area;
    SRingBuffer ring;
    SRingBuffer* Make(uint32_t length, uint32_t maxPacket) {
        area.assign(length, 0xEE);
        return ring.Init(area.data(), length, maxPacket) ? &ring : nullptr;
    }
    // A body needs one call when its header is not yet pending.
    static constexpr int kCallsPerPacket = 1;
};

template <>
struct RingHolder<SIPCBuffer> {
    std::vector<uint64_t> block;
    SIPCBuffer ring;
    SIPCBuffer* Make(uint32_t length, uint32_t maxPacket) {
        uint32_t total = length + SIPCBuffer::kHeaderSize;
        block.assign(total / 8 + 1, 0xEEEEEEEEEEEEEEEEull);
        return SInitIPCBuffer(ring, block.data(), total, maxPacket) ? &ring : nullptr;
    }
    static constexpr int kCallsPerPacket = 2;
};

template <class Ring>
class RingTest : public ::testing::Test {
protected:
    // Delivers the next body, making as many calls as one packet may take.
    uint8_t* Next(Ring* r, uint32_t* len) {
        uint8_t* p = nullptr;
        for (int i = 0; i < RingHolder<Ring>::kCallsPerPacket && p == nullptr; ++i) p = r->RecvPak(len);
        return p;
    }
    // Moves the write and read positions forward by n bytes through raw sends and receives of
    // at most the largest packet; the receive with nothing behind it commits the read position.
    void Advance(Ring* r, uint32_t n) {
        std::vector<uint8_t> fill(r->GetMaxPacket(), 0x5A);
        for (uint32_t step; n > 0; n -= step) {
            step = std::min(n, r->GetMaxPacket());
            ASSERT_TRUE(r->Send(fill.data(), step));
            ASSERT_NE(r->Recv(step), nullptr);
        }
        ASSERT_EQ(r->Recv(1), nullptr);
        ASSERT_EQ(r->GetEmptySize(), r->GetSize() - 1);
    }
    RingHolder<Ring> holder;
};

using RingTypes = ::testing::Types<SRingBuffer, SIPCBuffer>;
TYPED_TEST_SUITE(RingTest, RingTypes);

TEST(RingBuffer, InitNeedsMoreThanTwoLargestPacketsAndAHeader) {
    std::vector<uint8_t> area(1000, 0xEE);
    struct Case {
        uint32_t length, maxPacket;
        bool ok;
        uint32_t size;
    };
    const Case cases[] = {{2 * 64 + 4, 64, false, 0}, {2 * 64 + 5, 64, true, 65}, {1000, 100, true, 896}};
    for (const Case& c : cases) {
        SRingBuffer ring;
        EXPECT_EQ(ring.Init(area.data(), c.length, c.maxPacket), c.ok) << c.length;
        EXPECT_EQ(ring.GetSize(), c.size) << c.length;
        EXPECT_EQ(ring.GetEmptySize(), c.ok ? c.size - 1 : 0u);
    }
    SRingBuffer ring;
    EXPECT_FALSE(ring.Init(nullptr, 1000, 10));
    // The 64-bit comparison keeps a huge largest packet from passing by overflow.
    EXPECT_FALSE(ring.Init(area.data(), 1000, 0x80000000u));
    EXPECT_FALSE(ring.Reinit());
    EXPECT_FALSE(ring.SendPak("x", 1));
    uint32_t len = 7;
    EXPECT_EQ(ring.RecvPak(&len), nullptr);
    EXPECT_EQ(len, 0u);
    // Init zero-fills the whole area, tail area included.
    ASSERT_TRUE(ring.Init(area.data(), 1000, 100));
    EXPECT_EQ(std::count(area.begin(), area.end(), 0), 1000);
}

// Raw bytes: the producer writes what fits, across the end of the ring; the consumer takes
// at most the largest packet at a time, joined in the tail area when it wraps.
TEST(RingBuffer, RawBuffersMoveWhatFitsAndJoinAtMostTheTail) {
    constexpr uint32_t M = 32;
    std::vector<uint8_t> area(200);
    SRingBuffer ring;
    ASSERT_TRUE(ring.Init(area.data(), 200, M));  // ring of 164 bytes: 163 usable
    std::vector<uint8_t> data(300);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
    uint32_t n = 0;
    EXPECT_EQ(ring.RecvBuffer(&n), nullptr);
    EXPECT_EQ(ring.SendBuffer(nullptr, 5), 0u);
    EXPECT_EQ(ring.SendBuffer(data.data(), 150), 150u);
    EXPECT_EQ(ring.SendBuffer(data.data() + 150, 100), 13u) << "only the free space";
    EXPECT_EQ(ring.SendBuffer(data.data(), 1), 0u) << "full";

    size_t next = 0;  // the byte of data the next block starts with
    auto take = [&](uint32_t ask, uint32_t expect) {
        uint32_t got = ask;
        uint8_t* block = ring.RecvBuffer(&got);
        ASSERT_EQ(got, expect) << ask;
        ASSERT_EQ(block == nullptr, expect == 0);
        if (block != nullptr) {
            EXPECT_EQ(std::memcmp(block, data.data() + next, got), 0) << ask;
        }
        next += got;
    };
    take(0, M);
    EXPECT_EQ(ring.GetEmptySize(), 0u) << "the block handed out stays until the next call";
    take(10, 10);
    EXPECT_EQ(ring.GetEmptySize(), M);
    // Write on across the end of the ring, so that the data left wraps.
    EXPECT_EQ(ring.SendBuffer(data.data() + 163, 42), M);
    for (uint32_t left = 163 - M - 10 + M; left > 0; left -= std::min(left, M)) take(0, std::min(left, M));
    EXPECT_EQ(next, 163u + M);
    take(0, 0);
    EXPECT_EQ(ring.GetEmptySize(), 163u) << "the empty call released the last block";
}

// Resident pages of a mapping, as the kernel reports them.
size_t ResidentPages(const SReservedArea& area) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in(area.Bytes() / page);
    if (mincore(area.Get(), area.Bytes(), in.data()) != 0) return SIZE_MAX;
    return static_cast<size_t>(std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; }));
}

// A ring on a fresh mapping commits only the pages its packets reach, and behaves as one
// bound with Init; the mapping is whole pages and reads zero.
TEST(RingBuffer, InitZeroedOnAFreshMappingCommitsNothingUntouched) {
    constexpr uint32_t kLength = 8 << 20, kMax = 16384;
    SReservedArea area;
    EXPECT_FALSE(area.Reserve(0));
    ASSERT_TRUE(area.Reserve(kLength - 1));
    EXPECT_EQ(area.Bytes(), size_t{kLength});
    SRingBuffer ring;
    EXPECT_FALSE(ring.InitZeroed(area.Get(), 2 * kMax + 4, kMax));
    ASSERT_TRUE(ring.InitZeroed(area.Get(), kLength, kMax));
    EXPECT_EQ(ring.GetSize(), kLength - kMax - 4);
    EXPECT_EQ(ResidentPages(area), 0u);
    ASSERT_TRUE(ring.SendPak("packet", 6));
    uint32_t len = 0;
    const uint8_t* body = ring.RecvPak(&len);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(body), len), "packet");
    EXPECT_EQ(ResidentPages(area), 1u);
    EXPECT_EQ(std::count(area.Get() + 10, area.Get() + 4096, 0), 4086);
    area.Release();
    EXPECT_EQ(area.Get(), nullptr);
}

// A large ring keeps resident only about its release step ahead of the traffic in flight:
// after many times its size went through it, two threads at once, the pages behind the
// consumer are given back, and every packet still arrives whole and in order.
// A zeroed ring that its traffic went round many times keeps resident only its release step
// ahead of the producer, the pages of the packets in flight and the consumer's tail area: a
// large ring, and one the size of a connection's (64 KB), whose step is smaller.
TEST(RingBuffer, AZeroedRingGivesBackTheFreeSpaceItsTrafficLeft) {
    struct Case {
        uint32_t length, max, packets, bytes;
    };
    const Case cases[] = {{8 << 20, 16384, 6000, 9000}, {64 << 10, 4096, 20000, 1500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        SReservedArea area;
        ASSERT_TRUE(area.Reserve(c.length));
        SRingBuffer ring;
        ASSERT_TRUE(ring.InitZeroed(area.Get(), c.length, c.max));
        std::thread consumer([&] {
            for (uint32_t got = 0; got < c.packets;) {
                uint32_t len = 0;
                const uint8_t* body = ring.RecvPak(&len);
                if (body == nullptr) {
                    std::this_thread::yield();
                    continue;
                }
                ASSERT_EQ(len, c.bytes);
                ASSERT_EQ(body[0], uint8_t(got));
                ASSERT_EQ(body[c.bytes - 1], uint8_t(got));
                ++got;
            }
        });
        std::vector<uint8_t> packet(c.bytes);
        for (uint32_t sent = 0; sent < c.packets;) {
            std::fill(packet.begin(), packet.end(), uint8_t(sent));
            if (ring.SendPak(packet.data(), c.bytes))
                ++sent;
            else
                std::this_thread::yield();
        }
        consumer.join();
        // Then quiet traffic, one packet in flight at a time, until the producer has released
        // again with the consumer just behind it (how far the consumer lagged at the releases
        // of the race above depends on the scheduler).
        const uint32_t step = SRingBuffer::ReleaseStepOf(ring.GetSize());
        for (uint32_t i = 0; i < 2 * step / c.bytes + 2; ++i) {
            ASSERT_TRUE(ring.SendPak(packet.data(), c.bytes));
            uint32_t len = 0;
            ASSERT_NE(ring.RecvPak(&len), nullptr);
            ASSERT_EQ(len, c.bytes);
        }
        EXPECT_LE(ResidentPages(area), 2 * step / 4096 + (c.max + c.bytes) / 4096 + 4);
    }
}

// A burst that the consumer drains after the producer fell quiet (the saves of a large
// logout) is given back at the producer's next packet, not a release step of traffic later.
TEST(RingBuffer, ADrainedBurstGoesBackAtTheNextPacket) {
    constexpr uint32_t kLength = 8 << 20, kMax = 16384, kBurst = 500, kBytes = 9000;
    SReservedArea area;
    ASSERT_TRUE(area.Reserve(kLength));
    SRingBuffer ring;
    ASSERT_TRUE(ring.InitZeroed(area.Get(), kLength, kMax));
    std::vector<uint8_t> packet(kBytes, 7);
    for (uint32_t i = 0; i < kBurst; ++i) ASSERT_TRUE(ring.SendPak(packet.data(), kBytes));
    for (uint32_t i = 0; i < kBurst; ++i) {
        uint32_t len = 0;
        ASSERT_NE(ring.RecvPak(&len), nullptr);
        ASSERT_EQ(len, kBytes);
    }
    const size_t burstPages = size_t{kBurst} * kBytes / 4096;
    EXPECT_GE(ResidentPages(area), burstPages);
    ASSERT_TRUE(ring.SendPak(packet.data(), kBytes));
    uint32_t len = 0;
    const uint8_t* body = ring.RecvPak(&len);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(len, kBytes);
    EXPECT_EQ(body[kBytes - 1], 7);
    EXPECT_LE(ResidentPages(area), SRingBuffer::kReleaseStep / 4096 + (kMax + 2 * kBytes) / 4096 + 4);
}

TEST(IPCBuffer, InitBoundaryAndHeaderLayout) {
    alignas(8) uint8_t block[2 * 64 + 37] = {};
    SIPCBuffer view;
    EXPECT_FALSE(SInitIPCBuffer(view, block, 2 * 64 + 36, 64));
    std::memset(block, 0xEE, sizeof block);
    ASSERT_TRUE(SInitIPCBuffer(view, block, sizeof block, 64));
    SIPCBuffer* ring = &view;
    auto word = [&](int offset) {
        uint32_t v;
        std::memcpy(&v, block + offset, 4);
        return v;
    };
    const uint32_t size = sizeof block - 64 - 36;
    EXPECT_EQ(size, 65u);
    const uint32_t expected[8] = {32, 32, 32, 32 + size + 4, 32, size, 64, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(word(4 * i), expected[i]) << "offset " << 4 * i;
    // The ring itself is left as it was.
    EXPECT_EQ(block[32], 0xEE);

    // Positions move as offsets: a 10-byte body advances write by 14, the consumer's read follows.
    ASSERT_TRUE(ring->SendPak("0123456789", 10));
    EXPECT_EQ(word(8), 32u + 14);
    EXPECT_EQ(word(4), 32u);
    uint32_t header;
    std::memcpy(&header, block + 32, 4);
    EXPECT_EQ(header, 10u);
    uint32_t len;
    // The call that takes the header returns nothing; the next one delivers the body.
    EXPECT_EQ(ring->RecvPak(&len), nullptr);
    EXPECT_EQ(word(28), 10u);
    uint8_t* body = ring->RecvPak(&len);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body, block + 36);
    EXPECT_EQ(len, 10u);
    EXPECT_EQ(word(4), 32u + 4);
    EXPECT_EQ(word(16), 32u + 14);
    EXPECT_EQ(word(28), 0u);

    // A second process attaches to the same block without re-initialising it.
    SIPCBuffer attached;
    ASSERT_TRUE(SGetIPCBuffer(attached, block, sizeof block));
    EXPECT_EQ(attached.GetDataSize(), 0u);
    EXPECT_EQ(attached.GetSize(), size);
    EXPECT_FALSE(SGetIPCBuffer(attached, block, sizeof block - 1)) << "the ring does not fit";
}

// A peer that rewrites the layout words after attaching moves nothing: the view keeps the
// base, size, largest packet and tail it took, and positions are checked against them.
TEST(IPCBuffer, RewrittenLayoutWordsAreNotFollowed) {
    std::vector<uint64_t> store(64, 0);
    uint8_t* block = reinterpret_cast<uint8_t*>(store.data());
    const uint32_t total = static_cast<uint32_t>(store.size() * 8);
    SIPCBuffer producer, consumer;
    ASSERT_TRUE(SInitIPCBuffer(producer, block, total, 64));
    ASSERT_TRUE(SGetIPCBuffer(consumer, block, total));
    const uint32_t bad[] = {0x10000000, 0, 0, 0x7FFFFFF0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 0};
    for (int word : {0, 3, 5, 6}) std::memcpy(block + 4 * word, &bad[word], 4);
    ASSERT_TRUE(producer.SendPak("abc", 3));
    EXPECT_EQ(std::memcmp(block + 36, "abc", 3), 0) << "written where the ring was laid out";
    uint32_t len = 0;
    EXPECT_EQ(consumer.RecvPak(&len), nullptr);  // takes the header
    uint8_t* body = consumer.RecvPak(&len);
    ASSERT_EQ(body, block + 36);
    EXPECT_EQ(len, 3u);
    // Positions the peer publishes outside the kept ring are refused, not followed.
    const uint32_t farWrite = 0x7FFFFFF0;
    std::memcpy(block + 8, &farWrite, 4);
    EXPECT_EQ(consumer.RecvPak(&len), nullptr);
    EXPECT_FALSE(producer.SendPak("x", 1));
}

TYPED_TEST(RingTest, SizeLimitsOfPacketsAndRawBytes) {
    constexpr uint32_t M = 64;
    TypeParam* r = this->holder.Make(2 * M + 5, M);  // ring of 65 bytes: 64 usable
    ASSERT_NE(r, nullptr);
    std::vector<uint8_t> data(100, 1);
    EXPECT_FALSE(r->SendPak(data.data(), M - 3)) << "header and body exceed the largest packet";
    EXPECT_TRUE(r->SendPak(data.data(), M - 4));
    EXPECT_EQ(r->GetEmptySize(), 0u);
    EXPECT_FALSE(r->SendPak(data.data(), 0)) << "not even a bare header fits into a full ring";
    uint32_t len;
    ASSERT_NE(this->Next(r, &len), nullptr);
    EXPECT_EQ(len, M - 4);

    // Raw bytes: zero, null and more than the largest packet are refused; the ring holds size - 1.
    ASSERT_TRUE(r->Reinit());
    EXPECT_FALSE(r->Send(data.data(), 0));
    EXPECT_FALSE(r->Send(nullptr, 5));
    EXPECT_FALSE(r->Send(data.data(), M + 1));
    EXPECT_FALSE(r->SendPak(nullptr, 5));
    EXPECT_TRUE(r->Send(data.data(), 40));
    EXPECT_FALSE(r->Send(data.data(), 25));
    EXPECT_TRUE(r->Send(data.data(), 24));
    EXPECT_EQ(r->GetEmptySize(), 0u);
    EXPECT_TRUE(r->CanSuck(64));
    EXPECT_FALSE(r->CanSuck(65));
    EXPECT_EQ(r->GetDataSize(), 64u);
    // A body length close to 2^32 does not wrap round the header check.
    ASSERT_TRUE(r->Reinit());
    EXPECT_FALSE(r->SendPak(data.data(), 0xFFFFFFFEu));
    EXPECT_FALSE(r->Recv(M + 1));
}

TYPED_TEST(RingTest, WrappedPacketsComeOutWholeInEveryHeaderSplit) {
    constexpr uint32_t M = 32;
    TypeParam* r = this->holder.Make(2 * M + 5 + 40, M);  // ring of 105 bytes
    ASSERT_NE(r, nullptr);
    const uint32_t size = r->GetSize();
    uint8_t body[M - 4];
    for (uint32_t i = 0; i < sizeof body; ++i) body[i] = static_cast<uint8_t>(i * 7 + 3);
    // Start the packet at every position that splits the header or the body at the end.
    for (uint32_t before = 1; before <= M; ++before) {
        ASSERT_TRUE(r->Reinit());
        this->Advance(r, size - before);
        ASSERT_TRUE(r->SendPak(body, sizeof body)) << before;
        uint32_t len = 0;
        uint8_t* got = this->Next(r, &len);
        ASSERT_NE(got, nullptr) << before;
        ASSERT_EQ(len, sizeof body);
        EXPECT_EQ(std::memcmp(got, body, sizeof body), 0) << before;
        EXPECT_EQ(r->GetDataSize(), 0u);
    }
}

TYPED_TEST(RingTest, HandedOutBodyStaysUntilTheNextReceive) {
    constexpr uint32_t M = 32;
    TypeParam* r = this->holder.Make(2 * M + 5, M);  // ring of 33 bytes: 32 usable
    ASSERT_NE(r, nullptr);
    const char body[] = "0123456789abcdefghijklmnopqrst";  // 28 bytes + NUL
    ASSERT_TRUE(r->SendPak(body, 28));
    uint32_t len;
    uint8_t* got = this->Next(r, &len);
    ASSERT_NE(got, nullptr);
    // The producer sees the body's bytes as taken until the consumer comes back.
    EXPECT_LT(r->GetEmptySize(), 28u);
    EXPECT_FALSE(r->SendPak(body, 28));
    EXPECT_EQ(std::memcmp(got, body, 28), 0);
    EXPECT_EQ(this->Next(r, &len), nullptr);
    EXPECT_EQ(r->GetEmptySize(), 32u);
    EXPECT_TRUE(r->SendPak(body, 28));
}

TYPED_TEST(RingTest, EmptyBodyIsSkippedAndOversizedHeaderStalls) {
    constexpr uint32_t M = 32;
    TypeParam* r = this->holder.Make(200, M);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->SendPak(nullptr, 0));
    ASSERT_TRUE(r->SendPak("abc", 3));
    uint32_t len = 9;
    // The call that takes the empty header hands out nothing and reports length 0.
    EXPECT_EQ(r->RecvPak(&len), nullptr);
    EXPECT_EQ(len, 0u);
    uint8_t* got = this->Next(r, &len);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(len, 3u);
    EXPECT_EQ(std::memcmp(got, "abc", 3), 0);

    // A body of exactly the largest packet is accepted when written directly; one byte more never is.
    for (uint32_t announced : {M, M + 1}) {
        ASSERT_TRUE(r->Reinit());
        std::vector<uint8_t> raw(4 + M, 0x11);
        std::memcpy(raw.data(), &announced, 4);
        ASSERT_TRUE(r->Send(raw.data(), 4));
        ASSERT_TRUE(r->Send(raw.data() + 4, M));
        if (announced == M) {
            ASSERT_TRUE(r->Send("zz", 2));  // the announced body is complete either way
        }
        bool delivered = false;
        for (int i = 0; i < 4 && !delivered; ++i) delivered = r->RecvPak(&len) != nullptr;
        EXPECT_EQ(delivered, announced <= M) << announced;
    }
}

TYPED_TEST(RingTest, DirectFillAndSuckWrapAtTheEnd) {
    constexpr uint32_t M = 16;
    TypeParam* r = this->holder.Make(2 * M + 5 + 20, M);  // ring of 37 bytes
    ASSERT_NE(r, nullptr);
    const uint32_t size = r->GetSize();
    uint32_t n;
    // With read at the first byte the reserved empty byte is not handed out.
    uint8_t* w = r->PreFillEmpty(&n);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(n, size - 1);
    EXPECT_FALSE(r->EndFillEmpty(size + 1));
    ASSERT_TRUE(r->EndFillEmpty(size - 1));
    EXPECT_EQ(r->PreFillEmpty(&n), nullptr);
    EXPECT_EQ(n, 0u);
    uint8_t* s = r->PreSuckData(&n);
    EXPECT_EQ(s, w);
    EXPECT_EQ(n, size - 1);
    ASSERT_TRUE(r->EndSuckData(size - 1));
    EXPECT_EQ(r->GetDataSize(), 0u);

    // Filling exactly to the end wraps the write position to the first byte.
    ASSERT_TRUE(r->Reinit());
    ASSERT_TRUE(r->EndFillEmpty(10));
    ASSERT_TRUE(r->EndSuckData(10));
    w = r->PreFillEmpty(&n);
    EXPECT_EQ(n, size - 10);
    std::memset(w, 0x42, n);
    ASSERT_TRUE(r->EndFillEmpty(n));
    uint8_t* wrapped = r->PreFillEmpty(&n);
    EXPECT_EQ(n, 9u) << "up to one byte before read";
    ASSERT_TRUE(r->EndFillEmpty(4));
    // The consumer sees the run up to the end first, then the wrapped part.
    s = r->PreSuckData(&n);
    EXPECT_EQ(n, size - 10);
    ASSERT_TRUE(r->EndSuckData(n));
    s = r->PreSuckData(&n);
    EXPECT_EQ(s, wrapped);
    EXPECT_EQ(n, 4u);
    EXPECT_FALSE(r->EndSuckData(size + 1));
    ASSERT_TRUE(r->EndSuckData(4));
    EXPECT_EQ(r->PreSuckData(&n), nullptr);
}

// Two threads move many packets of random sizes, 0 up to the largest body, through a ring
// much smaller than the traffic, so that headers and bodies split at the end in every way.
TYPED_TEST(RingTest, TwoThreadsMovePacketsByteForByte) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    constexpr uint32_t kPackets = 1000000;
#else
    constexpr uint32_t kPackets = 10000000;
#endif
    constexpr uint32_t M = 256;
    constexpr uint32_t kSeed = 20240611;
    TypeParam* r = this->holder.Make(256 * 1024 + 17, M);
    ASSERT_NE(r, nullptr);
    std::vector<uint8_t> pattern(1 << 16);
    std::mt19937 fillRng(7);
    for (auto& b : pattern) b = static_cast<uint8_t>(fillRng());
    auto sizeOf = [](std::minstd_rand& rng) { return static_cast<uint32_t>(rng() % (M - 3)); };
    auto bodyOf = [&](uint32_t k) { return pattern.data() + (k * 977u) % (pattern.size() - M); };
    const uint64_t deadline = SGetMicroSecondes() + 300u * 1000000u;
    std::atomic<bool> timedOut{false};
    auto wait = [&] {
        SThreadYield();
        if (SGetMicroSecondes() > deadline) timedOut = true;
        return !timedOut;
    };

    std::thread producer([&] {
        std::minstd_rand rng(kSeed);
        for (uint32_t k = 0; k < kPackets; ++k) {
            uint32_t n = sizeOf(rng);
            while (!r->SendPak(bodyOf(k), n)) {
                if (!wait()) return;
            }
        }
    });
    std::minstd_rand rng(kSeed);
    uint32_t mismatches = 0, delivered = 0;
    for (uint32_t k = 0; k < kPackets && mismatches == 0; ++k) {
        uint32_t n = sizeOf(rng);
        if (n == 0) continue;  // an empty body is consumed without being handed out
        uint32_t len;
        uint8_t* got;
        while ((got = r->RecvPak(&len)) == nullptr) {
            if (r->GetDataSize() == 0 && !wait()) break;
        }
        if (got == nullptr) break;
        ++delivered;
        if (len != n || std::memcmp(got, bodyOf(k), n) != 0) ++mismatches;
    }
    producer.join();
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(mismatches, 0u);
    EXPECT_GT(delivered, kPackets / 2);
    uint32_t len;
    EXPECT_EQ(r->RecvPak(&len), nullptr);
    EXPECT_EQ(r->GetDataSize(), 0u);
}

}  // namespace
