// Collision shape files: loaded for one animation through both readers into the process
// registry, which is emptied again after each input.
#include <vector>

#include "fuzz/zor_fuzzsupport.h"
#include "nav/zor_dcollision.h"
#include "nav/zor_navmesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::UseLogicMath();
    const std::string path = zorfuzz::PutFile("gate.dnav", data, size);
    SLoadDCollision(path.c_str(), "idle", nullptr, 0);
    SDTNavMesh::ClearDCollision();
    std::vector<uint8_t> buffer(size + 1);
    SLoadDCollision(path.c_str(), "idle", buffer.data(), static_cast<uint32_t>(buffer.size()));
    SDTNavMesh::ClearDCollision();
    return 0;
}
