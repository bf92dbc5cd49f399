// The motion controller's owner of the world's actor pool: an actor by pool index.
#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "map/zor_map.h"
#include "npc/zor_npcmotionctrl.h"
#include "npc/zor_npcmotionset.h"

namespace {

constexpr uint32_t kBodyScaleAttr = 59;
constexpr int kMoveRepresent = 4;

// Looks the actor up anew on each call instead of keeping a pointer, so an index whose actor is
// gone or no longer valid gives null. The methods below then return a fallback or do nothing.
SNpc* Npc(int32_t index) {
    SNpc* npc = g_NpcStore.GetNpc(index);
    return npc != nullptr && npc->IsValid() ? npc : nullptr;
}

// The record of an act for the actor's figure and act group; null for none.
const SMotionData* ActData(const SNpc* npc, int act) {
    // A negative act means no act and is stopped here, before the cast to unsigned would turn it
    // into a huge id.
    if (npc == nullptr || act < 0) return nullptr;
    const SNpcMotionSet* set = GetNpcMotionSet();
    if (set == nullptr) return nullptr;
    return set->GetNpcActData(unsigned(npc->GetCurActRes()), unsigned(act), npc->GetCurActGroup());
}

}  // namespace

bool SNpcMotionActor::IsValid() const {
    return Npc(m_Index) != nullptr;
}

const SMotionData* SNpcMotionActor::GetActData(int act) const {
    return ActData(Npc(m_Index), act);
}

int SNpcMotionActor::GetCurActGroup() const {
    const SNpc* npc = Npc(m_Index);
    return npc != nullptr ? npc->GetCurActGroup() : -1;
}

int SNpcMotionActor::GetDoing() const {
    const SNpc* npc = Npc(m_Index);
    // The fallback 0 differs from 1, the value EfJump tests for.
    return npc != nullptr ? npc->GetAction().GetDoing() : 0;
}

// What the map's geometry finds at the actor's position: 0 in the air, 1 on the ground, 2
// inside an obstacle; on the ground on a map without navigation.
int SNpcMotionActor::GetPosType() const {
    SNpc* npc = Npc(m_Index);
    SMap* map = npc != nullptr ? npc->GetMap() : nullptr;
    // Answering 1 lets ground conditions hold in CondTrigger and makes loops that need the air
    // end.
    if (map == nullptr || !map->GetGeometry().HasNavigation()) return 1;
    return npc->UpdatePosType(nullptr);
}

int32_t SNpcMotionActor::GetBodyScale() const {
    const SNpc* npc = Npc(m_Index);
    // The scale is a percentage; the fallback 100 leaves a move unchanged in
    // SNpcMotionCtrl::Scaled.
    return npc != nullptr ? npc->GetCompoundAttr(kBodyScaleAttr, compound_current_idx) : 100;
}

SLogicVectorBase SNpcMotionActor::GetPos() const {
    const SNpc* npc = Npc(m_Index);
    // Negative coordinates mark no position; ApplyMove refuses to move from such a place.
    return npc != nullptr ? npc->GetPos() : SLogicVectorBase{-1, -1, -1};
}

uint32_t SNpcMotionActor::GetDir() const {
    const SNpc* npc = Npc(m_Index);
    return npc != nullptr ? npc->GetDir() : 0;
}

uint32_t SNpcMotionActor::GetId() const {
    const SNpc* npc = Npc(m_Index);
    return npc != nullptr ? npc->GetId() : 0;
}

// The map's type and its geometry.
bool SNpcMotionActor::GetMap(int32_t& type, IMotionGeometry*& geometry) const {
    // A missing actor is handled inside AimAtMap. Without a map, type keeps the value the caller
    // gave it.
    SMap* map = AimAtMap(Npc(m_Index), geometry);
    if (map != nullptr) type = map->GetMapType();
    return map != nullptr;
}

bool SNpcMotionActor::GetMapPos(IMotionGeometry*& geometry, SLogicVectorBase& pos) const {
    SNpc* npc = Npc(m_Index);
    if (AimAtMap(npc, geometry) == nullptr) return false;
    // npc cannot be null here, because AimAtMap returns a map only for an actor it was given.
    pos = npc->GetPos();
    return true;
}

