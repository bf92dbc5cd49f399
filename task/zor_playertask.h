// SPlayerTask: the task facet of a world player, a plain member of its player record bound to
// the player's pool slot by Init. It owns the player's 512 saved task values, 256 temporary
// values, a done counter per task id, the tasks in progress (notes and their script handles),
// the random task board's choices, the pending offline award, the random map tasks and the open
// task dialogue. Other subsystems keep per-player numbers and flags in its values; the task
// scripts ("TaskEnv") drive it through the script API. It tells the client every change (task
// messages, byte 127) and saves itself as the role record "TaskList". Called on the player's
// world core thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "item/zor_itemtemplateid.h"
#include "task/zor_proctaskqueryer.h"
#include "task/zor_taskproto.h"

class IProcResult;
class SItem;
class SMap;
class SPlayer;
class STaskVal;

// Timer states held in a timer start; any other value is the Unix time it started.
constexpr uint32_t kTaskTimerFailed = 0xFFFFFFFFu;
constexpr uint32_t kTaskTimerFinished = 0xFFFFFFFEu;
constexpr uint32_t kTaskTimerStopped = 0xFFFFFFFDu;

struct SItemTemplateIdLess {
    bool operator()(const SItemTemplateId& a, const SItemTemplateId& b) const {
        if (a.genre != b.genre) return a.genre < b.genre;
        if (a.detailType != b.detailType) return a.detailType < b.detailType;
        if (a.particular != b.particular) return a.particular < b.particular;
        return a.level < b.level;
    }
};

// One task in progress.
struct SPlayerTaskNote {
    int32_t params[kTaskParamNum] = {};  // -1: the condition failed
    uint32_t autoFindId = 0;             // target of the client's path finder, 0 none
    int32_t autoFindParam = 0;
    uint32_t flags = 0;  // bit 0: force-completed
    uint32_t timerStarts[kTaskTimerNum] = {kTaskTimerStopped, kTaskTimerStopped, kTaskTimerStopped,
                                           kTaskTimerStopped, kTaskTimerStopped};
    uint32_t timerLimits[kTaskTimerNum] = {};  // seconds to fail, 0 none
    uint8_t paramChanged[kTaskParamNum] = {};  // changes since the last script tick
    // The marks "timer running" and "params changed" live in the facet's tick marks.
    std::map<SItemTemplateId, uint32_t, SItemTemplateIdLess> usableItems;  // the scripts' marks
};

// What the tick reads of one task in progress, kept apart from its note.
struct STaskTickMark {
    uint32_t task = 0;
    uint8_t paramsChanged = 0;  // a param changed since the last script tick
    uint8_t timerRunning = 0;   // 1 while a timer may still fail
};

// An item the player offered in the open task dialogue.
struct SRwdChoiceHelper {
    uint32_t itemId = 0;
    uint32_t marked = 0;
};

// A random map task: the task and its place among the map rule's task ids (-1 none).
struct SRandTaskInfo {
    uint32_t taskId = 0;
    int32_t index = -1;
};

class SPlayerTask {
public:
    using NoteMap = std::map<uint32_t, SPlayerTaskNote>;

    // Task values with a fixed meaning here.
    static constexpr uint32_t kValDoubleExpTime = 6;
    static constexpr uint32_t kValDayPoint = 7;
    static constexpr uint32_t kValTribbleExpTime = 9;
    static constexpr uint32_t kValWeekPoint = 10;
    static constexpr uint32_t kValSchedule = 25;
    static constexpr uint32_t kValSyncStamp = 32;  // the full sync sends the seconds since it
    static constexpr uint32_t kValRandTaskTimes = 35;
    static constexpr uint32_t kValRandTaskRefreshes = 36;
    static constexpr uint32_t kValGameBegin = 40;
    static constexpr uint32_t kValTalentStamp = 54;
    static constexpr uint32_t kLimitViewMax = 36;
    // The task whose task.txt done limit is the base pick-task limit.
    static constexpr uint32_t kPickLimitTask = 1594;

