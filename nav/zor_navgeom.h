// Navigation units and the integer geometry that the mesh queries share: conversions
// between navigation integers (world value x 100), navigation floats and world floats,
// integer distances, and the planar (x/z) and triangle routines. Free functions without
// state apart from g_fScale, which is set before the cores run; any thread may call them.
#pragma once

#include <cstdint>

#include "runtime/zor_logicvector.h"

// Real-world to navigation-float factor, 100 at start-up.
extern float g_fScale;

// Points ordered by x, then y, then z, for ordered containers keyed by points.
inline bool operator<(const SLogicVectorBase& a, const SLogicVectorBase& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

// Fixed-point 1.0 of the segment parameters.
constexpr int64_t kNavFixedOne = 0x10000;

int32_t FtoI(float f);
// Integer units to real-world floats; in line, as the drawing converts every vertex it reads.
inline float ItoF(int32_t i) {
    return static_cast<float>(i * 0.01);
}
void VcopyFtoI(int32_t* dst, const float* src);
inline void VcopyItoF(float* dst, const int32_t* src) {
    for (int i = 0; i < 3; ++i) dst[i] = ItoF(src[i]);
}
float TansRealWorTo(float f);
void TansRealWorTo(float* dst, const float* src);
float TansToRealWorl(float f);
void TansToRealWorl(float* dst, const float* src);
void SSNavSetScalemath(float f);
float SNavSqrt(float f);
float SNavCos(float f);
float SNavSin(float f);
float SNavFloor(float f);
float SNavCeil(float f);

int32_t Vdist(const int32_t* a, const int32_t* b);
int32_t Vdist(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2);
// Ten times the planar, resp. the spatial, distance.
int32_t VLevelDist(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t VCubedDist(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2);

// Squared planar distance from pt to segment p-q; t receives the fixed-point parameter.
int64_t DistancePtSegSqr2D(const int32_t* pt, const int32_t* p, const int32_t* q, int64_t& t);
// Whether pt lies inside the polygon; ed and et receive each edge's squared distance and parameter.
bool DistancePtPolyEdgesSqr(const int32_t* pt, const int32_t* verts, int nverts, int32_t* ed, int64_t* et);
// closest = pt when pt lies inside the polygon (or it has no vertex), else the point of its
// nearest edge (the first of equally near ones); returns whether pt lies inside.
bool ClosestPtPolyBoundary(const int32_t* pt, const int32_t* verts, int nverts, int32_t* closest);
bool pointInPoly2(int nverts, const int32_t* verts, const int32_t* pt);
// Clips p0-p1 against a convex polygon; false when the segment misses it.
bool IntersectSegmentPoly2D(const int32_t* p0, const int32_t* p1, const int32_t* verts, int nverts,
                            int64_t& tmin, int64_t& tmax, int& segMin, int& segMax);
// The rectangle of a tile-border edge (first axis along the border, second the height).
void IcalcRect(const int32_t* va, const int32_t* vb, int32_t* rmin, int32_t* rmax, int side, int32_t padx,
               int32_t pady);

void IClosestPtPointTriangle(int32_t* out, const int32_t* p, const int32_t* a, const int32_t* b,
                             const int32_t* c);
void ClosestPtPointTriangle(float* out, const float* p, const float* a, const float* b, const float* c);
bool ClosestHeightPointTriangle(const int32_t* p, const int32_t* a, const int32_t* b, const int32_t* c,
                                int32_t& h);
bool ClosestHeightPointTriangle(const float* p, const float* a, const float* b, const float* c, float& h);
bool SIntersectSegmentTriangle(const float* sp, const float* sq, const float* a, const float* b,
                               const float* c, float& t);
int STriBoxOverlap(const float* boxCenter, const float* boxHalfSize, const float triVerts[3][3]);
int planeBoxOverlap(const float* normal, float d, const float* maxBox);
int SFastTriBoxIntersect(const float* a, const float* b, const float* c, const float* bmin,
                         const float* bmax);
void CalcPolyCenter(float* out, const uint16_t* indices, int n, const float* verts);
