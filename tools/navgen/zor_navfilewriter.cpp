/*
 * Turns plain descriptions into file bytes by appending to one growing vector, so the order of the
 * Put calls is the file layout. SWriteNavFile drives the main format: it writes a header, asks
 * SWriteTileBlock for each tile, then builds one pattern dictionary over all cubes before
 * SWriteCubeRecord encodes any of them, because the records store dictionary indices. Shape and
 * path-table files have their own writers, built on the same byte appender. The SNav scene
 * functions produce sample descriptions to feed these writers, and SWriteBytes puts a finished
 * vector on disk. No state is kept between calls.
 */
#include "zor_navfilewriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>

#include "nav/zor_dcollision.h"
#include "nav/zor_navgeom.h"
#include "nav/zor_navmeshcube.h"
#include "runtime/zor_bytecodec.h"
#include "zor_navbytes.h"

namespace {

// Smallest r with 2^r >= v, but at least 1: 64 gives 6, 65 gives 7, and both 0 and 1 give 1. v
// must not exceed 2^31, or the shift count would reach 32.
int32_t Log2Ceil(uint32_t v) {
    int32_t r = 0;
    while ((1u << r) < v) ++r;
    return r < 1 ? 1 : r;
}

// Side code of an edge lying on the tile's border, -1 for an inner edge.
int32_t BorderSide(const SNavTileDesc& t, const SNavPoint& a, const SNavPoint& b) {
    // Both ends must lie exactly on the same border; an edge that only touches it with one end is
    // inner. The codes go up in twos because SideOf uses the odd ones for the diagonal directions.
    if (a[0] == t.bmax[0] && b[0] == t.bmax[0]) return 0;
    if (a[2] == t.bmax[2] && b[2] == t.bmax[2]) return 2;
    if (a[0] == t.bmin[0] && b[0] == t.bmin[0]) return 4;
    if (a[2] == t.bmin[2] && b[2] == t.bmin[2]) return 6;
    return -1;
}

// Height is ignored and the borders count as inside, so a point on the line between two tiles is
// inside both.
bool Inside(const SNavTileDesc& t, const SNavPoint& p) {
    return p[0] >= t.bmin[0] && p[0] <= t.bmax[0] && p[2] >= t.bmin[2] && p[2] <= t.bmax[2];
}

// Direction code of the tile holding p seen from t.
uint8_t SideOf(const SNavTileDesc& t, const SNavPoint& p) {
    // This return also keeps the 0xFF in the middle of the table unreachable: a point that is not
    // inside has a nonzero dx or dz. The straight directions agree with BorderSide, for example dx
    // = 1, dz = 0 reads codes[2][1] = 0.
    if (Inside(t, p)) return kNavInnerSide;
    const int dx = p[0] > t.bmax[0] ? 1 : p[0] < t.bmin[0] ? -1 : 0;
    const int dz = p[2] > t.bmax[2] ? 1 : p[2] < t.bmin[2] ? -1 : 0;
    static const int codes[3][3] = {{5, 4, 3}, {6, 0xFF, 2}, {7, 0, 1}};  // [dx + 1][dz + 1]
    return static_cast<uint8_t>(codes[dx + 1][dz + 1]);
}

// A ground polygon's quantised box with its index, kept together because the tree builder reorders
// the items.
struct SBVItem {
    uint16_t bmin[3], bmax[3];
    int32_t poly;
};

// Writes the items [lo, hi) as a subtree in depth-first order, parent before children. A leaf
// stores its polygon index, which is >= 0; an inner node stores minus the node count of its
// subtree, so a reader can step over it. Two items give a root with i = -3 followed by two leaves.
// The range must not be empty.
void BuildBVTree(std::vector<SBVItem>& items, size_t lo, size_t hi, std::vector<SDTBVNode>& out) {
    const size_t at = out.size();
    // Reserves the parent's place before the children are appended. It is reached by index later,
    // since the recursion can move the vector's storage.
    out.push_back(SDTBVNode{});
    if (hi - lo == 1) {
        std::memcpy(out[at].bmin, items[lo].bmin, sizeof(items[lo].bmin));
        std::memcpy(out[at].bmax, items[lo].bmax, sizeof(items[lo].bmax));
        out[at].i = items[lo].poly;
        return;
    }
    SDTBVNode box{};
    for (int a = 0; a < 3; ++a) {
        // An inverted box, so the first item merged sets both ends.
        box.bmin[a] = 0xFFFF;
        box.bmax[a] = 0;
    }
    for (size_t k = lo; k < hi; ++k) {
        for (int a = 0; a < 3; ++a) {
            box.bmin[a] = std::min(box.bmin[a], items[k].bmin[a]);
            box.bmax[a] = std::max(box.bmax[a], items[k].bmax[a]);
        }
    }
    // Orders by twice the x centre; the 16-bit values are added as int, so the sum cannot wrap.
    // Only this node's range is reordered, which leaves the siblings' ranges intact.
    std::sort(items.begin() + lo, items.begin() + hi, [](const SBVItem& a, const SBVItem& b) {
        return a.bmin[0] + a.bmax[0] < b.bmin[0] + b.bmax[0];
    });
    // With at least two items mid lies strictly between lo and hi, so both halves are non-empty
    // and the recursion ends.
    const size_t mid = (lo + hi) / 2;
    BuildBVTree(items, lo, mid, out);
    BuildBVTree(items, mid, hi, out);
    box.i = -static_cast<int32_t>(out.size() - at);
    out[at] = box;
}

// Cell index relative to the tile's corner, rounded down and clamped to 16 bits. With shift 5,
// -900 from origin -1024 is 124 >> 5 = 3; anything below the origin becomes 0.
uint16_t Quantise(int32_t v, int32_t origin, int32_t shift) {
    const int32_t q = (v - origin) >> shift;
    return static_cast<uint16_t>(std::clamp(q, 0, 0xFFFF));
}

// The group patterns of one flag bit of a cube: pattern of group g at index g.
std::array<uint64_t, 64> GroupPatterns(const SNavCubeDesc& cube, uint32_t bit) {
    // Splits the 16 x 16 x 16 bricks into 64 groups of 4 x 4 x 4, one 64-bit word each. Brick (5,
    // 0, 9) has high parts 1, 0, 2 and low parts 1, 0, 1, so it sets bit 17 of group 18. A
    // coordinate above 15 would index past the array.
    std::array<uint64_t, 64> groups{};
    for (const auto& [b, flags] : cube.bricks) {
        if (!((flags >> bit) & 1)) continue;
        const uint32_t g = (b[0] >> 2) * 16 + (b[1] >> 2) * 4 + (b[2] >> 2);
        groups[g] |= uint64_t{1} << ((b[0] & 3) * 16 + (b[1] & 3) * 4 + (b[2] & 3));
    }
    return groups;
}

// Union of the brick flags; each bit set here becomes one layer of the cube record.
uint32_t MaskOf(const SNavCubeDesc& cube) {
    uint32_t mask = 0;
    for (const auto& entry : cube.bricks) mask |= entry.second;
    return mask;
}

}  // namespace

