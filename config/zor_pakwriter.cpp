/*
 * Creates archives, adds, replaces, removes and merges files, and saves the tables. File data goes
 * to disk at once, behind the data already there, while the hash, block and high tables change in
 * memory and kPakArchiveChanged marks them as unsaved. SPakFlushArchive then writes the list file,
 * the attributes and the tables, in that order. Disk files, memory and entries of other archives
 * all pass through AddFromSource, with SAddSource hiding where the bytes come from. Nothing here
 * takes a lock, so callers must keep other threads off the handle.
 */
#include "config/zor_pakwriter.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "config/zor_pakentry.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_crc.h"
#include "runtime/zor_dir.h"
#include "runtime/zor_file.h"
#include "runtime/zor_md5.h"

using namespace zorpak;

namespace {

constexpr uint32_t kListFileFlags = 0x80010200;
constexpr uint32_t kAttrFileFlags = 0x80000200;
constexpr uint32_t kCompressionMasks = 0x1A;
std::atomic<int> g_CompressionMask{2};  // sectors are stored as they are whatever the mask
constexpr uint32_t kWriteRun = 64;      // sectors per write of file data

// Where the bytes of a file being added come from.
struct SAddSource {
    // Must be set before the first Read: memory reads are bounded by it, and WriteSectors treats
    // fewer delivered bytes as an error.
    uint64_t size = 0;
    const SPAK_FILE_HASH_CODES* codes = nullptr;  // archive source: looked up by codes
    SPAKFileTime time = {0, 0};
    const uint8_t* extVersion = nullptr;
    int fd = -1;                      // disk
    void* file = nullptr;             // archive entry
    const uint8_t* memory = nullptr;  // memory
    uint64_t offset = 0;

    // Fills up to n bytes; the count (short only at the end).
    uint32_t Read(uint8_t* buf, uint32_t n) {
        // Stays 0 when no source is set or the entry gives nothing, which WriteSectors takes as
        // the end.
        uint32_t got = 0;
        if (fd >= 0) {
            got = uint32_t(ReadAt(fd, buf, n, offset));
        } else if (file) {
            SPakReadFile(file, buf, n, &got);
        } else if (memory) {
            // With size 5000 and offset 4096, a request for 4096 bytes gives 904.
            got = uint32_t(std::min<uint64_t>(n, size - offset));
            std::memcpy(buf, memory + offset, got);
        }
        offset += got;
        return got;
    }
};

SPAKArchive* AsArchive(void* archive) {
    return SPakInnerIsValidPakHandle(archive) ? static_cast<SPAKArchive*>(archive) : nullptr;
}

// Prefers a hole to growing the table: of 5 blocks with number 2 removed it gives 2, with none
// removed 5. In a full table the result equals HashSize, one past the last entry, so callers must
// check it.
uint32_t FirstFreeBlock(const SPAKArchive* ar) {
    for (uint32_t i = 0; i < ar->BlockCount(); ++i)
        if (!(ar->blockTable[i].flags & kPakFileExists)) return i;
    return ar->BlockCount();
}

// Each slot takes 34 bytes: 16 in the hash table, 16 in the block table and 2 in the high table.
// 32768 slots make 1114112 bytes after the header.
uint64_t TablesEnd(const SPAKArchive* ar) {
    return uint64_t(ar->header.headerSize) + 34ull * ar->HashSize();
}

// The largest end of a file present, at least the end of the tables.
uint64_t DataEnd(SPAKArchive* ar) {
    // dataEnd is a cache in which 0 means unknown; whatever removes or moves a file has to set it
    // to 0.
    if (ar->dataEnd) return ar->dataEnd;
    uint64_t end = TablesEnd(ar);
    for (uint32_t i = 0; i < ar->BlockCount(); ++i)
        if (ar->blockTable[i].flags & kPakFileExists)
            end = std::max(end, ar->DataPos(i) + ar->blockTable[i].storedSize);
    return ar->dataEnd = end;
}

// Takes a free hash slot for the codes; kNotFound when the table is full.
uint32_t TakeFreeSlot(SPAKArchive* ar, const SPAK_FILE_HASH_CODES& c) {
    // The mask works because the table size is a power of two. With 4096 slots, code 0x12345
    // starts at 0x345 and goes on to 0x346 when that is taken.
    const uint32_t mask = ar->HashSize() - 1, home = c.code0 & mask;
    uint32_t i = home, steps = 0;
    // Slots never used and slots marked removed both end the loop. The name itself is not looked
    // for, so callers do that first or it would be entered twice.
    while (ar->hashTable[i].blockIndex < kPakBlockRemoved) {
        i = (i + 1) & mask;
        ++steps;
        if (i == home) return kNotFound;
    }
    ar->longestProbe = std::max(ar->longestProbe, steps);
    ar->probeTotal += steps;
    ++ar->insertions;
    // The slot is tied to a block that is not yet marked as existing. The caller must fill that
    // block or give the slot back through MarkRemoved.
    ar->hashTable[i] = {c.code0, c.code1, c.code2, FirstFreeBlock(ar)};
    return i;
}

// Frees the slot and its block in memory; the file's bytes stay on disk.
void MarkRemoved(SPAKArchive* ar, uint32_t slot) {
    SPakHashEntry& e = ar->hashTable[slot];
    // A slot can carry an index past the tables when no block was free, as in AddInternalEntry;
    // then there is no block to clear.
    if (e.blockIndex < ar->HashSize()) {
        ar->blockTable[e.blockIndex] = {0, 0, 0, 0};
        ar->highTable[e.blockIndex] = 0;
    }
    e = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, kPakBlockRemoved};
    NameCacheRemove(ar, slot);
    // The removed file may have been the last one, so the end is worked out again, and the next
    // file may start on its bytes.
    ar->dataEnd = 0;
}

