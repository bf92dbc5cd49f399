// A world core's table accessor (thread's core -> its list -> slot reader -> table) against
// finding the same reader by name in the list's reader map, the look-up the slots avoid.
// Both report reads per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "actor/zor_actortables.h"
#include "assembly/zor_worldcfglist.h"
#include "bench_ratio.h"
#include "config/zor_cfgcreator.h"
#include "runtime/zor_dir.h"
#include "runtime/zor_fileloader.h"
#include "tests/support/zor_testcore.h"

namespace {

// Stands in for every slot's table but "NpcTemplate".
class SEmptyCfg : public SLogicCfgRefCounted {
public:
    bool Reload(const ILogicCfg*) override { return true; }
    uint32_t GetMemUsed() const override { return 0; }
};

// The config manager is handed the addresses of npcTemplate and empty, and the core that of list,
// so this object must stay in place while they are in use; World() keeps it in a static.
struct SWorld {
    STabTableCreator<STabConfigHelper> npcTemplate{"./settings/npc/npctemplate.txt"};
    SOwnTableCreator<SEmptyCfg> empty;
    SWorldCfgList list;
    SCfgReaderMap byName;  // what a name look-up would search
    zortest::STestWorldCore core;

    bool Init() {
        // mkdtemp rewrites the trailing X's in place, so this has to be a writable array.
        char dir[] = "/tmp/zorcfglistbenchXXXXXX";
        if (mkdtemp(dir) == nullptr || chdir(dir) != 0) return false;
        const std::string text = "Id\r\n1\r\n1\r\n";
        if (!SSaveWholeFile("./settings/npc/npctemplate.txt", text.data(), text.size())) return false;
        g_CfgMgr = SCreateLogicCfgMgr();
        g_CfgMgr->RegCfg("NpcTemplate", &npcTemplate, 1);
        // The loop does not skip NpcTemplate, so that name is registered twice, the real table
        // first.
        for (int s = 0; s < SWorldCfgList::kSlotNum; ++s)
            g_CfgMgr->RegCfg(SWorldCfgList::SlotName(SWorldCfgList::SSlot(s)), &empty, 1);
        const bool ok = g_CfgMgr->LoadAll() != 0 && list.Init() != 0;
        // The directory was needed only for loading; the process still has it as its working
        // directory, so relative paths no longer resolve after this.
        SDirDelete(dir);
        for (int s = 0; s < SWorldCfgList::kSlotNum; ++s) {
            const auto slot = SWorldCfgList::SSlot(s);
            byName[SWorldCfgList::SlotName(slot)] = list.GetReader(slot);
        }
        core.SetCfgList(&list);
        return ok;
    }
};

// The first call does the whole set-up and later calls reuse it; a failed set-up aborts rather
// than timing empty tables.
SWorld& World() {
    static SWorld w;
    static const bool ok = w.Init();
    if (!ok) std::abort();
    return w;
}

void BM_WorldAccessor(benchmark::State& state) {
    // Set up before the loop, so that putting the core on the thread is not timed.
    zortest::SOnCore on(&World().core);
    for (auto _ : state) benchmark::DoNotOptimize(SGetNpcTemplateSet());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WorldAccessor);

void BM_ReaderByName(benchmark::State& state) {
    const SCfgReaderMap& byName = World().byName;
    // Built once, so the loop times the search and not the making of a string.
    const std::string name = "NpcTemplate";
    for (auto _ : state) {
        auto it = byName.find(name);
        // The unchecked cast relies on Init having registered npcTemplate under this name.
        benchmark::DoNotOptimize(static_cast<STabConfigHelper*>(it->second->GetCfg()));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReaderByName);

}  // namespace

int main(int argc, char** argv) {
    // The names must match the functions registered with BENCHMARK above.
    return SRunWithRatios(argc, argv, {{"BM_WorldAccessor", "BM_ReaderByName"}});
}
