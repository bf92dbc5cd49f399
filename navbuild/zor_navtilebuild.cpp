// The tiled build driver of the editor engine: the tile and cube limits, the mesh build,
// the voxel pipeline of one tile and the removal of tiles.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "nav/zor_navgeom.h"
#include "nav/zor_navmesh.h"
#include "navbuild/zor_navchunkytrimesh.h"
#include "navbuild/zor_navcubeobstruct.h"
#include "navbuild/zor_naveditorhelper.h"
#include "navbuild/zor_navinputgeom.h"
#include "navbuild/zor_navrcarea.h"
#include "navbuild/zor_navrccontour.h"
#include "navbuild/zor_navrcfilter.h"
#include "navbuild/zor_navrcheightfield.h"
#include "navbuild/zor_navrcmesh.h"
#include "navbuild/zor_navrcmeshdetail.h"
#include "navbuild/zor_navrcregion.h"
#include "navbuild/zor_navtiledata.h"
#include "navbuild/zor_navwallvolume.h"

namespace {

// Size of the stack array that receives a tile's chunk indices, and the limit given to the chunk
// query.
constexpr int kMaxTileChunks = 512;
constexpr int32_t kSearchNodes = 16384;
constexpr int32_t kMaxTileBits = 18;
// Tile bits and polygon bits share this total, so a larger tile pool means fewer polygons in a
// tile: 18 tile bits leave 4 polygon bits, which is 16 polygons.
constexpr int32_t kRefBits = 22;  // tile and polygon bits of a reference
constexpr int32_t kMaxShift = 10;
constexpr int32_t kMaxBrickShift = 16;
constexpr int kMaxAreaCosts = 64;
constexpr int kMaxCubesPerAxis = 0x10000;  // cube positions are 16-bit
constexpr uint32_t kBuiltTileColour = 0xff4dcc00u;
constexpr uint32_t kRemovedTileColour = 0xffcc1900u;

// log2 of the smallest power of two not below v (0 for v of 1 or less).
int32_t Log2Ceil(uint32_t v) {
    // The bound of 31 keeps the shift within 32 bits. For 5 the loop passes 1, 2 and 4 and stops
    // at 8, giving 3.
    int32_t r = 0;
    while (r < 31 && (1u << r) < v) ++r;
    return r;
}

// Gives 8 for 5, 8 for 8 and 1 for 0. The input must not exceed 2 to the power 31, the largest
// power that fits.
uint32_t NextPow2(uint32_t v) {
    return 1u << Log2Ceil(v);
}

// The parameters within their ranges, without a message: for the grid queries.
bool InRange(const SNavMeshParameter& p) {
    std::string why;
    return SNavCheckParameters(p, why);
}

}  // namespace

// Turns the real-world agent sizes into cell counts and widens the tile's box by its border. The
// parameters must have been checked already, since cellSize and cellHeight are divisors here.
void SRCConfig::Fill(const SNavMeshParameter& par, const float* tileMin, const float* tileMax) {
    std::memset(this, 0, sizeof(*this));
    cs = par.cellSize;
    ch = par.cellHeight;
    tileSize = static_cast<int32_t>(par.tileSize);
    walkableSlopeAngle = par.agentMaxSlope;
    // Height and radius round up and climb rounds down, so that measuring in cells never makes the
    // agent smaller or more able than asked. With cells 0.3 high, a height of 2.0 becomes 7 cells
    // and a climb of 1.0 becomes 3.
    walkableHeight = static_cast<int32_t>(std::ceil(par.agentHeight / ch));
    walkableClimb = static_cast<int32_t>(std::floor(par.agentMaxClimb / ch));
    walkableRadius = static_cast<int32_t>(std::ceil(par.agentRadius / cs));
    // The border is wider than the erosion radius, so the erosion that starts at the field's outer
    // edge ends inside the border. A radius of 2 cells gives a border of 5, and a tile of 48 cells
    // then gets a field 58 cells wide.
    borderSize = walkableRadius + 3;
    width = height = tileSize + borderSize * 2;
    maxEdgeLen = static_cast<int32_t>(par.edgeMaxLen / par.cellSize);
    maxSimplificationError = par.edgeMaxError;
    // The parameters are edge lengths in cells while the region filter counts spans, hence the
    // squares: an edge of 8 becomes 64 spans.
    minRegionArea = static_cast<int32_t>(par.regionMinSize * par.regionMinSize);
    mergeRegionArea = static_cast<int32_t>(par.regionMergeSize * par.regionMergeSize);
    maxVertsPerPoly = static_cast<int32_t>(par.vertsPerPoly);
    // A sample distance below 0.9 cells becomes 0; larger ones are scaled from cells to real-world
    // units.
    detailSampleDist = par.detailSampleDist < 0.9f ? 0.0f : par.cellSize * par.detailSampleDist;
    detailSampleMaxError = par.cellHeight * par.detailSampleMaxError;
    const float widen = static_cast<float>(borderSize) * cs;
    for (int i = 0; i < 3; ++i) {
        bmin[i] = tileMin[i];
        bmax[i] = tileMax[i];
    }
    // Only x and z grow, by the same border that was added to width and height, so the cell counts
    // and the box keep describing the same area. The caller's own box stays unwidened and is what
    // the tile data is made with.
    bmin[0] -= widen;
    bmin[2] -= widen;
    bmax[0] += widen;
    bmax[2] += widen;
}

