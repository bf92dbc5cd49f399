// Writing the tile data block and converting it between byte orders.
#include "navbuild/zor_navtiledata.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "nav/zor_navgeom.h"
#include "nav/zor_navmeshtypes.h"
#include "navbuild/zor_navrcarea.h"
#include "navbuild/zor_navrclog.h"
#include "navbuild/zor_navrcmesh.h"
#include "navbuild/zor_navrcmeshdetail.h"

namespace {

// A polygon's vertex list ends at the first slot holding this value, so it can't serve as the
// index of a real vertex.
constexpr uint16_t kNullIdx = 0xFFFF;
// One byte holds two values, the area in the low six bits and the polygon type in the top two, so
// an area of 0x45 is stored as 0x05.
constexpr uint8_t kAreaMask = 0x3F;
constexpr uint8_t kOffMeshTypeBits = DT_POLYTYPE_OFFMESH << 6;
// Neighbour codes of a tile-border edge, by the side it faces.
constexpr uint16_t kPortalXMax = kNavExtLink | 0, kPortalZMax = kNavExtLink | 2;
// The sides use the even numbers of the same 0..7 scale as classifyOffMeshPoint; the odd ones are
// corners, which an edge can't face.
constexpr uint16_t kPortalXMin = kNavExtLink | 4, kPortalZMin = kNavExtLink | 6;
constexpr int kHeaderWords = 24;  // the reserved last word keeps its bytes

// The box of one polygon while the tree is built. The index i travels with the box because sorting
// reorders the items.
struct BVItem {
    uint16_t bmin[3];
    uint16_t bmax[3];
    int i;
};

// Compares lower bounds only; boxes with equal minima count as equal, and qsort may leave those in
// either order.
int compareItem(const void* va, const void* vb, int axis) {
    const BVItem* a = static_cast<const BVItem*>(va);
    const BVItem* b = static_cast<const BVItem*>(vb);
    if (a->bmin[axis] < b->bmin[axis]) return -1;
    if (a->bmin[axis] > b->bmin[axis]) return 1;
    return 0;
}
int compareItemX(const void* va, const void* vb) {
    return compareItem(va, vb, 0);
}
int compareItemY(const void* va, const void* vb) {
    return compareItem(va, vb, 1);
}
int compareItemZ(const void* va, const void* vb) {
    return compareItem(va, vb, 2);
}

// Needs imin < imax, since item imin seeds the box before the loop starts at the next one; imax is
// exclusive.
void calcExtends(const BVItem* items, int imin, int imax, uint16_t* bmin, uint16_t* bmax) {
    std::memcpy(bmin, items[imin].bmin, sizeof(items[imin].bmin));
    std::memcpy(bmax, items[imin].bmax, sizeof(items[imin].bmax));
    for (int i = imin + 1; i < imax; ++i) {
        for (int a = 0; a < 3; ++a) {
            bmin[a] = std::min(bmin[a], items[i].bmin[a]);
            bmax[a] = std::max(bmax[a], items[i].bmax[a]);
        }
    }
}

// Writes the nodes depth first, each parent ahead of its two halves. A range of n items takes 2n -
// 1 nodes, so 3 polygons take 5. The range must hold at least one item, because an empty one would
// never reach the leaf case that ends the recursion.
void subdivide(BVItem* items, int nitems, int imin, int imax, int& curNode, SDTBVNode* nodes) {
    const int inum = imax - imin;
    const int icur = curNode;
    // The reference stays valid through the recursive calls because nodes is a preallocated array
    // that doesn't move.
    SDTBVNode& node = nodes[curNode++];
    if (inum == 1) {
        std::memcpy(node.bmin, items[imin].bmin, sizeof(node.bmin));
        std::memcpy(node.bmax, items[imin].bmax, sizeof(node.bmax));
        node.i = items[imin].i;
        return;
    }
    calcExtends(items, imin, imax, node.bmin, node.bmax);
    const int ex = node.bmax[0] - node.bmin[0];
    const int ey = node.bmax[1] - node.bmin[1];
    const int ez = node.bmax[2] - node.bmin[2];
    int (*compare)(const void*, const void*) = compareItemZ;
    // Sorts along the longest side of the box. On a tie x wins over y and z, and y wins over z:
    // extents 4, 5, 5 sort on y, and 4, 4, 4 on x.
    if (ey > ex && ez <= ey) {
        compare = compareItemY;
    } else if (ey <= ex && ez <= ex) {
        compare = compareItemX;
    }
    std::qsort(items + imin, static_cast<size_t>(inum), sizeof(BVItem), compare);
    // With two or more items both halves are non-empty; five items split into two and three.
    const int isplit = imin + inum / 2;
    subdivide(items, nitems, imin, isplit, curNode, nodes);
    subdivide(items, nitems, isplit, imax, curNode, nodes);
    // Known only after both halves are written, when curNode has passed the whole subtree. The
    // magnitude is the number of nodes to step over to skip the subtree, so one with three leaves
    // gets -5. Leaves hold a polygon index of 0 or more, and the sign tells the two kinds apart.
    node.i = -(curNode - icur);
}

// Class of an off-mesh end point against the tile box on x and z: 0..7 for the side it
// lies beyond, kDTOffMeshInside inside.
uint8_t classifyOffMeshPoint(const float* pt, const float* bmin, const float* bmax) {
    // The box is half open: a point exactly on bmin is inside and one exactly on bmax is outside,
    // so a point on the border between two adjoining tiles belongs to one of them. Height is
    // ignored.
    constexpr uint8_t kXp = 1, kZp = 2, kXm = 4, kZm = 8;
    uint8_t outcode = 0;
    outcode |= pt[0] >= bmax[0] ? kXp : 0;
    outcode |= pt[2] >= bmax[2] ? kZp : 0;
    outcode |= pt[0] < bmin[0] ? kXm : 0;
    outcode |= pt[2] < bmin[2] ? kZm : 0;
    switch (outcode) {
        case kXp:
            return 0;
        case kXp | kZp:
            return 1;
        case kZp:
            return 2;
        case kXm | kZp:
            return 3;
        case kXm:
            return 4;
        case kXm | kZm:
            return 5;
        case kZm:
            return 6;
        case kXp | kZm:
            return 7;
        default:
            return kDTOffMeshInside;
    }
}

// The slot after vertex slot j of a polygon, wrapping at the first empty one.
int NextSlot(const uint16_t* p, int j, int nvp) {
    // The bound is tested first because slot nvp already belongs to the neighbour half of the
    // polygon's record.
    return (j + 1 >= nvp || p[j + 1] == kNullIdx) ? 0 : j + 1;
}

// The border a tile edge lies on: its neighbour code, or 0 for an inner edge.
uint16_t PortalCode(const uint16_t* va, const uint16_t* vb, int t) {
    // Both ends must lie on the same border line; an edge that merely touches a border with one
    // end is an inner edge. Callers check that the tile size is positive first, since with t = 0
    // the minimum border would pass for the maximum one.
    if (va[0] == t && vb[0] == t) return kPortalXMax;
    if (va[2] == t && vb[2] == t) return kPortalZMax;
    if (va[0] == 0 && vb[0] == 0) return kPortalXMin;
    if (va[2] == 0 && vb[2] == 0) return kPortalZMin;
    return 0;
}

// Truncates to the cell that holds the value: 3.0 with origin 1.0 and size 0.75 gives 2.67, stored
// as 2.
uint16_t Quantize(float v, float origin, float size) {
    return static_cast<uint16_t>(static_cast<int>((v - origin) / size));
}

void createBVTree(const SDTNavMeshCreateParams& params, SDTBVNode* nodes, BVItem* items) {
    const int nvp = params.nvp;
    for (int i = 0; i < params.polyCount; ++i) {
        BVItem& it = items[i];
        it.i = i;
        const uint16_t* p = &params.polys[i * nvp * 2];
        // The first vertex seeds the box, so the min and max below need no artificial start
        // values.
        for (int a = 0; a < 3; ++a) it.bmin[a] = it.bmax[a] = params.verts[p[0] * 3 + a];
        for (int j = 1; j < nvp && p[j] != kNullIdx; ++j) {
            for (int a = 0; a < 3; ++a) {
                it.bmin[a] = std::min(it.bmin[a], params.verts[p[j] * 3 + a]);
                it.bmax[a] = std::max(it.bmax[a], params.verts[p[j] * 3 + a]);
            }
        }
        const int vb = params.detailMeshes[i * 4];
        const int ndv = params.detailMeshes[i * 4 + 1];
        for (int k = vb + nvp; k < vb + ndv; ++k) {
            const float* v = &params.detailVerts[k * 3];
            const uint16_t q[3] = {Quantize(v[0], params.bmin[0], params.cs),
                                   Quantize(v[1], params.bmin[1], params.ch),
                                   Quantize(v[2], params.bmin[2], params.cs)};
            for (int a = 0; a < 3; ++a) {
                it.bmin[a] = std::min(it.bmin[a], q[a]);
                it.bmax[a] = std::max(it.bmax[a], q[a]);
            }
        }
        // Height is counted in steps of ch, x and z in steps of cs; this brings y to cs as well,
        // so that one scale serves all three axes. Rounding down below and up above means the box
        // can only grow: with cs 0.5 and ch 0.25, heights 5 to 7 become 2.5 to 3.5 and are stored
        // as 2 to 4.
        it.bmin[1] = static_cast<uint16_t>(std::floor(it.bmin[1] * params.ch / params.cs));
        it.bmax[1] = static_cast<uint16_t>(std::ceil(it.bmax[1] * params.ch / params.cs));
    }
    int curNode = 0;
    subdivide(items, params.polyCount, 0, params.polyCount, curNode, nodes);
}

// Hands out the next section and moves the cursor past it. Nothing in the block records where a
// section starts, so the writer and the byte-order conversion must take sections in the same order
// and with the same counts.
template <typename T>
T* TakeSection(unsigned char*& at, int count) {
    T* section = reinterpret_cast<T*>(at);
    at += sizeof(T) * static_cast<size_t>(count);
    return section;
}

// Its own inverse: a second call restores the value, so the same code converts in both directions.
template <typename T>
void Swap(T& v) {
    unsigned char* b = reinterpret_cast<unsigned char*>(&v);
    std::reverse(b, b + sizeof(T));
}

template <typename T>
void SwapAll(T* v, int n) {
    for (int i = 0; i < n; ++i) Swap(v[i]);
}

// Byte size of the block that a native-order header describes, or -1 for a negative count.
int64_t BlockSize(const SDTMeshHeader& h) {
    const int32_t counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                              h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // Entry for entry in the order of counts. The 12s are vertices of three 32-bit coordinates and
    // the 4 is the bytes of one detail triangle.
    const int64_t sizes[] = {12,
                             sizeof(SDTPoly),
                             sizeof(SDTLink),
                             sizeof(SDTPolyDetail),
                             12,
                             4,
                             sizeof(SDTBVNode),
                             sizeof(SDTOffMeshConnection)};
    // Summed in 64 bits so that large counts from an untried header can't wrap round to a small
    // size that would pass the caller's check.
    int64_t total = sizeof(SDTMeshHeader);
    for (int i = 0; i < 8; ++i) {
        if (counts[i] < 0) return -1;
        total += sizes[i] * counts[i];
    }
    return total;
}

}  // namespace

