// The AI's script data: integer, actor and text slots, the five timers with their conversion of
// milliseconds into checks, the configuration bits the scripts switch, the template's AI
// parameters and the random numbers drawn with the actor's own seed.
#include <climits>

#include "actor/zor_npc.h"
#include "actor/zor_npctemplateset.h"
#include "npc/zor_npcai.h"
#include "server/zor_logicrand.h"

namespace {

constexpr int kIntSlots = 16;
constexpr int kNpcSlots = 8;
constexpr int kScriptNpcSlots = 6;  // slots 6 and 7 belong to the atom operations
constexpr int kStrSlots = 2;
constexpr int kTimers = 5;
constexpr int kAIParams = 40;
constexpr int32_t kTimerUnset = -1;
// Checks per second of a timer: fast and slow timers, with and without the fast rhythm.
constexpr int32_t kFastTimerFps = 10, kFastTimerSlowFps = 2;
// SetTimer and ProcessTimers count in checks, so these rates have to match how often ProcessTimers
// is really called for each kind of timer.
constexpr int32_t kSlowTimerFastFps = 3, kSlowTimerFps = 1;

bool InRange(int i, int count) {
    return i >= 0 && i < count;
}

}  // namespace

int SNpcAI::Rand(int n) const {
    const SNpc* npc = GetNpc();
    // Without an actor the draw still takes place, with 0 in place of the seed.
    return SLogicRand(n, npc != nullptr ? int32_t(npc->GetRandSeed()) : 0);
}

int SNpcAI::RandPercent(int p) const {
    const SNpc* npc = GetNpc();
    return SLogicRandPercent(p, npc != nullptr ? int32_t(npc->GetRandSeed()) : 0) ? 1 : 0;
}

// Adds i to the id of the first parameter, so the template's ids for them must stay consecutive. A
// bad index, a missing actor and an invalid template all read as 0.
int SNpcAI::GetAIParam(int i) const {
    const SNpc* npc = GetNpc();
    if (!InRange(i, kAIParams) || npc == nullptr) return 0;
    const SNpcTemplateQueryer t(npc->GetTemplateId());
    return t.IsValid() ? t.GetInt(kNpcTaAIParam0 + i) : 0;
}

int SNpcAI::GetAIIntData(int i) const {
    return InRange(i, kIntSlots) ? m_IntData[i] : 0;
}

void SNpcAI::SetAIIntData(int i, int v) {
    if (InRange(i, kIntSlots)) m_IntData[i] = v;
}

void SNpcAI::ModAIIntData(int i, int delta) {
    // Adding as unsigned makes an overflow wrap around instead of being undefined: the largest int
    // plus 1 becomes the smallest.
    if (InRange(i, kIntSlots)) m_IntData[i] = int32_t(uint32_t(m_IntData[i]) + uint32_t(delta));
}

// A second view of the same slots, not separate storage: -1 stored by SetAIIntData reads here as
// 4294967295.
unsigned SNpcAI::GetAIUIntData(int i) const {
    return unsigned(GetAIIntData(i));
}

void SNpcAI::SetAIUIntData(int i, unsigned v) {
    SetAIIntData(i, int(v));
}

void SNpcAI::ClearAllAINumData() {
    for (int32_t& v : m_IntData) v = 0;
}

void SNpcAI::SetNpcAIIntData(SNpc* npc, int i, int v) {
    // Writes into the other actor's AI, not this one; an AI of type 0 is left untouched.
    if (npc != nullptr && npc->GetAICtrl().GetAIType() != 0) npc->GetAICtrl().SetAIIntData(i, v);
}

void SNpcAI::ModNpcAIIntData(SNpc* npc, int i, int delta) {
    if (npc != nullptr && npc->GetAICtrl().GetAIType() != 0) npc->GetAICtrl().ModAIIntData(i, delta);
}

// Keeps the actor's id and index rather than its pointer, so GetAINpcData can check on each read
// whether the entry still holds. Null empties the slot.
void SNpcAI::SetAINpcData(int i, SNpc* npc) {
    if (!InRange(i, kNpcSlots)) return;
    if (npc != nullptr)
        m_NpcData[i] = SNpcValidater(npc->GetId(), npc->GetIndex());
    else
        m_NpcData[i].Clear();
}

SNpc* SNpcAI::GetAINpcData(int i) const {
    if (!InRange(i, kNpcSlots) || !m_NpcData[i].IsValidToNpc(m_NpcIndex)) return nullptr;
    return m_NpcData[i].Get();
}

// Clears slots 0 to 5 only, so a script that resets its data does not disturb the atom operations.
void SNpcAI::ClearAllAINpcData() {
    for (int i = 0; i < kScriptNpcSlots; ++i) m_NpcData[i].Clear();
}

// The pointer leads into the slot itself, so a caller must copy the text if it needs it after the
// next SetAIStrData.
const char* SNpcAI::GetAIStrData(int i) const {
    return InRange(i, kStrSlots) ? m_StrData[i].c_str() : "";
}

void SNpcAI::SetAIStrData(int i, const char* s) {
    if (InRange(i, kStrSlots)) m_StrData[i] = s != nullptr ? s : "";
}

