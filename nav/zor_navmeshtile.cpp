// Adding and removing tiles and cubes, the links between polygons, the tile state block,
// and the per-tile polygon lookups that linking needs.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "nav/zor_navgeom.h"
#include "nav/zor_navmesh.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_logicint.h"

using namespace zor_logicint;

namespace {

// Caps how many polygons of one neighbour tile a single border edge can link to, and sizes the nei
// and neia buffers in connectExtLinks.
constexpr int32_t kMaxConnecting = 4;
// Upper limit on candidates in one nearest-polygon search. Polygons that the query would find
// after the first 128 are not compared.
constexpr int32_t kNearestQuery = 128;

// Byte size of the block that the header describes, or -1 for a negative count.
int64_t BlockSizeOf(const SDTMeshHeader& h) {
    const int32_t counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                              h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // Bytes per element, paired by index with counts above. They have to agree with the strides in
    // LayOut, because AddTile accepts a block on this sum and LayOut then cuts it up.
    const int64_t sizes[] = {12, 32, 12, 8, 12, 4, 16, 36};
    // The sum is 64-bit, so even a count near 2^31 times 36 bytes cannot overflow before AddTile
    // compares it with dataSize.
    int64_t total = sizeof(SDTMeshHeader);
    for (int i = 0; i < 8; ++i) {
        if (counts[i] < 0) return -1;
        total += sizes[i] * counts[i];
    }
    return total;
}

// Points the tile's array pointers into its block, in the stored order.
void LayOut(SDTMeshTile& t, uint8_t* data) {
    const SDTMeshHeader& h = *reinterpret_cast<SDTMeshHeader*>(data);
    uint8_t* p = data + sizeof(SDTMeshHeader);
    // Hands out the next run of bytes and moves p past it, so the order of the calls below is the
    // layout of the block. Swapping two calls would shift both arrays.
    auto take = [&p](size_t bytes) {
        uint8_t* at = p;
        p += bytes;
        return at;
    };
    t.verts = reinterpret_cast<int32_t*>(take(12u * h.vertCount));
    t.polys = reinterpret_cast<SDTPoly*>(take(sizeof(SDTPoly) * h.polyCount));
    t.links = reinterpret_cast<SDTLink*>(take(sizeof(SDTLink) * h.maxLinkCount));
    t.detailMeshes = reinterpret_cast<SDTPolyDetail*>(take(sizeof(SDTPolyDetail) * h.detailMeshCount));
    t.detailVerts = reinterpret_cast<int32_t*>(take(12u * h.detailVertCount));
    t.detailTris = take(4u * h.detailTriCount);
    t.bvTree = reinterpret_cast<SDTBVNode*>(take(sizeof(SDTBVNode) * h.bvNodeCount));
    t.offMeshCons =
        reinterpret_cast<SDTOffMeshConnection*>(take(sizeof(SDTOffMeshConnection) * h.offMeshConCount));
}

// Every index that linking and the queries follow stays inside the tile's arrays.
bool IndicesFit(const SDTMeshTile& t) {
    const SDTMeshHeader& h = *t.header;
    for (int32_t i = 0; i < h.polyCount; ++i) {
        const SDTPoly& p = t.polys[i];
        // Checked before the corner loop, which would otherwise run past the polygon's fixed verts
        // and neis arrays.
        if (p.vertCount > kNavVertsPerPoly) return false;
        for (int k = 0; k < p.vertCount; ++k) {
            if (p.verts[k] >= h.vertCount) return false;
            const uint16_t code = p.neis[k];
            // An inner neighbour is stored as polygon index plus one, with 0 for none, so a code
            // equal to polyCount is still valid: with 10 polygons, code 10 means polygon 9. Codes
            // with kNavExtLink name a border side instead and are not indices.
            if (!(code & kNavExtLink) && code > h.polyCount) return false;
        }
        // There may be fewer detail meshes than polygons; ClosestOnDetail makes the same test
        // before it reads one.
        if (i < h.detailMeshCount) {
            const SDTPolyDetail& d = t.detailMeshes[i];
            if (d.vertBase + d.vertCount > h.detailVertCount || d.triBase + d.triCount > h.detailTriCount)
                return false;
            for (int k = 0; k < d.triCount; ++k) {
                const uint8_t* tri = &t.detailTris[(d.triBase + k) * 4];
                for (int v = 0; v < 3; ++v) {
                    // Values below the polygon's vertCount mean its own corners, higher ones count
                    // on into the detail vertices. With 5 corners and vertBase 20, value 7 is
                    // detail vertex 22.
                    if (tri[v] >= p.vertCount && d.vertBase + tri[v] - p.vertCount >= h.detailVertCount)
                        return false;
                }
            }
        }
    }
    // A leaf names a polygon; an inner node's escape skips its subtree and must land
    // inside the tree or just past its end, where the walk stops.
    for (int32_t i = 0; i < h.bvNodeCount; ++i) {
        const int32_t v = t.bvTree[i].i;
        if (v >= h.polyCount) return false;
        // In a tree of 10 nodes, node 3 may hold -7, which lands on 10 and ends the walk, but not
        // -8. The value is widened before negation because the lowest 32-bit integer has no
        // positive counterpart.
        if (v < 0 && -int64_t{v} > int64_t{h.bvNodeCount} - i) return false;
    }
    for (int32_t i = 0; i < h.offMeshConCount; ++i) {
        const uint32_t poly = t.offMeshCons[i].poly;
        // Linking writes the landing points of a connection into vertices 0 and 1 of its polygon,
        // so that polygon needs at least two.
        if (poly >= static_cast<uint32_t>(h.polyCount) || t.polys[poly].vertCount < 2) return false;
    }
    return true;
}

// Border fraction of v along lo..hi, 0..255.
uint8_t BorderFraction(int32_t v, int32_t lo, int32_t hi) {
    // Subtracts in 64 bits, since two 32-bit coordinates can lie further apart than an int32_t can
    // hold.
    const float num = static_cast<float>(int64_t{v} - lo);
    const float den = static_cast<float>(int64_t{hi} - lo);
    // An edge without length along this axis would divide by zero, so the result is just 255 above
    // the point and 0 at or below it.
    if (den == 0.0f) return num > 0.0f ? 255 : 0;
    const float f = num / den;
    if (f < 0.0f) return 0;
    if (f > 1.0f) return 255;
    // Truncates rather than rounds: v = 25 on 0..100 gives 63.75, stored as 63.
    return static_cast<uint8_t>(static_cast<int32_t>(f * 255.0f));
}

// Squared distance in x and z only. Height is left out, so the off-mesh radius checks that use it
// compare against a circle on the ground plane.
int32_t PlanarDistSq32(const int32_t* a, const int32_t* b) {
    const int32_t dx = Sub32(a[0], b[0]);
    const int32_t dz = Sub32(a[2], b[2]);
    return Add32(Mul32(dx, dx), Mul32(dz, dz));
}

// The point of polygon i's detail triangles closest to pos: each triangle's squared distance
// as a 32-bit value (wrapping beyond 46340 units) is compared as Dist, and the first strictly
// below the best found before it (0x7FFFFFFF at first) wins. closest is untouched without triangles.
template <typename Dist>
void ClosestOnDetail(const SDTMeshTile* tile, uint32_t i, const int32_t* pos, int32_t* closest) {
    if (!tile || !tile->header || i >= static_cast<uint32_t>(tile->header->detailMeshCount)) return;
    const SDTPoly& poly = tile->polys[i];
    const SDTPolyDetail& d = tile->detailMeshes[i];
    // The type decides how a wrapped distance ranks. With the top bit set it is negative as
    // int32_t and beats a positive best, while as uint32_t it exceeds 0x7FFFFFFF and can never
    // win.
    Dist best = 0x7FFFFFFF;
    for (int k = 0; k < d.triCount; ++k) {
        const uint8_t* t = &tile->detailTris[(d.triBase + k) * 4];
        int32_t pt[3];
        IClosestPtPointTriangle(pt, pos, SNavDetailVert(*tile, poly, d, t[0]),
                                SNavDetailVert(*tile, poly, d, t[1]), SNavDetailVert(*tile, poly, d, t[2]));
        const int32_t dx = Sub32(pt[0], pos[0]), dy = Sub32(pt[1], pos[1]), dz = Sub32(pt[2], pos[2]);
        const Dist dist = static_cast<Dist>(Add32(Add32(Mul32(dx, dx), Mul32(dy, dy)), Mul32(dz, dz)));
        if (dist < best) {
            best = dist;
            std::memcpy(closest, pt, sizeof(pt));
        }
    }
}

}  // namespace

