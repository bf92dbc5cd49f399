// The league war's replication message of a full signup-state war (64 ranked leagues, 200
// signups): the war server builds the image and compresses it into the message each time it
// sends (BuildSyncMsg). The baseline is what the message costs at the least: bare lzo1x_1 of
// the same image bytes, already built. Both count the image's bytes; the war runs on a center
// core over the sample settings (its timetable puts the clock in the signup window).
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "league/zor_leaguewar.h"
#include "runtime/zor_time.h"
#include "server/zor_servercore.h"
#include "server/zor_servertables.h"
#include "tests/support/zor_sampletree.h"
#include "tests/support/zor_testcore.h"

namespace {

constexpr uint32_t kWednesdayNoon = 1798027200;  // in the sample's signup window (UTC)

// A center core over a copy of the sample settings holding the full signup-state war.
struct SBenchWar {
    SBenchWar() {
        setenv("TZ", "UTC", 1);
        tzset();
        SRefreshLocalZone();
        g_CenterCore = &core;
        g_SysTime = kWednesdayNoon;
        on = std::make_unique<zortest::SOnCore>(&core);
        ready = SInitGlobalCfg() == 1 && core.GetCfgList()->Init() == 1 && core.UseCompressorAndScript("Center");
        if (!ready) return;
        war.ActiveFreeState();
        for (uint32_t i = 0; i < 64; ++i) {
            SLeagueWarCacheData source;
            std::snprintf(source.uuid, sizeof source.uuid, "%08x-league-ranked-%02u", i * 2654435761u, i);
            war.DoAddWarLg(("Ranked" + std::to_string(i)).c_str(), &source, i / 8, i % 8, 1000 + 37 * i, 7);
        }
        for (uint32_t i = 0; i < 200; ++i) {
            char uuid[64];
            std::snprintf(uuid, sizeof uuid, "%08x-league-signup-%03u", i * 40503u, i);
            war.RspSignupWar(("Signup" + std::to_string(i)).c_str(), uuid, 10000 + 50 * (i % 17), 300 + i, 7 + i % 3,
                             kWednesdayNoon - i * 60);
        }
        image.resize(kLgWarImageRoom);
        image.resize(war.SaveToBuff(image.data(), uint32_t(image.size())));
        ready = war.GetWarState() == 1 && war.GetSignups().size() == 200 && war.GetRanked().size() == 64;
    }
    ~SBenchWar() {
        on.reset();
        core.GetCfgList()->Unit();
        SUnitGlobalCfg();
        g_CenterCore = nullptr;
    }

    zortest::SSampleTree dir{{"settings"}};
    zortest::STestCenterCore core{2};
    std::unique_ptr<zortest::SOnCore> on;
    SLeagueActivity war;
    std::vector<uint8_t> image;
    bool ready = false;
};

SBenchWar& Bench() {
    static SBenchWar bench;
    return bench;
}

void BM_BuildSyncMsg(benchmark::State& state) {
    SBenchWar& b = Bench();
    if (!b.ready) return state.SkipWithError("no war");
    std::vector<uint8_t> msg(7 + kLgWarPackedRoom);
    uint32_t length = 0;
    for (auto _ : state) {
        length = b.war.BuildSyncMsg(msg.data(), uint32_t(msg.size()));
        if (length == 0) return state.SkipWithError("no message");
        benchmark::DoNotOptimize(msg.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.image.size()));
    state.counters["image"] = double(b.image.size());
    state.counters["message"] = double(length);
}

void BM_BareLzo1x1(benchmark::State& state) {
    SBenchWar& b = Bench();
    if (!b.ready || lzo_init() != LZO_E_OK) return state.SkipWithError("no war");
    std::vector<uint8_t> out(b.image.size() + b.image.size() / 16 + 64 + 3);
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    lzo_uint produced = 0;
    for (auto _ : state) {
        produced = out.size();
        if (lzo1x_1_compress(b.image.data(), b.image.size(), out.data(), &produced, work.data()) != LZO_E_OK)
            return state.SkipWithError("compress failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.image.size()));
    state.counters["packed"] = double(produced);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("league_war_sync_msg", BM_BuildSyncMsg);
    benchmark::RegisterBenchmark("bare_lzo1x_1", BM_BareLzo1x1);
    return SRunWithRatios(argc, argv, {{"league_war_sync_msg", "bare_lzo1x_1"}});
}
