/*
 * Keeps the editor engine's state in step: build parameters, one counted reference to a mesh, the
 * search pools sized for that mesh, the highlighted cube and the sources of dynamic collision
 * objects. The constructor registers two hooks, through which a load that is given an engine
 * passes back parameters and the link and volume block. Changing the mesh goes through
 * DropNavMesh, which also discards the pools; LoadAll makes new ones after loading. Collision
 * sources are gathered first, then BuildDCollison voxelises them into a static registry, which the
 * flag painting and the export read instead of the sources.
 */
#include "navbuild/zor_naveditorhelper.h"

#include <cstring>
#include <new>

#include "nav/zor_dcollision.h"
#include "nav/zor_naveditorlink.h"
#include "nav/zor_navgeom.h"
#include "nav/zor_navmesh.h"
#include "nav/zor_navnodepool.h"
#include "nav/zor_navtilename.h"
#include "navbuild/zor_navinputgeom.h"
#include "navbuild/zor_navrcarea.h"
#include "navbuild/zor_navrccontour.h"
#include "navbuild/zor_navrcheightfield.h"
#include "navbuild/zor_navrcmesh.h"
#include "navbuild/zor_navrcmeshdetail.h"

namespace {

constexpr float kDefaultBounds = 10000.0f;

// Takes the raw bytes of a parameter record. No length comes with them, so params must cover a
// whole SNavMeshParameter. The byte copy also works when the record is unaligned inside a file
// buffer. Reset has to come after the copy, as it does in ResetCommonSettings, so that it sees the
// new values.
void SetBuildParams(SNavEditorHelper* editor, const uint8_t* params) {
    SNavMeshParameter* p = editor->GetParameter();
    std::memcpy(p, params, sizeof(*p));
    p->Reset();
}

bool LoadLinkAndVolume(SNavEditorHelper* editor, const uint8_t* block, uint32_t size, uint32_t version) {
    return editor->LoadLinkAndVolumeDate(block, size, version);
}

// Registration takes the address of this table, which therefore lives at namespace scope and
// outlasts every engine. It holds no engine state; the engine arrives as an argument.
constexpr SNavEditorLoadHooks kLoadHooks = {&SetBuildParams, &LoadLinkAndVolume};

// The smallest power of two not below n, for the node pool's hash.
int32_t HashSizeFor(int32_t n) {
    // Doubling stops at 65536, which also keeps the shift from overflowing. 100 gives 128, while
    // 100000 gives 65536, the one case where the result is below n.
    int32_t h = 1;
    while (h < n && h < (1 << 16)) h <<= 1;
    return h;
}

}  // namespace

SNavEditorHelper::SNavEditorHelper() {
    SNavSetEditorLoadHooks(&kLoadHooks);
    ResetCommonSettings();
}

// The mesh is a raw counted pointer, so its reference must be given back by hand; the other
// members free themselves.
SNavEditorHelper::~SNavEditorHelper() {
    DropNavMesh();
}

std::string SNavEditorHelper::ECodeTileName(unsigned int x, unsigned int y, unsigned int z) {
    return ::ECodeTileName(x, y, z);
}

bool SNavEditorHelper::DeCodeTileName(const char* name, unsigned int& x, unsigned int& y, unsigned int& z) {
    return ::DeCodeTileName(name, x, y, z);
}

void SNavEditorHelper::ResetCommonSettings() {
    m_Par.cellSize = 0.16f;
    m_Par.cellHeight = 0.16f;
    m_Par.agentHeight = 1.8f;
    m_Par.agentRadius = 0.3f;
    m_Par.agentMaxClimb = 0.32f;
    m_Par.agentMaxSlope = 45.0f;
    m_Par.regionMinSize = 50.0f;
    m_Par.regionMergeSize = 20.0f;
    m_Par.edgeMaxLen = 12.0f;
    m_Par.edgeMaxError = 1.3f;
    m_Par.vertsPerPoly = 6.0f;
    m_Par.detailSampleDist = 6.0f;
    m_Par.detailSampleMaxError = 1.0f;
    m_Par.tileSize = 128.0f;
    m_Par.buildAllTiles = 1;
    // SetCurrentCube multiplies these two to get the side of a cube: 0.32 * 16 = 5.12.
    m_Par.brickSize = 0.32f;
    m_Par.cubeSize = 16.0f;
    m_Par.reserved[0] = 1;
    m_Par.reserved[1] = 1;
    for (int i = 0; i < 3; ++i) {
        m_Par.boundsMin[i] = -kDefaultBounds;
        m_Par.boundsMax[i] = kDefaultBounds;
    }
    m_Par.Reset();
}

