// The instance choicer's saved record "InstLimit" at its largest, 512 records: loaded into a
// fresh choicer and saved back, against copying the same bytes in and out with memcpy (the
// least any keeper of the record must do); prints both rates and their ratio (goal 10x or less).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench_ratio.h"
#include "map/zor_playerinstancechoicer.h"

namespace {

// 512 records in key order, as a save writes them.
const std::vector<uint8_t>& Blob() {
    static const std::vector<uint8_t> blob = [] {
        SPlayerInstanceChoicer choicer;
        for (uint32_t i = 0; i < SPlayerInstanceChoicer::kMaxSavedRecords; ++i) {
            choicer.ChgEnterTimes({1 + i / 3, int32_t(i % 3)}, int32_t(i % 7) + 1);
            choicer.ChgCmpTimes({1 + i / 3, int32_t(i % 3)}, int32_t(i % 5));
        }
        std::vector<uint8_t> out(SPlayerInstanceChoicer::kMaxSaveSize);
        out.resize(size_t(choicer.WriteBuff(out.data(), int32_t(out.size()))));
        return out;
    }();
    return blob;
}

void BM_InstLimitLoadSave(benchmark::State& state) {
    const std::vector<uint8_t>& blob = Blob();
    std::vector<uint8_t> out(SPlayerInstanceChoicer::kMaxSaveSize);
    for (auto _ : state) {
        SPlayerInstanceChoicer choicer;
        benchmark::DoNotOptimize(choicer.LoadFromBuff(blob.data(), int32_t(blob.size())));
        benchmark::DoNotOptimize(choicer.WriteBuff(out.data(), int32_t(out.size())));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_MemcpyInOut(benchmark::State& state) {
    const std::vector<uint8_t>& blob = Blob();
    std::vector<uint8_t> kept(blob.size()), out(blob.size());
    for (auto _ : state) {
        std::memcpy(kept.data(), blob.data(), blob.size());
        benchmark::ClobberMemory();
        std::memcpy(out.data(), kept.data(), kept.size());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

BENCHMARK(BM_InstLimitLoadSave);
BENCHMARK(BM_MemcpyInOut);

}  // namespace

int main(int argc, char** argv) {
    return SRunWithRatios(argc, argv, {{"BM_InstLimitLoadSave", "BM_MemcpyInOut"}});
}