// The polygon bits are lowest and stay zero, and the tile slot sits above them as index + 1, so
// slot 0 does not yield a zero reference. With 64 polygons a tile, slot 0 gives 64 and slot 3
// gives 256.
uint32_t SNavTileRefFor(const SDTNavMeshParams& params, uint32_t index) {
    const int32_t tileBits = Log2Ceil(static_cast<uint32_t>(params.maxTiles));
    const int32_t polyBits = Log2Ceil(static_cast<uint32_t>(params.maxPolys));
    return (index + 1) << polyBits | (0u << (tileBits + polyBits));
}

// Ground polygons come first and connection polygons after them, which the header's offMeshBase
// and each connection's poly rely on. A polygon needs at least three vertices and no more than
// SDTPoly holds, and the vertex count, connection ends included, must fit 16-bit indices.
std::vector<uint8_t> SWriteTileBlock(const SNavTileDesc& t, int32_t cellShift) {
    const int32_t groundCount = static_cast<int32_t>(t.polys.size());
    const int32_t conCount = static_cast<int32_t>(t.offMesh.size());
    std::vector<SNavPoint> verts = t.verts;
    std::vector<SDTPoly> polys;
    int32_t edgeLinks = 0;
    std::vector<SDTPolyDetail> details;
    std::vector<uint8_t> detailTris;
    for (int32_t i = 0; i < groundCount; ++i) {
        const SNavPolyDesc& d = t.polys[i];
        SDTPoly p{};
        p.vertCount = static_cast<uint8_t>(d.verts.size());
        p.flags = d.flags;
        // The area takes the low six bits; the two above them hold the polygon type, left zero for
        // ground.
        p.areaAndType = static_cast<uint8_t>(d.area & 0x3F);
        for (size_t k = 0; k < d.verts.size(); ++k) {
            p.verts[k] = d.verts[k];
            const uint16_t a = d.verts[k], b = d.verts[(k + 1) % d.verts.size()];
            // An edge another polygon shares (in the opposite direction) is an inner neighbour.
            for (int32_t j = 0; j < groundCount && p.neis[k] == 0; ++j) {
                const std::vector<uint16_t>& o = t.polys[j].verts;
                for (size_t m = 0; j != i && m < o.size(); ++m) {
                    // Stored as j + 1 because 0 means no neighbour. In SNavSquareTile, edge 2-0 of
                    // polygon 0 meets edge 0-2 of polygon 1, giving 2 on one side and 1 on the
                    // other. Both polygons must wind the same way and use the same two vertex
                    // indices, or the edge is not matched.
                    if (o[m] == b && o[(m + 1) % o.size()] == a) p.neis[k] = static_cast<uint16_t>(j + 1);
                }
            }
            const int32_t side = BorderSide(t, verts[a], verts[b]);
            // A shared edge wins over the border, so a side code is set only where no polygon of
            // this tile was found.
            if (p.neis[k] == 0 && side >= 0) p.neis[k] = static_cast<uint16_t>(kNavExtLink | side);
            // Reserves four links for a border edge, one for an inner edge and none for a closed
            // one. A square tile has four border edges and the diagonal seen twice: 4 * 4 + 2 =
            // 18.
            edgeLinks += p.neis[k] == 0 ? 0 : (p.neis[k] & kNavExtLink) ? 4 : 1;
        }
        // Taken before this polygon's triangles are appended, so the quotient is the index of its
        // first triangle, at four bytes each.
        details.push_back(SDTPolyDetail{0, 0, static_cast<uint16_t>(detailTris.size() / 4),
                                        static_cast<uint16_t>(d.verts.size() - 2)});
        // A fan around the polygon's own vertex 0, with indices local to the polygon: five corners
        // give (0,1,2), (0,2,3), (0,3,4).
        for (size_t k = 1; k + 1 < d.verts.size(); ++k) {
            const uint8_t tri[4] = {0, static_cast<uint8_t>(k), static_cast<uint8_t>(k + 1), 0};
            SNavBytes(detailTris).PutBytes(tri, 4);
        }
        polys.push_back(p);
    }
    std::vector<SDTOffMeshConnection> cons;
    for (int32_t i = 0; i < conCount; ++i) {
        const SNavOffMeshDesc& d = t.offMesh[i];
        // A connection is also a two-vertex polygon. Its ends are appended as new vertices, never
        // shared with the ground, so the ground indices stay valid.
        SDTPoly p{};
        p.vertCount = 2;
        p.areaAndType = static_cast<uint8_t>(DT_POLYTYPE_OFFMESH << 6);
        p.verts[0] = static_cast<uint16_t>(verts.size());
        verts.push_back(d.start);
        p.verts[1] = static_cast<uint16_t>(verts.size());
        verts.push_back(d.end);
        polys.push_back(p);
        SDTOffMeshConnection c{};
        // Copies the three int32 coordinates bit for bit, without conversion.
        std::memcpy(c.pos, d.start.data(), 12);
        std::memcpy(c.pos + 3, d.end.data(), 12);
        c.rad = d.radius;
        c.poly = static_cast<uint32_t>(groundCount + i);
        c.flags = d.bothWays ? 1 : 0;
        // Only the end point decides the side; an end within this tile gives kNavInnerSide.
        c.side = SideOf(t, d.end);
        cons.push_back(c);
    }
    // Only ground polygons enter the tree; connections are left out.
    std::vector<SBVItem> items;
    for (int32_t i = 0; i < groundCount; ++i) {
        SBVItem it{};
        for (int a = 0; a < 3; ++a) {
            int32_t lo = verts[polys[i].verts[0]][a], hi = lo;
            for (int k = 1; k < polys[i].vertCount; ++k) {
                lo = std::min(lo, verts[polys[i].verts[k]][a]);
                hi = std::max(hi, verts[polys[i].verts[k]][a]);
            }
            it.bmin[a] = Quantise(lo, t.bmin[a], cellShift);
            it.bmax[a] = Quantise(hi, t.bmin[a], cellShift);
        }
        it.poly = i;
        items.push_back(it);
    }
    std::vector<SDTBVNode> tree;
    // An empty range would recurse without end, so a tile without ground polygons gets no tree.
    if (!items.empty()) BuildBVTree(items, 0, items.size(), tree);

    SDTMeshHeader h{};
    h.magic = kNavTileMagic;
    h.version = kNavTileVersion;
    h.x = t.x;
    h.y = t.y;
    h.polyCount = static_cast<int32_t>(polys.size());
    h.vertCount = static_cast<int32_t>(verts.size());
    // An explicit capacity is taken as it is, even 0 or too small for the edges. Otherwise it is
    // the edge total plus four per connection, so a square tile with one connection gets 22.
    h.maxLinkCount = t.linkCapacity >= 0 ? t.linkCapacity : edgeLinks + conCount * 4;
    h.detailMeshCount = groundCount;
    h.detailTriCount = static_cast<int32_t>(detailTris.size() / 4);
    h.bvNodeCount = static_cast<int32_t>(tree.size());
    h.offMeshConCount = conCount;
    h.offMeshBase = groundCount;
    h.walkableHeight = 200;
    h.walkableRadius = 60;
    h.walkableClimb = t.walkableClimb;
    std::memcpy(h.bmin, t.bmin.data(), 12);
    std::memcpy(h.bmax, t.bmax.data(), 12);
    h.cellSize = 1 << cellShift;

    std::vector<uint8_t> out;
    SNavBytes w(out);
    w.Put(h);
    for (const SNavPoint& v : verts) w.PutBytes(v.data(), 12);
    for (const SDTPoly& p : polys) w.Put(p);
    // Leaves zeroed room for the links. Resizing the vector directly is fine beside w, which reads
    // the current size at each Put.
    out.resize(out.size() + sizeof(SDTLink) * h.maxLinkCount, 0);
    for (const SDTPolyDetail& d : details) w.Put(d);
    w.PutBytes(detailTris.data(), detailTris.size());
    for (const SDTBVNode& n : tree) w.Put(n);
    for (const SDTOffMeshConnection& c : cons) w.Put(c);
    return out;
}

