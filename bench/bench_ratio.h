// The rounds and the report every benchmark program shares. SBenchInit runs each benchmark
// in repeated rounds (7 by default) whose order is shuffled across the program's benchmarks,
// so a figure and its baseline alternate and a slow moment of the machine hits both. The
// reporter keeps each benchmark's median and spread (coefficient of variation over the
// rounds) and prints, for a figure and its baseline, one line naming both with their
// medians, spreads and ratio; it remembers whether any benchmark failed. Ratios are taken
// from CPU time, so that a loaded machine's waits for a processor fall out of them: the
// rates (items/s, bytes/s) divide by CPU time unless a benchmark asks for real time, and the
// time per iteration compared is its CPU time. Used on the benchmark program's main thread.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Initializes Google Benchmark with the shared defaults before the program's own arguments
// (which may override them): 7 interleaved rounds of at least 0.1 s, medians reported.
inline void SBenchInit(int argc, char** argv) {
    static std::vector<std::string> defaults = {
        "--benchmark_repetitions=7", "--benchmark_enable_random_interleaving=true",
        "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.1"};
    static std::vector<char*> args;
    args.assign(argv, argv + 1);
    for (std::string& d : defaults) args.push_back(d.data());
    args.insert(args.end(), argv + 1, argv + argc);
    args.push_back(nullptr);
    int n = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&n, args.data());
}

// The machine's load averages over 1, 5 and 15 minutes, for a figure's line.
inline std::string SBenchLoad() {
    double avg[3] = {};
    if (getloadavg(avg, 3) != 3) return "load ?";
    char text[64];
    std::snprintf(text, sizeof text, "load %.1f %.1f %.1f", avg[0], avg[1], avg[2]);
    return text;
}

class SRatioReporter : public benchmark::ConsoleReporter {
public:
    // What the rounds of one benchmark gave: medians and the time's spread.
    struct SFigure {
        double time = 0;    // median time per iteration, in the benchmark's unit
        double cpu = 0;     // median CPU time per iteration, in the same unit
        double spread = 0;  // coefficient of variation of the time over the rounds, %
        double items = 0;   // median items per second; 0 when it counts none
        double bytes = 0;   // median bytes per second; 0 when it counts none
        const char* unit = "ns";
        std::map<std::string, double> counters;       // medians of the benchmark's own counters
        std::map<std::string, double> counterSpread;  // their coefficients of variation, %
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.error_occurred) {
                m_Failed = true;
                shown.push_back(run);
                continue;
            }
            const bool single = run.run_type == Run::RT_Iteration;
            if (!single && run.aggregate_name != "median" && run.aggregate_name != "cv") continue;
            SFigure& f = m_figures[Key(run.run_name.function_name, run.run_name.args)];
            if (run.aggregate_name == "cv") {
                f.spread = 100 * run.real_accumulated_time;  // cv rows carry the ratio itself
                for (const auto& [name, counter] : run.counters) f.counterSpread[name] = 100 * counter.value;
            } else {
                f.time = run.GetAdjustedRealTime();
                f.cpu = run.GetAdjustedCPUTime();
                for (const auto& [name, counter] : run.counters) f.counters[name] = counter.value;
                f.items = Counter(run, "items_per_second");
                f.bytes = Counter(run, "bytes_per_second");
                f.unit = benchmark::GetTimeUnitString(run.time_unit);
            }
            shown.push_back(run);
        }
        ConsoleReporter::ReportRuns(shown);
    }

    // Whether a benchmark stopped with an error (the program then exits non-zero).
    bool Failed() const { return m_Failed; }

    // The figure of function with arguments args ("" when it has none); null when it did not run.
    const SFigure* Find(const std::string& function, const std::string& args = "") const {
        auto it = m_figures.find(Key(function, args));
        return it == m_figures.end() ? nullptr : &it->second;
    }
    double Bytes(const std::string& function, const std::string& args) const {
        const SFigure* f = Find(function, args);
        return f == nullptr ? 0.0 : f->bytes;
    }

    // One line: figure against its baseline (same arguments), by items/s, else bytes/s,
    // else CPU time per iteration, with both medians and spreads.
    void PrintRatio(const std::string& figure, const std::string& baseline,
                    const std::string& args = "") const {
        const SFigure* f = Find(figure, args);
        const SFigure* b = Find(baseline, args);
        if (f == nullptr || b == nullptr) return;
        std::string at = args.empty() ? "" : " at " + args;
        if (f->items > 0 && b->items > 0) {
            const bool millions = b->items >= 1e6;
            const double scale = millions ? 1e6 : 1e3;
            std::printf(
                "%s vs baseline %s%s: median %.3f vs %.3f %s items/s (spread %.1f%% / %.1f%%) = %.2fx\n",
                figure.c_str(), baseline.c_str(), at.c_str(), f->items / scale, b->items / scale,
                millions ? "M" : "k", f->spread, b->spread, f->items / b->items);
        } else if (f->bytes > 0 && b->bytes > 0) {
            std::printf("%s vs baseline %s%s: median %.1f vs %.1f MB/s (spread %.1f%% / %.1f%%) = %.2fx\n",
                        figure.c_str(), baseline.c_str(), at.c_str(), f->bytes / 1e6, b->bytes / 1e6,
                        f->spread, b->spread, f->bytes / b->bytes);
        } else if (f->cpu > 0 && b->cpu > 0) {
            std::printf(
                "%s vs baseline %s%s: median %.4g %s vs %.4g %s CPU (spread %.1f%% / %.1f%%) = %.2fx the time\n",
                figure.c_str(), baseline.c_str(), at.c_str(), f->cpu, f->unit, b->cpu, b->unit, f->spread,
                b->spread, f->cpu / b->cpu);
        }
    }

private:
    static std::string Key(const std::string& function, const std::string& args) {
        return args.empty() ? function : function + "/" + args;
    }
    static double Counter(const Run& run, const char* name) {
        auto it = run.counters.find(name);
        return it == run.counters.end() ? 0 : static_cast<double>(it->second);
    }
    std::map<std::string, SFigure> m_figures;
    bool m_Failed = false;
};

// Runs the registered benchmarks in interleaved rounds and prints one line per
// (figure, baseline) pair of benchmark names ("function" or "function/args"), then whatever
// more the program prints from the figures (more, when given). Exits non-zero when a
// benchmark failed.
inline int SRunWithRatios(int argc, char** argv,
                          const std::vector<std::pair<std::string, std::string>>& pairs,
                          const std::function<void(const SRatioReporter&)>& more = nullptr) {
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [figure, baseline] : pairs) reporter.PrintRatio(figure, baseline);
    if (more) more(reporter);
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
