// String and path helpers over plain C texts: slash normalisation, path joining and
// splitting, case and character edits, sections and pieces of a text, hexadecimal text and
// decimal parsing.
// Every output is written within the size the caller gives; the array overloads take
// that size from the array. No state: safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

// Size of the fixed path buffers of the runtime (255 characters and the terminator).
constexpr size_t ZOR_PATH_SIZE = 256;

// In place: every '\' becomes '/'.
void SStrFormatPath(char* path);
// Copies src into dst (at most ZOR_PATH_SIZE bytes with the terminator, and no more than
// size), then normalises.
void SStrFormatPath(const char* src, char* dst, size_t size);
template <size_t N>
void SStrFormatPath(const char* src, char (&dst)[N]) {
    SStrFormatPath(src, dst, N);
}

// Joins path and name with exactly one '/' between them and normalises. An empty path
// stays empty (true). False, with path unchanged, when the result would not fit in size.
bool SStrCatPath(char* path, size_t size, const char* name);
template <size_t N>
bool SStrCatPath(char (&path)[N], const char* name) {
    return SStrCatPath(path, N, name);
}

// The text after the last '/', or the whole path.
void SStrGetFileName(const char* path, char* out, size_t size);
// The file name without its last extension (the text from its last '.').
void SStrGetAppName(const char* path, char* out, size_t size);
// The text up to and including the last '/', or "./" when there is none.
void SStrGetPath(const char* path, char* out, size_t size);
// The text before the last '/'; false (out empty) when there is no '/'.
bool SStrParentPath(const char* path, char* out, size_t size);
template <size_t N>
void SStrGetFileName(const char* path, char (&out)[N]) {
    SStrGetFileName(path, out, N);
}
template <size_t N>
void SStrGetAppName(const char* path, char (&out)[N]) {
    SStrGetAppName(path, out, N);
}
template <size_t N>
void SStrGetPath(const char* path, char (&out)[N]) {
    SStrGetPath(path, out, N);
}

// In place, per byte (ASCII letters only).
void SStrToLower(char* text);
void SStrToUpper(char* text);
// c is a digit or an ASCII letter.
bool SStrIsKeyChar(char c);
// Removes every c.
void SStrClearChar(char* text, char c);
// Replaces each run of c by one c.
void SStrClearDupChr(char* text, char c);
void SStrReplaceChar(char* text, char from, char to);

// n bytes as 2n upper-case hexadecimal digits and a terminator (dst holds 2n + 1 bytes);
// returns 2n.
uint32_t SStrHex(const void* src, char* dst, uint32_t n);

// When pos lies between the first open character of text and the next close character
// (both included), the position just after that close character; otherwise null.
const char* SStrIsInSec(const char* text, const char* pos, char open, char close);

// Copies the text between the first open character and the next close character into
// out (cut to size - 1 characters); false (out empty) when either is missing.
bool SStrCopyInSec(const char* text, char* out, size_t size, char open, char close);
template <size_t N>
bool SStrCopyInSec(const char* text, char (&out)[N], char open, char close) {
    return SStrCopyInSec(text, out, N, open, close);
}

// Splits text at sep into at most max pieces, piece k into parts + k * partSize (cut to
// partSize - 1 characters); the last piece is the rest of the text after the last
// separator used. Returns the pieces written: 1 for a text without sep, 0 for no text.
uint32_t SStrSplit(const char* text, char sep, char* parts, size_t partSize, uint32_t max);
template <size_t M, size_t N>
uint32_t SStrSplit(const char* text, char sep, char (&parts)[M][N]) {
    return SStrSplit(text, sep, &parts[0][0], N, M);
}

// Signed decimal value: leading spaces and one sign accepted, stops at the first
// non-digit; wraps like two's complement on overflow.
int64_t Satoi64(const char* text);

// Copies at most size - 1 bytes of len bytes from src into out and terminates it
// (nothing when size is 0); returns the bytes copied.
size_t SStrCopyCut(char* out, size_t size, const char* src, size_t len);
