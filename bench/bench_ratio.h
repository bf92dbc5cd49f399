// A console reporter that also keeps each benchmark's time and rates, so that a benchmark
// program can print the ratio of a figure to its baseline measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class SRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // A single run counts unless repetitions give a median, which then replaces it.
            if (run.error_occurred) continue;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && run.run_type != Run::RT_Iteration) continue;
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
            Rates& r = m_rates[run.run_name.function_name + "/" + run.run_name.args];
            r.items = Counter(run, "items_per_second");
            r.bytes = Counter(run, "bytes_per_second");
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Time per iteration of a benchmark by its full name; 0 when it did not run.
    double Time(const std::string& name) const {
        auto it = m_times.find(name);
        return it == m_times.end() ? 0.0 : it->second;
    }

    // Bytes per second of a benchmark by function name and arguments ("" when it has none);
    // 0 when it did not run or counts no bytes.
    double Bytes(const std::string& function, const std::string& args) const {
        auto it = m_rates.find(function + "/" + args);
        return it == m_rates.end() ? 0.0 : it->second.bytes;
    }

    // Prints figure / baseline for the benchmarks registered as "<figure>" and "<baseline>"
    // with the same arguments.
    void PrintRatio(const std::string& figure, const std::string& baseline, const std::string& args) const {
        auto f = m_rates.find(figure + "/" + args), b = m_rates.find(baseline + "/" + args);
        if (f == m_rates.end() || b == m_rates.end() || b->second.items <= 0) return;
        std::printf("%s / %s at %s: %.0f / %.0f items/s = %.2fx", figure.c_str(), baseline.c_str(),
                    args.c_str(), f->second.items, b->second.items, f->second.items / b->second.items);
        if (f->second.bytes > 0 && b->second.bytes > 0) {
            std::printf("; %.1f / %.1f MB/s = %.2fx", f->second.bytes / 1e6, b->second.bytes / 1e6,
                        f->second.bytes / b->second.bytes);
        }
        std::printf("\n");
    }

private:
    struct Rates {
        double items = 0, bytes = 0;
    };
    static double Counter(const Run& run, const char* name) {
        auto it = run.counters.find(name);
        return it == run.counters.end() ? 0 : static_cast<double>(it->second);
    }
    std::map<std::string, double> m_times;
    std::map<std::string, Rates> m_rates;
};

// Runs the registered benchmarks and prints, for each (measured, baseline) pair of full
// benchmark names, the measured time per iteration divided by the baseline's (below 1: faster).
inline int SRunWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs) {
    benchmark::Initialize(&argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [measured, baseline] : pairs) {
        double m = reporter.Time(measured), b = reporter.Time(baseline);
        if (m > 0 && b > 0) std::printf("ratio %s / %s = %.3f\n", measured.c_str(), baseline.c_str(), m / b);
    }
    benchmark::Shutdown();
    return 0;
}
