// Runs the registered benchmarks and prints, for each pair given, the measured figure's
// time per iteration divided by its baseline's (below 1: the measured one is faster).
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
        for (const Run& r : runs) m_Times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const {
        auto it = m_Times.find(name);
        return it == m_Times.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> m_Times;
};

// pairs: (measured benchmark name, baseline benchmark name).
inline int SRunWithRatios(int argc, char** argv,
                          const std::vector<std::pair<std::string, std::string>>& pairs) {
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
