/*
 * Answers a map's movement, collision and path questions by passing them to the navigation
 * geometry of its template, together with the map's own table of dynamic obstacles. Init finds the
 * geometry and creates the table, and Unit gives the table back. Barriers enter and leave that
 * table through attach and detach, and most queries build their parameters in SetUp. Without
 * geometry each query falls back to a fixed answer, which differs from method to method and may
 * leave outputs unwritten.
 */
#include "map/zor_mapgeometry.h"

#include <algorithm>

#include "map/zor_maptemplate.h"
#include "map/zor_navgeometryset.h"
#include "nav/zor_navigation.h"
#include "runtime/zor_atomic.h"
#include "runtime/zor_logicmath.h"

namespace {

constexpr uint32_t kAllChecks = 3;
constexpr uint32_t kSlideSetPos = 14;
constexpr uint32_t kQuickPathExtent = 512;
constexpr int32_t kWayPointLift = 100;
// Face bits as FlyTo reports them; ChkSpacePos translates them to 1, 2 and 4 for its callers.
constexpr uint32_t kFaceX = 2, kFaceY = 4, kFaceZ = 8;

// The cast is valid only for a dynamic hit, so callers test the type for COLLISION_DYNAMIC first.
SLogicBarrier* Hit(const SCollisionOutPar& out) {
    return static_cast<SLogicBarrier*>(out.hit);
}

// Writes a point into the outputs that are given.
template <class T>
void Put(T* outX, T* outY, T* outZ, T x, T y, T z) {
    if (outX != nullptr) *outX = x;
    if (outY != nullptr) *outY = y;
    if (outZ != nullptr) *outZ = z;
}

}  // namespace

// Binds the map to its template's geometry and creates its obstacle table. The template id is
// stored only on full success.
bool SMapGeometry::Init(unsigned int templateId) {
    const SMapTemplateQueryer row(templateId);
    if (!row.IsValid()) return false;
    const int32_t w = row.GetInt(kMapTplWidth), h = row.GetInt(kMapTplHight);
    // Rounds up, so a partly covered last cell still counts.
    m_CellsX = (w + kCellEdge - 1) / kCellEdge;
    m_CellsY = (h + kCellEdge - 1) / kCellEdge;
    if (w < 1 || h < 1) return false;
    // The count starts at 0, not 1: creating the geometry does not hold a reference to it.
    m_Ref = 0;
    const SNavGeometrySet* set = SGetGeometrySet();
    m_Nav = set != nullptr ? set->GetGeometry(templateId) : nullptr;
    if (m_Nav == nullptr) return false;
    m_TableId = m_Nav->CreateObstacleTable(SLogicVectorBase{w, h, 0});
    if (m_TableId == kNoTable) return false;
    m_TemplateId = templateId;
    return true;
}

void SMapGeometry::Unit() {
    if (m_Nav != nullptr) {
        // Init can fail after finding the geometry but before getting a table, so there may be
        // none to return.
        if (m_TableId != kNoTable) m_Nav->RecycleObstacleTable(m_TableId);
        m_TemplateId = 0;
        m_TableId = kNoTable;
        m_Nav = nullptr;
    }
    m_Ref = 0;
}

// The last release tears the geometry down. Unit resets the count, so the result is 0 in that
// case.
uint32_t SMapGeometry::Release() {
    if (--m_Ref <= 0) Unit();
    return uint32_t(m_Ref);
}

bool SMapGeometry::DynamicAve() const {
    const SMapTemplateQueryer row(m_TemplateId);
    return row.IsValid() && (uint32_t(row.GetInt(kMapTplFlags)) & kFlagNoDynamic) == 0;
}

// Puts a barrier into this map's table and marks it attached, which UpdateBarrier requires. Calls
// must be paired with DettachBarrier, since neither method looks at the mark and both change the
// global counter.
bool SMapGeometry::AttachBarrier(SLogicBarrier* barrier) {
    if (barrier == nullptr || m_Nav == nullptr || m_TableId == kNoTable) return false;
    SAtomExchangeAdd(&g_GeoRegistry, 1);
    m_Nav->AddObstacleShape(m_TableId, barrier);
    barrier->m_Attached = 1;
    return true;
}

