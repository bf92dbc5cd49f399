// The streaming front end of a navigation object: the status records of the mesh's files,
// the files a region still needs, loading one file into the mesh and the loaded test of
// the space around a point.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "nav/zor_navigation.h"
#include "nav/zor_navmesh.h"
#include "nav/zor_navtilename.h"

namespace {

constexpr const char* kNavExt = ".SNav";
constexpr const char* kTileSuffix = "navmsh";

bool Needed(uint32_t* record) {
    return SNavStatusWord(record, kNavStatusPending) == 0 &&
           SNavStatusWord(record, kNavStatusPending2) == 0 && SNavStatusWord(record, kNavStatusLoaded) == 0;
}
bool Pending(uint32_t* record) {
    return SNavStatusWord(record, kNavStatusPending) != 0 || SNavStatusWord(record, kNavStatusPending2) != 0;
}

// A box in mesh coordinates, inclusive on both ends.
struct SMeshBox {
    int64_t lo[3];
    int64_t hi[3];
    bool Overlaps(const SMeshBox& o) const {
        for (int i = 0; i < 3; ++i) {
            if (hi[i] < o.lo[i] || lo[i] > o.hi[i]) return false;
        }
        return true;
    }
};

// The box of cube file key; false for an index of 100 or more.
bool CubeFileBox(const SDTNavMesh& mesh, uint32_t key, SMeshBox& box) {
    uint32_t idx[3];
    SNavCubeFileIndices(key, idx);
    int32_t min[3];
    mesh.GetMapMin(min);
    const int64_t edge = mesh.GetRegionEdge();
    for (int i = 0; i < 3; ++i) {
        if (idx[i] >= kNavCubeIndexLimit) return false;
        box.lo[i] = idx[i] * edge + min[i];
        box.hi[i] = box.lo[i] + edge;
    }
    return true;
}

// Logic box low..high in mesh coordinates (logic y runs against the mesh depth).
SMeshBox MeshBoxOf(const SDTNavMesh& mesh, const SLogicVectorBase& low, const SLogicVectorBase& high) {
    int32_t min[3], max[3];
    mesh.GetMapBox(min, max);
    SMeshBox b;
    b.lo[0] = int64_t{low.x} + min[0];
    b.hi[0] = int64_t{high.x} + min[0];
    b.lo[1] = int64_t{low.z} + min[1];
    b.hi[1] = int64_t{high.z} + min[1];
    b.lo[2] = int64_t{max[2]} - high.y;
    b.hi[2] = int64_t{max[2]} - low.y;
    return b;
}

void PutName(STileFileName* names, uint32_t count, uint32_t capacity, const std::string& text) {
    if (!names || count >= capacity) return;
    std::snprintf(names[count].name, kNavFileNameSize, "%s", text.c_str());
}

}  // namespace

uint32_t* SNavigation::FileStatusOf(const char* path, SNavFileKind& kind) const {
    char prefix[kNavNameBuffer], baseName[kNavNameBuffer], suffix[kNavNameBuffer];
    if (!m_Mesh || !SExtratNavName(path, prefix, baseName, suffix)) return nullptr;
    if (m_Name == baseName) {
        kind = SNavFileKind::kMain;
        return m_Mesh->GetMainFileStatus();
    }
    if (m_Name != prefix) return nullptr;
    if (std::strcmp(suffix, kTileSuffix) == 0) {
        kind = SNavFileKind::kTile;
        return m_Mesh->GetTileFileStatus();
    }
    unsigned int idx[3];
    if (!DeCodeTileName(suffix, idx[0], idx[1], idx[2])) return nullptr;
    const uint32_t key = SNavCubeFileKey(idx[0], idx[1], idx[2]);
    for (STileFileFlag& f : m_Mesh->GetTileFiles()) {
        if (f.key == key) {
            kind = SNavFileKind::kCube;
            return f.status;
        }
    }
    return nullptr;
}

bool SNavigation::GetFileStatus(const char* path, uint32_t& word0, uint32_t& word1, uint32_t& word2) {
    SNavFileKind kind;
    uint32_t* record = FileStatusOf(path, kind);
    if (!record) return false;
    word0 = SNavStatusWord(record, 0);
    word1 = SNavStatusWord(record, 1);
    word2 = SNavStatusWord(record, 2);
    return true;
}

