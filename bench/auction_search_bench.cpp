// A 7-row listing search answer through the center's auction module: the procedure's 7-row
// result handed to the module, which finds the player, decodes every row's item record, builds
// the 3610-byte answer and hands it to the world channel. The searches that make the answers
// wait (a world's Search message per player, queued on a recording channel) and the channel's
// flush to the world run outside the timed part, once per 16 answers. The baseline decodes the
// same 7 records from the same result with the item-record reader, the least any answer has to
// do. Answers per second; the rounds alternate.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "center/zor_centeraucmgr.h"
#include "config/tests/zor_cfgtestutil.h"
#include "item/zor_itemtranshelper.h"
#include "login/tests/zor_fakeconn.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "player/tests/zor_fakeresult.h"
#include "runtime/zor_bytecodec.h"
#include "server/tests/zor_recordingproc.h"
#include "server/tests/zor_testcore.h"
#include "server/zor_scriptapi.h"
#include "server/zor_servercore.h"
#include "server/zor_servertables.h"
#include "server/zor_svrglobal.h"
#include "social/zor_aucproto.h"
#include "tests/support/zor_tempdir.h"

using namespace aucproto;

namespace {

constexpr uint32_t kFirstPlayer = 10;
constexpr int kPlayers = 16;

// A center core of one world on this thread over a copy of the sample settings, the auction
// module and one player online on world 1; the 7-row result of a listing search.
class SAuctionCenter {
public:
    ~SAuctionCenter() {
        if (SCenterPlayerMgr* players = SGetCenterPlayerMgr()) players->Unit();
        m_Core.SetDBProcs(nullptr, nullptr);
        m_Core.GetCfgList()->Unit();
        m_On.reset();
        g_CenterCore = nullptr;
        SUnitGlobalCfg();
        m_Paks.reset();
    }
    bool Init() {
        if (!m_Paks.emplace().Ready() || SInitGlobalCfg() != 1) return false;
        g_CenterCore = &m_Core;
        g_MaxPlayerCount = kPlayers;
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Runners);
        if (m_Core.GetCfgList()->Init() != 1 || !m_Core.UseCompressorAndScript("Center") ||
            tolua_zor_center_all_open(m_Core.GetScriptEnv()->GetState()) != 1 || !m_Core.GetCommunication().Init())
            return false;
        m_Core.SetDBProcs(&m_Db, &m_Db);
        SCenterPlayerMgr* players = SGetCenterPlayerMgr();
        if (players == nullptr || !players->Init() || SGetCenterAucMgr() == nullptr || !SGetCenterAucMgr()->Init())
            return false;
        for (int i = 0; i < kPlayers; ++i) {
            const uint32_t id = kFirstPlayer + uint32_t(i);
            SAccountData account = {};
            std::snprintf(account.account, sizeof account.account, "bench%u", id);
            account.dbSelector = -1;
            const std::string name = "benchrole" + std::to_string(id);
            SCPlayer* p = players->Add(id, account, &m_Conn, name.c_str(), name.c_str(), id, SWorldPos{});
            if (p == nullptr) return false;
            p->SetInTrans(0);
            p->SetWorldID(1);
        }
        SItemTransferDataV3 rec{};
        rec.head.version = kItemRecordVersion;
        for (int i = 0; i < 7; ++i) {
            rec.count = int16_t(i + 1);
            m_Result.rows.push_back({std::to_string(100 + i), "seller", "10", "20", "3600",
                                     std::string(reinterpret_cast<const char*>(&rec), sizeof rec)});
        }
        m_Result.retCode = 40;
        m_Result.context.assign(kDbCtxLong, '\0');
        m_Result.context[0] = char(kDbId);
        m_Result.context[1] = char(kDbSearch);
        return true;
    }
    // Every player asks for a search (its answer waits); then the world channel is flushed.
    // False when the answers of the last batch did not reach the world.
    bool Prepare() {
        m_Core.GetCommunication().GetMessager(1)->FlushMsgToWorld();
        const bool delivered = m_Runners.sent.size() > 0 || m_First;
        m_First = false;
        m_Runners.sent.clear();
        uint8_t search[kWSearchLen] = {};
        for (int i = 0; i < kPlayers; ++i) {
            SByteWriter(search, sizeof search).U8(kCenterModule).U8(kWSearch).U32(kFirstPlayer + uint32_t(i));
            SGetCenterAucMgr()->ProcessWorldMsg(1, search, int32_t(sizeof search));
        }
        m_Db.calls.clear();
        m_Next = 0;
        return delivered;
    }
    // The answer of the next waiting player.
    void Answer() {
        const uint32_t id = kFirstPlayer + uint32_t(m_Next++);
        std::memcpy(&m_Result.context[2], &id, 4);
        SGetCenterAucMgr()->ProcessDbRet(&m_Result);
    }
    bool Waiting() const { return m_Next < kPlayers; }
    // The baseline: the 7 records decoded from the same result.
    int32_t Decode() {
        SItemTransHelper helper;
        int32_t total = 0;
        for (uint32_t r = 0; r < 7; ++r) {
            unsigned char* blob = nullptr;
            const uint32_t size = m_Result.GetData(r, 5, blob);
            SItemTransferDataV3 rec{};
            if (helper.LoadItemTransferDataV4(blob, size, &rec) != size) return -1;
            total += rec.count;
        }
        return total;
    }

private:
    zortest::STempDir m_Dir{zortest::STempDir::kEnter, {"settings"}};
    std::optional<cfgtest::SGlobalPaks> m_Paks;
    zortest::STestCenterCore m_Core{1};
    zortest::STestRunnerMgr m_Runners;
    std::unique_ptr<zortest::SOnCore> m_On;
    zortest::SRecordingProc m_Db;
    logintest::SFakeConn m_Conn;
    playertest::SFakeResult m_Result;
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
