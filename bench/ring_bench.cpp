// Packets through the ring between two threads against boost::lockfree::spsc_queue carrying
// the same bytes (a 4-byte length and the body per packet), at 16, 256 and 4096-byte bodies.
// Both consumers copy each body into a buffer of their own; both sides spin while waiting.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <boost/lockfree/spsc_queue.hpp>
#include <cstring>
#include <thread>
#include <type_traits>
#include <vector>

#include "bench_ratio.h"
#include "runtime/zor_ringbuffer.h"

namespace {

constexpr uint32_t kRingBytes = 1 << 20;
constexpr uint32_t kMaxPacket = 8192;
constexpr int kBatch = 1000;

void Pause() {
    __builtin_ia32_pause();
}

// Both channels run on the same two processors, so that thread placement does not decide the ratio.
void PinTo(int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu % static_cast<int>(std::thread::hardware_concurrency()), &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

class ZorChannel {
public:
    ZorChannel() : m_area(kRingBytes + kMaxPacket + 4) {
        m_ring.Init(m_area.data(), m_area.size(), kMaxPacket);
    }
    bool Send(const uint8_t* body, uint32_t n) { return m_ring.SendPak(body, n); }
    bool Recv(uint8_t* out) {
        uint32_t len;
        uint8_t* p = m_ring.RecvPak(&len);
        if (p == nullptr) return false;
        std::memcpy(out, p, len);
        return true;
    }

private:
    std::vector<uint8_t> m_area;
    SRingBuffer m_ring;
};

class BoostChannel {
public:
    BoostChannel() : m_queue(kRingBytes) {}
    // The length is sent in front of the body as one push, so a packet is published whole.
    bool Send(const uint8_t* packet, uint32_t n) {
        if (m_queue.write_available() < n + 4) return false;
        m_queue.push(packet, n + 4);
        return true;
    }
    // Like RecvPak: take the length, then the body once all of it is there.
    bool Recv(uint8_t* out) {
        if (m_pending == 0) {
            if (m_queue.read_available() < 4) return false;
            uint8_t header[4];
            m_queue.pop(header, 4);
            std::memcpy(&m_pending, header, 4);
        }
        if (m_queue.read_available() < m_pending) return false;
        m_queue.pop(out, m_pending);
        m_pending = 0;
        return true;
    }

private:
    boost::lockfree::spsc_queue<uint8_t> m_queue;
    uint32_t m_pending = 0;
};

template <class Channel>
void Transfer(benchmark::State& state) {
    const uint32_t n = static_cast<uint32_t>(state.range(0));
    Channel channel;
    std::vector<uint8_t> packet(n + 4, 0x3C);
    std::memcpy(packet.data(), &n, 4);
    // The ring writes its own header; the queue is given header and body together.
    const uint8_t* data = std::is_same_v<Channel, BoostChannel> ? packet.data() : packet.data() + 4;
    std::atomic<uint64_t> received{0};
    std::atomic<bool> stop{false};
    PinTo(2);
    std::thread consumer([&] {
        PinTo(3);
        std::vector<uint8_t> out(kMaxPacket);
        uint64_t got = 0;
        while (!stop.load(std::memory_order_relaxed)) {
            if (channel.Recv(out.data())) {
                received.store(++got, std::memory_order_release);
            } else {
                Pause();
            }
        }
    });
    uint64_t sent = 0;
    for (auto _ : state) {
        for (int k = 0; k < kBatch; ++k) {
            while (!channel.Send(data, n)) Pause();
        }
        sent += kBatch;
    }
    while (received.load(std::memory_order_acquire) < sent) Pause();
    stop = true;
    consumer.join();
    state.SetItemsProcessed(static_cast<int64_t>(sent));
    state.SetBytesProcessed(static_cast<int64_t>(sent * (n + 4)));
}

}  // namespace

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    for (int n : {16, 256, 4096}) {
        benchmark::RegisterBenchmark("ring", Transfer<ZorChannel>)->Arg(n)->UseRealTime();
        benchmark::RegisterBenchmark("boost_spsc", Transfer<BoostChannel>)->Arg(n)->UseRealTime();
    }
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* n : {"16", "256", "4096"}) reporter.PrintRatio("ring", "boost_spsc", n);
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
