// Navigation runtime figures against baselines measured in the same run:
// - loading a main navigation file (memory reader and field-by-field reader) in MB/s
//   against a raw read of the same bytes through the same file layer;
// - 2,000 moving obstacle shapes per tick (each re-entered after its move, then a
//   collision query at its place) in the obstacle table against a flat grid of the same
//   32-unit cells (one head per cell over the whole area, entries as doubly linked nodes of
//   one pool, so a move unlinks and relinks without searching).
// Prints each figure's ratio to its baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "config/zor_pakfile.h"
#include "nav/zor_navigation.h"
#include "nav/zor_navinit.h"
#include "nav/zor_navmesh.h"
#include "nav/zor_obstacletable.h"
#include "runtime/zor_logicmath.h"
#include "zor_navfilewriter.h"

namespace {

constexpr int kTiles = 32;  // per side
constexpr int kCubes = 16;  // per side, two layers high
constexpr int kShapes = 2000;
// Side of the square obstacle area in units. Movers stay well inside it, and it is a whole number
// of 32-unit cells: 40000 / 32 = 1250.
constexpr int32_t kArea = 40000;

// A linear congruential step modulo 2^32. The low 8 bits, which repeat soonest in such a sequence,
// are dropped, so results are 24 bits wide. The caller owns the seed, so equal seeds give equal
// data on each run.
uint32_t Next(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// The static's initialiser builds and writes the file on the first call; later calls just return
// the path. The content is fixed by the constants and the seed.
const std::string& MapPath() {
    static const std::string path = [] {
        SNavMeshDesc d;
        d.params = SNavSampleParams();
        d.params.bmax[0] = d.params.bmax[2] = d.params.bmin[0] + kTiles * 1024;
        d.params.maxTiles = kTiles * kTiles;
        d.params.maxCubes = kCubes * kCubes * 2;
        for (int y = 0; y < kTiles; ++y) {
            for (int x = 0; x < kTiles; ++x)
                d.tiles.push_back(SNavSquareTile(d.params, x, y, (x + y) % 3 * 10));
        }
        uint32_t seed = 7;
        for (uint16_t cx = 0; cx < kCubes; ++cx) {
            for (uint16_t cz = 0; cz < kCubes; ++cz) {
                for (uint16_t cy = 0; cy < 2; ++cy) {
                    SNavCubeDesc c;
                    c.x = cx;
                    c.y = cy;
                    c.z = cz;
                    for (int k = 0; k < 300; ++k) {
                        const uint32_t r = Next(seed);
                        // Twelve bits of r give three 4-bit coordinates and the bits above choose
                        // the value 1, 2 or 4. With r = 0x5321 the key is {1, 2, 3} and 5 % 3 = 2
                        // gives 4. A repeated key overwrites the earlier brick, so a cube can end
                        // up with fewer than 300.
                        c.bricks[{uint8_t(r & 15), uint8_t((r >> 4) & 15), uint8_t((r >> 8) & 15)}] =
                            1u << (r >> 12) % 3;
                    }
                    d.cubes.push_back(c);
                }
            }
        }
        // Triangles share no vertices: number i owns vertices 3i to 3i + 2, so i = 2 uses 6, 7 and
        // 8. Each is a flat right triangle with legs of 40.
        for (int i = 0; i < 20000; ++i) {
            const float x = float(Next(seed) % 8000), z = float(Next(seed) % 8000);
            d.accVerts.insert(d.accVerts.end(), {x, 0, z, x + 40, 0, z, x, 0, z + 40});
            d.accTris.insert(d.accTris.end(), {uint32_t(3 * i), uint32_t(3 * i + 1), uint32_t(3 * i + 2)});
            d.accFlags.push_back(uint32_t(i & 0xFFFF));
        }
        const std::string p = "/tmp/zor_nav_bench.SNav";
        SWriteBytes(p, SWriteNavFile(d));
        return p;
    }();
    return path;
}

uint32_t FileSize() {
    IPakfile* f = SCreatePakfile();
    f->Open(MapPath().c_str(), nullptr, kPakfileRead, 1);
    const uint32_t size = f->GetFileSize(nullptr);
    f->Close();
    f->Release();
    return size;
}

// Opening and closing are timed along with the read, while the buffer is allocated once outside
// the loop.
void BM_RawRead(benchmark::State& state) {
    const uint32_t size = FileSize();
    std::vector<uint8_t> buffer(size);
    for (auto _ : state) {
        IPakfile* f = SCreatePakfile();
        f->Open(MapPath().c_str(), nullptr, kPakfileRead, 1);
        // A read may return fewer bytes than asked for, so reading goes on from at. The got > 0
        // test ends the loop if the file stops short.
        uint32_t got = 0, at = 0;
        while (at < size && f->ReadFile(buffer.data() + at, size - at, &got) && got > 0) at += got;
        f->Close();
        f->Release();
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

void BM_LoadMemory(benchmark::State& state) {
    const uint32_t size = FileSize();
    std::vector<uint8_t> buffer(size);
    for (auto _ : state) {
        SDTNavMesh* mesh = new SDTNavMesh;
        if (!mesh->Load(MapPath().c_str(), buffer.data(), size, nullptr)) state.SkipWithError("load failed");
        mesh->Release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

// Passing no buffer selects the field-by-field reader; size serves only to report throughput.
void BM_LoadHandle(benchmark::State& state) {
    const uint32_t size = FileSize();
    for (auto _ : state) {
        SDTNavMesh* mesh = new SDTNavMesh;
        if (!mesh->Load(MapPath().c_str(), nullptr)) state.SkipWithError("load failed");
        mesh->Release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

struct SMover {
    int32_t x, y, r, dx, dy;
};

// Both obstacle benchmarks start from this same list, so they move identical shapes along
// identical paths.
std::vector<SMover> Movers() {
    std::vector<SMover> m;
    uint32_t seed = 11;
    for (int i = 0; i < kShapes; ++i) {
        // Braces evaluate the Next calls left to right, which keeps the sequence fixed. Radii run
        // from 30 to 89 and steps from -20 to 20, so a few shapes may stand still on an axis.
        m.push_back(SMover{int32_t(1000 + Next(seed) % 38000), int32_t(1000 + Next(seed) % 38000),
                           int32_t(30 + Next(seed) % 60), int32_t(Next(seed) % 41) - 20,
                           int32_t(Next(seed) % 41) - 20});
    }
    return m;
}

// Only the direction is turned at the margin, not the position. A shape oversteps by at most 20
// and the next step takes it back, so coordinates stay within 480 to 39520 and even a radius of 89
// stays inside the area.
void Step(SMover& m) {
    m.x += m.dx;
    m.y += m.dy;
    if (m.x < 500 || m.x > kArea - 500) m.dx = -m.dx;
    if (m.y < 500 || m.y > kArea - 500) m.dy = -m.dy;
}

void BM_ObstacleTable(benchmark::State& state) {
    SNavInit(kShapes * 4);
    SNavigation nav;
    const uint32_t id = nav.CreateObstacleTable(SLogicVectorBase{kArea, kArea, 0});
    SDObstacleTable* table = nav.GetObstacleTable(id);
    std::vector<SMover> movers = Movers();
    // Sized once and never grown, because the shapes are registered by address and recognised by
    // that address in the query below.
    std::vector<SNavCollisionShape> shapes(kShapes);
    for (int i = 0; i < kShapes; ++i) {
        shapes[i].kind = NAV_SHAPE_SPHERE;
        shapes[i].a = movers[i].r;
        shapes[i].mask = 1u << (i % 3);
        shapes[i].pos = SLogicVectorBase{movers[i].x, movers[i].y, 0};
        nav.AddObstacleShape(id, &shapes[i]);
    }
    int64_t hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kShapes; ++i) {
            Step(movers[i]);
            // The update call gets only the shape's pointer, so the new position must be stored
            // first.
            shapes[i].pos = SLogicVectorBase{movers[i].x, movers[i].y, 0};
            nav.UpdateObstacleShape(&shapes[i]);
            SDNodeSlot* slots[3];
            table->GetCollision(shapes[i].pos, slots);
            for (SDNodeSlot* s : slots) {
                if (!s) continue;
                // Each entry is an index into the node pool that heads a chain, or kObstacleNoNode
                // when the chain is empty.
                for (uint16_t head : s->entry) {
                    for (const SDNode* n = head == kObstacleNoNode ? nullptr : table->GetPoolNode(head); n;
                         n = n->next) {
                        // The shape has just been entered at this very place, so it is left out of
                        // its own count.
                        hits += n->shape != &shapes[i];
                    }
                }
            }
        }
    }
    benchmark::DoNotOptimize(hits);
    for (SNavCollisionShape& s : shapes) nav.RemoveObstacleShape(&s);
    nav.FreeAllObstacleTable();
    SNavUnInit();
    state.SetItemsProcessed(int64_t(state.iterations()) * kShapes);
}

// The same footprint: the 32-unit cells whose centres lie inside the circle.
template <typename F>
void Footprint(const SMover& m, F&& each) {
    // The circle is centred on the middle of the mover's cell, not on its exact position: x = 1000
    // gives 992 + 16 = 1008.
    const int64_t cx = (int64_t(m.x) >> 5 << 5) + 16, cy = (int64_t(m.y) >> 5 << 5) + 16;
    for (int64_t px = ((cx - m.r) >> 5 << 5) + 16; px < cx + m.r; px += 32) {
        for (int64_t py = ((cy - m.r) >> 5 << 5) + 16; py < cy + m.r; py += 32) {
            // With r = 40 the offsets tried are -32, 0 and 32. The side cells pass (1024 < 1600)
            // and the corners fail (2048), leaving five cells. With r = 30 only the centre cell is
            // left.
            if ((px - cx) * (px - cx) + (py - cy) * (py - cy) < int64_t(m.r) * m.r)
                each((px >> 5) << 20 | (py >> 5));
        }
    }
}

// The baseline: a head per cell, the shapes' cell entries linked through one node pool.
class SFlatGrid {
public:
    static constexpr int32_t kEdge = (kArea + 31) / 32;

    // A shape must have left before it enters again, or its old nodes would stay listed beside the
    // new ones. Nodes are linked by index because growing the pool can move them.
    void Enter(int shape, const SMover& m) {
        Footprint(m, [&](int64_t key) {
            const int32_t cell = Cell(int32_t(key >> 20), int32_t(key & 0xFFFFF));
            int32_t node = m_Free;
            if (node >= 0) {
                m_Free = m_Nodes[size_t(node)].next;
            } else {
                node = int32_t(m_Nodes.size());
                m_Nodes.emplace_back();
            }
            // The new node takes the old head as its next, so this has to come before the head is
            // replaced.
            m_Nodes[size_t(node)] = SNode{shape, cell, -1, m_Head[size_t(cell)]};
            if (m_Head[size_t(cell)] >= 0) m_Nodes[size_t(m_Head[size_t(cell)])].prev = node;
            m_Head[size_t(cell)] = node;
            m_Entries[size_t(shape)].push_back(node);
        });
    }
    void Leave(int shape) {
        for (int32_t node : m_Entries[size_t(shape)]) {
            // The node remembers its cell, so unlinking works although the mover has already
            // stepped to its new position.
            SNode& n = m_Nodes[size_t(node)];
            if (n.prev >= 0) {
                m_Nodes[size_t(n.prev)].next = n.next;
            } else {
                m_Head[size_t(n.cell)] = n.next;
            }
            if (n.next >= 0) m_Nodes[size_t(n.next)].prev = n.prev;
            // A free node's next links the free list, so it may be overwritten only after the
            // neighbours have been joined.
            n.next = m_Free;
            m_Free = node;
        }
        m_Entries[size_t(shape)].clear();
    }
    // The shapes other than shape listed in the cell of the point.
    int64_t Others(int shape, int32_t x, int32_t y) const {
        int64_t hits = 0;
        for (int32_t node = m_Head[size_t(Cell(x >> 5, y >> 5))]; node >= 0;
             node = m_Nodes[size_t(node)].next)
            hits += m_Nodes[size_t(node)].shape != shape;
        return hits;
    }

private:
    struct SNode {
        int32_t shape, cell, prev, next;
    };
    static int32_t Cell(int32_t cx, int32_t cy) {
        return std::clamp(cy, 0, kEdge - 1) * kEdge + std::clamp(cx, 0, kEdge - 1);
    }
    std::vector<int32_t> m_Head = std::vector<int32_t>(size_t(kEdge) * kEdge, -1);
    std::vector<SNode> m_Nodes;
    int32_t m_Free = -1;
    std::vector<std::vector<int32_t>> m_Entries = std::vector<std::vector<int32_t>>(kShapes);
};

// Each shape steps, re-enters and queries before the next one moves, the same order as on the
// table side. The first Enter of all shapes is not timed.
void BM_FlatGrid(benchmark::State& state) {
    SFlatGrid grid;
    std::vector<SMover> movers = Movers();
    for (int i = 0; i < kShapes; ++i) grid.Enter(i, movers[i]);
    int64_t hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kShapes; ++i) {
            Step(movers[i]);
            grid.Leave(i);
            grid.Enter(i, movers[i]);
            hits += grid.Others(i, movers[i].x, movers[i].y);
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(int64_t(state.iterations()) * kShapes);
}

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHandle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObstacleTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatGrid)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    g_MathUtility.Init(65535, 65536, 65536);
    // This call also creates the file, before any benchmark is timed.
    std::printf("navigation file: %u bytes\n", FileSize());
    return SRunWithRatios(argc, argv,
                          {{"BM_LoadMemory", "BM_RawRead"},
                           {"BM_LoadHandle", "BM_RawRead"},
                           {"BM_ObstacleTable", "BM_FlatGrid"}});
}
