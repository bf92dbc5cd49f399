// LZMA over the SDK's encoder and decoder: the one-call block entry points
// LzmaCompress/LzmaUncompress and the .lzma file command (encode or decode a whole file).
// Every function keeps its state on the heap for the one call and may run on any thread.
#pragma once

#include <cstddef>

// The SDK's five property bytes: lc/lp/pb and the little-endian dictionary size.
constexpr size_t kLzmaPropsSize = 5;
// The .lzma file header: the property bytes and the uncompressed size as 64-bit little endian.
constexpr size_t kLzmaFileHeaderSize = kLzmaPropsSize + 8;

// Encodes srcLen bytes into dest (capacity *destLen) as a raw stream without end marker and
// its property bytes into outProps (capacity *outPropsSize). A negative or zero lc, lp, pb, fb,
// level or dictSize takes the SDK's default. Returns the SDK's result code, 0 (SZ_OK) on success.
int LzmaCompress(unsigned char* dest, size_t* destLen, const unsigned char* src, size_t srcLen,
                 unsigned char* outProps, size_t* outPropsSize, int level, unsigned dictSize, int lc, int lp,
                 int pb, int fb, int numThreads);

// Decodes a stream without end marker into exactly *destLen bytes (or fewer when the stream
// ends with a marker). *srcLen enters as the input length and leaves as the bytes consumed.
// Returns 0 on success, the SDK's error code otherwise (input running short included).
int LzmaUncompress(unsigned char* dest, size_t* destLen, const unsigned char* src, size_t* srcLen,
                   const unsigned char* props, size_t propsSize);

// The file command: argv[0] "e"/"E" encodes or "d"/"D" decodes the file argv[1] into the
// file argv[2]. True on success.
bool LzmaExc(int argc, const char* const* argv);
bool SExcLzmaCmd(int argc, const char* const* argv);