void SMapGeometry::DettachBarrier(SLogicBarrier* barrier) {
    if (barrier == nullptr || m_Nav == nullptr || m_TableId == kNoTable) return;
    SAtomExchangeAdd(&g_GeoRegistry, -1);
    m_Nav->RemoveObstacleShape(barrier);
    barrier->m_Attached = 0;
}

// Has no effect on a barrier that is not attached, so an owner may call it at any time after
// moving its shape.
void SMapGeometry::UpdateBarrier(SLogicBarrier* barrier) {
    if (barrier == nullptr || m_Nav == nullptr || m_TableId == kNoTable || barrier->m_Attached == 0) return;
    m_Nav->UpdateObstacleShape(barrier);
}

int SMapGeometry::FindRelatedBarrierInCellLs(int32_t, int32_t, int, SLogicBarrier*, SLogicBarrier**,
                                             int) const {
    return 0;
}

int SMapGeometry::FindRelatedBarrier(const SLogicVector& a, const SLogicVector& b, SLogicBarrier* own, int mask,
                                     SLogicBarrier** out, int max) const {
    constexpr int32_t kCell = 3200;
    const int32_t r = own ? own->m_OwnerRadius : 0;
    const int32_t x0 = (std::min(a.x, b.x) - r) / kCell, x1 = (std::max(a.x, b.x) + r) / kCell;
    const int32_t y0 = (std::min(a.y, b.y) - r) / kCell, y1 = (std::max(a.y, b.y) + r) / kCell;
    int found = 0;
    for (int32_t y = y0; y <= y1 && found < max; ++y)
        for (int32_t x = x0; x <= x1 && found < max; ++x)
            found += FindRelatedBarrierInCellLs(x, y, mask, own, out + found, max - found);
    return found;
}

// Fills the input every checked query shares. When there is no barrier, par.owner points at
// q.point inside the same object, so q must stay where it is until the query is done.
void SMapGeometry::SetUp(SQuery& q, const SLogicVectorBase& start, SLogicBarrier* barrier, int32_t moveFilter,
                         SLogicVectorBase* normal) const {
    q.point.pos = start;
    q.par.owner = barrier != nullptr ? static_cast<SNavBaseShape*>(barrier) : &q.point;
    q.par.mask = uint32_t(moveFilter);
    q.par.table = m_TableId;
    q.par.count = 0;
    q.par.extra = 0;
    // The barrier's excepted shape travels with the query; the move methods decide when it is
    // dropped.
    if (barrier != nullptr && barrier->m_ColExcepter != nullptr)
        q.par.shapes[q.par.count++] = barrier->m_ColExcepter;
    q.out.normal = normal;
}

// Tests one position and reports the ground height in z, which is written even when the test
// fails. Without geometry it returns false and leaves every output as it was.
bool SMapGeometry::TestPos(int32_t x, int32_t y, int32_t& z, int32_t height, SLogicBarrier* barrier,
                           int32_t moveFilter, SLogicBarrier** hit, int32_t collideMask, int32_t* type) {
    if (m_Nav == nullptr) return false;
    SQuery q;
    SetUp(q, SLogicVectorBase{x, y, height}, barrier, moveFilter);
    int32_t ground = height;
    const bool ok =
        m_Nav->TestPos(x, y, q.par, q.out, ground, height, uint32_t(collideMask), GetDynamicFlag());
    z = ground;
    if (type != nullptr) *type = int32_t(q.out.type);
    // Any other kind of hit yields null, since only dynamic ones are barriers.
    if (hit != nullptr) *hit = q.out.type == COLLISION_DYNAMIC ? Hit(q.out) : nullptr;
    return ok;
}

