// ICompressor: a block compressor that turns one buffer into another in one call.
// SCreateMiniLzoCompressor makes the LZO1X-1 compressor each core owns;
// SCreateLzmaCompressor makes one over the LZMA SDK with the same interface.
// An instance owns its work memory and serves one thread at a time; AddRef and
// Release are atomic and may be called from any thread.
#pragma once

#include <cstdint>

#include "runtime/zor_zorath.h"

class ICompressor : public IZorath {
public:
    // Compresses inLen bytes of in into out. outLen is the capacity of out on entry and the
    // compressed length on return; false when the result does not fit. level is ignored by LZO.
    virtual bool Compress(void* out, uint32_t& outLen, const void* in, uint32_t inLen, int32_t level) = 0;
    // Decompresses inLen bytes of in into out. outLen is the capacity of out on entry (for LZMA
    // the exact uncompressed size) and the produced length on return; false on damaged input
    // or when the output would not fit.
    virtual bool DeCompress(void* out, uint32_t& outLen, const void* in, uint32_t inLen) = 0;
};

// Worst-case LZO1X-1 output for inLen input bytes.
constexpr uint32_t SLzoCompressBound(uint32_t inLen) {
    return inLen + inLen / 16 + 64 + 3;
}

// LZMA dictionary size and fast bytes of each level 0..9.
struct SLzmaLevel {
    uint32_t dictSize;
    uint32_t fastBytes;
};
extern const SLzmaLevel g_LzmaCompressionTable[10];

// Each returns a new compressor with a reference count of 1, or null when memory is short.
ICompressor* SCreateMiniLzoCompressor();
ICompressor* SCreateLzmaCompressor();
