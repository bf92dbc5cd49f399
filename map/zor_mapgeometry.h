// SMapGeometry: the space of one map instance, held by value by its map. It borrows the
// navigation object of its template from the calling world core's geometry set, owns one
// dynamic obstacle table on it into which the instance's actors enter their barriers, and
// answers every question of standing, stepping, flying, line checks and way points in logic
// coordinates: each query names the mover's barrier (or a point at its start), the obstacle
// table and the template's check flags (3, or 1 when the map has no dynamic obstacles) to the
// navigation and unpacks its answer. Without a navigation object every query answers its
// fixed "nothing known" result. Queries allocate nothing. Called on the owning world core's
// thread only.
#pragma once

#include <cstdint>
#include <set>

#include "map/zor_logicbarrier.h"
#include "nav/zor_navquery.h"
#include "runtime/zor_logicvector.h"
#include "runtime/zor_zorath.h"

class INavigation;
struct SCollisionShapeOutPar;

class ILogicGeometry : public IZorath {
public:
    // A ground step and a flight by an offset in client coordinates; the outputs given
    // receive the start, then the end.
    virtual void GroundPos(float x, float y, float z, float dx, float dy, float* outX, float* outY,
                           float* outZ, void* context) = 0;
    virtual void SpacePos(float x, float y, float z, float dx, float dy, float dz, float* outX, float* outY,
                          float* outZ, void* context) = 0;
    virtual int32_t BeginUseLogicBarrier(int32_t* count) = 0;
    virtual void EndUseLogicBarrier() = 0;
    virtual int32_t GetPosType(float x, float y, float z, void* context) = 0;
};

using SLogicBarrierSet = std::set<SLogicBarrier*>;

class SMapGeometry : public ILogicGeometry {
public:
    static constexpr int32_t kCellEdge = 3200;
    static constexpr uint32_t kNoTable = 0xFFFFFFFF;
    static constexpr uint32_t kFlagNoDynamic = 0x2000;  // of the template's map_flags

    SMapGeometry() = default;
    virtual ~SMapGeometry() = default;
    SMapGeometry(const SMapGeometry&) = delete;
    SMapGeometry& operator=(const SMapGeometry&) = delete;

    // Takes the template's navigation and an obstacle table of the map's size; false for a
    // missing template, a size below 1, a template without navigation or no table.
    bool Init(unsigned int templateId);
    // Recycles the obstacle table and forgets the navigation; the count becomes 0.
    void Unit();
    uint32_t AddRef() override { return uint32_t(++m_Ref); }
    uint32_t GetRef() override { return uint32_t(m_Ref); }
    // At 0 the geometry resets (Unit); it lives on inside its map.
    uint32_t Release() override;

    unsigned int GetTemplateId() const { return m_TemplateId; }
    bool HasNavigation() const { return m_Nav != nullptr; }
    int32_t GetCellsX() const { return m_CellsX; }
    int32_t GetCellsY() const { return m_CellsY; }
    // Whether the template's actors meet dynamic obstacles, and the check flags that follow.
    bool DynamicAve() const;
    uint32_t GetDynamicFlag() const { return DynamicAve() ? 3 : 1; }

