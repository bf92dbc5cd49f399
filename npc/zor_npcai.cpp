// The AI's life cycle and rhythm: set-up from the actor's template, the 20 Hz and 1 Hz steps,
// revives held back while the map cannot take them, the interaction-event queue and the
// think step's action processor and facing.
#include "npc/zor_npcai.h"

#include "actor/zor_npctemplateset.h"
#include "map/zor_map.h"
#include "npc/zor_npcaicall.h"
#include "runtime/zor_time.h"
#include "server/zor_efstat.h"

namespace {

constexpr uint32_t kAITypeLimit = 65535;
// Equals the 0xFFFFFFFFu that the header gives m_ActTimeLimit and m_ActReachDist at first, so Init
// brings a reused object back to the same limits as a new one.
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr int kThreatCapacity = 25;
constexpr int kThreatIdleLimit = 360;
constexpr size_t kChainRoom = 12;
constexpr size_t kEventRoom = 30;
constexpr int32_t kEfStatSlotAI = 4;
// Periods count 20 Hz steps: the slow rhythm gives 2 timer steps and 1 think step a second, the
// fast one 10 and about 3.3. Both think periods are multiples of their timer period, so a think
// step falls on a timer step too.
constexpr int32_t kSlowTimerPeriod = 10, kSlowThinkPeriod = 20;
constexpr int32_t kFastTimerPeriod = 2, kFastThinkPeriod = 6;
constexpr int kAtomTargetSlot = 6;

// The step is due for period p when the tick meets the actor's id modulo p, so the actors of
// one map spread their work over the ticks.
bool Due(int32_t tick, uint32_t id, int32_t period) {
    // An id of 47 with period 20 is due at ticks 7, 27 and 47, since 47 % 20 is 7.
    return tick % period == int32_t(id % uint32_t(period));
}

void RaiseRevive(uint32_t type, int32_t npcIndex) {
    SNpcAICall("OnRevive", type, npcIndex).Run();
}

}  // namespace

SNpcAI::SNpcAI() = default;
SNpcAI::~SNpcAI() = default;

// Must precede SetAIType and LoadFromTemplate, since it zeroes the type, the configuration bits
// and the anger settings they fill.
void SNpcAI::Init(int actorIndex) {
    m_Type = 0;
    m_NpcIndex = actorIndex;
    m_Tick = 0;
    m_Cfgs = 0;
    m_RevivePending = 0;
    m_Action = npc_ai_act_none;
    m_ActParam = SActionParam();
    m_ActDelay = 0;
    m_ActStartTime = 0;
    m_ActTimeLimit = kNone;
    m_ActReachDist = kNone;
    m_State = 0;
    m_LastAtkSkill = 0;
    m_Threat.Init(kThreatCapacity, kThreatIdleLimit);
    m_SharedThreat = nullptr;
    m_AutoThreat = 1;
    m_ThreatStscInterval = m_ThreatStscLastTime = m_ThreatLastTotal = 0;
    m_ThreatInc = 0;
    m_PathFinder.Init(actorIndex);
    m_Patrol = SPatrol();
    m_Anger = 0;
    m_AngerLimit = SCompoundVar();
    m_AngerFactor = 1;
    m_AngerAddend = 0;
    m_AngerDecay = 0;
    m_StuckTime = 5000;
    m_RunType = npc_run_none;
    m_Atom = SAtomOp();
    m_Move = SMove();
    m_WalkDist = 300;
    m_LastJumpTime = SGetMilliSecondes();
    m_ChainId = 0;
    m_Chain.clear();
    m_Chain.reserve(kChainRoom);
    m_ChainFlags = m_ChainRunning = 0;
    m_ChainCount = 0;
    m_ChainIdx = -1;
    for (SStscTrig& s : m_Stsc) s = SStscTrig();
    for (SActSel& s : m_ActSel) s = SActSel();
    m_ActSelCount = m_ActSelTotal = 0;
    m_Events.clear();
    m_Events.reserve(kEventRoom);
    ClearAllAINpcData();
    ClearAllAINumData();
    for (std::string& s : m_StrData) s.clear();
    ClearAllTimer();
}

