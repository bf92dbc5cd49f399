// Mini files: one game file kept outside the pak archives as a disk file whose body is
// followed by a 32-byte trailer (magic "KPZM", version, body size, a field, CRC-32).
// Functions pass an untyped handle (an SPakMiniHandle); a handle belongs to one thread
// at a time, different handles may be used on different threads.
#pragma once

#include <cstdint>

// A version of four numbers (major, minor, revision, build), as the mini trailer stores it.
struct SVERSION {
    int32_t major;
    int32_t minor;
    int32_t revision;
    int32_t build;
};

void* SPakMiniOpen(const char* path);
void SPakMiniClose(void* h);
unsigned int SPakMiniGetFileSize(void* h);
uint64_t SPakMiniGetFilePointer(void* h);
void SPakMiniSetFilePointer(void* h, int64_t distance, unsigned int origin);
int SPakMiniRead(void* h, void* buf, unsigned int len, unsigned int* read);
void SPakMiniReadVersion(void* h, SVERSION& v);
int SPakMiniChkCRC(void* h);
int SPakMiniChkCRCPath(const char* path);

void* SPakMiniCreate(const char* path);
int SPakMiniWrite(void* h, void* data, unsigned int len, unsigned int* written);
void SPakMiniInfo(void* h, SVERSION& v, unsigned int size, unsigned int crc);
void SPakMiniFlush(void* h);

// The CRC recorded in the trailer (not computed); 0 for null.
unsigned int SPakMiniGetStoredCRC(void* h);
