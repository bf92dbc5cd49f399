// Pak archive format: the on-disk records (header, hash and block entries), the flag
// and error constants, the fixed crypt table with the string hash built on it, and the
// word-wise scrambling of tables and sectors. Pure functions over caller memory;
// safe from any thread.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "pak records are read in place");

// Last error codes of the pak layer (left in the thread's errno).
enum : int {
    kPakErrNotFound = 30002,
    kPakErrAccessDenied = 30005,
    kPakErrNoMemory = 30008,
    kPakErrBadFormat = 30011,
    kPakErrNoMoreFiles = 30018,
    kPakErrDecode = 30031,
    kPakErrEndOfFile = 30038,
    kPakErrTableFull = 30039,
    kPakErrNotSupported = 30050,
    kPakErrInvalidParam = 30087,
    kPakErrDiskFull = 30112,
    kPakErrExists = 30183,
    kPakErrSectorRead = 31003,
    kPakErrTooLarge = 31283,
    kPakErrCorrupt = 31392,
    kPakErrNoAttribute = 35000,
};

constexpr uint32_t kPakMagic = 0x1A4B505A;  // "ZPK" 0x1A
constexpr uint32_t kPakHeaderSize = 68;
constexpr uint32_t kPakShortHeaderSize = 36;
constexpr uint16_t kPakFormatVersion = 3;
constexpr uint32_t kPakHeaderAlign = 512;
constexpr uint16_t kPakSectorShift = 8;  // 512 << 8 = 131072-byte sectors
constexpr uint32_t kPakMinHashSize = 4;
constexpr uint32_t kPakMaxHashSize = 262144;

constexpr uint32_t kPakBlockFree = 0xFFFFFFFF;     // hash slot never used
constexpr uint32_t kPakBlockRemoved = 0xFFFFFFFE;  // hash slot used, its file removed

constexpr uint32_t kPakFileExists = 0x80000000;
constexpr uint32_t kPakFileScrambled = 0x00010000;
constexpr uint32_t kPakFileSymmetric = 0x00100000;
constexpr uint32_t kPakFileCompressed = 0x00000200;
constexpr uint32_t kPakKnownFlags =
    kPakFileExists | kPakFileScrambled | kPakFileSymmetric | kPakFileCompressed;
constexpr uint32_t kPakReplaceExisting = 0x80000000;  // add flag: an existing name may be replaced

constexpr uint8_t kPakMethodNone = 0x40;  // the only sector compression method

constexpr uint32_t kPakAttrCrc32 = 1;
constexpr uint32_t kPakAttrTime = 2;
constexpr uint32_t kPakAttrMd5 = 4;
constexpr uint32_t kPakAttrExtVersion = 8;
constexpr uint32_t kPakAttrVersion = 100;
constexpr uint32_t kPakExtVersionSize = 20;

inline constexpr char kPakListFileName[] = "(listfile)";
inline constexpr char kPakAttrFileName[] = "(attributes)";

#pragma pack(push, 1)
struct SPakHeader {
    uint32_t magic;
    uint32_t headerSize;
    uint16_t formatVersion;
    uint16_t sectorShift;
    uint32_t archiveSizeLow;
    uint32_t archiveSizeHigh;
    uint32_t hashTablePos;
    uint32_t blockTablePos;
    uint32_t hashTableSize;
    uint32_t blockTableSize;
    uint64_t highTablePos;
    uint16_t hashTablePosHigh;
    uint16_t blockTablePosHigh;
    uint8_t extVersion[kPakExtVersionSize];
};

struct SPakHashEntry {
    uint32_t code0;
    uint32_t code1;
    uint32_t code2;
    uint32_t blockIndex;
};

struct SPakBlockEntry {
    uint32_t filePos;
    uint32_t storedSize;
    uint32_t fileSize;
    uint32_t flags;
};
#pragma pack(pop)
static_assert(sizeof(SPakHeader) == kPakHeaderSize);
static_assert(sizeof(SPakHashEntry) == 16 && sizeof(SPakBlockEntry) == 16);

// Hash types of SPakHashString.
enum SPakHashType : uint32_t { kPakHashIndex = 0, kPakHashCheck1 = 1, kPakHashCheck2 = 2, kPakHashKey = 3 };

// Case-blind 32-bit hash of a NUL-terminated text.
uint32_t SPakHashString(const char* text, uint32_t type);

// Keys of the two tables.
uint32_t SPakHashTableKey();
uint32_t SPakBlockTableKey();

// Keyed rounds over the whole 32-bit words of a run of `bytes` bytes; trailing bytes stay.
void SPakScramble(void* data, size_t bytes, uint32_t key);
void SPakUnscramble(void* data, size_t bytes, uint32_t key);
// Unscrambles consecutive sectors of `sectorSize` bytes (the last may be shorter), sector i
// with key firstKey + i; several sectors run side by side.
void SPakUnscrambleSectors(void* data, size_t bytes, uint32_t sectorSize, uint32_t firstKey);
// The symmetric variant: scrambling and unscrambling are the same operation.
void SPakScrambleSymmetric(void* data, size_t bytes);

// Works out the key of a scrambled sector offset table from its first two stored words:
// the first is known to hold `firstPlain` (the table's byte size), the second must come out
// between it and `secondMax` (the end of a first sector); 0 when no candidate fits.
uint32_t SPakInnerDetectFileSeed(const uint32_t* stored, uint32_t firstPlain, uint32_t secondMax);
// Works out the key under which `count` (2..16) stored words unscramble to `plain`; 0 when none.
uint32_t SPakInnerDetectFileSeed2(const uint32_t* stored, const uint32_t* plain, uint32_t count);

// The file key of a scrambled file: (code 0 + low data position) XOR file size.
inline uint32_t SPakFileKey(uint32_t code0, uint32_t filePosLow, uint32_t fileSize) {
    return (code0 + filePosLow) ^ fileSize;
}