void SNpcAI::Unit() {
    m_Threat.ClearAll();
    // A parked npc holds no heap (a player's body is parked at each logout); Init reserves
    // the chain's and the events' room again.
    std::vector<SNpcAIAction>().swap(m_Chain);
    // Swapping with an empty temporary gives the buffer away to be freed, where clear() would keep
    // the capacity.
    std::vector<SNpcAIInterEvent>().swap(m_Events);
    for (std::string& s : m_StrData) std::string().swap(s);
}

// A value of 65535 or more is ignored and the old type stays; a negative int converted by a caller
// lands there too.
void SNpcAI::SetAIType(unsigned type) {
    if (type < kAITypeLimit) m_Type = type;
}

// OnRevive runs even when the new type was refused, and then revives the old one; with type 0 it
// returns before Restore.
void SNpcAI::ResetAIType(unsigned type) {
    SetAIType(type);
    OnRevive();
}

// Returns 0 only for an invalid template. Without an actor it still returns 1, with the flags
// loaded but not the anger values and the threat decay.
int SNpcAI::LoadFromTemplate(unsigned templateId, unsigned, unsigned circle) {
    const SNpcTemplateQueryer t(templateId);
    if (!t.IsValid()) return 0;
    m_Cfgs = uint32_t(t.GetInt(kNpcTaServerAIFlags));
    const SNpc* npc = GetNpc();
    if (npc == nullptr) return 1;
    const int slot = int(circle + 1);
    m_AngerLimit.Set(compound_base_idx, npc->LoadBloodAttrCircle(slot, kNpcTaAngerLmt));
    m_AngerDecay = npc->LoadBloodAttrCircle(slot, kNpcTaAngerDecay);
    m_Threat.SetDecay(npc->LoadBloodAttrCircle(slot, kNpcTaThreatDecay));
    return 1;
}

void SNpcAI::Active20FPS() {
    if (m_RevivePending != 0) return;
    ++m_Tick;
    const SNpc* npc = GetNpc();
    if (npc == nullptr) return;
    // A player is driven only while under server control, whatever its AI type; any other actor
    // needs a nonzero type.
    if (npc->GetType() != npc_type_player ? m_Type == 0 : !npc->IsSvrCtrling()) return;
    if (npc->IsDead()) return;
    SEfStatContributer scope(kEfStatSlotAI);
    const bool fast = (m_Cfgs & kAICfgFastRhythm) != 0;
    const int32_t timerPeriod = fast ? kFastTimerPeriod : kSlowTimerPeriod;
    const int32_t thinkPeriod = fast ? kFastThinkPeriod : kSlowThinkPeriod;
    // The id is copied before any callback runs, so the second due test below needs no actor
    // pointer.
    const uint32_t id = npc->GetId();
    if (Due(m_Tick, id, timerPeriod)) ProcessTimers(1);
    if (Due(m_Tick, id, thinkPeriod)) {
        ProcessAIEvent();
        ProcessThreat();
        ProcessAtomOp();
        ActiveActChain();
        ActiveStsc();
        ProcessTimers(0);
    }
    // A revive handled while thinking has reset the tick.
    if (!Due(m_Tick, id, thinkPeriod)) return;
    ProcessNormalNpcAct();
    // An atom operation always wins over an action.
    if (IsAtomOpRunning() != 0 && m_Action != npc_ai_act_none) StopCurAction();
    ProcessAction();
}

void SNpcAI::TimeTrigger1FPS() {
    if (m_Type == 0) return;
    // The held revive is tried here because Active20FPS returns early while one is pending. Once
    // it goes through, threat and anger go on in the same call.
    ProcessDlyRevive();
    if (m_RevivePending != 0) return;
    m_Threat.TimeTrigger1FPS();
    if (m_Anger != 0 && m_AngerDecay != 0 && (m_Cfgs & kAICfgNoAngerDecay) == 0)
        SetAnger(m_Anger - m_AngerDecay);
}

bool SNpcAI::CanExcRevive() const {
    const SNpc* npc = GetNpc();
    const SMap* map = npc != nullptr ? npc->GetMap() : nullptr;
    return map != nullptr && (!map->IsGamingInstance() || map->IsPlayingMovie() == 0);
}

// Revives repeated while the map is blocked set the same flag and so end in one restore and one
// callback.
void SNpcAI::OnRevive() {
    if (m_Type == 0) return;
    if (!CanExcRevive()) {
        m_RevivePending = 1;
        return;
    }
    Restore();
    RaiseRevive(m_Type, m_NpcIndex);
}

