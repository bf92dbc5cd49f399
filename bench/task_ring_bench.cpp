// Force-completing a ring of circles: the sample's circle 1 with a ring that is rewarded at 11
// circles, each pass receiving the ring at 0 circles and force-completing its first errand
// (SPlayerTask::DoForceComplete rewards 11 errands in turn, each picking the next, and the 11th
// rewards the ring); against the same ring finished by 11 direct RwdTask calls on its errands.
// Both count finished rings per second (goal: at most 1.3 times the direct calls' time).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_bodyplayer.h"
#include "bench_ratio.h"
#include "bench_sampleworld.h"
#include "server/zor_scriptapi.h"
#include "task/zor_playertask.h"

namespace {

constexpr uint32_t kCircle = 1, kRing = 4;
constexpr int kRingCircles = 11;

constexpr const char* kTaskEnv = R"(
TaskEnv = {}
function TaskEnv.CanRcv(p, t) return 1 end
function TaskEnv.AcptRcv(p, t) p:GetTask():GainTask(t) return 1 end
function TaskEnv.CanDel(p, t) return 1 end
function TaskEnv.CanRwd(p, t)
    if t ~= 4 then return 1 end
    local q = p:GetTask():GetProcTaskQuery(4)
    if q == nil or q:GetParam(0) < 11 then return 0 end
    return 1
end
function TaskEnv.RwdTask(p, t, c)
    local tasks = p:GetTask()
    tasks:CompleteTask(t)
    if t ~= 4 then tasks:CompCircle(1) end
    return 1
end
)";

struct SRingWorld {
    SBenchSampleWorld world{"taskring"};
    SBenchBodyPlayer player{100};

    bool Init() {
        if (!world.Ready() || !player.Ready() || !world.Core().UseCompressorAndScript("taskring"))
            return false;
        if (tolua_zor_world_all_open(world.Core().GetScriptEnv()->GetState()) != 1) return false;
        SPlayerTask& task = Task();
        task.ReadRecord(nullptr, 0);
        return world.Core().GetScriptEnv()->DoString(kTaskEnv) && Start() != 0;
    }
    SPlayerTask& Task() { return player.Player().GetTask(); }
    // The ring received at 0 circles with its first errand; that errand.
    uint32_t Start() {
        SPlayerTask& task = Task();
        task.GainCircle(kCircle);
        task.ChgProcTaskParam(kRing, 0, 0);
        return task.FindCircleTaskID(kCircle);
    }
};

SRingWorld* World() {
    static SRingWorld* world = [] {
        auto* w = new SRingWorld;
        if (!w->Init()) {
            delete w;
            return static_cast<SRingWorld*>(nullptr);
        }
        w->Task().Reformat();
        return w;
    }();
    return world;
}

void BM_ForceCompleteRing(benchmark::State& state) {
    SRingWorld* w = World();
    if (w == nullptr) return state.SkipWithError("the ring world did not start");
    for (auto _ : state) {
        const uint32_t errand = w->Start();
        w->Task().DoForceComplete(errand);
        if (w->Task().IsTaskProc(kRing)) return state.SkipWithError("the ring did not end");
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_ForceCompleteRing)->Unit(benchmark::kMicrosecond);

void BM_DirectRwdTasks(benchmark::State& state) {
    SRingWorld* w = World();
    if (w == nullptr) return state.SkipWithError("the ring world did not start");
    for (auto _ : state) {
        uint32_t errand = w->Start();
        for (int n = 0; n < kRingCircles && errand != 0; ++n) {
            w->Task().RwdTask(errand, 0);
            errand = w->Task().FindCircleTaskID(kCircle);
        }
        if (w->Task().IsTaskProc(kRing)) return state.SkipWithError("the ring did not end");
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_DirectRwdTasks)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    World();
    return SRunWithRatios(argc, argv, {{"BM_ForceCompleteRing", "BM_DirectRwdTasks"}});
}