// Reserves a slot and an empty block for a file that the flush writes later. A name already
// present counts as success.
int AddInternalEntry(SPAKArchive* ar, const char* name) {
    if (FindByName(ar, name) != kNotFound) return 0;
    SPAK_FILE_HASH_CODES c;
    SPakComputeHashIdentifyCodes(name, &c);
    const uint32_t slot = TakeFreeSlot(ar, c);
    if (slot == kNotFound) return kPakErrTableFull;
    const uint32_t block = ar->hashTable[slot].blockIndex;
    if (block >= ar->HashSize()) {
        MarkRemoved(ar, slot);
        return kPakErrDiskFull;
    }
    // With size 0 at the end of the tables, the entry does not move DataEnd.
    ar->blockTable[block] = {uint32_t(TablesEnd(ar)), 0, 0, kPakFileExists};
    ar->highTable[block] = 0;
    // Grows the count when the block is new; a reused hole is already counted.
    if (block == ar->BlockCount()) ++ar->header.blockTableSize;
    NameCacheAdd(ar, name);
    return 0;
}

// Writes the sectors of src at the running end; the code, 0 on success.
int WriteSectors(SPAKArchive* ar, SAddSource& src, uint32_t block, uint32_t key, uint32_t* table) {
    SPakBlockEntry& be = ar->blockTable[block];
    // Rounds up in 64 bits, as size + Z - 1 could pass 32 bits. With 4096-byte sectors, 5000 bytes
    // make 2.
    const uint32_t Z = ar->sectorSize, size = be.fileSize, N = uint32_t((uint64_t(size) + Z - 1) / Z);
    const bool scrambled = be.flags & kPakFileScrambled, symmetric = be.flags & kPakFileSymmetric;
    // Sectors go out in runs of up to kWriteRun: large writes keep the page cache of the
    // archive in large pieces, which later reads copy out faster.
    const uint32_t runSectors = std::min(N, kWriteRun);
    // An empty file has no sectors, but the buffer still gets one, so its size is not 0.
    std::unique_ptr<uint8_t[]> buf = AllocZeroed<uint8_t>(size_t(std::max(runSectors, 1u)) * Z);
    if (!buf) return kPakErrNoMemory;
    SCRC32_CONTEX crc;
    SMD5_CONTEX md5;
    SCRC32_Init(&crc);
    SMD5_Init(&md5);
    const uint64_t base = ar->headerOffset + ar->DataPos(block);
    uint64_t delivered = 0;
    uint32_t pending = 0;  // bytes in buf not written yet
    auto writeOut = [&] {
        // storedSize doubles as the write position. It starts at 0, or behind the sector table
        // when there is one, and grows by what has been written.
        if (pending && WriteAt(ar->fd, buf.get(), pending, base + be.storedSize) < pending) return false;
        be.storedSize += pending;
        pending = 0;
        return true;
    };
    for (uint32_t i = 0; i < N; ++i) {
        uint8_t* sector = buf.get() + pending;
        const uint32_t n = src.Read(sector, uint32_t(std::min<uint64_t>(Z, size - delivered)));
        if (n == 0) break;
        delivered += n;
        // The checksums cover the plain bytes, so they must be taken before the sector is
        // scrambled in place.
        if (ar->attr && ar->attr->crc32) SCRC32_Update(&crc, sector, int(n));
        if (ar->attr && ar->attr->md5) SMD5_Update(&md5, sector, int(n));
        // Entry i + 1 is where sector i ends. For 5000 bytes in 4096-byte sectors the table holds
        // 12, 4108 and 5012, the first being its own size of 3 * 4 bytes.
        if (table) table[i + 1] = table[i] + n;
        if (scrambled) {
            if (symmetric)
                SPakScrambleSymmetric(sector, n);
            else
                SPakScramble(sector, n, key + i);
        }
        pending += n;
        if (pending == runSectors * Z && !writeOut()) return kPakErrDiskFull;
    }
    // The loop writes full runs; a shorter last run is still in the buffer here.
    if (!writeOut()) return kPakErrDiskFull;
    // A source that ends early would leave an entry whose bytes do not match its size.
    if (delivered != size) return kPakErrSectorRead;
    // Recorded just for a complete file, so a failed add does not store the checksum of a part.
    if (ar->attr && ar->attr->crc32) SCRC32_Finish(&crc, &ar->attr->crc32[block]);
    if (ar->attr && ar->attr->md5) SMD5_Finish(&md5, ar->attr->md5[block]);
    return 0;
}

