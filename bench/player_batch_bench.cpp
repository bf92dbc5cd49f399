// Client messages of 1,000 players over real sockets: one world pass gives every player ten
// small messages (attribute, position and hit updates of 6 to 42 bytes). The figure sends
// them through the player channel's batch (one packet per player and pass, compressed when
// shorter); the baseline is the channel without batching, one packet per message. Each
// packet is one send(2) on a Unix stream socket whose peer is drained after the pass, so
// the counters are send syscalls and framed bytes on the wire per pass.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_connection.h"
#include "bench_ratio.h"
#include "player/zor_player.h"
#include "runtime/zor_compressor.h"
#include "tests/support/zor_testcore.h"

namespace {

constexpr int kPlayers = 1000;
constexpr int kMessagesPerPass = 10;
constexpr uint32_t kSizes[kMessagesPerPass] = {6, 6, 20, 6, 42, 9, 6, 20, 13, 6};

// One socket end: every SendPak is one send(2) of the framed packet.
class SSocketConnection : public SBenchConnection {
public:
    explicit SSocketConnection(int fd) : m_Fd(fd) {}
    bool SendPak(const void* data, uint32_t n) override {
        uint8_t frame[4 + 16384];
        if (n > sizeof frame - 4) return false;
        frame[0] = uint8_t(n), frame[1] = uint8_t(n >> 8), frame[2] = uint8_t(n >> 16),
        frame[3] = uint8_t(n >> 24);
        std::copy_n(static_cast<const uint8_t*>(data), n, frame + 4);
        ++syscalls;
        const ssize_t put = send(m_Fd, frame, n + 4, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put > 0) wire += uint64_t(put);
        return put == ssize_t(n + 4);
    }

    static inline uint64_t syscalls = 0;
    static inline uint64_t wire = 0;

private:
    int m_Fd;
};

// A world core whose compressor serves the batches.
struct SBenchCore : zortest::STestWorldCore {
    SBenchCore() { m_Compressor = SCreateMiniLzoCompressor(); }
};

struct SScene {
    explicit SScene(int32_t batching) {
        rlimit lim{};
        getrlimit(RLIMIT_NOFILE, &lim);
        lim.rlim_cur = std::max<rlim_t>(lim.rlim_cur, std::min<rlim_t>(lim.rlim_max, 4 * kPlayers + 256));
        setrlimit(RLIMIT_NOFILE, &lim);
        for (int i = 0; i < kPlayers; ++i) {
            int fds[2];
            if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return;
            const int size = 1 << 20;
            setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
            peers.push_back(fds[1]);
            ends.push_back(fds[0]);
            links.push_back(std::make_unique<SSocketConnection>(fds[0]));
            players.push_back(std::make_unique<SPlayer>(i, links.back().get(), "bench", batching));
            players.back()->Init(uint32_t(i) + 1, "uuid", nullptr);
        }
    }
    ~SScene() {
        for (int fd : peers) close(fd);
        for (int fd : ends) close(fd);
    }
    bool Ready() const { return int(players.size()) == kPlayers; }
    // One world pass: ten messages to every player, then every batch leaves.
    void Pass(uint32_t tick) {
        uint8_t msg[64] = {};
        for (auto& player : players) {
            for (int m = 0; m < kMessagesPerPass; ++m) {
                msg[0] = uint8_t(19 + m);
                msg[1] = uint8_t(tick + m);
                msg[2] = uint8_t(player->GetIndex());
                player->SendMsgToClient(msg, kSizes[m], 0);
            }
            player->GetMessager().FlushNagleBuff();
        }
        uint8_t sink[1 << 16];
        for (int fd : peers) {
            while (recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
            }
        }
    }

    std::vector<int> peers, ends;
    std::vector<std::unique_ptr<SSocketConnection>> links;
    std::vector<std::unique_ptr<SPlayer>> players;
};

void Run(benchmark::State& state, int32_t batching) {
    SBenchCore core;
    zortest::SOnCore on(&core);
    SScene scene(batching);
    if (!scene.Ready()) {
        state.SkipWithError("socketpair failed");
        return;
    }
    SSocketConnection::syscalls = SSocketConnection::wire = 0;
    uint32_t tick = 0;
    for (auto _ : state) scene.Pass(++tick);
    const double passes = double(state.iterations());
    state.counters["syscalls_per_pass"] = double(SSocketConnection::syscalls) / passes;
    state.counters["wire_bytes_per_pass"] = double(SSocketConnection::wire) / passes;
    state.SetItemsProcessed(int64_t(state.iterations()) * kPlayers * kMessagesPerPass);
}

void BM_BatchedSend(benchmark::State& state) {
    Run(state, 1);
}
void BM_PacketPerMessage(benchmark::State& state) {
    Run(state, 0);
}

BENCHMARK(BM_BatchedSend)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PacketPerMessage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_BatchedSend", "BM_PacketPerMessage");
    const SRatioReporter::SFigure* ours = reporter.Find("BM_BatchedSend");
    const SRatioReporter::SFigure* base = reporter.Find("BM_PacketPerMessage");
    if (ours != nullptr && base != nullptr) {
        for (const char* counter : {"syscalls_per_pass", "wire_bytes_per_pass"}) {
            const double f = ours->counters.at(counter), b = base->counters.at(counter);
            std::printf(
                "%s vs baseline BM_PacketPerMessage: median %.0f vs %.0f (spread %.1f%% / %.1f%%) = %.3fx\n",
                counter, f, b, ours->counterSpread.at(counter), base->counterSpread.at(counter), f / b);
        }
    }
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
