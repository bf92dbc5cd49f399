// The AI's threat and anger: adding threat through the statuses of both sides, the damage
// hooks, passing threat to friendly AIs, the queries with a summoned creature's redirection
// to its owner, the aging and statistics of the think step, and the anger meter.
#include <algorithm>
#include <vector>

#include "actor/zor_npcset.h"
#include "map/zor_map.h"
#include "npc/zor_npcai.h"
#include "npc/zor_npcaicall.h"
#include "runtime/zor_time.h"
#include "skill/zor_skill.h"

namespace {

// Creature flag bit 0: a summoned creature uses its owner's threat list.
constexpr uint32_t kCreatureOwnerThreat = 0x1;
// State flag shown to clients while the anger is full.
constexpr int32_t kNpcStateAngerFull = 512;
// Shared threat received this many receives deep inside other receives is added without
// raising "OnRecvThreat", so friendly AIs passing threat on in their callbacks cannot recurse
// without end.
constexpr int kThreatShareDepth = 3;
// Owner chains a creature's queries follow; a longer chain (or a loop of owners) ends there.
constexpr int kThreatOwnerDepth = 8;

// Nesting of the two recursions, per world core thread.
thread_local int t_ShareDepth = 0;
thread_local int t_OwnerDepth = 0;

class SDepthScope {
public:
    explicit SDepthScope(int& depth) : m_Depth(depth) { ++m_Depth; }
    ~SDepthScope() { --m_Depth; }
    SDepthScope(const SDepthScope&) = delete;
    SDepthScope& operator=(const SDepthScope&) = delete;

private:
    int& m_Depth;
};

int32_t AIType(SNpc* npc) {
    return npc != nullptr ? int32_t(npc->GetAICtrl().GetAIType()) : 0;
}

}  // namespace

SNpcThreat& SNpcAI::GetThreatInUse() {
    return m_SharedThreat != nullptr ? *m_SharedThreat : m_Threat;
}

void SNpcAI::ConnectThreat(SNpcThreat* shared) {
    m_Threat.ClearAll();
    m_SharedThreat = shared;
}

SNpcAI* SNpcAI::GetThreatOwnerAI() const {
    if (m_SharedThreat != nullptr || t_OwnerDepth >= kThreatOwnerDepth) return nullptr;
    const SNpc* npc = GetNpc();
    if (npc == nullptr || !npc->IsCreature() || (npc->GetCreatureFlags() & kCreatureOwnerThreat) == 0)
        return nullptr;
    SNpc* owner = npc->GetOwner();
    return owner != nullptr ? &owner->GetAICtrl() : nullptr;
}

void SNpcAI::ContriThreat(SNpc* from, int amount) {
    if (from == nullptr || amount == 0 || from->GetIndex() == m_NpcIndex || m_Type == 0) return;
    SNpc* own = GetNpc();
    if (own == nullptr) return;
    const SNpcValidater source(from->GetId(), from->GetIndex());
    amount = own->GetStatusList().OnCommonFilter(0, from->GetStatusList().OnCommonFilter(1, amount, 0), 0);
    // The filters run status scripts, which may have removed the source.
    if (!source.IsValid()) return;
    GetThreatInUse().Contribute(source.GetIndex(), amount);
}

void SNpcAI::ClearNpcThreat(SNpc* npc) {
    if (npc != nullptr && m_Type != 0) GetThreatInUse().ClearNpcThreat(npc->GetIndex());
}

void SNpcAI::ClearAllThreat() {
    if (m_Type != 0) GetThreatInUse().ClearAll();
}

SNpc* SNpcAI::GetMostThreat() {
    if (SNpcAI* owner = GetThreatOwnerAI()) {
        const SDepthScope scope(t_OwnerDepth);
        if (SNpc* npc = owner->GetMostThreat()) return npc;
    }
    return GetThreatInUse().FindThreatestToNpc(m_NpcIndex);
}

SNpc* SNpcAI::GetThreatNpcRank(int rank) {
    if (rank == 0) return GetMostThreat();
    if (SNpcAI* owner = GetThreatOwnerAI()) {
        const SDepthScope scope(t_OwnerDepth);
        if (SNpc* npc = owner->GetThreatNpcRank(rank)) return npc;
    }
    return GetThreatInUse().FindThreatNpcRank(m_NpcIndex, rank);
}

