/*
 * Collects the world's statistics: the hooks check their arguments, turn them into an index and
 * update the flat counter table through CounterChg, MinChg, MaxChg or Add. Figures of one subject
 * lie side by side, so one event often touches several counters; Sample does this for the common
 * set of four. The index formulas must agree with the ranges and divisions in
 * db/log/zor_worldstatisticgroups.cpp, which read the entries back. Init registers the time task
 * and the script global before it zeroes the table and starts the pass clock.
 */
#include "db/log/zor_worldstatisticmgr.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "actor/zor_compoundvar.h"
#include "actor/zor_npc.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "server/zor_timetask.h"

namespace {

constexpr uint32_t kOnceASecond = 8;  // time-task level

// First counters of the hooked groups: the formulas' constants, so that the lowest accepted
// coordinate lands on a group's first counter.
constexpr uint32_t kMapEnterBase = 59;
// A map takes 40 counters and the lowest map is 1, so this is the group's first counter, 8267,
// less 40.
constexpr uint32_t kMapProcessBase = 8227;
constexpr uint32_t kMapEndBase = 28719;
constexpr uint32_t kTaskRcvBase = 43079;
constexpr uint32_t kTaskCompBase = 55367;
constexpr uint32_t kTaskTotalBase = 67655;
constexpr uint32_t kEquipBase = 84091;
constexpr uint32_t kPlayerLvBase = 84163;
// Colours start at 2, so this is the first counter, 86163, less 2. The map colour bases leave that
// 2 out; their hook subtracts it.
constexpr uint32_t kItemColorBase = 86161;
constexpr uint32_t kMapColorBase[2] = {86163, 94355};
constexpr uint32_t kTalentBase = 761506;
constexpr uint32_t kPVPBase = 762594;
constexpr uint32_t kCreatureBase = 762691;
constexpr uint32_t kActivityBase = 765350;
constexpr uint32_t kAttrBase = 777642;

constexpr uint32_t kMaps = 511;  // map 1..511; the group's entry of map 512 stays unwritten
// One less than the group's 3072 entries, the first of which is task 1. Talents, pets and
// activities are also one short of their 256, 128 and 3072 entries, so their hooks never reach the
// last one.
constexpr uint32_t kTasks = 3071;
constexpr uint32_t kTalents = 255;
constexpr uint32_t kPets = 127;
constexpr uint32_t kActivities = 3071;
constexpr int kProfessions = 5;
constexpr int kLevels = 100;
constexpr uint32_t kCompoundAttrs = 60;
constexpr uint32_t kRangeAttrs = 2;

// Difficulty -1..2 as the index 0..3; -1 outside.
int DifficultyIndex(int difficulty) {
    return difficulty >= -1 && difficulty <= 2 ? difficulty + 1 : -1;
}

// Must hold before an index is built: the hooks cast DifficultyIndex to unsigned, which would turn
// its -1 into a huge offset.
bool InMap(unsigned int map, int difficulty) {
    return map >= 1 && map <= kMaps && DifficultyIndex(difficulty) >= 0;
}

int64_t Abs(int value) {
    // Widened before the sign change, because the lowest int, -2147483648, has no positive
    // counterpart in an int.
    return value < 0 ? -int64_t(value) : int64_t(value);
}

}  // namespace

// The empty parentheses zero the array, about 7 MB, so a hook called before Init starts from 0.
SWorldStatisticMgr::SWorldStatisticMgr() : m_Counters(new int64_t[kStatCounterNum]()) {}

// The one out-of-line member keeps the class's virtual table in this file.
SWorldStatisticMgr::~SWorldStatisticMgr() = default;

bool SWorldStatisticMgr::Init() {
    if (!SRegTimeTask(kOnceASecond, ActiveInvoker, this)) return false;
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr) return false;
    if (!env->PushVal(SSCRIPTOBJARG{this, "SWorldStatisticMgr"})) return false;
    if (!env->SetGlobal("StatMgr")) return false;
    // Drops whatever was counted before this point; the first pass then comes due once more than
    // 900 seconds have passed.
    std::fill(m_Counters.get(), m_Counters.get() + kStatCounterNum, 0);
    m_PassStart = SUnixTimeStamp();
    m_SaveCursor = 0;
    m_ShutdownFlag = 0;
    return true;
}

void SWorldStatisticMgr::CounterChg(int index, int amount) {
    // The cast turns a negative index into a very large one, so one comparison covers both ends of
    // the table.
    if (uint32_t(index) >= kStatCounterNum || amount == 0) return;
    Add(uint32_t(index), Abs(amount));
}

