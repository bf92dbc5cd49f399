// Table reads and the text filter.
// 1. A core's table lookup and cell read (reader -> tab table -> int cell) against an
//    acquire load of an atomic raw pointer to the same cells and reading one.
// 2. The text filter deciding line by line on 1 MB of chat text, against one Boost.Regex
//    alternation of the same words searched in every line. Both report MB/s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <boost/regex.hpp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "config/zor_logiccfgmgr.h"
#include "config/zor_tabconfig.h"
#include "runtime/zor_dir.h"
#include "runtime/zor_fileloader.h"
#include "server/zor_textfilter.h"

namespace {

// Cell (r, c) holds r * kCols + c in the table file and in the raw cells alike, so row 2, column 3
// is 11 in both.
constexpr int kRows = 1024;
constexpr int kCols = 4;

class SBenchTabCreator : public STabConfigCreator {
public:
    // The process id in the path keeps two runs at the same time from writing over each other's
    // table file.
    SBenchTabCreator()
        : STabConfigCreator(("/tmp/zor_config_bench_" + std::to_string(getpid()) + ".txt").c_str()) {
        const char* names[kCols] = {"c0", "c1", "c2", "c3"};
        for (const char* name : names) DecColInt(name);
    }
};

struct SCells {
    std::vector<int> cells;
};

// Init hands out the address of creator to the manager and that of cells to current, so the object
// has to stay where it was built; Tables keeps it as a static.
struct STables {
    SBenchTabCreator creator;
    ILogicCfgMgr* mgr = nullptr;
    ILogicCfgReader* reader = nullptr;
    SCells cells;
    std::atomic<const SCells*> current{nullptr};

    bool Init() {
        std::string text = "c0\tc1\tc2\tc3\r\n1\t1\t1\t1\r\n";
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                const int v = r * kCols + c;
                text += std::to_string(v) + (c + 1 < kCols ? "\t" : "\r\n");
                cells.cells.push_back(v);
            }
        }
        // The release store comes after the last push_back and pairs with the acquire load in
        // BM_RawPointerCellRead: whoever loads the pointer sees the filled vector.
        current.store(&cells, std::memory_order_release);
        if (!SSaveWholeFile(creator.GetPath().c_str(), text.data(), text.size())) return false;
        mgr = SCreateLogicCfgMgr();
        if (!mgr->RegCfg("BenchTable", &creator, 1) || !mgr->LoadAll()) return false;
        reader = mgr->AquireCfgReader("BenchTable");
        // LoadAll has read the file by now; unlinked any earlier, there would be nothing to load.
        unlink(creator.GetPath().c_str());
        return reader != nullptr;
    }
};

// Init runs once, on the first call, which both cell benchmarks make before their timed loop. A
// failed load aborts, so no benchmark runs with a null reader.
STables& Tables() {
    static STables t;
    static const bool ok = t.Init();
    if (!ok) std::abort();
    return t;
}

void BM_ReaderCellRead(benchmark::State& state) {
    ILogicCfgReader* reader = Tables().reader;
    uint32_t i = 0;
    for (auto _ : state) {
        // GetCfg is called in each pass because the lookup is part of what is timed. The cast is
        // unchecked and relies on BenchTable being built by an STabConfigCreator.
        const auto* table = static_cast<const STabConfigHelper*>(reader->GetCfg());
        benchmark::DoNotOptimize(table->GetInt(int(i % kRows), int(i % kCols)));
        // Unsigned wrap-around is intended. i goes from 0 (row 0, column 0) to 1013904223 (row
        // 863, column 3); the low ten bits pass through all 1024 rows before they repeat.
        i = i * 1664525u + 1013904223u;
    }
}
BENCHMARK(BM_ReaderCellRead);

// Uses the same start and step for i as BM_ReaderCellRead, so both read the same cells in the same
// order; a change to one sequence has to be made in the other.
void BM_RawPointerCellRead(benchmark::State& state) {
    const auto& current = Tables().current;
    uint32_t i = 0;
    for (auto _ : state) {
        const SCells* cells = current.load(std::memory_order_acquire);
        benchmark::DoNotOptimize(cells->cells[(i % kRows) * kCols + i % kCols]);
        i = i * 1664525u + 1013904223u;
    }
}
BENCHMARK(BM_RawPointerCellRead);

// Chat picks from this list with % 32, so it must keep at least 32 entries, as must the harmless
// words there.
const char* const kWords[] = {
    "badword", "scammer", "cheat",   "hackz",  "spambot",   "goldsell", "freecoin", "botter",
    "exploit", "dupe",    "rmtshop", "phish",  "griefer",   "noobz",    "trashy",   "ripoff",
    "fraud",   "swindle", "crook",   "thief",  "looter",    "camper",   "toxic",    "ragequit",
    "killer",  "deathz",  "vileone", "nastyx", "foulmouth", "rudeboy",  "scamz",    "grossout",
};

