// The missile module's pass: 4,000 hovering missiles among 2,000 wolves on a 4 x 4 zone map of
// the sample's tables, each missile checking every tick what it touches. The module's pass
// looks at the actors of the zones around each missile, against a cell list rebuilt every tick
// (the actors sorted into square cells as wide as the largest reach, in one array by cell,
// each missile checking the 3 x 3 cells around it) with the same tests (height window, reach,
// repeat stack, attack relation), both reading the actors' figure and template cells once per
// check. Both find the same touches; each reports missile checks per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "actor/zor_npcstore.h"
#include "bench_ratio.h"
#include "bench_sampleworld.h"
#include "map/zor_map.h"
#include "map/zor_zone.h"
#include "player/zor_player.h"
#include "runtime/zor_logicmath.h"
#include "skill/zor_missle.h"
#include "skill/zor_misslebodycells.h"
#include "skill/zor_missleset.h"
#include "skill/zor_missletemplate.h"
#include "tests/support/zor_testfile.h"

namespace {

constexpr int kEdge = 4;
constexpr int kActors = 2000;
constexpr int kMissles = 4000;
constexpr uint32_t kWolf = 11;
constexpr uint32_t kHover = 1;
constexpr int32_t kHitsActors = 4;

// The sample's arrow made a hovering missile that lives on and never vanishes by its hits.
void HoveringArrow() {
    const std::string path = "settings/skill/missletemplate.txt";
    std::string text = zortest::ReadFile(path);
    const std::string arrow = "1\tarrow\t1\t1\t800\t0\t0\t0\t0\t2000\t128\t0\t0\t0\t0\t100\t0\t40\t1\t1\t1";
    const std::string hover = "1\tarrow\t0\t1\t0\t0\t0\t0\t0\t-1\t128\t0\t0\t0\t1\t100\t0\t40\t0\t0\t0";
    const size_t at = text.find(arrow);
    if (at == std::string::npos) std::abort();
    text.replace(at, arrow.size(), hover);
    zortest::WriteFile(path, text);
}

// A fixed sequence of places over the map.
struct SPlaces {
    uint32_t state = 12345;
    SLogicVectorBase Next() {
        const int32_t x = int32_t(Step() % uint32_t(kEdge * kZoneEdge - 200)) + 100;
        const int32_t y = int32_t(Step() % uint32_t(kEdge * kZoneEdge - 200)) + 100;
        return {x, y, 0};
    }
    uint32_t Step() { return state = state * 1103515245u + 12345u; }
};

struct SWorld {
    SBenchSampleWorld tables{"misslepass", HoveringArrow};
    SMap map;
    SMissleSet* set = nullptr;
    std::vector<int32_t> actors;
    std::vector<int32_t> missles;

    bool Init() {
        if (!tables.Ready() || !g_NpcStore.Init(1) || !g_ZoneStore.Init(1) ||
            !SCreateMisslePool(kMissles / 4) ||
            map.InitArea(0, 1, kEdge * kZoneEdge, kEdge * kZoneEdge, -1, 0) == 0 ||
            g_MathUtility.Init(65535, 65536, 65536) != 1)
            return false;
        g_Maps.slots.assign(1, &map);
        set = SGetMissleSet();
        if (set == nullptr) return false;
        SPlaces places;
        for (int i = 0; i < kActors; ++i) {
            uint32_t id = 0;
            const int32_t index = g_NpcStore.Require(false, id);
            SNpc* npc = g_NpcStore.GetNpc(index);
            const SLogicVectorBase at = places.Next();
            int32_t zone = -1;
            if (npc == nullptr || !npc->Init(index, id, kWolf, 10, -1, 0, 0) ||
                !map.MapCoordToZoneIdx(at, zone))
                return false;
            npc->SetPos(at);
            if (map.AddNpc(index, zone) == 0) return false;
            npc->SetMapZone(0, zone);
            actors.push_back(index);
        }
        for (int i = 0; i < kMissles; ++i) {
            const int32_t index = set->Create(kHover, 0, places.Next(), uint32_t(i) + 1);
            SMissle* m = set->GetMissle(index);
            if (m == nullptr) return false;
            m->SetDir({65536, 0, 0});
            m->DoWait();
            missles.push_back(index);
        }
        return true;
    }
};

SWorld& World() {
    static SWorld w;
    static const bool ok = w.Init();
    if (!ok) std::abort();
    return w;
}

void BM_MisslePassByZones(benchmark::State& state) {
    SWorld& w = World();
    for (auto _ : state) w.set->TimeTrigger20FPS();
    state.SetItemsProcessed(state.iterations() * kMissles);
}
BENCHMARK(BM_MisslePassByZones);

// The baseline's cells: actors binned by position each tick, counted then placed.
struct SCellList {
    int32_t size = 1, edge = 1;
    std::vector<uint32_t> start;  // cell c holds order[start[c] .. start[c + 1])
    std::vector<int32_t> order;

