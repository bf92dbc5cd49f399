// SWorldStatisticMgr: the world's statistics module, one per world core. It owns one flat
// table of signed 64-bit counters that gameplay hooks update in constant time (each hook
// turns its arguments into counter indexes), and the save pass that turns the entries that
// hold something into "WriteLogStat" records on the core's main log channel and clears them:
// a pass every 900 seconds, walked one budgeted step a second, and one more pass driven to
// its end (for at most 120 seconds) at shut-down. Scripts reach it as the global "StatMgr".
// World core thread only: the hooks, the time task and the shut-down loop all run there, so
// nothing is locked.
#pragma once

#include <cstdint>
#include <memory>

#include "server/zor_logicmodule.h"

class SNpc;
struct SItemTemplateId;

// The counter table and the save pass's schedule and budgets.
constexpr uint32_t kStatCounterNum = 873714;
constexpr uint32_t kStatPassInterval = 900;     // seconds from one pass start to the next
constexpr uint32_t kStatShutdownSeconds = 120;  // the shut-down pass's time limit
constexpr uint32_t kStatWalkStart = 75;         // first counter walked step by step
constexpr int32_t kStatStepBudget = 16392;      // walking units per save step
constexpr int32_t kStatRecordBudget = 120;      // records per save step
constexpr uint32_t kStatAttrSwitchSlot = 6668;  // shared slot that switches CommonAttrChg on
constexpr int kProcWriteLogStat = 280;

class SWorldStatisticMgr : public IWorldLogicModule {
public:
    SWorldStatisticMgr();
    ~SWorldStatisticMgr() override;

    // Registers the once-a-second time task, publishes the module as "StatMgr", then zeroes
    // the counters and starts the pass clock. False when the task or the global is refused.
    bool Init() override;
    // Starts the shut-down pass (a pass in progress starts over: what it wrote is zero).
    void NotifyShutdown() override;
    // True once the shut-down pass is over or its 120 seconds have run out; otherwise runs
    // one save step. False before NotifyShutdown.
    bool ShutdownLoop() override;

    // Hooks. Each ignores arguments outside the ranges its group accepts; difficulty is -1
    // (none) or 0..2.
    void ConcurrencyComChg(int kind, int amount);
    void MapEnterChg(unsigned int map, int difficulty, int value);
    void MapProcessChg(unsigned int map, int difficulty, int step, int amount);
    void MapEndChg(unsigned int map, int difficulty, int figure, int amount);
    void MapEndMaxChg(unsigned int map, int difficulty, int figure, int value);
    void TaskRcvChg(unsigned int task, int value);
    void TaskCompChg(unsigned int task, int value);
    void TaskTotalChg(unsigned int task, int sub, int amount);
    void EquipEnhanceChg(int kind, int first, int second);
    void PlayerLvChg(int level, int profession, unsigned int value);
    void CommonItemColorChg(int colour, int amount, int source);
    void CommonMapColorChg(unsigned int map, int difficulty, int colour, int amount, int source);
    void CommonTalentAddP(unsigned int talent, int value);
    void CommonPVPDeath(int victimProfession, int killerProfession, int value);
    void CommonCreatureOut(unsigned int pet, int sub);
    // A pet function used (0 up-mix asked for, 2 a skill extracted, 3 an extraction failed):
    // uses keep no counter.
    void CommonCreatureUseFunc(int /*function*/) {}
    // A compound rule carried out (done 1) or vetoed by its operation status (done 0): compounds
    // keep no counter.
    void CommonCompoundChg(unsigned int /*rule*/, int /*done*/) {}
    // kind 0: sign-ups; any other kind: one score.
    void CommonActivityChg(unsigned int activity, int kind, int amount);
    // The attributes of a player's body leaving the game, while shared slot 6668 is 1.
    void CommonAttrChg(SNpc* actor);
    // A skill levelled up at a player level: level-ups keep no counter.
    void CommonSkillLvupChg(unsigned int /*skill*/, int /*level*/) {}
    // A monster of a template killed by a player, and a player killed by a monster (profession,
    // level): deaths other than a player's by a player keep no counter.
    void CommonNpcDeathChg(unsigned int /*npcTemplate*/) {}
    // A mount of a template ridden for some seconds: riding keeps no counter.
    void CommonRideChg(unsigned int /*rideTemplate*/, int /*seconds*/) {}
    void CommonPVEDeath(int /*profession*/, int /*level*/) {}
    // A talent style made with its main group at a player level: choices keep no counter.
    void CommonTalentChoose(unsigned int /*group*/, int /*level*/) {}
    // An instance gift drawn in a round (0 normal, 1 extra) from a slot: draws keep no counter.
    void CommonInstGiftGen(int /*round*/, int /*slot*/) {}
    // A fatigue change of a player (kind 0 a cost, 1 a reward, 2 drop value spent): fatigue
    // keeps no counter.
    void FatigueComChg(int /*kind*/, int /*delta*/) {}
    // A player of a level used a function (8 making a team): uses keep no counter.
    void UseFunc(unsigned int /*function*/, int /*level*/) {}