// The result is inverted against TestPos: true means blocked. A map without geometry counts as
// blocked, with z set to -1.
bool SMapGeometry::CheckPosBarrier(const SLogicVectorBase& p, int32_t* z, SLogicBarrier* barrier,
                                   int32_t moveFilter, SLogicBarrier** hit, int32_t collideMask,
                                   int32_t* type) {
    int32_t ground = -1;
    const bool free =
        m_Nav != nullptr && TestPos(p.x, p.y, ground, p.z, barrier, moveFilter, hit, collideMask, type);
    if (z != nullptr) *z = m_Nav != nullptr ? ground : -1;
    return !free;
}

int32_t SMapGeometry::GetLogicPosType(const SLogicVectorBase& p, SLogicBarrier* barrier, int32_t moveFilter,
                                      SLogicBarrier** hit, int32_t collideMask) {
    if (m_Nav == nullptr) return 2;
    SQuery q;
    SetUp(q, p, barrier, moveFilter);
    const uint32_t type = m_Nav->GetLogicPosType(p, q.par, q.out, uint32_t(collideMask), GetDynamicFlag());
    // Written only for a dynamic hit, unlike in TestPos, so the caller must set it to null
    // beforehand.
    if (hit != nullptr && q.out.type == COLLISION_DYNAMIC) *hit = Hit(q.out);
    return int32_t(type);
}

// Makes one ground step and stores where it ended, whatever the result. Without geometry it
// returns 0 and does not touch end.
uint32_t SMapGeometry::DetectGetGroundNextPos(const SLogicVectorBase& from, const SLogicVectorBase& to,
                                              int32_t step, SLogicVectorBase& end, SLogicBarrier* barrier,
                                              int32_t moveFilter, int32_t collideMask, uint32_t* hitDynamic,
                                              SLogicVectorBase* normal, uint32_t probeSides,
                                              uint32_t meshCheck) {
    if (m_Nav == nullptr) return 0;
    SQuery q;
    SetUp(q, from, barrier, moveFilter, normal);
    const uint32_t r = m_Nav->DetectGetGroundNextPos(from, to, q.par, step, q.out, uint32_t(collideMask),
                                                     GetDynamicFlag(), probeSides, meshCheck);
    end = q.out.pos;
    if (hitDynamic != nullptr) *hitDynamic = q.out.type == COLLISION_DYNAMIC ? 1 : 0;
    // A result of 0 drops the excepted shape, so later queries no longer carry it; other results
    // keep it.
    if (r == 0 && barrier != nullptr) barrier->m_ColExcepter = nullptr;
    return r;
}

uint32_t SMapGeometry::StepPos(const SLogicVectorBase& from, const SLogicVectorBase& to, int32_t step,
                               SLogicVectorBase& end, SLogicBarrier* barrier, int32_t moveFilter,
                               int32_t collideMask, uint32_t* hitDynamic, SLogicVectorBase* normal,
                               uint32_t probeSides, uint32_t meshCheck) {
    // Presets the target, so without geometry the step ends there. The caller must not pass the
    // same object as from and end, or the start would be overwritten before the query.
    end = to;
    return DetectGetGroundNextPos(from, to, step, end, barrier, moveFilter, collideMask, hitDynamic, normal,
                                  probeSides, meshCheck);
}

// Steps on the ground by an offset. A zero offset returns 1 with the start as the end, without any
// query. Without geometry the full offset is applied, the height becomes 0 and the result is 0.
uint32_t SMapGeometry::ChkGroundPos(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dy, int32_t* outX,
                                    int32_t* outY, int32_t* outZ, SLogicBarrier* barrier, int32_t moveFilter,
                                    int32_t collideMask, uint32_t* hitDynamic, SLogicVectorBase* normal,
                                    uint32_t probeSides, uint32_t meshCheck) {
    if (hitDynamic != nullptr) *hitDynamic = 0;
    SLogicVectorBase end{x, y, z};
    uint32_t r = 1;
    if (dx != 0 || dy != 0) {
        if (m_Nav == nullptr) {
            end = SLogicVectorBase{x + dx, y + dy, 0};
            r = 0;
        } else {
            // The step length is the horizontal distance: 300 and 400 give 500. The 64-bit product
            // matters because an offset of 50000 squared already exceeds 32 bits.
            const int32_t step = g_MathUtility.Sqrt(int64_t(dx) * dx + int64_t(dy) * dy);
            end = SLogicVectorBase{-1, -1, -1};
            // A ground step takes only the target's horizontal position.
            r = StepPos(SLogicVectorBase{x, y, z}, SLogicVectorBase{x + dx, y + dy, 0}, step, end, barrier,
                        moveFilter, collideMask, hitDynamic, normal, probeSides, meshCheck);
        }
    }
    Put(outX, outY, outZ, end.x, end.y, end.z);
    return r;
}