// Points the one m_Geometry member at the actor's current map, barrier and filter and hands out
// its address. The object belongs to this owner and the next call aims it again, so a caller uses
// the pointer at once and does not keep it.
SMap* SNpcMotionActor::AimAtMap(SNpc* npc, IMotionGeometry*& geometry) const {
    SMap* map = npc != nullptr ? npc->GetMap() : nullptr;
    geometry = nullptr;
    if (map == nullptr) return nullptr;
    m_Geometry.Aim(&map->GetGeometry(), map->GetBarrierChkFlag(), &npc->GetBarrier(),
                   npc->GetMoveCollideFilter());
    geometry = &m_Geometry;
    return map;
}

bool SNpcMotionActor::MotionMoveNeedNormal() const {
    const SNpc* npc = Npc(m_Index);
    return npc != nullptr && npc->MotionMoveNeedNormal();
}

void SNpcMotionActor::MoveTo(const SLogicVectorBase& pos) {
    if (SNpc* npc = Npc(m_Index)) npc->MoveTo(pos, kMoveRepresent, 1);
}

void SNpcMotionActor::OnActHitPreTrigger(int hit) {
    if (SNpc* npc = Npc(m_Index)) npc->GetAction().OnActPreTrigger(hit);
}

void SNpcMotionActor::OnActHitTrigger(int hit) {
    if (SNpc* npc = Npc(m_Index)) npc->GetAction().OnActHitTrigger(hit);
}

void SNpcMotionActor::OnSkillDoneTrigger() {
    if (SNpc* npc = Npc(m_Index)) npc->GetAction().OnSkillDoneTrigger();
}

void SNpcMotionActor::OnEnvSpeedZChgDir(int up) {
    // Any nonzero value is passed on as 1.
    if (SNpc* npc = Npc(m_Index)) npc->GetAction().OnActEnvChgDir(up != 0 ? 1 : 0);
}

void SNpcMotionActor::OnActBarrier(uint32_t type, uint32_t landed, const SLogicVectorBase& move,
                                   uint32_t extra, const SLogicVectorBase& normal) {
    if (SNpc* npc = Npc(m_Index)) npc->GetAction().OnActBarrier(int32_t(type), landed, move, extra, normal);
}

void SNpcMotionActor::OnActRunIntoBarrier() {
    if (SNpc* npc = Npc(m_Index)) npc->GetStatusList().OnCommonEvent(25, 0, 0);
}

void SNpcMotionActor::OnPushesChged() {
    // ChgEnv and ModEnv come here after writing slot 2 or above.
    if (SNpc* npc = Npc(m_Index)) npc->GetAction().ForgetPushesIdle();
}

void SNpcMotionActor::OnActChged() {
    // PlayAct and StopAct call this last, when the controller's fields already describe the new
    // state.
    if (SNpc* npc = Npc(m_Index)) npc->UpdateActBarrier();
}

void SNpcMotionActor::SetEnvCheck() {
    if (SNpc* npc = Npc(m_Index)) npc->GetAction().SetEnvCheck();
}

// Gathers with one actor lookup what a motion step would otherwise ask for piece by piece.
// BeginStep stores the result, and Data, Scaled, LocalToWorld and EfJump read it while the step is
// on. Without an actor, out keeps its defaults.
void SNpcMotionActor::GetStepInfo(int act, SStepInfo& out) const {
    out = SStepInfo{};
    const SNpc* npc = Npc(m_Index);
    if (npc == nullptr) return;
    out.valid = true;
    // data may be null while valid is true: the actor exists but has no record for this act.
    out.data = ActData(npc, act);
    out.scale = npc->GetCompoundAttr(kBodyScaleAttr, compound_current_idx);
    out.dir = npc->GetDir();
    out.doing = npc->GetAction().GetDoing();
}

void SNpcMotionActor::Broadcast(const void* msg, uint32_t len) {
    if (SNpc* npc = Npc(m_Index)) npc->Broadcast(msg, len, 0, 0, 1, 0xFFFFFFFFu, 0);
}