void SWorldStatisticMgr::MinChg(int index, int value) {
    if (uint32_t(index) >= kStatCounterNum || value == 0) return;
    int64_t& c = m_Counters[uint32_t(index)];
    // 0 marks a minimum not yet set: the values 7, 3, 9 leave 7, 3, 3.
    if (c == 0 || c > value) c = value;
}

void SWorldStatisticMgr::MaxChg(int index, int value) {
    if (uint32_t(index) >= kStatCounterNum || value == 0) return;
    int64_t& c = m_Counters[uint32_t(index)];
    if (c < value) c = value;
}

// Minimum, maximum, sum of absolute values and number of samples at base..base+3.
void SWorldStatisticMgr::Sample(uint32_t base, int value) {
    // A value of 0 raises only the number of samples: 10, 0, 20 leave 10, 20, 30, 3, an average of
    // 10.
    MinChg(int(base), value);
    MaxChg(int(base + 1), value);
    CounterChg(int(base + 2), value);
    CounterChg(int(base + 3), 1);
}

void SWorldStatisticMgr::ConcurrencyComChg(int kind, int amount) {
    if (kind < 0 || kind > 70) return;
    CounterChg(kind, amount);
    // The totals per currency: spendings in 0..3, gains in 40..43; kind 39 has none.
    if (kind <= 38) {
        CounterChg(kind % 4, amount);
    } else if (kind >= 40) {
        // 40 is a multiple of 4, so the currency keeps its column: kind 70 also raises counter 42.
        CounterChg(40 + kind % 4, amount);
    }
}

void SWorldStatisticMgr::MapEnterChg(unsigned int map, int difficulty, int value) {
    if (!InMap(map, difficulty)) return;
    // Map 1 with difficulty 0 gives 59 + 16 + 4 = 79, which MapEnter sees as x = 4.
    Sample(kMapEnterBase + 16 * map + 4 * uint32_t(DifficultyIndex(difficulty)), value);
}

void SWorldStatisticMgr::MapProcessChg(unsigned int map, int difficulty, int step, int amount) {
    // Step 4 has to be counted too: MapProcess divides steps 0 to 3 by it and writes nothing while
    // it is 0.
    if (!InMap(map, difficulty) || uint32_t(step) > 9) return;
    CounterChg(int(kMapProcessBase + 40 * map + 10 * uint32_t(DifficultyIndex(difficulty)) + uint32_t(step)),
               amount);
}

void SWorldStatisticMgr::MapEndChg(unsigned int map, int difficulty, int figure, int amount) {
    if (!InMap(map, difficulty) || uint32_t(figure) > 6) return;
    CounterChg(int(kMapEndBase + 28 * map + 7 * uint32_t(DifficultyIndex(difficulty)) + uint32_t(figure)),
               amount);
}

void SWorldStatisticMgr::MapEndMaxChg(unsigned int map, int difficulty, int figure, int value) {
    if (!InMap(map, difficulty) || uint32_t(figure) > 6) return;
    MaxChg(int(kMapEndBase + 28 * map + 7 * uint32_t(DifficultyIndex(difficulty)) + uint32_t(figure)), value);
}

void SWorldStatisticMgr::TaskRcvChg(unsigned int task, int value) {
    if (task < 1 || task > kTasks) return;
    Sample(kTaskRcvBase + 4 * task, value);
}

void SWorldStatisticMgr::TaskCompChg(unsigned int task, int value) {
    if (task < 1 || task > kTasks) return;
    Sample(kTaskCompBase + 4 * task, value);
}

void SWorldStatisticMgr::TaskTotalChg(unsigned int task, int sub, int amount) {
    if (task < 1 || task > kTasks || uint32_t(sub) > 3) return;
    CounterChg(int(kTaskTotalBase + 4 * task + uint32_t(sub)), amount);
}

void SWorldStatisticMgr::EquipEnhanceChg(int kind, int first, int second) {
    if (uint32_t(kind) > 23) return;
    const int base = int(kEquipBase) + 3 * kind;
    CounterChg(base, first);
    CounterChg(base + 1, second);
    CounterChg(base + 2, 1);
}

void SWorldStatisticMgr::PlayerLvChg(int level, int profession, unsigned int value) {
    if (level < 0 || level >= kLevels || profession < 0 || profession >= kProfessions) return;
    Sample(kPlayerLvBase + 4 * uint32_t(kLevels * profession + level), int(value));
}

void SWorldStatisticMgr::CommonItemColorChg(int colour, int amount, int source) {
    if (colour < 2 || colour > 5 || uint32_t(source) > 3 || amount == 0) return;
    // Add keeps the sign of the amount, unlike CounterChg, and checks no index, so the range tests
    // above are what keeps this inside the table.
    Add(kItemColorBase + uint32_t(colour) + 4 * uint32_t(source), amount);
}

