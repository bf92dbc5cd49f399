// Map visibility: 1,000 actors each crossing a zone border, on a 16 x 16 zone map where 200
// players stand, with the map's zone change (the viewers of the zones that come into or leave
// the actor's view are told) against the same moves followed by rebuilding each viewer's
// nine-zone view from the zones and applying the difference against its last view to its
// client view, the plain way to keep views right without per-border bookkeeping. Both sides end with the same
// client views; each reports border crossings per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "bench_connection.h"
#include "bench_ratio.h"
#include "map/zor_map.h"
#include "player/zor_player.h"

namespace {

constexpr int kEdge = 16;
constexpr int kActors = 1000;
constexpr int kViewers = 200;

struct SWorld {
    SMap map;
    SBenchConnection link;
    std::vector<std::unique_ptr<SPlayer>> players;
    std::vector<int32_t> actors;
    int32_t step = 1;  // the x step of the next round: +1 then -1

    static SLogicVectorBase In(int32_t zx, int32_t zy) {
        return {zx * kZoneEdge + 50, zy * kZoneEdge + 50, 0};
    }

    bool Init() {
        if (!g_NpcStore.Init(kViewers + kActors) || !g_ZoneStore.Init(kViewers) ||
            map.InitArea(0, 1, kEdge * kZoneEdge, kEdge * kZoneEdge, -1, 0) == 0)
            return false;
        g_Maps.slots.assign(1, &map);
        g_Players.slots.assign(kViewers, nullptr);
        for (int i = 0; i < kViewers; ++i) {
            int32_t body = Place(true, In(i % kEdge, i / kEdge % kEdge));
            if (body < 0) return false;
            g_NpcStore.GetNpc(body)->SetOwnPlayerIdx(i);
            players.push_back(std::make_unique<SPlayer>(i, &link, "p"));
            players.back()->Init(uint32_t(i) + 1, "uuid", nullptr);
            players.back()->SetNpcIndex(body);
            g_Players.slots[size_t(i)] = players.back().get();
            map.AddPlayer(i, g_NpcStore.GetNpc(body)->GetZoneIdx());
        }
        for (int i = 0; i < kActors; ++i) {
            // Even columns, so that every round's step crosses one border.
            const int32_t actor = Place(false, In(2 * (i % (kEdge / 2)), i / (kEdge / 2) % kEdge));
            if (actor < 0) return false;
            actors.push_back(actor);
        }
        for (const auto& p : players) map.PlayerEnterSync(p->GetIndex());
        return true;
    }
    int32_t Place(bool body, const SLogicVectorBase& pos) {
        uint32_t id = 0;
        const int32_t index = g_NpcStore.Require(body, id);
        if (index < 0) return -1;
        SNpc* npc = g_NpcStore.GetNpc(index);
        npc->Init(index, id);
        if (body) npc->SetType(npc_type_player);
        npc->SetPos(pos);
        int32_t zone = -1;
        if (!map.MapCoordToZoneIdx(pos, zone) || map.AddNpc(index, zone) == 0) return -1;
        npc->SetMapZone(0, zone);
        return index;
    }
    // Each actor's zone one step along x, alternating direction between rounds.
    template <class Move>
    void Round(Move move) {
        for (int32_t actor : actors) {
            const int32_t from = g_NpcStore.GetNpc(actor)->GetZoneIdx();
            move(actor, from, from + step);
        }
        step = -step;
    }
};

SWorld& World() {
    static SWorld w;
    static const bool ok = w.Init();
    if (!ok) std::abort();
    return w;
}

void BM_MapZoneChange(benchmark::State& state) {
    SWorld& w = World();
    for (auto _ : state)
        w.Round([&](int32_t actor, int32_t from, int32_t to) { w.map.NpcChangeZone(actor, from, to); });
    state.SetItemsProcessed(state.iterations() * kActors);
}
BENCHMARK(BM_MapZoneChange);

// The sorted actors of the nine zones around a viewer's body.
void NineZones(SWorld& w, const SNpc* body, std::vector<int32_t>& out) {
    out.clear();
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t zx = body->GetZoneIdx() % kEdge + dx, zy = body->GetZoneIdx() / kEdge + dy;
            if (zx < 0 || zy < 0 || zx >= kEdge || zy >= kEdge) continue;
            const std::vector<int32_t>& npcs = w.map.GetZone(zy * kEdge + zx)->GetNpcs();
            out.insert(out.end(), npcs.begin(), npcs.end());
        }
    std::sort(out.begin(), out.end());
}

void BM_RebuildNineZoneViews(benchmark::State& state) {
    SWorld& w = World();
    std::vector<std::vector<int32_t>> last(w.players.size());
    for (size_t i = 0; i < w.players.size(); ++i) NineZones(w, w.players[i]->GetNpc(), last[i]);
    std::vector<int32_t> seen, change;
    for (auto _ : state) {
        w.Round([&](int32_t actor, int32_t from, int32_t to) {
            w.map.RemoveNpc(actor, from);
            w.map.AddNpc(actor, to);
        });
        for (size_t i = 0; i < w.players.size(); ++i) {
            NineZones(w, w.players[i]->GetNpc(), seen);
            SWPlayerSyncMgr& view = w.players[i]->GetSyncMgr();
            change.clear();
            std::set_difference(seen.begin(), seen.end(), last[i].begin(), last[i].end(),
                                std::back_inserter(change));
            for (int32_t actor : change) view.AddNpcInClient(actor, 0);
            change.clear();
            std::set_difference(last[i].begin(), last[i].end(), seen.begin(), seen.end(),
                                std::back_inserter(change));
            for (int32_t actor : change) view.RmvNpcInClient(actor, 0);
            last[i].swap(seen);
        }
    }
    state.SetItemsProcessed(state.iterations() * kActors);
}
BENCHMARK(BM_RebuildNineZoneViews);

}  // namespace

int main(int argc, char** argv) {
    return SRunWithRatios(argc, argv, {{"BM_MapZoneChange", "BM_RebuildNineZoneViews"}});
}
