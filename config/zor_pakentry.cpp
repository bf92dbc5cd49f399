/*
 * Opens the files of a pak archive and serves reads, seeks, sizes and stored attributes from them.
 * SPakOpenFileEx resolves a name or block index to a table slot and builds a handle that points
 * into the archive's own tables, so the archive must outlive it. SPakReadFile passes a request to
 * ReadRange, which splits it between the one-sector cache and BlockRead; BlockRead loads the
 * sectors and unscrambles them. Position, cache, sector offsets and file key all live in the
 * handle and change while reading. Local-file handles have no archive, so the read, seek and size
 * calls branch on localFd first.
 */
#include "config/zor_pakentry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/zor_file.h"

using namespace zorpak;

namespace {

constexpr unsigned int kBad = 0xFFFFFFFF;

SPAKFileHandle* AsFile(void* file) {
    return SPakInnerIsValidFileHandle(file) ? static_cast<SPAKFileHandle*>(file) : nullptr;
}

uint32_t FileSize(const SPAKFileHandle* f) {
    return f->blockEntry->fileSize;
}

// Unscrambles a range of plain-length sectors laid out one after another, the first being `first`.
bool UnscrambleSectors(SPAKFileHandle* f, uint8_t* data, uint32_t first, uint32_t bytes) {
    const uint32_t Z = f->archive->sectorSize;
    if (f->blockEntry->flags & kPakFileSymmetric) {
        // The symmetric form takes no key and starts afresh at each sector, so the range is cut at
        // sector bounds; the last piece may be shorter than Z.
        for (uint32_t done = 0; done < bytes; done += Z)
            SPakScrambleSymmetric(data + done, std::min(Z, bytes - done));
        return true;
    }
    // A zero key means that the key is not known, and the keyed form cannot be undone without it.
    if (f->fileKey == 0) return Fail(kPakErrSectorRead);
    // The starting key is the file key plus the number of the first sector: a range that begins at
    // sector 5 is handed fileKey + 5. A wrong `first` would garble the data and still return true.
    SPakUnscrambleSectors(data, bytes, Z, f->fileKey + first);
    return true;
}

// Reads and checks the sector offset table once per handle.
bool LoadSectorOffsets(SPAKFileHandle* f) {
    if (f->sectorOffsetsLoaded) return true;
    // N sectors need N + 1 offsets, the last one marking where the final sector ends: 3 sectors
    // make a table of 16 bytes.
    const uint32_t bytes = (f->sectorCount + 1) * 4;
    uint32_t* t = f->sectorOffsets.get();
    if (ReadAt(f->ReadFd(), t, bytes, f->absDataPos) < bytes) return Fail(kPakErrSectorRead);
    // The first sector follows the table directly, so a readable table starts with its own length,
    // 16 for 3 sectors. Another value is taken as scrambling, even when the block flags do not
    // announce it.
    if (t[0] != bytes) f->scrambled = true;
    if (f->scrambled) {
        if (f->blockEntry->flags & kPakFileSymmetric) {
            SPakScrambleSymmetric(t, bytes);
        } else {
            if (f->fileKey == 0) {
                // The table is scrambled with the file key minus one. A key detected from the
                // table is therefore one too low for the sectors, and is raised by one before it
                // is kept.
                const uint32_t tableKey = SPakInnerDetectFileSeed(t, bytes, bytes + f->archive->sectorSize);
                if (tableKey == 0) return Fail(kPakErrSectorRead);
                f->fileKey = tableKey + 1;
            }
            SPakUnscramble(t, bytes, f->fileKey - 1);
        }
        if (t[0] != bytes && t[1] - t[0] > f->archive->sectorSize) return Fail(kPakErrSectorRead);
    }
    // Set only after the checks above, so a load that failed is tried again by the next read.
    f->sectorOffsetsLoaded = 1;
    return true;
}

// Plain length of sector i.
uint32_t PlainLength(const SPAKFileHandle* f, uint32_t i) {
    const uint32_t Z = f->archive->sectorSize;
    // With a size of 10000 and Z = 4096, sectors 0 and 1 give 4096 and sector 2 gives 1808. i must
    // be below sectorCount, because past it the unsigned subtraction can wrap and yield Z.
    return std::min<uint64_t>(Z, uint64_t(FileSize(f)) - uint64_t(i) * Z);
}

uint64_t RawOffset(const SPAKFileHandle* f, uint32_t rawStart) {
    uint64_t off = f->absDataPos + rawStart;
    // Format 0 computes offsets in 32 bits, so a start with its top bit set acts as a step
    // backwards: 0x1000 + 0xFFFFFF00 becomes 0xF00.
    if (f->archive->header.formatVersion == 0 && (rawStart & 0x80000000u)) off &= 0xFFFFFFFFull;
    return off;
}

// Reads one stored sector of the compressed layout into dst (its plain length).
bool ReadStoredSector(SPAKFileHandle* f, uint32_t i, uint8_t* dst) {
    const uint32_t Z = f->archive->sectorSize;
    const uint32_t* t = f->sectorOffsets.get();
    const uint32_t stored = t[i + 1] - t[i], plain = PlainLength(f, i);
    // Must come before the read, as the buffer holds just Z bytes. Falling offsets are caught too:
    // 16 after 4112 wraps to 4294963200.
    if (stored > Z) return Fail(kPakErrSectorRead);
    if (!f->sectorBuffer) {
        // Allocated at first need and then kept by the handle, so entries read in contiguous runs
        // do without it.
        f->sectorBuffer = AllocZeroed<uint8_t>(Z);
        if (!f->sectorBuffer) return Fail(kPakErrNoMemory);
    }
    uint8_t* buf = f->sectorBuffer.get();
    if (ReadAt(f->ReadFd(), buf, stored, RawOffset(f, t[i])) < stored) return Fail(kPakErrSectorRead);
    if (f->scrambled && !UnscrambleSectors(f, buf, i, stored)) return false;
    // A sector at least as long as its plain length holds the plain bytes as they are; anything
    // stored beyond `plain` is dropped.
    if (stored >= plain) {
        std::memcpy(dst, buf, plain);
        return true;
    }
    // A shorter sector carries a method byte; "none" never makes a sector shorter.
    if (stored == 0 || (buf[0] & ~kPakMethodNone) != 0) return Fail(kPakErrInvalidParam);
    return Fail(kPakErrDecode);
}

// Reads the plain bytes of [p, p + len) (p on a sector start) into dst; the bytes delivered,
// 0 on failure with the code set.
uint32_t BlockRead(SPAKFileHandle* f, uint32_t p, uint8_t* dst, uint32_t len) {
    const uint32_t Z = f->archive->sectorSize, size = FileSize(f);
    // Callers must align p themselves; it is refused, not rounded down. An empty file fails here
    // for each p.
    if (p % Z != 0 || len == 0 || p >= size) return Fail(kPakErrSectorRead);
    len = std::min(len, size - p);
    // With Z = 4096, p = 4096 and len = 5904 the sectors run from 1 to 9999 / 4096 = 2. The sum is
    // 64-bit so that a range near 4 GB does not wrap.
    const uint32_t first = p / Z, last = uint32_t((uint64_t(p) + len - 1) / Z);
    if (!(f->blockEntry->flags & kPakFileCompressed)) {
        // Without compression there is no offset table, and the position in the file is also the
        // offset into the stored data.
        if (ReadAt(f->ReadFd(), dst, len, RawOffset(f, p)) < len) return Fail(kPakErrSectorRead);
        if (f->scrambled && !UnscrambleSectors(f, dst, first, len)) return 0;
        return len;
    }
    if (!LoadSectorOffsets(f)) return 0;
    const uint32_t* t = f->sectorOffsets.get();
    bool plainRun = true;
    // len was cut to the file's end, so `last` is below sectorCount and t[i + 1] stays inside the
    // table.
    for (uint32_t i = first; i <= last && plainRun; ++i) plainRun = t[i + 1] - t[i] == PlainLength(f, i);
    if (plainRun) {
        // Every sector stored with its plain length: the range is one contiguous read.
        if (ReadAt(f->ReadFd(), dst, len, RawOffset(f, t[first])) < len) return Fail(kPakErrSectorRead);
        if (f->scrambled && !UnscrambleSectors(f, dst, first, len)) return 0;
        return len;
    }
    // Only the file's last sector can be shorter than Z, so stepping by Z puts each one in its
    // place.
    for (uint32_t i = first; i <= last; ++i, dst += Z)
        if (!ReadStoredSector(f, i, dst)) return 0;
    return len;
}

// Makes the cache hold the sector that starts at p.
bool FillCache(SPAKFileHandle* f, uint32_t p) {
    if (f->cacheValid && f->cacheStart == p) return true;
    if (!f->cache) {
        f->cache = AllocZeroed<uint8_t>(f->archive->sectorSize);
        if (!f->cache) return Fail(kPakErrNoMemory);
    }
    // Dropped before the read, because BlockRead writes into the cache buffer; a failed read would
    // otherwise leave mixed bytes filed under the old cacheStart.
    f->cacheValid = 0;
    // A whole sector is requested, but the file's last one returns less: 1808 bytes for sector 2
    // of a 10000-byte file.
    const uint32_t got = BlockRead(f, p, f->cache.get(), f->archive->sectorSize);
    if (!got) return false;
    f->cacheStart = p;
    f->cacheBytes = got;
    f->cacheValid = 1;
    return true;
}

// Delivers up to k bytes at the position into dst; false on a read failure.
bool ReadRange(SPAKFileHandle* f, uint8_t* dst, uint32_t k, uint32_t& delivered) {
    // With Z = 4096, position 1000 and k = 10000 in a larger file, 3096 bytes come from the cache,
    // 4096 go straight to the caller, and the last 2808 come from the sector cached next. The
    // caller must already have cut k to the file's end.
    const uint32_t Z = f->archive->sectorSize, size = FileSize(f);
    delivered = 0;
    auto fromCache = [&](uint32_t want) {
        const uint32_t pos = f->position + delivered, start = pos - pos % Z;
        if (!FillCache(f, start)) return false;
        const uint32_t off = pos - start;
        const uint32_t n = std::min(want, f->cacheBytes > off ? f->cacheBytes - off : 0);
        std::memcpy(dst + delivered, f->cache.get() + off, n);
        delivered += n;
        return n == want;
    };
    // Brings the position up to a sector start, which BlockRead insists on.
    if (f->position % Z != 0 && !fromCache(std::min(k, Z - f->position % Z))) return false;
    const uint32_t rest = k - delivered;
    if (rest == 0) return true;
    // Straight into the caller's buffer: whole sectors, and the last one too when the
    // request runs to the end of the file (nothing is left to cache for).
    const bool toEnd = uint64_t(f->position) + k == size;
    // Unless the request ends the file, a rest of one sector or less goes through the cache, where
    // small reads that follow will find it.
    const uint32_t direct = toEnd ? rest : (rest > Z ? rest / Z * Z : 0);
    if (direct) {
        const uint32_t got = BlockRead(f, f->position + delivered, dst + delivered, direct);
        if (got != direct) return false;
        delivered += got;
    }
    return delivered == k || fromCache(k - delivered);
}

}  // namespace

