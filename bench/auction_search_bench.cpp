// A 7-row listing search answer through the center's auction module: the procedure's 7-row
// result (the result table a database channel's worker builds) handed to the module, which finds
// the player, decodes every row's item record, builds the 3610-byte answer and hands it to the
// world channel. The searches that make the answers wait (a world's Search message per player,
// queued on a recording channel) and the channels' flush to the worlds run outside the timed
// part, once per 16 answers: the players are spread over as many worlds as it takes for each
// world's channel cache to hold its share of the 16 answers, so that no flush (and its
// compression) falls in the timed part. The baseline does the least any answer has to do: it
// parses the same result's text cells (numbers and the seller's name), decodes its 7 records
// with the item-record reader and writes both into an answer of the same size. Answers per
// second (CPU time); the rounds alternate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench_centercore.h"
#include "bench_ratio.h"
#include "center/zor_centeraucmgr.h"
#include "db/zor_datatable.h"
#include "item/zor_itemtranshelper.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_worldcenter.h"
#include "social/zor_aucproto.h"
#include "tests/support/zor_recordingproc.h"

using namespace aucproto;

namespace {

constexpr uint32_t kFirstPlayer = 10;
constexpr int kPlayers = 16;
// The answers one world's channel cache holds (a record is the answer after its 2-byte length),
// and the worlds the players are spread over.
constexpr uint32_t kAnswerLen = kSearchRetHead + kMaxRecords * kSaleRecordLen;
constexpr uint32_t kPerWorld = (kChannelCacheSize - kChannelBatchHeader) / (kAnswerLen + 2);
constexpr uint32_t kWorlds = (kPlayers + kPerWorld - 1) / kPerWorld;

static_assert(kPerWorld > 0, "an answer fits a channel cache");

uint32_t WorldOf(int player) {
    return 1 + uint32_t(player) % kWorlds;
}

// A center core of kWorlds worlds on this thread over a copy of the sample settings, the auction
// module and the players online, spread over the worlds; the 7-row result of a listing search.
class SAuctionCenter {
public:
    bool Init() {
        if (!m_Center.Init(kPlayers, &m_Db) || SGetCenterAucMgr() == nullptr || !SGetCenterAucMgr()->Init())
            return false;
        for (int i = 0; i < kPlayers; ++i) {
            const uint32_t id = kFirstPlayer + uint32_t(i);
            if (m_Center.AddPlayer(id, "benchrole" + std::to_string(id), id, WorldOf(i)) == nullptr)
                return false;
        }
        // The cells as the worker appends them: numbers and names as text, the record as bytes.
        SItemTransferDataV3 rec{};
        rec.head.version = kItemRecordVersion;
        if (!m_Result.Init(m_ResultBytes, sizeof m_ResultBytes) || !m_Result.SetRowColCount(7, 6))
            return false;
        for (uint32_t r = 0; r < 7; ++r) {
            rec.count = int16_t(r + 1);
            const std::string cells[5] = {std::to_string(100 + r), "seller", "10", "20", "3600"};
            for (uint32_t c = 0; c < 5; ++c)
                if (!m_Result.AppendData(r, c, cells[c].data(), uint32_t(cells[c].size()))) return false;
            if (!m_Result.AppendData(r, 5, &rec, sizeof rec)) return false;
        }
        m_Result.SetRetCode(40);
        m_Context[0] = kDbId;
        m_Context[1] = kDbSearch;
        return true;
    }
    // The world channels are flushed; then every player asks for a search (its answer waits).
    // False when the answers of the last batch did not reach every world.
    bool Prepare() {
        for (uint32_t w = 1; w <= kWorlds; ++w)
            m_Center.Core().GetCommunication().GetMessager(w)->FlushMsgToWorld();
        const bool delivered = m_Center.Runners().sent.size() == kWorlds || m_First;
        m_First = false;
        m_Center.Runners().sent.clear();
        uint8_t search[kWSearchLen] = {};
        for (int i = 0; i < kPlayers; ++i) {
            SByteWriter(search, sizeof search).U8(kCenterModule).U8(kWSearch).U32(kFirstPlayer + uint32_t(i));
            SGetCenterAucMgr()->ProcessWorldMsg(WorldOf(i), search, int32_t(sizeof search));
        }
        m_Db.calls.clear();
        m_Next = 0;
        return delivered;
    }
    // The answer of the next waiting player.
    void Answer() {
        const uint32_t id = kFirstPlayer + uint32_t(m_Next++);
        std::memcpy(&m_Context[2], &id, 4);
        m_Result.SetArg(m_Context, sizeof m_Context);
        SGetCenterAucMgr()->ProcessDbRet(&m_Result);
    }
    bool Waiting() const { return m_Next < kPlayers; }
    // The baseline: the 7 rows' cells parsed and their records decoded into one answer.
    int32_t Decode() {
        SItemTransHelper helper;
        SByteWriter out(m_Plain, sizeof m_Plain);
        int32_t total = 0;
        for (uint32_t r = 0; r < 7; ++r) {
            int id = 0, price = 0, bid = 0, left = 0;
            char seller[aucproto::kRoleNameField] = {};
            m_Result.GetData(r, 0, id);
            m_Result.GetData(r, 1, seller, sizeof seller);
            m_Result.GetData(r, 2, price);
            m_Result.GetData(r, 3, bid);
            m_Result.GetData(r, 4, left);
            unsigned char* blob = nullptr;
            const uint32_t size = m_Result.GetData(r, 5, blob);
            SItemTransferDataV3 rec{};
            if (helper.LoadItemTransferDataV4(blob, size, &rec) != size) return -1;
            out.U32(uint32_t(id)).Bytes(seller, sizeof seller).U32(uint32_t(price)).U32(uint32_t(bid)).U32(uint32_t(left));
            out.Bytes(&rec, std::min<size_t>(sizeof rec, kSaleRecordLen - 16 - sizeof seller));
            total += rec.count;
        }
        benchmark::DoNotOptimize(m_Plain);
        return total;
    }

private:
    zortest::SRecordingProc m_Db;
    SBenchCenterCore m_Center{int32_t(kWorlds)};
    unsigned char m_ResultBytes[8192] = {};
    SDataTable m_Result;
    unsigned char m_Context[kDbCtxLong] = {};
    uint8_t m_Plain[kAnswerLen] = {};  // the baseline's answer
    int m_Next = kPlayers;
    bool m_First = true;
};

SAuctionCenter* g_Center = nullptr;

void BM_SearchAnswerByModule(benchmark::State& state) {
    for (auto _ : state) {
        if (!g_Center->Waiting()) {
            state.PauseTiming();
            const bool delivered = g_Center->Prepare();
            state.ResumeTiming();
            if (!delivered) return state.SkipWithError("no answer reached the world");
        }
        g_Center->Answer();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SearchRecordsDecoded(benchmark::State& state) {
    for (auto _ : state) {
        const int32_t total = g_Center->Decode();
        if (total < 0) return state.SkipWithError("a record did not decode");
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_SearchAnswerByModule);
BENCHMARK(BM_SearchRecordsDecoded);

}  // namespace

int main(int argc, char** argv) {
    SAuctionCenter center;
    if (!center.Init()) {
        std::fprintf(stderr, "auction_search_bench: the center did not start\n");
        return 1;
    }
    g_Center = &center;
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_SearchAnswerByModule", "BM_SearchRecordsDecoded");
    return reporter.Failed() ? 1 : 0;
}
