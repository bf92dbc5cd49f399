// Path-table files, loaded into the sample scene's mesh; the tables that load then answer
// a quick path between every pair of polygons of the first two tiles.
#include <vector>

#include "fuzz/zor_fuzzsupport.h"
#include "tools/navgen/zor_navfilewriter.h"
#include "nav/zor_navmesh.h"
#include "runtime/zor_logicvector.h"

namespace {

SDTNavMesh* SampleMesh() {
    static SDTNavMesh* mesh = [] {
        const std::vector<uint8_t> bytes = SWriteNavFile(SNavSampleScene());
        const std::string path = zorfuzz::PutFile("scene.SNav", bytes.data(), bytes.size());
        auto* m = new SDTNavMesh;
        if (m->Load(path.c_str(), nullptr) != 1) std::abort();
        return m;
    }();
    return mesh;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::UseLogicMath();
    SDTNavMesh* mesh = SampleMesh();
    const std::string path = zorfuzz::PutFile("map.SPath", data, size);
    if (mesh->LoadFindPath(path.c_str()) != 1) return 0;
    std::vector<uint32_t> refs;
    for (int32_t i = 0; i < mesh->GetMaxTiles() && i < 2; ++i) {
        const SDTMeshTile* t = mesh->GetTile(i);
        if (t->header == nullptr) continue;
        for (int32_t p = 0; p < t->header->polyCount; ++p) refs.push_back(mesh->GetTilePolyRefBase(t) | p);
    }
    SLogicVectorBase out[16];
    for (uint32_t a : refs) {
        for (uint32_t b : refs) mesh->FindPath(a, b, 0xFFFFFFFF, 16, out);
    }
    return 0;
}