// Counts how often each group pattern occurs over all cubes and flag bits, so the frequent ones
// get the low indices that SWriteCubeRecord stores in a single byte.
std::vector<uint64_t> SBuildPatternDictionary(const SNavMeshDesc& mesh) {
    std::map<uint64_t, uint32_t> counts;
    for (const SNavCubeDesc& cube : mesh.cubes) {
        const uint32_t mask = MaskOf(cube);
        for (uint32_t bit = 0; bit < 32; ++bit) {
            if (!((mask >> bit) & 1)) continue;
            for (uint64_t p : GroupPatterns(cube, bit)) {
                if (p) ++counts[p];
            }
        }
    }
    std::vector<std::pair<uint64_t, uint32_t>> order(counts.begin(), counts.end());
    // The map hands the patterns over in ascending order and the sort is stable, so equal counts
    // keep that order and the same mesh gives the same dictionary.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // Index 0 stays the empty pattern, so block code 0 always means an empty group.
    std::vector<uint64_t> dict{0};
    // Fillers push the real patterns to higher indices: with 191 of them the first real pattern
    // gets index 192, the first that needs an escape. k moves past values in use without counting
    // them, so no filler takes the place of a real pattern.
    for (uint64_t k = 0, added = 0; added < mesh.fillerPatterns; ++k) {
        const uint64_t filler = 0xF000000000000000ull | k;
        if (counts.count(filler)) continue;
        dict.push_back(filler);
        ++added;
    }
    for (const auto& entry : order) dict.push_back(entry.first);
    return dict;
}

