/*
 * Wraps the LZMA SDK in two forms: one-call functions over memory blocks, and a command that
 * streams one whole file into another. The command opens both files and hands them to EncodeFile
 * or DecodeFile, which move data between stdio and the SDK in pieces and share a 13-byte header of
 * property bytes and length. The encoder writes no end marker by default, so decoding goes by that
 * length unless it is all ones, which means unknown.
 */
#include "runtime/zor_lzma.h"

#include <lzma/LzmaDec.h>
#include <lzma/LzmaEnc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "runtime/zor_bytecodec.h"

namespace {

void* SzAlloc(void*, size_t size) {
    return size == 0 ? nullptr : malloc(size);
}
void SzFree(void*, void* address) {
    free(address);
}
ISzAlloc g_SzAlloc = {SzAlloc, SzFree};

constexpr size_t kFileChunk = 65536;
constexpr uint64_t kUnknownSize = ~uint64_t{0};

// Owns one stdio file for the duration of the command.
struct SFileCloser {
    // The result of fclose is dropped here, which is why LzmaExc releases the output handle and
    // closes it by hand.
    void operator()(FILE* f) const { fclose(f); }
};
using SFilePtr = std::unique_ptr<FILE, SFileCloser>;

// vt must stay the first member, here and in SFileOutStream: the SDK passes back a pointer to it,
// and the callbacks cast that pointer to the whole struct.
struct SFileInStream {
    ISeqInStream vt;
    FILE* file;
};

struct SFileOutStream {
    ISeqOutStream vt;
    FILE* file;
};

// *size enters as the bytes wanted and leaves as the bytes read; zero with SZ_OK tells the encoder
// that the input has ended.
SRes ReadFromFile(void* p, void* buf, size_t* size) {
    FILE* f = static_cast<SFileInStream*>(p)->file;
    if (*size == 0) return SZ_OK;
    *size = fread(buf, 1, *size, f);
    return ferror(f) ? SZ_ERROR_READ : SZ_OK;
}

size_t WriteToFile(void* p, const void* buf, size_t size) {
    return fwrite(buf, 1, size, static_cast<SFileOutStream*>(p)->file);
}

bool EncodeFile(FILE* in, FILE* out) {
    // The length goes into the header ahead of the data, so the input must be seekable and keep
    // its size during the encoding.
    if (fseeko(in, 0, SEEK_END) != 0) return false;
    off_t length = ftello(in);
    if (length < 0 || fseeko(in, 0, SEEK_SET) != 0) return false;

    CLzmaEncHandle enc = LzmaEnc_Create(&g_SzAlloc);
    if (enc == nullptr) return false;
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    // From here on failures collect in ok instead of returning, so that LzmaEnc_Destroy runs on
    // every path.
    bool ok = LzmaEnc_SetProps(enc, &props) == SZ_OK;

    unsigned char header[kLzmaFileHeaderSize];
    size_t propsSize = kLzmaPropsSize;
    ok = ok && LzmaEnc_WriteProperties(enc, header, &propsSize) == SZ_OK && propsSize == kLzmaPropsSize;
    SByteWriter(header, sizeof header).Skip(kLzmaPropsSize).U64(uint64_t(length));
    ok = ok && fwrite(header, 1, sizeof(header), out) == sizeof(header);

    if (ok) {
        SFileInStream inStream{{ReadFromFile}, in};
        SFileOutStream outStream{{WriteToFile}, out};
        ok = LzmaEnc_Encode(enc, &outStream.vt, &inStream.vt, nullptr, &g_SzAlloc, &g_SzAlloc) == SZ_OK;
    }
    LzmaEnc_Destroy(enc, &g_SzAlloc, &g_SzAlloc);
    return ok;
}

bool DecodeStream(CLzmaDec& dec, FILE* in, FILE* out, uint64_t remaining) {
    const bool unknown = remaining == kUnknownSize;
    std::unique_ptr<unsigned char[]> inBuf(new unsigned char[kFileChunk]);
    std::unique_ptr<unsigned char[]> outBuf(new unsigned char[kFileChunk]);
    size_t inPos = 0;
    size_t inSize = 0;
    for (;;) {
        if (inPos == inSize) {
            inSize = fread(inBuf.get(), 1, kFileChunk, in);
            inPos = 0;
        }
        SizeT outProcessed = kFileChunk;
        ELzmaFinishMode finish = LZMA_FINISH_ANY;
        // The last piece asks for exactly the remaining bytes and for the stream to end there: a
        // size of 100000 leaves 34464 once 65536 are written.
        if (!unknown && remaining <= kFileChunk) {
            outProcessed = static_cast<SizeT>(remaining);
            finish = LZMA_FINISH_END;
        }
        SizeT inProcessed = inSize - inPos;
        ELzmaStatus status;
        SRes res = LzmaDec_DecodeToBuf(&dec, outBuf.get(), &outProcessed, inBuf.get() + inPos, &inProcessed,
                                       finish, &status);
        inPos += inProcessed;
        if (!unknown) remaining -= outProcessed;
        // Written before res is checked, so bytes decoded ahead of an error still reach the file.
        if (fwrite(outBuf.get(), 1, outProcessed, out) != outProcessed) return false;
        if (res != SZ_OK) return false;
        if (!unknown && remaining == 0) return true;
        // No progress means that the input is used up or the stream has ended. That is success
        // only for an unknown size closed by an end marker; a known size that was not reached
        // fails.
        if (inProcessed == 0 && outProcessed == 0) return unknown && status == LZMA_STATUS_FINISHED_WITH_MARK;
    }
}

bool DecodeFile(FILE* in, FILE* out) {
    unsigned char header[kLzmaFileHeaderSize];
    if (fread(header, 1, sizeof(header), in) != sizeof(header)) return false;
    const uint64_t size = SByteReader(header, sizeof header).At<uint64_t>(kLzmaPropsSize);

    CLzmaDec dec;
    LzmaDec_Construct(&dec);
    if (LzmaDec_Allocate(&dec, header, kLzmaPropsSize, &g_SzAlloc) != SZ_OK) return false;
    LzmaDec_Init(&dec);
    bool ok = DecodeStream(dec, in, out, size);
    LzmaDec_Free(&dec, &g_SzAlloc);
    return ok;
}

}  // namespace

