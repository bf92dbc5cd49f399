// Frames per second through the payment link's reader with the CRC check of each frame,
// against memcpy of the same bytes out of the same stream (the memory limit of taking the
// frames at all). Prints the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_ratio.h"
#include "login/tests/zor_streamconn.h"
#include "login/zor_payframe.h"

namespace {

constexpr uint32_t kFrames = 1024;
constexpr uint32_t kFrameSize = 132;  // an enter-game request

const std::vector<uint8_t>& Stream() {
    static std::vector<uint8_t> stream = [] {
        std::vector<uint8_t> s;
        for (uint32_t i = 0; i < kFrames; ++i) {
            SPayPacket pak(kFrameSize, 0x10003109u, i + 1, 519, 3);
            for (uint32_t b = 20; b < kFrameSize - 4; ++b) pak.Put8(b, static_cast<uint8_t>(b * 7 + i));
            const uint8_t* p = pak.Seal();
            s.insert(s.end(), p, p + kFrameSize);
        }
        return s;
    }();
    return stream;
}

void BM_PayFrameMemcpy(benchmark::State& state) {
    logintest::SStreamConn conn;
    conn.in = Stream();
    std::vector<uint8_t> out(kFrameSize);
    for (auto _ : state) {
        conn.pos = 0;
        for (uint32_t i = 0; i < kFrames; ++i) {
            std::memcpy(out.data(), conn.Recv(kFrameSize), kFrameSize);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrames);
}

void BM_PayFrameRead(benchmark::State& state) {
    logintest::SStreamConn conn;
    conn.in = Stream();
    SPayReader reader;
    uint32_t good = 0;
    for (auto _ : state) {
        conn.pos = 0;
        while (reader.Read(conn) == SPayReader::kPacket) good += SPayCrcOk(reader.Data(), reader.Length());
        benchmark::DoNotOptimize(good);
    }
    if (good != kFrames * state.iterations()) state.SkipWithError("a frame failed its CRC");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrames);
}

BENCHMARK(BM_PayFrameMemcpy);
BENCHMARK(BM_PayFrameRead);

}  // namespace

int main(int argc, char** argv) {
    return SRunWithRatios(argc, argv, {{"BM_PayFrameRead", "BM_PayFrameMemcpy"}});
}
