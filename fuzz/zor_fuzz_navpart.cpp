// Streamed navigation part files: the first byte picks the tile file (even) or a cube file
// (odd), the rest is the file, loaded into a mesh fresh from the sample scene's streamed
// main file.
#include <vector>

#include "fuzz/zor_fuzzsupport.h"
#include "tools/navgen/zor_navfilewriter.h"
#include "tools/navgen/zor_navpartwriter.h"
#include "nav/zor_navmesh.h"

namespace {

const std::string& MainFile() {
    static const std::string path = [] {
        SNavMeshDesc d = SNavSampleScene();
        d.streamed = true;
        d.fileKeys = SNavCubeFileKeys(d);
        const std::vector<uint8_t> bytes = SWriteNavFile(d);
        return zorfuzz::PutFile("frame.SNav", bytes.data(), bytes.size());
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    zorfuzz::UseLogicMath();
    const std::string main = MainFile();
    const std::string part = zorfuzz::PutFile("part.SNav", data + 1, size - 1);
    SDTNavMesh* mesh = new SDTNavMesh;
    if (mesh->Load(main.c_str(), nullptr) == 1) {
        if (data[0] & 1) {
            mesh->LoadCube(part.c_str(), nullptr, 0);
        } else {
            mesh->LoadNavMesh(part.c_str(), nullptr, 0);
        }
    }
    mesh->Release();
    return 0;
}
