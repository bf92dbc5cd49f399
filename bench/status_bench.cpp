// Statuses: a life-damage event handed to the status lists of 10,000 actors that each carry
// three statuses listening to no event (the listener counter answers at once) against the
// same loop over 10,000 actors without statuses, the cost the counters are there to match.
// Both report actors per second; the rounds alternate and the median and spread are printed
// beside the ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "actor/zor_status.h"
#include "actor/zor_statusmgr.h"
#include "actor/zor_statusstore.h"
#include "actor/zor_statustemplateset.h"
#include "assembly/zor_worldcfglist.h"
#include "bench_ratio.h"
#include "config/zor_cfgcreator.h"
#include "runtime/zor_dir.h"
#include "runtime/zor_fileloader.h"
#include "tests/support/zor_testcore.h"

namespace {

// The world makes twice this many actors, one half for each benchmark.
constexpr int kActors = 10000;
constexpr int kStatusesEach = 3;

// Stands in for every slot's table but "NpcStatus".
class SEmptyCfg : public SLogicCfgRefCounted {
public:
    // Accepting every reload lets the slots this class fills pass the load without any table file
    // behind them.
    bool Reload(const ILogicCfg*) override { return true; }
    uint32_t GetMemUsed() const override { return 0; }
};

// One template: shared, 60 s, listening to nothing.
std::string StatusTable() {
    // Builds three tab-separated lines (names, flags, one row) by walking the declared columns, so
    // the header follows the declaration if columns are added or reordered.
    std::string head, flags, row;
    const auto& cols = SStatusTemplateSet::m_Creator.GetDecleration().cols;
    for (size_t c = 0; c < cols.size(); ++c) {
        const char* sep = c == 0 ? "" : "\t";
        head += sep + cols[c].name;
        flags += std::string(sep) + "1";
        // The row gets 1 for the id, 60000 for the persist time, 1 for share and 0 elsewhere; the
        // name column ignores this value and takes "Calm".
        const int v = c == kStatusId ? 1 : c == kStatusPersist ? 60000 : c == kStatusShare ? 1 : 0;
        row += std::string(sep) + (c == kStatusName ? std::string("Calm") : std::to_string(v));
    }
    return head + "\r\n" + flags + "\r\n" + row + "\r\n";
}

struct SWorld {
    SOwnTableCreator<SEmptyCfg> empty;
    SWorldCfgList list;
    zortest::STestWorldCore core;
    // Pointers to actors held in g_NpcStore; both lists are filled once by Init and only read
    // afterwards.
    std::vector<SNpc*> plain, carrying;

    bool Init() {
        // mkdtemp rewrites the X's in place, so this must be a writable array; the chdir then
        // makes the relative settings path below land in the new directory.
        char dir[] = "/tmp/zorstatusbenchXXXXXX";
        if (mkdtemp(dir) == nullptr || chdir(dir) != 0) return false;
        const std::string text = StatusTable();
        if (!SSaveWholeFile("./settings/skill/status.txt", text.data(), text.size())) return false;
        g_CfgMgr = SCreateLogicCfgMgr();
        for (int s = 0; s < SWorldCfgList::kSlotNum; ++s) {
            const auto slot = SWorldCfgList::SSlot(s);
            if (slot == SWorldCfgList::kNpcStatus) {
                g_CfgMgr->RegCfg("NpcStatus", &SStatusTemplateSet::m_Creator, 1);
            } else {
                g_CfgMgr->RegCfg(SWorldCfgList::SlotName(slot), &empty, 1);
            }
        }
        // The outcome is kept rather than returned at once, so the directory is deleted whether or
        // not loading worked; deletion has to wait until LoadAll has read the table.
        const bool ok = g_CfgMgr->LoadAll() != 0 && list.Init() != 0;
        SDirDelete(dir);
        core.SetCfgList(&list);
        // The status capacity is exactly what the loop below needs: 10,000 x 3 = 30,000.
        if (!ok || !g_NpcStore.Init(1000) || !g_StatusStore.InitCapacity(kActors * kStatusesEach))
            return false;
        zortest::SOnCore on(&core);
        for (int i = 0; i < 2 * kActors; ++i) {
            uint32_t id = 0;
            const int32_t index = g_NpcStore.Require(false, id);
            if (index < 0) return false;
            SNpc* npc = g_NpcStore.GetNpc(index);
            // Indexes 0 to 9,999 go to plain and 10,000 to 19,999 to carrying.
            npc->Init(index, id);
            (i < kActors ? plain : carrying).push_back(npc);
        }
        for (SNpc* npc : carrying) {
            for (int k = 0; k < kStatusesEach; ++k) {
                if (npc->GetStatusList().AddStatus(npc->GetIndex(), 1, 0, 0, 0, 0, nullptr, 0, 0, -2) == 0)
                    return false;
            }
        }
        return true;
    }
};

SWorld& World() {
    static SWorld w;
    // Function statics run Init once, on the first call, and both benchmarks then share the world;
    // a failed setup aborts instead of timing a half-built one.
    static const bool ok = w.Init();
    if (!ok) std::abort();
    return w;
}

void DamageLoop(benchmark::State& state, const std::vector<SNpc*>& actors) {
    zortest::SOnCore on(&World().core);
    // The same index goes to every call, so the first actor is handed its own.
    const int32_t other = actors.front()->GetIndex();
    int64_t total = 0;
    for (auto _ : state) {
        for (SNpc* npc : actors) total += npc->GetStatusList().OnBloodDmgIn(other, 100, 0, 0);
        // Using the sum keeps the compiler from dropping the calls whose results feed it.
        benchmark::DoNotOptimize(total);
    }
    // One iteration visits the whole list, so it counts as 10,000 items.
    state.SetItemsProcessed(state.iterations() * int64_t(actors.size()));
}

void BM_DamageWithQuietStatuses(benchmark::State& state) {
    // World() is evaluated before DamageLoop starts its timed loop, so building the actors is not
    // measured.
    DamageLoop(state, World().carrying);
}
BENCHMARK(BM_DamageWithQuietStatuses);

void BM_DamageWithoutStatuses(benchmark::State& state) {
    DamageLoop(state, World().plain);
}
BENCHMARK(BM_DamageWithoutStatuses);

}  // namespace

int main(int argc, char** argv) {
    return SRunWithRatios(argc, argv, {{"BM_DamageWithQuietStatuses", "BM_DamageWithoutStatuses"}});
}