void SNpcAI::ProcessDlyRevive() {
    if (m_RevivePending == 0 || !CanExcRevive()) return;
    // Cleared before the callback, so that a revive the script asks for there, if held back again,
    // keeps its flag.
    m_RevivePending = 0;
    Restore();
    RaiseRevive(m_Type, m_NpcIndex);
}

// The AI type, the configuration bits, the anger limit and the patrol record are not assigned
// here.
void SNpcAI::Restore() {
    m_Tick = 0;
    m_State = 0;
    m_Threat.ClearAll();
    ClearAllAINpcData();
    ClearAllAINumData();
    for (std::string& s : m_StrData) s.clear();
    ClearAllTimer();
    for (SActSel& s : m_ActSel) s = SActSel();
    m_ActSelCount = m_ActSelTotal = 0;
    if (m_Action != npc_ai_act_none) StopCurAction();
    m_Action = npc_ai_act_none;
    m_ActParam = SActionParam();
    m_Atom.kind = npc_ai_atom_none;
    StopActChain();
}

void SNpcAI::RecvInterActEvent(SNpc* sender, int p1, int p2, int p3, int p4, int p5) {
    if (sender == nullptr) return;
    const SNpc* own = GetNpc();
    if (own != nullptr && own->IsDead() && (m_Cfgs & kAICfgNoEventWhenDead) != 0) return;
    SNpcAIInterEvent ev;
    // Id and index are kept instead of the pointer, because the event waits for the next think
    // step, up to a second or more, and the sender may be gone by then.
    ev.sender = SNpcValidater(sender->GetId(), sender->GetIndex());
    const int p[5] = {p1, p2, p3, p4, p5};
    for (int i = 0; i < 5; ++i) ev.p[i] = p[i];
    m_Events.push_back(ev);
}

void SNpcAI::ProcessAIEvent() {
    // Events a callback queues here during the pass are dropped with the rest.
    const size_t count = m_Events.size();
    for (size_t i = 0; i < count && i < m_Events.size(); ++i) {
        // Copied, not referenced: a callback may queue an event, and push_back can then move the
        // vector's storage.
        const SNpcAIInterEvent ev = m_Events[i];
        // A sender that no longer validates is passed on as null; the event itself is still
        // delivered.
        SNpc* sender = ev.sender.IsValidToNpc(m_NpcIndex) ? ev.sender.Get() : nullptr;
        OnRecvInterActEvent(sender, ev.p[0], ev.p[1], ev.p[2], ev.p[3], ev.p[4]);
    }
    m_Events.clear();
}

void SNpcAI::ProcessAction() {
    // The delay counts think steps: a value of 3 skips three of them and the action runs on the
    // fourth.
    if (m_ActDelay > 0) {
        --m_ActDelay;
        return;
    }
    if (m_Action >= npc_ai_act_num) return;
    // Called through a copy: g++ 12 under -fsanitize=bounds miscompiles a member-pointer call
    // through an array element, keeping the checked index only on the virtual-call branch.
    void (SNpcAI::*const process)() = m_ActionProcess[m_Action];
    if (process != nullptr) (this->*process)();
}

void SNpcAI::ProcessNormalNpcAct() {
    SNpc* npc = GetNpc();
    if (npc == nullptr || (npc->GetType() != npc_type_normal && npc->GetType() != npc_type_creature)) return;
    if ((m_Cfgs & kAICfgFocusTarget) == 0) return;
    const int32_t doing = npc->GetAction().GetDoing();
    if (doing == npc_doing_stand || doing == npc_doing_run || doing == npc_doing_special) FaceToTargetNpc();
}

int SNpcAI::FaceToTargetNpc() {
    SNpc* npc = GetNpc();
    if (npc == nullptr) return 0;
    // With an atom operation running but its slot empty, the current action's target is used
    // instead.
    SNpc* target = IsAtomOpRunning() != 0 ? GetAINpcData(kAtomTargetSlot) : nullptr;
    if (target == nullptr) target = GetCurActionTarget();
    if (target == nullptr) return 0;
    npc->TurnTo(target->GetPos(), 0, 1);
    return 1;
}

SNpc* SNpcAI::GetNpc() const {
    return SLiveNpc(m_NpcIndex);
}
