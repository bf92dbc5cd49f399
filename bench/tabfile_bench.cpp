// Tab text parsing throughput of STabCtrl::Load against one buffer split in place (the text
// copied once, every tab and line end overwritten with a terminator, the cells kept as
// pointers into it with the row starts) over the same generated table; prints both rates and
// their ratio. Each pair runs twice:
// on the heap as it is (memory given back between iterations is page-faulted in again),
// then on a heap that keeps its pages, which leaves the parsing work alone.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "runtime/zor_tabfile.h"

namespace {

// A table shaped like the game settings: a header, a flag row, then rows of ids, counts,
// rates and short names.
const std::string& TableText() {
    static const std::string text = [] {
        std::string t;
        const int cols = 16;
        for (int c = 0; c < cols; ++c) t += (c ? "\tColumn" : "Column") + std::to_string(c);
        t += "\r\n";
        for (int c = 0; c < cols; ++c) t += c ? "\t1" : "1";
        t += "\r\n";
        unsigned seed = 12345;
        for (int r = 0; r < 20000; ++r) {
            for (int c = 0; c < cols; ++c) {
                seed = seed * 1103515245u + 12345u;
                if (c) t += '\t';
                switch (c % 4) {
                    case 0:
                        t += std::to_string(100000 + r);
                        break;
                    case 1:
                        t += std::to_string(seed % 1000);
                        break;
                    case 2:
                        t += std::to_string(seed % 100) + ".25";
                        break;
                    default:
                        t += "name_" + std::to_string(seed % 77777);
                        break;
                }
            }
            t += "\r\n";
        }
        return t;
    }();
    return text;
}

// With a non-zero argument the heap keeps freed pages for the duration of the run.
class SHeapMode {
public:
    explicit SHeapMode(const benchmark::State& state) : m_Warm(state.range(0) != 0) {
        if (m_Warm) SetThresholds(1 << 30);
    }
    ~SHeapMode() {
        if (m_Warm) SetThresholds(128 * 1024);
    }

private:
    static void SetThresholds(int bytes) {
        mallopt(M_TRIM_THRESHOLD, bytes);
        mallopt(M_MMAP_THRESHOLD, bytes);
    }
    bool m_Warm;
};

void BM_TabCtrlLoad(benchmark::State& state) {
    const std::string& text = TableText();
    SHeapMode heap(state);
    for (auto _ : state) {
        STabCtrl tab;
        benchmark::DoNotOptimize(tab.Load(text.c_str()));
        benchmark::DoNotOptimize(tab.GetHeight());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_SplitInPlace(benchmark::State& state) {
    const std::string& text = TableText();
    SHeapMode heap(state);
    for (auto _ : state) {
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        std::vector<const char*> cells;
        std::vector<uint32_t> rowStart;
        char* at = buffer.data();
        char* const end = at + text.size();
        while (at < end) {
            rowStart.push_back(uint32_t(cells.size()));
            for (;;) {
                cells.push_back(at);
                while (at < end && *at != '\t' && *at != '\r' && *at != '\n') ++at;
                const char stop = at < end ? *at : '\n';
                if (at < end) *at++ = '\0';
                if (stop == '\t') continue;
                if (stop == '\r' && at < end && *at == '\n') ++at;
                break;
            }
        }
        benchmark::DoNotOptimize(cells.data());
        benchmark::DoNotOptimize(rowStart.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// Registration order is run order: both heap-as-is runs come before the warm-heap runs.
BENCHMARK(BM_TabCtrlLoad)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitInPlace)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabCtrlLoad)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitInPlace)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Argument 0: the heap as the program left it; 1: a warm heap (goal 2x for both).
    for (const char* mode : {"0", "1"}) reporter.PrintRatio("BM_TabCtrlLoad", "BM_SplitInPlace", mode);
    return reporter.Failed() ? 1 : 0;
}