void SNavEditorHelper::DropNavMesh() {
    // This gives up the engine's own reference only; another holder can keep the mesh alive.
    // Clearing the pointer afterwards makes a second call harmless.
    if (m_NavMesh) m_NavMesh->Release();
    m_NavMesh = nullptr;
    m_NodeQueue.reset();
    m_NodePool.reset();
}

// Sizes the pools from the mesh's maxNodes, with about one hash bucket for four nodes: 2048 nodes
// give 512 buckets, and 1 to 3 nodes give one. No mesh, or a count of zero, below zero or above
// kNavMaxNodes, leaves both pools null.
void SNavEditorHelper::MakeSearchPools() {
    m_NodeQueue.reset();
    m_NodePool.reset();
    const int32_t nodes = m_NavMesh ? m_NavMesh->GetParams()->maxNodes : 0;
    if (nodes <= 0 || nodes > kNavMaxNodes) return;
    m_NodePool.reset(new (std::nothrow) SDTNodePool(nodes, HashSizeFor(nodes / 4 > 0 ? nodes / 4 : 1)));
    m_NodeQueue.reset(new (std::nothrow) SDTNodeQueue(nodes));
    // The pools exist as a pair: if either cannot be made or is not valid, both go, so testing one
    // is enough.
    if (!m_NodePool || !m_NodePool->IsValid() || !m_NodeQueue || !m_NodeQueue->IsValid()) {
        m_NodeQueue.reset();
        m_NodePool.reset();
    }
}

bool SNavEditorHelper::Init() {
    m_Geom.reset(new (std::nothrow) SInputGeom);
    // ReplaceNavMesh stands first so that the old mesh is dropped even when the geometry could not
    // be allocated.
    return ReplaceNavMesh() && m_Geom;
}

bool SNavEditorHelper::LoadAll(const char* path) {
    DropNavMesh();
    m_NavMesh = new (std::nothrow) SDTNavMesh;
    if (!m_NavMesh) return false;
    const bool loaded = m_NavMesh->Load(path, this) == 1;
    // The pools depend on the mesh's parameters, so they are made after the load. This happens
    // after a failed load too, since the new mesh stays in place then.
    MakeSearchPools();
    return loaded;
}

bool SNavEditorHelper::ReplaceNavMesh() {
    DropNavMesh();
    m_NavMesh = new (std::nothrow) SDTNavMesh;
    return m_NavMesh != nullptr;
}

void SNavEditorHelper::FreeIntermediateResults() {
    m_TriAreas.reset();
    m_Solid.reset();
    m_Chf.reset();
    m_Cset.reset();
    m_Pmesh.reset();
    m_Dmesh.reset();
}

// A refusal leaves the previous highlight as it was. The position is first turned into real-world
// axes, because the box is measured from the geometry's low corner.
bool SNavEditorHelper::SetCurrentCube(const float* p) {
    if (!m_NavMesh || !m_NavMesh->IsInitialized() || !m_Geom || !p) return false;
    const float side = m_Par.brickSize * m_Par.cubeSize;
    const float* origin = m_Geom->GetMeshBoundsMin();
    float real[3];
    TansToRealWorl(real, p);
    for (int i = 0; i < 3; ++i) {
        // The integer cast drops the fraction to get the cube's index. With origin -10, side 5.12
        // and position 3, 13 / 5.12 is 2.54, so the index is 2 and the box runs from 0.24 to 5.36.
        const float index = static_cast<float>(static_cast<int32_t>((real[i] - origin[i]) / side));
        m_CubeBox[i] = origin[i] + index * side;
        m_CubeBox[i + 3] = origin[i] + (index + 1.0f) * side;
    }
    return true;
}

const float* SNavEditorHelper::GetBoundsMin() const {
    return m_Geom ? m_Geom->GetMeshBoundsMin() : nullptr;
}

const float* SNavEditorHelper::GetBoundsMax() const {
    return m_Geom ? m_Geom->GetMeshBoundsMax() : nullptr;
}

unsigned int SNavEditorHelper::GetTileFileSize() const {
    return m_NavMesh ? static_cast<unsigned int>(m_NavMesh->GetRegionEdge()) : 0;
}

void SNavEditorHelper::SetTileFileSize(unsigned int size) {
    if (m_NavMesh) m_NavMesh->SetRegionEdge(static_cast<int32_t>(size));
}

bool SNavEditorHelper::CreatLinkAndVolumeDate(unsigned char*& data, unsigned int& size) const {
    return m_Geom && m_Geom->GetConAndMeshDate(data, size);
}

bool SNavEditorHelper::LoadLinkAndVolumeDate(const unsigned char* data, unsigned int size,
                                             unsigned int version) {
    if (!m_Geom) m_Geom.reset(new (std::nothrow) SInputGeom);
    return m_Geom && m_Geom->LoadConAndMeshDate(data, size, version);
}