// The dictionary must hold every non-empty pattern of the cube; ids.at throws on one that is
// absent. Pass the result of SBuildPatternDictionary for a mesh that contains this cube.
std::vector<uint8_t> SWriteCubeRecord(const SNavCubeDesc& cube, const std::vector<uint64_t>& dictionary,
                                      const SNavMeshDesc& mesh) {
    std::map<uint64_t, uint32_t> ids;
    for (uint32_t i = 0; i < dictionary.size(); ++i) ids.emplace(dictionary[i], i);
    const uint32_t mask = MaskOf(cube);
    std::vector<uint32_t> bits;
    for (uint32_t bit = 0; bit < 32; ++bit) {
        if ((mask >> bit) & 1) bits.push_back(bit);
    }
    const uint32_t layers = static_cast<uint32_t>(bits.size());
    std::vector<uint8_t> brick;
    if (layers > 0) {
        // The block opens with one flag bit number per layer, then one 16-bit offset per layer.
        // For flags 2 and 8 the bits are 1 and 3, the offsets sit at bytes 2 and 4, and the first
        // layer starts at 6; without escapes the second starts at 70.
        brick.resize(3 * layers, 0);
        for (uint32_t l = 0; l < layers; ++l) {
            brick[l] = static_cast<uint8_t>(bits[l]);
            // Measured from the start of the brick block, before this layer's codes are appended.
            const uint16_t offset = static_cast<uint16_t>(brick.size());
            SByteWriter(brick.data(), brick.size()).PutAt(layers + 2 * l, offset);
            const std::array<uint64_t, 64> groups = GroupPatterns(cube, bits[l]);
            std::vector<uint32_t> escaped;
            uint8_t codes[64] = {};
            for (int g = 0; g < 64; ++g) {
                if (!groups[g]) continue;
                const uint32_t id = ids.at(groups[g]);
                // Code 0 is an empty group, 1 to 191 are dictionary indices, and 192 upwards count
                // into the layer's escape list. At most 64 groups escape, so the highest code is
                // 255 and still fits the byte.
                if (id < 192) {
                    codes[g] = static_cast<uint8_t>(id);
                } else {
                    codes[g] = static_cast<uint8_t>(192 + escaped.size());
                    escaped.push_back(id);
                }
            }
            SNavBytes(brick).PutBytes(codes, 64);
            const uint32_t escapes = static_cast<uint32_t>(escaped.size());
            std::vector<uint32_t> wide;
            for (uint32_t id : escaped) {
                uint16_t v = static_cast<uint16_t>(id);
                // An index too large for the 16-bit list is replaced by 65152 plus the byte
                // distance from the list's start to its 32-bit entry. With three escapes the first
                // wide one stores 65152 + 6 = 65158, the next 65162. The largest possible value is
                // 65152 + 128 + 252 = 65532, so it cannot wrap.
                if (id > 65151) {
                    v = static_cast<uint16_t>(65152 + 2 * escapes + 4 * wide.size());
                    wide.push_back(id);
                }
                SNavBytes(brick).Put(v);
            }
            // The wide entries must follow the 16-bit list directly, as the distances computed
            // above assume.
            for (uint32_t id : wide) {
                SNavBytes(brick).Put(id);
            }
        }
    }
    // Triangle references per octant: the accurate triangles whose box meets it.
    const SDTNavMeshParams& p = mesh.params;
    std::vector<uint8_t> refs;
    uint16_t octant[9] = {};
    const uint32_t triCount = static_cast<uint32_t>(mesh.accTris.size() / 3);
    for (int o = 0; o < 8; ++o) {
        // Start of this octant's run, counted in references; the next entry is its end, which is
        // why there are nine. A triangle that meets several octants is listed in each.
        octant[o] = static_cast<uint16_t>(refs.size() / 3);
        const int32_t half = p.brickSize * 8;
        const int32_t c[3] = {cube.x, cube.y, cube.z};
        // Bit 2 of the octant number selects the upper half in x, bit 1 in height and bit 0 in
        // depth: octant 5 is upper x, lower height, upper depth.
        const int32_t off[3] = {(o >> 2) & 1, (o >> 1) & 1, o & 1};
        float bmin[3], bmax[3];
        for (int a = 0; a < 3; ++a) {
            bmin[a] = static_cast<float>(p.bmin[a] + c[a] * p.cubeSize + off[a] * half);
            bmax[a] = bmin[a] + static_cast<float>(half);
        }
        for (uint32_t t = 0; t < triCount; ++t) {
            const float* va = &mesh.accVerts[mesh.accTris[t * 3] * 3];
            const float* vb = &mesh.accVerts[mesh.accTris[t * 3 + 1] * 3];
            const float* vc = &mesh.accVerts[mesh.accTris[t * 3 + 2] * 3];
            if (!SFastTriBoxIntersect(va, vb, vc, bmin, bmax)) continue;
            // The 24-bit index is stored high, low, middle byte: 0x012345 becomes 01 45 23.
            // Indices from 2^24 on would lose their top bits.
            const uint8_t b[3] = {static_cast<uint8_t>(t >> 16), static_cast<uint8_t>(t),
                                  static_cast<uint8_t>(t >> 8)};
            SNavBytes(refs).PutBytes(b, 3);
        }
    }
    octant[8] = static_cast<uint16_t>(refs.size() / 3);

    SDTNavMeshCube record;
    record.x = cube.x;
    record.y = cube.y;
    record.z = cube.z;
    // Both sizes are kept in 16 bits, so the brick block and the references must each stay below
    // 65536 bytes.
    record.brickDataSize = static_cast<uint16_t>(brick.size());
    record.triSize = static_cast<uint16_t>(refs.size());
    record.layerCount = static_cast<uint16_t>(layers);
    std::memcpy(record.octant, octant, sizeof(octant));
    record.layerMask = mask;
    std::vector<uint8_t> out;
    SNavBytes(out)
        .PutBytes(&record, kNavCubeRecordSize)
        .PutBytes(brick.data(), brick.size())
        .PutBytes(refs.data(), refs.size());
    return out;
}