// Adds the bytes of src under name (or, for an archive source, under its codes).
int AddFromSource(SPAKArchive* ar, SAddSource& src, const char* name, uint32_t flags, bool& replaced) {
    replaced = false;
    const uint64_t size = src.size;
    // Contents under 4 bytes are stored unscrambled, and those under 32 bytes without a sector
    // table, whatever the caller asked for.
    if (size < 4) flags &= ~kPakFileScrambled;
    if (size < 32) flags &= ~kPakFileCompressed;
    // The block entry holds the size in 32 bits. The test comes before a slot is taken, so there
    // is nothing to undo.
    if (size >= 0x100000000ull) return kPakErrTooLarge;

    SPAK_FILE_HASH_CODES c;
    if (src.codes)
        c = *src.codes;
    else
        SPakComputeHashIdentifyCodes(name, &c);
    // An entry from another archive may have no known name, so it is looked up by its codes.
    uint32_t slot = src.codes ? FindByCodes(ar, c) : FindByName(ar, name);
    if (slot != kNotFound) {
        if (!(flags & kPakReplaceExisting)) return kPakErrExists;
        replaced = true;
    } else {
        slot = TakeFreeSlot(ar, c);
        if (slot == kNotFound) return kPakErrTableFull;
    }
    // From here on failures go through this, so that no slot is left pointing at half-written
    // data.
    auto failed = [&](int code) {
        MarkRemoved(ar, slot);
        return code;
    };
    // Taken while a file being replaced still has its block, so the new bytes go behind the old
    // ones and not over them.
    const uint64_t pos = DataEnd(ar);
    // With the short header, data and both tables together must stay within 32-bit positions.
    if (ar->header.headerSize == kPakShortHeaderSize &&
        uint64_t(ar->BlockCount()) * 16 + uint64_t(ar->HashSize()) * 16 + pos + size > 0xFFFFFFFFull)
        return failed(kPakErrDiskFull);
    const uint32_t block = ar->hashTable[slot].blockIndex;
    if (block >= ar->HashSize()) return failed(kPakErrTableFull);

    // Keeps the three storage flags; kPakReplaceExisting is an instruction to this call and is not
    // stored.
    const uint32_t fileFlags =
        (flags & (kPakFileScrambled | kPakFileSymmetric | kPakFileCompressed)) | kPakFileExists;
    // The key depends on position and size, so scrambled bytes cannot be moved within the archive
    // without being scrambled anew.
    const uint32_t key =
        (fileFlags & kPakFileScrambled) ? SPakFileKey(c.code0, uint32_t(pos), uint32_t(size)) : 0;
    // The position is split: 0x123456789 gives 1 here and 0x23456789 in the block entry.
    ar->highTable[block] = uint16_t(pos >> 32);
    ar->blockTable[block] = {uint32_t(pos), 0, uint32_t(size), fileFlags};
    // The block now has its new position but not its full length, so a cached end would be wrong
    // until the add is complete.
    ar->dataEnd = 0;

    std::unique_ptr<uint32_t[]> table;
    const uint32_t N = uint32_t((size + ar->sectorSize - 1) / ar->sectorSize);
    const uint32_t tableBytes = (N + 1) * 4;
    const uint64_t absPos = ar->headerOffset + pos;
    if (fileFlags & kPakFileCompressed) {
        table = AllocZeroed<uint32_t>(size_t(N) + 1);
        if (!table) return failed(kPakErrNoMemory);
        table[0] = tableBytes;
        // Holds the table's place before the data. The sector offsets are known after the sectors
        // are written, and the finished table then goes over it.
        if (WriteAt(ar->fd, table.get(), tableBytes, absPos) < tableBytes) return failed(kPakErrDiskFull);
        ar->blockTable[block].storedSize = tableBytes;
    }
    if (int rc = WriteSectors(ar, src, block, key, table.get())) return failed(rc);
    if (table) {
        // The sector offsets were needed in plain form until now. The table uses key - 1, as
        // sector i already uses key + i.
        if (fileFlags & kPakFileScrambled) {
            if (fileFlags & kPakFileSymmetric)
                SPakScrambleSymmetric(table.get(), tableBytes);
            else
                SPakScramble(table.get(), tableBytes, key - 1);
        }
        if (WriteAt(ar->fd, table.get(), tableBytes, absPos) < tableBytes) return failed(kPakErrDiskFull);
    }
    if (SPAKAttr* a = ar->attr.get()) {
        if (a->time) a->time[block] = src.time;
        // A block can be reused from an earlier file, so a source without a version has to clear
        // what that one left.
        if (a->extVersion) {
            if (src.extVersion)
                std::memcpy(a->extVersion[block], src.extVersion, kPakExtVersionSize);
            else
                std::memset(a->extVersion[block], 0, kPakExtVersionSize);
        }
    }
    if (block + 1 > ar->BlockCount()) ar->header.blockTableSize = block + 1;
    const uint64_t end = pos + ar->blockTable[block].storedSize;
    ar->header.archiveSizeLow = uint32_t(end);
    ar->header.archiveSizeHigh = uint32_t(end >> 32);
    // Spares the next add the walk over all blocks.
    ar->dataEnd = end;  // the file went past every other end
    ar->flags |= kPakArchiveChanged;
    return 0;
}