    // Binds the facet to a player slot and clears the values, counters and marks (not the maps,
    // which Unit empties).
    void Init(int32_t playerIndex);
    // Tells the scripts of every task in progress (TaskEnv.UnLoadTask), then empties the tasks,
    // their handles and the random map tasks.
    void Unit();

    // Saved task values 1..512: 0 outside. A change syncs the value (kind 13 when syncable),
    // marks the task part dirty and tells the monitor (bit 8).
    uint32_t GetTaskVal(uint32_t id) const { return id >= 1 && id <= kTaskValNum ? m_Vals[id - 1] : 0; }
    void ChgTaskVal(uint32_t id, uint32_t value);
    // Adds delta (wrapping); delta 0 only syncs and marks dirty.
    void ModTaskVal(uint32_t id, uint32_t delta);
    bool GetTaskValBit(uint32_t id, uint32_t bit) const {
        return bit < 32 && (GetTaskVal(id) >> bit & 1u) != 0;
    }
    void ChgTaskValBit(uint32_t id, uint32_t bit, uint32_t on);
    // Sends value id to the client when taskvaldesc.txt marks it syncable.
    void SyncTaskVal(uint32_t id);

    // Temporary values 1..256, never saved nor synced; a change tells the monitor (bit 4).
    uint32_t GetTmpVal(uint32_t id) const { return id >= 1 && id <= kTaskTmpValNum ? m_TmpVals[id - 1] : 0; }
    void ChgTmpVal(uint32_t id, uint32_t value);
    void ModTmpVal(uint32_t id, uint32_t delta);
    // The read takes bit mod 32, the change needs bit 0..31.
    bool GetTaskTmpValBit(uint32_t id, uint32_t bit) const { return (GetTmpVal(id) >> (bit % 32) & 1u) != 0; }
    void ChgTaskTmpValBit(uint32_t id, uint32_t bit, uint32_t on);
    // Type 0 temporary, 1 saved value, 2 the player's player kills, 3 its deaths; other 0.
    uint32_t GetValByType(uint32_t type, uint32_t id) const;
    void ChgValByType(uint32_t type, uint32_t id, uint32_t value);

    // Done counters of tasks 1..4096 (8 bits). A change stores the low 8 bits, syncs (kind 11)
    // and marks the task part dirty (else it would be lost at the next login).
    uint32_t GetTaskDoneCnt(uint32_t task) const { return ValidTask(task) ? m_DoneCnts[task - 1] : 0; }
    void ChgTaskDoneCnt(uint32_t task, uint32_t count);
    void ModTaskDoneCnt(uint32_t task, uint32_t delta) { ChgTaskDoneCnt(task, GetTaskDoneCnt(task) + delta); }
    void ClearTaskDoneCnt(uint32_t task) { ChgTaskDoneCnt(task, 0); }
    // The same for every task of a series (task.txt group).
    void ChgTaskSeriesDoneCnt(uint32_t series, uint32_t count);
    void ModTaskSeriesDoneCnt(uint32_t series, uint32_t delta);

    // Tasks in progress.
    bool IsTaskProc(uint32_t task) const { return m_Notes.count(task) != 0; }
    SProcTaskQueryer* GetProcTaskQuery(uint32_t task);
    const NoteMap& GetNotes() const { return m_Notes; }
    SPlayerTaskNote* FindNote(uint32_t task);
    bool CanGainTask() const { return m_Notes.size() < kMaxProcTasks; }
    // Category 2 tasks that are no circle task and carry no schedule points.
    static bool IsViewLimitTask(uint32_t task);
    bool IsCntAve(uint32_t task) const {
        return !IsViewLimitTask(task) || m_ViewLimitCnt < int32_t(kLimitViewMax);
    }
    int32_t GetLimitViewCnt() const { return m_ViewLimitCnt; }
    static uint32_t GetLimitMaxCnt() { return kLimitViewMax; }
    int32_t GetExtraPickTaskLimit() const;
    void ModPickTaskLimit(int32_t delta);
    int32_t GetTotalPickTaskLimit() const;
    // The player's global boss damage and rank, by the participant number the center gave;
    // 0 and -1 without one.
    int32_t GetGBossDmg() const;
    int32_t GetGBossRank() const;
    // A timer state as it stands, else the seconds since the start (never below 0).
    static uint32_t GetSyncPassedTime(uint32_t start);