// About 1 MB of lower-case chat lines; one line in about twelve holds a listed word.
const std::vector<std::string>& Chat() {
    static const std::vector<std::string> lines = [] {
        const char* words[] = {"hello",   "anyone",  "want",   "to",    "group",  "for",   "the",   "dungeon",
                               "tonight", "selling", "iron",   "ore",   "cheap",  "pm",    "me",    "lol",
                               "gg",      "nice",    "run",    "where", "is",     "quest", "giver", "thanks",
                               "party",   "needs",   "healer", "tank",  "portal", "north", "gate",  "ready"};
        std::vector<std::string> out;
        size_t bytes = 0;
        unsigned seed = 12345;
        // The loop ends with the first line that reaches 1 MiB, so the total is over it by less
        // than one line. The fixed seed gives the same chat in every run.
        while (bytes < (1u << 20)) {
            std::string line;
            // A line has 6 to 15 words; the first has 11, as 12345 % 10 is 5.
            const int n = 6 + int(seed % 10);
            for (int w = 0; w < n; ++w) {
                seed = seed * 1103515245u + 12345u;
                if (!line.empty()) line += ' ';
                // One word in about a hundred is a listed one. The choices use bits from 8 and
                // from 16 upwards, since the lowest bits of such a generator repeat after a few
                // steps.
                line += (seed >> 8) % 100 == 0 ? kWords[(seed >> 16) % 32] : words[(seed >> 16) % 32];
            }
            bytes += line.size();
            out.push_back(line);
        }
        return out;
    }();
    return lines;
}

int64_t ChatBytes() {
    int64_t n = 0;
    for (const std::string& l : Chat()) n += int64_t(l.size());
    return n;
}

// Built once and kept until the program ends, so adding the words is not part of the timed loop.
STextFilter* Filter() {
    static STextFilter* f = [] {
        auto* t = static_cast<STextFilter*>(STextFilter::m_Creator.Create());
        for (const char* w : kWords) t->AddExp(w, 0, 0);
        return t;
    }();
    return f;
}

const boost::regex& Alternation() {
    static const boost::regex re = [] {
        std::string p;
        for (const char* w : kWords) {
            if (!p.empty()) p += '|';
            // The words are plain letters, so they can be joined unescaped, as in
            // badword|scammer|cheat; a word with a regex character would change the pattern.
            p += w;
        }
        return boost::regex(p, boost::regex::icase);
    }();
    return re;
}

void BM_TextFilterChat(benchmark::State& state) {
    const STextFilter* f = Filter();
    for (auto _ : state) {
        int refused = 0;
        // IsTextPass returning 0 means the line is refused, the counterpart of a match in the
        // Boost search.
        for (const std::string& line : Chat()) refused += f->IsTextPass(line.c_str(), 0) == 0 ? 1 : 0;
        benchmark::DoNotOptimize(refused);
    }
    state.SetBytesProcessed(state.iterations() * ChatBytes());
}
BENCHMARK(BM_TextFilterChat)->Unit(benchmark::kMillisecond);

void BM_BoostAlternationChat(benchmark::State& state) {
    const boost::regex& re = Alternation();
    for (auto _ : state) {
        int refused = 0;
        for (const std::string& line : Chat()) refused += boost::regex_search(line, re) ? 1 : 0;
        benchmark::DoNotOptimize(refused);
    }
    state.SetBytesProcessed(state.iterations() * ChatBytes());
}
BENCHMARK(BM_BoostAlternationChat)->Unit(benchmark::kMillisecond);

// The filter and the alternation must refuse the same lines before their times compare.
bool SameVerdicts() {
    int refused = 0;
    for (const std::string& line : Chat()) {
        const bool filtered = Filter()->IsTextPass(line.c_str(), 0) == 0;
        // The first line judged differently ends the check, and main then exits with 1 before
        // timing anything.
        if (filtered != boost::regex_search(line, Alternation())) {
            std::fprintf(stderr, "verdicts differ on \"%s\"\n", line.c_str());
            return false;
        }
        refused += filtered ? 1 : 0;
    }
    std::printf("chat: %zu lines, %lld bytes, %d refused\n", Chat().size(), (long long)ChatBytes(), refused);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // This call also builds the chat, the filter and the regex, so none of that falls into a
    // benchmark.
    if (!SameVerdicts()) return 1;
    return SRunWithRatios(
        argc, argv,
        {{"BM_ReaderCellRead", "BM_RawPointerCellRead"}, {"BM_TextFilterChat", "BM_BoostAlternationChat"}});
}
