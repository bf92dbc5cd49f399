// Shape checks of a navigation object: which listed obstacle shapes a collision shape
// touches (dynamic collision objects layer by layer, with line checks that the touched
// cell is not behind a wall), and the top of a dynamic collision object above a point.
#include <algorithm>

#include "nav/zor_dcollision.h"
#include "nav/zor_navframe.h"
#include "nav/zor_navigation.h"
#include "nav/zor_navmesh.h"
#include "runtime/zor_logicmath.h"

namespace {

constexpr size_t kFullLayerCells = 300;  // above this a full box is tested as a whole
constexpr int32_t kColumnStep = 32;
constexpr int32_t kColumnCap = 1000;
constexpr int32_t kTopCap = 3000;
constexpr int32_t kQuarterTurn = 16384;

int32_t Extent(const SDCollision& o, int axis) {
    return o.boxMax[axis] - o.boxMin[axis];
}

}  // namespace

uint32_t SNavigation::ShapeCheckShape(const SNavBaseShape& shape, SDCollisionPar& par,
                                      SCollisionShapeOutPar& res, uint32_t mode, uint32_t /*unused*/,
                                      uint32_t /*unused*/) {
    if (!res.flags || par.count == 0) return 0;
    uint32_t result = 0;
    const uint32_t n = std::min<uint32_t>(par.count, kNavParShapes);
    for (uint32_t i = 0; i < n; ++i) {
        res.flags[i] = 0;
        const SNavCollisionShape* listed = par.shapes[i];
        if (!listed) continue;
        if (listed->kind != NAV_SHAPE_DCOLLISION) {
            if (g_MathUtility.ShapeIntersetShape(shape, *listed)) {
                res.flags[i] = 1;
                result = 1;
            }
            continue;
        }
        const SDCollision* object = SDTNavMesh::GetDCollision(static_cast<uint32_t>(listed->a));
        if (!object) continue;
        const uint64_t gridCells = uint64_t(object->dim[0]) * object->dim[1] * object->dim[2];
        const uint32_t layers = std::min<uint32_t>(object->layerCount, kDColMaxLayers);
        for (uint32_t l = 0; l < layers; ++l) {
            const std::vector<SCompressDCol>& cells = object->fastFind[l];
            if (cells.size() > kFullLayerCells && cells.size() == gridCells) {
                res.flags[i] |= FullLayerTouched(shape, *listed, *object) ? object->layerFlags[l] : 0;
                continue;
            }
            if (CellTouched(shape, *listed, *object, cells, mode)) {
                res.flags[i] |= object->layerFlags[l];
                result = 1;
            }
        }
    }
    return result;
}

bool SNavigation::FullLayerTouched(const SNavBaseShape& shape, const SNavBaseShape& listed,
                                   const SDCollision& object) const {
    if (shape.kind != NAV_SHAPE_BOX) return shape.BoxOverlaps(listed);
    SNavBaseShape grown = shape;
    const int32_t mean = (Extent(object, 0) + Extent(object, 1) + Extent(object, 2)) / 6;
    grown.a += mean;
    grown.b += mean;
    grown.c += mean;
    const int32_t height = std::min(listed.GetShapeHeight(), kColumnCap);
    for (int32_t k = 0; k <= height; k += kColumnStep) {
        const SLogicVectorBase p{listed.pos.x, listed.pos.y, listed.pos.z + k};
        if (g_MathUtility.PointIntersetShape(p, grown)) return true;
    }
    return false;
}

bool SNavigation::CellTouched(const SNavBaseShape& shape, const SNavBaseShape& listed,
                              const SDCollision& object, const std::vector<SCompressDCol>& cells,
                              uint32_t mode) {
    const int32_t size = object.brickSize, half = size / 2;
    for (const SCompressDCol& c : cells) {
        const int32_t local[3] = {half + object.boxMin[0] + c.x * size, half + object.boxMin[1] + c.y * size,
                                  half + object.boxMin[2] + c.z * size};
        // The object's second axis is its height, its third runs against logic y.
        int32_t wx = 0, wy = 0, wz = 0;
        g_MathUtility.TransDeltaLocalToWorld(local[0], -local[2], local[1], listed.angleZ + kQuarterTurn,
                                             listed.angleY, listed.angleX, wx, wy, wz);
        const SLogicVectorBase cell{listed.pos.x + wx, listed.pos.y + wy, listed.pos.z + wz};
        if (!g_MathUtility.PointIntersetShape(cell, shape)) continue;
        SDCollisionPar plain;
        SCollisionOutPar out;
        if (LineCheck({shape.pos.x, shape.pos.y, cell.z}, cell, plain, out, 3, kNavCheckStatic)) continue;
        if (mode != 0) {
            const int32_t from = mode == 2 ? shape.pos.z + shape.GetShapeHeight() : shape.pos.z;
            if (LineCheck({cell.x, cell.y, from}, cell, plain, out, 3, kNavCheckStatic)) continue;
        }
        return true;
    }
    return false;
}

SLogicVectorBase SNavigation::FindNoCollisionPos(const SLogicVectorBase& pos, SNavCollisionShape& shape) {
    if (shape.kind != NAV_SHAPE_DCOLLISION || !IsMeshReady()) return pos;
    const SDCollision* object = SDTNavMesh::GetDCollision(static_cast<uint32_t>(shape.a));
    if (!object) return pos;
    const int32_t height = std::min(Extent(*object, 1), kTopCap);
    const SNavFrame f(*m_Mesh);
    SDCollisionPar par;
    par.owner = &m_Probe;
    par.shapes[0] = &shape;
    par.count = 1;
    for (int32_t k = height; k > 0; k -= f.brick) {
        const SLogicVectorBase p{pos.x, pos.y, pos.z + k};
        m_Probe.pos = p;
        void* hit = nullptr;
        const uint32_t bx = static_cast<uint32_t>(p.x >> f.shift);
        const uint32_t by = static_cast<uint32_t>((int64_t{p.z} + f.brick) >> f.shift);
        const uint32_t bz = static_cast<uint32_t>((int64_t{f.max[2]} - f.min[2] - p.y) >> f.shift);
        if (m_Mesh->GetDynamicBrickFlag(bx, by, bz, par, hit, nullptr)) return p;
    }
    return pos;
}
