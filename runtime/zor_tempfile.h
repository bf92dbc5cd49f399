// The private temporary directory "/tmp/zor/" and names and files inside it.
// The directory is created 0700 and used only while it is a real directory owned by
// the current user and not writable by group or others. Re-entrant, any thread.
#pragma once

#include <cstddef>
#include <cstdint>

// path is a real directory (not a link) owned by the current user, not writable by group
// or others: nobody else can plant or replace files in it.
bool SDirIsPrivate(const char* path);

// "/tmp/zor/" and its terminator.
constexpr size_t ZOR_TEMP_PATH_SIZE = 10;

// Creates the directory when missing (deleting nothing) and copies "/tmp/zor/" into buf.
// False, with buf empty, when the directory cannot be made or is not safe to use, or
// buf is smaller than ZOR_TEMP_PATH_SIZE.
bool SStrGetTempPath(char* buf, size_t size);
template <size_t N>
bool SStrGetTempPath(char (&buf)[N]) {
    static_assert(N >= ZOR_TEMP_PATH_SIZE, "the temporary path needs 10 bytes");
    return SStrGetTempPath(buf, N);
}
// "/tmp/zor/" + prefix + n as "%8.8x" + ".tmp", slashes normalised. False, with buf empty,
// when the directory is not safe or the name does not fit in size.
bool SStrGetTempFile(char* buf, size_t size, const char* prefix, uint32_t n);
template <size_t N>
bool SStrGetTempFile(char (&buf)[N], const char* prefix, uint32_t n) {
    return SStrGetTempFile(buf, N, prefix, n);
}
// Creates a new file named as SStrGetTempFile with a random n, exclusively (never an
// existing file or link) with permissions 0600; writes its name into buf and returns the
// read-write descriptor, or -1.
int32_t SFileCreateTemp(char* buf, size_t size, const char* prefix);
template <size_t N>
int32_t SFileCreateTemp(char (&buf)[N], const char* prefix) {
    return SFileCreateTemp(buf, N, prefix);
}