// Closes only the descriptors the handle opened itself; the archive and its table entries are
// borrowed.
SPAKFileHandle::~SPAKFileHandle() {
    if (localFd >= 0) SFileClose(localFd);
    if (ownFd >= 0) SFileClose(ownFd);
}

// Reads the fields of a non-null pointer at once, so it must be a handle that is still open. Local
// files are recognised by their descriptor alone, since their archive is null.
bool SPakInnerIsValidFileHandle(const void* file) {
    if (!file) return false;
    const SPAKFileHandle* f = static_cast<const SPAKFileHandle*>(file);
    return f->localFd >= 0 || SPakInnerIsValidPakHandle(f->archive);
}

int SPakOpenFileEx(void* archive, const char* name, unsigned int scope, void** file,
                   unsigned int ownDescriptor) {
    if (!file) return Fail(kPakErrInvalidParam);
    *file = nullptr;
    if (scope == kPakScopeLocalFile) {
        if (!name || !*name) return Fail(kPakErrInvalidParam);
        const int32_t fd = SFileOpen(name, 1);
        if (fd < 0) return 0;
        SPAKFileHandle* f = new (std::nothrow) SPAKFileHandle;
        if (!f) {
            SFileClose(fd);
            return Fail(kPakErrNoMemory);
        }
        f->localFd = fd;
        f->localPath = name;
        *file = f;
        return 1;
    }
    if (!SPakInnerIsValidPakHandle(archive)) return Fail(kPakErrInvalidParam);
    SPAKArchive* ar = static_cast<SPAKArchive*>(archive);
    uint32_t slot = kNotFound;
    if (scope == kPakScopeByName) {
        if (!name || !*name) return Fail(kPakErrInvalidParam);
        slot = FindByName(ar, name);
    } else {
        // In this scope `name` is a block index cast to a pointer and must not be read as text.
        // The hash table is searched for the slot that refers to the block, because the handle
        // needs the slot's code0 for its key.
        const uintptr_t index = reinterpret_cast<uintptr_t>(name);
        if (index > ar->BlockCount()) return Fail(kPakErrInvalidParam);
        for (uint32_t i = 0; i < ar->HashSize() && slot == kNotFound; ++i)
            if (ar->hashTable[i].blockIndex == index) slot = i;
    }
    if (slot == kNotFound) return Fail(kPakErrNotFound);
    const uint32_t block = ar->hashTable[slot].blockIndex;
    // Stops slots that refer to no block, and also an index equal to BlockCount, which the check
    // above lets through.
    if (block >= ar->BlockCount()) return Fail(kPakErrNotFound);
    SPakBlockEntry& be = ar->blockTable[block];
    if (!(be.flags & kPakFileExists)) return Fail(kPakErrNotFound);
    // An entry with a flag unknown here could be read wrongly, so it is refused at opening.
    if (be.flags & ~kPakKnownFlags) return Fail(kPakErrNotSupported);

    // Frees the half-built handle on the early returns below, until release() passes it to the
    // caller.
    std::unique_ptr<SPAKFileHandle> f(new (std::nothrow) SPAKFileHandle);
    if (!f) return Fail(kPakErrNoMemory);
    f->archive = ar;
    f->hashEntry = &ar->hashTable[slot];
    f->highEntry = &ar->highTable[block];
    f->blockEntry = &be;
    f->hashIndex = slot;
    f->blockIndex = block;
    // Rounds up: 10000 bytes at 4096 per sector give 3, and an empty file gives 0.
    f->sectorCount = uint32_t((uint64_t(be.fileSize) + ar->sectorSize - 1) / ar->sectorSize);
    f->dataPos = ar->DataPos(block);
    f->absDataPos = ar->headerOffset + f->dataPos;
    if (be.flags & kPakFileCompressed) {
        // Only the space is set aside; LoadSectorOffsets fills it at the first read.
        f->sectorOffsets = AllocZeroed<uint32_t>(size_t(f->sectorCount) + 2);
        if (!f->sectorOffsets) return Fail(kPakErrNoMemory);
    }
    if (be.flags & kPakFileScrambled) {
        f->scrambled = true;
        f->fileKey = SPakFileKey(f->hashEntry->code0, be.filePos, be.fileSize);
    }
    if (ownDescriptor) {
        f->ownFd = SFileOpen(ar->path, 1);
        if (f->ownFd < 0) return 0;
    }
    // An attribute the archive lacks leaves its pointer null, which the getters report as
    // kPakErrNoAttribute.
    if (SPAKAttr* a = ar->attr.get()) {
        if (a->crc32) f->crc32 = &a->crc32[block];
        if (a->time) f->time = &a->time[block];
        if (a->md5) f->md5 = a->md5[block];
        if (a->extVersion) f->extVersion = a->extVersion[block];
    }
    *file = f.release();
    return 1;
}

