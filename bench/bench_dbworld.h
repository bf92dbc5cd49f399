// SBenchDbWorld: what the database benchmarks' worlds share: a temporary copy of the sample
// settings with its tables loaded, a world core current on this thread, the actor, zone and
// player pools for a number of players, one procedure channel on the private game database
// as the core's channel, and one plain client connection for the baseline. A benchmark's own
// world derives from it and adds its players. Used on the benchmark program's main thread.
#pragma once

#include <mysql.h>

#include <memory>
#include <optional>

#include "actor/zor_npcstore.h"
#include "bench_plainsql.h"
#include "db/zor_dbservice.h"
#include "map/zor_zone.h"
#include "player/zor_player.h"
#include "tests/support/zor_cfgtestutil.h"
#include "server/zor_servertables.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testcore.h"

struct SBenchDbWorld {
    zortest::STempDir dir{zortest::STempDir::kEnter, {"settings"}};
    std::optional<cfgtest::SGlobalPaks> paks;
    zortest::STestWorldCore core;
    std::unique_ptr<zortest::SOnCore> on;
    IProcedure* proc = nullptr;
    MYSQL* plain = nullptr;

    // False when a step fails; program names the benchmark in the plain client's messages.
    bool InitBase(const char* program, int players, bool reconnect) {
        paks.emplace();
        if (!paks->Ready() || SInitGlobalCfg() != 1 || core.GetCfgList()->Init() != 1) return false;
        on = std::make_unique<zortest::SOnCore>(&core);
        if (!g_NpcStore.Init(players) || !g_ZoneStore.Init(players) || !g_Players.Create(players))
            return false;
        proc = SCreateDBService(ZOR_DB_MYSQL)
                   ->AllocateProcedure("localhost", "zorath", "zorath", "zorath", 0, 1 << 18, 256, 0, nullptr,
                                       nullptr, nullptr, nullptr, nullptr);
        plain = SBenchConnect(program, reconnect);
        if (proc == nullptr || plain == nullptr) return false;
        core.SetDBProcs(proc, nullptr);
        return true;
    }
};