SPAKFileTime NowTime() {
    const uint64_t t = uint64_t(time(nullptr));
    return {uint32_t(t), uint32_t(t >> 32)};
}

int AddMemory(SPAKArchive* ar, const std::string& bytes, const char* name, uint32_t flags) {
    SAddSource src;
    src.size = bytes.size();
    src.memory = reinterpret_cast<const uint8_t*>(bytes.data());
    src.time = NowTime();
    bool replaced;
    return AddFromSource(ar, src, name, flags, replaced);
}

// Builds the list from the cached names; an entry without one is missing from it. With
// kPakArchiveNoNames set, the other files' names are left out.
int WriteListFile(SPAKArchive* ar) {
    if (!ar->names) return 0;
    std::string text;
    if (!(ar->flags & kPakArchiveNoNames)) {
        const uint32_t H = ar->HashSize();
        uint32_t start = 0;
        // The walk goes once round the table, beginning at the slot that owns block 0. In a new
        // archive that is the list file itself, as CreateArchive reserves it first.
        for (uint32_t i = 0; i < H; ++i)
            if (ar->hashTable[i].blockIndex == 0) start = i;
        const SPakHashEntry* prev = nullptr;
        for (uint32_t n = 0, i = start; n < H; ++n, i = (i + 1) & (H - 1)) {
            const SPakHashEntry& e = ar->hashTable[i];
            const SPAKNameRec* rec = NameAt(ar, i);
            if (e.blockIndex >= kPakBlockRemoved || !rec) continue;
            if (prev && (e.code1 == prev->code1 || e.code2 == prev->code2)) continue;
            text.append(rec->name, rec->length).append("\r\n");
            prev = &e;
        }
    }
    // The list file names itself too, also when its entry does not exist yet and is made by the
    // call below.
    if (FindByName(ar, kPakListFileName) == kNotFound) text.append(kPakListFileName).append("\r\n");
    return AddMemory(ar, text, kPakListFileName, kListFileFlags);
}

