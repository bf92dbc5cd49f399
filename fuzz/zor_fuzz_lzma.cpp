// LZMA: the compressor interface's blocks, and the SDK entry point with the five property
// bytes taken from the front of the input.
#include <memory>

#include "fuzz/zor_fuzzsupport.h"
#include "runtime/zor_compressor.h"
#include "runtime/zor_lzma.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ICompressor* lzma = SCreateLzmaCompressor();
    constexpr uint32_t kRoom = 65536;
    static const std::unique_ptr<uint8_t[]> room(new uint8_t[kRoom]);
    uint32_t out = kRoom;
    lzma->DeCompress(room.get(), out, data, static_cast<uint32_t>(size));
    if (size >= kLzmaPropsSize) {
        size_t destLen = kRoom, srcLen = size - kLzmaPropsSize;
        LzmaUncompress(room.get(), &destLen, data + kLzmaPropsSize, &srcLen, data, kLzmaPropsSize);
    }
    return 0;
}