int SPakCloseFile(void* file) {
    SPAKFileHandle* f = AsFile(file);
    if (!f) return Fail(kPakErrInvalidParam);
    delete f;
    return 1;
}

void* SPakGetArchiveFromFile(void* file) {
    SPAKFileHandle* f = AsFile(file);
    return f ? f->archive : nullptr;
}

int SPakReadFile(void* file, void* buf, unsigned int len, unsigned int* read) {
    if (read) *read = 0;
    SPAKFileHandle* f = AsFile(file);
    uint32_t delivered = 0;
    if (f && buf && f->localFd >= 0) {
        ssize_t n = ::read(f->localFd, buf, len);
        if (n < 0 || uint32_t(n) < len) return Fail(kPakErrEndOfFile);
        if (read) *read = uint32_t(n);
        return 1;
    }
    bool failed = false;
    if (f && buf && len > 0 && f->position < FileSize(f)) {
        // Cuts the request at the end of the file. Asking for 20 bytes at position 90 of 100
        // delivers 10, and the call then returns 0 with kPakErrEndOfFile although *read is 10.
        const uint32_t k = std::min(len, FileSize(f) - f->position);
        failed = !ReadRange(f, static_cast<uint8_t*>(buf), k, delivered);
    }
    // Moves by what arrived, even when a later part of the request failed, so position and *read
    // agree.
    if (f) f->position += delivered;
    if (read) *read = delivered;
    if (failed) return 0;
    return delivered == len ? 1 : Fail(kPakErrEndOfFile);
}

