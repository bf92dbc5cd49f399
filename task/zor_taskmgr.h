// STaskMgr: the world's task module (client family 19). It loads the task scripts into the
// script table "TaskEnv" (./scripts/task/preload_s.lua), answers the client's question for the
// task state of a dialog NPC, and offers the scripts, as the global "TaskMgr", the task table's
// look-ups and the day rules, and keeps this world's copy of the global boss billboard. The rules
// of tasks live in the scripts; the module asks them. World core thread only.
#pragma once

#include <cstdint>

#include "item/zor_item.h"
#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"
#include "task/zor_gboss.h"
#include "task/zor_taskproto.h"

class SPlayer;

class STaskMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kTaskMgr;

    ~STaskMgr() override;

    // Publishes the module as "TaskMgr", registers the once-a-second billboard refresh and loads
    // the task scripts; false when any step fails.
    bool Init() override;
    // A new empty "TaskEnv", then the preload script, then TaskEnv.Refresh(); 0 when the script
    // fails to run.
    uint32_t ReloadScripts();
    // Family 19: handler 0 (6 bytes) asks an NPC's task state, handler 1 is accepted; anything
    // else is dropped.
    void ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length) override;
    // The NPC's state (TaskEnv.QueryNpcDlgState: three results, bits 0..2) as task message kind 2,
    // for a live dialog NPC with a dialogue on the player's map; nothing otherwise.
    void ReqNpcTaskState(SPlayer* player, uint32_t actorId);
    // The client call "RefNpcTS"(actor id) to the players around this world's first NPC of the
    // template: their clients ask its task state again.
    void ReqRefNpcTS(uint32_t templateId);

    // The task table's columns of a task; 0 for an unknown task.
    int32_t GetTaskScoreId(uint32_t task) const;
    int32_t GetActJoinStatus(uint32_t task) const;
    int32_t GetTaskDoneLimit(uint32_t task) const;
    int32_t GetScheduleVal(uint32_t task) const;
    int32_t IsShowFlyShoes(uint32_t task) const;
    int32_t GetVerifyLv(uint32_t task) const;
    // Whether the task's verification level (0..19) has its function switch (16 + level) on.
    bool IsTaskNeedVerify(uint32_t task) const;
    // Seconds to the end of an activity's window while this world has it enabled, else 0.
    int32_t GetActivityLeftTime(uint32_t task) const;
    // Without a player false; prof -1 suits every profession.
    bool IsSuitItemProfLmt(SPlayer* player, int32_t prof) const;
    // Whether today (day d of the month) is a day of a rule of count days in period days:
    // ((offset + d) mod period) mod (period / count) == 0; false for period or count 0, true
    // when period / count is 0.
    static bool IsDayTaskCanGaned(uint32_t period, uint32_t offset, uint32_t count);
    static bool IsDayTaskCanGanedOn(uint32_t day, uint32_t period, uint32_t offset, uint32_t count);
    // The item of a template text "%d,%d,%d,%d" (missing numbers 0), kept in the module's
    // scratch item until the next call; null when the template is unknown.
    SItem* ObjDescToItem(const char* text);

    // The once-a-second routine: the global boss billboard copy.
    void TimeTrigger10FPS() { RrefreshGBossBillboard(); }
    // Copies the boss's published billboard while a fight is on and the copy is behind.
    void RrefreshGBossBillboard();
    const SGBossRankData* GetGBossBillboard() const { return m_Billboard; }
    uint32_t GetGBossBillboardVersion() const { return m_BillboardVersion; }

    // The circle of a task (SCircleTaskCfg::TaskId2CircleId); 0 for none.
    static uint32_t GetCircleId(uint32_t task);
    // The circle row's force-completion switch for a circle task, the series row's for a task
    // of a series; false otherwise.
    static bool CanForceComplete(uint32_t task);
    // The task's series figures of a force completion, each not below 0, without the level.
    int32_t GetForceCompleteIB(uint32_t task) const;
    int32_t GetForceCompleteMoney(uint32_t task) const;
    int32_t GetForceCompleteMoneyCondLv(uint32_t task) const;
    int32_t GetForceCompleteItemCnt(uint32_t task) const;
    SItem* GetForceCompleteItem(uint32_t task) const;
    // The name of a series; "" for none.
    const char* GetTaskSeriesName(uint32_t series) const;

    // Twin tasks: received by the two members of a two-member team together. A check or step
    // refused tells the player with a chat system message (but for a non-captain's TwinGain).
    bool CanTwinGain(SPlayer* player, uint32_t task);
    int32_t TwinGain(SPlayer* player, uint32_t task, uint32_t range, uint32_t withStatus);
    bool CanTwinRwd(SPlayer* player, uint32_t /*task*/) const { return player != nullptr; }
    int32_t TwinRwd(SPlayer* player, uint32_t partner, uint32_t task);
    void TwinDrop(SPlayer* player, uint32_t task);
    // The center's notice of a twin partner's abandon, for partnerId on this world.
    void NotiTwin(uint32_t partnerId, uint32_t ownId, uint32_t task, int32_t reason);

private:
    // The other member of the player's two-member team on this world, its registry checked
    // (message 2127 when there is none or it has not two members); null when missing.
    SPlayer* TwinPartner(SPlayer* player, bool& refused) const;

    SItem m_Scratch;
    SGBossRankData m_Billboard[SGBoss::kMaxParticipants] = {};
    uint32_t m_BillboardVersion = 0;
};

// The calling world core's module; null off the world threads.
STaskMgr* SGetTaskMgr();

// A task chat message to a player, as a system message of display type 10 with res as its
// argument.
void SWorldSendTaskMsg(int32_t playerIndex, STaskStringRes res);