// The version moves parts around: up to 8 the cube records follow their count, from 9 they follow
// the names, and from 10 the region edge comes before the dictionary. The streamed form stores
// zero tiles and cubes and puts the region edge and file keys where the dictionary and triangles
// would be.
std::vector<uint8_t> SWriteNavFile(const SNavMeshDesc& mesh) {
    std::vector<uint8_t> out;
    SNavBytes w(out);
    SNavFileHeader h{};
    h.magic = kNavFileMagic;
    h.version = mesh.version;
    h.tileCount = mesh.streamed ? 0 : static_cast<int32_t>(mesh.tiles.size());
    h.params = mesh.params;
    w.Put(h);
    w.Put(static_cast<uint32_t>(mesh.streamed ? 1 : 0));
    if (!mesh.streamed) {
        for (size_t i = 0; i < mesh.tiles.size(); ++i) {
            const std::vector<uint8_t> block = SWriteTileBlock(mesh.tiles[i], mesh.params.cellShift);
            // The reference comes from the tile's place in the list, not from its grid position.
            w.Put(SNavTileRefFor(mesh.params, static_cast<uint32_t>(i)));
            w.Put(static_cast<uint32_t>(block.size()));
            w.PutBytes(block.data(), block.size());
        }
    }
    const std::vector<uint64_t> dict = SBuildPatternDictionary(mesh);
    std::vector<uint8_t> cubes;
    for (const SNavCubeDesc& c : mesh.cubes) {
        const std::vector<uint8_t> rec = SWriteCubeRecord(c, dict, mesh);
        SNavBytes(cubes).PutBytes(rec.data(), rec.size());
    }
    const bool cubesHere = !mesh.streamed;
    // The count stays here in every version, even when the records themselves come later.
    w.Put(static_cast<uint32_t>(cubesHere ? mesh.cubes.size() : 0));
    if (cubesHere && mesh.version <= 8) w.PutBytes(cubes.data(), cubes.size());
    const uint32_t triCount = static_cast<uint32_t>(mesh.accTris.size() / 3);
    // These three counts describe the mesh in the streamed form too, although their arrays are not
    // written there.
    w.Put(static_cast<uint32_t>(mesh.accVerts.size() / 3));
    w.Put(triCount);
    w.Put(static_cast<uint32_t>(dict.size()));
    if (!mesh.streamed) {
        if (mesh.version >= 10) w.Put(mesh.regionEdge);
        w.PutBytes(dict.data(), dict.size() * 8);
        w.PutBytes(mesh.accVerts.data(), mesh.accVerts.size() * 4);
        w.PutBytes(mesh.accTris.data(), mesh.accTris.size() * 4);
        std::vector<uint32_t> flags = mesh.accFlags;
        // The file has no count for the flags, so the list is padded with zeros or cut to one per
        // triangle.
        flags.resize(triCount, 0);
        w.PutBytes(flags.data(), flags.size() * 4);
    } else {
        w.Put(mesh.regionEdge);
        w.Put(static_cast<uint32_t>(mesh.fileKeys.size()));
        for (uint32_t k : mesh.fileKeys) w.Put(k);
    }
    w.Put(static_cast<uint32_t>(mesh.names.size()));
    for (const auto& [id, name] : mesh.names) {
        w.Put(id);
        w.PutText(name);
    }
    if (cubesHere && mesh.version >= 9) w.PutBytes(cubes.data(), cubes.size());
    uint8_t build[kNavBuildParamSize] = {};
    // Byte 8 is field 2 at four bytes a field. A stored block of exactly the right size replaces
    // everything, walkLength included; one of another size is ignored.
    SByteWriter(build, sizeof build).PutAt(8, mesh.walkLength);
    if (mesh.buildParams.size() == kNavBuildParamSize)
        std::memcpy(build, mesh.buildParams.data(), sizeof(build));
    w.PutBytes(build, sizeof(build));
    w.Put(static_cast<uint32_t>(mesh.editorBlock.size()));
    w.PutBytes(mesh.editorBlock.data(), mesh.editorBlock.size());
    return out;
}

