// An area hit in a crowd: a 10 x 10 zone map of the sample's tables with 1,001 wolves in every
// zone (100,100 actors), one in 50 of them hostile to the caster standing in the middle. The
// skill's hit (Arrow Volley made a sphere of radius 4,000 without a cap) picks its targets from
// the at most 9 zones its circle touches, against a grid of hit-radius cells built here (the
// actors' hunting positions sorted once into square cells as wide as the radius plus the
// largest actor radius, in one array by cell; the hit looks at the 3 x 3 cells around the
// caster) with the same tests (hunting position, range, attack relation, then the target's
// record). Both fill the same records; each reports hits per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "bench_ratio.h"
#include "bench_sampleworld.h"
#include "map/zor_map.h"
#include "map/zor_zone.h"
#include "player/zor_player.h"
#include "runtime/zor_logicmath.h"
#include "skill/zor_damagehelper.h"
#include "skill/zor_skill.h"
#include "tests/support/zor_testfile.h"

namespace {

constexpr int kEdge = 10;
constexpr int kPerZone = 1001;
constexpr int kHostileEvery = 50;
constexpr int32_t kRadius = 4000;
constexpr unsigned kVolley = 2;
constexpr uint32_t kWolf = 11;

// The sample's volley row with an uncapped sphere of kRadius.
void WidenVolley() {
    const std::string path = "settings/skill/skilltemplate.txt";
    std::string text = zortest::ReadFile(path);
    const size_t head = text.find("\r\n");
    std::vector<std::string> names;
    for (size_t at = 0, end = 0; at < head; at = end + 1) {
        end = std::min(text.find('\t', at), head);
        names.push_back(text.substr(at, end - at));
    }
    const size_t rowAt = text.find("\r\n2\t") + 2;
    const size_t rowEnd = text.find("\r\n", rowAt);
    std::vector<std::string> cells;
    for (size_t at = rowAt, end = 0; at <= rowEnd; at = end + 1) {
        end = std::min(text.find('\t', at), rowEnd);
        cells.push_back(text.substr(at, end - at));
    }
    // The widened cell of column i, appended to the row (GCC 12 warns falsely on a string
    // replaced in place or prefixed with a literal).
    auto cell = [&](size_t i) -> std::string {
        const std::string name = i < names.size() ? names[i] : std::string();
        if (name == "skill_attr_mostattack") return "-1";
        if (name == "skill_attr_attack_radius" || name == "skill_attr_cast_radius")
            return std::to_string(kRadius);
        if (name == "skill_special_flag") return "2";  // no line-of-sight check
        if (name == "skill_attr_missle_id") return "0";
        return cells[i];
    };
    std::string row;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i != 0) row += '\t';
        row += cell(i);
    }
    text.replace(rowAt, rowEnd - rowAt, row);
    zortest::WriteFile(path, text);
}

struct SWorld {
    SBenchSampleWorld tables{"areahit", WidenVolley};
    SMap map;
    SSkill skill;
    SNpc* caster = nullptr;

    bool Init() {
        if (!tables.Ready() || !g_NpcStore.Init(kEdge * kEdge * kPerZone / 16 + 1) || !g_ZoneStore.Init(1) ||
            map.InitArea(0, 1, kEdge * kZoneEdge, kEdge * kZoneEdge, -1, 0) == 0 ||
            g_MathUtility.Init(65535, 65536, 65536) != 1)
            return false;
        g_Maps.slots.assign(1, &map);
        skill.Init(kVolley, skill_status_usable);
        // 32 x 32 places per zone, 128 apart; the first 1,001 of them taken.
        int n = 0;
        for (int zy = 0; zy < kEdge; ++zy)
            for (int zx = 0; zx < kEdge; ++zx)
                for (int i = 0; i < kPerZone; ++i, ++n) {
                    const SLogicVectorBase at{zx * kZoneEdge + 64 + 128 * (i % 32),
                                              zy * kZoneEdge + 64 + 128 * (i / 32), 0};
                    SNpc* wolf = Place(at);
                    if (wolf == nullptr) return false;
                    wolf->SetCamp(n % kHostileEvery == 0 ? 1 : 2);
                }
        caster = Place({kEdge / 2 * kZoneEdge + kZoneEdge / 2, kEdge / 2 * kZoneEdge + kZoneEdge / 2, 0});
        if (caster == nullptr) return false;
        caster->SetCamp(2);
        return true;
    }
    SNpc* Place(const SLogicVectorBase& pos) {
        uint32_t id = 0;
        const int32_t index = g_NpcStore.Require(false, id);
        SNpc* npc = g_NpcStore.GetNpc(index);
        if (npc == nullptr || !npc->Init(index, id, kWolf, 10, -1, 0, 0)) return nullptr;
        npc->SetPos(pos);
        int32_t zone = -1;
        if (!map.MapCoordToZoneIdx(pos, zone) || map.AddNpc(index, zone) == 0) return nullptr;
        npc->SetMapZone(0, zone);
        return npc;
    }
};