void SNavEditorHelper::Notify(const char* stage, unsigned int step, unsigned int steps) const {
    if (m_Notify) m_Notify(stage, step, steps);
}

// The chunky mesh is required as well as the mesh, so SetTile has to reach BuildChunkyTriMesh
// before it counts cubes.
bool SNavEditorHelper::HasBuildInput() const {
    if (m_Geom && m_Geom->GetMesh() && m_Geom->GetChunkyMesh()) return true;
    SRCLogf(SRC_LOG_ERROR, "buildNavigation: Input mesh is not specified.");
    return false;
}

// The logging counterpart of InRange, used where a refused build should tell the user why.
bool SNavEditorHelper::ParametersFit() const {
    std::string why;
    if (SNavCheckParameters(m_Par, why)) return true;
    SRCLogf(SRC_LOG_ERROR, "buildTiledNavigation: Bad parameter: %s.", why.c_str());
    return false;
}

// Stops at the first object with a coordinate out of range, so one call logs at most one message.
// It runs before coordinates are converted to integer units, where larger values would not fit.
bool SNavEditorHelper::InputFits() const {
    // Whether one of n coordinates of an input object lies beyond the integer units; logs it.
    auto far = [](const char* what, int index, const float* v, int n) {
        for (int i = 0; i < n; ++i) {
            // NaN fails this comparison and so is reported as out of range too.
            if (std::fabs(v[i]) <= kNavMaxRealCoord) continue;
            SRCLogf(SRC_LOG_ERROR, "buildTiledNavigation: %s %d has the coordinate %g (max: %g).", what,
                    index, static_cast<double>(v[i]), kNavMaxRealCoord);
            return true;
        }
        return false;
    };
    const SInputGeom& g = *m_Geom;
    if (const SRCMeshLoaderObj* mesh = g.GetMesh()) {
        for (int i = 0; i < mesh->getVertCount(); ++i)
            if (far("Vertex", i, &mesh->getVerts()[i * 3], 3)) return false;
    }
    for (int i = 0; i < g.GetConvexVolumeCount(); ++i) {
        const SConvexVolume& v = g.GetConvexVolumes()[i];
        const float heights[2] = {v.hmin, v.hmax};
        // The vertex count is clamped to the size limit of a volume before it is used, so a wrong
        // count cannot lead the loop past the points.
        if (far("Volume", i, v.verts, std::clamp(v.nverts, 0, kNavMaxVolumePoints) * 3) ||
            far("Volume", i, heights, 2))
            return false;
    }
    for (int i = 0; i < g.GetOffMeshConnectionCount(); ++i) {
        // A link has six coordinates, three for each end, and a radius of its own.
        if (far("Link", i, &g.GetOffMeshConnectionVerts()[i * 6], 6) ||
            far("Link", i, &g.GetOffMeshConnectionRads()[i], 1))
            return false;
    }
    for (size_t i = 0; i < g.GetLinkTriangles().size(); ++i) {
        const STriangles& t = g.GetLinkTriangles()[i];
        const int k = static_cast<int>(i);
        if (far("Link triangle", k, t.a, 3) || far("Link triangle", k, t.b, 3) ||
            far("Link triangle", k, t.c, 3))
            return false;
    }
    for (size_t i = 0; i < g.GetFindPathPoints().size(); ++i) {
        if (far("Find-path point", static_cast<int>(i), g.GetFindPathPoints()[i].pos, 3)) return false;
    }
    return true;
}

// Reads the box that SetTile has just set, so it must run after SetBox. It limits each axis by
// itself; the product of the axes is dealt with in SetTile and BuildNavmesh.
bool SNavEditorHelper::GridsFit() const {
    const float* lo = m_Geom->GetMeshBoundsMin();
    const float* hi = m_Geom->GetMeshBoundsMax();
    for (int i = 0; i < 3; ++i) {
        // Clip bounds that miss the mesh leave a minimum above the maximum. The negated test
        // catches that and NaN, while a flat box with equal ends passes.
        if (!(lo[i] <= hi[i])) {
            SRCLogf(SRC_LOG_ERROR, "buildTiledNavigation: The bounds leave nothing of the mesh's box.");
            return false;
        }
    }
    // Tiles per axis within the tile pool, cubes per axis within their 16-bit positions.
    const double tileSide = double{m_Par.tileSize} * m_Par.cellSize, cubeSide = CubeSide();
    // The quotients stay in double, so a huge box can be compared with the limits before TileGrid
    // and CubeGrid work in ints.
    const double tiles[2] = {(hi[0] - lo[0]) / tileSide, (hi[2] - lo[2]) / tileSide};
    const double cubes[3] = {(hi[0] - lo[0]) / cubeSide, (hi[1] - lo[1]) / cubeSide,
                             (hi[2] - lo[2]) / cubeSide};
    if (tiles[0] > kNavMaxTilePool || tiles[1] > kNavMaxTilePool || cubes[0] > kMaxCubesPerAxis ||
        cubes[1] > kMaxCubesPerAxis || cubes[2] > kMaxCubesPerAxis) {
        SRCLogf(SRC_LOG_ERROR,
                "buildTiledNavigation: The box needs %.0f x %.0f tiles and %.0f x %.0f x %.0f cubes "
                "(max: %d, %d an axis).",
                std::ceil(tiles[0]), std::ceil(tiles[1]), std::ceil(cubes[0]), std::ceil(cubes[1]),
                std::ceil(cubes[2]), kNavMaxTilePool, kMaxCubesPerAxis);
        return false;
    }
    return true;
}

