// Descriptor-based file access: open, create, read, write, seek, sizes, times and
// permissions, and the descriptor helpers (standard streams, duplicates, inheritance).
// Descriptors are plain signed 32-bit values, -1 = invalid; every function accepts -1
// or null arguments and then fails without a system call. Re-entrant, any thread.
#pragma once

#include <cstdint>
#include <ctime>

// Mode bits of SFileOpen and SFileCreate.
constexpr uint32_t ZOR_FILE_WRITE = 2;     // open read-write
constexpr uint32_t ZOR_FILE_EXEC = 4;      // create with permissions 0775 instead of 0664
constexpr uint32_t ZOR_FILE_TRUNCATE = 8;  // empty an existing file

// Opens an existing file read-only, or read-write with ZOR_FILE_WRITE (emptied when
// ZOR_FILE_TRUNCATE is set too); the descriptor or -1.
int32_t SFileOpen(const char* path, uint32_t mode);
// Creates a file for read-write. Without ZOR_FILE_TRUNCATE the call fails when the file
// exists; with it an existing file is emptied. Permissions 0664, or 0775 with
// ZOR_FILE_EXEC, less the process's file-creation mask; the descriptor or -1.
int32_t SFileCreate(const char* path, uint32_t mode);
bool SFileClose(int32_t fd);

// One read / write call; true with the byte count when at least one byte moved, false
// with count 0 at end of file, on error or for an invalid argument.
bool SFileRead(int32_t fd, void* buf, uint32_t n, uint32_t* got);
bool SFileWrite(int32_t fd, const void* buf, uint32_t n, uint32_t* put);
// Writes all n bytes, repeating partial writes; false when any write fails.
bool SFileWriteAll(int32_t fd, const void* buf, uint32_t n);

// whence is SEEK_SET, SEEK_CUR or SEEK_END; the new position or -1.
int64_t SFileSeek(int32_t fd, int whence, int64_t offset);
int64_t SFileGetPosition(int32_t fd);
int64_t SFileGetFileLength(int32_t fd);
int64_t SFileGetFileLength(const char* path);
// Position at or past the size; also true for a descriptor that cannot be queried.
bool SFileIsEOF(int32_t fd);
// Last access and modification time in Unix seconds.
bool SFileGetFileTimeInformation(int32_t fd, time_t* accessed, time_t* modified);
// Sets the permissions 0754 (all for the owner, read and run for the group, read for
// others). A symbolic link is refused rather than followed, so the call never changes a
// file the path only points at.
bool SFileChmodAll(const char* path);

// The descriptors of the standard streams.
constexpr uint32_t ZOR_STD_INPUT = 0;
constexpr uint32_t ZOR_STD_OUTPUT = 1;
constexpr uint32_t ZOR_STD_ERROR = 2;
// The descriptor of the standard stream kind, -1 for any other kind.
int32_t SGetStdHandle(uint32_t kind);
// *newFd == -1: duplicates fd to a new descriptor stored in *newFd; otherwise duplicates
// fd onto *newFd (closing what *newFd was). True on success.
bool SDupHandle(int32_t fd, int32_t* newFd);
// Keeps fd from being inherited by programs this process starts (close-on-exec).
bool SHandleNoInhirt(int32_t fd);
