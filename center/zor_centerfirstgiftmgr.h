// SCenterFirstGiftMGr: the center's side of the server-opening tasks and the festival tasks,
// published to the center's scripts as "CFirstGiftMgr". Once a second it hands out the ranking
// awards of each server-opening task whose award time has passed (ten awards, numbers 0..9, one
// a second, counted in global task values 3..12 so that a restart gives none twice), switches
// festival tasks on and off by calendar date (telling every world), and broadcasts their
// configured system messages within their hours. Its lists live in memory and are rebuilt from
// the tables at every start. Center core thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "server/zor_logicmodule.h"

class SCenterFirstGiftMGr : public ICenterLogicModule {
public:
    static constexpr uint32_t kOpenTimeSlot = 6663;
    static constexpr uint32_t kNoDelaySlot = 6665;  // non-zero lifts the award delay
    static constexpr uint32_t kAwardDelay = 600;    // seconds after start without awards
    static constexpr uint32_t kCountValFirst = 3;   // global task value of ranking entry 0
    static constexpr int32_t kRankEntries = 10;
    static constexpr int32_t kAwardsPerTask = 10;
    static constexpr uint32_t kRankFestival = 4;    // switches the recharge ranking
    static constexpr uint32_t kSwitchFestival = 3;  // switches function switch 2
    static constexpr uint32_t kFestivalFuncSwitch = 2;
    static constexpr uint32_t kFestivalReserve = 3;
    static constexpr int32_t kSubTasks = 6;
    static constexpr uint32_t kMinInterval = 10;  // a broadcast interval of 9 or less counts as this

    struct SRandAwardInfo {
        uint32_t taskId;
        uint32_t awardEnd;  // seconds after the opening; 0 with a task id of 0: spent
    };
    struct SFestivalTaskInfo {
        uint32_t taskId;
        uint32_t lastCast[kSubTasks];
    };

    ~SCenterFirstGiftMGr() override;

    // Publishes "CFirstGiftMgr", registers the once-a-second tick and builds the lists.
    bool Init() override;
    void InitSOTRankInfo();
    void InitFestivalTask();

    // Whether server-opening task taskId exists and now lies in its window (both ends included).
    bool IsInSOTTime(uint32_t taskId) const;
    // The first unspent ranking entry whose award end has passed: its task id and position.
    bool CanAwardItem(uint32_t& taskId, int32_t& index) const;
    void ClearSOTRankInfo(uint32_t taskId);

    void TimeTrigger1FPS();
    void ChkSOTRankAwardItem();
    void CheckFestivalTask();
    void CheckFTIsBegin();
    void CheckFTIsEnd();
    void CheckSysBroadcast();
    void FestivalTaskSysBroadcast(uint32_t taskId, int32_t subTask);
    // "FirstGiftMgr:NotifyFTChg"(task, 0 begun or 1 ended) to every world.
    void BroadcastChgFestivalTask(uint32_t taskId, uint32_t ended);

    const std::vector<SRandAwardInfo>& GetRankAwards() const { return m_RankAwards; }
    const std::vector<SFestivalTaskInfo>& GetFestivals() const { return m_Festivals; }

private:
    bool IsActive(uint32_t taskId) const;
    // The switches festivals 3 and 4 carry.
    static void SwitchFestival(uint32_t taskId, uint32_t on);

    std::vector<SRandAwardInfo> m_RankAwards;
    uint32_t m_StartTime = 0;
    std::vector<SFestivalTaskInfo> m_Festivals;
    uint32_t m_BeginCursor = 0;
    uint32_t m_EndCursor = 0;
    uint32_t m_CastCursor = 0;
};

// The center core's module; null without a center core. Center thread.
SCenterFirstGiftMGr* SGetCFirstGiftMgr();
