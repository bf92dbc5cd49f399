// The heightfield record, its span storage and the shared geometric helpers.
#include "navbuild/zor_navrcheightfield.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

// Builds and frees the grid of span columns and supplies small geometry helpers. Spans are carved
// from pools and pass between columns and a free list, so no span is deleted singly: the
// destructor releases the column array, then the pools. SRCCreateHeightfield must succeed before
// SRCAddSpan, which indexes the column array without a check.
SRCHeightfield::~SRCHeightfield() {
    delete[] spans;
    while (pools) {
        SRCSpanPool* next = pools->next;
        delete pools;
        pools = next;
    }
}

// Serves the constructor only, on an empty array, so it neither copies nor frees old storage.
// After a failed allocation the capacity stays 0 and Resize can still grow it.
void SRCrcIntArray::Reserve(int capacity) {
    if (capacity <= 0) return;
    m_Data = new (std::nothrow) int[capacity];
    if (m_Data) m_Capacity = capacity;
}

bool SRCrcIntArray::Resize(int n) {
    if (n < 0) return false;
    if (n > m_Capacity) {
        // 64-bit, so doubling past 2^30 does not overflow before the clamp. From empty, n = 9 goes
        // 8, 16; added elements are left uninitialised.
        int64_t capacity = m_Capacity ? m_Capacity : 8;
        while (capacity < n) capacity *= 2;
        capacity = std::min<int64_t>(capacity, INT_MAX);
        int* data = new (std::nothrow) int[capacity];
        if (!data) return false;
        if (m_Size) std::memcpy(data, m_Data, sizeof(int) * m_Size);
        delete[] m_Data;
        m_Data = data;
        m_Capacity = static_cast<int>(capacity);
    }
    m_Size = n;
    return true;
}

void SRCCalcBounds(const float* verts, int nv, float* bmin, float* bmax) {
    // No vertex bounds nothing: the box at the origin.
    for (int a = 0; a < 3; ++a) bmin[a] = bmax[a] = nv > 0 ? verts[a] : 0.0f;
    for (int i = 1; i < nv; ++i) {
        const float* v = &verts[i * 3];
        for (int a = 0; a < 3; ++a) {
            bmin[a] = std::min(bmin[a], v[a]);
            bmax[a] = std::max(bmax[a], v[a]);
        }
    }
}

// An extent of 10 at cs 0.3 is 33.3 cells and gives 33, so up to half a cell at the far side can
// lie outside the grid.
void SRCCalcGridSize(const float* bmin, const float* bmax, float cs, int* w, int* h) {
    *w = static_cast<int>((bmax[0] - bmin[0]) / cs + 0.5f);
    *h = static_cast<int>((bmax[2] - bmin[2]) / cs + 0.5f);
}

void SRCCalcGridSize(const float* bmin, const float* bmax, float cs, int* w, int* h, int* d) {
    *w = static_cast<int>((bmax[0] - bmin[0]) / cs + 0.5f);
    *h = static_cast<int>((bmax[1] - bmin[1]) / cs + 0.5f);
    *d = static_cast<int>((bmax[2] - bmin[2]) / cs + 0.5f);
}

// Walks the edges from j to i, writing a crossing point before the end vertex so that the ring
// keeps its order. out must not overlap in, which is still read while out is written.
int clipPoly(const float* in, int n, float* out, float pnx, float pnz, float pd) {
    if (n < 1) return 0;
    auto side = [&](int i) { return pnx * in[i * 3] + pnz * in[i * 3 + 2] + pd; };
    int m = 0;
    float dj = side(n - 1);
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        const float di = side(i);
        const bool ina = dj >= 0;
        const bool inb = di >= 0;
        if (ina != inb) {
            // The ends lie on different sides, so the divisor is not 0. Distances 3 and -1 give s
            // = 0.75; y is interpolated too.
            const float s = dj / (dj - di);
            for (int a = 0; a < 3; ++a) out[m * 3 + a] = in[j * 3 + a] + (in[i * 3 + a] - in[j * 3 + a]) * s;
            ++m;
        }
        if (inb) {
            std::memcpy(&out[m * 3], &in[i * 3], sizeof(float) * 3);
            ++m;
        }
        dj = di;
    }
    return m;
}

bool SRCCreateHeightfield(SRCHeightfield& hf, int width, int height, const float* bmin, const float* bmax,
                          float cs, float ch) {
    hf.width = width;
    hf.height = height;
    std::memcpy(hf.bmin, bmin, sizeof(hf.bmin));
    std::memcpy(hf.bmax, bmax, sizeof(hf.bmax));
    hf.cs = cs;
    hf.ch = ch;
    delete[] hf.spans;
    hf.spans = nullptr;
    if (width < 0 || height < 0) return false;
    // Multiplied in 64 bits, since the product of two ints may not fit an int.
    const int64_t columns = int64_t{width} * height;
    hf.spans = new (std::nothrow) SRCSpan*[static_cast<size_t>(columns)]();
    return hf.spans != nullptr;
}

namespace {

// A free span; a new pool when the free list holds one span or none.
SRCSpan* AllocSpan(SRCHeightfield& hf) {
    if (!hf.freelist || !hf.freelist->next) {
        SRCSpanPool* pool = new (std::nothrow) SRCSpanPool;
        if (!pool) return nullptr;
        pool->next = hf.pools;
        hf.pools = pool;
        // The pool's last span links to what is left of the free list, so a remaining span is not
        // lost.
        for (int i = 0; i < kSRCSpansPerPool; ++i)
            pool->items[i].next = i + 1 < kSRCSpansPerPool ? &pool->items[i + 1] : hf.freelist;
        hf.freelist = &pool->items[0];
    }
    SRCSpan* s = hf.freelist;
    hf.freelist = s->next;
    return s;
}

void FreeSpan(SRCHeightfield& hf, SRCSpan* s) {
    s->next = hf.freelist;
    hf.freelist = s;
}

}  // namespace

// smin and smax must not exceed 32767: the bit fields hold 15 bits and drop the rest.
void SRCAddSpan(SRCHeightfield& hf, int x, int y, unsigned short smin, unsigned short smax,
                unsigned short area, int flagMergeThr) {
    SRCSpan* s = AllocSpan(hf);
    if (!s) return;
    s->smin = smin;
    s->smax = smax;
    s->area = area;
    s->next = nullptr;

    SRCSpan** column = &hf.spans[x + y * hf.width];
    SRCSpan* prev = nullptr;
    SRCSpan* cur = *column;
    while (cur) {
        // Strict comparisons here and below make touching spans merge: [2, 5] and [5, 9] become
        // [2, 9].
        if (cur->smin > s->smax) break;
        if (cur->smax < s->smin) {
            prev = cur;
            cur = cur->next;
            continue;
        }
        if (cur->smin < s->smin) s->smin = cur->smin;
        if (cur->smax > s->smax) s->smax = cur->smax;
        // s->smax is already the merged top. With flagMergeThr 1 and a merged top of 10, a span
        // topped at 9 adds its area and one topped at 6 does not.
        if (std::abs(static_cast<int>(s->smax) - static_cast<int>(cur->smax)) <= flagMergeThr)
            s->area = s->area | cur->area;
        SRCSpan* next = cur->next;
        FreeSpan(hf, cur);
        (prev ? prev->next : *column) = next;
        cur = next;
    }
    // prev is the last span wholly below the new one, so linking behind it keeps the column
    // ascending.
    if (prev) {
        s->next = prev->next;
        prev->next = s;
    } else {
        s->next = *column;
        *column = s;
    }
}
