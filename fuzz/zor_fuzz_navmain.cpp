// Main navigation files: the same bytes through the handle reader and the memory reader.
#include <vector>

#include "fuzz/zor_fuzzsupport.h"
#include "nav/zor_navmesh.h"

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
    return 0;
}