// Pops the head of the tile's free link list, or returns kNavNullLink when it is empty. The link
// then belongs to no list until PushLink attaches it, and its fields keep their earlier values.
uint32_t SDTNavMesh::AllocLink(SDTMeshTile* tile) {
    const uint32_t i = tile->linksFreeList;
    if (i == kNavNullLink) return kNavNullLink;
    tile->linksFreeList = tile->links[i].next;
    return i;
}

// Puts a new link at the head of polygon ip's list; silently none when the link area is full.
static void PushLink(SDTMeshTile* tile, uint32_t link, uint32_t ip, uint32_t ref, uint8_t edge, uint8_t side,
                     uint8_t bmin, uint8_t bmax) {
    if (link == kNavNullLink) return;
    SDTLink& l = tile->links[link];
    l.ref = ref;
    l.edge = edge;
    l.side = side;
    l.bmin = bmin;
    l.bmax = bmax;
    // Inserting at the head means a polygon's list runs from the newest link to the oldest;
    // connectIntLinks walks its edges backwards for this reason.
    l.next = tile->polys[ip].firstLink;
    tile->polys[ip].firstLink = link;
}

// Installs a tile block and links it to itself and its neighbours, returning the new reference or
// 0. The block is not copied: the tile's arrays point into it, and linking writes to its links,
// polygons and vertices. It must therefore stay writable and allocated until RemoveTile. A nonzero
// lastRef asks for the same slot and salt as before, so that old references to the tile work
// again.
uint32_t SDTNavMesh::AddTile(uint8_t* data, int32_t dataSize, int32_t flags, uint32_t lastRef) {
    if (!m_Initialized || !data || dataSize < static_cast<int32_t>(sizeof(SDTMeshHeader))) return 0;
    SDTMeshHeader* header = reinterpret_cast<SDTMeshHeader*>(data);
    if (header->magic != kNavTileMagic || header->version > kNavTileVersion) return 0;
    const int64_t need = BlockSizeOf(*header);
    // A block larger than its header requires is accepted; a shorter one would let the arrays run
    // past its end.
    if (need < 0 || need > dataSize) return 0;
    // The grid position and its eight neighbours stay within 32 bits.
    if (std::abs(int64_t{header->x}) > kNavMaxTileCoord || std::abs(int64_t{header->y}) > kNavMaxTileCoord)
        return 0;
    // A grid position holds one tile at a time, so the old one has to be removed first.
    if (GetTileAt(header->x, header->y)) return 0;
    DropPortalTable();  // the links change

    // The arrays are laid out and checked on a local tile, so a rejected block has not yet taken a
    // slot or touched the free list.
    SDTMeshTile probe{};
    probe.header = header;
    LayOut(probe, data);
    if (!IndicesFit(probe)) return 0;

    SDTMeshTile* tile = nullptr;
    if (lastRef) {
        const uint32_t it = DecodePolyIdTile(lastRef);
        if (it >= static_cast<uint32_t>(m_MaxTiles)) return 0;
        SDTMeshTile* prev = nullptr;
        // Only a free slot can be claimed. If the wanted one is in use, it is not on this list and
        // the call returns 0 instead of choosing another. prev is kept to unlink a slot from the
        // middle.
        for (SDTMeshTile* t = m_NextFree; t; prev = t, t = t->next) {
            if (t == &m_Tiles[it]) {
                tile = t;
                break;
            }
        }
        if (!tile) return 0;
        (prev ? prev->next : m_NextFree) = tile->next;
        // RemoveTile raised the salt, which this undoes: a tile removed with salt 3 left its slot
        // at 4, and adding it back with its old reference makes it 3 again.
        tile->salt = DecodePolyIdSalt(lastRef);
    } else {
        tile = m_NextFree;
        if (!tile) return 0;
        m_NextFree = tile->next;
    }

    const uint32_t h = SNavTileHash(header->x, header->y, m_TileLutMask);
    // Saved because assigning probe overwrites the whole slot, including the salt that the tile's
    // references are built from.
    const uint32_t salt = tile->salt;
    *tile = probe;
    tile->salt = salt;
    tile->next = m_PosLookup[h];
    m_PosLookup[h] = tile;
    tile->linksFreeList = header->maxLinkCount > 0 ? 0 : kNavNullLink;
    // Chains all links into the free list, whatever the block held there: three links become 0, 1,
    // 2, then kNavNullLink.
    for (int32_t i = 0; i < header->maxLinkCount; ++i) {
        tile->links[i].next = i + 1 < header->maxLinkCount ? static_cast<uint32_t>(i + 1) : kNavNullLink;
    }
    tile->flags = flags;
    tile->data = data;
    tile->dataSize = dataSize;

    // Has to come first. It resets firstLink of every polygon, which would drop links already
    // added by the other steps.
    connectIntLinks(tile);
    connectIntOffMeshLinks(tile);
    for (int32_t s = 0; s < 8; ++s) {
        SDTMeshTile* nei = getNeighbourTileAt(header->x, header->y, s);
        if (!nei) continue;
        // The same border seen from the other tile: side 1 here is side 5 there, and side 6 is
        // side 2.
        const int32_t back = (s + 4) & 7;
        // Each tile stores only its own outgoing links, so both directions are built, for border
        // edges and then for off-mesh connections.
        connectExtLinks(tile, nei, s);
        connectExtLinks(nei, tile, back);
        connectExtOffMeshLinks(tile, nei, s);
        connectExtOffMeshLinks(nei, tile, back);
    }
    return GetTileRef(tile);
}