SNpc* SNpcAI::GetThreatNpcRand() {
    if (SNpcAI* owner = GetThreatOwnerAI()) {
        const SDepthScope scope(t_OwnerDepth);
        if (SNpc* npc = owner->GetThreatNpcRand()) return npc;
    }
    return GetThreatInUse().FindThreatNpcRand(m_NpcIndex);
}

int SNpcAI::GetNpcThreat(SNpc* npc) {
    if (npc == nullptr) return -1;
    // A creature with an owner answers from the owner's list alone.
    if (SNpcAI* owner = GetThreatOwnerAI()) {
        const SDepthScope scope(t_OwnerDepth);
        return owner->GetNpcThreat(npc);
    }
    return GetThreatInUse().GetNpcThreat(m_NpcIndex, npc->GetIndex());
}

void SNpcAI::BrdNpcThreat(SNpc* receiver, SNpc* target, int amount) {
    if (receiver == nullptr || target == nullptr || AIType(receiver) == 0) return;
    if (amount == -1) amount = GetNpcThreat(target);
    receiver->GetAICtrl().OnRecvThreat(GetNpc(), target, amount);
}

void SNpcAI::BrdcstNpcThreat(SNpc* target, int amount, int radius) {
    if (target == nullptr || AIType(target) == 0) return;
    SNpc* own = GetNpc();
    SMap* map = own != nullptr ? own->GetMap() : nullptr;
    if (map == nullptr) return;
    const SNpcValidater about(target->GetId(), target->GetIndex());
    const int64_t reach = int64_t(radius) * radius;
    SZone* zones[9];
    const int count = map->SearchAroundZone(own->GetPos(), zones, 9, radius);
    for (int z = 0; z < count; ++z) {
        // The receivers' scripts may move actors between zones: walk a copy.
        const std::vector<int32_t> npcs = zones[z]->GetNpcs();
        for (int32_t index : npcs) {
            own = GetNpc();
            SNpc* aim = about.Get();
            if (own == nullptr || aim == nullptr) return;
            SNpc* other = SLiveNpc(index);
            if (other == nullptr || other == own || AIType(other) == 0) continue;
            const int64_t dx = int64_t(other->GetPosX()) - own->GetPosX();
            const int64_t dy = int64_t(other->GetPosY()) - own->GetPosY();
            if (dx * dx + dy * dy > reach || SNpcSet::GetRelation(own, other) != npc_relation_friend)
                continue;
            other->GetAICtrl().OnRecvThreat(own, aim, amount == -1 ? GetNpcThreat(aim) : amount);
        }
    }
}

void SNpcAI::OnRecvThreat(SNpc* from, SNpc* target, int amount) {
    if (from == nullptr || target == nullptr) return;
    const SNpcValidater sender(from->GetId(), from->GetIndex());
    const SNpcValidater about(target->GetId(), target->GetIndex());
    if (m_AutoThreat != 0) ContriThreat(target, amount);
    if (t_ShareDepth >= kThreatShareDepth) return;
    const SDepthScope scope(t_ShareDepth);
    SNpcAICall("OnRecvThreat", m_Type, m_NpcIndex)
        .Obj(sender.Get(), "SNpc")
        .Obj(about.Get(), "SNpc")
        .Val(amount)
        .Run();
}

void SNpcAI::SetThreatStscSwitch(unsigned on, unsigned intervalMs) {
    if (on != 0 && intervalMs != 0) {
        m_ThreatStscInterval = intervalMs;
        m_ThreatStscLastTime = 0;
        return;
    }
    m_ThreatStscInterval = 0;
    m_ThreatStscLastTime = 0;
    m_ThreatInc = 0;
    m_ThreatLastTotal = 0;
}

void SNpcAI::SetThreatDecayVal(int v) {
    m_Threat.SetDecay(v);
}

