// The task facets' 3 Hz tick: 2,000 players' SPlayerTask::Active, each with 72 tasks in
// progress, so that every tick's walk asks TaskEnv.ChkItemCond for its three next tasks and looks
// at their timers and the day's and week's reset points; against the same job done plainly: the
// same TaskEnv calls in a loop over the same tasks, and the clock read and held against each
// player's stored day and week points. Both count ticked players per second, ratios from CPU
// time (goal: at most 1.2 times the plain loop's time).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench_bodyplayer.h"
#include "bench_ratio.h"
#include "bench_sampleworld.h"
#include "server/zor_scriptapi.h"
#include "task/zor_playertask.h"
#include "task/zor_taskenv.h"

namespace {

constexpr int kPlayers = 2000;
constexpr uint32_t kTasksEach = 72;
constexpr uint32_t kCallsPerTick = 3;  // the tasks one tick's walk visits
constexpr uint32_t kDaySeconds = 86400, kWeekSeconds = 7 * kDaySeconds;

struct STickWorld {
    SBenchSampleWorld world{"tasktick"};
    SBenchBodyPlayer player{100};
    // One facet per player, all speaking for the bench's one player.
    std::vector<std::unique_ptr<SPlayerTask>> tasks;
    uint32_t cursor = 0;  // the plain loop's next task
    // The plain loop's reset points per player, as a record of them would hold them.
    std::vector<uint32_t> dayPoints, weekPoints;

    bool Init() {
        if (!world.Ready() || !player.Ready() || !world.Core().UseCompressorAndScript("tasktick"))
            return false;
        // The script classes, so that the calls can hand the player to the scripts.
        if (tolua_zor_world_all_open(world.Core().GetScriptEnv()->GetState()) != 1) return false;
        if (!world.Core().GetScriptEnv()->DoString(
                "Checked = 0 TaskEnv = {ChkItemCond = function(p, t) Checked = Checked + 1 end}"))
            return false;
        for (int i = 0; i < kPlayers; ++i) {
            tasks.push_back(std::make_unique<SPlayerTask>());
            SPlayerTask& task = *tasks.back();
            task.Init(0);
            task.ReadRecord(nullptr, 0);
            for (uint32_t t = 1; t <= kTasksEach; ++t)
                if (!task.AddProcTask(2000 + t)) return false;
            task.Active();  // the resets due run once
        }
        dayPoints.assign(kPlayers, SUnixTimeStamp());
        weekPoints.assign(kPlayers, SUnixTimeStamp());
        return true;
    }
    ~STickWorld() {
        for (auto& task : tasks) task->Unit();
    }
};

STickWorld* World() {
    static STickWorld* world = [] {
        auto* w = new STickWorld;
        if (!w->Init()) {
            delete w;
            return static_cast<STickWorld*>(nullptr);
        }
        return w;
    }();
    return world;
}

void BM_TaskFacetsActive(benchmark::State& state) {
    STickWorld* w = World();
    if (w == nullptr) return state.SkipWithError("the task world did not start");
    for (auto _ : state) {
        for (auto& task : w->tasks) task->Active();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPlayers);
}
BENCHMARK(BM_TaskFacetsActive)->Unit(benchmark::kMillisecond);

void BM_PlainTaskEnvLoop(benchmark::State& state) {
    STickWorld* w = World();
    if (w == nullptr) return state.SkipWithError("the task world did not start");
    SPlayer* player = &w->player.Player();
    for (auto _ : state) {
        for (int i = 0; i < kPlayers; ++i) {
            for (uint32_t n = 0; n < kCallsPerTick; ++n) {
                const uint32_t task = 2001 + w->cursor;
                w->cursor = (w->cursor + 1) % kTasksEach;
                STaskEnvCall("ChkItemCond").Player(player).Arg(task).Run();
            }
            const uint32_t now = SUnixTimeStamp();
            if (now - w->dayPoints[size_t(i)] >= kDaySeconds) w->dayPoints[size_t(i)] = now;
            if (now - w->weekPoints[size_t(i)] >= kWeekSeconds) w->weekPoints[size_t(i)] = now;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPlayers);
}
BENCHMARK(BM_PlainTaskEnvLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    World();  // built before the rounds, so that no round counts the set-up
    return SRunWithRatios(argc, argv, {{"BM_TaskFacetsActive", "BM_PlainTaskEnvLoop"}});
}