void SDTNavMesh::connectIntLinks(SDTMeshTile* tile) {
    const uint32_t base = GetTilePolyRefBase(tile);
    for (int32_t i = 0; i < tile->header->polyCount; ++i) {
        SDTPoly& poly = tile->polys[i];
        // Done before the off-mesh test, so those polygons also start with an empty list for the
        // connection links added later.
        poly.firstLink = kNavNullLink;
        if (poly.GetType() == DT_POLYTYPE_OFFMESH) continue;
        // Runs from the last edge to the first because PushLink inserts at the head; the finished
        // list is then in rising edge order.
        for (int32_t j = poly.vertCount - 1; j >= 0; --j) {
            const uint16_t code = poly.neis[j];
            if (code == 0 || (code & kNavExtLink)) continue;
            PushLink(tile, AllocLink(tile), i, base | (code - 1u), static_cast<uint8_t>(j), kNavInnerSide, 0,
                     0);
        }
    }
}

// Ties each off-mesh connection to the ground polygons of its own tile. The start is tried for all
// connections, the end only if it lies in this tile. An end that finds no polygon within reach
// simply gets no link.
void SDTNavMesh::connectIntOffMeshLinks(SDTMeshTile* tile) {
    const uint32_t base = GetTilePolyRefBase(tile);
    for (int32_t i = 0; i < tile->header->offMeshConCount; ++i) {
        const SDTOffMeshConnection& con = tile->offMeshCons[i];
        SDTPoly& poly = tile->polys[con.poly];
        // Half sizes of the search box: the connection's radius across, the walkable climb up and
        // down.
        const int32_t ext[3] = {con.rad, tile->header->walkableClimb, con.rad};
        for (int32_t j = 0; j < 2; ++j) {
            // Ends that land in a neighbour tile are left to connectExtOffMeshLinks.
            if (j == 1 && con.side != kNavInnerSide) break;
            const int32_t* end = &con.pos[j * 3];
            int32_t point[3];
            const uint32_t nearest = IfindNearestPolyInTile(tile, end, ext, 0, point);
            if (!nearest) continue;
            // The box reaches further at its corners than the radius does. With radius 10, a point
            // 8 off in both x and z is inside the box, but 128 is more than 100, so it is refused.
            if (PlanarDistSq32(point, end) > Mul32(con.rad, con.rad)) continue;
            // Moves the connection's vertex onto the surface found. This changes the tile's block
            // itself.
            std::memcpy(&tile->verts[poly.verts[j] * 3], point, sizeof(point));
            PushLink(tile, AllocLink(tile), con.poly, nearest, static_cast<uint8_t>(j), kNavInnerSide, 0, 0);
            // The ground polygon at the start always gets a link into the connection. At the end
            // it gets one only if bit 0 of flags is set, which makes the connection usable in both
            // directions.
            if (j == 0 || (con.flags & 1)) {
                PushLink(tile, AllocLink(tile), DecodePolyIdPoly(nearest), base | con.poly, 0, kNavInnerSide,
                         0, 0);
            }
        }
    }
}

