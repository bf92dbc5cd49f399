#include "npc/zor_pathfinder.h"

#include <algorithm>

#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "map/zor_zone.h"
#include "runtime/zor_time.h"

namespace {

// What a path walk reads past the last way point: a negative position ends the walk.
constexpr SLogicVectorBase kEndMark{-1, -1, -1};

// The brick and polygon flag a walker's moves check: the ground and walls block it, and way
// point queries exclude the polygons that carry it.
constexpr int32_t kWalkerCollide = 0x1;

// The owner's map when the owner is a live actor standing on one.
SMap* OwnerMap(int32_t owner, SNpc** npc) {
    *npc = SLiveNpc(owner);
    return *npc != nullptr ? (*npc)->GetMap() : nullptr;
}

// The owner's collision check flag: the walker's flag masked by the map's barrier style.
int32_t CollideChkFlag(const SMap& map) {
    return kWalkerCollide & map.GetBarrierChkFlag();
}

// A straight ground step of the owner from from toward to without a length limit: false when
// the owner is not a live actor on a map, else out where it ends and through its result.
bool StepStraight(int32_t owner, const SLogicVectorBase& from, const SLogicVectorBase& to,
                  SLogicVectorBase& out, int32_t& through) {
    SNpc* npc = nullptr;
    SMap* map = OwnerMap(owner, &npc);
    if (map == nullptr) return false;
    out = to;
    through = 1;
    // The same place, and a map without navigation, leave nothing in the way.
    if ((from.x == to.x && from.y == to.y) || !map->GetGeometry().HasNavigation()) return true;
    const uint32_t player = npc->IsPlayerBody() ? 1 : 0;
    through = int32_t(map->GetGeometry().StepPos(from, to, 2147483647, out, &npc->GetBarrier(),
                                                 npc->GetMoveCollideFilter(), CollideChkFlag(*map), nullptr,
                                                 nullptr, player, 1 - player));
    return true;
}

}  // namespace

void SPathFinder::Init(int ownerIndex) {
    m_Owner = ownerIndex;
    m_CurPointTime = SGetMilliSecondes();
    m_Next = 0;
    m_Count = 0;
}

void SPathFinder::Unit() {
    m_Count = 0;
}

void SPathFinder::Clear() {
    m_Next = 0;
    m_Count = 0;
}

int SPathFinder::Build(const SLogicVector& from, const SLogicVector& to, unsigned int quick) {
    Clear();
    SNpc* npc = nullptr;
    SMap* map = OwnerMap(m_Owner, &npc);
    if (map == nullptr) return 0;
    // The full query passes the owner's barrier (with its collision exception) and move filter.
    // A quick query that finds nothing (a map without path tables) is answered by the full query.
    SMapGeometry& geo = map->GetGeometry();
    const int32_t collide = CollideChkFlag(*map);
    int32_t found = quick != 0 ? geo.QuickQueryWayPoint(from, to, m_Points, kMaxWayPoints, collide) : 0;
    if (found <= 0)
        found = geo.QueryWayPoint(from, to, m_Points, kMaxWayPoints, 1, &npc->GetBarrier(),
                                  npc->GetMoveCollideFilter(), collide);
    m_Count = std::clamp(found, 0, kMaxWayPoints);
    m_Next = 0;
    return m_Count != 0 ? 1 : 0;
}

int SPathFinder::LocalSimpBuild(const SLogicVector& from, const SLogicVector& to) {
    return Build(from, to, 1);
}

int SPathFinder::GetNextPos(SLogicVectorBase& out) {
    if (m_Next > m_Count - 1) return 0;
    out = m_Points[m_Next++];
    m_CurPointTime = SGetMilliSecondes();
    return 1;
}

int SPathFinder::GetCurrentPos(SLogicVectorBase& out) const {
    if (m_Next < 0 || m_Next >= kMaxWayPoints) return 0;
    out = m_Next < m_Count ? m_Points[m_Next] : kEndMark;
    return 1;
}

void SPathFinder::SetNextPos(int i) {
    if (i >= 0 && i < m_Count - 1) m_Next = i;
}

// Steps back over the point the last GetNextPos handed out; at the first point it stays.
void SPathFinder::RollbackPos() {
    if (m_Next > 0) --m_Next;
}

const SLogicVectorBase* SPathFinder::GetWayPoint(int i) const {
    return i >= 0 && i < m_Count ? &m_Points[i] : nullptr;
}

const SLogicVectorBase* SPathFinder::GetFinalPos() const {
    return m_Count > 0 ? &m_Points[m_Count - 1] : nullptr;
}

void SPathFinder::RefreshCurPointTime() {
    m_CurPointTime = SGetMilliSecondes();
}

uint32_t SPathFinder::GetCurPointWaitTime() const {
    return SGetMilliSecondes() - m_CurPointTime;
}

int SPathFinder::CanDirectGoto(const SLogicVector& from, const SLogicVector& to) const {
    SLogicVectorBase out;
    int32_t through = 0;
    if (!StepStraight(m_Owner, from, to, out, through)) return 0;
    return through != 0 && out.x == to.x && out.y == to.y ? 1 : 0;
}

int SPathFinder::CanGotoAround(const SLogicVector& from, const SLogicVector& to, int radius) const {
    SLogicVectorBase out;
    int32_t through = 0;
    if (!StepStraight(m_Owner, from, to, out, through)) return 0;
    if (from.x == to.x && from.y == to.y) return 1;
    const int64_t dx = int64_t(out.x) - to.x, dy = int64_t(out.y) - to.y;
    return dx * dx + dy * dy < int64_t(radius) * radius ? 1 : 0;
}
