// SStatus: one status (buff or debuff) on one actor: its template, remaining time, piles,
// three script parameters, launcher, owner and the state of its periodic triggers. Objects
// live in the process-wide status pool (zor_statusstore.h) and are made and destroyed only
// by the world's status module (zor_statusmgr.h); the owner's status list drives them. The
// record never changes attributes itself: its script handlers in "StatusEnv" do, called
// through the events below. Template properties are read from the status table on each use.
// Used on the thread of the world core whose actor carries the status only.
#pragma once

#include <cstdint>
#include <span>

#include "actor/zor_npcvalidater.h"

class SNpc;
class SSkill;
class SDamageWrapper;
class SPlayer;
class SStatusAttrQueryer;

// Event numbers: bit positions of the event mask, the event guard and the list's counters.
enum SStatusEvent : uint32_t {
    kStatusEvAdd = 0,
    kStatusEvRmv = 1,
    kStatusEvTime = 2,
    kStatusEvStatusIn = 3,
    kStatusEvStatusOut = 4,
    kStatusEvSkillIn = 5,
    kStatusEvSkillOut = 6,
    kStatusEvDotIn = 7,
    kStatusEvDotOut = 8,
    kStatusEvBloodDmgIn = 9,
    kStatusEvManaDmgIn = 10,
    kStatusEvExplodeIn = 11,
    kStatusEvExplodeOut = 12,
    kStatusEvChgMap = 13,
    kStatusEvDeathOut = 14,
    kStatusEvDeathIn = 15,
    kStatusEvJump = 16,
    kStatusEvMoved = 17,
    kStatusEvDodged = 18,
    kStatusEvSkillEnd = 19,
    kStatusEvSkillCancel = 20,
    kStatusEvHurtland = 21,
    kStatusEvReqRmv = 22,
    kStatusEvSkillDmgTrigger = 23,
    kStatusEvSkillDone = 24,
    kStatusEvPlayerVisible = 25,
    kStatusEvHurtTrigger = 26,
    kStatusEvChgMapDone = 27,
    kStatusEvLvChg = 28,
    kStatusEvFightChged = 29,
    kStatusEvCommonEvent = 30,
    kStatusEvFilter = 31,
    kStatusEvNum = 32
};

// What a change message (103) carries: the remaining time or the pile count.
enum SStatusSyncOp : uint8_t { kStatusSyncPersist = 0, kStatusSyncPile = 1 };

constexpr int kStatusParamNum = 3;
constexpr uint8_t kStatusMsgSnapshot = 99;
constexpr uint8_t kStatusMsgAddAround = 100;
constexpr uint8_t kStatusMsgAddOwn = 101;
constexpr uint8_t kStatusMsgRmv = 102;
constexpr uint8_t kStatusMsgChg = 103;

// The live actor of a pool index, or null.
SNpc* SStatusValidNpc(int index);
// The player of the live player body at a pool index, or null.
SPlayer* SStatusOwnPlayer(int index);

class SStatus {
public:
    // ---- creation and end (the status module)
    // False, touching nothing, for a template id below 1 (as signed) or a missing template.
    bool Init(unsigned int id, unsigned int templateId);
    // Duration, event mask, pile 1 and trigger parameter from the template; false without it.
    bool LoadFromeTemplate();
    void Unit();

    unsigned int GetID() const { return m_Id; }
    unsigned int GetTempID() const { return m_TemplateId; }
    int GetPersist() const { return m_Persist; }
    int GetCurPileCount() const { return m_Pile; }
    bool IsKilled() const { return m_Killed != 0; }
    uint32_t GetEventMask() const { return m_EventMask; }
    bool Listens(SStatusEvent ev) const { return (m_EventMask >> ev & 1u) != 0; }
    int GetOwner() const { return m_Owner; }
    void SetOwner(int npcIndex) { m_Owner = npcIndex; }
    int GetTriggerParam() const { return m_TriggerParam; }
    bool IsSuspended() const { return m_SuspendTime != 0; }
    // Pile count as restored from saved data.
    void SetPile(int pile) { m_Pile = pile; }

    // ---- template readers (0, or "" for the name, without the template)
    const char* GetName() const;
    int GetTotalPersist() const;
    int HasPrecond() const;
    int GetGroup() const;
    int GetLevel() const;
    bool IsCate(int category) const;
    int GetStatusManualType() const;
    bool IsManual() const { return GetStatusManualType() != 0; }
    int IsOffline() const;
    int IsDeadDel() const;
    int GetSyncType() const;
    bool IsSyncable() const { return GetSyncType() != 0; }
    int IsSave() const;
    int GetParam(int i) const;

    // ---- parameters (indexes outside 0..2 read 0 and write nothing)
    int GetIntVal(int i) const { return InRange(i) ? m_Params[i] : 0; }
    unsigned int GetUIntVal(int i) const { return InRange(i) ? unsigned(m_Params[i]) : 0; }
    void SetIntVal(int i, int v) {
        if (InRange(i)) m_Params[i] = v;
    }
    void SetUIntVal(int i, unsigned int v) {
        if (InRange(i)) m_Params[i] = int(v);
    }
    void ModIntVal(int i, int delta) {
        if (InRange(i)) m_Params[i] = int(unsigned(m_Params[i]) + unsigned(delta));
    }

