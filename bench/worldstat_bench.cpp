// World statistics: one save step against its budget of 1 ms, in the two shapes a step takes.
// Quiet: a step of a pass over zero counters (the iterations walk whole passes, so the figure
// is the mean step), against a flat scan for non-zero counters of the same 16,392 counters a
// step covers in the large one-counter groups. Full: a step that writes its 120 records
// (120 map-entry entries filled by the hook), against a hand-written loop that fills the
// same counters and writes the same records over the same range. Both sides queue their
// records on the same log channel double, which formats the call text as a channel's
// builder does and drops it. Rounds alternate; medians, spreads and ratios are printed, and
// each step's median beside the budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_counting.h"
#include "bench_ratio.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "tests/support/zor_testcore.h"

namespace {

constexpr double kBudgetMicros = 1000;
constexpr int kFilled = 120;
constexpr uint32_t kMapEnterFirst = 75;

// Formats each call's text into one buffer and drops it.
class SDropProc : public SCountingProc {
public:
    void Begin(const char* name) override {
        m_Used = size_t(snprintf(m_Text, sizeof m_Text, "CALL %s (", name));
    }
    void End(unsigned char*, uint32_t) override { Put(");SELECT @result"); }
    bool Push(SNull) override { return Put("NULL,"); }
    bool Push(SBinary) override { return Put("'',"); }
    bool Push(char v) override { return Num(v); }
    bool Push(unsigned char v) override { return Num(v); }
    bool Push(short v) override { return Num(v); }
    bool Push(unsigned short v) override { return Num(v); }
    bool Push(int v) override { return Num(v); }
    bool Push(unsigned int v) override { return Num(v); }
    bool Push(long long v) override { return Num(v); }
    bool Push(unsigned long long v) override { return Num(int64_t(v)); }
    bool Push(const char* v) override { return Put("'") && Put(v) && Put("',"); }
    bool Push(char* v) override { return Push(static_cast<const char*>(v)); }

private:
    bool Num(int64_t v) {
        char digits[32];
        snprintf(digits, sizeof digits, "'%" PRId64 "',", v);
        return Put(digits);
    }
    bool Put(const char* text) {
        const int n = snprintf(m_Text + m_Used, sizeof m_Text - m_Used, "%s", text);
        if (n < 0 || size_t(n) >= sizeof m_Text - m_Used) return false;
        m_Used += size_t(n);
        return true;
    }

    char m_Text[1024];
    size_t m_Used = 0;
};

struct SScene {
    SDropProc log;
    zortest::STestWorldCore core;
    std::unique_ptr<SWorldStatisticMgr> stat = std::make_unique<SWorldStatisticMgr>();
    std::vector<int64_t> flat = std::vector<int64_t>(kStatCounterNum, 0);
    SScene() { core.SetDBProcs(nullptr, &log); }
};

SScene& Scene() {
    static SScene s;
    return s;
}

void BM_SaveStepQuiet(benchmark::State& state) {
    SScene& s = Scene();
    zortest::SOnCore on(&s.core);
    for (auto _ : state) {
        if (s.stat->GetSaveCursor() == 0) s.stat->RestartSave();
        s.stat->ProcessCurSave();
    }
    benchmark::DoNotOptimize(s.stat->GetSaveCursor());
}
BENCHMARK(BM_SaveStepQuiet)->Unit(benchmark::kMicrosecond);

void BM_FlatScanQuiet(benchmark::State& state) {
    SScene& s = Scene();
    size_t at = 0;
    for (auto _ : state) {
        if (at + size_t(kStatStepBudget) > s.flat.size()) at = 0;
        auto begin = s.flat.begin() + ptrdiff_t(at);
        auto found = std::find_if(begin, begin + kStatStepBudget, [](int64_t c) { return c != 0; });
        benchmark::DoNotOptimize(found);
        at += size_t(kStatStepBudget);
    }
}
BENCHMARK(BM_FlatScanQuiet)->Unit(benchmark::kMicrosecond);

// Maps 1..30 at the four difficulties: the first 120 map-entry entries.
void BM_SaveStepFull(benchmark::State& state) {
    SScene& s = Scene();
    zortest::SOnCore on(&s.core);
    const uint64_t before = s.log.calls;
    for (auto _ : state) {
        for (unsigned map = 1; map <= kFilled / 4; ++map) {
            for (int d = -1; d <= 2; ++d) s.stat->MapEnterChg(map, d, 40);
        }
        s.stat->RestartSave();
        s.stat->ProcessCurSave();
    }
    state.counters["records"] = double(s.log.calls - before) / double(state.iterations());
    s.stat = std::make_unique<SWorldStatisticMgr>();
}
BENCHMARK(BM_SaveStepFull)->Unit(benchmark::kMicrosecond);

// The same counters filled as minimum, maximum, sum and number, then the entries walked in
// order, each written and cleared when its minimum and number are set, until 120 records.
void BM_FlatSaveFull(benchmark::State& state) {
    SScene& s = Scene();
    zortest::SOnCore on(&s.core);
    int64_t* c = s.flat.data();
    for (auto _ : state) {
        for (uint32_t e = 0; e < uint32_t(kFilled); ++e) {
            int64_t* entry = c + kMapEnterFirst + 16 + 4 * e;
            entry[0] = entry[0] == 0 || entry[0] > 40 ? 40 : entry[0];
            entry[1] = std::max<int64_t>(entry[1], 40);
            entry[2] += 40;
            entry[3] += 1;
        }
        int records = 0;
        for (uint32_t i = kMapEnterFirst; i < 8267 && records < kFilled; i += 4) {
            int64_t* e = c + i;
            if (e[0] == 0 || e[3] == 0) continue;
            const uint32_t x = i - kMapEnterFirst;
            s.stat->WriteStat(19, nullptr, int(x / 16 + 1), int(x / 4 % 4), 0, 0, e[0], e[1], e[2] / e[3],
                              e[3], SBinary{}, nullptr, 0);
            e[0] = e[1] = e[2] = e[3] = 0;
            ++records;
        }
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(BM_FlatSaveFull)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return SRunWithRatios(argc, argv,
                          {{"BM_SaveStepQuiet", "BM_FlatScanQuiet"}, {"BM_SaveStepFull", "BM_FlatSaveFull"}},
                          [](const SRatioReporter& reporter) {
                              for (const char* step : {"BM_SaveStepQuiet", "BM_SaveStepFull"}) {
                                  const SRatioReporter::SFigure* f = reporter.Find(step);
                                  if (f == nullptr) continue;
                                  std::printf(
                                      "%s against its budget: median %.1f us of %.0f us (%.1f%%), "
                                      "spread %.1f%%\n",
                                      step, f->time, kBudgetMicros, 100 * f->time / kBudgetMicros, f->spread);
                              }
                          });
}