// Works in two rounds. The first classifies the off-mesh ends and counts links, vertices and
// polygons, which fixes the block's size; the second carves the zeroed block into sections and
// fills them. The outputs are assigned at the very end, so a failed call leaves them as they were.
bool SDTCreateNavMeshData(SDTNavMeshCreateParams* params, unsigned char** outData, int* outDataSize) {
    if (!params || !outData || !outDataSize) return false;
    const SDTNavMeshCreateParams& p = *params;
    if (p.nvp > kDTMaxVertsPerPoly || p.nvp < 1) return false;
    if (p.vertCount <= 0 || p.vertCount > kDTMaxTileVertices || !p.verts) return false;
    if (p.polyCount <= 0 || !p.polys || !p.polyFlags || !p.polyAreas) return false;
    if (!p.detailMeshes || !p.detailVerts || !p.detailTris || p.detailTriCount < 0) return false;
    if (p.offMeshConCount < 0) return false;
    if (p.offMeshConCount > 0 && (!p.offMeshConVerts || !p.offMeshConRad || !p.offMeshConFlags ||
                                  !p.offMeshConAreas || !p.offMeshConDir))
        return false;
    const int nvp = p.nvp;

    // Two classes per connection, start then end. With no connections this is a zero-length array,
    // whose pointer is still non-null, so the check below fails only when memory runs out.
    std::unique_ptr<uint8_t[]> offMeshConClass(new (std::nothrow)
                                                   uint8_t[static_cast<size_t>(p.offMeshConCount) * 2]);
    if (!offMeshConClass) return false;
    int storedOffMeshConCount = 0, offMeshConLinkCount = 0;
    for (int i = 0; i < p.offMeshConCount; ++i) {
        offMeshConClass[i * 2] = classifyOffMeshPoint(&p.offMeshConVerts[i * 6], p.bmin, p.bmax);
        offMeshConClass[i * 2 + 1] = classifyOffMeshPoint(&p.offMeshConVerts[i * 6 + 3], p.bmin, p.bmax);
        // A connection is stored by the tile that holds its start, but each end inside needs link
        // room. Start and end inside count as one stored and two links; an end alone inside counts
        // as no stored connection and one link.
        if (offMeshConClass[i * 2] == kDTOffMeshInside) {
            ++storedOffMeshConCount;
            ++offMeshConLinkCount;
        }
        if (offMeshConClass[i * 2 + 1] == kDTOffMeshInside) ++offMeshConLinkCount;
    }

    int edgeCount = 0, portalCount = 0, uniqueDetailVertCount = 0;
    for (int i = 0; i < p.polyCount; ++i) {
        const uint16_t* poly = &p.polys[i * 2 * nvp];
        int nv = 0;
        for (int j = 0; j < nvp && poly[j] != kNullIdx; ++j, ++nv) {
            ++edgeCount;
            if (p.tileSize > 0 &&
                PortalCode(&p.verts[poly[j] * 3], &p.verts[poly[NextSlot(poly, j, nvp)] * 3], p.tileSize))
                ++portalCount;
        }
        // The detail vertices begin with the polygon's own corners, which the block already has as
        // polygon vertices. Only the surplus is stored: 7 detail vertices on a quad count as 3.
        const int extra = p.detailMeshes[i * 4 + 1] - nv;
        if (extra < 0) return false;  // a detail mesh without the polygon's own corners
        uniqueDetailVertCount += extra;
    }
    // One link per polygon edge, two more per border edge and two per off-mesh end inside. Two
    // quads with 8 edges, 2 of them on a border, and one connection wholly inside give 8 + 4 + 4 =
    // 16.
    const int maxLinkCount = edgeCount + portalCount * 2 + offMeshConLinkCount * 2;
    const int totVertCount = p.vertCount + storedOffMeshConCount * 2;
    const int totPolyCount = p.polyCount + storedOffMeshConCount;
    const int bvNodeCount = p.polyCount * 2;

    // Must add up the same sections as the TakeSection calls below and BlockSize; a section
    // changed in one place has to change in all of them.
    const size_t dataSize = sizeof(SDTMeshHeader) + 12u * totVertCount + sizeof(SDTPoly) * totPolyCount +
                            sizeof(SDTLink) * maxLinkCount + sizeof(SDTPolyDetail) * p.polyCount +
                            12u * uniqueDetailVertCount + 4u * p.detailTriCount +
                            sizeof(SDTBVNode) * bvNodeCount +
                            sizeof(SDTOffMeshConnection) * storedOffMeshConCount;
    // The trailing parentheses zero the block, and later steps rely on it: vertex counts are built
    // by incrementing, and unused polygon slots and the link section are not written at all.
    unsigned char* data = new (std::nothrow) unsigned char[dataSize]();
    if (!data) return false;
    std::unique_ptr<BVItem[]> items(new (std::nothrow) BVItem[p.polyCount]);
    // The block is still a raw pointer here, so this exit has to free it by hand.
    if (!items) {
        delete[] data;
        return false;
    }

    unsigned char* at = data;
    SDTMeshHeader* header = TakeSection<SDTMeshHeader>(at, 1);
    int32_t* navVerts = TakeSection<int32_t>(at, totVertCount * 3);
    SDTPoly* navPolys = TakeSection<SDTPoly>(at, totPolyCount);
    // Only moves the cursor: the link section is reserved space that stays zero in the block.
    TakeSection<SDTLink>(at, maxLinkCount);
    SDTPolyDetail* navDMeshes = TakeSection<SDTPolyDetail>(at, p.polyCount);
    int32_t* navDVerts = TakeSection<int32_t>(at, uniqueDetailVertCount * 3);
    uint8_t* navDTris = TakeSection<uint8_t>(at, p.detailTriCount * 4);
    SDTBVNode* navBvtree = TakeSection<SDTBVNode>(at, bvNodeCount);
    SDTOffMeshConnection* offMeshCons = TakeSection<SDTOffMeshConnection>(at, storedOffMeshConCount);

    header->magic = kNavTileMagic;
    header->version = kNavTileVersion;
    header->x = p.tileX;
    header->y = p.tileY;
    header->userId = p.userId;
    header->polyCount = totPolyCount;
    header->vertCount = totVertCount;
    header->maxLinkCount = maxLinkCount;
    header->detailMeshCount = p.polyCount;
    header->detailVertCount = uniqueDetailVertCount;
    header->detailTriCount = p.detailTriCount;
    header->bvNodeCount = bvNodeCount;
    header->offMeshConCount = storedOffMeshConCount;
    header->offMeshBase = p.polyCount;
    header->walkableHeight = FtoI(p.walkableHeight);
    header->walkableRadius = FtoI(p.walkableRadius);
    header->walkableClimb = FtoI(p.walkableClimb);
    VcopyFtoI(header->bmin, p.bmin);
    VcopyFtoI(header->bmax, p.bmax);
    header->cellSize = FtoI(p.cs);

    for (int i = 0; i < p.vertCount; ++i) {
        const uint16_t* iv = &p.verts[i * 3];
        // Cells back to world coordinates, then to integer units. With cs 0.5, ch 0.25 and a tile
        // minimum of (100, 0, 200), vertex (10, 4, 6) becomes (105, 1, 203).
        const float v[3] = {iv[0] * p.cs + p.bmin[0], iv[1] * p.ch + p.bmin[1], iv[2] * p.cs + p.bmin[2]};
        VcopyFtoI(&navVerts[i * 3], v);
    }
    // Here and in the two later loops n counts the stored connections while i runs over all of
    // them. The three loops must skip by the same test, because stored connection n owns vertices
    // vertCount + 2n and the one after, polygon polyCount + n and connection record n.
    for (int i = 0, n = 0; i < p.offMeshConCount; ++i) {
        if (offMeshConClass[i * 2] != kDTOffMeshInside) continue;
        const float* linkv = &p.offMeshConVerts[i * 6];
        int32_t* v = &navVerts[(p.vertCount + n * 2) * 3];
        VcopyFtoI(v, linkv);
        VcopyFtoI(v + 3, linkv + 3);
        ++n;
    }

    for (int i = 0; i < p.polyCount; ++i) {
        const uint16_t* src = &p.polys[i * 2 * nvp];
        SDTPoly& poly = navPolys[i];
        poly.flags = p.polyFlags[i];
        poly.areaAndType = static_cast<uint8_t>(p.polyAreas[i] & kAreaMask);
        for (int j = 0; j < nvp && src[j] != kNullIdx; ++j) {
            poly.verts[j] = src[j];
            // Neighbours are stored one higher to free 0 for an edge without one: polygon 0
            // becomes 1, and 0xFFFF wraps to 0.
            poly.neis[j] = static_cast<uint16_t>(src[nvp + j] + 1);
            if (p.tileSize > 0) {
                const uint16_t code =
                    PortalCode(&p.verts[src[j] * 3], &p.verts[src[NextSlot(src, j, nvp)] * 3], p.tileSize);
                // The border code replaces the neighbour set just above, so this test has to come
                // second.
                if (code) poly.neis[j] = code;
            }
            ++poly.vertCount;
        }
    }
    for (int i = 0, n = 0; i < p.offMeshConCount; ++i) {
        if (offMeshConClass[i * 2] != kDTOffMeshInside) continue;
        SDTPoly& poly = navPolys[p.polyCount + n];
        poly.vertCount = 2;
        poly.verts[0] = static_cast<uint16_t>(p.vertCount + n * 2);
        poly.verts[1] = static_cast<uint16_t>(p.vertCount + n * 2 + 1);
        poly.flags = p.offMeshConFlags[i];
        poly.areaAndType = static_cast<uint8_t>((p.offMeshConAreas[i] & kAreaMask) | kOffMeshTypeBits);
        ++n;
    }

    // Running position in the packed detail vertices. It differs from the source's vertex base
    // because the corners are left out: after a quad with 7 detail vertices it has moved by 3, not
    // 7.
    int vbase = 0;
    for (int i = 0; i < p.polyCount; ++i) {
        SDTPolyDetail& dtl = navDMeshes[i];
        const int vb = p.detailMeshes[i * 4];
        const int ndv = p.detailMeshes[i * 4 + 1];
        // Read from the finished polygon, so the polygon loop must have run before this one.
        const int nv = navPolys[i].vertCount;
        dtl.vertBase = static_cast<uint16_t>(vbase);
        dtl.vertCount = static_cast<uint16_t>(ndv - nv);
        // Triangles are copied whole, so their base carries over unchanged. Their local indices
        // also stay valid: those below the corner count mean polygon corners, the rest the extra
        // vertices in their old order.
        dtl.triBase = p.detailMeshes[i * 4 + 2];
        dtl.triCount = p.detailMeshes[i * 4 + 3];
        for (int k = nv; k < ndv; ++k)
            VcopyFtoI(&navDVerts[(vbase + k - nv) * 3], &p.detailVerts[(vb + k) * 3]);
        vbase += ndv - nv;
    }
    std::memcpy(navDTris, p.detailTris, 4u * p.detailTriCount);

    createBVTree(p, navBvtree, items.get());

    for (int i = 0, n = 0; i < p.offMeshConCount; ++i) {
        if (offMeshConClass[i * 2] != kDTOffMeshInside) continue;
        SDTOffMeshConnection& con = offMeshCons[n];
        con.poly = static_cast<uint32_t>(p.polyCount + n);
        VcopyFtoI(con.pos, &p.offMeshConVerts[i * 6]);
        VcopyFtoI(con.pos + 3, &p.offMeshConVerts[i * 6 + 3]);
        con.rad = FtoI(p.offMeshConRad[i]);
        con.flags = p.offMeshConDir[i] ? 1 : 0;
        // The side the end point leaves by, 0 to 7, or kDTOffMeshInside when it lands in this same
        // tile.
        con.side = offMeshConClass[i * 2 + 1];
        ++n;
    }

    *outData = data;
    *outDataSize = static_cast<int>(dataSize);
    return true;
}