    // Barriers; nothing (false) for a null barrier or without navigation or table.
    bool AttachBarrier(SLogicBarrier* barrier);
    void DettachBarrier(SLogicBarrier* barrier);
    void RmvBarrier(SLogicBarrier* barrier) { DettachBarrier(barrier); }
    // Re-enters an attached barrier after its owner moved or changed shape.
    void UpdateBarrier(SLogicBarrier* barrier);
    // Placement is the obstacle table's own (UpdateBarrier re-enters a moved barrier), so
    // locating, relocating and moving a barrier here changes nothing.
    void LocateBarrier(SLogicBarrier*) {}
    void RelocateBarrier(SLogicBarrier*, const SLogicVector&) {}
    void MoveBarrier(SLogicBarrier*, const SLogicVector&) {}
    // The barriers of one cell near own: the geometry keeps no per-cell barrier lists (the
    // obstacle table answers collision queries), so none; 0 written.
    int FindRelatedBarrierInCellLs(int32_t cellX, int32_t cellY, int mask, SLogicBarrier* own,
                                   SLogicBarrier** out, int room) const;
    // The barriers near the segment a..b widened by own's radius, cell by cell into out (at
    // most max); the count written.
    int FindRelatedBarrier(const SLogicVector& a, const SLogicVector& b, SLogicBarrier* own, int mask,
                           SLogicBarrier** out, int max) const;
    static bool FindBarrierIn(const SLogicBarrierSet& set, SLogicBarrier* barrier) {
        return set.count(barrier) != 0;
    }
    static void AddBarrierIn(SLogicBarrierSet& set, SLogicBarrier* barrier) { set.insert(barrier); }
    static void RmvBarrierIn(SLogicBarrierSet& set, SLogicBarrier* barrier) { set.erase(barrier); }

    // Ground at (x, y) searched from height down: true when found and not blocked; z the
    // ground height (height when none), *type the collision type, *hit the dynamic obstacle.
    bool TestPos(int32_t x, int32_t y, int32_t& z, int32_t height, SLogicBarrier* barrier, int32_t moveFilter,
                 SLogicBarrier** hit, int32_t collideMask, int32_t* type);
    // True when p is blocked; *z the ground height, -1 without navigation.
    bool CheckPosBarrier(const SLogicVectorBase& p, int32_t* z, SLogicBarrier* barrier, int32_t moveFilter,
                         SLogicBarrier** hit, int32_t collideMask, int32_t* type);
    // 0, 1 or 2 as the navigation classes the point; 2 without navigation.
    int32_t GetLogicPosType(const SLogicVectorBase& p, SLogicBarrier* barrier, int32_t moveFilter,
                            SLogicBarrier** hit, int32_t collideMask);
    // A ground step from from toward to of at most step units; end where it stops.
    uint32_t DetectGetGroundNextPos(const SLogicVectorBase& from, const SLogicVectorBase& to, int32_t step,
                                    SLogicVectorBase& end, SLogicBarrier* barrier, int32_t moveFilter,
                                    int32_t collideMask, uint32_t* hitDynamic, SLogicVectorBase* normal,
                                    uint32_t probeSides, uint32_t meshCheck);
    // The same with end starting at to.
    uint32_t StepPos(const SLogicVectorBase& from, const SLogicVectorBase& to, int32_t step,
                     SLogicVectorBase& end, SLogicBarrier* barrier, int32_t moveFilter, int32_t collideMask,
                     uint32_t* hitDynamic, SLogicVectorBase* normal, uint32_t probeSides, uint32_t meshCheck);
    // One ground step by (dx, dy); a zero offset stays and gives 1.
    uint32_t ChkGroundPos(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dy, int32_t* outX,
                          int32_t* outY, int32_t* outZ, SLogicBarrier* barrier, int32_t moveFilter,
                          int32_t collideMask, uint32_t* hitDynamic, SLogicVectorBase* normal,
                          uint32_t probeSides, uint32_t meshCheck);
    // The walk type 0, 1 or 2 of a ground move.
    uint32_t PrechkGroundNextPos(const SLogicVectorBase& from, const SLogicVectorBase& to, int32_t step,
                                 SLogicVectorBase& unused, SLogicBarrier* barrier, int32_t moveFilter,
                                 int32_t collideMask);
    // A flight; *faces collects the blocked faces (2 x, 4 y, 8 z, and 8 when a climb ended at
    // its start height); the barrier's excepter is cleared. 1 reached, 0 hit or landed.
    uint32_t FlyTo(const SLogicVectorBase& from, const SLogicVectorBase& to, uint32_t setPos,
                   SLogicVectorBase* end, uint32_t* faces, SLogicBarrier* barrier, int32_t moveFilter,
                   int32_t collideMask, uint32_t* hitDynamic, SLogicVectorBase* normal);
    // A sliding flight by an offset; *faces 1 x, 2 y, 4 z.
    uint32_t ChkSpacePos(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dy, int32_t dz, int32_t* outX,
                         int32_t* outY, int32_t* outZ, uint32_t* faces, SLogicBarrier* barrier,
                         int32_t moveFilter, int32_t collideMask, uint32_t* hitDynamic,
                         SLogicVectorBase* normal);
    // 1 when the line is free of static bricks (obstacles are not consulted), else 0 with the
    // hit's position, face, type and flags.
    int32_t LineTrace(const SLogicVectorBase& from, const SLogicVectorBase& to, int32_t collideMask,
                      SLogicVectorBase* hitPos, uint32_t* face, uint32_t* type, uint32_t* flags);
    // The way points of a walk to the ground under to; their count, 0 without a path.
    int32_t QueryWayPoint(const SLogicVectorBase& from, const SLogicVectorBase& to, SLogicVectorBase* points,
                          int32_t maxPoints, uint32_t unused, SLogicBarrier* barrier, int32_t moveFilter,
                          int32_t filter);
    int32_t QuickQueryWayPoint(const SLogicVectorBase& from, const SLogicVectorBase& to,
                               SLogicVectorBase* points, int32_t maxPoints, int32_t filter);
    bool FindJumpPath(const SLogicVectorBase& from, const SLogicVectorBase& to, SLogicVectorBase& velocity,
                      int32_t gravity, int32_t maxSpeed, int32_t maxHeight, SLogicBarrier* barrier,
                      int32_t moveFilter, int32_t collideMask);
    void GetPosNormal(const SLogicVectorBase& dir, const SLogicVectorBase& pos, SLogicVectorBase& normal,
                      SLogicBarrier* barrier, int32_t moveFilter, int32_t unused);
    // A standing point on the barrier's collision object above pos; false without a barrier.
    bool FindValidStandPosOn(const SLogicVectorBase& pos, SLogicVectorBase& out, SLogicBarrier* barrier);
    uint32_t ShapeCheck(const SNavBaseShape& shape, SDCollisionPar& par, SCollisionShapeOutPar& res,
                        uint32_t a, uint32_t b, uint32_t mode);
    // The brick size of the mesh; 0 without navigation.
    int32_t GetGeoMinBoxSize();