int WriteAttributes(SPAKArchive* ar) {
    const SPAKAttr* a = ar->attr.get();
    if (!a) return 0;
    // The arrays hold one element per block, so the count is fixed before the attributes file is
    // added.
    const uint32_t B = ar->BlockCount();
    std::string bytes(8, '\0');
    SByteWriter(bytes.data(), bytes.size()).U32(a->version).U32(a->flags);
    // An absent array is skipped, and the flags written above tell a reader which ones follow. The
    // order of the calls below is the file's layout.
    auto put = [&](const void* array, size_t elem) {
        if (array) bytes.append(static_cast<const char*>(array), size_t(B) * elem);
    };
    put(a->crc32.get(), 4);
    put(a->time.get(), 8);
    put(a->md5.get(), 16);
    put(a->extVersion.get(), kPakExtVersionSize);
    // Adding this file records its own checksum after the bytes were gathered, so the saved copy
    // holds the value from before.
    return AddMemory(ar, bytes, kPakAttrFileName, kAttrFileFlags);
}

int WriteTables(SPAKArchive* ar) {
    const uint32_t H = ar->HashSize(), B = ar->BlockCount();
    std::unique_ptr<uint8_t[]> buf = AllocZeroed<uint8_t>(size_t(std::max(B, H)) * 16);
    if (!buf) return kPakErrNoMemory;
    const size_t hashBytes = size_t(H) * 16;
    if (WriteAt(ar->fd, &ar->header, ar->header.headerSize, ar->headerOffset) < ar->header.headerSize)
        return kPakErrDiskFull;
    // Scrambling is done on a copy, because the table in memory stays in use.
    std::memcpy(buf.get(), ar->hashTable.get(), hashBytes);
    SPakScramble(buf.get(), hashBytes, SPakHashTableKey());
    if (WriteAt(ar->fd, buf.get(), hashBytes, ar->hashTablePos) < hashBytes) return kPakErrDiskFull;
    // Clears what is left of the hash table, so the unused part of the block table goes out as
    // zeros. With 4096 slots and 10 blocks, 160 bytes are scrambled and 65376 zeros follow them.
    std::memset(buf.get(), 0, hashBytes);
    std::memcpy(buf.get(), ar->blockTable.get(), size_t(B) * 16);
    SPakScramble(buf.get(), size_t(B) * 16, SPakBlockTableKey());
    if (WriteAt(ar->fd, buf.get(), hashBytes, ar->blockTablePos) < hashBytes) return kPakErrDiskFull;
    // A position of 0 means the archive has no high table. It is written as it is, unscrambled.
    if (ar->highTablePos &&
        WriteAt(ar->fd, ar->highTable.get(), size_t(H) * 2, ar->highTablePos) < size_t(H) * 2)
        return kPakErrDiskFull;
    return 0;
}

// Limits first, then rounds up to a power of two, which the slot mask needs: 20480 becomes 32768.
uint32_t NormalHashSize(uint32_t n) {
    n = std::clamp(n, kPakMinHashSize, kPakMaxHashSize);
    return std::bit_ceil(n);
}