// Takes a header in either order, as the section conversion needs a native one. To bring a foreign
// block into this machine's order, call this first and then SDTNavMeshDataSwapEndian; to send a
// native block out, convert the sections first and the header last.
bool SDTNavMeshHeaderSwapEndian(unsigned char* data, int dataSize) {
    if (!data || dataSize < static_cast<int>(sizeof(SDTMeshHeader))) return false;
    SDTMeshHeader* header = reinterpret_cast<SDTMeshHeader*>(data);
    uint32_t swappedMagic = kNavTileMagic;
    int32_t swappedVersion = kNavTileVersion;
    Swap(swappedMagic);
    Swap(swappedVersion);
    const bool native = header->magic == kNavTileMagic && header->version == kNavTileVersion;
    const bool foreign = header->magic == swappedMagic && header->version == swappedVersion;
    if (!native && !foreign) return false;
    // The magic and version are reversed along with the rest, so a second call recognises the
    // block and turns it back.
    SwapAll(reinterpret_cast<uint32_t*>(data), kHeaderWords);
    return true;
}

bool SDTNavMeshDataSwapEndian(unsigned char* data, int dataSize) {
    if (!data || dataSize < static_cast<int>(sizeof(SDTMeshHeader))) return false;
    // A reference into the block itself: the counts steering the loops below are read from it
    // throughout, and the header is left untouched here.
    const SDTMeshHeader& h = *reinterpret_cast<const SDTMeshHeader*>(data);
    if (h.magic != kNavTileMagic || h.version != kNavTileVersion) return false;
    // Checked before the first write, so that a rejected block is returned unchanged and no
    // section reaches past the buffer.
    const int64_t need = BlockSize(h);
    if (need < 0 || need > dataSize) return false;

    unsigned char* at = data + sizeof(SDTMeshHeader);
    int32_t* verts = TakeSection<int32_t>(at, h.vertCount * 3);
    SDTPoly* polys = TakeSection<SDTPoly>(at, h.polyCount);
    // Passed over without conversion; the call is needed to bring the cursor to the sections
    // behind it. The detail triangles are skipped likewise, being single bytes.
    TakeSection<SDTLink>(at, h.maxLinkCount);
    SDTPolyDetail* detailMeshes = TakeSection<SDTPolyDetail>(at, h.detailMeshCount);
    int32_t* detailVerts = TakeSection<int32_t>(at, h.detailVertCount * 3);
    TakeSection<uint8_t>(at, h.detailTriCount * 4);
    SDTBVNode* bvTree = TakeSection<SDTBVNode>(at, h.bvNodeCount);
    SDTOffMeshConnection* offMeshCons = TakeSection<SDTOffMeshConnection>(at, h.offMeshConCount);

    SwapAll(verts, h.vertCount * 3);
    for (int i = 0; i < h.polyCount; ++i) {
        SDTPoly& p = polys[i];
        SwapAll(p.verts, kNavVertsPerPoly);
        SwapAll(p.neis, kNavVertsPerPoly);
        Swap(p.flags);
    }
    for (int i = 0; i < h.detailMeshCount; ++i) {
        SDTPolyDetail& d = detailMeshes[i];
        Swap(d.vertBase);
        Swap(d.vertCount);
        Swap(d.triBase);
        Swap(d.triCount);
    }
    SwapAll(detailVerts, h.detailVertCount * 3);
    for (int i = 0; i < h.bvNodeCount; ++i) {
        SDTBVNode& n = bvTree[i];
        SwapAll(n.bmin, 3);
        SwapAll(n.bmax, 3);
        Swap(n.i);
    }
    for (int i = 0; i < h.offMeshConCount; ++i) {
        SDTOffMeshConnection& c = offMeshCons[i];
        SwapAll(c.pos, 6);
        Swap(c.rad);
        Swap(c.poly);
    }
    return true;
}

