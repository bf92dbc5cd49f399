/*
 * Wraps LZO1X-1 and the LZMA SDK behind one interface of whole-buffer calls, in which outLen
 * enters as a capacity and leaves as a length. Each factory hands out an object holding one
 * reference, and the last Release deletes it. The LZO compressor keeps its work memory between
 * calls; the LZMA one keeps no buffers and puts the coder's properties in front of each stream,
 * where DeCompress finds them again.
 */
#include "runtime/zor_compressor.h"

#include <lzo/lzo1x.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <new>

#include "runtime/zor_lzma.h"

// The row number is the level. The dictionary grows fourfold per level up to 16777216 bytes at
// level 5, then doubles up to level 7 and stays there.
const SLzmaLevel g_LzmaCompressionTable[10] = {
    {16384, 32},    {65536, 32},    {262144, 32},   {1048576, 32},  {4194304, 32},
    {16777216, 32}, {33554432, 32}, {67108864, 64}, {67108864, 64}, {67108864, 64},
};

namespace {

// Reference counting shared by both compressors: 1 after creation, destroyed at 0.
class SCountedCompressor : public ICompressor {
public:
    uint32_t AddRef() override { return static_cast<uint32_t>(++m_Ref); }
    uint32_t Release() override {
        // The result of this one decrement decides, not a second read of m_Ref: of several threads
        // releasing together, exactly one sees 0 and deletes.
        int32_t left = --m_Ref;
        if (left == 0) delete this;
        return static_cast<uint32_t>(left);
    }
    uint32_t GetRef() override { return static_cast<uint32_t>(m_Ref.load()); }

protected:
    // Release destroys the compressor through this class.
    virtual ~SCountedCompressor() = default;

private:
    std::atomic<int32_t> m_Ref{1};
};

constexpr uint32_t kLzoWorkMemory = 131072;
static_assert(kLzoWorkMemory >= LZO1X_1_MEM_COMPRESS, "LZO1X-1 needs more work memory");
// Inputs up to this size are compressed even into an output smaller than the worst case:
// they go through the scratch area first and are copied out only when they fit.
constexpr uint32_t kLzoScratchInput = 65536;

}  // namespace

class SMLZOCompressor final : public SCountedCompressor {
public:
    // Neither allocation throws. A shortage leaves a null pointer that IsReady reports, and the
    // factory then drops the object before a caller can use it.
    SMLZOCompressor()
        : m_Work(new (std::nothrow) unsigned char[kLzoWorkMemory]),
          m_Scratch(new (std::nothrow) unsigned char[SLzoCompressBound(kLzoScratchInput)]) {}

    bool IsReady() const { return m_Work != nullptr && m_Scratch != nullptr; }

    bool Compress(void* out, uint32_t& outLen, const void* in, uint32_t inLen, int32_t) override {
        if (out == nullptr || (in == nullptr && inLen != 0)) return false;
        // lzo1x_1_compress is told no output capacity, so it may write straight into out only when
        // the worst case fits. For 1600 input bytes the bound is 1600 + 100 + 67 = 1767: a
        // capacity of 1767 goes direct, 1766 goes through the scratch area.
        const bool direct = outLen >= SLzoCompressBound(inLen);
        // The scratch area holds 65536 + 4096 + 67 = 69699 bytes, the bound for the largest input
        // let through here; a longer input could run past its end.
        if (!direct && inLen > kLzoScratchInput) return false;
        unsigned char* target = direct ? static_cast<unsigned char*>(out) : m_Scratch.get();
        lzo_uint produced = 0;
        if (lzo1x_1_compress(static_cast<const unsigned char*>(in), inLen, target, &produced, m_Work.get()) !=
            LZO_E_OK)
            return false;
        if (!direct) {
            if (produced > outLen) return false;
            memcpy(out, target, produced);
        }
        outLen = static_cast<uint32_t>(produced);
        return true;
    }

    bool DeCompress(void* out, uint32_t& outLen, const void* in, uint32_t inLen) override {
        if (out == nullptr || in == nullptr) return false;
        lzo_uint produced = outLen;
        // The safe variant takes the capacity in produced and fails rather than write beyond it.
        // Decompression needs no work memory, hence the null.
        int res = lzo1x_decompress_safe(static_cast<const unsigned char*>(in), inLen,
                                        static_cast<unsigned char*>(out), &produced, nullptr);
        if (res != LZO_E_OK) return false;
        outLen = static_cast<uint32_t>(produced);
        return true;
    }

private:
    std::unique_ptr<unsigned char[]> m_Work;
    std::unique_ptr<unsigned char[]> m_Scratch;
};

class SLzmaCompressor final : public SCountedCompressor {
public:
    bool Compress(void* out, uint32_t& outLen, const void* in, uint32_t inLen, int32_t) override {
        // The capacity must cover the properties, or the unsigned subtraction that gives streamLen
        // would wrap round to a huge value.
        if (out == nullptr || outLen < kLzmaPropsSize || (in == nullptr && inLen != 0)) return false;
        constexpr int kLevel = 5;
        // Every block is made at level 5: a 16777216-byte dictionary and 32 fast bytes.
        const SLzmaLevel& entry = g_LzmaCompressionTable[kLevel];
        unsigned char* props = static_cast<unsigned char*>(out);
        size_t propsSize = kLzmaPropsSize;
        size_t streamLen = outLen - kLzmaPropsSize;
        // The three -1 arguments leave the literal and position bits at the SDK's defaults, and
        // the final 1 asks for a single thread.
        int res = LzmaCompress(props + kLzmaPropsSize, &streamLen, static_cast<const unsigned char*>(in),
                               inLen, props, &propsSize, kLevel, entry.dictSize, -1, -1, -1,
                               static_cast<int>(entry.fastBytes), 1);
        // The stream was placed at a fixed distance from the start, so properties of another
        // length would not match the layout DeCompress expects.
        if (res != 0 || propsSize != kLzmaPropsSize) return false;
        outLen = static_cast<uint32_t>(streamLen + kLzmaPropsSize);
        return true;
    }

    bool DeCompress(void* out, uint32_t& outLen, const void* in, uint32_t inLen) override {
        if (out == nullptr || in == nullptr || inLen < kLzmaPropsSize) return false;
        const unsigned char* props = static_cast<const unsigned char*>(in);
        // The block does not record its uncompressed size, so the caller has to know it and pass
        // it in outLen.
        size_t produced = outLen;
        size_t streamLen = inLen - kLzmaPropsSize;
        if (LzmaUncompress(static_cast<unsigned char*>(out), &produced, props + kLzmaPropsSize, &streamLen,
                           props, kLzmaPropsSize) != 0)
            return false;
        outLen = static_cast<uint32_t>(produced);
        return true;
    }
};

ICompressor* SCreateMiniLzoCompressor() {
    // The local static runs lzo_init once, even when several threads create their first compressor
    // together, and later calls reuse the result.
    static const bool lzoReady = lzo_init() == LZO_E_OK;
    if (!lzoReady) return nullptr;
    auto* c = new (std::nothrow) SMLZOCompressor();
    if (c != nullptr && !c->IsReady()) {
        // The count is still 1 here, so this Release deletes the object and whichever buffer it
        // did get.
        c->Release();
        return nullptr;
    }
    return c;
}

ICompressor* SCreateLzmaCompressor() {
    return new (std::nothrow) SLzmaCompressor();
}