// Shapes are written in list order after the name pairs. layerBricks needs an entry for each layer
// flag, and the layers must fit the header's layerFlags array.
std::vector<uint8_t> SWriteShapeFile(const SNavShapeFileDesc& file) {
    std::vector<uint8_t> out;
    SNavBytes w(out);
    w.Put(file.magic);
    w.Put(file.version);
    w.Put(static_cast<int32_t>(file.shapes.size()));
    w.Put(static_cast<uint32_t>(file.pairs.size()));
    for (const auto& [animation, shape] : file.pairs) {
        w.PutText(animation);
        w.PutText(shape);
    }
    for (const SNavShapeDesc& s : file.shapes) {
        SDCollisionHeader h;
        const uint32_t layers = static_cast<uint32_t>(s.layerFlags.size());
        const uint32_t product = static_cast<uint32_t>(s.dim[0] * s.dim[1] * s.dim[2]);
        // Rounded up to whole 32-bit words so that each layer starts on a word: 5 x 3 x 3 = 45
        // bricks take 64 bits.
        h.brickCount = (product + 31) / 32 * 32;
        std::vector<uint32_t> bits(SDCollision::BitmapWords(layers, h.brickCount), 0);
        for (uint32_t l = 0; l < layers; ++l) {
            h.layerFlags[l] = s.layerFlags[l];
            h.layerMask |= s.layerFlags[l];
            for (const SNavPoint& b : s.layerBricks[l]) {
                // Bit number with x slowest and z fastest, layers brickCount apart. For dimensions
                // 5 x 3 x 3, brick (1, 2, 0) of layer 1 is 15 + 64 = 79, which is bit 15 of word
                // 2. Indices must stay below dim.
                const uint64_t n =
                    ((uint64_t(b[0]) * s.dim[1] + b[1]) * s.dim[2] + b[2]) + uint64_t{l} * h.brickCount;
                bits[n >> 5] |= 1u << (n & 31);
            }
        }
        h.dataSize = static_cast<int32_t>(bits.size() * 4);
        h.brickShift = s.brickShift;
        h.brickSize = 1 << s.brickShift;
        h.layerCount = layers;
        for (int a = 0; a < 3; ++a) {
            h.dim[a] = s.dim[a];
            h.boxMin[a] = s.min[a];
            h.boxMax[a] = s.min[a] + s.dim[a] * h.brickSize;
        }
        // A longer name is cut to fit and still ends in a zero.
        std::snprintf(h.name, sizeof(h.name), "%s", s.name.c_str());
        w.Put(h);
        w.PutBytes(bits.data(), bits.size() * 4);
    }
    return out;
}