bool SNavEditorHelper::TileGrid(int& tw, int& th) const {
    // Zeroed first, so that a caller that ignores the result loops over an empty grid when the
    // geometry is absent or a parameter is out of range.
    tw = th = 0;
    if (!m_Geom || !InRange(m_Par)) return false;
    const int32_t ts = static_cast<int32_t>(m_Par.tileSize);
    int gw = 0, gh = 0;
    SRCCalcGridSize(m_Geom->GetMeshBoundsMin(), m_Geom->GetMeshBoundsMax(), m_Par.cellSize, &gw, &gh);
    // Rounds up so that a partly covered tile counts as one: 100 cells with tiles of 48 give (100
    // + 47) / 48 = 3.
    tw = (gw + ts - 1) / ts;
    th = (gh + ts - 1) / ts;
    return true;
}

// Works like TileGrid, but on three axes and with the brick as the grid's cell, so cubeSize counts
// bricks along a cube's edge.
bool SNavEditorHelper::CubeGrid(int* counts) const {
    counts[0] = counts[1] = counts[2] = 0;
    if (!m_Geom || !InRange(m_Par)) return false;
    const int32_t cs = static_cast<int32_t>(m_Par.cubeSize);
    int g[3] = {0, 0, 0};
    SRCCalcGridSize(m_Geom->GetMeshBoundsMin(), m_Geom->GetMeshBoundsMax(), m_Par.brickSize, &g[0], &g[1],
                    &g[2]);
    for (int i = 0; i < 3; ++i) counts[i] = (g[i] + cs - 1) / cs;
    return true;
}

float SNavEditorHelper::TileSide() const {
    return m_Par.tileSize * m_Par.cellSize;
}

float SNavEditorHelper::CubeSide() const {
    return m_Par.brickSize * m_Par.cubeSize;
}

// Each edge is computed as the origin plus a whole number of sides, not by adding to the previous
// edge. The maximum of tile tx and the minimum of tile tx + 1 thus come from the same expression
// and match. The height is that of the whole box.
void SNavEditorHelper::TileBoxAt(int tx, int ty, float* bmin, float* bmax) const {
    const float* gmin = m_Geom->GetMeshBoundsMin();
    const float* gmax = m_Geom->GetMeshBoundsMax();
    const float side = TileSide();
    bmin[0] = gmin[0] + static_cast<float>(tx) * side;
    bmin[1] = gmin[1];
    bmin[2] = gmin[2] + static_cast<float>(ty) * side;
    bmax[0] = gmin[0] + static_cast<float>(tx + 1) * side;
    bmax[1] = gmax[1];
    bmax[2] = gmin[2] + static_cast<float>(ty + 1) * side;
}

// The position arrives in integer units and is converted first, because the box and the tile side
// are real-world lengths. The result is not compared with the grid's size.
void SNavEditorHelper::TileOf(const float* pos, int& tx, int& ty) const {
    float real[3];
    TansToRealWorl(real, pos);
    const float* gmin = m_Geom->GetMeshBoundsMin();
    tx = static_cast<int>((real[0] - gmin[0]) / TileSide());
    ty = static_cast<int>((real[2] - gmin[2]) / TileSide());
}