// Reports only the collision type of a ground step. The unnamed vector parameter is never written,
// and the excepted shape is kept.
uint32_t SMapGeometry::PrechkGroundNextPos(const SLogicVectorBase& from, const SLogicVectorBase& to,
                                           int32_t step, SLogicVectorBase&, SLogicBarrier* barrier,
                                           int32_t moveFilter, int32_t collideMask) {
    if (m_Nav == nullptr) return 0;
    SQuery q;
    SetUp(q, from, barrier, moveFilter);
    return m_Nav->GetWalkCollisionType(from, to, q.par, step, q.out, uint32_t(collideMask), kAllChecks);
}

// Moves through space and reports the end point and the faces touched. Face bits are added to what
// the caller passed, so it must be zeroed first. Without geometry only hitDynamic is written.
uint32_t SMapGeometry::FlyTo(const SLogicVectorBase& from, const SLogicVectorBase& to, uint32_t setPos,
                             SLogicVectorBase* end, uint32_t* faces, SLogicBarrier* barrier,
                             int32_t moveFilter, int32_t collideMask, uint32_t* hitDynamic,
                             SLogicVectorBase* normal) {
    if (hitDynamic != nullptr) *hitDynamic = 0;
    if (m_Nav == nullptr) return 0;
    SQuery q;
    SetUp(q, from, barrier, moveFilter, normal);
    const uint32_t r = m_Nav->FlyTo(from, to, q.par, q.out, setPos, uint32_t(collideMask), GetDynamicFlag());
    if (faces != nullptr) {
        *faces |= q.out.face;
        // A height change that was asked for but did not happen counts as touching a Z face: from
        // 100 towards 150, ending at 100, sets the bit.
        if (from.z != to.z && q.out.pos.z == from.z) *faces |= kFaceZ;
    }
    // Dropped after every flight, unlike in a ground step, where it depends on the result.
    if (barrier != nullptr) barrier->m_ColExcepter = nullptr;
    if (hitDynamic != nullptr) *hitDynamic = q.out.type == COLLISION_DYNAMIC ? 1 : 0;
    if (end != nullptr) *end = q.out.pos;
    return r;
}

uint32_t SMapGeometry::ChkSpacePos(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dy, int32_t dz,
                                   int32_t* outX, int32_t* outY, int32_t* outZ, uint32_t* faces,
                                   SLogicBarrier* barrier, int32_t moveFilter, int32_t collideMask,
                                   uint32_t* hitDynamic, SLogicVectorBase* normal) {
    if (faces != nullptr) *faces = 0;
    if (hitDynamic != nullptr) *hitDynamic = 0;
    // These values reach the outputs when there is no geometry, because FlyTo then leaves end
    // alone.
    SLogicVectorBase end{-1, -1, -1};
    uint32_t bits = 0;
    const uint32_t r = FlyTo(SLogicVectorBase{x, y, z}, SLogicVectorBase{x + dx, y + dy, z + dz},
                             kSlideSetPos, &end, &bits, barrier, moveFilter, collideMask, hitDynamic, normal);
    // Translates the face bits: X and Z together arrive as 2 + 8 = 10 and leave as 1 + 4 = 5.
    if (faces != nullptr)
        *faces = ((bits & kFaceX) != 0 ? 1u : 0u) | ((bits & kFaceY) != 0 ? 2u : 0u) |
                 ((bits & kFaceZ) != 0 ? 4u : 0u);
    Put(outX, outY, outZ, end.x, end.y, end.z);
    return r;
}