    // Marks the task part of the saved data dirty.
    void SetDirtyFlag() const;

    // "TaskList": Load queues the read, OnLoadRet takes its answer (true when loaded), Save
    // queues the write of the current state (nothing before the load). Save fills the record
    // as far as it fits in 10240 bytes; the entries left out are logged.
    bool Load(unsigned char* context, uint32_t contextLength);
    bool OnLoadRet(IProcResult* result);
    bool Save(unsigned char* context, uint32_t contextLength);
    // The record's bytes as Save writes them (at most kTaskRecordMax), and what it left out.
    struct SWriteResult {
        uint32_t length = 0;
        uint32_t valsLeft = 0, doneLeft = 0, notesLeft = 0, randLeft = 0;
    };
    SWriteResult WriteRecord(uint8_t* out) const;
    // Reads a record's bytes into the state; false leaves the facet unloaded. The loaded state
    // is then synced to the client.
    bool ReadRecord(const uint8_t* data, uint32_t length);
    bool IsLoaded() const { return m_Loaded != 0; }

    // Full sync (kind 0, compressed) and the enabled activities (kind 12).
    bool SyncTaskNotes();
    bool SyncAllRuntimeActivitys();
    bool SyncRuntimeActivity(uint32_t task, uint32_t enabled);

    // The 3 Hz step of the player pass: three tasks' script tick, three tasks' timers, then the
    // daily and weekly resets when due.
    void Active();
    void ActivePerday(uint32_t now);
    void ActivePerweak(uint32_t now);
    uint32_t CalcResiduePerdayTime() const;
    void RefreshSchecule();
    void GiftMultiExp();

    // Dialogues of a task (receive: UI 6, reward: UI 7).
    void ReqOpenTaskRecv(uint32_t task, uint32_t dialogue, const char* name);
    void AskRecvDlg(uint32_t task, uint32_t dialogue, const char* name);
    void AskRewordDlg(uint32_t task, uint32_t dialogue, const char* name);
    void CloseDlg();
    void RspRspTaskRcv(uint32_t task, uint32_t accept);
    void RspRword(uint32_t task, uint32_t choice);
    uint32_t GetDialogueTask() const { return m_DlgTask; }

    // Receiving.
    bool CanRcv(uint32_t task);
    uint32_t AcptRcvTask(uint32_t task);
    void GainTask(uint32_t task) { AddProcTask(task); }
    bool AddProcTask(uint32_t task);
    void RspTaskCanRcv(uint32_t task);
    void RspRcvTTeam(uint32_t task, uint32_t param1, uint32_t param2);
    void ProcTaskRcv(uint32_t task, uint32_t param1, uint32_t param2, int32_t byTeam);
    void RspRcvTask(uint32_t task, uint32_t param1, uint32_t param2) { ProcTaskRcv(task, param1, param2, 0); }
    // The task scripts' answer to a declined offer of a task 1..4096 ("ProReqRjct").
    void ProcTaskRjct(uint32_t task);
    void RspCancelRcv(uint32_t task);

    // Progress.
    void ChgProcTaskParam(uint32_t task, uint32_t i, int32_t value);
    void ModTaskSeriesParam(uint32_t series, uint32_t i, int32_t delta);
    // Sets a timer start and tells the client (kind 1).
    void SetTimerStart(uint32_t task, uint32_t i, uint32_t start);
    bool IsTimeCondFailed(uint32_t task, uint32_t i);
    void SetItemUsable(uint32_t task, const SItemTemplateId& id, uint32_t mark);
    void SetAutoFindInfo(uint32_t task, uint32_t id, int32_t param);