SWorld& World() {
    static SWorld w;
    static const bool ok = w.Init();
    if (!ok) std::abort();
    return w;
}

void BM_AreaHitByZones(benchmark::State& state) {
    SWorld& w = World();
    int records = 0;
    for (auto _ : state) {
        SDamageHelper helper;
        helper.BeginDamageGroup(-1);
        w.skill.Calc(&helper, w.caster->GetIndex(), -2, 0, 0, 0, -1, -1, 0);
        helper.EndDamageGroup();
        records = helper.GetGroupRecordNum(0);
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = records;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AreaHitByZones);

// The baseline's cells, filled once from the map's actors (they do not move).
struct SHitGrid {
    int32_t size = 1, edge = 1;
    std::vector<uint32_t> start;  // cell c holds actors[start[c] .. start[c + 1])
    std::vector<int32_t> actors;

    explicit SHitGrid(SMap& map) {
        std::vector<std::pair<int32_t, int32_t>> placed;  // (cell, actor)
        int32_t widest = 0;
        for (int32_t z = 0; z < kEdge * kEdge; ++z)
            for (int32_t index : map.GetZone(z)->GetNpcs())
                widest = std::max(widest, g_NpcStore.GetNpc(index)->GetCollideR());
        size = kRadius + widest;
        edge = (kEdge * kZoneEdge + size - 1) / size;
        for (int32_t z = 0; z < kEdge * kEdge; ++z)
            for (int32_t index : map.GetZone(z)->GetNpcs()) {
                SLogicVectorBase point = g_NpcStore.GetNpc(index)->GetPos();
                g_NpcStore.GetNpc(index)->GetAction().GetHuntingPos(0, point);
                placed.push_back({Cell(point.x / size, point.y / size), index});
            }
        std::stable_sort(placed.begin(), placed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        start.assign(size_t(edge * edge + 1), 0);
        for (const auto& [cell, index] : placed) {
            ++start[size_t(cell) + 1];
            actors.push_back(index);
        }
        for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    }
    int32_t Cell(int32_t cx, int32_t cy) const {
        return std::clamp(cy, 0, edge - 1) * edge + std::clamp(cx, 0, edge - 1);
    }
};

void BM_AreaHitByGrid(benchmark::State& state) {
    SWorld& w = World();
    static const SHitGrid grid(w.map);
    const SNpc& caster = *w.caster;
    const SLogicVectorBase centre = caster.GetPos();
    const int height = w.skill.GetAttackH() >= 1 ? w.skill.GetAttackH() : caster.GetCollideH();
    const SSkillCalcEnv env;
    const int32_t cx = centre.x / grid.size, cy = centre.y / grid.size;
    int records = 0;
    for (auto _ : state) {
        SDamageHelper helper;
        helper.BeginDamageGroup(-1);
        for (int32_t y = std::max(cy - 1, 0); y <= std::min(cy + 1, grid.edge - 1); ++y)
            for (int32_t x = std::max(cx - 1, 0); x <= std::min(cx + 1, grid.edge - 1); ++x) {
                const size_t cell = size_t(y * grid.edge + x);
                for (uint32_t k = grid.start[cell]; k < grid.start[cell + 1]; ++k) {
                    const int32_t index = grid.actors[k];
                    const SNpc* actor = g_NpcStore.GetNpc(index);
                    if (actor->IsDestroyPending()) continue;
                    SLogicVectorBase point = actor->GetPos();
                    actor->GetAction().GetHuntingPos(0, point);
                    if (!SSkill::IsInShootRange(centre, point, actor->GetCollideR(), actor->GetCollideH(), kRadius, height,
                                                true))
                        continue;
                    if (!caster.IsAttackTarget(index, uint32_t(w.skill.GetAttackType()))) continue;
                    int pause = 0;
                    SDamageRecord pauseRecord;
                    w.skill.CalcTarget(&helper, caster.GetIndex(), index, centre, int(caster.GetDir()), 0,
                                       &pause, &pauseRecord, -1, env, -1, 0, false);
                }
            }
        helper.EndDamageGroup();
        records = helper.GetGroupRecordNum(0);
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = records;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AreaHitByGrid);

}  // namespace

int main(int argc, char** argv) {
    return SRunWithRatios(argc, argv, {{"BM_AreaHitByZones", "BM_AreaHitByGrid"}});
}