// Finds the polygons of tile with a border edge on side that overlaps the edge va..vb. con
// receives their references and conarea a low and high pair for each, measured along the border.
// The side is the one seen from tile, so connectExtLinks passes the opposite of its own.
int32_t SDTNavMesh::IfindConnectingPolys(const int32_t* va, const int32_t* vb, const SDTMeshTile* tile,
                                         int32_t side, uint32_t* con, int32_t* conarea,
                                         int32_t maxcon) const {
    if (!tile) return 0;
    const int32_t climb = tile->header->walkableClimb;
    int32_t amin[2] = {0, 0}, amax[2] = {0, 0};
    IcalcRect(va, vb, amin, amax, side, 1, climb);
    const uint16_t code = static_cast<uint16_t>(kNavExtLink | side);
    const uint32_t base = GetTilePolyRefBase(tile);
    int32_t n = 0;
    for (int32_t i = 0; i < tile->header->polyCount; ++i) {
        const SDTPoly& poly = tile->polys[i];
        for (int32_t j = 0; j < poly.vertCount; ++j) {
            if (poly.neis[j] != code) continue;
            const int32_t* pa = &tile->verts[poly.verts[j] * 3];
            const int32_t* pb = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
            int32_t bmin[2] = {0, 0}, bmax[2] = {0, 0};
            IcalcRect(pa, pb, bmin, bmax, side, 1, climb);
            // Both ranges must meet, along the border and in the second coordinate. Ranges that
            // only touch count as overlapping.
            const bool overlap =
                amin[0] <= bmax[0] && amax[0] >= bmin[0] && amin[1] <= bmax[1] && amax[1] >= bmin[1];
            if (!overlap) continue;
            // Once the output is full, further matches are dropped without notice, and the result
            // never exceeds maxcon.
            if (n < maxcon) {
                // Keeps the shared part of the two ranges: 0..100 and 60..160 give 60..100.
                conarea[n * 2] = std::max(amin[0], bmin[0]);
                conarea[n * 2 + 1] = std::min(amax[0], bmax[0]);
                con[n] = base | static_cast<uint32_t>(i);
                ++n;
            }
            // Leaves the edge loop after the first overlapping edge, so a polygon is reported at
            // most once per call.
            break;
        }
    }
    return n;
}