namespace {

// Milliseconds per check of a timer of the given fast flag under the configuration bits.
int32_t TimerStepMs(uint32_t fast, uint32_t cfgs) {
    const bool rhythm = (cfgs & kAICfgFastRhythm) != 0;
    // The steps come to 100 or 500 ms for a fast timer and 333 or 1000 ms for a slow one, the
    // first of each pair with the fast rhythm.
    const int32_t fps = fast != 0 ? (rhythm ? kFastTimerFps : kFastTimerSlowFps)
                                  : (rhythm ? kSlowTimerFastFps : kSlowTimerFps);
    return 1000 / fps;
}

}  // namespace

// Starts the timer anew, enabled and without sleep. A fast timer of 1250 ms gets 12 checks under
// the fast rhythm, and one of 40 ms is raised from 0 to 1. With ms at 0 or below the interval
// stays unset and the timer does not run. The checks are not converted again if the rhythm bit
// changes later.
void SNpcAI::SetTimer(int index, int ms, unsigned timerId, unsigned fast) {
    if (!InRange(index, kTimers)) return;
    int32_t checks = kTimerUnset;
    if (ms > 0) {
        checks = ms / TimerStepMs(fast, m_Cfgs);
        if (checks == 0) checks = 1;
    }
    STimer& t = m_Timers[index];
    t.interval = t.countdown = checks;
    t.id = timerId;
    t.fast = fast;
    t.sleep = 0;
    t.enabled = 1;
}

void SNpcAI::SetTimerInterval(int index, int ms) {
    // Goes through SetTimer, so this also restarts the countdown, ends a sleep and enables the
    // timer.
    if (InRange(index, kTimers)) SetTimer(index, ms, m_Timers[index].id, m_Timers[index].fast);
}

void SNpcAI::SetTimerEnable(int index, unsigned on) {
    if (!InRange(index, kTimers)) return;
    STimer& t = m_Timers[index];
    const uint32_t enabled = on != 0 ? 1 : 0;
    // Repeating the present state does nothing, so enabling a running timer does not set its
    // countdown back. Only the change from off to on starts the full interval again.
    if (t.interval == kTimerUnset || t.enabled == enabled) return;
    t.enabled = enabled;
    if (enabled != 0) t.countdown = t.interval;
}

void SNpcAI::TriggerTimer(int index) {
    // The timer fires at the next ProcessTimers for its kind, but still has to be enabled, have an
    // id other than 0 and have no sleep left.
    if (InRange(index, kTimers)) m_Timers[index].countdown = 0;
}

void SNpcAI::SetTimerSleepTime(int index, int ms) {
    if (!InRange(index, kTimers) || m_Timers[index].interval == kTimerUnset) return;
    STimer& t = m_Timers[index];
    t.sleep = ms / TimerStepMs(t.fast, m_Cfgs);
    // A pause shorter than one step still lasts one check; 0 ms ends the pause.
    if (t.sleep == 0 && ms != 0) t.sleep = 1;
}

int SNpcAI::GetTimerWaitTime(int index) const {
    if (!InRange(index, kTimers)) return INT_MAX;
    const STimer& t = m_Timers[index];
    // INT_MAX stands for a timer that is not running.
    if (t.interval == kTimerUnset || t.enabled == 0) return INT_MAX;
    int64_t checks = int64_t{t.interval} - t.countdown - t.sleep;
    if (checks < 1) checks = 1;
    const int64_t ms = checks * TimerStepMs(t.fast, m_Cfgs);
    return ms > INT_MAX ? INT_MAX : int(ms);
}

void SNpcAI::ClearTimer(int index) {
    if (InRange(index, kTimers)) m_Timers[index] = STimer();
}

void SNpcAI::ClearAllTimer() {
    for (STimer& t : m_Timers) t = STimer();
}

// Performs one check for all timers whose fast flag equals the argument exactly. A sleeping timer
// spends the check on its sleep and its countdown stands still. With interval 3 the countdown goes
// 2, 1, 0 and the timer fires on the third call.
void SNpcAI::ProcessTimers(uint32_t fast) {
    for (int i = 0; i < kTimers; ++i) {
        STimer& t = m_Timers[i];
        if (t.fast != fast || t.interval == kTimerUnset || t.enabled == 0 || t.id == 0) continue;
        if (t.sleep > 0) {
            --t.sleep;
            continue;
        }
        if (--t.countdown >= 1) continue;
        // The callback may change the timers; the reload follows it.
        OnTimeTrigger(t.id);
        // The interval is read after the callback, so a new one set there counts at once, while a
        // TriggerTimer on the same timer there is overwritten.
        t.countdown = t.interval;
    }
}

void SNpcAI::SetIsRuntoSpawnPos(int v) {
    // The bit is stored inverted: with it clear, the state after no call at all,
    // GetIsRuntoSpawnPos answers 1.
    SetAICfgs(kAICfgNoRunToSpawn, v == 0 ? 1 : 0);
}

int SNpcAI::GetIsRuntoSpawnPos() const {
    return (m_Cfgs & kAICfgNoRunToSpawn) == 0 ? 1 : 0;
}

void SNpcAI::SetIsFocusTgt(int v) {
    SetAICfgs(kAICfgFocusTarget, v != 0 ? 1 : 0);
}

void SNpcAI::SetAICfgs(uint32_t mask, uint32_t on) {
    // The mask may hold several bits; those outside it keep their state.
    if (on != 0)
        m_Cfgs |= mask;
    else
        m_Cfgs &= ~mask;
}

int SNpcAI::GetActFPS() const {
    return (m_Cfgs & kAICfgFastRhythm) != 0 ? ZOR_NPC_AI_FPS : 1;
}