// Several values depend on each other and must change together: the bounds span 8 x 8 tiles,
// matching maxTiles; brickSize is 1 << brickShift; cubeSize is brickSize << cubeBrickShift, 32 <<
// 4 = 512.
SDTNavMeshParams SNavSampleParams() {
    SDTNavMeshParams p{};
    p.bmin[0] = -1024;
    p.bmin[1] = -512;
    p.bmin[2] = -1024;
    p.bmax[0] = 7168;
    p.bmax[1] = 1536;
    p.bmax[2] = 7168;
    p.tileWidth = 1024;
    p.tileHeight = 1024;
    p.tileShift = 5;
    p.cellShift = 5;
    p.maxTiles = 64;
    p.maxPolys = 64;
    p.maxNodes = 2048;
    p.maxCubes = 256;
    p.cubeSize = 512;
    p.brickSize = 32;
    p.cubeBrickShift = 4;
    p.brickShift = 5;
    return p;
}

SNavTileDesc SNavSquareTile(const SDTNavMeshParams& params, int32_t x, int32_t y, int32_t height) {
    SNavTileDesc t;
    t.x = x;
    t.y = y;
    // The grid's y runs along z. One tile's x1 is computed to equal the next one's x0, which the
    // exact comparison in BorderSide needs.
    const int32_t x0 = params.bmin[0] + x * params.tileWidth, z0 = params.bmin[2] + y * params.tileHeight;
    const int32_t x1 = x0 + params.tileWidth, z1 = z0 + params.tileHeight;
    t.bmin = {x0, height - 100, z0};
    t.bmax = {x1, height + 100, z1};
    t.verts = {{x0, height, z0}, {x0, height, z1}, {x1, height, z1}, {x1, height, z0}};
    t.polys = {SNavPolyDesc{{0, 1, 2}, 1, 0}, SNavPolyDesc{{0, 2, 3}, 1, 0}};
    return t;
}

SNavMeshDesc SNavSampleScene() {
    SNavMeshDesc m;
    m.params = SNavSampleParams();
    // Floor: 2 x 2 tiles at height 0, the tile (1, 1) a step 30 units up.
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 2; ++x)
            m.tiles.push_back(SNavSquareTile(m.params, x, y, x == 1 && y == 1 ? 30 : 0));
    }
    m.tiles[0].offMesh.push_back(SNavOffMeshDesc{{-900, 0, -900}, {-600, 0, -600}, 60, false});
    // Wall: a slab of flag 1 bricks along x at brick height 0..3 in cube (0, 1, 0); pillar:
    // a 2 x 2 column of flag 2 bricks (and flag 8 at its top) in cube (1, 1, 1).
    SNavCubeDesc wall;
    // Cube row 1 starts at height -512 + 512 = 0, so the wall stands on the floor.
    wall.y = 1;
    for (uint8_t bx = 0; bx < 16; ++bx) {
        for (uint8_t by = 0; by < 4; ++by) wall.bricks[{bx, by, 7}] = 1;
    }
    SNavCubeDesc pillar;
    pillar.x = pillar.y = pillar.z = 1;
    for (uint8_t by = 0; by < 16; ++by) {
        for (uint8_t bx = 5; bx < 7; ++bx) {
            for (uint8_t bz = 9; bz < 11; ++bz) pillar.bricks[{bx, by, bz}] = by == 15 ? (2 | 8) : 2;
        }
    }
    // Between them the cubes use three patterns: the full wall slab and the pillar shaft four
    // times each, the pillar top once. With the empty one the dictionary has four entries.
    m.cubes = {wall, pillar};
    // Accurate floor triangles over the first tile, in mesh units.
    m.accVerts = {-1024, 0, -1024, -1024, 0, 0, 0, 0, 0, 0, 0, -1024};
    m.accTris = {0, 1, 2, 0, 2, 3};
    // 7 | (1 << 16) is 65543, the id of the second name below.
    m.accFlags = {7 | (1u << 16), 7};
    m.names = {{7, "floor"}, {65543, "floor again"}, {9, "wall"}};
    return m;
}

