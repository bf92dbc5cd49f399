// The motion data: parsing the motion files of 200 figures of 100 acts each into act tables
// against a raw read of the same bytes into memory (goal: at most 3x), and stepping 10,000
// actors in moving acts on a navigation mesh against the geometry calls their moves make
// alone (goal: at most 1.5x). Each prints both figures and their ratio.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "nav/tests/zor_navtestmap.h"
#include "nav/zor_navinit.h"
#include "npc/tests/zor_motionwriter.h"
#include "npc/zor_npcanicfgset.h"
#include "npc/zor_npcmotionctrl.h"
#include "npc/zor_npcmotionset.h"
#include "npc/zor_npcnavgeometry.h"
#include "runtime/zor_logicmath.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace {

using namespace motiontest;

constexpr int kFigures = 200;
constexpr int kActs = 100;
constexpr int kActors = 10000;

// The act names and groups of the figures, loaded once from files of a temporary directory.
const SNpcAniCfgSet& AniCfgs() {
    static SSmtPtr<SNpcAniCfgSet> set = [] {
        zortest::STempDir dir(zortest::STempDir::kEnter);
        cfgtest::SGlobalPaks paks;
        std::vector<std::vector<std::string>> names = {{"ani_name"}, {"1"}};
        for (int a = 0; a < kActs; ++a) names.push_back({"act" + std::to_string(a)});
        zortest::WriteFile("./settings/npc/res/aniname.txt", cfgtest::Tab(names));
        zortest::WriteFile("./settings/npc/res/anigroup.txt",
                           cfgtest::Tab({{"action_group_name"}, {"1"}, {"default"}, {"weapon"}}));
        SSmtPtr<SNpcAniCfgSet> s(new SNpcAniCfgSet);
        s->Preload();
        s->Reload(nullptr);
        return s;
    }();
    return *set.Get();
}

// One figure's file: 100 acts of 30 frames with translation keys, a loop and a hit each.
const std::vector<std::vector<uint8_t>>& Files() {
    static const std::vector<std::vector<uint8_t>> files = [] {
        std::vector<std::vector<uint8_t>> out;
        for (int f = 0; f < kFigures; ++f) {
            SGroupDesc group{"default", {}, {}};
            for (int a = 0; a < kActs; ++a) {
                SActDesc act = MakeAct("act" + std::to_string(a), 30);
                for (int k = 0; k < 8; ++k) act.trans.push_back(Trans(k, 10 + f % 7, a % 3, 0));
                act.ctrl = {Ctrl(20, motion_cond_always, 0, motion_ctrl_loop, 10, 15)};
                act.hits = {Hit(12, 14, 1, 1)};
                act.tail = {25 | 20u << 16};
                group.acts.push_back(act);
            }
            SMotionFileDesc file;
            file.groups = {group};
            out.push_back(SWriteMotionFile(file));
        }
        return out;
    }();
    return files;
}

int64_t TotalBytes() {
    int64_t n = 0;
    for (const std::vector<uint8_t>& f : Files()) n += int64_t(f.size());
    return n;
}

