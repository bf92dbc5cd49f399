// LZO blocks as the world-center channel inflates them, into the larger of its two rooms.
#include <memory>

#include "fuzz/zor_fuzzsupport.h"
#include "runtime/zor_compressor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ICompressor* lzo = SCreateMiniLzoCompressor();
    static const std::unique_ptr<uint8_t[]> room(new uint8_t[32768]);
    uint32_t out = 32768;
    lzo->DeCompress(room.get(), out, data, static_cast<uint32_t>(size));
    return 0;
}