unsigned int SPakSetFilePointer(void* file, unsigned int pos, int* high, unsigned int origin) {
    SPAKFileHandle* f = AsFile(file);
    if (!f || origin > 2) return Fail(kPakErrInvalidParam), kBad;
    if (f->localFd >= 0) {
        // Here both halves form one signed 64-bit distance. A null `high` counts as 0, so a
        // backward step needs *high = -1.
        const int64_t dist = int64_t((uint64_t(high ? uint32_t(*high) : 0) << 32) | pos);
        const off_t at = lseek(f->localFd, dist, int(origin));
        if (at < 0) return kBad;
        if (high) *high = int(uint64_t(at) >> 32);
        return uint32_t(at);
    }
    if (high && *high != 0) return Fail(kPakErrInvalidParam), kBad;
    const int64_t base = origin == 0 ? 0 : origin == 1 ? int64_t(f->position) : int64_t(FileSize(f));
    // For an archive entry pos itself is signed: 0xFFFFFFFC with origin 1 at position 10 gives 6.
    const int64_t at = base + int32_t(pos);
    // The upper limit is one below kBad, so a valid position cannot be mistaken for a failure.
    // Positions past the end are allowed, and reads there deliver nothing.
    f->position = at < 0 ? 0 : uint32_t(std::min<int64_t>(at, 0xFFFFFFFEll));
    return f->position;
}

