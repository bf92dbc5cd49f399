// Throughput of CRC-32, CRC-16 and MD5 against baselines measured in the same run: a
// slicing-by-8 CRC-32 written here (eight table lookups per eight bytes, the usual fast
// software form) and memcpy over the same bytes (the memory bandwidth limit). Binary message building in
// SMemOutput is measured against memcpy of the same values. Prints each figure's ratio to its baseline.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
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

// Slicing-by-8 tables: row k of byte i is the register after byte i and k zero bytes.
struct SSlicing8 {
    uint32_t t[8][256];
    SSlicing8() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i;
            for (int b = 0; b < 8; ++b) r = (r & 1) ? (r >> 1) ^ 0xEDB88320u : r >> 1;
            t[0][i] = r;
        }
        for (int k = 1; k < 8; ++k)
            for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    }
};

uint32_t Slicing8Crc32(const unsigned char* p, int len) {
    static const SSlicing8 s;
    uint32_t reg = 0xFFFFFFFFu;
    for (; len >= 8; len -= 8, p += 8) {
        uint32_t lo, hi;
        memcpy(&lo, p, 4);
        memcpy(&hi, p + 4, 4);
        lo ^= reg;
        reg = s.t[7][lo & 0xFF] ^ s.t[6][(lo >> 8) & 0xFF] ^ s.t[5][(lo >> 16) & 0xFF] ^ s.t[4][lo >> 24] ^
              s.t[3][hi & 0xFF] ^ s.t[2][(hi >> 8) & 0xFF] ^ s.t[1][(hi >> 16) & 0xFF] ^ s.t[0][hi >> 24];
    }
    for (; len > 0; --len, ++p) reg = (reg >> 8) ^ s.t[0][(reg ^ *p) & 0xFF];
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

void BM_Crc32Slicing8(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Slicing8Crc32(Data().data(), kBlock));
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
BENCHMARK(BM_Crc32Slicing8);
BENCHMARK(BM_Crc32);
BENCHMARK(BM_Crc16);
BENCHMARK(BM_Md5);
BENCHMARK(BM_MessageMemcpy);
BENCHMARK(BM_MessageMemOutput);

}  // namespace

int main(int argc, char** argv) {
    // Both CRCs must agree (on a length that leaves a tail) before their rates compare.
    if (Slicing8Crc32(Data().data(), kBlock - 3) != SToCrc32(Data().data(), kBlock - 3)) {
        std::fprintf(stderr, "the slicing-by-8 baseline and SToCrc32 differ\n");
        return 1;
    }
    return SRunWithRatios(argc, argv,
                          {{"BM_Crc32", "BM_Crc32Slicing8"},
                           {"BM_Crc32", "BM_Memcpy"},
                           {"BM_Crc16", "BM_Memcpy"},
                           {"BM_Md5", "BM_Memcpy"},
                           {"BM_MessageMemOutput", "BM_MessageMemcpy"}});
}