// Derives the pool sizes in an order that matters: parameters and coordinates are checked first,
// then the box is set and measured, then the chunky mesh is built, and only then can the cubes be
// counted. Without geometry the limits are zero and the call still succeeds.
bool SNavEditorHelper::SetTile() {
    if (!m_Geom) {
        m_MaxTiles = m_MaxPolysPerTile = m_MaxCubes = 0;
        return true;
    }
    if (!ParametersFit() || !InputFits()) return RefuseLimits();
    // The box is the mesh's bounds clipped by the parameter bounds.
    SRCMeshLoaderObj* mesh = m_Geom->GetMesh();
    if (mesh && mesh->getVertCount() > 0) {
        float bmin[3], bmax[3];
        SRCCalcBounds(mesh->getVerts(), mesh->getVertCount(), bmin, bmax);
        float lo[3], hi[3];
        for (int i = 0; i < 3; ++i) {
            // The parameter bounds are kept in integer units, so they are converted for the
            // comparison with the mesh and the result is converted back for SetBox. The higher
            // minimum wins: a mesh starting at -50 with a bound of -20 gives -20.
            lo[i] = TansRealWorTo(std::max(bmin[i], TansToRealWorl(m_Par.boundsMin[i])));
            hi[i] = TansRealWorTo(std::min(bmax[i], TansToRealWorl(m_Par.boundsMax[i])));
        }
        m_Geom->SetBox(lo, hi);
        if (!GridsFit()) return RefuseLimits();
    } else {
        m_Geom->SetBox(m_Par.boundsMin, m_Par.boundsMax);
    }
    if (!m_Geom->BuildChunkyTriMesh()) return true;
    int tw = 0, th = 0;
    TileGrid(tw, th);
    // One slot beyond the tiles: the runtime's references of the last slot of a full
    // power-of-two pool carry into the salt and lead nowhere. Counted in 64 bits: each axis
    // fits the pool, their product need not fit 32 bits.
    const uint64_t tiles = uint64_t(uint32_t(tw)) * uint32_t(th) + 1;
    // The 64-bit count is compared before it is cast down to 32 bits, so a product that does not
    // fit never reaches Log2Ceil.
    const int32_t bits = tiles > (uint64_t{1} << kMaxTileBits) ? kMaxTileBits : Log2Ceil(uint32_t(tiles));
    if (bits > kMaxTileBits - 1) {
        m_MaxTiles = 1u << kMaxTileBits;
        m_MaxPolysPerTile = 1u << (kRefBits - kMaxTileBits);
    } else {
        // For example, 10 by 10 tiles plus the spare slot make 101, which needs 7 bits: 128 tile
        // slots and 15 bits, or 32768, for polygons.
        m_MaxTiles = 1u << bits;
        m_MaxPolysPerTile = 1u << (kRefBits - bits);
    }
    // Counted last because CaculCubeNeed needs the chunky mesh. The power of two is at least 1,
    // even when no cube is needed.
    m_MaxCubes = NextPow2(CaculCubeNeed());
    return true;
}

// Zeroes the limits so that sizes from an earlier input do not outlive a refusal, and returns
// false for the caller to pass on.
bool SNavEditorHelper::RefuseLimits() {
    m_MaxTiles = m_MaxPolysPerTile = m_MaxCubes = 0;
    return false;
}

// Gathers the keys of the cubes that mesh triangles, accurate triangles and volumes touch. The set
// counts a cube once however many of them share it. The intermediate results of the last tile are
// dropped on the way.
uint32_t SNavEditorHelper::CaculCubeNeed() {
    if (!HasBuildInput() || !ParametersFit()) return 0;
    FreeIntermediateResults();
    const SRCMeshLoaderObj& mesh = *m_Geom->GetMesh();
    const float* bmin = m_Geom->GetMeshBoundsMin();
    const float* bmax = m_Geom->GetMeshBoundsMax();
    const float side = CubeSide();
    std::set<unsigned long long> keys;
    SCaculeCubeNumber(mesh.getVerts(), static_cast<unsigned int>(mesh.getVertCount()), mesh.getTris(),
                      static_cast<unsigned int>(mesh.getTriCount()), mesh.getFlags(), bmin, bmax, keys, side);
    // The accurate triangles (integer units) make cubes of their own.
    for (const STriangles& t : m_Geom->GetAccurateTris()) {
        float a[3], b[3], c[3];
        for (int i = 0; i < 3; ++i) {
            // Accurate triangles are stored in integer units, while the box and the cube side are
            // real-world lengths.
            a[i] = ItoF(static_cast<int32_t>(t.a[i]));
            b[i] = ItoF(static_cast<int32_t>(t.b[i]));
            c[i] = ItoF(static_cast<int32_t>(t.c[i]));
        }
        SCauleTotalCubes(a, b, c, bmin, bmax, side, keys);
    }
    AddVolumeCubes(keys);
    return static_cast<uint32_t>(keys.size());
}

void SNavEditorHelper::AddVolumeCubes(std::set<unsigned long long>& keys) const {
    // Without volumes the walk below is skipped; it visits the whole cube grid and tests each box
    // against the volumes.
    if (m_Geom->GetConvexVolumeCount() == 0) return;
    ForEachGridCube(
        [&](const int* c) {
            float box[6];
            CubeBoxAt(c, box);
            if (m_Geom->VolInsectBox(box, box + 3)) keys.insert(SNavCubeKey(c[0], c[1], c[2]));
        },
        [](int, int) {});
}

