// The link and volume block of a main navigation file: the first byte picks the file
// version (even: 11, odd: 10), the rest is the block. A refused block changes nothing; an
// accepted one (version 11) is written back byte for byte.
#include <memory>
#include <vector>

#include "navbuild/zor_navinputgeom.h"

namespace {

std::vector<uint8_t> BlockOf(const SInputGeom& g) {
    unsigned char* block = nullptr;
    unsigned int length = 0;
    if (!g.GetConAndMeshDate(block, length)) __builtin_trap();
    std::unique_ptr<unsigned char[]> owned(block);
    return std::vector<uint8_t>(block, block + length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const unsigned int version = (data[0] & 1) ? 10 : 11;
    const uint8_t* block = data + 1;
    const unsigned int length = static_cast<unsigned int>(size - 1);
    SInputGeom g;
    const float a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
    g.AddOffMeshConnection(a, b, 1.0f, 1, 2, 3);
    g.AddFindPathPoint(a, 7);
    const std::vector<uint8_t> before = BlockOf(g);
    if (!g.LoadConAndMeshDate(block, length, version)) {
        if (BlockOf(g) != before) __builtin_trap();
        return 0;
    }
    if (g.GetOffMeshConnectionCount() >= kNavMaxOffMeshCons || g.GetConvexVolumeCount() >= kNavMaxVolumes)
        __builtin_trap();
    if (version == 11) {
        const std::vector<uint8_t> again = BlockOf(g);
        if (again.size() > length) __builtin_trap();
        for (size_t i = 0; i < again.size(); ++i) {
            // Link slots keep one byte of direction and area and 16 bits of flags.
            const size_t at = i < 16 ? i : (i - 16) % 40;
            const bool narrowed = i >= 16 && i < 16 + size_t{40} * g.GetOffMeshConnectionCount() && at >= 28;
            if (!narrowed && again[i] != block[i]) __builtin_trap();
        }
    }
    return 0;
}