// Builds the links from tile to target for one side; the way back needs a second call with the
// tiles swapped and the opposite side. A null target yields no links.
void SDTNavMesh::connectExtLinks(SDTMeshTile* tile, SDTMeshTile* target, int32_t side) {
    if (!tile) return;
    const uint16_t code = static_cast<uint16_t>(kNavExtLink | side);
    const int32_t opposite = (side + 4) & 7;
    for (int32_t i = 0; i < tile->header->polyCount; ++i) {
        SDTPoly& poly = tile->polys[i];
        for (int32_t j = 0; j < poly.vertCount; ++j) {
            if (poly.neis[j] != code) continue;
            const int32_t* va = &tile->verts[poly.verts[j] * 3];
            const int32_t* vb = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
            uint32_t nei[kMaxConnecting];
            int32_t neia[kMaxConnecting * 2];
            const int32_t n = IfindConnectingPolys(va, vb, target, opposite, nei, neia, kMaxConnecting);
            for (int32_t k = 0; k < n; ++k) {
                const uint32_t link = AllocLink(tile);
                if (link == kNavNullLink) continue;
                uint8_t bmin = 0, bmax = 0;
                // Sides 0 and 4 are measured along z, 2 and 6 along x. The odd sides have no
                // single axis.
                const int axis = (side == 0 || side == 4) ? 2 : (side == 2 || side == 6) ? 0 : -1;
                if (axis >= 0) {
                    // The edge may run in either direction, so its ends are sorted before
                    // fractions are taken.
                    const int32_t lo = std::min(va[axis], vb[axis]);
                    const int32_t hi = std::max(va[axis], vb[axis]);
                    // Stores which part of the edge is open to this neighbour. For an edge
                    // 100..300 and an overlap 150..300 that is 63 and 255; anything outside the
                    // edge is clamped.
                    bmin = BorderFraction(neia[k * 2], lo, hi);
                    bmax = BorderFraction(neia[k * 2 + 1], lo, hi);
                } else {
                    // PushLink writes both bytes, so passing the link's present values leaves them
                    // as they are.
                    bmin = tile->links[link].bmin;
                    bmax = tile->links[link].bmax;
                }
                PushLink(tile, link, i, nei[k], static_cast<uint8_t>(j), static_cast<uint8_t>(side), bmin,
                         bmax);
            }
        }
    }
}

// Links connections that start in target and end in tile, so the roles are the reverse of
// connectExtLinks. side is the direction from tile to target, and a connection matches when its
// own side is the opposite.
void SDTNavMesh::connectExtOffMeshLinks(SDTMeshTile* tile, SDTMeshTile* target, int32_t side) {
    if (!tile || !target) return;
    const int32_t opposite = (side + 4) & 7;
    const uint32_t targetBase = GetTilePolyRefBase(target);
    for (int32_t i = 0; i < target->header->offMeshConCount; ++i) {
        const SDTOffMeshConnection& con = target->offMeshCons[i];
        if (con.side != opposite) continue;
        const int32_t ext[3] = {con.rad, target->header->walkableClimb, con.rad};
        const int32_t* end = &con.pos[3];
        int32_t point[3];
        const uint32_t nearest = IfindNearestPolyInTile(tile, end, ext, 0, point);
        if (!nearest) continue;
        if (PlanarDistSq32(point, end) > Mul32(con.rad, con.rad)) continue;
        SDTPoly& poly = target->polys[con.poly];
        std::memcpy(&target->verts[poly.verts[1] * 3], point, sizeof(point));
        // The link lives in target and carries the side that faces tile, which is how
        // unconnectExtLinks finds it when tile is removed.
        PushLink(target, AllocLink(target), con.poly, nearest, 1, static_cast<uint8_t>(opposite), 0, 0);
        if (con.flags & 1) {
            PushLink(tile, AllocLink(tile), DecodePolyIdPoly(nearest), targetBase | con.poly, 0,
                     static_cast<uint8_t>(side), 0, 0);
        }
    }
}