// Computes and checks the limits before it replaces the navigation mesh, so a refusal up to that
// point keeps the old one. A failure after the replacement leaves no usable mesh from before.
// Tiles that yield no data do not fail the build.
bool SNavEditorHelper::BuildNavmesh() {
    const SRCMeshLoaderObj* mesh = m_Geom ? m_Geom->GetMesh() : nullptr;
    if (!mesh || mesh->getVertCount() == 0 || mesh->getTriCount() == 0) {
        SRCLogf(SRC_LOG_ERROR, "buildTiledNavigation: No vertices and triangles.");
        return false;
    }
    if (!SetTile()) return false;
    // A grid that fits on each axis can still fail here, because this compares the totals after
    // rounding to a power of two.
    if (m_MaxTiles > static_cast<uint32_t>(kNavMaxTilePool) ||
        m_MaxCubes > static_cast<uint32_t>(kNavMaxCubePool)) {
        SRCLogf(SRC_LOG_ERROR, "buildTiledNavigation: %u tiles and %u cubes pass the pools (max: %d, %d).",
                m_MaxTiles, m_MaxCubes, kNavMaxTilePool, kNavMaxCubePool);
        return false;
    }
    // The block edge of a split save is the host's setting: the new mesh keeps it.
    const unsigned int blockEdge = GetTileFileSize();
    if (!ReplaceNavMesh()) {
        SRCLogf(SRC_LOG_ERROR, "buildTiledNavigation: Could not allocate navmesh.");
        return false;
    }
    if (blockEdge != 0) SetTileFileSize(blockEdge);
    SDTNavMeshParams p{};
    VcopyFtoI(p.bmin, m_Geom->GetMeshBoundsMin());
    VcopyFtoI(p.bmax, m_Geom->GetMeshBoundsMax());
    // The runtime mesh works in integer units, so the real-world side is converted.
    p.tileWidth = p.tileHeight = FtoI(TileSide());
    // The shift is that of the next power of two: a tile of 48 cells gives 6, standing for 64. The
    // cap bounds it for very large values.
    p.tileShift = std::min(Log2Ceil(static_cast<uint32_t>(m_Par.tileSize)), kMaxShift);
    p.cellShift = std::min(Log2Ceil(static_cast<uint32_t>(FtoI(m_Par.cellSize))), kMaxShift);
    p.maxTiles = static_cast<int32_t>(m_MaxTiles);
    p.maxPolys = static_cast<int32_t>(m_MaxPolysPerTile);
    p.maxNodes = kSearchNodes;
    p.maxCubes = static_cast<int32_t>(m_MaxCubes);
    // Brick and cube edges are rounded up to powers of two so that they can be expressed as
    // shifts. With 10 bricks to a cube and a brick of 100 units, c is 4 and b is 7, so a brick
    // spans 128 units and a cube 2048. The caps keep c + b at 26 or less, within an int32.
    const int32_t c = std::min(Log2Ceil(static_cast<uint32_t>(m_Par.cubeSize)), kMaxShift);
    const int32_t b = std::min(Log2Ceil(static_cast<uint32_t>(FtoI(m_Par.brickSize))), kMaxBrickShift);
    p.cubeSize = 1 << (c + b);
    p.brickSize = 1 << b;
    p.cubeBrickShift = c;
    p.brickShift = b;
    if (!m_NavMesh->Init(&p)) {
        SRCLogf(SRC_LOG_ERROR, "buildTiledNavigation: Could not init navmesh.");
        return false;
    }
    MakeSearchPools();
    // Costs set on the editor are copied into the new mesh, which knows nothing of them; entries
    // past the first 64 are ignored.
    for (size_t i = 0; i < m_AreaCost.size() && i < kMaxAreaCosts; ++i)
        m_NavMesh->SetAreaCost(static_cast<uint32_t>(i), m_AreaCost[i]);
    // The tiles are optional, but the cubes are built in either case.
    if (m_Par.buildAllTiles != 0) BuildAllTiles();
    BuildCubes();
    return true;
}

// Hands the accurate triangles to the mesh before the cubes are matched with them, then prepares
// cube after cube and finishes with the brick pass. Each step uses what the one before left in the
// mesh, so the order has to stay.
void SNavEditorHelper::BuildCubes() {
    static const char kStage[] = "Building Accurate triangles";
    Notify(kStage, 1, 100);
    m_NavMesh->ClearAccurateTri();
    m_Geom->TransAccTriToNav(m_NavMesh);
    m_NavMesh->BuildCubeInsectTri();
    const uint32_t n = static_cast<uint32_t>(std::max(m_NavMesh->GetMaxCubes(), 0));
    if (n > 0) {
        // The extra tenth keeps the progress short of full while the closing pass is still to
        // come: with 100 cubes the total is 110 and the loop's last report is 95.
        const uint32_t total = n + n / 10;
        m_NavMesh->BuildBeforeBrickFormAccTri(0);
        Notify(kStage, 0, total);
        for (uint32_t i = 1; i < n; ++i) {
            m_NavMesh->BuildBeforeBrickFormAccTri(i);
            if (i % 5 == 0) Notify(kStage, i, total);
        }
    }
    Notify(kStage, 90, 100);
    m_NavMesh->BuildBrickFormBefore();
    Notify(kStage, 100, 100);
}

// Takes ownership of data in either case: the mesh frees it once the tile is added, and this
// method frees it when adding fails. The caller must not use or free it afterwards. The old tile
// goes first, so a failed add leaves the position empty.
bool SNavEditorHelper::PlaceTile(int tx, int ty, unsigned char* data, int size) {
    RemoveTileAt(tx, ty);
    if (m_NavMesh->AddTile(data, size, kNavTileFreeData, 0)) return true;
    delete[] data;
    return false;
}

