// Writing pak archives: creating or opening one read-write, adding files from disk or from
// another archive, removing files, merging archives, and flushing the tables with
// "(listfile)" and "(attributes)". Writing needs exclusive use of the archive: no file of
// it open through the same handle, no other handle writing the same file.
#pragma once

#include <cstdint>

#include "config/zor_pakarchive.h"

// Creation flags: the low 16 bits are the disposition.
constexpr unsigned int kPakCreateNew = 1;     // fail when the path exists
constexpr unsigned int kPakCreateAlways = 2;  // create or empty
constexpr unsigned int kPakOpenExisting = 3;  // fail when the path does not exist
constexpr unsigned int kPakOpenAlways = 4;    // open when it exists, else create
constexpr unsigned int kPakCreateFullHeader = 0x10000;
constexpr unsigned int kPakCreateAttributes = 0x100000;

int SPakCreateArchiveEx(const char* path, unsigned int flags, unsigned int hashTableSize, void** archive);
// Writes "(listfile)", "(attributes)" and the tables of a changed archive; 0 when a write failed.
int SPakFlushArchive(void* archive);
int SPakResetArchiveListSaveFlag(void* archive, unsigned int saveNames);

// kind 0 a plain file, 1 a wave file (same storage).
int SFileAddFileEx(void* archive, const char* diskPath, const char* name, unsigned int flags,
                   unsigned int quality, unsigned int kind);
int SPakAddFile(void* archive, const char* diskPath, const char* name, unsigned int flags);
int SPakAddWave(void* archive, const char* diskPath, const char* name, unsigned int flags,
                unsigned int quality);
int SPakRemoveFile(void* archive, const char* name);

// Merges every file of source into target; 0 when a file could not be read or added.
int SPakCombineArchive(void* target, void* source);
int SPakCombineArchive(const char* targetPath, const char* sourcePath);

int SPakArchiveAddListFile(void* archive, const char* listPath);
int SPakWriteFileExtVersion(void* file, unsigned char* buf, unsigned int size);
int SPakWriteExtVersion(void* archive, unsigned char* buf, unsigned int size);
int SPakCompSetDataCompression(int mask);