// Returns 1 for a clear line and 0 for a hit, and writes the outputs only on a hit. A map without
// geometry counts as clear.
int32_t SMapGeometry::LineTrace(const SLogicVectorBase& from, const SLogicVectorBase& to, int32_t collideMask,
                                SLogicVectorBase* hitPos, uint32_t* face, uint32_t* type, uint32_t* flags) {
    if (m_Nav == nullptr) return 1;
    SQuery q;
    SetUp(q, from, nullptr, 0);
    // Replaces the zero mask that SetUp has just stored, so this has to follow it.
    q.par.mask = 0xFFFFFFFF;
    q.par.table = kNoTable;  // a line check passes through the actors
    if (!m_Nav->LineCheck(from, to, q.par, q.out, uint32_t(collideMask), kAllChecks)) return 1;
    if (hitPos != nullptr) *hitPos = q.out.pos;
    if (face != nullptr) *face = q.out.face;
    if (type != nullptr) *type = q.out.type;
    if (flags != nullptr) *flags = q.out.flags;
    return 0;
}

// Finds a path and returns its number of points, or 0 on any failure. The goal must first pass a
// position test, and the ground height found there replaces the given one.
int32_t SMapGeometry::QueryWayPoint(const SLogicVectorBase& from, const SLogicVectorBase& to,
                                    SLogicVectorBase* points, int32_t maxPoints, uint32_t,
                                    SLogicBarrier* barrier, int32_t moveFilter, int32_t filter) {
    if (m_Nav == nullptr || points == nullptr || maxPoints < 1) return 0;
    SDCollisionPar ground;
    ground.owner = nullptr;
    ground.mask = uint32_t(moveFilter);
    ground.table = m_TableId;
    SCollisionOutPar out;
    int32_t z = to.z;
    // The probe height lies above the goal: for a goal at 500 it is 600. The test runs without an
    // owner, so the barrier plays no part until the path search.
    if (!m_Nav->TestPos(to.x, to.y, ground, out, z, to.z + kWayPointLift, kAllChecks, kAllChecks)) return 0;
    const SLogicVectorBase target{to.x, to.y, z};
    SQuery q;
    SetUp(q, from, barrier, moveFilter);
    uint32_t count = 0;
    if (!m_Nav->FindPath(from, target, uint32_t(maxPoints), points, count, nullptr, q.par, 0xFFFF,
                         uint32_t(filter), 0, kAllChecks))
        return 0;
    return int32_t(count);
}

// Passes neither a barrier nor the obstacle table and does not test the goal, so the path does not
// take this map's barriers into account.
int32_t SMapGeometry::QuickQueryWayPoint(const SLogicVectorBase& from, const SLogicVectorBase& to,
                                         SLogicVectorBase* points, int32_t maxPoints, int32_t filter) {
    if (m_Nav == nullptr || points == nullptr || maxPoints < 1) return 0;
    uint32_t count = 0;
    return m_Nav->FindPathQuick(from, to, uint32_t(maxPoints), points, count, uint32_t(filter),
                                kQuickPathExtent)
               ? int32_t(count)
               : 0;
}

bool SMapGeometry::FindJumpPath(const SLogicVectorBase& from, const SLogicVectorBase& to,
                                SLogicVectorBase& velocity, int32_t gravity, int32_t maxSpeed,
                                int32_t maxHeight, SLogicBarrier* barrier, int32_t moveFilter,
                                int32_t collideMask) {
    // Cleared first, so a map without geometry yields a zero velocity.
    velocity = SLogicVectorBase{0, 0, 0};
    if (m_Nav == nullptr) return false;
    SQuery q;
    SetUp(q, from, barrier, moveFilter);
    // The height limit goes before the speed limit here, the reverse of this method's own
    // parameters. Both are int32_t, so the compiler would not notice a swap.
    return m_Nav->FindJumpPath(from, to, gravity, maxHeight, maxSpeed, q.par, velocity, uint32_t(collideMask),
                               kAllChecks);
}