SNavTileDesc SNavPortalTile(bool offMesh) {
    SNavTileDesc t = SNavSquareTile(SNavSampleParams(), 0, 0, 0);
    const int32_t o = kNavPortalOrigin;
    auto at = [](int32_t x, int32_t z) { return SNavPoint{o + x, 0, o + z}; };
    // Vertices 3, 4, 6 and 7 split the straight sides of the outer polygons. Neighbours are found
    // by equal vertex pairs, so each portal has to be a whole edge on both sides. No vertex
    // touches the tile's border, so there are no outside links.
    t.verts = {at(0, 0),     at(0, 200),   at(100, 200), at(100, 120), at(100, 100), at(100, 0),
               at(300, 120), at(300, 100), at(300, 0),   at(300, 200), at(400, 200), at(400, 0)};
    t.polys = {SNavPolyDesc{{0, 1, 2, 3, 4, 5}, 1, 0}, SNavPolyDesc{{4, 3, 6, 7}, 1, 0},
               SNavPolyDesc{{5, 4, 7, 8}, 1, 0}, SNavPolyDesc{{10, 11, 8, 7, 6, 9}, 1, 0}};
    if (offMesh) t.offMesh.push_back(SNavOffMeshDesc{at(50, 150), at(350, 150), 30, false});
    return t;
}

// With n = 8, columns 2 and 6 keep only their tile in row 0.
bool SNavGridHasTile(int32_t x, int32_t y) {
    return x % 4 != 2 || y % 8 == 0;
}

SNavMeshDesc SNavGridScene(int32_t n) {
    SNavMeshDesc m;
    m.params = SNavSampleParams();
    m.params.bmax[0] = m.params.bmin[0] + n * m.params.tileWidth;
    m.params.bmax[2] = m.params.bmin[2] + n * m.params.tileHeight;
    // Covers the whole grid though some tiles are missing. Tiles are stored without holes, so a
    // list index is not y * n + x: for n = 8, tile (3, 1) is number 10.
    m.params.maxTiles = n * n;
    m.params.maxPolys = 2;
    m.params.maxNodes = 4096;
    m.params.maxCubes = 1;
    for (int32_t y = 0; y < n; ++y) {
        for (int32_t x = 0; x < n; ++x) {
            if (SNavGridHasTile(x, y)) m.tiles.push_back(SNavSquareTile(m.params, x, y, 0));
        }
    }
    return m;
}

// The header's tile count is the number of groups. Each group must hold tableCount records, as no
// record count is written.
std::vector<uint8_t> SWritePathTableFile(const SNavPathFileDesc& file) {
    std::vector<uint8_t> out;
    SNavBytes w(out);
    SNavFileHeader h{};
    h.magic = file.magic;
    h.version = file.version;
    h.tileCount = static_cast<int32_t>(file.groups.size());
    w.Put(h);
    w.Put(file.tableCount);
    w.PutBytes(file.masks, sizeof(file.masks));
    for (const std::vector<SNavPathRecordDesc>& group : file.groups) {
        for (const SNavPathRecordDesc& r : group) {
            w.Put(r.x);
            w.Put(r.y);
            w.Put(r.carried);
            w.Put(static_cast<uint32_t>(r.pairs.size()));
            w.Put(static_cast<uint32_t>(r.points.size()));
            w.PutBytes(r.pairs.data(), r.pairs.size() * sizeof(STilePathPair));
            for (const SNavPoint& p : r.points) w.PutBytes(p.data(), 12);
            // All neighbours' counts come before any of their data, so the two loops cannot be
            // merged.
            for (uint32_t k = 0; k < kNavPathNeighbours; ++k) {
                w.Put(static_cast<uint32_t>(r.nearPairs[k].size()));
                w.Put(static_cast<uint32_t>(r.nearSteps[k].size()));
            }
            for (uint32_t k = 0; k < kNavPathNeighbours; ++k) {
                w.PutBytes(r.nearPairs[k].data(), r.nearPairs[k].size() * sizeof(STToTPair));
                w.PutBytes(r.nearSteps[k].data(), r.nearSteps[k].size() * sizeof(STilePath));
            }
        }
    }
    return out;
}

bool SWriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so the file is closed even after a short write, and a failed close,
    // where buffered bytes may be lost, also returns false.
    return std::fclose(f) == 0 && ok;
}