void SNpcAI::OnDamageHook(const char* callback, bool anger, int attackerIndex, int manaDamage, int lifeDamage,
                          SSkill* skill) {
    if (m_Type == 0 || (lifeDamage < 1 && manaDamage < 1)) return;
    SNpc* attacker = SLiveNpc(attackerIndex);
    if (attacker == nullptr) return;
    const SNpcValidater source(attacker->GetId(), attackerIndex);
    if (m_AutoThreat != 0)
        ContriThreat(attacker, skill != nullptr ? skill->CalcThreat(lifeDamage) : lifeDamage);
    if (anger && (m_Cfgs & kAICfgNoDamageAnger) == 0)
        SetAnger(SSaturate32(int64_t(m_Anger) + m_AngerAddend + int64_t(lifeDamage) * m_AngerFactor));
    SNpcAICall(callback, m_Type, m_NpcIndex).Obj(source.Get(), "SNpc").Val(manaDamage).Val(lifeDamage).Run();
}

void SNpcAI::OnReciveDamage(int attackerIndex, int manaDamage, int lifeDamage, SSkill* skill) {
    OnDamageHook("OnReciveDamage", true, attackerIndex, manaDamage, lifeDamage, skill);
}

// A summoned creature's hook when its owner is hurt: it comes to hate the owner's attacker.
void SNpcAI::OnOwnerRecvDamage(int attackerIndex, int manaDamage, int lifeDamage, SSkill* skill) {
    OnDamageHook("OnOwnerRecvDamage", false, attackerIndex, manaDamage, lifeDamage, skill);
}

void SNpcAI::ProcessThreat() {
    if (m_ThreatStscInterval != 0) {
        const uint32_t now = SGetMilliSecondes();
        // A last sample time of 0 is the switch's fresh start: the clock counts from the
        // process start, so the interval may not have passed since 0 yet.
        if (m_ThreatStscLastTime == 0 || now - m_ThreatStscLastTime > m_ThreatStscInterval) {
            const uint32_t total = GetThreatInUse().GetThreatTotal(0);
            m_ThreatInc = int32_t(total - m_ThreatLastTotal);
            m_ThreatLastTotal = total;
            m_ThreatStscLastTime = now;
        }
    }
    // Only the own list ages; a connected list is left as it is.
    if (m_SharedThreat == nullptr) m_Threat.Active();
}

void SNpcAI::SetAnger(int v) {
    if (v == m_Anger) return;
    // A limit below 0 counts as 0, so the anger never leaves 0..limit.
    const int32_t limit = std::max(m_AngerLimit.Current(), 0);
    const int32_t anger = std::min(std::max(v, 0), limit);
    if (anger == m_Anger) return;
    m_Anger = anger;
    SNpc* own = GetNpc();
    if (anger == 0) {
        if (own != nullptr) own->SetBroadcastFlag(kNpcStateAngerFull, false);
        OnAngerEmpty();
    }
    if (anger == limit) {
        if (own != nullptr) own->SetBroadcastFlag(kNpcStateAngerFull, true);
        OnAngerFull();
    }
}

void SNpcAI::ModAnger(int delta) {
    SetAnger(SSaturate32(int64_t(m_Anger) + delta));
}

void SNpcAI::ModAngerByP(int p) {
    SetAnger(SSaturate32(int64_t(m_Anger) + int64_t(p) * m_AngerLimit.Current() / 100));
}

int SNpcAI::GetAngerPercent() const {
    const int32_t limit = m_AngerLimit.Current();
    if (limit < 1) return 0;
    return int(std::clamp<int64_t>(int64_t(m_Anger) * 100 / limit, 0, 100));
}

int SNpcAI::GetAngerUpLimit(int member) const {
    return m_AngerLimit.Get(SCompoundVarMemIdx(member));
}

void SNpcAI::SetAngerUpLimit(int member, int v) {
    m_AngerLimit.Set(SCompoundVarMemIdx(member), v);
}

void SNpcAI::SetAngeContrParam(int factor, int addend) {
    m_AngerFactor = factor;
    m_AngerAddend = addend;
}

void SNpcAI::SetAngerAutoContr(int v) {
    SetAICfgs(kAICfgNoDamageAnger, v == 0 ? 1 : 0);
}

int SNpcAI::IsAngerAutoContr() const {
    return (m_Cfgs & kAICfgNoDamageAnger) == 0 ? 1 : 0;
}

void SNpcAI::SetAngerAutoDecay(int v) {
    SetAICfgs(kAICfgNoAngerDecay, v == 0 ? 1 : 0);
}

int SNpcAI::IsAngerAutoDecay() const {
    return (m_Cfgs & kAICfgNoAngerDecay) == 0 ? 1 : 0;
}