    void Rebuild(const std::vector<int32_t>& actors) {
        start.assign(size_t(edge * edge + 1), 0);
        order.resize(actors.size());
        std::vector<int32_t> cellOf(actors.size());
        for (size_t i = 0; i < actors.size(); ++i) {
            const SLogicVectorBase& p = g_NpcStore.GetNpc(actors[i])->GetPos();
            cellOf[i] = Cell(p.x / size, p.y / size);
            ++start[size_t(cellOf[i]) + 1];
        }
        for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
        std::vector<uint32_t> next(start.begin(), start.end() - 1);
        for (size_t i = 0; i < actors.size(); ++i) order[next[size_t(cellOf[i])]++] = actors[i];
    }
    int32_t Cell(int32_t cx, int32_t cy) const {
        return std::clamp(cy, 0, edge - 1) * edge + std::clamp(cx, 0, edge - 1);
    }
};

void BM_MisslePassCellList(benchmark::State& state) {
    SWorld& w = World();
    const SMissleAttrQueryer row(kHover);
    const uint32_t filter = 10;
    const int32_t flags = row.GetInt(missle_mcolide_flag);
    SCellList list;
    {
        SMissleBodyCells cells;
        int32_t reach = 1;
        for (int32_t ai : w.actors) reach = std::max(reach, cells.GetR(*g_NpcStore.GetNpc(ai)));
        int32_t radius = 0;
        for (int32_t mi : w.missles) radius = std::max(radius, int32_t(SLiveMissle(mi)->GetRadius()));
        list.size = reach + radius;
        list.edge = (kEdge * kZoneEdge + list.size - 1) / list.size;
    }
    int64_t touched = 0;
    for (auto _ : state) {
        list.Rebuild(w.actors);
        for (int32_t mi : w.missles) {
            SMissle* m = SLiveMissle(mi);
            const SLogicVectorBase& at = m->GetPos();
            const int64_t r = m->GetRadius(), h = m->GetH();
            const int64_t mid2 = 2 * int64_t(at.z) - r + h, half2 = r + h;
            SMissleBodyCells cells;
            const int32_t cx = at.x / list.size, cy = at.y / list.size;
            for (int32_t y = std::max(cy - 1, 0); y <= std::min(cy + 1, list.edge - 1); ++y) {
                for (int32_t x = std::max(cx - 1, 0); x <= std::min(cx + 1, list.edge - 1); ++x) {
                    const int32_t cell = y * list.edge + x;
                    for (uint32_t k = list.start[size_t(cell)]; k < list.start[size_t(cell) + 1]; ++k) {
                        const int32_t ai = list.order[k];
                        const SNpc* npc = g_NpcStore.GetNpc(ai);
                        if (npc->IsDestroyPending() || ai == m->GetTarget()) continue;
                        if (npc->GetType() != npc_type_sceneobj && (flags & kHitsActors) == 0) continue;
                        const SLogicVectorBase& p = npc->GetPos();
                        const int64_t nh = cells.GetH(*npc);
                        if (std::abs(2 * int64_t(p.z) + nh - mid2) >= nh + half2) continue;
                        const int64_t reach = cells.GetR(*npc) + r, dx = p.x - at.x, dy = p.y - at.y;
                        if (dx * dx + dy * dy > reach * reach) continue;
                        if (!m->CheckCanDamage(ai) || !m->CanNoLancherAtk(ai, filter)) continue;
                        ++touched;
                    }
                }
            }
        }
        benchmark::DoNotOptimize(touched);
    }
    state.SetItemsProcessed(state.iterations() * kMissles);
}
BENCHMARK(BM_MisslePassCellList);

}  // namespace

int main(int argc, char** argv) {
    return SRunWithRatios(argc, argv, {{"BM_MisslePassByZones", "BM_MisslePassCellList"}});
}