    // Finishing.
    bool CanRwd(uint32_t task);
    void RwdTask(uint32_t task, int32_t choice);
    void SvrChkRwd(uint32_t task);
    void CompleteTask(uint32_t task);
    bool DelProcTask(uint32_t task, uint32_t done = 0);
    void AbandonTask(uint32_t task);
    void ReqAbandon(uint32_t task);
    void Reformat();
    void ReqShare(uint32_t task, uint32_t target);

    // Events of the player's other facets, told to every task in progress.
    void OnPlayerEnter(SMap* map);
    void OnPlayerLeave(SMap* map);
    void OnPlayerEquip(SItem* item);
    void OnPlayerRepaire(SItem* item);
    void OnGameInstanceEnd(int32_t rank, int32_t kills, int32_t deaths, int32_t hurts);
    void OnPlayerCompound(uint32_t value);

    // Reward choices and item conditions of a hand-in task.
    uint32_t AddRwdItemChoice(uint32_t itemId);
    void ClearRwdItemChoice() { m_Choices.clear(); }
    uint32_t MarkCondItem(const char* description, int32_t count);
    void RmvMarkedCondItem();

    // Force completion: a task finished at once for items, money or premium currency. The
    // figures come from the task's circle row when it is a circle task, else from its series
    // row; k = 11 - circles scales a circle task's. A circle task's count, money and premium
    // cost are 0 while it is not in progress.
    struct SForceCost {
        bool allowed = false;
        const char* item = "";  // template text, "" none
        int32_t itemCount = 0;
        int32_t moneyCondLv = 0;
        int32_t money = 0;
        int32_t ib = 0;
    };
    SForceCost GetForceCost(uint32_t task);
    // The item manager's description item of the cost item; null without one.
    SItem* GetForceCompleteItem(uint32_t task);
    int32_t GetForceComplteItemCnt(uint32_t task) { return GetForceCost(task).itemCount; }
    int32_t GetForceCompleteMoneyCondLv(uint32_t task) { return GetForceCost(task).moneyCondLv; }
    int32_t GetForceCompleteMoney(uint32_t task) { return GetForceCost(task).money; }
    int32_t GetForceCompleteIBCost(uint32_t task) { return GetForceCost(task).ib; }
    // In progress, not yet force-completed and allowed; a circle task below 9 circles, or from 9
    // on once it can be rewarded; another task only while it cannot be rewarded.
    bool ChkForceComplete(uint32_t task);
    // Pays items, then money, then premium currency (function switch 14 on). Items taken are
    // given back (bound) whenever the task is not completed after all.
    void ReqForceComplete(uint32_t task, uint32_t unused = 0);
    // Completes: a circle task's chain of sub-tasks up to 11 circles, another task's flag.
    void DoForceComplete(uint32_t task);
    // Sets bit 0 of the task's flags, tells the client (kind 14), checks a schedule task's reward.
    void ChgProcTaskForceComplete(uint32_t task, uint32_t on);
    // A check of the whole task table: destroys the done counters and tasks in progress.
    void TestForceComplete();

    // Circles: a ring task in progress while its sub-tasks are picked from the circle's table.
    void GainCircle(uint32_t circle);
    void CompCircle(uint32_t circle);
    void DropCircle(uint32_t circle);
    void ForceDropCircles(uint32_t circle);
    bool HasInvalidCircle(uint32_t circle);
    bool IsSeriesAbandAll(uint32_t series) const;
    uint32_t SelCircleTaskId(uint32_t circle, uint32_t ring);
    // The first task in progress (ascending id) of the circle; 0 when none.
    uint32_t FindCircleTaskID(uint32_t circle) const;
    // Parameter 0 of the task's ring (0 without one in progress) and the ring's done counter.
    int32_t GetCircles(uint32_t task) const;
    uint32_t GetCirclesDoneCnt(uint32_t task) const;

