/*
 * Builds a flat tree of ground-plane rectangles over a triangle list and answers rectangle queries
 * on it; height plays no part. SRCCreateChunkyTriMesh makes one rectangle per triangle, then
 * subdivide sorts and halves these items recursively and copies the triangles out whenever it
 * reaches a leaf. Node positions and output triangles therefore both follow the depth-first visit,
 * which lets SRCGetChunksInRect step over a whole subtree with one addition.
 */
#include "navbuild/zor_navchunkytrimesh.h"

#include <cstdlib>
#include <new>

namespace {

// Index 0 is x and index 1 is z. The field i keeps the triangle's input position, which sorting
// the items would otherwise lose.
struct BoundsItem {
    float bmin[2];
    float bmax[2];
    int i;
};

int compareItemX(const void* va, const void* vb) {
    const BoundsItem* a = static_cast<const BoundsItem*>(va);
    const BoundsItem* b = static_cast<const BoundsItem*>(vb);
    if (a->bmin[0] < b->bmin[0]) return -1;
    if (a->bmin[0] > b->bmin[0]) return 1;
    return 0;
}

int compareItemY(const void* va, const void* vb) {
    const BoundsItem* a = static_cast<const BoundsItem*>(va);
    const BoundsItem* b = static_cast<const BoundsItem*>(vb);
    if (a->bmin[1] < b->bmin[1]) return -1;
    if (a->bmin[1] > b->bmin[1]) return 1;
    return 0;
}

// The range is imin up to but not including imax and must not be empty, because the first item
// seeds the result.
void calcExtends(const BoundsItem* items, int imin, int imax, float* bmin, float* bmax) {
    bmin[0] = items[imin].bmin[0];
    bmin[1] = items[imin].bmin[1];
    bmax[0] = items[imin].bmax[0];
    bmax[1] = items[imin].bmax[1];
    for (int i = imin + 1; i < imax; ++i) {
        const BoundsItem& it = items[i];
        if (it.bmin[0] < bmin[0]) bmin[0] = it.bmin[0];
        if (it.bmin[1] < bmin[1]) bmin[1] = it.bmin[1];
        if (it.bmax[0] > bmax[0]) bmax[0] = it.bmax[0];
        if (it.bmax[1] > bmax[1]) bmax[1] = it.bmax[1];
    }
}

// The split of one item range; node and triangle counters run over the whole build.
struct Split {
    BoundsItem* items;
    const int* inTris;
    int trisPerChunk;
    SRCChunkyTriMeshNode* nodes;
    int maxNodes;
    int curNode = 0;
    int* outTris;
    int curTri = 0;
};

void subdivide(Split& s, int imin, int imax) {
    if (s.curNode >= s.maxNodes) return;
    const int inum = imax - imin;
    const int icur = s.curNode;
    SRCChunkyTriMeshNode& node = s.nodes[s.curNode++];
    calcExtends(s.items, imin, imax, node.bmin, node.bmax);
    if (inum <= s.trisPerChunk) {
        node.i = s.curTri;
        node.n = inum;
        for (int i = imin; i < imax; ++i) {
            const int* src = &s.inTris[s.items[i].i * 3];
            int* dst = &s.outTris[s.curTri * 3];
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            ++s.curTri;
        }
        return;
    }
    const bool alongZ = node.bmax[1] - node.bmin[1] > node.bmax[0] - node.bmin[0];
    std::qsort(s.items + imin, static_cast<size_t>(inum), sizeof(BoundsItem),
               alongZ ? compareItemY : compareItemX);
    // Halving by count, not by position, shrinks the range even when all rectangles coincide. With
    // 4 per chunk, 10 triangles split into 5 and 5, then each 5 into 2 and 3: 7 nodes in all.
    const int isplit = imin + inum / 2;
    subdivide(s, imin, isplit);
    subdivide(s, isplit, imax);
    // The subtree size is known only after both halves are done. In the example of 10 triangles
    // the root stores -7 and its first child, at position 1, stores -3, so skipping that child
    // leads to position 4.
    s.nodes[icur].i = -(s.curNode - icur);
}

}  // namespace

SRCChunkyTriMesh::~SRCChunkyTriMesh() {
    delete[] nodes;
    delete[] tris;
}

bool SRCCreateChunkyTriMesh(const float* verts, const int* tris, int ntris, int trisPerChunk,
                            SRCChunkyTriMesh* cm) {
    if (trisPerChunk < 1 || ntris < 0) return false;
    const int nchunks = (ntris + trisPerChunk - 1) / trisPerChunk;
    // Four nodes per chunk are enough: a leaf made by a split holds at least half of trisPerChunk,
    // so there are at most 2 * nchunks leaves and fewer than 4 * nchunks nodes.
    cm->nodes = new (std::nothrow) SRCChunkyTriMeshNode[static_cast<size_t>(nchunks) * 4];
    if (!cm->nodes) return false;
    cm->tris = new (std::nothrow) int32_t[static_cast<size_t>(ntris) * 3];
    if (!cm->tris) return false;
    cm->ntris = ntris;

    BoundsItem* items = new (std::nothrow) BoundsItem[static_cast<size_t>(ntris)];
    if (!items) return false;
    for (int i = 0; i < ntris; ++i) {
        const int* t = &tris[i * 3];
        BoundsItem& it = items[i];
        it.i = i;
        it.bmin[0] = it.bmax[0] = verts[t[0] * 3 + 0];
        it.bmin[1] = it.bmax[1] = verts[t[0] * 3 + 2];
        for (int j = 1; j < 3; ++j) {
            const float* v = &verts[t[j] * 3];
            if (v[0] < it.bmin[0]) it.bmin[0] = v[0];
            if (v[2] < it.bmin[1]) it.bmin[1] = v[2];
            if (v[0] > it.bmax[0]) it.bmax[0] = v[0];
            if (v[2] > it.bmax[1]) it.bmax[1] = v[2];
        }
    }

    Split split{items, tris, trisPerChunk, cm->nodes, nchunks * 4, 0, cm->tris, 0};
    subdivide(split, 0, ntris);
    delete[] items;

    cm->nnodes = split.curNode;
    cm->maxTrisPerChunk = 0;
    for (int i = 0; i < cm->nnodes; ++i) {
        const SRCChunkyTriMeshNode& node = cm->nodes[i];
        // The sign of i is tested first because subdivide leaves n unset on inner nodes.
        if (node.i >= 0 && node.n > cm->maxTrisPerChunk) cm->maxTrisPerChunk = node.n;
    }
    return true;
}

int SRCGetChunksInRect(const SRCChunkyTriMesh* cm, const float bmin[2], const float bmax[2], int* ids,
                       int maxIds) {
    int i = 0;
    int n = 0;
    while (i < cm->nnodes) {
        const SRCChunkyTriMeshNode& node = cm->nodes[i];
        const bool overlap = bmin[0] <= node.bmax[0] && bmax[0] >= node.bmin[0] && bmin[1] <= node.bmax[1] &&
                             bmax[1] >= node.bmin[1];
        const bool leaf = node.i >= 0;
        // Once ids is full, further hits are dropped without a sign, so a result equal to maxIds
        // may be incomplete.
        if (leaf && overlap && n < maxIds) ids[n++] = i;
        if (overlap || leaf)
            ++i;
        else
            i += -node.i;
    }
    return n;
}
