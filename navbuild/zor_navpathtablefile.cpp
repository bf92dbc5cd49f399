// The editor engine's find-path tables: built from the geometry's find-path points, grouped
// by flag, and written as the path table file the runtime loads.
#include <map>
#include <vector>

#include "nav/zor_navgeom.h"
#include "nav/zor_navmesh.h"
#include "navbuild/zor_naveditorhelper.h"
#include "navbuild/zor_navfilebytes.h"
#include "navbuild/zor_navinputgeom.h"

namespace {

// Groups the editor's seed points by flag, has the mesh build a table for each group, and writes
// those tables to a file. The mesh holds the tables between the two steps, so building has to come
// before saving. The file is a header, the table count, the masks, and then tile by tile one
// record from each saved table.
constexpr uint32_t kFirstSavedFlag = 2;  // a table of flag 0 or 1 ends the saved run

template <typename T>
void PutVector(SNavFileBytes& out, const std::vector<T>& v) {
    // Copies the elements' raw memory, so their layout is the file's layout. The count is not
    // written here; PutRecord writes it beforehand.
    out.Bytes(v.data(), v.size() * sizeof(T));
}

void PutRecord(SNavFileBytes& out, const SDTMeshHeader& header, const STilePathTable& rec) {
    out.U32(static_cast<uint32_t>(header.x));
    out.U32(static_cast<uint32_t>(header.y));
    out.U32(rec.carried);
    out.U32(static_cast<uint32_t>(rec.pairs.size()));
    out.U32(static_cast<uint32_t>(rec.points.size()));
    PutVector(out, rec.pairs);
    PutVector(out, rec.points);
    // The counts of all neighbours precede the first neighbour's arrays, hence two loops over the
    // same list.
    for (const STilePathNeighbour& n : rec.neighbours) {
        out.U32(static_cast<uint32_t>(n.pairs.size()));
        out.U32(static_cast<uint32_t>(n.steps.size()));
    }
    for (const STilePathNeighbour& n : rec.neighbours) {
        PutVector(out, n.pairs);
        PutVector(out, n.steps);
    }
}

}  // namespace

bool SNavEditorHelper::BuildFindPathTable() {
    if (!m_Geom || !m_Geom->GetMesh() || !m_NavMesh) return false;
    m_NavMesh->FreePathTables();
    std::map<uint32_t, std::vector<int32_t>> groups;  // by flag, ascending
    for (const SFindPathPoint& p : m_Geom->GetFindPathPoints()) {
        int32_t units[3];
        VcopyFtoI(units, p.pos);
        groups[p.value].insert(groups[p.value].end(), units, units + 3);
    }
    // Groups come in ascending flag order. The build's result is ignored, so true does not mean
    // that each flag got a table.
    for (const auto& [flag, points] : groups)
        m_NavMesh->BuildPathTable(points.data(), static_cast<uint32_t>(points.size() / 3), flag);
    return true;
}

bool SNavEditorHelper::SaveFindPathTable(const char* path) {
    if (!m_NavMesh || !m_Geom || !path) return false;
    const SDTNavMesh& mesh = *m_NavMesh;
    // Only the leading run is saved: masks 2, 4, 0, 8 give two tables.
    uint32_t tables = 0;
    while (tables < kNavPathTables && mesh.GetPathTableMask(tables) >= kFirstSavedFlag) ++tables;
    for (uint32_t t = 0; t < tables; ++t) {
        if (!mesh.GetPathTable(t, 0)) return false;
    }
    std::vector<int32_t> tiles;
    for (int32_t i = 0; i < mesh.GetMaxTiles(); ++i) {
        const SDTMeshTile* tile = mesh.GetTile(i);
        if (tile->header && tile->dataSize > 0) tiles.push_back(i);
    }
    SNavFileBytes out;
    // Without tables the file lists no tile, as the runtime reads it.
    out.Header(tables > 0 ? static_cast<uint32_t>(tiles.size()) : 0, *mesh.GetParams());
    out.U32(tables);
    for (uint32_t t = 0; t < kNavPathTables; ++t) out.U32(mesh.GetPathTableMask(t));
    for (int32_t i : tiles) {
        for (uint32_t t = 0; t < tables; ++t)
            PutRecord(out, *mesh.GetTile(i)->header, *mesh.GetPathTable(t, static_cast<uint32_t>(i)));
    }
    return out.WriteTo(path);
}