// Takes the links with the given side out of every polygon's list and returns them to the tile's
// free list. A null tile is accepted, so RemoveTile can pass the result of a neighbour lookup
// directly.
void SDTNavMesh::unconnectExtLinks(SDTMeshTile* tile, int32_t side) {
    if (!tile) return;
    for (int32_t i = 0; i < tile->header->polyCount; ++i) {
        SDTPoly& poly = tile->polys[i];
        // Points at the field that holds the current link, so the head and later entries are
        // unlinked the same way. After a removal it stays put, because that field now names the
        // following link.
        uint32_t* at = &poly.firstLink;
        while (*at != kNavNullLink) {
            const uint32_t link = *at;
            SDTLink& l = tile->links[link];
            if (l.side == side) {
                *at = l.next;
                l.next = tile->linksFreeList;
                tile->linksFreeList = link;
            } else {
                at = &l.next;
            }
        }
    }
}

// Takes a tile out of the mesh and frees its slot, returning 1, or 0 if the reference does not
// match a loaded tile. Unless the block is freed here, its pointer and size are handed back
// through data and dataSize, and the caller has it again.
int32_t SDTNavMesh::RemoveTile(uint32_t ref, uint8_t** data, int32_t* dataSize, int32_t freeData) {
    if (!ref || !m_Tiles) return 0;
    const uint32_t it = DecodePolyIdTile(ref);
    if (it >= static_cast<uint32_t>(m_MaxTiles)) return 0;
    SDTMeshTile* tile = &m_Tiles[it];
    // The salt exposes references to an earlier tile in the same slot.
    if (tile->salt != DecodePolyIdSalt(ref) || !tile->header) return 0;
    DropPortalTable();  // the links change

    // Copied now, because the header lies in the block that may be freed below.
    const int32_t x = tile->header->x, y = tile->header->y;
    SDTMeshTile** at = &m_PosLookup[SNavTileHash(x, y, m_TileLutMask)];
    while (*at && *at != tile) at = &(*at)->next;
    if (*at) *at = tile->next;

    for (int32_t s = 0; s < 8; ++s) {
        // Neighbours hold links into this tile on the side facing it. The tile's own links need no
        // clean-up, as they go with its block.
        unconnectExtLinks(getNeighbourTileAt(x, y, s), (s + 4) & 7);
    }

    // Freeing needs both the flag given to AddTile and the consent of this call.
    if ((tile->flags & kNavTileFreeData) && freeData) {
        FreeBlock(tile->data);
        if (data) *data = nullptr;
        if (dataSize) *dataSize = 0;
    } else {
        if (data) *data = tile->data;
        if (dataSize) *dataSize = tile->dataSize;
    }

    // Shifting a 32-bit value by 32 is undefined, hence the separate case for a full-width salt.
    const uint32_t saltMask = m_SaltBits >= 32 ? 0xFFFFFFFFu : (1u << m_SaltBits) - 1;
    // A new salt makes old references to this slot stale. It wraps within its bits: with 4 salt
    // bits, 15 is followed by 0.
    const uint32_t salt = (tile->salt + 1) & saltMask;
    *tile = SDTMeshTile{};
    tile->salt = salt;
    tile->linksFreeList = kNavNullLink;
    // The slot goes to the head of the free list, so the next AddTile without a lastRef takes it
    // first.
    tile->next = m_NextFree;
    m_NextFree = tile;
    return 1;
}

// Twelve bytes for magic, version and tile reference, then four per polygon: 10 polygons need 52
// bytes. Without a loaded tile it is 0, which the store and restore functions treat as failure.
int32_t SDTNavMesh::GetTileStateSize(const SDTMeshTile* tile) const {
    if (!tile || !tile->header) return 0;
    return 12 + 4 * tile->header->polyCount;
}

// Saves the flags and area of each polygon. A larger buffer is fine; only the needed bytes are
// used.
int32_t SDTNavMesh::StoreTileState(const SDTMeshTile* tile, uint8_t* buffer, int32_t size) const {
    const int32_t need = GetTileStateSize(tile);
    if (need == 0 || size < need || !buffer) return 0;
    SByteWriter out(buffer, size_t(need));
    out.U32(kNavTileStateMagic).I32(kNavTileStateVersion).U32(GetTileRef(tile));
    for (int32_t i = 0; i < tile->header->polyCount; ++i) {
        // The fourth byte of a record is left as the buffer had it.
        out.U16(tile->polys[i].flags).U8(tile->polys[i].GetArea()).Skip(1);
    }
    return 1;
}

