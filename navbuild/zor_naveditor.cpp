/*
 * Turns an editor host's calls into work for the engine inside the editor. Calls about the source
 * scene fetch the input geometry, calls about the result fetch the mesh through one checked
 * accessor, and the others go straight to the helper. Where the fetched part is absent, a call
 * does nothing or answers false, 0 or null. Mesh queries carry points from floats to integer
 * units, search in integers and convert the answer, though some calls pass integer units in
 * floats. Logic coordinates form a third system, measured from the map box. The log is shared by
 * all editors in the process.
 */
#include "navbuild/zor_naveditor.h"

#include <algorithm>
#include <cfloat>
#include <new>

#include "nav/zor_navgeom.h"
#include "nav/zor_navmesh.h"
#include "nav/zor_navquery.h"
#include "navbuild/zor_navdtdebugdraw.h"
#include "navbuild/zor_navinputgeom.h"

namespace {

constexpr int32_t kFindPolyExtent = 100;  // integer units on every axis
constexpr uint32_t kFindPolyFilter = 1;
// Size of the stack buffer in FindStraightPath, in points of three integers each. It caps what one
// call can return, whatever the caller asks for.
constexpr int kMaxStraightPoints = 512;
constexpr uint32_t kLineCheckBlockMask = 1;
constexpr uint32_t kLineCheckModes = 3;
constexpr uint32_t kOnMeshFilter = 3;
// AddMeshLink has no radius parameter, so every link made through it gets this one.
constexpr float kLinkRadius = 1.0f;

// The process-wide build log: made by the first Init, it outlives every editor.
SRCLog& BuildLog() {
    // A local static is built on the first call and stays at one address, which matters because
    // Init hands out a pointer to it.
    static SRCLog log;
    return log;
}

// A navigation-float point in integer units.
void ToUnits(int32_t* out, const float* nav) {
    // Two steps: scale to real-world floats, then convert to integers. Anything finer than one
    // unit is lost here, so a point sent through ToUnits and ToNav need not come back exactly
    // equal.
    float real[3];
    TansToRealWorl(real, nav);
    VcopyFtoI(out, real);
}

// An integer point back to navigation floats.
void ToNav(float* out, const int32_t* units) {
    for (int i = 0; i < 3; ++i) out[i] = TansRealWorTo(ItoF(units[i]));
}

int32_t RoundHalfAway(float f) {
    return static_cast<int32_t>(f >= 0.0f ? f + 0.5f : f - 0.5f);
}

}  // namespace

// The nothrow form makes a failed allocation return null instead of throwing, so the caller must
// test the result.
INavMeshEditor* SCreatNavMeshEditor() {
    SNavEditor* editor = new (std::nothrow) SNavEditor;
    return editor;
}

// The downcast is unchecked: it holds only for an object that really is an SNavEditor. The result
// points inside the editor, so it dies with the last Release.
SNavEditorHelper* SGetNavEditorEngine(INavMeshEditor* editor) {
    return editor ? &static_cast<SNavEditor*>(editor)->m_Helper : nullptr;
}

uint32_t SNavEditor::Release() {
    // The new count is kept in a local because m_Ref no longer exists once the object has deleted
    // itself.
    const uint32_t left = --m_Ref;
    if (left == 0) delete this;
    return left;
}

// Pass true where the query needs an initialised mesh, false where existence is enough. The
// conditional binds more loosely than &&, so the whole test picks between the mesh and null.
SDTNavMesh* SNavEditor::Mesh(bool initialised) const {
    SDTNavMesh* mesh = m_Helper.GetNavMesh();
    return mesh && (!initialised || mesh->IsInitialized()) ? mesh : nullptr;
}

bool SNavEditor::Init() {
    m_Helper.Init();
    // From here on the message calls read this log. A second editor's Init installs the same
    // object again, so messages already collected are kept.
    SRCSetLog(&BuildLog());
    return true;
}

// The geometry takes vertices before triangles, the reverse of this signature. True means only
// that there was an input geometry to hand the data to; AddVertex reports nothing back here.
bool SNavEditor::AddTriangels(const unsigned int* tris, unsigned int ntris, const float* verts,
                              unsigned int nverts) {
    SInputGeom* geom = m_Helper.GetInputGeom();
    if (!geom) return false;
    geom->AddVertex(verts, static_cast<int>(nverts), tris, static_cast<int>(ntris));
    return true;
}

