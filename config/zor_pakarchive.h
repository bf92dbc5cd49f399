// Open pak archives: the archive record with its unscrambled tables, attributes and name
// cache, opening and closing, lookups by name and by codes, and archive questions.
// Archive handles are opaque (void*) to callers. An archive and its file handles are not
// locked here: tables do not change while files are open, so reads through handles with
// their own descriptor may run on different threads; writing needs exclusive use.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "config/zor_pakformat.h"
#include "config/zor_pakpath.h"

// A name shared by the cache slots of every entry carrying its codes 1 and 2.
struct SPAKNameRec {
    uint32_t refs;
    uint32_t length;
    char name[256];
};

struct SPAKFileTime {
    uint32_t low;
    uint32_t high;
};

// Loaded "(attributes)": each array has room for H elements, null when its flag is clear.
struct SPAKAttr {
    uint32_t version = kPakAttrVersion;
    uint32_t flags = 0;
    std::unique_ptr<uint32_t[]> crc32;
    std::unique_ptr<SPAKFileTime[]> time;
    std::unique_ptr<uint8_t[][16]> md5;
    std::unique_ptr<uint8_t[][kPakExtVersionSize]> extVersion;
};

constexpr uint32_t kPakArchiveChanged = 1;  // tables and inner files must be saved
constexpr uint32_t kPakArchiveNoNames = 4;  // names are not written into "(listfile)"

struct SPAKArchive {
    char path[256] = {};
    int fd = -1;
    uint64_t headerOffset = 0;
    uint64_t hashTablePos = 0;  // file offsets, header offset included
    uint64_t blockTablePos = 0;
    uint64_t highTablePos = 0;  // 0 when absent
    uint32_t sectorSize = 0;
    SPakHeader header = {};
    std::unique_ptr<SPakHashEntry[]> hashTable;    // H entries
    std::unique_ptr<SPakBlockEntry[]> blockTable;  // room for H, B in use
    std::unique_ptr<uint16_t[]> highTable;         // room for H
    std::unique_ptr<SPAKAttr> attr;
    std::unique_ptr<SPAKNameRec*[]> names;  // one slot per hash slot; null without a name cache
    uint32_t flags = 0;
    uint32_t longestProbe = 0;
    uint32_t probeTotal = 0;
    uint32_t insertions = 0;
    uint64_t dataEnd = 0;  // writer: largest end of a file present (position form); 0 = unknown

    uint32_t HashSize() const { return header.hashTableSize; }
    uint32_t BlockCount() const { return header.blockTableSize; }
    uint64_t DataPos(uint32_t block) const {
        uint64_t hi = highTable ? highTable[block] : 0;
        return (hi << 32) | blockTable[block].filePos;
    }
    ~SPAKArchive();
};

// Archive open flags.
constexpr unsigned int kPakOpenNoListFile = 0x10000;
constexpr unsigned int kPakOpenNoAttributes = 0x20000;
constexpr unsigned int kPakOpenShortHeader = 0x40000;

// File info classes of SPakGetFileInfo.
enum : unsigned int {
    kPakInfoHashSize = 2,
    kPakInfoBlockCount = 3,
    kPakInfoSectorSize = 4,
    kPakInfoFileCount = 7,
    kPakInfoHashIndex = 8,
    kPakInfoCode1 = 9,
    kPakInfoCode2 = 10,
    kPakInfoBlockIndex = 12,
    kPakInfoFileSize = 13,
    kPakInfoStoredSize = 14,
    kPakInfoFlags = 15,
    kPakInfoFilePos = 16,
    kPakInfoFileKey = 17,
    kPakInfoCode0 = 18,
};

int SPakOpenArchive(const char* path, unsigned int priority, unsigned int flags, void** archive);
int SPakCloseArchive(void* archive);
int SPakHasFile(void* archive, const char* name);
unsigned int SPakGetFileInfo(void* handle, unsigned int infoClass);
int SPakStaticsHashCollision(void* archive, unsigned int* longest, float* average);
int SPakReadExtVersion(void* archive, unsigned char* buf, unsigned int size);
bool SPakInnerIsValidPakHandle(const void* archive);

// Shared by the reader and the writer of archives.
namespace zorpak {

constexpr uint32_t kNotFound = 0xFFFFFFFF;

// Sets the thread's last error and answers 0, so failures read `return Fail(code);`.
int Fail(int code);

template <typename T>
std::unique_ptr<T[]> AllocZeroed(size_t n) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[n ? n : 1]());
}

// Positional I/O that retries short transfers; the bytes transferred (short only at the
// end of the file or on an error).
size_t ReadAt(int fd, void* buf, size_t n, uint64_t offset);
size_t WriteAt(int fd, const void* buf, size_t n, uint64_t offset);

// Reads a whole disk file (list files and the pak list are always read from disk).
bool ReadDiskFile(const char* path, std::string& out);

// Opens the archive file (read-only or read-write) and loads it; the code on failure.
int LoadArchive(const char* path, bool writable, unsigned int flags, SPAKArchive** out);

uint32_t FindByName(const SPAKArchive* ar, const char* name);
uint32_t FindByCodes(const SPAKArchive* ar, const SPAK_FILE_HASH_CODES& codes);

// Name cache: adds a name to every slot of its entry's probe run; drops a slot's name.
void NameCacheAdd(SPAKArchive* ar, const char* name);
void NameCacheRemove(SPAKArchive* ar, uint32_t slot);
// The name of a slot, or null.
const SPAKNameRec* NameAt(const SPAKArchive* ar, uint32_t slot);
// Adds the names of a list text ("(listfile)" syntax).
void NameCacheAddList(SPAKArchive* ar, const char* text, size_t len);
// Loads the names of the archive's "(listfile)" and adds the two inner names.
void LoadListFile(SPAKArchive* ar);
// Reads a whole entry into `out`; false when it cannot be read.
bool ReadWholeEntry(SPAKArchive* ar, const char* name, std::unique_ptr<char[]>& out, uint32_t& size);
// Frees the tables, names and attributes and closes the descriptor.
void FreeArchive(SPAKArchive* ar);

}  // namespace zorpak