int32_t SDTNavMesh::RestoreTileState(SDTMeshTile* tile, const uint8_t* buffer, int32_t size) {
    const int32_t need = GetTileStateSize(tile);
    if (need == 0 || size < need || !buffer) return 0;
    SByteReader in(buffer, size_t(need));
    const uint32_t magic = in.U32();
    const int32_t version = in.I32();
    const uint32_t ref = in.U32();
    // The reference includes the salt, so a state fits only the same tile in the same slot. All
    // three values are checked before a polygon is changed.
    if (magic != kNavTileStateMagic || version != kNavTileStateVersion || ref != GetTileRef(tile)) return 0;
    for (int32_t i = 0; i < tile->header->polyCount; ++i) {
        // The reads mirror the record written by StoreTileState: two bytes of flags, one of area,
        // one skipped.
        in.Read(tile->polys[i].flags);
        tile->polys[i].SetArea(in.U8());
        in.Skip(1);
    }
    return 1;
}

// Collects references of polygons whose bounds overlap the box and that pass the filter, at most
// maxPolys of them. With a bounding tree it compares in the tree's coarse units, otherwise it
// measures every polygon from its vertices.
int32_t SDTNavMesh::queryPolygonsInTile(const SDTMeshTile* tile, const int32_t* qmin, const int32_t* qmax,
                                        uint32_t filter, uint32_t* polys, int32_t maxPolys) const {
    if (!tile || !tile->header) return 0;
    const SDTMeshHeader& h = *tile->header;
    const uint32_t base = GetTilePolyRefBase(tile);
    int32_t n = 0;
    if (h.bvNodeCount > 0) {
        const int32_t shift = m_Params.cellShift & 31;
        uint16_t lo[3], hi[3];
        for (int a = 0; a < 3; ++a) {
            // Brings the box into tree units, relative to the tile's minimum corner. The low end
            // is rounded down to even and the high end up to odd, so precision loss only widens
            // the box: offsets 112 and 208 with shift 4 become 6 and 15.
            lo[a] =
                qmin[a] < h.bmin[a]
                    ? 0
                    : static_cast<uint16_t>((Sub32(std::min(qmin[a], h.bmax[a]), h.bmin[a]) >> shift) & ~1);
            hi[a] = qmax[a] < h.bmin[a]
                        ? 1
                        : static_cast<uint16_t>(
                              ((Sub32(std::min(qmax[a], h.bmax[a]), h.bmin[a]) >> shift) + 1) | 1);
        }
        int32_t node = 0;
        while (node < h.bvNodeCount) {
            const SDTBVNode& bv = tile->bvTree[node];
            const bool overlap = lo[0] <= bv.bmax[0] && hi[0] >= bv.bmin[0] && lo[1] <= bv.bmax[1] &&
                                 hi[1] >= bv.bmin[1] && lo[2] <= bv.bmax[2] && hi[2] >= bv.bmin[2];
            const bool leaf = bv.i >= 0;
            if (leaf && overlap && SNavPassFilter(tile->polys[bv.i], filter) && n < maxPolys) {
                polys[n++] = base | static_cast<uint32_t>(bv.i);
            }
            // Nodes are stored parent first. An overlapping inner node leads to its first child
            // and a leaf to whatever follows it; an inner node that misses is skipped with its
            // whole subtree.
            if (overlap || leaf) {
                ++node;
            } else {
                node += -bv.i;  // AddTile keeps every escape inside the tree
            }
        }
        return n;
    }
    for (int32_t i = 0; i < h.polyCount; ++i) {
        const SDTPoly& p = tile->polys[i];
        // The bounds start from the first vertex, which an empty polygon does not have.
        if (p.vertCount == 0) continue;
        int32_t bmin[3], bmax[3];
        for (int a = 0; a < 3; ++a) bmin[a] = bmax[a] = tile->verts[p.verts[0] * 3 + a];
        for (int k = 1; k < p.vertCount; ++k) {
            for (int a = 0; a < 3; ++a) {
                bmin[a] = std::min(bmin[a], tile->verts[p.verts[k] * 3 + a]);
                bmax[a] = std::max(bmax[a], tile->verts[p.verts[k] * 3 + a]);
            }
        }
        bool overlap = true;
        for (int a = 0; a < 3; ++a) overlap = overlap && qmin[a] <= bmax[a] && qmax[a] >= bmin[a];
        if (overlap && SNavPassFilter(p, filter) && n < maxPolys)
            polys[n++] = base | static_cast<uint32_t>(i);
    }
    return n;
}

// Ranks wrapped distances as signed values. It returns 1 even if the polygon has no detail
// triangles and closest was not written, so callers set closest beforehand.
int32_t SDTNavMesh::closestPointOnPolyInTile(const SDTMeshTile* tile, uint32_t i, const int32_t* pos,
                                             int32_t* closest) const {
    ClosestOnDetail<int32_t>(tile, i, pos, closest);
    return 1;
}

// Same search with distances ranked as unsigned values, and the same fixed result of 1.
int32_t SDTNavMesh::IclosestPointOnPolyInTile(const SDTMeshTile* tile, uint32_t i, const int32_t* pos,
                                              int32_t* closest) const {
    ClosestOnDetail<uint32_t>(tile, i, pos, closest);
    return 1;
}

