// A 7-row listing search answer through the center's auction module: a world's Search message
// (the procedure call queued on a recording channel), then the procedure's 7-row result handed
// to the module, which decodes every row's item record, builds the 3610-byte answer and sends it
// to the player's world. The baseline decodes the same 7 records from the same result with the
// item-record reader, the least any answer has to do. Answers per second; the rounds alternate.
#include <benchmark/benchmark.h>

#include <cstdio>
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

constexpr uint32_t kPlayer = 7;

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
        g_MaxPlayerCount = 4;
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Runners);
        if (m_Core.GetCfgList()->Init() != 1 || !m_Core.UseCompressorAndScript("Center") ||
            tolua_zor_center_all_open(m_Core.GetScriptEnv()->GetState()) != 1 || !m_Core.GetCommunication().Init())
            return false;
        m_Core.SetDBProcs(&m_Db, &m_Db);
        SCenterPlayerMgr* players = SGetCenterPlayerMgr();
        if (players == nullptr || !players->Init() || SGetCenterAucMgr() == nullptr || !SGetCenterAucMgr()->Init())
            return false;
        SAccountData account = {};
        std::snprintf(account.account, sizeof account.account, "bench");
        account.dbSelector = -1;
        SCPlayer* p = players->Add(kPlayer, account, &m_Conn, "benchuuid", "benchrole", kPlayer, SWorldPos{});
        if (p == nullptr) return false;
        p->SetInTrans(0);
        p->SetWorldID(1);
        SItemTransferDataV3 rec{};
        rec.head.version = kItemRecordVersion;
        for (int i = 0; i < 7; ++i) {
            rec.count = int16_t(i + 1);
            m_Result.rows.push_back({std::to_string(100 + i), "seller", "10", "20", "3600",
                                     std::string(reinterpret_cast<const char*>(&rec), sizeof rec)});
        }
        m_Result.retCode = 40;
        m_Result.context.assign("\x05\x00\x07\x00\x00\x00\x00\x00\x00\x00", kDbCtxLong);
        SByteWriter(m_Search, sizeof m_Search).U8(kCenterModule).U8(kWSearch).U32(kPlayer);
        return true;
    }
    // One search and its answer; the answer's length.
    size_t Answer() {
        SGetCenterAucMgr()->ProcessWorldMsg(1, m_Search, int32_t(sizeof m_Search));
        m_Db.calls.clear();
        SGetCenterAucMgr()->ProcessDbRet(&m_Result);
        m_Core.GetCommunication().GetMessager(1)->FlushMsgToWorld();
        size_t bytes = 0;
        for (const auto& [to, batch] : m_Runners.sent) bytes += batch.size();
        m_Runners.sent.clear();
        return bytes;
    }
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
    uint8_t m_Search[kWSearchLen] = {};
};

SAuctionCenter* g_Center = nullptr;

void BM_SearchAnswerByModule(benchmark::State& state) {
    for (auto _ : state)
        if (g_Center->Answer() == 0) return state.SkipWithError("no answer reached the world");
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
