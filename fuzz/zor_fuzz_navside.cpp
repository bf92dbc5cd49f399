// The input geometry's text side file: the bytes are read as a side file (mesh rows name
// no file here, or one that fails to load). A read that succeeds holds at most 1024 links
// and 1024 volumes of at most 12 points, and a block written from it reads back the same.
#include <cstring>
#include <memory>

#include "fuzz/zor_fuzzsupport.h"
#include "navbuild/zor_navinputgeom.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = zorfuzz::PutFile("scene.gset", data, size);
    SInputGeom g;
    if (!g.Load(path.c_str())) return 0;
    if (g.GetOffMeshConnectionCount() > kNavMaxOffMeshCons || g.GetConvexVolumeCount() > kNavMaxVolumes)
        __builtin_trap();
    bool blockable =
        g.GetOffMeshConnectionCount() < kNavMaxOffMeshCons && g.GetConvexVolumeCount() < kNavMaxVolumes;
    for (int i = 0; i < g.GetConvexVolumeCount(); ++i) {
        const int n = g.GetConvexVolumes()[i].nverts;
        if (n < 0 || n > kNavMaxVolumePoints) __builtin_trap();
        blockable = blockable && n >= kNavMinVolumePoints;
    }
    if (!blockable) return 0;
    unsigned char* block = nullptr;
    unsigned int length = 0;
    if (!g.GetConAndMeshDate(block, length)) __builtin_trap();
    std::unique_ptr<unsigned char[]> owned(block);
    SInputGeom back;
    if (!back.LoadConAndMeshDate(block, length, 11)) __builtin_trap();
    if (back.GetOffMeshConnectionCount() != g.GetOffMeshConnectionCount() ||
        back.GetConvexVolumeCount() != g.GetConvexVolumeCount() ||
        std::memcmp(back.GetConvexVolumes(), g.GetConvexVolumes(),
                    sizeof(SConvexVolume) * static_cast<size_t>(g.GetConvexVolumeCount())) != 0)
        __builtin_trap();
    return 0;
}