// Returns the reference of the ground polygon closest to center in all three axes, or 0 if the box
// holds none. nearest may be null and is written only when a polygon is chosen.
uint32_t SDTNavMesh::IfindNearestPolyInTile(const SDTMeshTile* tile, const int32_t* center,
                                            const int32_t* extents, uint32_t filter, int32_t* nearest) const {
    int32_t bmin[3], bmax[3];
    for (int a = 0; a < 3; ++a) {
        bmin[a] = Sub32(center[a], extents[a]);
        bmax[a] = Add32(center[a], extents[a]);
    }
    uint32_t polys[kNearestQuery];
    const int32_t n = queryPolygonsInTile(tile, bmin, bmax, filter, polys, kNearestQuery);
    uint32_t best = 0;
    int32_t bestDist = 0x7FFFFFFF;
    for (int32_t k = 0; k < n; ++k) {
        const uint32_t ip = DecodePolyIdPoly(polys[k]);
        // An off-mesh connection has no surface to stand on.
        if (tile->polys[ip].GetType() == DT_POLYTYPE_OFFMESH) continue;
        // Preset because closestPointOnPolyInTile can leave it untouched, and it is read right
        // after.
        int32_t pt[3] = {center[0], center[1], center[2]};
        closestPointOnPolyInTile(tile, ip, center, pt);
        const int32_t dx = Sub32(pt[0], center[0]), dy = Sub32(pt[1], center[1]),
                      dz = Sub32(pt[2], center[2]);
        const int32_t d = Add32(Add32(Mul32(dx, dx), Mul32(dy, dy)), Mul32(dz, dz));
        // Strictly smaller, so of equally distant polygons the first one in query order stays.
        if (d < bestDist) {
            bestDist = d;
            best = polys[k];
            if (nearest) std::memcpy(nearest, pt, sizeof(pt));
        }
    }
    return best;
}

// Moves a cube into a free slot. On success the slot owns the cube's data and the caller's cube
// keeps only plain values plus the slot index. On 0, when the position is taken or no slot is
// free, the caller's cube is unchanged and still owns everything.
int32_t SDTNavMesh::AddCube(SDTNavMeshCube& cube) {
    if (!m_CubeLookup || GetCubeAt(cube.x, cube.y, cube.z) || !m_NextFreeCube) return 0;
    SDTNavMeshCube* slot = m_NextFreeCube;
    m_NextFreeCube = slot->next;
    // The index identifies the slot, not the cube, so it is put back after the copy.
    const uint32_t index = slot->index;
    std::memcpy(static_cast<void*>(slot), &cube, kNavCubeRecordSize);
    slot->index = index;
    slot->brickData = cube.brickData;
    slot->triList = cube.triList;
    delete slot->buildTris;  // a free slot keeps the empty list BuildCubeInsectTri gave it
    slot->buildTris = cube.buildTris;
    slot->triBlock = cube.triBlock;
    slot->builderBricks = cube.builderBricks;
    // Clearing the source leaves one owner for each block, so none is freed twice.
    cube.brickData = nullptr;
    cube.triList = nullptr;
    cube.buildTris = nullptr;
    cube.triBlock = nullptr;
    cube.builderBricks = SNavBuilderBricks::kNone;
    cube.index = index;
    // Uses the coordinates in the slot, so it has to follow the copy.
    const uint32_t h = SNavCubeHash(slot->x, slot->y, slot->z, m_CubeLutMask);
    slot->next = m_CubeLookup[h];
    m_CubeLookup[h] = slot;
    return 1;
}

// Frees the cube at this position and returns its slot to the free list; 0 if there is none.
int32_t SDTNavMesh::RemoveCube(uint32_t x, uint32_t y, uint32_t z) {
    const int32_t idx = GetCubeIndexAt(x, y, z);
    if (idx < 0 || idx >= m_MaxCubes) return 0;
    SDTNavMeshCube* cube = &m_Cubes[idx];
    SDTNavMeshCube** at = &m_CubeLookup[SNavCubeHash(x, y, z, m_CubeLutMask)];
    while (*at && *at != cube) at = &(*at)->next;
    // Unlinked while next is still intact, since the reset below clears it.
    if (*at) *at = cube->next;
    // Must precede the reset, which would otherwise lose the only pointers to the cube's data.
    FreeCubeData(*cube);
    const uint32_t index = cube->index;
    *cube = SDTNavMeshCube{};
    // The slot keeps its index for the next cube that AddCube places here.
    cube->index = index;
    cube->next = m_NextFreeCube;
    m_NextFreeCube = cube;
    return 1;
}
