#include "config/zor_minifile.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "runtime/zor_crc.h"
#include "runtime/zor_file.h"

namespace {

constexpr uint32_t kMiniMagic = 0x4D5A504B;  // "KPZM"
constexpr uint32_t kTrailerSize = 32;
constexpr int64_t kMaxMiniLength = 0xFFFFFFFE;
constexpr unsigned int kCrcPiece = 8191;

#pragma pack(push, 1)
struct SMiniTrailer {
    uint32_t magic;
    SVERSION version;
    uint32_t size;
    uint32_t created;  // written as 1; readers ignore it
    uint32_t crc;
};
#pragma pack(pop)
static_assert(sizeof(SMiniTrailer) == kTrailerSize);

struct SPakMiniHandle {
    int32_t fd = -1;
    SMiniTrailer trailer = {};
};

SPakMiniHandle* H(void* h) {
    return static_cast<SPakMiniHandle*>(h);
}

}  // namespace

void* SPakMiniOpen(const char* path) {
    const int32_t fd = SFileOpen(path, 1);
    if (fd < 0) return nullptr;
    SMiniTrailer t;
    const int64_t length = SFileGetFileLength(fd);
    const bool sound = length >= kTrailerSize && length <= kMaxMiniLength &&
                       pread(fd, &t, kTrailerSize, length - kTrailerSize) == kTrailerSize &&
                       t.magic == kMiniMagic && t.size == uint64_t(length) - kTrailerSize;
    SPakMiniHandle* h = sound ? new (std::nothrow) SPakMiniHandle : nullptr;
    if (!h) {
        SFileClose(fd);
        return nullptr;
    }
    h->fd = fd;
    h->trailer = t;
    return h;
}

void SPakMiniClose(void* h) {
    if (!h) return;
    if (H(h)->fd != -1) SFileClose(H(h)->fd);
    delete H(h);
}

unsigned int SPakMiniGetFileSize(void* h) {
    if (!h) return 0;
    const int64_t length = SFileGetFileLength(H(h)->fd);
    return length >= kTrailerSize ? uint32_t(length - kTrailerSize) : 0;
}

uint64_t SPakMiniGetFilePointer(void* h) {
    if (!h) return 0;
    const int64_t pos = SFileGetPosition(H(h)->fd);
    return pos < 0 ? 0 : uint64_t(pos);
}

void SPakMiniSetFilePointer(void* h, int64_t distance, unsigned int origin) {
    if (!h) return;
    if (origin == 2)
        SFileSeek(H(h)->fd, SEEK_SET, int64_t(SPakMiniGetFileSize(h)) + distance);
    else if (origin <= 1)
        SFileSeek(H(h)->fd, origin == 0 ? SEEK_SET : SEEK_CUR, distance);
}

int SPakMiniRead(void* h, void* buf, unsigned int len, unsigned int* read) {
    if (read) *read = 0;
    if (!h) return 0;
    const uint64_t size = SPakMiniGetFileSize(h), pos = SPakMiniGetFilePointer(h);
    const uint32_t n = pos >= size ? 0 : uint32_t(std::min<uint64_t>(len, size - pos));
    uint32_t got = 0;
    const bool ok = SFileRead(H(h)->fd, buf, n, &got);
    if (read) *read = got;
    return ok ? 1 : 0;
}

void SPakMiniReadVersion(void* h, SVERSION& v) {
    v = h ? H(h)->trailer.version : SVERSION{0, 0, 0, 0};
}

int SPakMiniChkCRC(void* h) {
    if (!h || H(h)->trailer.crc == 0) return 0;
    SCRC32_CONTEX c;
    SCRC32_Init(&c);
    unsigned char buf[kCrcPiece];
    uint64_t total = 0;
    unsigned int got = 0;
    while (SPakMiniRead(h, buf, kCrcPiece, &got) && got) {
        SCRC32_Update(&c, buf, int(got));
        total += got;
    }
    if (total != H(h)->trailer.size) return 0;
    unsigned int crc = 0;
    SCRC32_Finish(&c, &crc);
    return crc == H(h)->trailer.crc ? 1 : 0;
}

int SPakMiniChkCRCPath(const char* path) {
    void* h = SPakMiniOpen(path);
    if (!h) return 0;
    const int ok = SPakMiniChkCRC(h);
    SPakMiniClose(h);
    return ok;
}

void* SPakMiniCreate(const char* path) {
    const int32_t fd = SFileCreate(path, 11);
    if (fd < 0) return nullptr;
    SPakMiniHandle* h = new (std::nothrow) SPakMiniHandle;
    if (!h) {
        SFileClose(fd);
        return nullptr;
    }
    h->fd = fd;
    h->trailer = {kMiniMagic, {0, 0, 0, 0}, 0, 1, 0};
    return h;
}

int SPakMiniWrite(void* h, void* data, unsigned int len, unsigned int* written) {
    if (written) *written = 0;
    if (!h) return 0;
    uint32_t put = 0;
    const bool ok = SFileWrite(H(h)->fd, data, len, &put);
    if (written) *written = put;
    return ok ? 1 : 0;
}

void SPakMiniInfo(void* h, SVERSION& v, unsigned int size, unsigned int crc) {
    if (!h) return;
    H(h)->trailer.version = v;
    H(h)->trailer.size = size;
    H(h)->trailer.crc = crc;
}

void SPakMiniFlush(void* h) {
    if (h) SFileWriteAll(H(h)->fd, &H(h)->trailer, kTrailerSize);
}

unsigned int SPakMiniGetStoredCRC(void* h) {
    return h ? H(h)->trailer.crc : 0;
}
