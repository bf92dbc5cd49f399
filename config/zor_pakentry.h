// Files of a pak archive: opening an entry by name or block index (or a disk file in
// local-file mode), reading by sectors with one cached sector, seeking, and the entry's
// attributes. A file handle belongs to one thread at a time; handles with their own
// descriptor of the archive file may read on different threads at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/zor_pakarchive.h"

struct SPAKFileHandle {
    int localFd = -1;  // local-file mode only
    int ownFd = -1;    // read-only descriptor of the archive file used only by this handle
    SPAKArchive* archive = nullptr;
    SPakHashEntry* hashEntry = nullptr;
    uint16_t* highEntry = nullptr;
    SPakBlockEntry* blockEntry = nullptr;
    uint32_t fileKey = 0;
    uint32_t position = 0;
    uint64_t absDataPos = 0;
    uint64_t dataPos = 0;
    std::unique_ptr<uint32_t[]> sectorOffsets;  // N + 2 words, compressed layout only
    uint32_t sectorCount = 0;
    uint32_t sectorOffsetsLoaded = 0;
    bool scrambled = false;  // also set when the sector offset table shows it
    std::unique_ptr<uint8_t[]> sectorBuffer;
    uint32_t* crc32 = nullptr;
    SPAKFileTime* time = nullptr;
    uint8_t* md5 = nullptr;
    uint8_t* extVersion = nullptr;
    uint32_t hashIndex = 0;
    uint32_t blockIndex = 0;
    uint32_t cacheValid = 0;
    uint32_t cacheStart = 0;
    std::unique_ptr<uint8_t[]> cache;
    uint32_t cacheBytes = 0;  // plain bytes held by the cached sector
    std::string localPath;

    int ReadFd() const { return ownFd >= 0 ? ownFd : archive->fd; }
    ~SPAKFileHandle();
};

constexpr unsigned int kPakScopeByName = 0;
constexpr unsigned int kPakScopeByIndex = 1;
constexpr unsigned int kPakScopeLocalFile = 0xFFFFFFFF;

int SPakOpenFileEx(void* archive, const char* name, unsigned int scope, void** file,
                   unsigned int ownDescriptor);
int SPakCloseFile(void* file);
void* SPakGetArchiveFromFile(void* file);
int SPakReadFile(void* file, void* buf, unsigned int len, unsigned int* read);
unsigned int SPakSetFilePointer(void* file, unsigned int pos, int* high, unsigned int origin);
unsigned int SPakGetFileSize(void* file, unsigned int* high);
unsigned int SPakGetFilePos(void* file, unsigned int* high);
int SPakGetFileTime(void* file, unsigned int& low, unsigned int& high);
int SPakGetFileCRC32(void* file, unsigned int* crc);
int SPakGetFileMD5(void* file, unsigned char* buf, unsigned int size);
int SPakReadFileExtVersion(void* file, unsigned char* buf, unsigned int size);
bool SPakInnerIsValidFileHandle(const void* file);
