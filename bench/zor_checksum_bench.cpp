// Throughput of CRC-32, CRC-16 and MD5 against baselines measured in the same run: a
// bit-at-a-time CRC-32 (the plain form the tables replace) and memcpy over the same
// bytes (the memory bandwidth limit). Binary message building in SMemOutput is measured
// against memcpy of the same values. Prints each figure's ratio to its baseline.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_ratio.h"
#include "runtime/zor_crc.h"
#include "runtime/zor_md5.h"
#include "runtime/zor_stream.h"

namespace {

constexpr int kBlock = 64 * 1024;

const std::vector<unsigned char>& Data() {
    static std::vector<unsigned char> data = [] {
        std::vector<unsigned char> d(kBlock);
        for (int i = 0; i < kBlock; ++i) d[i] = static_cast<unsigned char>(i * 131 + 7);
        return d;
    }();
    return data;
}

uint32_t BitwiseCrc32(const unsigned char* p, int len) {
    uint32_t reg = 0xFFFFFFFFu;
    for (int i = 0; i < len; ++i) {
        reg ^= p[i];
        for (int b = 0; b < 8; ++b) reg = (reg & 1) ? (reg >> 1) ^ 0xEDB88320u : reg >> 1;
    }
    return ~reg;
}

void SetBytes(benchmark::State& state, int64_t perIteration) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * perIteration);
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<unsigned char> out(kBlock);
    for (auto _ : state) {
        memcpy(out.data(), Data().data(), kBlock);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetBytes(state, kBlock);
}

void BM_Crc32Bitwise(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(BitwiseCrc32(Data().data(), kBlock));
    SetBytes(state, kBlock);
}

void BM_Crc32(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SToCrc32(Data().data(), kBlock));
    SetBytes(state, kBlock);
}

void BM_Crc16(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SToCrc16(Data().data(), kBlock));
    SetBytes(state, kBlock);
}

void BM_Md5(benchmark::State& state) {
    char text[33];
    for (auto _ : state) {
        SToMD5String(Data().data(), kBlock, text, sizeof(text));
        benchmark::DoNotOptimize(text);
    }
    SetBytes(state, kBlock);
}

// One message of mixed fields, as the channel and log builders write them.
constexpr uint32_t kMessageBytes = 4 + 2 + 8 + 1 + (4 + 5);

void BM_MessageMemcpy(benchmark::State& state) {
    char buf[16384];
    uint32_t used = 0;
    int32_t i = 7;
    int16_t s = 3;
    int64_t ll = 9;
    char c = 'x';
    uint32_t len = 5;
    for (auto _ : state) {
        if (used + kMessageBytes > sizeof(buf)) used = 0;
        memcpy(buf + used, &i, 4);
        memcpy(buf + used + 4, &s, 2);
        memcpy(buf + used + 6, &ll, 8);
        memcpy(buf + used + 14, &c, 1);
        memcpy(buf + used + 15, &len, 4);
        memcpy(buf + used + 19, "hello", 5);
        used += kMessageBytes;
        benchmark::DoNotOptimize(buf);
    }
    SetBytes(state, kMessageBytes);
}

void BM_MessageMemOutput(benchmark::State& state) {
    SMemOutput<16384> out(1);
    for (auto _ : state) {
        if (out.used + kMessageBytes > sizeof(out.buffer)) out.used = 0;
        out << 7 << static_cast<short>(3) << 9LL << 'x' << "hello";
        benchmark::DoNotOptimize(out.buffer);
    }
    SetBytes(state, kMessageBytes);
}

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_Crc32Bitwise);
BENCHMARK(BM_Crc32);
BENCHMARK(BM_Crc16);
BENCHMARK(BM_Md5);
BENCHMARK(BM_MessageMemcpy);
BENCHMARK(BM_MessageMemOutput);

}  // namespace

int main(int argc, char** argv) {
    return SRunWithRatios(argc, argv,
                          {{"BM_Crc32", "BM_Crc32Bitwise"},
                           {"BM_Crc32", "BM_Memcpy"},
                           {"BM_Crc16", "BM_Memcpy"},
                           {"BM_Md5", "BM_Memcpy"},
                           {"BM_MessageMemOutput", "BM_MessageMemcpy"}});
}
