#include "config/zor_pakarchive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "config/zor_pakentry.h"
#include "config/zor_pakwriter.h"
#include "runtime/zor_file.h"

namespace zorpak {
namespace {

SPAKNameRec g_RemovedMark;  // the cache mark of a slot whose file was removed

bool IsName(const SPAKNameRec* rec) {
    return rec && rec != &g_RemovedMark;
}

void DropName(SPAKNameRec* rec) {
    if (IsName(rec) && --rec->refs == 0) delete rec;
}

uint64_t FileLength(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

// Finds the header at a multiple of 512; the code on failure.
int FindHeader(SPAKArchive* ar) {
    for (uint64_t off = 0;; off += kPakHeaderAlign) {
        if (ReadAt(ar->fd, &ar->header, kPakHeaderSize, off) < kPakHeaderSize) return kPakErrBadFormat;
        if (ar->header.magic == kPakMagic) {
            ar->headerOffset = off;
            return 0;
        }
    }
}

// The header's own checks and the table positions made absolute.
int CheckHeader(SPAKArchive* ar, unsigned int flags, uint64_t length) {
    SPakHeader& h = ar->header;
    if (h.formatVersion <= 2 || h.headerSize != kPakHeaderSize) return kPakErrNotSupported;
    if (flags & kPakOpenShortHeader) {
        h.formatVersion = 0;
        h.headerSize = kPakShortHeaderSize;
        h.highTablePos = 0;
        h.hashTablePosHigh = h.blockTablePosHigh = 0;
    }
    // Sizes the tables and buffers are made from must be sane before anything is allocated.
    if (h.hashTableSize < kPakMinHashSize || h.hashTableSize > kPakMaxHashSize ||
        (h.hashTableSize & (h.hashTableSize - 1)) != 0 || h.sectorShift > 15)
        return kPakErrBadFormat;
    ar->hashTablePos = ar->headerOffset + ((uint64_t(h.hashTablePosHigh) << 32) | h.hashTablePos);
    ar->blockTablePos = ar->headerOffset + ((uint64_t(h.blockTablePosHigh) << 32) | h.blockTablePos);
    ar->highTablePos = h.highTablePos ? ar->headerOffset + h.highTablePos : 0;
    if (ar->hashTablePos > length || ar->blockTablePos > length || ar->highTablePos > length)
        return kPakErrBadFormat;
    if (h.blockTableSize > h.hashTableSize) h.blockTableSize = h.hashTableSize;
    ar->sectorSize = 512u << h.sectorShift;
    return 0;
}

int ReadTables(SPAKArchive* ar) {
    const uint32_t H = ar->HashSize(), B = ar->BlockCount();
    ar->hashTable = AllocZeroed<SPakHashEntry>(H);
    ar->blockTable = AllocZeroed<SPakBlockEntry>(H);
    ar->highTable = AllocZeroed<uint16_t>(H);
    if (!ar->hashTable || !ar->blockTable || !ar->highTable) return kPakErrNoMemory;

    const size_t hashBytes = size_t(H) * sizeof(SPakHashEntry);
    if (ReadAt(ar->fd, ar->hashTable.get(), hashBytes, ar->hashTablePos) < hashBytes) return kPakErrCorrupt;
    SPakUnscramble(ar->hashTable.get(), hashBytes, SPakHashTableKey());

    if (B > 0) {
        size_t got =
            ReadAt(ar->fd, ar->blockTable.get(), size_t(B) * sizeof(SPakBlockEntry), ar->blockTablePos);
        if (got == 0) return kPakErrCorrupt;
        bool plain = true;
        for (size_t i = 0; i < got / sizeof(SPakBlockEntry); ++i)
            plain = plain && (ar->blockTable[i].flags & 0xFF) == 0;
        if (!plain) SPakUnscramble(ar->blockTable.get(), got, SPakBlockTableKey());
        // Entries beyond a short read stay free.
        std::memset(reinterpret_cast<char*>(ar->blockTable.get()) + got / 16 * 16, 0,
                    size_t(B) * 16 - got / 16 * 16);
    }
    if (ar->highTablePos) {
        const size_t highBytes = size_t(B) * sizeof(uint16_t);
        if (ReadAt(ar->fd, ar->highTable.get(), highBytes, ar->highTablePos) < highBytes)
            return kPakErrCorrupt;
    }
    return 0;
}

// Loads "(attributes)"; only a complete load is kept.
void LoadAttributes(SPAKArchive* ar) {
    void* f = nullptr;
    if (!SPakOpenFileEx(ar, kPakAttrFileName, kPakScopeByName, &f, 0)) return;
    auto attr = std::make_unique<SPAKAttr>();
    const uint32_t H = ar->HashSize(), B = ar->BlockCount();
    unsigned int got = 0;
    uint32_t head[2];
    bool ok = SPakReadFile(f, head, sizeof(head), &got) && head[0] <= kPakAttrVersion;
    if (ok) {
        attr->version = head[0];
        attr->flags = head[1] & (kPakAttrCrc32 | kPakAttrTime | kPakAttrMd5 | kPakAttrExtVersion);
    }
    if (ok && (attr->flags & kPakAttrCrc32)) {
        attr->crc32 = AllocZeroed<uint32_t>(H);
        ok = attr->crc32 && SPakReadFile(f, attr->crc32.get(), B * 4, &got);
    }
    if (ok && (attr->flags & kPakAttrTime)) {
        attr->time = AllocZeroed<SPAKFileTime>(H);
        ok = attr->time && SPakReadFile(f, attr->time.get(), B * 8, &got);
    }
    if (ok && (attr->flags & kPakAttrMd5)) {
        attr->md5.reset(new (std::nothrow) uint8_t[H][16]());
        ok = attr->md5 && SPakReadFile(f, attr->md5.get(), B * 16, &got);
    }
    if (ok && (attr->flags & kPakAttrExtVersion)) {
        attr->extVersion.reset(new (std::nothrow) uint8_t[H][kPakExtVersionSize]());
        ok = attr->extVersion && SPakReadFile(f, attr->extVersion.get(), B * kPakExtVersionSize, &got);
    }
    SPakCloseFile(f);
    if (ok) ar->attr = std::move(attr);
}

}  // namespace

int Fail(int code) {
    errno = code;
    return 0;
}

size_t ReadAt(int fd, void* buf, size_t n, uint64_t offset) {
    size_t done = 0;
    while (done < n) {
        ssize_t r = pread(fd, static_cast<char*>(buf) + done, n - done, off_t(offset + done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += size_t(r);
    }
    return done;
}

size_t WriteAt(int fd, const void* buf, size_t n, uint64_t offset) {
    size_t done = 0;
    while (done < n) {
        ssize_t r = pwrite(fd, static_cast<const char*>(buf) + done, n - done, off_t(offset + done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += size_t(r);
    }
    return done;
}

bool ReadDiskFile(const char* path, std::string& out) {
    const int32_t fd = SFileOpen(path, 1);
    if (fd < 0) return false;
    const int64_t length = SFileGetFileLength(fd);
    bool ok = length >= 0 && length < 0xFFFFFFFFll;
    if (ok) {
        out.resize(size_t(length));
        ok = ReadAt(fd, out.data(), out.size(), 0) == out.size();
    }
    SFileClose(fd);
    return ok;
}

int LoadArchive(const char* path, bool writable, unsigned int flags, SPAKArchive** out) {
    *out = nullptr;
    if (!path || !*path || std::strlen(path) >= sizeof(SPAKArchive::path)) return kPakErrInvalidParam;
    const int32_t fd = SFileOpen(path, writable ? ZOR_FILE_WRITE : 1);
    if (fd < 0) return errno;
    std::unique_ptr<SPAKArchive> ar(new (std::nothrow) SPAKArchive);
    if (!ar) {
        SFileClose(fd);
        return kPakErrNoMemory;
    }
    ar->fd = fd;
    std::strcpy(ar->path, path);
    const uint64_t length = FileLength(fd);
    int rc = FindHeader(ar.get());
    if (!rc) rc = CheckHeader(ar.get(), flags, length);
    if (!rc) rc = ReadTables(ar.get());
    if (rc) return rc;
    if (!(flags & kPakOpenNoListFile)) {
        ar->names = AllocZeroed<SPAKNameRec*>(ar->HashSize());
        if (!ar->names) return kPakErrNoMemory;
        LoadListFile(ar.get());
    }
    if (!(flags & kPakOpenNoAttributes)) LoadAttributes(ar.get());
    *out = ar.release();
    return 0;
}

uint32_t FindByName(const SPAKArchive* ar, const char* name) {
    SPAK_FILE_HASH_CODES c;
    SPakComputeHashIdentifyCodes(name, &c);
    const uint32_t mask = ar->HashSize() - 1, home = c.code0 & mask;
    uint32_t i = home;
    do {
        const SPakHashEntry& e = ar->hashTable[i];
        if (e.blockIndex == kPakBlockFree) break;
        if (e.code1 == c.code1 && e.code2 == c.code2 && e.blockIndex != kPakBlockRemoved) return i;
        i = (i + 1) & mask;
    } while (i != home);
    return kNotFound;
}

uint32_t FindByCodes(const SPAKArchive* ar, const SPAK_FILE_HASH_CODES& c) {
    const uint32_t mask = ar->HashSize() - 1, home = c.code0 & mask;
    uint32_t i = home;
    do {
        const SPakHashEntry& e = ar->hashTable[i];
        if (e.blockIndex == kPakBlockFree) break;
        if (e.code0 == c.code0 && e.code1 == c.code1 && e.code2 == c.code2 &&
            e.blockIndex != kPakBlockRemoved)
            return i;
        i = (i + 1) & mask;
    } while (i != home);
    return kNotFound;
}

void NameCacheAdd(SPAKArchive* ar, const char* name) {
    if (!ar->names || !name) return;
    const size_t len = std::strlen(name);
    const uint32_t found = FindByName(ar, name);
    if (found == kNotFound || len >= sizeof(SPAKNameRec::name)) return;
    SPAK_FILE_HASH_CODES c;
    SPakComputeHashIdentifyCodes(name, &c);
    const uint32_t mask = ar->HashSize() - 1, home = c.code0 & mask;
    SPAKNameRec* rec = nullptr;
    uint32_t i = found;
    do {
        const SPakHashEntry& e = ar->hashTable[i];
        if (e.blockIndex == kPakBlockFree) break;
        SPAKNameRec*& slot = ar->names[i];
        if (e.blockIndex == kPakBlockRemoved) {
            if (!slot) slot = &g_RemovedMark;
        } else if (!slot && e.code1 == c.code1 && e.code2 == c.code2) {
            if (!rec) {
                rec = new (std::nothrow) SPAKNameRec;
                if (!rec) return;
                rec->refs = 0;
                rec->length = uint32_t(len);
                std::memcpy(rec->name, name, len + 1);
            }
            ++rec->refs;
            slot = rec;
        }
        i = (i + 1) & mask;
    } while (i != home);
}

void NameCacheRemove(SPAKArchive* ar, uint32_t slot) {
    if (!ar->names) return;
    DropName(ar->names[slot]);
    ar->names[slot] = &g_RemovedMark;
}

const SPAKNameRec* NameAt(const SPAKArchive* ar, uint32_t slot) {
    if (!ar->names) return nullptr;
    const SPAKNameRec* rec = ar->names[slot];
    return IsName(rec) ? rec : nullptr;
}

void NameCacheAddList(SPAKArchive* ar, const char* text, size_t len) {
    char name[256];
    size_t i = 0;
    while (i < len) {
        while (i < len && static_cast<unsigned char>(text[i]) < 33) ++i;
        size_t n = 0;
        while (i < len && text[i] != '\r' && text[i] != '\n') {
            if (n < sizeof(name) - 1) name[n++] = text[i];
            ++i;
        }
        if (n == 0) continue;
        name[n] = '\0';
        NameCacheAdd(ar, name);
    }
}

bool ReadWholeEntry(SPAKArchive* ar, const char* name, std::unique_ptr<char[]>& out, uint32_t& size) {
    void* f = nullptr;
    if (!SPakOpenFileEx(ar, name, kPakScopeByName, &f, 0)) return false;
    size = SPakGetFileSize(f, nullptr);
    // Sectors are never stored shorter than their plain bytes, so no entry outgrows its archive.
    bool ok = size <= FileLength(ar->fd);
    if (ok) {
        out.reset(new (std::nothrow) char[size_t(size) + 1]);
        unsigned int got = 0;
        ok = out && (size == 0 || SPakReadFile(f, out.get(), size, &got));
        if (ok) out[size] = '\0';
    }
    SPakCloseFile(f);
    return ok;
}

void LoadListFile(SPAKArchive* ar) {
    if (!ar->names) return;
    std::unique_ptr<char[]> text;
    uint32_t size = 0;
    if (ReadWholeEntry(ar, kPakListFileName, text, size)) NameCacheAddList(ar, text.get(), size);
    NameCacheAdd(ar, kPakListFileName);
    NameCacheAdd(ar, kPakAttrFileName);
}

void FreeArchive(SPAKArchive* ar) {
    if (ar->names) {
        for (uint32_t i = 0; i < ar->HashSize(); ++i) DropName(ar->names[i]);
        ar->names.reset();
    }
    if (ar->fd >= 0) SFileClose(ar->fd);
    ar->fd = -1;
}

}  // namespace zorpak

using namespace zorpak;

SPAKArchive::~SPAKArchive() {
    FreeArchive(this);
}

bool SPakInnerIsValidPakHandle(const void* archive) {
    return archive && static_cast<const SPAKArchive*>(archive)->header.magic == kPakMagic;
}

int SPakOpenArchive(const char* path, unsigned int /*priority*/, unsigned int flags, void** archive) {
    if (!archive) return Fail(kPakErrInvalidParam);
    SPAKArchive* ar = nullptr;
    int rc = LoadArchive(path, false, flags, &ar);
    *archive = ar;
    return rc ? Fail(rc) : 1;
}

int SPakCloseArchive(void* archive) {
    if (!SPakInnerIsValidPakHandle(archive)) return Fail(kPakErrInvalidParam);
    SPAKArchive* ar = static_cast<SPAKArchive*>(archive);
    int rc = SPakFlushArchive(ar);
    delete ar;
    return rc;
}

int SPakHasFile(void* archive, const char* name) {
    if (!SPakInnerIsValidPakHandle(archive) || !name || !*name) return Fail(kPakErrInvalidParam);
    return FindByName(static_cast<SPAKArchive*>(archive), name) == kNotFound ? Fail(kPakErrNotFound) : 1;
}

unsigned int SPakGetFileInfo(void* handle, unsigned int infoClass) {
    constexpr unsigned int kBad = 0xFFFFFFFF;
    if (infoClass >= kPakInfoHashSize && infoClass <= kPakInfoFileCount) {
        if (!SPakInnerIsValidPakHandle(handle)) return Fail(kPakErrInvalidParam), kBad;
        const SPAKArchive* ar = static_cast<const SPAKArchive*>(handle);
        switch (infoClass) {
            case kPakInfoHashSize:
                return ar->HashSize();
            case kPakInfoBlockCount:
                return ar->BlockCount();
            case kPakInfoSectorSize:
                return ar->sectorSize;
            case kPakInfoFileCount: {
                unsigned int n = 0;
                for (uint32_t i = 0; i < ar->BlockCount(); ++i)
                    n += (ar->blockTable[i].flags & kPakFileExists) != 0;
                return n;
            }
        }
        return Fail(kPakErrInvalidParam), kBad;
    }
    const SPAKFileHandle* f = static_cast<const SPAKFileHandle*>(handle);
    if (!SPakInnerIsValidFileHandle(handle) || !f->archive) return Fail(kPakErrInvalidParam), kBad;
    switch (infoClass) {
        case kPakInfoHashIndex:
            return f->hashIndex;
        case kPakInfoCode1:
            return f->hashEntry->code1;
        case kPakInfoCode2:
            return f->hashEntry->code2;
        case kPakInfoBlockIndex:
            return f->blockIndex;
        case kPakInfoFileSize:
            return f->blockEntry->fileSize;
        case kPakInfoStoredSize:
            return f->blockEntry->storedSize;
        case kPakInfoFlags:
            return f->blockEntry->flags;
        case kPakInfoFilePos:
            return f->blockEntry->filePos;
        case kPakInfoFileKey:
            return f->fileKey;
        case kPakInfoCode0:
            if (f->blockEntry->flags & kPakFileScrambled)
                return (f->fileKey ^ f->blockEntry->fileSize) - f->blockEntry->filePos;
            return f->fileKey;
    }
    return Fail(kPakErrInvalidParam), kBad;
}

int SPakStaticsHashCollision(void* archive, unsigned int* longest, float* average) {
    if (!SPakInnerIsValidPakHandle(archive)) return Fail(kPakErrInvalidParam);
    const SPAKArchive* ar = static_cast<const SPAKArchive*>(archive);
    if (longest) *longest = ar->longestProbe;
    if (average) *average = ar->insertions ? float(ar->probeTotal) / float(ar->insertions) : 0.0f;
    return 1;
}

int SPakReadExtVersion(void* archive, unsigned char* buf, unsigned int size) {
    if (!SPakInnerIsValidPakHandle(archive) || !buf || size < kPakExtVersionSize)
        return Fail(kPakErrInvalidParam);
    std::memcpy(buf, static_cast<SPAKArchive*>(archive)->header.extVersion, kPakExtVersionSize);
    return int(kPakExtVersionSize);
}
