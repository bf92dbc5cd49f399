// Block compressor throughput: LZO and LZMA compression and decompression of a 15360-byte
// message batch, beside memcpy of the same bytes; prints each figure as a share of memcpy.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "runtime/zor_compressor.h"

namespace {

constexpr uint32_t kBatch = 15360;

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

void Memcpy(benchmark::State& state) {
    const auto& in = Batch();
    std::vector<unsigned char> out(kBatch);
    for (auto _ : state) {
        memcpy(out.data(), in.data(), kBatch);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBatch);
}

ICompressor* Create(bool lzma) {
    return lzma ? SCreateLzmaCompressor() : SCreateMiniLzoCompressor();
}

void Compress(benchmark::State& state, bool lzma) {
    ICompressor* c = Create(lzma);
    const auto& in = Batch();
    std::vector<unsigned char> out(SLzoCompressBound(kBatch) + 1024);
    uint32_t len = 0;
    for (auto _ : state) {
        len = static_cast<uint32_t>(out.size());
        if (!c->Compress(out.data(), len, in.data(), kBatch, -1)) state.SkipWithError("compress failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBatch);
    state.counters["ratio%"] = 100.0 * len / kBatch;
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

// Keeps each run's bytes per second so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            auto it = r.counters.find("bytes_per_second");
            if (it != r.counters.end()) m_Rates[r.benchmark_name()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        auto base = m_Rates.find("memcpy");
        if (base == m_Rates.end() || base->second <= 0) return;
        printf("\n%-16s %12s %14s\n", "figure", "MB/s", "share of memcpy");
        for (const auto& [name, rate] : m_Rates)
            printf("%-16s %12.1f %13.5f\n", name.c_str(), rate / 1e6, rate / base->second);
    }

private:
    std::map<std::string, double> m_Rates;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("memcpy", Memcpy);
    benchmark::RegisterBenchmark("lzo_compress", Compress, false);
    benchmark::RegisterBenchmark("lzo_decompress", DeCompress, false);
    benchmark::RegisterBenchmark("lzma_compress", Compress, true);
    benchmark::RegisterBenchmark("lzma_decompress", DeCompress, true);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
