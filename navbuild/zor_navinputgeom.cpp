/*
 * Collects what a navigation build works on and answers geometric questions about it. Positions
 * for links, volumes, link triangles and find-path points are converted by ToReal or
 * TansToRealWorl as they come in, so later tests compare like with like; accurate triangles are
 * stored as given. Scene triangles go straight to the mesh object, and BuildChunkyTriMesh, which
 * needs vertices and a prior SetBox, then merges the link triangles, applies the cut-out volumes
 * and indexes the result. TransAccTriToNav is a separate way out: it sends accurate and link
 * triangles to a navigation mesh, filtered by the same cut-out volumes.
 */
#include "navbuild/zor_navinputgeom.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

#include "nav/zor_navgeom.h"
#include "nav/zor_navmesh.h"
#include "navbuild/zor_navrcheightfield.h"
#include "navbuild/zor_navrclog.h"

namespace {

constexpr int kTrisPerChunk = 256;
constexpr float kLinkTriPick = 0.2f;   // half extent of the box that picks a link triangle
constexpr float kFindPathPick = 1.0f;  // distance that picks a find-path point
// Bit 20, added to the flag of each accurate triangle that TransAccTriToNav hands over.
constexpr uint32_t kAccurateMark = 0x100000;
constexpr int kLinkTriFlagShift = 20;

void Sub(float* out, const float* a, const float* b) {
    for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}
float Dot(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
void Cross(float* out, const float* a, const float* b) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// One-sided segment against triangle: a hit only from the side the normal faces.
bool intersectSegmentTriangle(const float* sp, const float* sq, const float* a, const float* b,
                              const float* c, float& t) {
    // For a = (0,0,0), b = (0,0,1), c = (1,0,0) the normal n is (0,1,0). A segment from
    // (0.25,2,0.25) to (0.25,-2,0.25) gives d = 4 and t = 2, then v = 1 and w = 1, so it hits with
    // t = 2 / 4 = 0.5.
    float ab[3], ac[3], qp[3], ap[3], n[3], e[3];
    Sub(ab, b, a);
    Sub(ac, c, a);
    Sub(qp, sp, sq);
    Cross(n, ab, ac);
    const float d = Dot(qp, n);
    // Zero means the segment runs parallel to the plane or the triangle has no area, negative
    // means it comes from behind. Stopping here also keeps d above zero for the division at the
    // end.
    if (d <= 0.0f) return false;
    Sub(ap, sp, a);
    // Until the final division t is scaled by d, and a later rejection leaves it that way, so
    // callers may read t only after a true result.
    t = Dot(ap, n);
    if (t < 0.0f || t > d) return false;
    Cross(e, qp, ap);
    const float v = Dot(ac, e);
    if (v < 0.0f || v > d) return false;
    const float w = -Dot(ab, e);
    if (w < 0.0f || v + w > d) return false;
    t /= d;
    return true;
}

// Even-odd rule on x/z.
bool pointInPoly3(int nvert, const float* verts, const float* p) {
    bool c = false;
    for (int i = 0, j = nvert - 1; i < nvert; j = i++) {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        // The z test passes only when the edge's ends lie on different sides of p, so vj[2] -
        // vi[2] cannot be zero in the division. Comparing with > on both ends also counts a corner
        // shared by two edges consistently. With no points the loop does not run and the answer is
        // false.
        if (((vi[2] > p[2]) != (vj[2] > p[2])) &&
            (p[0] < (vj[0] - vi[0]) * (p[2] - vi[2]) / (vj[2] - vi[2]) + vi[0])) {
            c = !c;
        }
    }
    return c;
}

bool InVolume(const SConvexVolume& v, const float* p) {
    // Both height limits are exclusive: a point exactly at hmin or hmax is outside, and a volume
    // with equal heights holds nothing. FindVolume includes the limits instead.
    return v.hmin < p[1] && p[1] < v.hmax && pointInPoly3(v.nverts, v.verts, p);
}

void ToReal(float* out, const float* nav) {
    TansToRealWorl(out, nav);
}

bool TriBox(const float* centre, const float* half, const float* a, const float* b, const float* c) {
    const float tri[3][3] = {{a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {c[0], c[1], c[2]}};
    return STriBoxOverlap(centre, half, tri) != 0;
}

// Whether a volume touches the box in the volume tests: the four early answers.
bool BoxTestOpen(const SRCMeshLoaderObj* mesh, int32_t boxSet, const float* a, const float* b) {
    // On true the calling volume test answers true at once, without looking at a single volume.
    return !mesh || mesh->getVertCount() == 0 || boxSet == 0 || !a || !b;
}

}  // namespace

bool SVPoint::operator<(const SVPoint& b) const {
    // The first axis that differs by more than 0.02 decides; closer values count as a tie and pass
    // the decision on. For x of 1.00 and 1.01 the order comes from y. A std::map uses only this
    // operator and treats two points as one key when neither is less.
    if (b.x - kTolerance > x) return true;
    if (x > b.x + kTolerance) return false;
    if (b.y - kTolerance > y) return true;
    if (y > b.y + kTolerance) return false;
    return b.z - kTolerance > z;
}

bool SVPoint::operator==(const SVPoint& b) const {
    return std::fabs(x - b.x) < kTolerance && std::fabs(y - b.y) < kTolerance &&
           std::fabs(z - b.z) < kTolerance;
}

void SConvexVolumeTool::Add(SInputGeom* geom, float maxh, float minh, unsigned int area,
                            std::vector<float> points) {
    if (!geom || points.size() < 9) return;
    // The division drops leftover floats, so 10 floats make 3 points. The heights change places
    // because AddConvexVolume takes the lower one first. Only the low 8 bits of the area remain:
    // 256 becomes 0, which is a cut-out volume.
    geom->AddConvexVolume(points.data(), static_cast<int>(points.size() / 3), minh, maxh, area & 255);
}

SInputGeom::SInputGeom() {
    Init();
}

SInputGeom::~SInputGeom() = default;

void SInputGeom::Init() {
    // Allocation does not throw here, so either pointer can end up null; this is why other methods
    // test m_Mesh before using it.
    m_ChunkyMesh.reset(new (std::nothrow) SRCChunkyTriMesh);
    m_Mesh.reset(new (std::nothrow) SRCMeshLoaderObj);
    m_IdNames.clear();
    m_AccTris.clear();
    m_AccFlags.clear();
    m_BoxSet = 0;
    std::memset(m_BMin, 0, sizeof(m_BMin));
    std::memset(m_BMax, 0, sizeof(m_BMax));
}

bool SInputGeom::StartMeshLoad() {
    // The old mesh and index are released before the new mesh is allocated. A load that fails
    // later therefore does not bring back the earlier mesh, links or volumes.
    m_ChunkyMesh.reset();
    m_Mesh.reset();
    m_OffMeshConCount = 0;
    m_VolumeCount = 0;
    m_Mesh.reset(new (std::nothrow) SRCMeshLoaderObj);
    if (!m_Mesh) {
        SRCLogf(SRC_LOG_ERROR, "loadMesh: Out of memory 'm_mesh'.");
        return false;
    }
    return true;
}

bool SInputGeom::FinishMeshLoad() {
    // The bounds come straight from the mesh's vertices, without the conversion SetBox applies,
    // and m_BoxSet keeps its value.
    SRCCalcBounds(m_Mesh->getVerts(), m_Mesh->getVertCount(), m_BMin, m_BMax);
    m_ChunkyMesh.reset(new (std::nothrow) SRCChunkyTriMesh);
    if (!m_ChunkyMesh || !SRCCreateChunkyTriMesh(m_Mesh->getVerts(), m_Mesh->getTris(), m_Mesh->getTriCount(),
                                                 kTrisPerChunk, m_ChunkyMesh.get())) {
        SRCLogf(SRC_LOG_ERROR, "buildTiledNavigation: Failed to build chunky mesh.");
        return false;
    }
    return true;
}

bool SInputGeom::LoadMesh(const char* path) {
    if (!StartMeshLoad()) return false;
    // A null path is caught before Load is called, but StartMeshLoad has already replaced the mesh
    // by then.
    if (!path || !m_Mesh->Load(path)) {
        SRCLogf(SRC_LOG_ERROR, "buildTiledNavigation: Could not load '%s'", path ? path : "");
        return false;
    }
    return FinishMeshLoad();
}

bool SInputGeom::LoadMesh(const float* verts, int nverts, const unsigned int* tris, int ntris) {
    if (!StartMeshLoad()) return false;
    if (!m_Mesh->Load(verts, nverts, tris, ntris)) {
        SRCLogf(SRC_LOG_ERROR, "buildTiledNavigation: Could not load from memory'");
        return false;
    }
    return FinishMeshLoad();
}

void SInputGeom::AddTriangle(const float* a, const float* b, const float* c) {
    if (m_Mesh && a && b && c) m_Mesh->AddTriangle(a, b, c, 1, 1);
}

void SInputGeom::AddVertex(const float* verts, int nverts, const unsigned short* tris, int ntris) {
    if (m_Mesh) m_Mesh->AddVertex(verts, nverts, tris, ntris);
}

void SInputGeom::AddVertex(const float* verts, int nverts, const unsigned int* tris, int ntris) {
    if (m_Mesh) m_Mesh->AddVertex(verts, nverts, tris, ntris, 1);
}

void SInputGeom::SetBox(const float* bmin, const float* bmax) {
    if (!bmin || !bmax) return;
    ToReal(m_BMin, bmin);
    ToReal(m_BMax, bmax);
    // BuildChunkyTriMesh refuses to run and the volume box tests answer true until this flag is
    // set. LoadMesh fills the same bounds without raising it.
    m_BoxSet = 1;
}

bool SInputGeom::BuildChunkyTriMesh() {
    if (!m_Mesh || m_Mesh->getVertCount() == 0 || !m_BoxSet) return false;
    m_ChunkyMesh.reset();
    // The link triangles were converted when they were added, and they go in with 0 where
    // AddTriangle passes 1 for scene triangles. They become part of the mesh itself, so removing
    // one from m_LinkTris later does not take it out of the mesh.
    for (const STriangles& t : m_LinkTris) m_Mesh->AddTriangle(t.a, t.b, t.c, 0, t.flag);
    if (m_VolumeCount > 0) {
        // The arrays are fetched after the link triangles are appended, so the loop sees the mesh
        // in its final form and cut-out volumes apply to link triangles too.
        const float* verts = m_Mesh->getVerts();
        const int* tris = m_Mesh->getTris();
        unsigned int* flags = m_Mesh->getFlags();
        for (int i = 0; i < m_Mesh->getTriCount(); ++i) {
            const int* t = &tris[i * 3];
            for (int v = 0; v < m_VolumeCount; ++v) {
                const SConvexVolume& vol = m_Volumes[v];
                // One cut-out volume must hold all three corners; a triangle that straddles two of
                // them stays enabled.
                if (vol.area == 0 && InVolume(vol, &verts[t[0] * 3]) && InVolume(vol, &verts[t[1] * 3]) &&
                    InVolume(vol, &verts[t[2] * 3])) {
                    flags[t[0] / 3] = 0;
                    break;
                }
            }
        }
    }
    m_ChunkyMesh.reset(new (std::nothrow) SRCChunkyTriMesh);
    // The index is built from vertices and triangles alone, without the flags, so disabled
    // triangles are still in it.
    if (!m_ChunkyMesh || !SRCCreateChunkyTriMesh(m_Mesh->getVerts(), m_Mesh->getTris(), m_Mesh->getTriCount(),
                                                 kTrisPerChunk, m_ChunkyMesh.get())) {
        SRCLogf(SRC_LOG_ERROR, "buildTiledNavigation: Failed to build chunky mesh.");
        return false;
    }
    return true;
}

// Walks every mesh triangle rather than the chunky index and does not read the flags, so disabled
// triangles can be hit as well.
bool SInputGeom::RaycastMesh(const float* src, const float* dst, float& t) const {
    if (!m_Mesh || !src || !dst) return false;
    float p[3], q[3], d[3];
    ToReal(p, src);
    ToReal(q, dst);
    Sub(d, q, p);
    // With hits at 0.7 and 0.3 t ends at 0.3. A hit exactly at dst leaves t at 1, the same as a
    // miss, so only the return value tells them apart.
    t = 1.0f;
    bool hit = false;
    const float* verts = m_Mesh->getVerts();
    const int* tris = m_Mesh->getTris();
    const float* normals = m_Mesh->getNormals();
    for (int i = 0; i < m_Mesh->getTriCount(); ++i) {
        // A cheap early skip of triangles facing away from the ray; those edge-on to it pass here
        // and are rejected by the d test in intersectSegmentTriangle.
        if (Dot(&normals[i * 3], d) > 0.0f) continue;
        const int* tri = &tris[i * 3];
        float s = 1.0f;
        if (intersectSegmentTriangle(p, q, &verts[tri[0] * 3], &verts[tri[1] * 3], &verts[tri[2] * 3], s)) {
            hit = true;
            if (s < t) t = s;
        }
    }
    return hit;
}

void SInputGeom::AddOffMeshConnection(const float* spos, const float* epos, float rad, unsigned char bidir,
                                      unsigned char area, unsigned short flags) {
    if (m_OffMeshConCount >= kNavMaxOffMeshCons || !spos || !epos) return;
    // Each link takes six floats, start then end: link 2 has its start at 12 to 14 and its end at
    // 15 to 17. A link beyond the limit is dropped without a message.
    float* v = &m_OffMeshConVerts[m_OffMeshConCount * 6];
    ToReal(v, spos);
    ToReal(v + 3, epos);
    m_OffMeshConRads[m_OffMeshConCount] = rad;
    m_OffMeshConDirs[m_OffMeshConCount] = bidir;
    m_OffMeshConAreas[m_OffMeshConCount] = area;
    m_OffMeshConFlags[m_OffMeshConCount] = flags;
    ++m_OffMeshConCount;
}

void SInputGeom::DeleteOffMeshConnection(int i) {
    // Needs i from 0 to count - 1. Deleting link 1 of 5 puts link 4 into slot 1, so the order
    // changes and an index or pointer kept from before may mean another link.
    const int last = --m_OffMeshConCount;
    std::memcpy(&m_OffMeshConVerts[i * 6], &m_OffMeshConVerts[last * 6], sizeof(float) * 6);
    m_OffMeshConRads[i] = m_OffMeshConRads[last];
    m_OffMeshConDirs[i] = m_OffMeshConDirs[last];
    m_OffMeshConAreas[i] = m_OffMeshConAreas[last];
    m_OffMeshConFlags[i] = m_OffMeshConFlags[last];
}

const float* SInputGeom::GetConectPointFirst(int i) const {
    return i >= 0 && i < m_OffMeshConCount ? &m_OffMeshConVerts[i * 6] : nullptr;
}

const float* SInputGeom::getConectPointSecond(int i) const {
    return i >= 0 && i < m_OffMeshConCount ? &m_OffMeshConVerts[i * 6 + 3] : nullptr;
}

void SInputGeom::AddConvexVolume(const float* verts, int nverts, float minh, float maxh, unsigned int area) {
    if (m_VolumeCount >= kNavMaxVolumes || !verts || nverts < 0 || nverts > kNavMaxVolumePoints) return;
    SConvexVolume& v = m_Volumes[m_VolumeCount++];
    // Clears the unused points as well, since the whole struct is stored byte for byte. The limit
    // of 12 points checked above keeps the copy inside verts; fewer than 3 are accepted here, as
    // that minimum is checked in SConvexVolumeTool::Add.
    std::memset(&v, 0, sizeof(v));
    for (int i = 0; i < nverts * 3; ++i) v.verts[i] = TansToRealWorl(verts[i]);
    v.hmin = TansToRealWorl(minh);
    v.hmax = TansToRealWorl(maxh);
    v.nverts = nverts;
    v.area = static_cast<int32_t>(area);
}

void SInputGeom::AddConvexVerts(float maxh, float minh, unsigned int area, std::vector<float> pts) {
    m_VolumeTool.Add(this, maxh, minh, area, std::move(pts));
}

void SInputGeom::DeleteConvexVolume(int i) {
    m_Volumes[i] = m_Volumes[--m_VolumeCount];
}

int SInputGeom::FindVolume(const float* p) const {
    // Searches backwards, so where volumes overlap the one in the highest slot is found. p must
    // already be in real-world units, as RemoveVolume makes it.
    for (int i = m_VolumeCount - 1; i >= 0; --i) {
        const SConvexVolume& v = m_Volumes[i];
        if (v.hmin <= p[1] && p[1] <= v.hmax && pointInPoly3(v.nverts, v.verts, p)) return i;
    }
    return -1;
}

void SInputGeom::RemoveVolume(const float* pos) {
    if (!pos) return;
    float p[3];
    ToReal(p, pos);
    const int i = FindVolume(p);
    if (i >= 0) DeleteConvexVolume(i);
}

bool SInputGeom::VolInsectBox(const float* bmin, const float* bmax) const {
    if (BoxTestOpen(m_Mesh.get(), m_BoxSet, bmin, bmax)) return true;
    float centre[3], half[3];
    for (int i = 0; i < 3; ++i) {
        centre[i] = (bmin[i] + bmax[i]) * 0.5f;
        half[i] = (bmax[i] - bmin[i]) * 0.5f;
    }
    for (int i = 0; i < m_VolumeCount; ++i) {
        const SConvexVolume& v = m_Volumes[i];
        if (v.area == 0 || v.nverts == 0) continue;
        // Heights that only touch still count: a box from 2 to 4 and a volume from 4 to 6 go on to
        // the outline test.
        if (bmin[1] > v.hmax || v.hmin > bmax[1]) continue;
        // Splits the outline into a fan around point 0, so 5 points give 0-1-2, 0-2-3 and 0-3-4;
        // this covers the outline exactly only when it is convex. The triangles lie at the box's
        // middle height, as heights were settled above, leaving TriBox to decide on x and z.
        const float a[3] = {v.verts[0], centre[1], v.verts[2]};
        for (int j = 1; j + 1 < v.nverts; ++j) {
            const float b[3] = {v.verts[j * 3], centre[1], v.verts[j * 3 + 2]};
            const float c[3] = {v.verts[j * 3 + 3], centre[1], v.verts[j * 3 + 5]};
            if (TriBox(centre, half, a, b, c)) return true;
        }
    }
    return false;
}

bool SInputGeom::HaveTri(const float* a, const float* b) const {
    if (BoxTestOpen(m_Mesh.get(), m_BoxSet, a, b)) return true;
    const float m = (a[1] + b[1]) * 0.5f;
    // The rectangle is tested at its middle height only, and one volume must hold all four
    // corners. If a cut-out volume in slot 0 and a marking volume in slot 1 both hold it, the
    // answer is false.
    const float corners[4][3] = {{a[0], m, b[2]}, {b[0], m, b[2]}, {b[0], m, a[2]}, {a[0], m, a[2]}};
    for (int i = 0; i < m_VolumeCount; ++i) {
        const SConvexVolume& v = m_Volumes[i];
        if (!(v.hmin < m && m < v.hmax)) continue;
        bool all = true;
        for (const auto& c : corners) all = all && pointInPoly3(v.nverts, v.verts, c);
        if (all) return v.area != 0;
    }
    return false;
}

bool SInputGeom::IsTriExsit(const float* a, const float* b, const float* c) const {
    float p[3][3];
    const float* in[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
        // The cast cuts off fractions towards zero, so 10.9 becomes 10 and -10.9 becomes -10,
        // before VcopyItoF fills the point compared with the real-world volumes. The corners are
        // not checked for null.
        const int32_t whole[3] = {static_cast<int32_t>(in[k][0]), static_cast<int32_t>(in[k][1]),
                                  static_cast<int32_t>(in[k][2])};
        VcopyItoF(p[k], whole);
    }
    for (int i = 0; i < m_VolumeCount; ++i) {
        const SConvexVolume& v = m_Volumes[i];
        if (v.area == 0 && InVolume(v, p[0]) && InVolume(v, p[1]) && InVolume(v, p[2])) return false;
    }
    return true;
}

// Unlike the editor calls, this does not convert its arguments, so centre and half extents must be
// in the units of the mesh vertices. Disabled triangles count too.
bool SInputGeom::BoxInsectMesh(const float* center, const float* halfExtents, unsigned int) const {
    if (!m_Mesh || !center || !halfExtents) return false;
    const float* verts = m_Mesh->getVerts();
    const int* tris = m_Mesh->getTris();
    for (int i = 0; i < m_Mesh->getTriCount(); ++i) {
        const int* t = &tris[i * 3];
        if (TriBox(center, halfExtents, &verts[t[0] * 3], &verts[t[1] * 3], &verts[t[2] * 3])) return true;
    }
    return false;
}

void SInputGeom::AddLinkTriangle(const float* a, const float* b, const float* c, unsigned int flag) {
    if (!a || !b || !c) return;
    STriangles t{};
    ToReal(t.a, a);
    ToReal(t.b, b);
    ToReal(t.c, c);
    t.flag = flag;
    m_LinkTris.push_back(t);
}

void SInputGeom::RemoveLinkTriangle(const float* sp, const float* sq) {
    if (!sp || !sq) return;
    float p[3], q[3];
    ToReal(p, sp);
    ToReal(q, sq);
    int best = -1;
    float bestT = FLT_MAX;
    for (size_t i = 0; i < m_LinkTris.size(); ++i) {
        const STriangles& tri = m_LinkTris[i];
        float t = 0.0f;
        if (intersectSegmentTriangle(p, q, tri.a, tri.b, tri.c, t) ||
            intersectSegmentTriangle(p, q, tri.a, tri.c, tri.b, t)) {
            if (t < bestT) {
                bestT = t;
                best = static_cast<int>(i);
            }
        }
    }
    // Erasing waits until the nearest hit is known. The remaining triangles keep their order, and
    // of two equally near hits the earlier one goes.
    if (best >= 0) m_LinkTris.erase(m_LinkTris.begin() + best);
}

void SInputGeom::RemoveLinkTriangle(const float* pos) {
    if (!pos) return;
    float p[3];
    ToReal(p, pos);
    const float half[3] = {kLinkTriPick, kLinkTriPick, kLinkTriPick};
    for (size_t i = 0; i < m_LinkTris.size(); ++i) {
        // The 0.2 applies after the conversion, in real-world units, and the box may touch any
        // part of the triangle, not just a corner.
        if (TriBox(p, half, m_LinkTris[i].a, m_LinkTris[i].b, m_LinkTris[i].c)) {
            m_LinkTris.erase(m_LinkTris.begin() + static_cast<long>(i));
            return;
        }
    }
}

void SInputGeom::AddAccurateTri(const float* a, const float* b, const float* c, unsigned int flag) {
    if (!a || !b || !c) return;
    STriangles t{};
    std::memcpy(t.a, a, sizeof(t.a));
    std::memcpy(t.b, b, sizeof(t.b));
    std::memcpy(t.c, c, sizeof(t.c));
    // The flag goes into m_AccFlags and t.flag stays 0. The two lists are matched by position, so
    // they must grow and be emptied together.
    m_AccTris.push_back(t);
    m_AccFlags.push_back(flag);
}

void SInputGeom::TransAccTriToNav(SDTNavMesh* nav) const {
    if (!nav) return;
    // Shared by both loops below, so a link triangle can reuse a corner that an accurate triangle
    // has already added.
    std::map<SVPoint, uint32_t> index;
    auto offer = [&](const float* a, const float* b, const float* c, uint32_t flag) {
        if (!IsTriExsit(a, b, c)) return;
        const float* corner[3] = {a, b, c};
        uint32_t ids[3];
        for (int k = 0; k < 3; ++k) {
            auto it = index.find(SVPoint{corner[k][0], corner[k][1], corner[k][2]});
            ids[k] = it == index.end() ? 0xFFFFFFFFu : it->second;
        }
        // Recorded before AddTriangles, because the ids that were not found are read again after
        // the call and stored as the new corners' ids. Testing ids afterwards could no longer tell
        // new corners from known ones.
        const bool found[3] = {ids[0] != 0xFFFFFFFFu, ids[1] != 0xFFFFFFFFu, ids[2] != 0xFFFFFFFFu};
        nav->AddTriangles(a, b, c, flag, ids[0], ids[1], ids[2]);
        for (int k = 0; k < 3; ++k) {
            if (!found[k]) index.emplace(SVPoint{corner[k][0], corner[k][1], corner[k][2]}, ids[k]);
        }
    };
    for (size_t i = 0; i < m_AccTris.size(); ++i) {
        const STriangles& t = m_AccTris[i];
        offer(t.a, t.b, t.c, (i < m_AccFlags.size() ? m_AccFlags[i] : 0) | kAccurateMark);
    }
    const uint32_t names = static_cast<uint32_t>(m_IdNames.size());
    for (const STriangles& t : m_LinkTris) {
        float a[3], b[3], c[3];
        // Link triangles are stored in real-world units and must be turned back, since IsTriExsit
        // and the navigation mesh get accurate triangles in navigation units.
        TansRealWorTo(a, t.a);
        TansRealWorTo(b, t.b);
        TansRealWorTo(c, t.c);
        // Flag 3 with 5 names gives 0x300005. The shift keeps only the low 12 bits of the flag,
        // and the name count cannot reach bit 20 because 16-bit keys allow at most 65536 names.
        offer(a, b, c, (t.flag << kLinkTriFlagShift) | names);
    }
    nav->SetNodeNames(m_IdNames);
}

void SInputGeom::AddFindPathPoint(const float* pos, unsigned int value) {
    if (!pos) return;
    SFindPathPoint p{};
    ToReal(p.pos, pos);
    p.value = value;
    m_FindPathPoints.push_back(p);
}

void SInputGeom::RemoveFindPathPoint(const float* pos) {
    if (!pos) return;
    float p[3];
    ToReal(p, pos);
    // Counts down with the test before the decrement, so the unsigned index cannot run below zero
    // and an empty list skips the loop.
    for (size_t i = m_FindPathPoints.size(); i-- > 0;) {
        float d[3];
        Sub(d, m_FindPathPoints[i].pos, p);
        // This is the straight distance including height; a point exactly 1.0 away stays.
        if (SNavSqrt(Dot(d, d)) < kFindPathPick) {
            m_FindPathPoints.erase(m_FindPathPoints.begin() + static_cast<long>(i));
            return;
        }
    }
}

void SInputGeom::CleanConAndLink() {
    // Setting the counts to 0 is enough, as new entries overwrite the old slots. The mesh, index,
    // box and id names stay, and so do link triangles that BuildChunkyTriMesh has already put into
    // the mesh.
    m_OffMeshConCount = 0;
    m_VolumeCount = 0;
    m_LinkTris.clear();
    m_AccTris.clear();
    m_AccFlags.clear();
    m_FindPathPoints.clear();
}