int CreateArchive(const char* path, unsigned int flags, uint32_t H, SPAKArchive** out) {
    const int fd = SFileCreate(path, ZOR_FILE_WRITE | ZOR_FILE_TRUNCATE);
    if (fd < 0) return errno;
    std::unique_ptr<SPAKArchive> ar(new (std::nothrow) SPAKArchive);
    if (!ar) {
        SFileClose(fd);
        return kPakErrNoMemory;
    }
    ar->fd = fd;
    // Fits because SPakCreateArchiveEx has checked the length.
    std::strcpy(ar->path, path);
    const bool full = flags & kPakCreateFullHeader;
    SPakHeader& h = ar->header;
    h.magic = kPakMagic;
    h.headerSize = full ? kPakHeaderSize : kPakShortHeaderSize;
    h.formatVersion = full ? kPakFormatVersion : 0;
    h.sectorShift = kPakSectorShift;
    h.hashTableSize = H;
    h.blockTableSize = 0;
    h.hashTablePos = h.headerSize;
    // The tables follow the header without gaps: H hash entries of 16 bytes, H block entries of
    // 16, then H high entries of 2.
    h.blockTablePos = h.headerSize + 16 * H;
    h.highTablePos = h.headerSize + 32ull * H;
    const uint64_t size = TablesEnd(ar.get());
    h.archiveSizeLow = uint32_t(size);
    h.archiveSizeHigh = uint32_t(size >> 32);
    ar->sectorSize = 512u << kPakSectorShift;
    ar->hashTablePos = h.hashTablePos;
    ar->blockTablePos = h.blockTablePos;
    ar->highTablePos = h.highTablePos;
    ar->hashTable = AllocZeroed<SPakHashEntry>(H);
    // Room for one block per slot from the start, so the tables are never grown; this is why block
    // indices are checked against HashSize.
    ar->blockTable = AllocZeroed<SPakBlockEntry>(H);
    ar->highTable = AllocZeroed<uint16_t>(H);
    ar->names = AllocZeroed<SPAKNameRec*>(H);
    if (!ar->hashTable || !ar->blockTable || !ar->highTable || !ar->names) return kPakErrNoMemory;
    // Marks every slot as free; with the zeros from the allocation each would seem to own block 0.
    std::memset(ar->hashTable.get(), 0xFF, size_t(H) * 16);
    // Nothing but the empty file is on disk yet. The flag makes the first flush write the tables
    // even if no file is added.
    ar->flags = kPakArchiveChanged;
    if (int rc = AddInternalEntry(ar.get(), kPakListFileName)) return rc;
    if (flags & kPakCreateAttributes) {
        auto a = std::unique_ptr<SPAKAttr>(new (std::nothrow) SPAKAttr);
        if (a) {
            a->crc32 = AllocZeroed<uint32_t>(H);
            a->time = AllocZeroed<SPAKFileTime>(H);
            a->md5.reset(new (std::nothrow) uint8_t[H][16]());
            a->extVersion.reset(new (std::nothrow) uint8_t[H][kPakExtVersionSize]());
            a->flags = kPakAttrCrc32 | kPakAttrTime | kPakAttrMd5 | kPakAttrExtVersion;
            // All four arrays or none: if one cannot be allocated, the archive goes on without
            // attributes.
            if (a->crc32 && a->time && a->md5 && a->extVersion) ar->attr = std::move(a);
        }
        if (int rc = AddInternalEntry(ar.get(), kPakAttrFileName)) return rc;
    }
    *out = ar.release();
    return 0;
}

}  // namespace

int SPakCreateArchiveEx(const char* path, unsigned int flags, unsigned int hashTableSize, void** archive) {
    if (!archive) return Fail(kPakErrInvalidParam);
    *archive = nullptr;
    if (!path || !*path || std::strlen(path) >= sizeof(SPAKArchive::path)) return Fail(kPakErrInvalidParam);
    // The low 16 bits choose between creating and opening; the bits above are creation options.
    const unsigned int disposition = flags & 0xFFFF;
    if (disposition < kPakCreateNew || disposition > kPakOpenAlways) return Fail(kPakErrInvalidParam);
    SPAKArchive* ar = nullptr;
    if (SDirIsExist(path)) {
        if (disposition == kPakCreateNew) return Fail(kPakErrExists);
        // The dispositions not named here go on to CreateArchive, which truncates the existing
        // file.
        if (disposition == kPakOpenExisting || disposition == kPakOpenAlways) {
            const int rc = LoadArchive(path, true, 0, &ar);
            if (!rc) {
                *archive = ar;
                return 1;
            }
            // With kPakOpenAlways a file that does not load is replaced by a new archive.
            if (disposition == kPakOpenExisting) return Fail(rc);
        }
    } else if (disposition == kPakOpenExisting) {
        return Fail(kPakErrNotFound);
    }
    const int rc = CreateArchive(path, flags, NormalHashSize(hashTableSize), &ar);
    if (rc) return Fail(rc);
    *archive = ar;
    return 1;
}

