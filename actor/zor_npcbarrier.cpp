// The actor's own barrier: the record of the space its body takes up, kept inside the actor
// and entered into its map's obstacle table while the actor causes a barrier. The action
// machine takes it out while the actor is caught or knocked into the air (for templates that
// ask for it) and puts it back afterwards; the map's placement puts it in and takes it out with
// the actor's place on the map. The actor's own moves meet the barriers its move filter names.
// Called on the owning world core's thread only.
#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "map/zor_mapgeometry.h"
#include "npc/zor_npcmotionset.h"

namespace {

// Template special flag: the barrier comes off in the air.
constexpr int32_t kSpecialSkyRmvBarrier = 0x20;
// Template function type bit that the barrier records.
constexpr int32_t kFuncBarrierMark = 0x100;
// Barrier type of dialog characters and scene objects whose barrier is their act's shape.
constexpr int32_t kBarrierOfAct = 2;
// Template special flag: the actor's moves meet bodies and scene objects, with a barrier of its
// own or without.
constexpr int32_t kSpecialMeetBodies = 1 << 20;
// Barrier kinds and the move filters (masks of the kinds met) of their owners: a body meets
// actors with barriers and scene objects, another actor bodies and scene objects, a scene
// object all three; an actor without a barrier in the map meets scene objects only.
constexpr uint32_t kKindActor = 1;
constexpr uint32_t kKindBody = 2;
constexpr int32_t kFilterSceneObjects = 4;
constexpr int32_t kFilterBody = 5;
constexpr int32_t kFilterActors = 6;
constexpr int32_t kFilterAll = 7;

// The barrier's classification, which the move filter of the actor reads; it is also the
// barrier's collision mask: bodies 2, actors with a barrier 1, scene objects 4, others none.
uint32_t Classify(SNpcType type, int32_t barrierType) {
    switch (type) {
        case npc_type_player:
            return 2;
        case npc_type_dialoger:
            return 0;
        case npc_type_sceneobj:
            return 4;
        default:
            return barrierType == 0 ? 0 : 1;
    }
}

}  // namespace

bool SNpc::CauseBarrier() const {
    return GetBarrierType() != 0 && (m_Unary[npc_unary_stateflag] & kNpcStateCauseBarrier) != 0;
}

bool SNpc::NeedSkyRmvBarrier() const {
    return (GetSpecialFlags() & kSpecialSkyRmvBarrier) != 0;
}

void SNpc::AddBarrier() {
    SMap* map = GetMap();
    if (map == nullptr || !map->GetGeometry().DynamicAve()) return;
    SLogicBarrier& b = m_Barrier;
    const int32_t type = GetBarrierType();
    const int32_t shape =
        (m_Type == npc_type_dialoger || m_Type == npc_type_sceneobj) && type == kBarrierOfAct
            ? GetCurActBarrier()
            : -1;
    if (shape >= 0) {
        b.kind = NAV_SHAPE_DCOLLISION;
        b.a = shape;
        b.b = 0;
    } else {
        b.kind = NAV_SHAPE_CAPSULE;
        b.a = GetCollideH();
        b.b = GetCollideR();
    }
    b.c = 0;
    b.d = ChkFunctionType(kFuncBarrierMark) ? 1 : 0;
    b.m_OwnerKind = Classify(m_Type, type);
    b.mask = b.m_OwnerKind;
    b.m_OwnerId = m_Id;
    b.m_OwnerRadius = GetCollideR();
    b.m_OwnerHeight = GetCollideH();
    b.reserved = m_Index;
    b.pos = m_Pos;
    b.angleZ = int32_t(m_Dir);
    if (b.m_Attached != 0) {
        map->GetGeometry().UpdateBarrier(&b);
    } else if (CauseBarrier()) {
        map->GetGeometry().AttachBarrier(&b);
    }
}

int32_t SNpc::GetMoveCollideFilter() const {
    if ((m_Unary[npc_unary_stateflag] & kNpcStateChkDynamic) == 0) return 0;
    if ((GetSpecialFlags() & kSpecialMeetBodies) != 0) return kFilterActors;
    // A barrier in an obstacle table stands on a map that has barriers.
    if (m_Barrier.m_Attached != 0 && m_Barrier.m_OwnerKind != 0) {
        switch (m_Barrier.m_OwnerKind) {
            case kKindBody:
                return kFilterBody;
            case kKindActor:
                return kFilterActors;
            default:
                return kFilterAll;
        }
    }
    SMap* map = GetMap();
    return map != nullptr && map->GetGeometry().DynamicAve() ? kFilterSceneObjects : 0;
}

int32_t SNpc::GetCollideChkFlag() const {
    const SMap* map = GetMap();
    return map != nullptr ? map->GetBarrierChkFlag() : -1;
}

int32_t SNpc::UpdatePosType(SLogicBarrier** hit) {
    if (hit != nullptr) *hit = nullptr;
    SMap* map = GetMap();
    if (map == nullptr) return 2;
    return map->GetGeometry().GetLogicPosType(m_Pos, &m_Barrier, GetMoveCollideFilter(), hit,
                                              GetCollideChkFlag());
}

int32_t SNpc::GetActBarrier(int32_t act) const {
    const SNpcMotionSet* set = GetNpcMotionSet();
    if (set == nullptr || act < 0) return -1;
    return set->GetNpcActBarrier(unsigned(GetCurActRes()), unsigned(act), GetCurActGroup());
}

int32_t SNpc::GetCurActBarrier() const {
    return GetActBarrier(m_Action.GetMotionCtrl().GetAct());
}

void SNpc::UpdateActBarrier() {
    if (m_Barrier.m_Attached == 0 || m_Barrier.kind != NAV_SHAPE_DCOLLISION ||
        GetBarrierType() != kBarrierOfAct)
        return;
    const int32_t shape = GetCurActBarrier();
    if (shape < 0 || shape == m_Barrier.a) return;
    m_Barrier.a = shape;
    if (SMap* map = GetMap()) map->GetGeometry().UpdateBarrier(&m_Barrier);
}

void SNpc::RmvBarrier() {
    SMap* map = GetMap();
    if (map == nullptr || m_Barrier.m_Attached == 0) return;
    map->GetGeometry().DettachBarrier(&m_Barrier);
}

void SNpc::SetCauseBarrier(uint32_t on) {
    const bool now = (m_Unary[npc_unary_stateflag] & kNpcStateCauseBarrier) != 0;
    if (now == (on != 0)) return;
    m_Unary[npc_unary_stateflag] ^= kNpcStateCauseBarrier;
    RmvBarrier();
    AddBarrier();
}

void SNpc::MoveBarrier() {
    m_Barrier.pos = m_Pos;
    m_Barrier.angleZ = int32_t(m_Dir);
    if (m_Barrier.m_Attached == 0) return;
    if (SMap* map = GetMap()) map->GetGeometry().UpdateBarrier(&m_Barrier);
}