void SMapGeometry::GetPosNormal(const SLogicVectorBase& dir, const SLogicVectorBase& pos,
                                SLogicVectorBase& normal, SLogicBarrier* barrier, int32_t moveFilter,
                                int32_t) {
    // The normal keeps the caller's value here, so it should hold a usable default.
    if (m_Nav == nullptr) return;
    SQuery q;
    SetUp(q, pos, barrier, moveFilter);
    normal = m_Nav->GetMapNormal(q.par, dir, pos);
}

// Needs a barrier, because its shape is handed over by reference. True means that the search was
// made and out was written.
bool SMapGeometry::FindValidStandPosOn(const SLogicVectorBase& pos, SLogicVectorBase& out,
                                       SLogicBarrier* barrier) {
    if (m_Nav == nullptr || barrier == nullptr) return false;
    out = m_Nav->FindNoCollisionPos(pos, *barrier);
    return true;
}

// Does not use SetUp: the caller fills in par itself, including owner and table. The mode moves in
// front of a and b in the call.
uint32_t SMapGeometry::ShapeCheck(const SNavBaseShape& shape, SDCollisionPar& par, SCollisionShapeOutPar& res,
                                  uint32_t a, uint32_t b, uint32_t mode) {
    return m_Nav != nullptr ? m_Nav->ShapeCheckShape(shape, par, res, mode, a, b) : 0;
}

int32_t SMapGeometry::GetGeoMinBoxSize() {
    if (m_Nav == nullptr) return 0;
    int32_t bricks = 0, brickSize = 0;
    m_Nav->GetCubeAndBrickSize(bricks, brickSize);
    return brickSize;
}

// Prepares the float queries. The shape's position is truncated towards zero, so 12.9 becomes 12
// and -12.9 becomes -12, while the queries still receive the exact floats. par keeps a pointer to
// point, which must outlive the query.
void SMapGeometry::SetUpUnchecked(SDCollisionPar& par, SNavCollisionShape& point, float x, float y,
                                  float z) const {
    point.kind = NAV_SHAPE_CAPSULE;
    point.pos = SLogicVectorBase{int32_t(x), int32_t(y), int32_t(z)};
    par.owner = &point;
    par.mask = 0xFFFFFFFF;
    par.table = m_TableId;
}

void SMapGeometry::GroundNextPosUnCheck(float x, float y, float z, float toX, float toY, float& outX,
                                        float& outY, float& outZ) {
    // The outputs stay untouched here, which is why GroundPos and SpacePos preset theirs.
    if (m_Nav == nullptr) return;
    SDCollisionPar par;
    SNavCollisionShape point;
    SetUpUnchecked(par, point, x, y, z);
    m_Nav->GroundNextPosUnCheck(x, y, z, toX, toY, par, outX, outY, outZ, 0, kAllChecks, kAllChecks);
}

void SMapGeometry::FlyToUnCheck(float x, float y, float z, float toX, float toY, float toZ, float& outX,
                                float& outY, float& outZ) {
    if (m_Nav == nullptr) return;
    SDCollisionPar par;
    SNavCollisionShape point;
    SetUpUnchecked(par, point, x, y, z);
    m_Nav->FlyToUnCheck(x, y, z, toX, toY, toZ, par, outX, outY, outZ, kSlideSetPos, 0, kAllChecks);
}

void SMapGeometry::GroundPos(float x, float y, float z, float dx, float dy, float* outX, float* outY,
                             float* outZ, void*) {
    // Preset to the start, so without geometry the position does not move. ChkGroundPos differs:
    // it applies the whole offset in that case.
    float ex = x, ey = y, ez = z;
    GroundNextPosUnCheck(x, y, z, x + dx, y + dy, ex, ey, ez);
    Put(outX, outY, outZ, ex, ey, ez);
}

void SMapGeometry::SpacePos(float x, float y, float z, float dx, float dy, float dz, float* outX, float* outY,
                            float* outZ, void*) {
    // Without geometry the start comes back unchanged, whereas ChkSpacePos gives -1 in all three
    // outputs.
    float ex = x, ey = y, ez = z;
    FlyToUnCheck(x, y, z, x + dx, y + dy, z + dz, ex, ey, ez);
    Put(outX, outY, outZ, ex, ey, ez);
}