int SPakFlushArchive(void* archive) {
    SPAKArchive* ar = AsArchive(archive);
    if (!ar) return Fail(kPakErrInvalidParam);
    if (!(ar->flags & kPakArchiveChanged)) return 1;
    // All three parts are attempted; any failure is reported and leaves the archive changed.
    const int listRc = WriteListFile(ar);
    // Comes after the list file, so that the list file's checksum and time are included, and
    // before the tables, which must hold the final position of both.
    const int attrRc = WriteAttributes(ar);
    const int tableRc = WriteTables(ar);
    const int rc = listRc ? listRc : attrRc ? attrRc : tableRc;
    if (rc) return Fail(rc);
    // Cleared last, because adding the two files above sets it again.
    ar->flags &= ~kPakArchiveChanged;
    return 1;
}

int SPakResetArchiveListSaveFlag(void* archive, unsigned int saveNames) {
    SPAKArchive* ar = AsArchive(archive);
    if (!ar) return Fail(kPakErrInvalidParam);
    const uint32_t before = ar->flags;
    if (saveNames)
        ar->flags &= ~kPakArchiveNoNames;
    else
        ar->flags |= kPakArchiveNoNames;
    // Marks the archive when the setting really changes, so that the next flush writes the list
    // anew.
    if (ar->flags != before) ar->flags |= kPakArchiveChanged;
    return 1;
}

int SFileAddFileEx(void* archive, const char* diskPath, const char* name, unsigned int flags,
                   unsigned int /*quality*/, unsigned int /*kind*/) {
    SPAKArchive* ar = AsArchive(archive);
    if (!ar || !diskPath || !*diskPath || !name || !*name) return Fail(kPakErrInvalidParam);
    // Names longer than the name records would be unnamed in "(listfile)" and in searches.
    if (std::strlen(name) >= sizeof(SPAKNameRec::name)) return Fail(kPakErrInvalidParam);
    // The list file is built by the flush from the cached names, so a disk file of that name is
    // not added.
    if (ar->names && strcasecmp(diskPath, kPakListFileName) == 0) return 0;
    const int fd = SFileOpen(diskPath, 1);
    if (fd < 0) return 0;
    struct stat st;
    SAddSource src;
    src.fd = fd;
    if (fstat(fd, &st) == 0) {
        src.size = uint64_t(st.st_size);
        src.time = {uint32_t(uint64_t(st.st_mtime)), uint32_t(uint64_t(st.st_mtime) >> 32)};
    }
    bool replaced = false;
    const int rc = AddFromSource(ar, src, name, flags, replaced);
    // A replaced file keeps its slot and the name it has there, so just new ones are entered.
    if (!rc && !replaced) NameCacheAdd(ar, name);
    SFileClose(fd);
    return rc ? Fail(rc) : 1;
}

int SPakAddFile(void* archive, const char* diskPath, const char* name, unsigned int flags) {
    return SFileAddFileEx(archive, diskPath, name, flags, 0, 0);
}

int SPakAddWave(void* archive, const char* diskPath, const char* name, unsigned int flags,
                unsigned int quality) {
    return SFileAddFileEx(archive, diskPath, name, flags, quality, 1);
}

int SPakRemoveFile(void* archive, const char* name) {
    SPAKArchive* ar = AsArchive(archive);
    if (!ar || !name) return Fail(kPakErrInvalidParam);
    // The flush would write the list file again.
    if (strcasecmp(name, kPakListFileName) == 0) return Fail(kPakErrAccessDenied);
    const uint32_t slot = FindByName(ar, name);
    if (slot == kNotFound) return Fail(kPakErrNotFound);
    const uint32_t block = ar->hashTable[slot].blockIndex;
    if (block >= ar->BlockCount() || !(ar->blockTable[block].flags & kPakFileExists))
        return Fail(kPakErrNotFound);
    MarkRemoved(ar, slot);
    ar->flags |= kPakArchiveChanged;
    return 1;
}