    // A life plant gained (0) or stolen (1): plants keep no counter.
    void CommonLifePlantChg(unsigned int /*plant*/, int /*kind*/) {}
    // Script methods of "StatMgr".
    void PlantGain(int plant) { CommonLifePlantChg(unsigned(plant), 0); }
    void PlantStolen(int plant) { CommonLifePlantChg(unsigned(plant), 1); }
    // Item statistics by template and by task reward: the callers report them, these counters
    // are not kept, so the calls change nothing.
    void CommonItemChg(const SItemTemplateId&, int, int) {}
    void CommonItemCost(const SItemTemplateId&, int) {}
    void CommonMapItemChg(unsigned int, int, const SItemTemplateId&, int) {}
    void CommonTaskItemChg(unsigned int, const SItemTemplateId&, int) {}
    void ActivitySignup(int activity, int amount) { CommonActivityChg(unsigned(activity), 0, amount); }
    void ActiveScoreChg(int activity, int score) { CommonActivityChg(unsigned(activity), 2, score); }
    // A skill use (kind 1 outside PVP maps, 0 on some PVP maps) and a cast's first attack
    // (kind 0 on PVP maps, else 1): callers count them, the module keeps no counter of them.
    void SkillUseChg(unsigned int, int, int) {}
    void SkillAtkChg(unsigned int, int) {}

    // The four counter updates; each ignores an index outside the table and a value of 0.
    // Add grows by the absolute value; minimum takes a smaller value or the first one (0 is
    // "none yet"); maximum takes a greater one.
    void CounterChg(int index, int amount);
    void MinChg(int index, int value);
    void MaxChg(int index, int value);

    // One record through "WriteLogStat" on the core's main log channel: true when queued.
    // A null name and an empty data block go as NULL.
    bool WriteStat(int kind, const char* name, int a, int b, int c, int d, long long value1, long long value2,
                   long long value3, long long value4, const SBinary& data, unsigned char* context,
                   unsigned int contextLength);

    // The time task: one save step while a pass runs, else a new pass once more than 900
    // seconds have passed since the last one started.
    static void ActiveInvoker(void* module);
    void Active();
    // Writes and clears the 19 money-flow records, then sets the cursor to the first walked
    // counter.
    void RestartSave();
    // One save step within the budgets; the cursor returns to 0 when the pass is over.
    void ProcessCurSave();

    // Developer routines, called by no part of the server: RuntimeTest feeds one synthetic
    // value through each counting hook; Test does so, runs one whole pass (RestartSave, then
    // save steps until the cursor is 0) and prints "CountSvr:" with the seconds it took to
    // standard output.
    void RuntimeTest();
    void Test();

    // What tests and benchmarks read.
    int64_t GetCounter(uint32_t index) const { return index < kStatCounterNum ? m_Counters[index] : 0; }
    uint32_t GetSaveCursor() const { return m_SaveCursor; }
    uint32_t GetPassStart() const { return m_PassStart; }

private:
    void Sample(uint32_t base, int value);
    void Add(uint32_t index, int64_t amount) { m_Counters[index] += amount; }
    // Runs saver s (its position in the calling order) over its groups; false when a budget
    // ran out.
    bool RunSaver(uint32_t saver, int32_t& steps, int32_t& records);

    std::unique_ptr<int64_t[]> m_Counters;  // kStatCounterNum of them
    uint32_t m_PassStart = 0;               // Unix seconds
    uint32_t m_SaveCursor = 0;              // next entry to examine; 0 when no pass runs
    uint32_t m_ShutdownFlag = 0;
};

// The calling world core's module; null off the world threads.
SWorldStatisticMgr* SGetWorldStatistic();
