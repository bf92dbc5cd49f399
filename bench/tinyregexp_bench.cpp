// Text-filter workload: a list of forbidden words, each compiled case-insensitively, is
// matched against every line of chat-like text. The small engine against Boost.Regex.
// Letters inside brackets keep their case in the small engine, so the sets list both.
#include <benchmark/benchmark.h>

#include <boost/regex.hpp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "runtime/zor_tinyregexp.h"

namespace {

// Builds a fixed set of generated chat lines once and runs each pattern over each line with both
// engines, so the two timed loops do the same 256 by 32 searches per iteration. The program first
// checks that the engines give the same verdict for each pair, and only then measures them.
// Patterns are compiled before the timed loops, so the rates cover matching alone.
const char* const kForbidden[] = {
    "badword",  "scammer",   "cheat",    "hackz",     "spambot", "goldsell", "freecoin",  "botter",
    "exploit",  "dupe",      "rmtshop",  "phish",     "griefer", "noobz",    "trashy",    "ripoff",
    "fraud",    "swindle",   "crook",    "thief",     "looter",  "camper",   "toxic",     "ragequit",
    "k[iI1]ll", "d[eE3]ath", "v[iI1]le", "n[aA4]sty", "foul+",   "r+ude",    "sc[aA4]m+", "gr[oO0]ss",
};

std::vector<std::string> ChatLines() {
    const char* words[] = {"hello",   "anyone",  "want",    "to",    "group", "for",   "the",
                           "dungeon", "tonight", "selling", "iron",  "ore",   "cheap", "pm",
                           "me",      "lol",     "gg",      "nice",  "run",   "where", "is",
                           "quest",   "giver",   "thanks",  "party", "needs", "healer"};
    std::vector<std::string> lines;
    // The fixed seed gives the same text on each run, which keeps results comparable between runs.
    unsigned seed = 12345;
    for (int i = 0; i < 256; ++i) {
        std::string line;
        // A line gets 4 to 15 words, its count taken from the seed the previous line left; the
        // first has 4 + 12345 % 12 = 13.
        int n = 4 + static_cast<int>(seed % 12);
        for (int w = 0; w < n; ++w) {
            seed = seed * 1103515245u + 12345u;
            if (!line.empty()) line += ' ';
            if ((seed >> 8) % 40 == 0) {
                // Upper case makes this a hit only when case is ignored. It matches both "scammer"
                // and "sc[aA4]m+", the latter because its bracket lists A.
                line += "SCAMMER";
            } else {
                line += words[(seed >> 16) % (sizeof(words) / sizeof(words[0]))];
            }
        }
        lines.push_back(line);
    }
    return lines;
}

const std::vector<std::string>& Lines() {
    // Built on the first call, which SameVerdicts makes before the timing starts.
    static const std::vector<std::string> lines = ChatLines();
    return lines;
}

void BM_TinyRegexpFilter(benchmark::State& state) {
    std::vector<ITinyRegexp*> filters;
    for (const char* w : kForbidden) filters.push_back(SCreateTinyRegexp(w, 0));
    for (auto _ : state) {
        int hits = 0;
        for (const std::string& line : Lines()) {
            for (ITinyRegexp* f : filters) hits += f->Match(line.c_str());
        }
        benchmark::DoNotOptimize(hits);
    }
    // An item is one line held against the whole pattern list, not one search.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Lines().size()));
    for (ITinyRegexp* f : filters) f->Release();
}
BENCHMARK(BM_TinyRegexpFilter);

void BM_BoostRegexFilter(benchmark::State& state) {
    std::vector<boost::regex> filters;
    for (const char* w : kForbidden) filters.emplace_back(w, boost::regex::icase);
    for (auto _ : state) {
        int hits = 0;
        for (const std::string& line : Lines()) {
            // regex_search finds the pattern anywhere in the line, where regex_match would need
            // the whole line to fit.
            for (const boost::regex& f : filters) hits += boost::regex_search(line, f) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Lines().size()));
}
BENCHMARK(BM_BoostRegexFilter);

// Both engines must agree on the workload before their times mean anything.
bool SameVerdicts() {
    for (const char* w : kForbidden) {
        ITinyRegexp* t = SCreateTinyRegexp(w, 0);
        boost::regex b(w, boost::regex::icase);
        for (const std::string& line : Lines()) {
            // A pattern the small engine returns null for counts as a disagreement, and the null
            // test must come first to guard the Match call.
            if (!t || (t->Match(line.c_str()) != 0) != boost::regex_search(line, b)) {
                std::fprintf(stderr, "engines disagree on %s in \"%s\"\n", w, line.c_str());
                return false;
            }
        }
        t->Release();
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // A disagreement ends the program with status 1 before any benchmark runs.
    if (!SameVerdicts()) return 1;
    return SRunWithRatios(argc, argv, {{"BM_TinyRegexpFilter", "BM_BoostRegexFilter"}});
}