void BM_MotionParse(benchmark::State& state) {
    const SNpcAniCfgSet& ani = AniCfgs();
    for (auto _ : state) {
        SSmtPtr<SNpcMotionSet> set(new SNpcMotionSet);
        set->ResetFigures(kFigures);
        for (int f = 0; f < kFigures; ++f) {
            const std::vector<uint8_t>& bytes = Files()[size_t(f)];
            set->ReadMotionSet(*set->GetFigure(unsigned(f + 1)), bytes.data(), uint32_t(bytes.size()), ani);
        }
        benchmark::DoNotOptimize(set->GetNpcActData(kFigures, 5, 0));
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}

// The least a loader does: every file's bytes copied into memory of its own.
void BM_RawRead(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::vector<uint8_t>> copies(kFigures);
        for (int f = 0; f < kFigures; ++f) {
            const std::vector<uint8_t>& bytes = Files()[size_t(f)];
            copies[size_t(f)].assign(bytes.begin(), bytes.end());
        }
        benchmark::DoNotOptimize(copies.back().data());
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}

// An actor running a looping act on the navigation test map.
class Runner final : public INpcMotionOwner {
public:
    bool IsValid() const override { return true; }
    const SMotionData* GetActData(int act) const override { return act == 1 ? data : nullptr; }
    int GetCurActGroup() const override { return 0; }
    int GetDoing() const override { return 2; }
    int GetPosType() const override { return 1; }
    int32_t GetBodyScale() const override { return 100; }
    SLogicVectorBase GetPos() const override { return pos; }
    uint32_t GetDir() const override { return dir; }
    uint32_t GetId() const override { return 1; }
    bool GetMap(int32_t& type, IMotionGeometry*& g) const override {
        type = 1;
        g = geometry;
        return true;
    }
    bool MotionMoveNeedNormal() const override { return false; }
    void MoveTo(const SLogicVectorBase& p) override { pos = p; }
    void OnActHitPreTrigger(int) override {}
    void OnActHitTrigger(int) override {}
    void OnSkillDoneTrigger() override {}
    void OnEnvSpeedZChgDir(int) override {}
    void OnActBarrier(uint32_t, uint32_t, const SLogicVectorBase&, uint32_t,
                      const SLogicVectorBase&) override {}
    void OnActRunIntoBarrier() override {}
    void SetEnvCheck() override {}
    void Broadcast(const void*, uint32_t) override {}

    const SMotionData* data = nullptr;
    IMotionGeometry* geometry = nullptr;
    SLogicVectorBase pos;
    uint32_t dir = 0;
};

// A run: a loop over frames 2..21 moving 20 units a frame forward.
SMotionData RunAct() {
    SMotionData d;
    d.moveType = motion_method_land;
    d.envCtrl = 1;
    d.frameCount = 30;
    d.trans = {Trans(0, 10, 0, 0), Trans(1, 15, 0, 0)};
    d.ctrl = {Ctrl(21, motion_cond_always, 0, motion_ctrl_loop, 2, 20)};
    d.doneFrame = 29;
    return d;
}

// 10,000 runners spread over the floor of the navigation test map (its wall, pillar and void
// among them), each facing its own way; every iteration starts them from the same points.
struct SScene {
    SScene() : act(RunAct()), runners(kActors), ctrls(kActors), starts(kActors) {
        g_MathUtility.Init(65535, 65536, 65536);
        SNavInit(16);
        nav = SOpenTestMap(dir.Path(), "runmap");
        geometry = std::make_unique<SNavMotionGeometry>(nav);
        for (int i = 0; i < kActors; ++i) {
            Runner& r = runners[size_t(i)];
            r.data = &act;
            r.geometry = geometry.get();
            starts[size_t(i)] = SMapAt(4 + i % 100 * 55 / 100, 4 + i / 100 * 55 / 100, 16);
            r.pos = starts[size_t(i)];
            r.dir = uint32_t(i * 97 % 65536);
            ctrls[size_t(i)].Init(&r);
            ctrls[size_t(i)].PlayAct(1, 1.0f, 0, 0, 0);
        }
    }
    ~SScene() {
        if (nav != nullptr) nav->Release();
        SNavUnInit();
    }
    void Restart() {
        for (int i = 0; i < kActors; ++i) runners[size_t(i)].pos = starts[size_t(i)];
    }
    zortest::STempDir dir;
    SNavigation* nav = nullptr;
    std::unique_ptr<SNavMotionGeometry> geometry;
    SMotionData act;
    std::vector<Runner> runners;
    std::vector<SNpcMotionCtrl> ctrls;
    std::vector<SLogicVectorBase> starts;
};

void BM_StepActors(benchmark::State& state) {
    SScene scene;
    for (auto _ : state) {
        scene.Restart();
        for (SNpcMotionCtrl& c : scene.ctrls) c.Active(50);
    }
    state.SetItemsProcessed(state.iterations() * kActors);
}

// The same actors' moves through the same geometry, each move worked out beforehand.
void BM_GeometryCalls(benchmark::State& state) {
    SScene scene;
    std::vector<SLogicVectorBase> moves(kActors);
    for (int i = 0; i < kActors; ++i) {
        int32_t x = 0, y = 0;
        g_MathUtility.TransDeltaLocalToWorld(20, 0, int32_t(scene.runners[size_t(i)].dir), x, y);
        moves[size_t(i)] = {x, y, 0};
    }
    for (auto _ : state) {
        scene.Restart();
        for (int i = 0; i < kActors; ++i) {
            Runner& r = scene.runners[size_t(i)];
            SLogicVectorBase out;
            uint32_t extra = 0;
            r.geometry->ChkGroundPos(r.GetPos(), moves[size_t(i)].x, moves[size_t(i)].y, out, extra, nullptr);
            r.MoveTo(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * kActors);
}

BENCHMARK(BM_MotionParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepActors)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GeometryCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // goals: parsing at most 3x the raw read, stepping at most 1.5x the geometry calls
    return SRunWithRatios(argc, argv,
                          {{"BM_MotionParse", "BM_RawRead"}, {"BM_StepActors", "BM_GeometryCalls"}});
}
