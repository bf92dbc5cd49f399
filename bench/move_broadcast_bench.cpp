// Move broadcasts in a crowd: 2,000 players with bodies stand in the nine zones around
// the spawn point of a 5 x 5 zone map, and one pass has every body broadcast three runs (the
// run message alternates one long form, sent to everyone around, with two short ones, sent
// to the receiver quota) through the actor's zone walk. The baseline does the same sends with
// what a plain implementation keeps instead: each zone's neighbourhood as one flat list of
// the receivers' player records, rebuilt once before the timing, the same quota rule for the
// short form, the same message bytes into each receiver's batch. Both sides' receivers batch
// into counting links, flushed after each pass, and must take the same bytes per pass; items
// are broadcasts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "bench_connection.h"
#include "bench_ratio.h"
#include "map/zor_map.h"
#include "player/zor_player.h"

namespace {

constexpr int kEdge = 5;
constexpr int32_t kSpawnZone = 2 * kEdge + 2;
constexpr uint32_t kQuota = 56;  // the actor walk's default receiver quota
constexpr uint32_t kRunsPerPass = 3;

class SCountingLink : public SBenchConnection {
public:
    bool SendPak(const void*, uint32_t length) override {
        bytes += length;
        return true;
    }
    uint64_t bytes = 0;
};

struct SCrowd {
    SMap map;
    SCountingLink link;
    std::vector<std::unique_ptr<SPlayer>> players;
    std::vector<SNpc*> bodies;
    // The baseline's receivers: per zone, the players of it and its existing neighbours.
    std::vector<std::vector<SPlayer*>> around;

    bool Init(int count) {
        if (!g_NpcStore.Init(count) || !g_ZoneStore.Init(count) ||
            map.InitArea(0, 1, kEdge * kZoneEdge, kEdge * kZoneEdge, -1, 0) == 0)
            return false;
        g_Maps.slots.assign(1, &map);
        g_Players.slots.assign(size_t(count), nullptr);
        for (int i = 0; i < count; ++i) {
            // Spread over the 3 x 3 zones around the spawn zone, a few hundred units apart.
            const int32_t zx = 1 + i % 3, zy = 1 + i / 3 % 3;
            const SLogicVectorBase pos{zx * kZoneEdge + 100 + (i / 9) % 32 * 120,
                                       zy * kZoneEdge + 100 + (i / 288) * 120, 0};
            uint32_t id = 0;
            const int32_t index = g_NpcStore.Require(true, id);
            SNpc* body = index < 0 ? nullptr : g_NpcStore.GetNpc(index);
            int32_t zone = -1;
            if (body == nullptr || !map.MapCoordToZoneIdx(pos, zone)) return false;
            body->Init(index, id);
            body->SetType(npc_type_player);
            body->SetPos(pos);
            if (map.AddNpc(index, zone) == 0) return false;
            body->SetMapZone(0, zone);
            body->SetOwnPlayerIdx(i);
            players.push_back(std::make_unique<SPlayer>(i, &link, "p", 1));
            players.back()->Init(uint32_t(i) + 1, "uuid", nullptr);
            players.back()->SetNpcIndex(index);
            g_Players.slots[size_t(i)] = players.back().get();
            map.AddPlayer(i, zone);
            bodies.push_back(body);
        }
        around.resize(kEdge * kEdge);
        for (int32_t z = 0; z < kEdge * kEdge; ++z) {
            for (SZone* zone : Neighbourhood(z))
                for (int32_t p : zone->GetPlayers()) around[size_t(z)].push_back(g_Players.Get(p));
        }
        return true;
    }
    std::vector<SZone*> Neighbourhood(int32_t z) const {
        std::vector<SZone*> out{map.GetZone(z)};
        for (SZoneDir dir = 0; dir < kZoneDirNum; ++dir)
            if (SZone* zone = map.GetConnectedZone(z, dir)) out.push_back(zone);
        return out;
    }
    // Sends what is left in every receiver's batch, as the 16 ms flush does after a pass.
    void FlushAll() {
        for (const auto& p : players) p->GetMessager().FlushNagleBuff();
    }
};

SCrowd& Crowd(int count) {
    static std::unique_ptr<SCrowd> crowd;
    static int made = 0;
    if (made != count) {
        if (made != 0) std::abort();  // one crowd per run: the pools are process-wide
        crowd = std::make_unique<SCrowd>();
        if (!crowd->Init(count)) std::abort();
        made = count;
    }
    return *crowd;
}

// The bytes per pass each side's receivers took, zone walk first.
uint64_t g_PassBytes[2] = {};

void Finish(benchmark::State& state, SCrowd& c, uint64_t before, int side) {
    const uint64_t perPass = (c.link.bytes - before) / uint64_t(state.iterations());
    g_PassBytes[side] = perPass;
    if (g_PassBytes[0] != 0 && g_PassBytes[1] != 0 && g_PassBytes[0] != g_PassBytes[1])
        state.SkipWithError(("the two sides sent different bytes: " + std::to_string(g_PassBytes[0]) + " " +
                             std::to_string(g_PassBytes[1]))
                                .c_str());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.bodies.size() * kRunsPerPass));
    state.counters["bytes/pass"] = double(perPass);
}

void BM_MoveBroadcastZoneWalk(benchmark::State& state) {
    SCrowd& c = Crowd(int(state.range(0)));
    c.FlushAll();
    const uint64_t before = c.link.bytes;
    for (auto _ : state) {
        for (SNpc* body : c.bodies)
            for (uint32_t r = 0; r < kRunsPerPass; ++r) body->BroadcastRun(body->GetPos(), 0, 0);
        c.FlushAll();
    }
    Finish(state, c, before, 0);
}

// The same runs packed by the actor, sent over the flat neighbourhood lists.
void BM_MoveBroadcastFlatLists(benchmark::State& state) {
    SCrowd& c = Crowd(int(state.range(0)));
    c.FlushAll();
    const uint64_t before = c.link.bytes;
    for (auto _ : state) {
        for (SNpc* body : c.bodies) {
            const SPlayer* own = body->GetPlayer();
            const SLogicVectorBase at = body->GetPos();
            for (uint32_t r = 0; r < kRunsPerPass; ++r) {
                uint8_t buf[16];
                const uint32_t n = body->PackRun(buf, at, 0, 0);
                const bool limited = n == 12;
                uint32_t count = 0;
                for (SPlayer* to : c.around[size_t(body->GetZoneIdx())]) {
                    if (limited && count >= kQuota + 4) break;
                    if (to == own) continue;
                    if (limited && count > kQuota / 3) {
                        const SNpc* view = to->GetNpc();
                        const SLogicVectorBase& p = view->GetPos();
                        const double dx = double(p.x) - at.x, dy = double(p.y) - at.y,
                                     dz = double(p.z) - at.z;
                        if (view->GetNoneMoveTime() > 19 ||
                            int64_t(std::sqrt(dx * dx + dy * dy + dz * dz)) > kNpcBroadcastRadius)
                            continue;
                    }
                    to->SendMsgToClient(buf, n, 0);
                    ++count;
                }
            }
        }
        c.FlushAll();
    }
    Finish(state, c, before, 1);
}

BENCHMARK(BM_MoveBroadcastZoneWalk)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveBroadcastFlatLists)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return SRunWithRatios(argc, argv, {{"BM_MoveBroadcastZoneWalk/2000", "BM_MoveBroadcastFlatLists/2000"}});
}