void SNavigation::SetFileStatus(const char* path, uint32_t kind, uint32_t value) {
    if (kind > kNavStatusPending2) return;
    SNavFileKind fileKind;
    if (uint32_t* record = FileStatusOf(path, fileKind)) SNavStatusWord(record, kind) = value;
}

bool SNavigation::FindNeedLoadFile(const SLogicVectorBase& low, const SLogicVectorBase& high, uint32_t what,
                                   STileFileName* names, uint32_t& count) {
    const uint32_t capacity = count;
    count = 0;
    if (!m_Mesh) return false;
    uint32_t* main = m_Mesh->GetMainFileStatus();
    if (Pending(main)) return false;
    if (SNavStatusWord(main, kNavStatusLoaded) == 0) {
        PutName(names, count++, capacity, m_Name + kNavExt);
        return false;
    }
    if (!m_Mesh->IsStreamed()) return true;
    bool done = true;
    if (what & kNavNeedTileFile) {
        uint32_t* tile = m_Mesh->GetTileFileStatus();
        if (Pending(tile)) done = false;
        if (Needed(tile)) {
            PutName(names, count++, capacity, m_Name + kTileSuffix + kNavExt);
            done = false;
        }
    }
    if (what & kNavNeedCubeFiles) {
        const SMeshBox query = MeshBoxOf(*m_Mesh, low, high);
        bool first = true;
        for (STileFileFlag& f : m_Mesh->GetTileFiles()) {
            SMeshBox box;
            const bool isFirst = first;
            first = false;
            // The first file carries the pattern dictionary: every region needs it.
            if (!CubeFileBox(*m_Mesh, f.key, box) || (!isFirst && !box.Overlaps(query))) continue;
            if (Pending(f.status)) {
                done = false;
            } else if (Needed(f.status)) {
                uint32_t idx[3];
                SNavCubeFileIndices(f.key, idx);
                PutName(names, count++, capacity, m_Name + ECodeTileName(idx[0], idx[1], idx[2]) + kNavExt);
                done = false;
            }
        }
    }
    return done;
}

bool SNavigation::LoadNavFile(const char* path, uint8_t* data, uint32_t size) {
    SNavFileKind kind;
    if (!FileStatusOf(path, kind)) return false;
    switch (kind) {
        case SNavFileKind::kMain:
            // A main file initialises the mesh: a second one would overwrite a mesh in use.
            return !m_Mesh->IsInitialized() && m_Mesh->Load(path, data, size, nullptr) == 1;
        case SNavFileKind::kTile:
            return m_Mesh->LoadNavMesh(path, data, size) == 1;
        case SNavFileKind::kCube:
            return m_Mesh->LoadCube(path, data, size) == 1;
    }
    return false;
}

bool SNavigation::IsPointSpaceLoaded(const SLogicVectorBase& pos, uint32_t margin) {
    // Without its main file a mesh is not known to be whole: nothing is loaded yet.
    if (!m_Mesh || !SNavStatusWord(m_Mesh->GetMainFileStatus(), kNavStatusLoaded)) return false;
    if (!m_Mesh->IsStreamed()) return true;
    if (!SNavStatusWord(m_Mesh->GetTileFileStatus(), kNavStatusLoaded)) return false;
    SMeshBox around = MeshBoxOf(*m_Mesh, pos, pos);
    for (int i = 0; i < 3; ++i) {
        around.lo[i] -= margin;
        around.hi[i] += margin;
    }
    for (STileFileFlag& f : m_Mesh->GetTileFiles()) {
        SMeshBox box;
        if (CubeFileBox(*m_Mesh, f.key, box) && !SNavStatusWord(f.status, kNavStatusLoaded) &&
            box.Overlaps(around)) {
            return false;
        }
    }
    return true;
}

bool SNavigation::IsMeshReady() const {
    return IsMeshLoaded() &&
           (!m_Mesh->IsStreamed() || SNavStatusWord(m_Mesh->GetTileFileStatus(), kNavStatusLoaded));
}