    // Twins: a twin partner's abandon reaches the partner (here or through the center).
    void NotiTwinAbandon(uint32_t partnerId, uint32_t task, int32_t reason);
    void OnTwinAbandon(uint32_t partnerId, uint32_t task, int32_t reason);
    uint32_t GetTwinPlayer() const { return m_TwinPlayer; }
    uint32_t GetTwinTask() const { return m_TwinTask; }
    void SetTwin(uint32_t playerId, uint32_t task) {
        m_TwinPlayer = playerId;
        m_TwinTask = task;
    }

    // Activity rewards: amounts computed from task.txt, the level weights and the player
    // configuration, each kept to 0..2^31-1. t1..t4 are the temporary values told the amounts.
    void ActivityAward(uint32_t task, int32_t exp, int32_t bindMoney, int32_t money, int32_t score,
                       uint32_t t1, uint32_t t2, uint32_t t3, uint32_t t4);
    void ActRewardRelyRank(uint32_t task, int32_t rank, uint32_t t1, uint32_t t2, uint32_t t3, uint32_t t4,
                           int32_t leagueBonus);
    void ActRewardRelyWin(uint32_t task, int32_t result, uint32_t t1, uint32_t t2, uint32_t t3, uint32_t t4,
                          int32_t percent, int32_t leagueBonus);
    // The schedule: (value 25 & 0xFFFF) + synced attribute 16 points, four reward steps.
    int32_t GetCurScheduleVal() const;
    void ModScheduleTaskBase(int32_t v);
    bool IsScheduleRwded(uint32_t step) const;
    void ReqRwdSchedule(uint32_t step);
    // Offline award: task rewards counted into values 63 and 64, paid back for days away.
    void CostOfflineLose(uint32_t task);
    void ModOfflineLose(int32_t exp, int32_t money);
    void ClearOfflineLose();
    // Entering the game: computes and announces the offline award (switch 38 on).
    void Online();
    struct SOfflineGain {
        int32_t exp = 0, money = 0, days = 0;
    };
    SOfflineGain CalcTaskOfflineBaseGain() const;
    // The premium price of the pending money: at least 1 once it applies.
    int32_t CalcGainTaskOfflineCostIB(int32_t money) const;
    // mode 0 money, 1 premium currency.
    void ReqGainOfflineAward(int32_t mode);
    void OnGainTaskOfflineResult(uint32_t success, int32_t mode);
    void DoGainOfflineAward(int32_t mode);
    uint32_t GetOfflineExp() const { return m_OfflineExp; }
    uint32_t GetOfflineMoney() const { return m_OfflineMoney; }
    void ReqGainKillAward(int32_t kind);
    // The client's activity window calls "EA", "UpdA" and "SynA".
    void SyncActivityEnter(int32_t a);
    void UpdateActivity(int32_t a, int32_t b);
    void SyncActivity(int32_t a, int32_t b, int32_t c);

