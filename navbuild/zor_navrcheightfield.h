// The solid heightfield of one tile and its rasterization: a grid of columns on the ground
// plane (x and z; y is up), each holding its solid spans in ascending order, in cells of
// size cs across and ch high above the box minimum. Also the small helpers the later
// stages share: bounds, grid size, polygon clipping against a half-plane, the direction
// offsets and the growable integer array. The heightfield owns its column array and span
// pools. Called on the builder's thread only.
#pragma once

#include <cstdint>

constexpr int kSRCSpanHeightBits = 15;
constexpr int kSRCSpanMaxHeight = (1 << kSRCSpanHeightBits) - 1;  // 32767
constexpr int kSRCSpansPerPool = 2048;
// Span area flags: bit 0 walkable, bit 1 the filters' marker.
constexpr uint16_t kSRCSpanWalkable = 1;
constexpr uint16_t kSRCSpanMarker = 2;

struct SRCSpan {
    uint32_t smin : kSRCSpanHeightBits;  // bottom, cells above bmin y
    uint32_t smax : kSRCSpanHeightBits;  // top
    uint32_t area : 2;
    SRCSpan* next;  // the next higher span of the column
};

struct SRCSpanPool {
    SRCSpanPool* next;
    SRCSpan items[kSRCSpansPerPool];
};

struct SRCHeightfield {
    SRCHeightfield() = default;
    ~SRCHeightfield();
    SRCHeightfield(const SRCHeightfield&) = delete;
    SRCHeightfield& operator=(const SRCHeightfield&) = delete;

    int width = 0;   // columns along x
    int height = 0;  // columns along z
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
    float cs = 0;
    float ch = 0;
    SRCSpan** spans = nullptr;     // lowest span of column (x, z) at x + z * width
    SRCSpanPool* pools = nullptr;  // newest first
    SRCSpan* freelist = nullptr;   // linked through next
};

// A growable array of signed 32-bit integers.
class SRCrcIntArray {
public:
    SRCrcIntArray() = default;
    explicit SRCrcIntArray(int capacity) { Reserve(capacity); }
    ~SRCrcIntArray() { delete[] m_Data; }
    SRCrcIntArray(const SRCrcIntArray&) = delete;
    SRCrcIntArray& operator=(const SRCrcIntArray&) = delete;

    // Makes the size n, growing the capacity from 8 by doubling; false (the array as it
    // was) when the storage cannot grow.
    bool Resize(int n);
    bool Push(int v) {
        if (!Resize(m_Size + 1)) return false;
        m_Data[m_Size - 1] = v;
        return true;
    }
    int Pop() { return m_Data[--m_Size]; }
    void Clear() { m_Size = 0; }
    int& operator[](int i) { return m_Data[i]; }
    int operator[](int i) const { return m_Data[i]; }
    int* Data() { return m_Data; }
    const int* Data() const { return m_Data; }
    int Size() const { return m_Size; }
    int Capacity() const { return m_Capacity; }

private:
    void Reserve(int capacity);

    int* m_Data = nullptr;
    int m_Size = 0;
    int m_Capacity = 0;
};

// Direction d (modulo 4): x offsets -1, 0, 1, 0; z offsets 0, 1, 0, -1.
inline int SRCGetDirOffsetX(int d) {
    static const int offset[4] = {-1, 0, 1, 0};
    return offset[d & 3];
}
inline int SRCGetDirOffsetY(int d) {
    static const int offset[4] = {0, 1, 0, -1};
    return offset[d & 3];
}

// Minimum and maximum of nv vertices of 3 floats; the box at the origin for none.
void SRCCalcBounds(const float* verts, int nv, float* bmin, float* bmax);
// Columns along x and z at cell size cs, each rounded to the nearest.
void SRCCalcGridSize(const float* bmin, const float* bmax, float cs, int* w, int* h);
// The same on three axes: w from x, h from y and d from z.
void SRCCalcGridSize(const float* bmin, const float* bmax, float cs, int* w, int* h, int* d);
// Clips the polygon in (n vertices of 3 floats) to pnx * x + pnz * z + pd >= 0
// into out (room for 2n vertices, n + 1 for a convex one); returns the vertex count written.
int clipPoly(const float* in, int n, float* out, float pnx, float pnz, float pd);

// False when the column array cannot be allocated.
bool SRCCreateHeightfield(SRCHeightfield& hf, int width, int height, const float* bmin, const float* bmax,
                          float cs, float ch);
// Inserts a span into column (x, y) and merges it with every span it touches; when the
// merged top and a touched span's top differ by at most flagMergeThr their areas are ORed.
// Dropped silently when no span can be allocated.
void SRCAddSpan(SRCHeightfield& hf, int x, int y, unsigned short smin, unsigned short smax,
                unsigned short area, int flagMergeThr);

// Sets the walkable bit of every triangle whose slope is below walkableSlopeAngle degrees.
void SRCMarkWalkableTriangles(float walkableSlopeAngle, const float* verts, int nv, const int* tris, int nt,
                              unsigned char* areas);
void SRCRasterizeTriangle(const float* p0, const float* p1, const float* p2, unsigned char area,
                          SRCHeightfield& hf, int flagMergeThr);
// A triangle soup, 9 floats a triangle.
void SRCRasterizeTriangles(const float* verts, const unsigned char* areas, int nt, SRCHeightfield& hf,
                           int flagMergeThr);
void SRCRasterizeTriangles(const float* verts, int nv, const unsigned short* tris, const unsigned char* areas,
                           int nt, SRCHeightfield& hf, int flagMergeThr);
// Only the triangles whose flag (triFlags at their first vertex index / 3) is 1.
void SRCRasterizeTriangles(const float* verts, int nv, const int* tris, const unsigned char* areas, int nt,
                           SRCHeightfield& hf, const unsigned int* triFlags, int flagMergeThr);