// Copies each entry of source into target, replacing those with the same codes. It stops at the
// first failure; entries copied before it remain in the target's tables in memory.
int SPakCombineArchive(void* target, void* source) {
    SPAKArchive* dst = AsArchive(target);
    SPAKArchive* src = AsArchive(source);
    if (!dst || !src) return 0;
    for (uint32_t i = 0; i < src->HashSize(); ++i) {
        const SPakHashEntry& e = src->hashTable[i];
        if (e.blockIndex >= kPakBlockRemoved) continue;
        void* file = nullptr;
        // With kPakScopeByIndex the name argument carries the block index as a pointer value and
        // is not a string.
        if (!SPakOpenFileEx(src, reinterpret_cast<const char*>(uintptr_t(e.blockIndex)), kPakScopeByIndex,
                            &file, 0))
            return 0;
        SPAKFileHandle* f = static_cast<SPAKFileHandle*>(file);
        const SPAK_FILE_HASH_CODES codes{f->hashEntry->code0, f->hashEntry->code1, f->hashEntry->code2};
        SAddSource in;
        in.size = f->blockEntry->fileSize;
        in.codes = &codes;
        in.file = file;
        if (f->time) in.time = *f->time;
        in.extVersion = f->extVersion;
        // The entry keeps its storage flags, and AddFromSource scrambles it anew, as the key
        // depends on its position in the target.
        const uint32_t flags =
            kPakReplaceExisting |
            (f->blockEntry->flags & (kPakFileScrambled | kPakFileCompressed | kPakFileSymmetric));
        bool replaced = false;
        const int rc = AddFromSource(dst, in, nullptr, flags, replaced);
        // Fetched while the file is open, since the slot number is read from its handle.
        const SPAKNameRec* name = NameAt(src, f->hashIndex);
        SPakCloseFile(file);
        if (rc) return Fail(rc);
        if (!replaced && name) NameCacheAdd(dst, name->name);
    }
    return 1;
}

int SPakCombineArchive(const char* targetPath, const char* sourcePath) {
    if (!targetPath || !sourcePath || std::strcmp(targetPath, sourcePath) == 0) return 0;
    void* target = nullptr;
    void* source = nullptr;
    if (!SPakCreateArchiveEx(targetPath, kPakOpenExisting, 0, &target)) return 0;
    if (!SPakOpenArchive(sourcePath, 0, 0, &source)) {
        SPakCloseArchive(target);
        return 0;
    }
    const int merged = SPakCombineArchive(target, source);
    SPakCloseArchive(source);
    // Closing the target saves its tables, so its result is part of the answer.
    const int flushed = SPakCloseArchive(target);
    return merged && flushed;
}

// Adds to the name cache alone: the names serve searches and the next list file, but no file is
// added.
int SPakArchiveAddListFile(void* archive, const char* listPath) {
    SPAKArchive* ar = AsArchive(archive);
    if (!ar || !listPath) return Fail(kPakErrInvalidParam);
    std::string text;
    if (!zorpak::ReadDiskFile(listPath, text)) return 0;
    NameCacheAddList(ar, text.data(), text.size());
    return 1;
}

int SPakWriteFileExtVersion(void* file, unsigned char* buf, unsigned int size) {
    if (!SPakInnerIsValidFileHandle(file) || !buf) return 0;
    SPAKFileHandle* f = static_cast<SPAKFileHandle*>(file);
    if (size > kPakExtVersionSize) return Fail(kPakErrInvalidParam);
    // A null pointer means the archive keeps no version per file, so there is nowhere to write to.
    if (!f->extVersion) return Fail(kPakErrNoAttribute);
    std::memcpy(f->extVersion, buf, size);
    return 1;
}

int SPakWriteExtVersion(void* archive, unsigned char* buf, unsigned int size) {
    SPAKArchive* ar = AsArchive(archive);
    if (!ar || !buf) return 0;
    if (size > kPakExtVersionSize) return Fail(kPakErrInvalidParam);
    std::memcpy(ar->header.extVersion, buf, size);
    // Returns the number of bytes taken, unlike the 1 of the other functions; a size of 0
    // therefore gives 0.
    return int(size);
}

int SPakCompSetDataCompression(int mask) {
    // Refuses bits outside 0x1A: a mask of 2 or 0x12 is accepted, 1 is not.
    if (mask & ~int(kCompressionMasks)) return Fail(kPakErrInvalidParam);
    g_CompressionMask.store(mask);
    return 1;
}
