// A cash-shop search page of 108 catalogue records: read from the result table the database
// channel hands the world (SDataTable, cells as text), written record by record and
// LZO-compressed, against compressing the same page bytes already prepared (the compression
// alone, the baseline).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_ratio.h"
#include "db/zor_datatable.h"
#include "itemlist/zor_ibshopproto.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_compressor.h"

namespace {

// Every record is written against this one fixed time, so each build of the page gives the same
// bytes and both benchmarks compress identical input.
constexpr uint32_t kNow = 1800000000;
constexpr uint32_t kColumns = 25;

// The page as the channel's worker builds it: 108 rows of the searches' 25 columns.
SDataTable& Page() {
    // Declared before the table because the table's initializer passes this buffer's address to
    // Init; being static, both last across all benchmark runs.
    static std::vector<unsigned char> bytes(1 << 20);
    static SDataTable table = [] {
        SDataTable t;
        t.Init(bytes.data(), uint32_t(bytes.size()));
        t.SetRowColCount(ibshop::kPageMax, kColumns);
        t.SetRetCode(int32_t(ibshop::kPageMax));
        for (uint32_t i = 0; i < ibshop::kPageMax; ++i) {
            std::vector<std::string> row = {std::to_string(1000 + i), "Potion of the week " + std::to_string(i)};
            // These 22 cells follow the id and the name and precede the closing text: 2 + 22 + 1 =
            // 25, which must equal kColumns, since the loop below indexes row up to kColumns - 1.
            for (const char* cell : {"1", "1", "1", "1", "5", "120", "0", "80", "0", "1", "1900000000", "0", "3",
                                     "1", "50", "1", "0", "417", "2", "-1", "1", "limited"})
                row.push_back(cell);
            row.push_back("the bundle's contents and the text shown under the offer");
            for (uint32_t c = 0; c < kColumns; ++c)
                t.AppendData(i, c, row[c].data(), uint32_t(row[c].size()));
        }
        return t;
    }();
    return table;
}

// Fills plain from its start and returns the number of bytes written. The vector keeps its full
// size, so callers must compress just the returned length.
uint32_t Build(std::vector<uint8_t>& plain) {
    SDataTable& result = Page();
    SByteWriter out(plain.data(), plain.size());
    out.U8(ibshop::kMsgKind).U8(ibshop::kSubSearch).U16(1).U16(1).U8(uint8_t(ibshop::kPageMax)).U8(0).U8(1);
    for (uint32_t row = 0; row < ibshop::kPageMax; ++row) ibshop::SWriteCatalogueRecord(&result, row, kNow, out);
    return uint32_t(out.Pos());
}

void BuildAndCompress(benchmark::State& state) {
    ICompressor* lzo = SCreateMiniLzoCompressor();
    std::vector<uint8_t> plain(ibshop::kSearchMsgMax);
    // LZO can enlarge data that does not compress, so the output is sized for the worst case of a
    // full message rather than for the message itself.
    std::vector<uint8_t> packed(SLzoCompressBound(ibshop::kSearchMsgMax));
    for (auto _ : state) {
        const uint32_t length = Build(plain);
        // Set back to the full capacity on each pass, so that no call depends on what the previous
        // one left here.
        uint32_t packedLength = uint32_t(packed.size());
        if (!lzo->Compress(packed.data(), packedLength, plain.data(), length, 0)) state.SkipWithError("compress");
        benchmark::DoNotOptimize(packed.data());
    }
    lzo->Release();
}

void CompressPrepared(benchmark::State& state) {
    ICompressor* lzo = SCreateMiniLzoCompressor();
    std::vector<uint8_t> plain(ibshop::kSearchMsgMax);
    // Built once ahead of the timed loop, which leaves compression alone to be measured; the other
    // benchmark calls Build on each pass.
    const uint32_t length = Build(plain);
    std::vector<uint8_t> packed(SLzoCompressBound(ibshop::kSearchMsgMax));
    for (auto _ : state) {
        uint32_t packedLength = uint32_t(packed.size());
        if (!lzo->Compress(packed.data(), packedLength, plain.data(), length, 0)) state.SkipWithError("compress");
        benchmark::DoNotOptimize(packed.data());
    }
    lzo->Release();
}

}  // namespace

int main(int argc, char** argv) {
    // Both registrations must come before the run, and their names are repeated in PrintRatio
    // below.
    benchmark::RegisterBenchmark("page_build_compress", BuildAndCompress);
    benchmark::RegisterBenchmark("page_compress_prepared", CompressPrepared);
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("page_build_compress", "page_compress_prepared");
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