    // ---- actors
    void SetLauncher(int actorIndex);
    // The launcher while it is the same live actor on the owner's map instance, else null.
    SNpc* GetLauncher() const;
    // The owner actor, or null.
    SNpc* GetTarget() const;

    // ---- time
    unsigned int GetLife() const;
    void SuspendResume();
    void ResetTimeTriggerParam(int v) { m_TriggerParam = v; }
    // Triggers and countdown by elapsedMs (the list calls it with 1000 once a second).
    void Active(int elapsedMs);
    // Active with the Unix time of the call, for the hour trigger.
    void Active(int elapsedMs, uint32_t unixNow);

    // ---- duration and piles
    void ModPersist(int delta);
    void ChgPersist(int v);
    // Stores v without a change message (restoring saved data).
    void ChgPersistSilent(int v) { m_Persist = v; }
    void ModPersistLimit(int delta);
    void IncPile(int launcherIndex, unsigned int firstValue, unsigned int secondValue);
    // The same with the status's template row already read.
    void IncPile(int launcherIndex, unsigned int firstValue, unsigned int secondValue,
                 const SStatusAttrQueryer& row);
    void DecPile();
    // Removal message, killed, then "OnRmv" with reason 0; nothing on a killed status.
    void Kill();

    // ---- script events (actors as pool indexes; results as the handlers' table gives)
    void OnAdd(int launcher, unsigned int firstValue, unsigned int secondValue, unsigned int pileFlag);
    void OnRmv(unsigned int reason);
    void OnTime();
    unsigned int OnStatusIn(int launcher, unsigned int templateId);
    unsigned int OnStatusOut(int actor, unsigned int templateId);
    unsigned int OnSkillIn(int caster, SSkill* skill);
    unsigned int OnSkillOut(int target, unsigned int skillId);
    void OnDotIn(int other, SDamageWrapper& hit, SDamageWrapper& back, int sourceKind, unsigned int skillId);
    void OnDotOut(int other, SDamageWrapper& hit, SDamageWrapper& back, int sourceKind, unsigned int skillId);
    int OnBloodDmgIn(int other, int damage, int sourceKind, unsigned int skillId);
    int OnManaDmgIn(int other, int damage, int sourceKind, unsigned int skillId);
    int OnExplodeIn(int other, int value);
    int OnExplodeOut(int other, int value);
    void OnChgMap();
    void OnDeathOut(int victim);
    void OnDeathIn(int killer);
    void OnJump();
    void OnMoved();
    void OnDodged();
    void OnSkillEnd(unsigned int skillId, unsigned int cur);
    void OnSkillCancel(unsigned int skillId, int notByHurt);
    void OnHurtland();
    int OnReqRmv();
    void OnSkillDmgTrigger(unsigned int skillId, int frame);
    void OnSkillDoneTrigger(unsigned int skillId);
    unsigned int OnPlayerVisibleIn(SPlayer* viewer);
    void OnHurtTrigger(int value);
    void OnChgMapDone();
    void OnLvChg();
    void OnFightStateChged();
    void OnCommonEvent(int kind, int value, int extra);
    int OnCommonFilter(int kind, int value, unsigned int parameter);
    // "PreCond": non-zero accepts; refuses when the handler is missing or fails.
    unsigned int VarifyPrecond(int launcher, unsigned int firstValue, unsigned int secondValue);

    // ---- client messages
    void SyncAdd();
    void SyncRmv();
    void SyncInfoRefresh(SStatusSyncOp op);
    // Message 100 (around) or 101 (own); the length written.
    uint32_t PackAddAround(std::span<uint8_t> buf) const;
    uint32_t PackAddOwn(std::span<uint8_t> buf) const;
    uint32_t PackRmv(std::span<uint8_t> buf) const;
    uint32_t PackInfo(std::span<uint8_t> buf, SStatusSyncOp op) const;

private:
    static bool InRange(int i) { return i >= 0 && i < kStatusParamNum; }
    SPlayer* OwnPlayer() const { return SStatusOwnPlayer(m_Owner); }
    void SetPersistSynced(int v);
    // Runs the handler of event ev through the gate and the guard; def when not run.
    template <class R, class... A>
    R Raise(SStatusEvent ev, const char* name, R def, bool resetOnCall, A... args);

    uint32_t m_Id = 0;
    uint32_t m_TemplateId = 0;
    int32_t m_Persist = 0;
    int32_t m_Pile = 0;
    uint32_t m_Killed = 0;
    uint32_t m_IntervalTime = 0;
    uint32_t m_LastHourTrigger = 0;
    uint32_t m_EventMask = 0;
    int32_t m_Owner = -1;
    uint32_t m_StartTime = 0;
    uint32_t m_SuspendTime = 0;
    int32_t m_TriggerParam = 0;
    SNpcValidater m_Launcher;
    uint32_t m_EventGuard = 0;
    int32_t m_Params[kStatusParamNum] = {};
};
