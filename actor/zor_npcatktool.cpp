#include "actor/zor_npcatktool.h"

int32_t g_AtkId2ActId[kAtkIdNum];

namespace {

// Runs of consecutive attack ids and the action id of each run's first.
struct SAtkRun {
    int32_t firstAtk;
    int32_t lastAtk;
    int32_t firstAct;
};

constexpr SAtkRun kAtkRuns[] = {{0, 31, 66}, {32, 41, 201}, {42, 51, 223}, {52, 66, 235}};

}  // namespace

void SNpcAtkToolInit() {
    for (const SAtkRun& run : kAtkRuns) {
        for (int32_t id = run.firstAtk; id <= run.lastAtk; ++id)
            g_AtkId2ActId[id] = run.firstAct + id - run.firstAtk;
    }
}

int32_t SNpcAttackId2ActId(int32_t id) {
    return uint32_t(id) < uint32_t(kAtkIdNum) ? g_AtkId2ActId[id] : -1;
}
