// Block compressor throughput: LZO and LZMA compression and decompression of a 15360-byte
// message batch, against memcpy of the same bytes (the memory's limit) as the baseline; and
// LZO compression of a 128-byte batch, the smallest one a flush compresses, against memcpy
// and against the large batch's speed, which shows the compressor's fixed cost per call.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "bench_ratio.h"
#include "runtime/zor_compressor.h"

namespace {

constexpr uint32_t kBatch = 15360;
constexpr uint32_t kSmallBatch = 128;

// Game-message-like bytes: small records with repeating field layouts and varying values.
const std::vector<unsigned char>& Batch() {
    static const std::vector<unsigned char> data = [] {
        std::mt19937 rng(5);
        std::vector<unsigned char> v;
        while (v.size() < kBatch) {
            const unsigned char head[] = {0x20, 0x00, 0x07, 0x03};
            v.insert(v.end(), head, head + 4);
            for (int i = 0; i < 12; ++i) v.push_back(static_cast<unsigned char>(i < 4 ? rng() : rng() % 4));
            const char* name = "player-name\0\0\0\0\0";
            v.insert(v.end(), name, name + 16);
        }
        v.resize(kBatch);
        return v;
    }();
    return data;
}

void Memcpy(benchmark::State& state, uint32_t size) {
    const auto& in = Batch();
    std::vector<unsigned char> out(size);
    for (auto _ : state) {
        memcpy(out.data(), in.data(), size);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

ICompressor* Create(bool lzma) {
    return lzma ? SCreateLzmaCompressor() : SCreateMiniLzoCompressor();
}

void Compress(benchmark::State& state, bool lzma, uint32_t size) {
    ICompressor* c = Create(lzma);
    const auto& in = Batch();
    std::vector<unsigned char> out(SLzoCompressBound(size) + 1024);
    uint32_t len = 0;
    for (auto _ : state) {
        len = static_cast<uint32_t>(out.size());
        if (!c->Compress(out.data(), len, in.data(), size, -1)) state.SkipWithError("compress failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    state.counters["ratio%"] = 100.0 * len / size;
    c->Release();
}

void DeCompress(benchmark::State& state, bool lzma) {
    ICompressor* c = Create(lzma);
    const auto& in = Batch();
    std::vector<unsigned char> packed(SLzoCompressBound(kBatch) + 1024);
    uint32_t packedLen = static_cast<uint32_t>(packed.size());
    c->Compress(packed.data(), packedLen, in.data(), kBatch, -1);
    std::vector<unsigned char> out(kBatch);
    for (auto _ : state) {
        uint32_t len = kBatch;
        if (!c->DeCompress(out.data(), len, packed.data(), packedLen))
            state.SkipWithError("decompress failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBatch);
    c->Release();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("memcpy", Memcpy, kBatch);
    benchmark::RegisterBenchmark("lzo_compress", Compress, false, kBatch);
    benchmark::RegisterBenchmark("lzo_decompress", DeCompress, false);
    benchmark::RegisterBenchmark("lzma_compress", Compress, true, kBatch);
    benchmark::RegisterBenchmark("memcpy_128", Memcpy, kSmallBatch);
    benchmark::RegisterBenchmark("lzo_compress_128", Compress, false, kSmallBatch);
    benchmark::RegisterBenchmark("lzma_decompress", DeCompress, true);
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* figure : {"lzo_compress", "lzo_decompress", "lzma_compress", "lzma_decompress"})
        reporter.PrintRatio(figure, "memcpy");
    reporter.PrintRatio("lzo_compress_128", "memcpy_128");
    // The small batch's speed against the large one's: what is left of 1.0 is the fixed cost.
    reporter.PrintRatio("lzo_compress_128", "lzo_compress");
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