bool SNavEditor::AddTriangels(const unsigned short* tris, unsigned int ntris, const float* verts,
                              unsigned int nverts) {
    SInputGeom* geom = m_Helper.GetInputGeom();
    if (!geom) return false;
    geom->AddVertex(verts, static_cast<int>(nverts), tris, static_cast<int>(ntris));
    return true;
}

bool SNavEditor::AddTriangle(const float* a, const float* b, const float* c) {
    SInputGeom* geom = m_Helper.GetInputGeom();
    if (!geom) return false;
    geom->AddTriangle(a, b, c);
    return true;
}

void SNavEditor::SetNavBox(const float* bmin, const float* bmax) {
    if (SInputGeom* geom = m_Helper.GetInputGeom()) geom->SetBox(bmin, bmax);
}

bool SNavEditor::SaveNavmesh(const char* path) {
    // SaveAll is given an empty key list, and what it may leave in the list is not used.
    std::vector<unsigned int> keys;
    return m_Helper.SaveAll(path, keys, 0);
}

bool SNavEditor::LoadNavPathTable(const char* path) {
    SDTNavMesh* mesh = Mesh(false);
    // Only a result of exactly 1 counts as loaded; any other value is reported as failure. The
    // mesh has to exist first, because the table is loaded into it.
    return mesh && path && mesh->LoadFindPath(path) == 1;
}

bool SNavEditor::SaveNavPathTable(const char* path) {
    return m_Helper.SaveFindPathTable(path);
}

bool SNavEditor::SaveNavmeshToTileFile(const char* path) {
    return m_Helper.SaveToTileFile(path);
}

void SNavEditor::ReSetPar() {
    m_Helper.SetParameter();
}

void SNavEditor::CleanInputSceneMesh() {
    m_Helper.FreeIntermediateResults();
    // The helper drops its intermediate results before the geometry is told that its mesh changed.
    if (SInputGeom* geom = m_Helper.GetInputGeom()) geom->MeshChanged();
}

void SNavEditor::CleanNavAndInput() {
    m_Helper.ReplaceNavMesh();
    if (SInputGeom* geom = m_Helper.GetInputGeom()) geom->CleanConAndLink();
}

// Tests the source triangles, not the navigation mesh; RayCastNavmesh does the latter. The points
// are handed on unconverted.
bool SNavEditor::RayCast(const float* src, const float* dst, float& t) {
    SInputGeom* geom = m_Helper.GetInputGeom();
    return geom && geom->RaycastMesh(src, dst, t);
}

bool SNavEditor::LineCheck(const float* start, const float* end, float* hit) {
    SDTNavMesh* mesh = Mesh(true);
    if (!mesh || !start || !end) return false;
    const int32_t brick = mesh->GetParams()->brickSize;
    int32_t s[3], e[3];
    for (int i = 0; i < 3; ++i) {
        // No scaling here: start and end are already in integer units and only lose their
        // fraction.
        s[i] = static_cast<int32_t>(start[i]);
        e[i] = static_cast<int32_t>(end[i]);
    }
    // Both ends rise by one brick, so the line keeps its slope but runs one brick above the given
    // points. With a brick size of 50, a start height of 100.7 is cut to 100 and tested at 150.
    // The hit reported below lies on that raised line.
    s[1] += brick;
    e[1] += brick;
    SDCollisionPar par;
    par.mask = 0xFFFFFFFFu;
    SCollisionOutPar out;
    const uint32_t r = mesh->LineCheck(s, e, par, out, kLineCheckBlockMask, kLineCheckModes, nullptr);
    // Without a hit, the caller's hit array keeps its old contents.
    if (r && hit) {
        hit[0] = static_cast<float>(out.pos.x);
        hit[1] = static_cast<float>(out.pos.y);
        hit[2] = static_cast<float>(out.pos.z);
    }
    return r != 0;
}

bool SNavEditor::IsInObstruct(const SLogicVectorBase& p) {
    return m_Helper.IsInObstruct(p);
}