    // The random task board, shown in server UI 32 whose first parameter is the board.
    void SyncRandTask(uint32_t board);
    void RefreshRandTask(uint32_t board);
    void SendRandSelTask(uint32_t board);
    // The player's refresh of the open board: free while value 35 lasts, else paid.
    void RefreshRandTask();
    // Refreshes and sends the board the paid refresh was asked for.
    void DoRefreshRandTask();
    void ReqRcvRandSelTask(uint32_t task);
    uint32_t GetSelRTaskID(uint32_t i) const { return i < 4 ? m_RandSel[i] : 0; }

private:
    static bool ValidTask(uint32_t task) { return task >= 1 && task <= kTaskIdNum; }
    SPlayer* Player() const;
    void SendToClient(const uint8_t* data, uint32_t length, uint32_t flags = 0) const;
    // ChgTaskVal with the player and the value table (either may be null) found once by a
    // caller that changes many values; StoreTaskVal its store, sync, dirty mark and monitor.
    void ChgTaskVal(uint32_t id, uint32_t value, SPlayer* player, const STaskVal* desc);
    void StoreTaskVal(uint32_t id, uint32_t value, SPlayer* player, const STaskVal* desc);
    // Kind 13 of value id when the table marks it syncable.
    void SendTaskVal(uint32_t id, SPlayer* player, const STaskVal* desc) const;
    // Where one of the tick's two walks goes on: the next task id to visit, and its place in
    // the tick marks while no task was added or removed since (the notes' version).
    struct SNoteWalk {
        uint32_t cursor = 0;
        size_t at = 0;
        uint64_t version = 0;
    };
    // Visits up to three tasks in progress from the walk's cursor on (from the first when none
    // is left), moving the cursor past each.
    template <typename Visit>
    void WalkFrom(SNoteWalk& walk, Visit visit);
    // The first tick mark of a task id at or above task; the marks of a task in progress (null
    // for another task).
    std::vector<STaskTickMark>::iterator TickMarkFrom(uint32_t task);
    STaskTickMark* FindTickMark(uint32_t task);
    // A new note for task (replacing one in progress), its handle and cleared tick marks.
    SPlayerTaskNote& PutNote(uint32_t task);
    // The common part of the removals: cursors, count, slot, handle and the client.
    void EraseNote(NoteMap::iterator it, uint32_t done);
    void ClearActivitySlot(uint32_t task);
    void TickScript(STaskTickMark& mark);
    void TickTimers(STaskTickMark& mark);
    // Calls TaskEnv.<function>(player, task, argument) for each task in progress by task id.
    void EachTask(const char* function, void* object, const char* type);
    void ProfessionSkill(uint32_t task, bool add) const;
    void ReopenDialogue();
    // The ring task of a circle (0 for none) and its note's parameter i.
    static uint32_t RingOf(uint32_t circle);
    int32_t NoteParam(uint32_t task, uint32_t i) const;
    // The board open in the server UI, 0 when closed.
    uint32_t OpenBoard() const;
    // Fills the four selectable tasks from the range at the stored number.
    void FillRandSel(uint32_t range, uint32_t number);

    uint32_t m_DlgTask = 0;
    uint32_t m_DlgReturn = 0;
    char m_DlgName[32] = {};
    int32_t m_PlayerIndex = -1;
    int32_t m_ViewLimitCnt = 0;
    NoteMap m_Notes;
    std::map<uint32_t, SProcTaskQueryer> m_Queryers;
    // One entry per note, in task id order: the tick walks this short array and reaches a
    // note only when a mark says it has work, as the nodes of m_Notes are cold between ticks.
    std::vector<STaskTickMark> m_TickMarks;
    SNoteWalk m_TickWalk;         // the script tick's
    SNoteWalk m_TimerWalk;        // the timer check's
    uint64_t m_NotesVersion = 1;  // grows with every note added or removed (the walks' check)
    std::array<uint8_t, kTaskIdNum> m_DoneCnts{};
    std::array<uint32_t, kTaskValNum> m_Vals{};
    uint32_t m_RandSel[4] = {};  // the random task board's four choices (0 empty)
    uint32_t m_OfflineExp = 0;
    uint32_t m_OfflineMoney = 0;
    std::vector<SRwdChoiceHelper> m_Choices;
    uint32_t m_Loaded = 0;
    std::array<uint32_t, kTaskTmpValNum> m_TmpVals{};
    std::map<uint32_t, SRandTaskInfo> m_RandMapTasks;  // by map template id
    uint32_t m_TwinPlayer = 0, m_TwinTask = 0;
    uint32_t m_ForceCompleting = 0;  // 1 while a force completion runs: item conditions waived
    uint32_t m_RefreshBoard = 0;     // the board a pending paid refresh was asked for
};