// Changes pm in place, so it must run once per mesh: a second call would take the border off
// again. The pointers put into params refer to pm, dm and areas, which must outlive their use and
// not be resized. Cell sizes, tile size, walkable measures, off-mesh connections and the user id
// are left for the caller to set.
bool SDTTileParamsOf(SRCPolyMesh& pm, const SRCPolyMeshDetail& dm, int borderSize, int tx, int ty,
                     const float* tmin, const float* tmax, std::vector<uint8_t>& areas,
                     SDTNavMeshCreateParams& params) {
    const uint16_t border = static_cast<uint16_t>(borderSize);
    for (int i = 0; i < pm.nverts; ++i) {
        // Puts the tile's edge at cell 0, which PortalCode relies on to find border edges: with a
        // border of 5, a vertex at x = 5 moves to 0.
        pm.verts[i * 3] = static_cast<uint16_t>(pm.verts[i * 3] - border);
        pm.verts[i * 3 + 2] = static_cast<uint16_t>(pm.verts[i * 3 + 2] - border);
    }
    // Index 0xFFFF marks an empty slot, so a mesh must stay below that many vertices. The vertices
    // have already been moved when this fails.
    if (pm.nverts >= 0xFFFF) {
        SRCLogf(SRC_LOG_ERROR, "Too many vertices per tile %d (max: %d).", pm.nverts, 0xFFFF);
        return false;
    }
    areas.assign(static_cast<size_t>(pm.npolys), 0);
    for (int i = 0; i < pm.npolys; ++i) {
        // Must come before the two copies, so that flags and area byte both see the replaced
        // value. Flags keep all 16 bits while the byte keeps the low 8: area 0x0142 gives flags
        // 0x0142 and byte 0x42, of which the block writer keeps 0x02.
        if (pm.areas[i] == kSRCWalkableArea) pm.areas[i] = 0;
        pm.flags[i] = pm.areas[i];
        areas[i] = static_cast<uint8_t>(pm.areas[i]);
    }
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyFlags = pm.flags;
    params.polyAreas = areas.data();
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.detailMeshes = dm.meshes;
    params.detailVerts = dm.verts;
    params.detailVertsCount = dm.nverts;
    params.detailTris = dm.tris;
    params.detailTriCount = dm.ntris;
    params.tileX = tx;
    params.tileY = ty;
    std::copy(tmin, tmin + 3, params.bmin);
    std::copy(tmax, tmax + 3, params.bmax);
    return true;
}
