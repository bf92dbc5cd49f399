// Searching pak archives: the case-blind wildcard match of names, searches over the hash
// table through the name cache, and searches over the lines of a list file. A search
// handle refers to its archive like a file handle does and is used by one thread at a time.
#pragma once

#include <cstdint>

struct SPAK_FIND_DATA {
    char fileName[256];
    const char* plainName;  // inside fileName: after its last "\", else the whole name
    uint32_t fileSize;
    uint32_t flags;
    uint32_t blockIndex;
    uint32_t storedSize;
};
static_assert(sizeof(SPAK_FIND_DATA) == 280);

// "*" any run, "?" zero or one character (at the very end: the end of the name);
// letter case ignored; an empty pattern or name never matches.
bool SPakMatchPattern(const char* pattern, const char* name);

void* SPakFindFirstFile(void* archive, const char* pattern, SPAK_FIND_DATA* data, const char* listFile);
int SPakFindNextFile(void* search, SPAK_FIND_DATA* data);
int SPakFindClose(void* search);

void* SPakListFileFindFirstFile(void* archive, const char* listFile, const char* pattern,
                                SPAK_FIND_DATA* data);
int SPakListFileFindNextFile(void* cache, SPAK_FIND_DATA* data);
int SPakListFileFindClose(void* cache);
