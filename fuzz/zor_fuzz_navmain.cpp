// Main navigation files: the same bytes through the handle reader and the memory reader,
// and once more with an editor engine attached, which takes the parameters and the link
// and volume block only from a file that holds them whole.
#include <cstring>
#include <vector>

#include "fuzz/zor_fuzzsupport.h"
#include "nav/zor_navmesh.h"
#include "navbuild/zor_naveditorhelper.h"
#include "navbuild/zor_navinputgeom.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::UseLogicMath();
    const std::string path = zorfuzz::PutFile("map.SNav", data, size);
    SDTNavMesh* byHandle = new SDTNavMesh;
    byHandle->Load(path.c_str(), nullptr);
    byHandle->Release();
    std::vector<uint8_t> buffer(size + 1);
    SDTNavMesh* inMemory = new SDTNavMesh;
    inMemory->Load(path.c_str(), buffer.data(), static_cast<uint32_t>(buffer.size()), nullptr);
    inMemory->Release();

    SNavEditorHelper engine;
    const SNavMeshParameter defaults = *engine.GetParameter();
    SDTNavMesh* edited = new SDTNavMesh;
    const bool loaded = edited->Load(path.c_str(), &engine) == 1;
    edited->Release();
    // A failed load leaves the engine as it was.
    if (!loaded &&
        (std::memcmp(&defaults, engine.GetParameter(), sizeof(defaults)) != 0 || engine.GetInputGeom()))
        __builtin_trap();
    if (const SInputGeom* g = engine.GetInputGeom()) {
        if (g->GetOffMeshConnectionCount() >= kNavMaxOffMeshCons ||
            g->GetConvexVolumeCount() >= kNavMaxVolumes)
            __builtin_trap();
    }
    return 0;
}