int LzmaCompress(unsigned char* dest, size_t* destLen, const unsigned char* src, size_t srcLen,
                 unsigned char* outProps, size_t* outPropsSize, int level, unsigned dictSize, int lc, int lp,
                 int pb, int fb, int numThreads) {
    CLzmaEncProps props;
    // The defaults come first, so that fields without a parameter here keep them.
    LzmaEncProps_Init(&props);
    props.level = level;
    props.dictSize = dictSize;
    props.lc = lc;
    props.lp = lp;
    props.pb = pb;
    props.fb = fb;
    props.numThreads = numThreads;
    return LzmaEncode(dest, destLen, src, srcLen, &props, outProps, outPropsSize, 0, nullptr, &g_SzAlloc,
                      &g_SzAlloc);
}

int LzmaUncompress(unsigned char* dest, size_t* destLen, const unsigned char* src, size_t* srcLen,
                   const unsigned char* props, size_t propsSize) {
    ELzmaStatus status;
    SRes res = LzmaDecode(dest, destLen, src, srcLen, props, static_cast<unsigned>(propsSize),
                          LZMA_FINISH_ANY, &status, &g_SzAlloc);
    // A stream cut short must not pass for a complete one, so running out of input becomes an
    // error.
    if (res == SZ_OK && status == LZMA_STATUS_NEEDS_MORE_INPUT) return SZ_ERROR_INPUT_EOF;
    return res;
}

bool LzmaExc(int argc, const char* const* argv) {
    if (argc != 3 || argv == nullptr || argv[0] == nullptr || argv[1] == nullptr || argv[2] == nullptr)
        return false;
    const char* cmd = argv[0];
    if (cmd[0] == 0 || cmd[1] != 0) return false;
    const bool encode = cmd[0] == 'e' || cmd[0] == 'E';
    if (!encode && cmd[0] != 'd' && cmd[0] != 'D') return false;

    SFilePtr in(fopen(argv[1], "rb"));
    if (!in) return false;
    // Opened only after the input, because "wb" truncates: a missing input leaves an existing
    // output file as it was.
    SFilePtr out(fopen(argv[2], "wb"));
    if (!out) return false;
    // The result waits in ok because the output has to be closed either way; the final test
    // therefore calls fclose before it looks at ok.
    bool ok = encode ? EncodeFile(in.get(), out.get()) : DecodeFile(in.get(), out.get());
    in.reset();
    // A write that only fails when the buffered tail reaches the disk still fails the command.
    return fclose(out.release()) == 0 && ok;
}

bool SExcLzmaCmd(int argc, const char* const* argv) {
    return LzmaExc(argc, argv);
}
