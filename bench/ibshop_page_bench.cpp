// A cash-shop search page of 108 catalogue records: read from a result table, written record by
// record and LZO-compressed, against compressing the same page bytes already prepared (the
// compression alone, the baseline).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_ratio.h"
#include "itemlist/zor_ibshopproto.h"
#include "player/tests/zor_fakeresult.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_compressor.h"

namespace {

constexpr uint32_t kNow = 1800000000;

playertest::SFakeResult& Page() {
    static playertest::SFakeResult result = [] {
        playertest::SFakeResult r;
        for (uint32_t i = 0; i < ibshop::kPageMax; ++i) {
            std::vector<std::string> row = {std::to_string(1000 + i), "Potion of the week " + std::to_string(i)};
            for (const char* cell : {"1", "1", "1", "1", "5", "120", "0", "80", "0", "1", "1900000000", "0", "3",
                                     "1", "50", "1", "0", "417", "2", "-1", "1", "limited"})
                row.push_back(cell);
            row.push_back("the bundle's contents and the text shown under the offer");
            r.rows.push_back(row);
        }
        return r;
    }();
    return result;
}

uint32_t Build(std::vector<uint8_t>& plain) {
    playertest::SFakeResult& result = Page();
    SByteWriter out(plain.data(), plain.size());
    out.U8(ibshop::kMsgKind).U8(ibshop::kSubSearch).U16(1).U16(1).U8(uint8_t(ibshop::kPageMax)).U8(0).U8(1);
    for (uint32_t row = 0; row < ibshop::kPageMax; ++row) ibshop::SWriteCatalogueRecord(&result, row, kNow, out);
    return uint32_t(out.Pos());
}

void BuildAndCompress(benchmark::State& state) {
    ICompressor* lzo = SCreateMiniLzoCompressor();
    std::vector<uint8_t> plain(ibshop::kSearchMsgMax);
    std::vector<uint8_t> packed(SLzoCompressBound(ibshop::kSearchMsgMax));
    for (auto _ : state) {
        const uint32_t length = Build(plain);
        uint32_t packedLength = uint32_t(packed.size());
        if (!lzo->Compress(packed.data(), packedLength, plain.data(), length, 0)) state.SkipWithError("compress");
        benchmark::DoNotOptimize(packed.data());
    }
    lzo->Release();
}

void CompressPrepared(benchmark::State& state) {
    ICompressor* lzo = SCreateMiniLzoCompressor();
    std::vector<uint8_t> plain(ibshop::kSearchMsgMax);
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
    benchmark::RegisterBenchmark("page_build_compress", BuildAndCompress);
    benchmark::RegisterBenchmark("page_compress_prepared", CompressPrepared);
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("page_build_compress", "page_compress_prepared");
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
