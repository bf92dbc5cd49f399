// Powers moved by the client: a power taken from the store into the first equipment room and
// back, both family 23 requests through the world's client gate (the request checks, the slot
// changes, the attributes applied and taken away, the score, the equip status and the move
// messages), against the same job done plainly: the request's fields read and checked (family,
// rooms, places, a power at the source and none at the target, the function switched on), the
// power moved between two plain rooms, its attributes applied or taken away through
// SNpcNumeric, the score summed and a move message of the same fields written to an output
// buffer (the sample's equip status adds no attributes and the score stays below the next
// wing grade). Both count moves per second over 100,000 moves a round, ratios from CPU time;
// the rounds alternate and the median and spread are printed beside the ratio (goal: at most
// 3 times the plain move's time).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "actor/zor_npcnumeric.h"
#include "actor/zor_statusstore.h"
#include "bench_bodyplayer.h"
#include "bench_ratio.h"
#include "bench_sampleworld.h"
#include "pet/zor_playerpowerlist.h"
#include "pet/zor_powerproto.h"
#include "pet/zor_powerstore.h"
#include "server/zor_centershrdata.h"
#include "server/zor_worldcore.h"

namespace {

constexpr int kMovesARound = 100000;
constexpr uint32_t kEmber = 1;  // the sample's first template: modifier 4, 4 a level
constexpr int kEmberModifier = 4;
constexpr int32_t kEmberAmount = 4;
constexpr uint32_t kPowerSwitch = 9;

struct SPowerWorld {
    SBenchSampleWorld world{"powermove"};
    SBenchBodyPlayer owner{100};

    bool Init() {
        if (!world.Ready() || !owner.Ready() || !g_PowerStore.Init(1) || !g_StatusStore.Init(1)) return false;
        SChgGlobalFuncSwitchEnable(kPowerSwitch, 1);
        SPlayerPowerList& list = owner.Player().GetPowerList();
        list.Init(0);
        return list.LoadFromBuff(nullptr, 0) && list.AddToRoom(kEmber, 0, 0, 0, 0) != 0;
    }
    ~SPowerWorld() {
        owner.Player().GetPowerList().Unit();
        g_StatusStore.Unit();
        g_PowerStore.Unit();
    }
};

SPowerWorld* World() {
    static SPowerWorld* world = [] {
        auto* w = new SPowerWorld;
        if (!w->Init()) {
            delete w;
            return static_cast<SPowerWorld*>(nullptr);
        }
        return w;
    }();
    return world;
}

void BM_PowerMovesThroughTheGate(benchmark::State& state) {
    SPowerWorld* w = World();
    if (w == nullptr) return state.SkipWithError("the power world did not start");
    const uint8_t equip[6] = {kPowerReqFamily, power_req_move, 0, 0, 1, 0};
    const uint8_t back[6] = {kPowerReqFamily, power_req_move, 1, 0, 0, 0};
    for (auto _ : state) {
        for (int i = 0; i < kMovesARound / 2; ++i) {
            SProcessPlayerMsg(0, equip, sizeof equip);
            SProcessPlayerMsg(0, back, sizeof back);
        }
    }
    // Each request must move the power, not be refused: one more pair is followed.
    SPlayerPowerList& list = w->owner.Player().GetPowerList();
    SProcessPlayerMsg(0, equip, sizeof equip);
    const bool equipped = list.FindPowerByPos(1, 0) != nullptr;
    SProcessPlayerMsg(0, back, sizeof back);
    if (!equipped || list.FindPowerByPos(0, 0) == nullptr) state.SkipWithError("the power did not move");
    state.SetItemsProcessed(int64_t(state.iterations()) * kMovesARound);
}
BENCHMARK(BM_PowerMovesThroughTheGate)->Unit(benchmark::kMillisecond);

// The plain move: rooms as arrays of template ids (0 for an empty place).
struct SPlainRooms {
    uint32_t rooms[2][8] = {{kEmber}};
    int32_t score = 0;
    uint8_t out[64] = {};  // the move messages, written over each other
    size_t written = 0;

    bool Move(SNpc& body, const uint8_t* req, size_t len) {
        if (len != 6 || req[0] != kPowerReqFamily || req[1] != power_req_move) return false;
        const uint8_t fromRoom = req[2], fromPos = req[3], toRoom = req[4], toPos = req[5];
        if (fromRoom > 1 || toRoom > 1 || fromPos >= 8 || toPos >= 8) return false;
        if (SIsEnableGlobalFuncSwitch(kPowerSwitch) == 0) return false;
        uint32_t& from = rooms[fromRoom][fromPos];
        uint32_t& to = rooms[toRoom][toPos];
        if (from == 0 || to != 0) return false;
        to = from;
        from = 0;
        const int32_t amount = toRoom == 1 ? kEmberAmount : -kEmberAmount;
        SNpcNumeric::m_Modifiers[kEmberModifier](body, amount);
        score += amount;
        const uint8_t msg[6] = {kPowerReqFamily, power_req_move, fromRoom, fromPos, toRoom, toPos};
        std::memcpy(out, msg, sizeof msg);
        written += sizeof msg;
        return true;
    }
};

void BM_PlainMoves(benchmark::State& state) {
    SPowerWorld* w = World();
    if (w == nullptr) return state.SkipWithError("the power world did not start");
    SNpc& body = w->owner.Body();
    SPlainRooms rooms;
    const uint8_t equip[6] = {kPowerReqFamily, power_req_move, 0, 0, 1, 0};
    const uint8_t back[6] = {kPowerReqFamily, power_req_move, 1, 0, 0, 0};
    for (auto _ : state) {
        for (int i = 0; i < kMovesARound / 2; ++i) {
            if (!rooms.Move(body, equip, sizeof equip) || !rooms.Move(body, back, sizeof back))
                return state.SkipWithError("the plain move was refused");
        }
        benchmark::DoNotOptimize(rooms.out);
        benchmark::DoNotOptimize(body.GetCompoundAttr(0, compound_append_idx));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMovesARound);
}
BENCHMARK(BM_PlainMoves)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (World() == nullptr) {
        fprintf(stderr, "power_move_bench: the power world did not start\n");
        return 1;
    }
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio("BM_PowerMovesThroughTheGate", "BM_PlainMoves");  // goal at most 3x
    return 0;
}