void SWorldStatisticMgr::CommonMapColorChg(unsigned int map, int difficulty, int colour, int amount,
                                           int source) {
    if (!InMap(map, difficulty) || colour < 2 || colour > 5 || uint32_t(source) > 1 || amount == 0) return;
    Add(kMapColorBase[source] + 16 * map + 4 * uint32_t(DifficultyIndex(difficulty)) + uint32_t(colour) - 2,
        amount);
    // Map sources 0 and 1 feed sources 1 and 3 of the totals, so reporting the same items to
    // CommonItemColorChg as well would count them twice.
    CommonItemColorChg(colour, amount, source == 0 ? 1 : 3);
}

void SWorldStatisticMgr::CommonTalentAddP(unsigned int talent, int value) {
    if (talent < 1 || talent > kTalents) return;
    Sample(kTalentBase + 4 * talent, value);
}

void SWorldStatisticMgr::CommonPVPDeath(int victimProfession, int killerProfession, int value) {
    if (uint32_t(victimProfession) >= uint32_t(kProfessions) ||
        uint32_t(killerProfession) >= uint32_t(kProfessions))
        return;
    Sample(kPVPBase + 4 * uint32_t(kProfessions * victimProfession + killerProfession), value);
}

void SWorldStatisticMgr::CommonCreatureOut(unsigned int pet, int sub) {
    if (pet < 1 || pet > kPets || uint32_t(sub) > 2) return;
    CounterChg(int(kCreatureBase + 3 * pet + uint32_t(sub)), 1);
}

void SWorldStatisticMgr::CommonActivityChg(unsigned int activity, int kind, int amount) {
    if (activity < 1 || activity > kActivities) return;
    const int base = int(kActivityBase + 4 * activity);
    if (kind == 0) {
        CounterChg(base, amount);
        return;
    }
    // Raised even for a score of 0, so that the average takes it in.
    CounterChg(base + 1, 1);
    CounterChg(base + 2, amount);
    MaxChg(base + 3, amount);
}

void SWorldStatisticMgr::CommonAttrChg(SNpc* actor) {
    if (SGetCenterComShrData(kStatAttrSwitchSlot) != 1 || actor == nullptr) return;
    const int profession = actor->GetProfession();
    const int level = actor->GetLevel();
    if (profession < 0 || profession >= kProfessions || level < 0 || level >= kLevels) return;
    // 186 is 62 attributes of 3 counters and 18600 is 100 such levels; profession 4 at level 99
    // ends at 870641, the group's last counter.
    const uint32_t base = kAttrBase + 18600 * uint32_t(profession) + 186 * uint32_t(level);
    auto take = [this](uint32_t at, int value) {
        MaxChg(int(at), value);
        CounterChg(int(at + 1), value);
        CounterChg(int(at + 2), 1);
    };
    for (uint32_t a = 0; a < kCompoundAttrs; ++a)
        take(base + 3 * a, actor->GetCompoundAttr(a, compound_current_idx));
    // Range attributes follow the 60 compound ones as entries 60 and 61; Attr tells them apart by
    // that position.
    for (uint32_t r = 0; r < kRangeAttrs; ++r) {
        take(base + 3 * (kCompoundAttrs + r), actor->GetRangeAttr(r, range_high_idx, compound_current_idx));
    }
}

void SWorldStatisticMgr::RuntimeTest() {
    // These calls go into the live counters, so the next pass writes them out together with the
    // real figures.
    ConcurrencyComChg(5, 100);
    MapEnterChg(1, 0, 3);
    MapProcessChg(1, 0, 4, 1);
    MapEndChg(1, 0, 5, 1);
    MapEndMaxChg(1, 0, 6, 30);
    TaskRcvChg(1, 10);
    TaskCompChg(1, 10);
    TaskTotalChg(1, 0, 1);
    EquipEnhanceChg(0, 1, 1);
    PlayerLvChg(1, 0, 60);
    CommonMapColorChg(1, 0, 2, 1, 0);
    CommonTalentAddP(1, 1);
    CommonPVPDeath(0, 1, 10);
    CommonCreatureOut(1, 0);
    CommonActivityChg(1, 0, 1);
    // Without this score the entry's c[1] would be 0 and Activity would write no record for the
    // sign-up above.
    CommonActivityChg(1, 2, 50);
}

void SWorldStatisticMgr::Test() {
    const auto start = std::chrono::steady_clock::now();
    RuntimeTest();
    // Sets the cursor to 75, so the loop below is entered; it ends when ProcessCurSave puts the
    // cursor back to 0. The steps run back to back and hold the calling thread until then.
    RestartSave();
    while (m_SaveCursor != 0) ProcessCurSave();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("CountSvr:%.3f\n", took.count());
}