bool SNavEditorHelper::RemoveTileAt(int tx, int ty) {
    // A reference of 0 means that no tile stands there, so the method returns false for an empty
    // position as well as for a failed removal.
    const uint32_t ref = m_NavMesh->GetTileRefAt(tx, ty);
    // The mesh frees the blocks it owns (a loaded file's stay with its frames).
    return ref != 0 && m_NavMesh->RemoveTile(ref, nullptr, nullptr, 1) == 1;
}

// Builds the grid row by row and then removes the tiles the mesh reports as bad. A position that
// yields no data is passed over. The shared m_TileBox ends up holding the last tile's box.
bool SNavEditorHelper::BuildAllTiles() {
    if (!m_NavMesh || !m_NavMesh->IsInitialized() || !m_Geom) return false;
    int tw = 0, th = 0;
    TileGrid(tw, th);
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw; ++tx) {
            TileBoxAt(tx, ty, m_TileBox, m_TileBox + 3);
            int size = 0;
            unsigned char* data = BuildTileMesh(tx, ty, m_TileBox, m_TileBox + 3, size);
            if (data) PlaceTile(tx, ty, data, size);
        }
        Notify("Building", static_cast<unsigned int>(ty), static_cast<unsigned int>(th));
    }
    Notify("Building", 1, 1);
    int32_t x = 0, z = 0;
    // The check writes the position of a bad tile into x and z. Each further round has removed one
    // tile, so the loop ends.
    while (m_NavMesh->CheckNavMeshDate(x, z) != 1) {
        // A bad tile that cannot be removed at its position ends the check.
        if (!RemoveTileAt(x, z)) break;
        SRCLogf(SRC_LOG_PROGRESS, "Remove error  tile at X:%d,  Z:%d", x, z);
    }
    return true;
}

// Finds the tile under a position and records its box and colour for display. Both are set before
// the caller builds or removes anything, so they change even if that step then fails.
bool SNavEditorHelper::HighlightTileAt(const float* pos, uint32_t colour, int& tx, int& ty) {
    if (!HasMeshAndGeom() || !pos) return false;
    TileOf(pos, tx, ty);
    m_TileColour = colour;
    TileBoxAt(tx, ty, m_TileBox, m_TileBox + 3);
    return true;
}

// Rebuilds one tile. Unlike BuildAllTiles it only logs a bad tile and does not remove it, and the
// tile it reports may be another than the one just built.
bool SNavEditorHelper::BuildTile(const float* pos) {
    int tx = 0, ty = 0;
    if (!HighlightTileAt(pos, kBuiltTileColour, tx, ty)) return false;
    int size = 0;
    unsigned char* data = BuildTileMesh(tx, ty, m_TileBox, m_TileBox + 3, size);
    if (!data || !PlaceTile(tx, ty, data, size)) return false;
    int32_t x = 0, z = 0;
    if (m_NavMesh->CheckNavMeshDate(x, z) != 1)
        SRCLogf(SRC_LOG_PROGRESS, "There is an error in the tile at X:%d,Z:%d. please handle it", x, z);
    return true;
}

// Walks the grid given by the current box and parameters. Empty positions are no failure, so the
// result says only that there was a mesh to work on.
bool SNavEditorHelper::RemoveAllTiles() {
    if (!m_Geom || !m_NavMesh || !m_NavMesh->IsInitialized()) return false;
    int tw = 0, th = 0;
    TileGrid(tw, th);
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw; ++tx) RemoveTileAt(tx, ty);
    }
    return true;
}

bool SNavEditorHelper::RemoveTile(const float* pos) {
    int tx = 0, ty = 0;
    return HighlightTileAt(pos, kRemovedTileColour, tx, ty) && RemoveTileAt(tx, ty);
}

// Returns a block that the caller owns, normally passing it on to PlaceTile. Null means either a
// logged failure or a tile with nothing to walk on. The results of the previous tile are freed
// first.
unsigned char* SNavEditorHelper::BuildTileMesh(int tx, int ty, const float* bmin, const float* bmax,
                                               int& dataSize) {
    if (!HasBuildInput() || !ParametersFit()) return nullptr;
    FreeIntermediateResults();
    m_Cfg.Fill(m_Par, bmin, bmax);
    // Cleared before it is registered, so the stage times belong to this tile alone.
    m_BuildTimes = SRCBuildTimes{};
    SRCSetBuildTimes(&m_BuildTimes);
    const long long start = SRCGetPerformanceTimer();
    unsigned char* data = RunTilePipeline(tx, ty, bmin, bmax, dataSize);
    if (!data) return nullptr;
    // Size and total time are updated only on success; after a failed or empty tile they still
    // describe the last one that was built.
    m_TileMemUsageKiB = static_cast<float>(dataSize) / 1024.0f;
    m_TotalBuildTimeMs = static_cast<float>(SRCGetDeltaTimeUsec(start, SRCGetPerformanceTimer())) / 1000.0f;
    return data;
}