bool SNavEditorHelper::HaveDCollision(const std::string& name) const {
    for (const SNavDCollisonMesh& m : m_DCollMeshes) {
        if (m.name == name) return true;
    }
    return false;
}

void SNavEditorHelper::AddDCollisonMesh(const std::string& name, const std::vector<float>& verts,
                                        std::vector<unsigned int>& flags, unsigned int fill) {
    m_DCollMeshes.emplace_back();
    m_DCollMeshes.back().InitData(name, verts, flags, fill);
}

// An empty or known name is ignored without a report, so the first mesh of a name wins;
// AddDCollisonMesh makes no such check. The flags come by value because that method takes them by
// non-const reference.
void SNavEditorHelper::LoadDCollisionMesh(const std::string& name, const std::vector<float>& verts,
                                          std::vector<unsigned int> flags, unsigned int fill) {
    if (name.empty() || HaveDCollision(name)) return;
    AddDCollisonMesh(name, verts, flags, fill);
}

// A source that cannot be allocated or voxelised is skipped and the result is still true, so
// success does not mean that every source has an object.
bool SNavEditorHelper::BuildDCollison() {
    for (const SNavDCollisonMesh& m : m_DCollMeshes) {
        SDCollision* o = new (std::nothrow) SDCollision;
        if (!o) continue;
        if (!m.BuildDCollision(o)) {
            delete o;
            continue;
        }
        // The lookup data is made before the registry gets the object, so that no reader finds it
        // without. After AddDCollision this method no longer frees the object.
        o->BuildFastFindData();
        SDTNavMesh::AddDCollision(o);
    }
    return true;
}

void SNavEditorHelper::ClearDCollision() {
    SDTNavMesh::ClearDCollision();
    m_DCollMeshes.clear();
}

void SNavEditorHelper::AddDCollisionPair(const std::string& key, const std::string& value) {
    std::lock_guard<std::recursive_mutex> hold(SDTNavMesh::DCollisionLock());
    SDTNavMesh::ms_DCollName.emplace(key, value);
}

void SNavEditorHelper::SetDCollisionColor(const std::string& name, unsigned int flag, const float* centre,
                                          float radius, unsigned int clear) {
    if (!centre || flag == 0) return;
    const float r2 = radius * radius;
    for (uint32_t i = 0; i < m_DCollMeshes.size(); ++i) {
        SDCollision* o = SDTNavMesh::GetDCollision(i);
        // Skipped sources make a registry index an unreliable guide to a source mesh, hence the
        // comparison by the object's own name.
        if (!o || name != o->name) continue;
        const int32_t s = o->brickSize;
        for (int32_t x = 0; x < o->dim[0]; ++x) {
            for (int32_t y = 0; y < o->dim[1]; ++y) {
                for (int32_t z = 0; z < o->dim[2]; ++z) {
                    // The brick's centre in integer units: with boxMin 0 and s 32, x = 2 gives 0 +
                    // 16 + 64 = 80.
                    const int32_t c[3] = {o->boxMin[0] + s / 2 + x * s, o->boxMin[1] + s / 2 + y * s,
                                          o->boxMin[2] + s / 2 + z * s};
                    const float d[3] = {float(c[0]) - centre[0], float(c[1]) - centre[1],
                                        float(c[2]) - centre[2]};
                    // Comparing squares avoids a root. The test is strict, so a centre exactly at
                    // the radius is left alone and a radius of 0 touches nothing.
                    if (r2 > d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) {
                        o->SetFlag(c[0], c[1], c[2], flag, static_cast<int32_t>(clear), 0);
                    }
                }
            }
        }
        o->BuildFastFindData();
    }
}

bool SNavEditorHelper::GetDCollisionData(unsigned char*& data, unsigned int& size) const {
    // Held from sizing to writing, so that nobody taking the same lock can change the registry in
    // between and make the buffer the wrong size.
    std::lock_guard<std::recursive_mutex> hold(SDTNavMesh::DCollisionLock());
    data = nullptr;
    size = 0;
    if (SDTNavMesh::ms_DCollName.empty()) return false;
    const uint64_t total = SDCollisionBlobSize();
    // The size is reckoned in 64 bits but handed out as an unsigned int, so a larger image is
    // refused instead of cut short.
    if (total > UINT32_MAX) return false;
    unsigned char* out = new (std::nothrow) unsigned char[total]();
    if (!out) return false;
    if (!SWriteDCollisionBlob(out, total)) {
        delete[] out;
        return false;
    }
    // The outputs are set only after a full write; on each failure the caller sees null and 0.
    data = out;
    size = static_cast<unsigned int>(total);
    return true;
}
