// The motion controller's owner of the world's actor pool: an actor by pool index.
#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "map/zor_map.h"
#include "npc/zor_npcmotionctrl.h"

namespace {

constexpr uint32_t kBodyScaleAttr = 59;
constexpr int kMoveRepresent = 4;

SNpc* Npc(int32_t index) {
    SNpc* npc = g_NpcStore.GetNpc(index);
    return npc != nullptr && npc->IsValid() ? npc : nullptr;
}

}  // namespace

bool SNpcMotionActor::IsValid() const {
    return Npc(m_Index) != nullptr;
}

const SMotionData* SNpcMotionActor::GetActData(int act) const {
    const SNpc* npc = Npc(m_Index);
    const SNpcMotionSet* set = GetNpcMotionSet();
    if (npc == nullptr || set == nullptr || act < 0) return nullptr;
    return set->GetNpcActData(unsigned(npc->GetCurActRes()), unsigned(act), npc->GetCurActGroup());
}

int SNpcMotionActor::GetCurActGroup() const {
    const SNpc* npc = Npc(m_Index);
    return npc != nullptr ? npc->GetCurActGroup() : -1;
}

int SNpcMotionActor::GetDoing() const {
    const SNpc* npc = Npc(m_Index);
    return npc != nullptr ? npc->GetAction().GetDoing() : 0;
}

// Actors keep no height above the ground of their own: they stand on it.
int SNpcMotionActor::GetPosType() const {
    return 1;
}

int32_t SNpcMotionActor::GetBodyScale() const {
    const SNpc* npc = Npc(m_Index);
    return npc != nullptr ? npc->GetCompoundAttr(kBodyScaleAttr, compound_current_idx) : 100;
}

SLogicVectorBase SNpcMotionActor::GetPos() const {
    const SNpc* npc = Npc(m_Index);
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

// The map's type; the map keeps no movement geometry the controller could ask, so the body
// moves only where a caller's owner gives one.
bool SNpcMotionActor::GetMap(int32_t& type, IMotionGeometry*& geometry) const {
    const SNpc* npc = Npc(m_Index);
    const SMap* map = npc != nullptr ? npc->GetMap() : nullptr;
    geometry = nullptr;
    if (map == nullptr) return false;
    type = map->GetMapType();
    return true;
}

void SNpcMotionActor::MoveTo(const SLogicVectorBase& pos) {
    if (SNpc* npc = Npc(m_Index)) npc->MoveTo(pos, kMoveRepresent, 1);
}

void SNpcMotionActor::OnActHitPreTrigger(int hit) {
    if (SNpc* npc = Npc(m_Index)) npc->GetAction().OnActHitPreTrigger(hit);
}

void SNpcMotionActor::OnActHitTrigger(int hit) {
    if (SNpc* npc = Npc(m_Index)) npc->GetAction().OnActHitTrigger(hit);
}

void SNpcMotionActor::OnSkillDoneTrigger() {
    if (SNpc* npc = Npc(m_Index)) npc->GetAction().OnSkillDoneTrigger();
}

void SNpcMotionActor::OnActRunIntoBarrier() {
    if (SNpc* npc = Npc(m_Index)) npc->GetStatusList().OnCommonEvent(25, 0, 0);
}

void SNpcMotionActor::SetEnvCheck() {
    if (SNpc* npc = Npc(m_Index)) npc->GetAction().SetEnvCheck();
}

void SNpcMotionActor::Broadcast(const void* msg, uint32_t len) {
    if (SNpc* npc = Npc(m_Index)) npc->Broadcast(msg, len, 0, 0, 1, 0xFFFFFFFFu, 0);
}