void SNavEditor::AddMeshLink(const float* a, const float* b, unsigned char area, unsigned short flags,
                             unsigned int oneWay) {
    // The last but two argument has the opposite sense to oneWay: 0 is passed on as 1, and any
    // other value as 0.
    if (SInputGeom* geom = m_Helper.GetInputGeom())
        geom->AddOffMeshConnection(a, b, kLinkRadius, oneWay == 0 ? 1 : 0, area, flags);
}

void SNavEditor::RemoveMeshLink(const float* p, float radius) {
    SInputGeom* geom = m_Helper.GetInputGeom();
    if (!geom || !p || geom->GetOffMeshConnectionCount() == 0) return;
    float q[3];
    // The point and the radius are both brought to real-world units, so that they can be compared
    // with the stored link ends.
    TansToRealWorl(q, p);
    const float r = TansToRealWorl(radius);
    const float* verts = geom->GetOffMeshConnectionVerts();
    float best = FLT_MAX;
    int nearest = -1;
    // Each connection has two ends of three floats, hence twice the count. The search compares
    // squared distances and takes a root only once at the end; on a tie the earlier end wins.
    for (int i = 0; i < geom->GetOffMeshConnectionCount() * 2; ++i) {
        const float* v = &verts[i * 3];
        const float d =
            (v[0] - q[0]) * (v[0] - q[0]) + (v[1] - q[1]) * (v[1] - q[1]) + (v[2] - q[2]) * (v[2] - q[2]);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    // Halving an end index gives its connection: ends 4 and 5 both belong to connection 2. An end
    // exactly at the radius is not close enough.
    if (nearest >= 0 && r > SNavSqrt(best)) geom->DeleteOffMeshConnection(nearest / 2);
}

void SNavEditor::AddConvexVolumes(float top, float bottom, unsigned int area, std::vector<float>& pts) {
    if (SInputGeom* geom = m_Helper.GetInputGeom()) geom->AddConvexVerts(top, bottom, area, pts);
}

void SNavEditor::RemoveConvexVolumes(const float* p) {
    if (SInputGeom* geom = m_Helper.GetInputGeom()) geom->RemoveVolume(p);
}

void SNavEditor::AddLinkTriangels(const float* a, const float* b, const float* c, unsigned int flag) {
    if (SInputGeom* geom = m_Helper.GetInputGeom()) geom->AddLinkTriangle(a, b, c, flag);
}

void SNavEditor::RemoveLinkTriangels(const float* p) {
    if (SInputGeom* geom = m_Helper.GetInputGeom()) geom->RemoveLinkTriangle(p);
}

void SNavEditor::RemoveLinkTriangels(const float* a, const float* b) {
    if (SInputGeom* geom = m_Helper.GetInputGeom()) geom->RemoveLinkTriangle(a, b);
}

void SNavEditor::AddFindPathPoint(const float* p, unsigned int flag) {
    if (SInputGeom* geom = m_Helper.GetInputGeom()) geom->AddFindPathPoint(p, flag);
}

void SNavEditor::RemoveFindPathPoint(const float* p) {
    if (SInputGeom* geom = m_Helper.GetInputGeom()) geom->RemoveFindPathPoint(p);
}

bool SNavEditor::BuildNavmesh() {
    return m_Helper.BuildNavmesh();
}

bool SNavEditor::BuildFindPathTable() {
    return m_Helper.BuildFindPathTable();
}

void SNavEditor::RemoveAllTile() {
    m_Helper.RemoveAllTiles();
}

bool SNavEditor::BuildCubeAt(const float* p) {
    return m_Helper.SetCurrentCube(p);
}

bool SNavEditor::RemoveCubeAt(const float* p) {
    return m_Helper.RemoveObstruct(p);
}

bool SNavEditor::CheckNavMeshDate(int& x, int& y) {
    SDTNavMesh* mesh = Mesh(false);
    if (!mesh) return false;
    int32_t bx = 0, bz = 0;
    // x and y are written only when the mesh check fails. A missing mesh also returns false but
    // leaves them alone, so a caller should set them beforehand to tell the two apart.
    if (mesh->CheckNavMeshDate(bx, bz)) return true;
    x = bx;
    y = bz;
    return false;
}

// Searches around p with an extent of 100 units per axis and returns 0 when nothing is found. The
// point in nearest stays in integer units stored as floats, unlike ClosestPointOnPoly, which
// converts back.
unsigned int SNavEditor::FindPoly(const float* p, float* nearest) {
    SDTNavMesh* mesh = Mesh(true);
    if (!mesh || !p) return 0;
    int32_t centre[3];
    ToUnits(centre, p);
    const int32_t ext[3] = {kFindPolyExtent, kFindPolyExtent, kFindPolyExtent};
    int32_t at[3] = {0, 0, 0};
    const uint32_t ref = mesh->FindNearestPoly(centre, ext, kFindPolyFilter, at);
    if (ref && nearest) {
        for (int i = 0; i < 3; ++i) nearest[i] = static_cast<float>(at[i]);
    }
    return ref;
}

bool SNavEditor::ClosestPointOnPoly(unsigned int ref, const float* p, float* out) {
    SDTNavMesh* mesh = Mesh(false);
    if (!mesh || !p || !out) return false;
    int32_t pos[3], closest[3];
    ToUnits(pos, p);
    if (!mesh->ClosestPointOnPoly(ref, pos, closest)) return false;
    ToNav(out, closest);
    return true;
}

int SNavEditor::FindPath(unsigned int startRef, unsigned int endRef, const float* spos, const float* epos,
                         unsigned int filter, unsigned int* path, int maxPath) {
    SDTNavMesh* mesh = Mesh(false);
    // The search works in the helper's node pool and queue, so without a pool there is no search.
    // Successive calls reuse the same storage.
    if (!mesh || !spos || !epos || !path || !m_Helper.GetNodePool()) return 0;
    int32_t s[3], e[3];
    ToUnits(s, spos);
    ToUnits(e, epos);
    return mesh->FindPath(startRef, endRef, s, e, filter, path, maxPath, m_Helper.GetNodePool(),
                          m_Helper.GetNodeQueue(), 0, kNavNoTable);
}

int SNavEditor::FindStraightPath(const float* spos, const float* epos, const unsigned int* path, int npath,
                                 float* straight, unsigned char* flags, unsigned int* refs, int maxStraight) {
    SDTNavMesh* mesh = Mesh(false);
    if (!mesh || !spos || !epos || !path || !straight) return 0;
    int32_t s[3], e[3];
    ToUnits(s, spos);
    ToUnits(e, epos);
    int32_t points[kMaxStraightPoints * 3];
    // Keeps the mesh from writing past the local buffer: a request for 1000 points is cut to 512,
    // one for 300 stays 300. The points are gathered as integers and converted afterwards, while
    // flags and refs are filled directly.
    const int most = std::min(maxStraight, kMaxStraightPoints);
    const int n = mesh->FindStraightPath(s, e, path, npath, points, flags, refs, most);
    for (int i = 0; i < n; ++i) ToNav(&straight[i * 3], &points[i * 3]);
    return n;
}

bool SNavEditor::FindPathTable(unsigned int startRef, unsigned int endRef, unsigned int mask,
                               unsigned int maxPoints, SLogicVectorBase* out) {
    SDTNavMesh* mesh = Mesh(false);
    return mesh && mesh->FindPath(startRef, endRef, mask, maxPoints, out) != 0;
}

int SNavEditor::RayCastNavmesh(unsigned int startRef, const float* start, const float* end,
                               unsigned int filter, float* hit, float* normal, unsigned int* path,
                               unsigned int maxPath) {
    SDTNavMesh* mesh = Mesh(false);
    if (!mesh || !start || !end) return 0;
    int32_t a[3], b[3], hitAt[3] = {0, 0, 0}, wall[3] = {0, 0, 0};
    ToUnits(a, start);
    ToUnits(b, end);
    const int32_t r = mesh->Raycast(startRef, a, b, filter, hitAt, wall, path, static_cast<int32_t>(maxPath));
    // A result of 0 leaves hit and normal untouched, so they mean something only after a nonzero
    // return.
    if (r != 0) {
        if (hit) ToNav(hit, hitAt);
        if (normal) ToNav(normal, wall);
    }
    return r;
}

unsigned int SNavEditor::GetLogMessageCount() {
    const SRCLog* log = SRCGetLog();
    return log ? static_cast<unsigned int>(log->GetMessageCount()) : 0;
}

const char* SNavEditor::GetLogMessage(unsigned int i) {
    const SRCLog* log = SRCGetLog();
    // The index is unsigned, so a negative number from a caller becomes huge and is caught by the
    // same test.
    if (!log || i >= static_cast<unsigned int>(log->GetMessageCount())) return nullptr;
    return log->GetMessageText(static_cast<int>(i));
}

// A null text is logged as an empty message, since a null pointer for %s is undefined.
void SNavEditor::LogMessage(const char* text) {
    // The host's text is stored as it is, never read as a format.
    SRCLogf(SRC_LOG_PROGRESS, "%s", text ? text : "");
}

void SNavEditor::CleanLogMessage() {
    // This empties the process-wide log, so messages of other editors go too.
    if (SRCLog* log = SRCGetLog()) log->Clear();
}

bool SNavEditor::GetTilePos(const float* p, int& tx, int& ty) {
    SInputGeom* geom = m_Helper.GetInputGeom();
    if (!Mesh(true) || !geom || !p) return false;
    const SNavMeshParameter* par = m_Helper.GetParameter();
    const float side = par->tileSize * par->cellSize;
    // Written as a negation so that NaN is refused along with zero and negative sizes, before the
    // division.
    if (!(side > 0.0f)) return false;
    float real[3];
    TansToRealWorl(real, p);
    // With a tile size of 48 cells and a cell size of 0.5 a tile is 24 wide, so a point 100 from
    // the lower bound is in tile 4. The second index runs along z, as y is height.
    tx = static_cast<int>((real[0] - geom->GetMeshBoundsMin()[0]) / side);
    ty = static_cast<int>((real[2] - geom->GetMeshBoundsMin()[2]) / side);
    return true;
}

bool SNavEditor::GetCubePos(const float* p, int& cx, int& cy, int& cz, int& bx, int& by, int& bz) {
    SInputGeom* geom = m_Helper.GetInputGeom();
    if (!Mesh(true) || !geom || !p) return false;
    const SNavMeshParameter* par = m_Helper.GetParameter();
    // cubeSize is the number of bricks along a cube's edge, so this is the cube's edge length.
    const float side = par->brickSize * par->cubeSize;
    const int bricks = static_cast<int>(par->cubeSize);
    if (!(side > 0.0f) || !(par->brickSize > 0.0f)) return false;
    float real[3];
    TansToRealWorl(real, p);
    int* cube[3] = {&cx, &cy, &cz};
    int* brick[3] = {&bx, &by, &bz};
    for (int i = 0; i < 3; ++i) {
        const float off = real[i] - geom->GetMeshBoundsMin()[i];
        *cube[i] = static_cast<int>(off / side);
        // The brick is counted from the lower bound and then reduced to its place in the cube.
        // With bricks of 0.5 and 16 per cube, an offset of 21 is in cube 2 and is brick 42
        // overall, so brick 10 of that cube. A cubeSize below 1 truncates to 0, and the test
        // avoids a modulo by zero.
        const int whole = static_cast<int>(off / par->brickSize);
        *brick[i] = bricks != 0 ? whole % bricks : 0;
    }
    return true;
}

void SNavEditor::GetLineCheckPix(float* start, float* end, std::vector<SNavDBVertex>& out) {
    SDTNavMesh* mesh = Mesh(false);
    if (!mesh || !start || !end) return;
    int32_t a[3], b[3];
    ToUnits(a, start);
    ToUnits(b, end);
    mesh->GetLineCheckPix(a, b, out, nullptr, nullptr, 0);
}

// The corners are stored as whole integer units held in floats, so the geometry receives them
// already snapped. All three are checked first, so no partial triangle is added.
void SNavEditor::AddAccurateTri(const float* a, const float* b, const float* c, unsigned int flag) {
    SInputGeom* geom = m_Helper.GetInputGeom();
    if (!geom || !a || !b || !c) return;
    float corner[3][3];
    const float* in[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
        int32_t units[3];
        ToUnits(units, in[k]);
        for (int i = 0; i < 3; ++i) corner[k][i] = static_cast<float>(units[i]);
    }
    geom->AddAccurateTri(corner[0], corner[1], corner[2], flag);
}

void SNavEditor::AddIdName(unsigned short id, std::string name) {
    if (SInputGeom* geom = m_Helper.GetInputGeom()) geom->AddIdName(id, std::move(name));
}

void SNavEditor::DrawNavmeshPoly(unsigned int ref, unsigned int colour) {
    if (SDTNavMesh* mesh = Mesh(false)) SDUDebugDrawNavMeshPoly(&m_Helper.GetDebugDraw(), mesh, ref, colour);
}

void SNavEditor::GetDrawVertex(std::vector<SNavDBVertex>& tris, std::vector<SNavDBVertex>& lines,
                               std::vector<std::vector<SNavDBVertex>>& strips, unsigned int drawFlags,
                               unsigned int mask, const float* centre, float range) {
    m_Helper.GetDrawVertex(tris, lines, strips, drawFlags, mask, centre, range);
}

bool SNavEditor::TransGraphicToLogic(SLogicVectorBase& out, const float* in) {
    SDTNavMesh* mesh = Mesh(false);
    if (!mesh || !in) return false;
    int32_t lo[3], hi[3];
    mesh->GetMapBox(lo, hi);
    const int32_t x = RoundHalfAway(in[0]), y = RoundHalfAway(in[1]), z = RoundHalfAway(in[2]);
    // Logic x and y span the ground and logic z is height; logic y runs against graphic z. For a
    // box from (100, 0, 200) to (900, 300, 1000), the point (150.4, 20, 950) becomes (50, 50, 20).
    out = SLogicVectorBase{x - lo[0], hi[2] - z, y - lo[1]};
    return true;
}

bool SNavEditor::TransLogicToGraphic(float* out, const SLogicVectorBase& in) {
    SDTNavMesh* mesh = Mesh(false);
    if (!mesh || !out) return false;
    int32_t lo[3], hi[3];
    mesh->GetMapBox(lo, hi);
    // Undoes TransGraphicToLogic with the same box: (50, 50, 20) returns to (150, 20, 950). The
    // rounded-off fraction does not come back.
    out[0] = static_cast<float>(lo[0] + in.x);
    out[1] = static_cast<float>(lo[1] + in.z);
    out[2] = static_cast<float>(hi[2] - in.y);
    return true;
}

bool SNavEditor::GetMapSize(SLogicVectorBase& size) {
    SDTNavMesh* mesh = Mesh(false);
    if (!mesh) return false;
    int32_t lo[3], hi[3];
    mesh->GetMapBox(lo, hi);
    // The extents are in logic order, depth before height: the box above gives (800, 800, 300).
    size = SLogicVectorBase{hi[0] - lo[0], hi[2] - lo[2], hi[1] - lo[1]};
    return true;
}

bool SNavEditor::HaveMesh() {
    return Mesh(true) != nullptr;
}

void SNavEditor::GetDCollisionDrawVerts(std::string name, std::vector<SNavDBVertex>& out, unsigned int mask) {
    SDUDebugDraw& dd = m_Helper.GetDebugDraw();
    SDUDebugDrawNavDCollision(&dd, std::move(name), mask);
    // Only the first triangle chunk is copied, and out keeps its contents when there is none. The
    // debug draw is the one DrawNavmeshPoly also draws into.
    if (!dd.GetTriChunks().empty()) out = dd.GetTriChunks().front();
}

bool SNavEditor::TestOnNavmesh(const SLogicVectorBase& p) {
    SDTNavMesh* mesh = Mesh(false);
    if (!mesh) return false;
    int32_t lo[3], hi[3];
    mesh->GetMapBox(lo, hi);
    // The same mapping as TransLogicToGraphic, kept in integers. The height found is discarded;
    // only whether a point was found matters.
    const int32_t at[3] = {lo[0] + p.x, lo[1] + p.z, hi[2] - p.y};
    int32_t height = 0;
    return mesh->FindLowPoint2(at, kOnMeshFilter, &height) != 0;
}

void SNavEditor::GetTilePathes(std::string& path, std::vector<std::string>& out) {
    m_Helper.GetTilePathes(path, out);
}