// Runs the voxel stages in sequence, each reading what the one before produced. The results live
// in members rather than locals, so an early return needs no cleanup here: the next
// FreeIntermediateResults drops them.
unsigned char* SNavEditorHelper::RunTilePipeline(int tx, int ty, const float* bmin, const float* bmax,
                                                 int& dataSize) {
    const SRCConfig& cfg = m_Cfg;
    const SRCMeshLoaderObj& mesh = *m_Geom->GetMesh();
    const SRCChunkyTriMesh& chunky = *m_Geom->GetChunkyMesh();
    const float* verts = mesh.getVerts();
    const int nverts = mesh.getVertCount();
    const unsigned int* triFlags = mesh.getFlags();

    // The nothrow form turns an exhausted memory into a null pointer, which is logged like any
    // other failed stage.
    m_Solid.reset(new (std::nothrow) SRCHeightfield);
    if (!m_Solid ||
        !SRCCreateHeightfield(*m_Solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        SRCLogf(SRC_LOG_ERROR, "buildNavigation: Could not create solid heightfield.");
        return nullptr;
    }
    const int maxChunkTris = chunky.maxTrisPerChunk;
    // Sized for the largest chunk and reused for each one; at least one element is allocated.
    m_TriAreas.reset(new (std::nothrow) uint8_t[maxChunkTris > 0 ? maxChunkTris : 1]);
    if (!m_TriAreas) {
        SRCLogf(SRC_LOG_ERROR, "buildNavigation: Out of memory 'triangleFlags' (%d).", maxChunkTris);
        return nullptr;
    }
    // The query takes the widened box, so triangles that touch only the border are rasterized too
    // and the tile's edge is built with knowledge of its surroundings.
    const float rmin[2] = {cfg.bmin[0], cfg.bmin[2]}, rmax[2] = {cfg.bmax[0], cfg.bmax[2]};
    int chunks[kMaxTileChunks];
    const int nchunks = SRCGetChunksInRect(&chunky, rmin, rmax, chunks, kMaxTileChunks);
    // No geometry over the tile is an ordinary case and ends without a message.
    if (nchunks == 0) return nullptr;
    m_TileTriCount = 0;
    for (int i = 0; i < nchunks; ++i) {
        const SRCChunkyTriMeshNode& node = chunky.nodes[chunks[i]];
        const int* tris = &chunky.tris[node.i * 3];
        m_TileTriCount += node.n;
        // The buffer is shared between chunks, so the areas left by the previous one are wiped
        // before the walkable triangles are marked.
        std::memset(m_TriAreas.get(), 0, static_cast<size_t>(node.n));
        SRCMarkWalkableTriangles(cfg.walkableSlopeAngle, verts, nverts, tris, node.n, m_TriAreas.get());
        SRCRasterizeTriangles(verts, nverts, tris, m_TriAreas.get(), node.n, *m_Solid, triFlags,
                              cfg.walkableClimb);
    }
    if (!m_KeepInterResults) m_TriAreas.reset();

    // This filter comes first because it can make a low obstacle walkable again; the ledge and
    // height filters then judge the spans it restored.
    SRCFilterLowHangingWalkableObstacles(cfg.walkableClimb, *m_Solid);
    SRCFilterLedgeSpans(cfg.walkableHeight, cfg.walkableClimb, *m_Solid);
    SRCFilterWalkableLowHeightSpans(cfg.walkableHeight, *m_Solid);
    const SConvexVolume* vols = m_Geom->GetConvexVolumes();
    // The volumes act on the solid heightfield, so this has to happen before the compact one is
    // built from it.
    for (int i = 0; i < m_Geom->GetConvexVolumeCount(); ++i)
        SRCDeleteConvexPolyArea(vols[i].verts, vols[i].nverts, vols[i].hmin, vols[i].hmax, *m_Solid);

    m_Chf.reset(new (std::nothrow) SRCCompactHeightfield);
    if (!m_Chf || !SRCBuildCompactHeightfield(cfg.walkableHeight, cfg.walkableClimb, 1, *m_Solid, *m_Chf)) {
        SRCLogf(SRC_LOG_ERROR, "buildNavigation: Could not build compact data.");
        return nullptr;
    }
    // The later stages read only the compact heightfield, so the solid one can go now unless the
    // results are to be kept.
    if (!m_KeepInterResults) m_Solid.reset();
    // Shrinks the walkable area by the agent's radius, so that the agent's centre can stay on the
    // mesh without its body meeting an obstacle.
    if (!SRCErodeArea(kSRCWalkableArea, cfg.walkableRadius, *m_Chf)) {
        SRCLogf(SRC_LOG_ERROR, "buildNavigation: Could not erode.");
        return nullptr;
    }
    // Goes through the same chunks again for triangles that yield a wall volume. The walls are
    // marked after the erosion, so their areas are not shrunk by it.
    std::vector<SConvexVolume> walls;
    for (int i = 0; i < nchunks; ++i) {
        const SRCChunkyTriMeshNode& node = chunky.nodes[chunks[i]];
        for (int k = 0; k < node.n; ++k) {
            const int* t = &chunky.tris[(node.i + k) * 3];
            SConvexVolume wall;
            if (SRCWallVolume(&verts[t[0] * 3], &verts[t[1] * 3], &verts[t[2] * 3], triFlags[t[0] / 3], wall))
                walls.push_back(wall);
        }
    }
    for (const SConvexVolume& w : walls)
        SRCMarkConvexPolyArea(w.verts, w.nverts, w.hmin, w.hmax, static_cast<uint16_t>(w.area), *m_Chf);

    // Comes after the last change of areas, since distances are measured to the borders between
    // areas, and before the regions, which grow from the farthest spans.
    if (!SRCBuildDistanceField(*m_Chf)) {
        SRCLogf(SRC_LOG_ERROR, "buildNavigation: Could not build distance field.");
        return nullptr;
    }
    if (!SRCBuildRegions(*m_Chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        SRCLogf(SRC_LOG_ERROR, "buildNavigation: Could not build regions.");
        return nullptr;
    }
    m_Cset.reset(new (std::nothrow) SRCContourSet);
    if (!m_Cset || !SRCBuildContours(*m_Chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *m_Cset)) {
        SRCLogf(SRC_LOG_ERROR, "buildNavigation: Could not create contours.");
        return nullptr;
    }
    // Without contours nothing walkable is left in the tile. Like the missing chunks above, this
    // ends without a message.
    if (m_Cset->nconts == 0) return nullptr;
    m_Pmesh.reset(new (std::nothrow) SRCPolyMesh);
    if (!m_Pmesh || !SRCBuildPolyMesh(*m_Cset, cfg.maxVertsPerPoly, *m_Pmesh)) {
        SRCLogf(SRC_LOG_ERROR, "buildNavigation: Could not triangulate contours.");
        return nullptr;
    }
    // The detail stage samples heights from the compact heightfield, which is why that field is
    // kept until here.
    m_Dmesh.reset(new (std::nothrow) SRCPolyMeshDetail);
    if (!m_Dmesh ||
        !SRCBuildPolyMeshDetail(*m_Pmesh, *m_Chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *m_Dmesh)) {
        SRCLogf(SRC_LOG_ERROR, "buildNavigation: Could build polymesh detail.");
        return nullptr;
    }
    // The polygon and detail meshes stay in any case, as MakeTileData reads them next.
    if (!m_KeepInterResults) {
        m_Chf.reset();
        m_Cset.reset();
    }
    // Passes the tile's own bounds, not the widened ones in the configuration.
    return MakeTileData(tx, ty, bmin, bmax, dataSize);
}

unsigned char* SNavEditorHelper::MakeTileData(int tx, int ty, const float* bmin, const float* bmax,
                                              int& dataSize) {
    std::vector<uint8_t> areas;
    SDTNavMeshCreateParams params;
    if (!SDTTileParamsOf(*m_Pmesh, *m_Dmesh, m_Cfg.borderSize, tx, ty, bmin, bmax, areas, params))
        return nullptr;
    // The geometry's whole link list goes in for each tile, by pointer and without a copy, so the
    // geometry must stay unchanged until the data is created.
    params.offMeshConVerts = m_Geom->GetOffMeshConnectionVerts();
    params.offMeshConRad = m_Geom->GetOffMeshConnectionRads();
    params.offMeshConFlags = m_Geom->GetOffMeshConnectionFlags();
    params.offMeshConAreas = m_Geom->GetOffMeshConnectionAreas();
    params.offMeshConDir = m_Geom->GetOffMeshConnectionDirs();
    params.offMeshConCount = m_Geom->GetOffMeshConnectionCount();
    // These are the real-world agent sizes, not the rounded cell counts of the configuration.
    params.walkableHeight = m_Par.agentHeight;
    params.walkableRadius = m_Par.agentRadius;
    params.walkableClimb = m_Par.agentMaxClimb;
    params.cs = m_Cfg.cs;
    params.ch = m_Cfg.ch;
    params.tileSize = m_Cfg.tileSize;
    unsigned char* data = nullptr;
    if (!SDTCreateNavMeshData(&params, &data, &dataSize)) {
        SRCLogf(SRC_LOG_ERROR, "Could not build navmesh data.");
        return nullptr;
    }
    return data;
}

// The old geometry and navigation mesh are gone before the load is tried, so a failed load does
// not bring them back.
bool SNavEditorHelper::LoadMesh(const float* verts, int nverts, const unsigned int* tris, int ntris) {
    return StartOverWithGeom() && m_Geom->LoadMesh(verts, nverts, tris, ntris);
}

bool SNavEditorHelper::LoadMesh(const char* path) {
    return StartOverWithGeom() && m_Geom->LoadMesh(path);
}

// The navigation mesh is dropped along with the geometry it was built from. If the allocation
// fails, m_Geom is null, a state that the build and removal methods test for.
bool SNavEditorHelper::StartOverWithGeom() {
    FreeIntermediateResults();
    DropNavMesh();
    m_Geom.reset(new (std::nothrow) SInputGeom);
    return m_Geom != nullptr;
}

// Afterwards the editor has no geometry, so building needs a new mesh to be loaded first.
void SNavEditorHelper::UnInit() {
    FreeIntermediateResults();
    DropNavMesh();
    m_Geom.reset();
}