unsigned int SPakGetFileSize(void* file, unsigned int* high) {
    SPAKFileHandle* f = AsFile(file);
    if (!f) return Fail(kPakErrInvalidParam), kBad;
    if (f->localFd >= 0) {
        struct stat st;
        if (fstat(f->localFd, &st) != 0) return kBad;
        if (high) *high = uint32_t(uint64_t(st.st_size) >> 32);
        return uint32_t(st.st_size);
    }
    if (high) *high = 0;
    return FileSize(f);
}

unsigned int SPakGetFilePos(void* file, unsigned int* high) {
    SPAKFileHandle* f = AsFile(file);
    if (!f) return Fail(kPakErrInvalidParam), kBad;
    if (high) *high = 0;
    return f->localFd >= 0 ? 0 : f->position;
}

namespace {

// The common checks of the attribute getters: the file, or null with the code set.
SPAKFileHandle* AttrFile(void* file, const void* buf, const void* element) {
    SPAKFileHandle* f = AsFile(file);
    // The handle is judged before the element, so a bad handle is reported as such and not as a
    // missing attribute.
    if (!f || !buf) return Fail(kPakErrInvalidParam), nullptr;
    if (!element) return Fail(kPakErrNoAttribute), nullptr;
    return f;
}

// Runs as an argument of AttrFile, before that has checked the handle, and so has to accept a bad
// one itself.
template <typename Member>
const void* ElementOf(void* file, Member member) {
    SPAKFileHandle* f = AsFile(file);
    return f ? f->*member : nullptr;
}

}  // namespace

int SPakGetFileTime(void* file, unsigned int& low, unsigned int& high) {
    SPAKFileHandle* f = AttrFile(file, &low, ElementOf(file, &SPAKFileHandle::time));
    if (!f) return 0;
    low = f->time->low;
    high = f->time->high;
    return 1;
}

int SPakGetFileCRC32(void* file, unsigned int* crc) {
    SPAKFileHandle* f = AttrFile(file, crc, ElementOf(file, &SPAKFileHandle::crc32));
    if (!f) return 0;
    *crc = *f->crc32;
    return 1;
}

int SPakGetFileMD5(void* file, unsigned char* buf, unsigned int size) {
    SPAKFileHandle* f = AttrFile(file, buf, ElementOf(file, &SPAKFileHandle::md5));
    if (!f || size < 16) return 0;
    std::memcpy(buf, f->md5, 16);
    return 1;
}

int SPakReadFileExtVersion(void* file, unsigned char* buf, unsigned int size) {
    SPAKFileHandle* f = AttrFile(file, buf, ElementOf(file, &SPAKFileHandle::extVersion));
    if (!f) return 0;
    if (size < kPakExtVersionSize) return Fail(kPakErrInvalidParam);
    std::memcpy(buf, f->extVersion, kPakExtVersionSize);
    return 1;
}