    // Client-coordinate moves without a mover.
    void GroundNextPosUnCheck(float x, float y, float z, float toX, float toY, float& outX, float& outY,
                              float& outZ);
    void FlyToUnCheck(float x, float y, float z, float toX, float toY, float toZ, float& outX, float& outY,
                      float& outZ);
    void GroundPos(float x, float y, float z, float dx, float dy, float* outX, float* outY, float* outZ,
                   void* context) override;
    void SpacePos(float x, float y, float z, float dx, float dy, float dz, float* outX, float* outY,
                  float* outZ, void* context) override;
    int32_t BeginUseLogicBarrier(int32_t*) override { return 0; }
    void EndUseLogicBarrier() override {}
    int32_t GetPosType(float, float, float, void*) override { return 2; }

private:
    // What one query hands the navigation, built on the stack.
    struct SQuery {
        SDCollisionPar par;
        SNavCollisionShape point;  // the mover when the caller names no barrier
        SCollisionOutPar out;
    };
    // The default query set-up: the mover (the barrier, else a point at its start), its
    // excepter listed first, the move filter, the instance's table and where a normal goes.
    void SetUp(SQuery& q, const SLogicVectorBase& start, SLogicBarrier* barrier, int32_t moveFilter,
               SLogicVectorBase* normal = nullptr) const;
    // The float moves' mover: a shape of kind 5 without size at the truncated start.
    void SetUpUnchecked(SDCollisionPar& par, SNavCollisionShape& point, float x, float y, float z) const;

    int32_t m_CellsX = 0;
    int32_t m_CellsY = 0;
    unsigned int m_TemplateId = 0;
    int32_t m_Ref = 0;
    INavigation* m_Nav = nullptr;  // the geometry set's, not counted
    uint32_t m_TableId = kNoTable;
};
