// SPIPEHANDLE: an anonymous pipe, read end and write end. The caller owns the handle;
// one thread reads and one thread writes at a time.
#pragma once

#include <cstdint>

struct SPIPEHANDLE {
    int32_t readFd = -1;
    int32_t writeFd = -1;
};

// Both descriptors are -1 first; true when the pipe exists.
bool SPipeCreate(SPIPEHANDLE& h);
// One read / write call: true with the byte count when at least one byte moved; false with
// count 0 at end of file, on an error, or for an invalid argument.
bool SPipeRead(SPIPEHANDLE& h, void* buf, uint32_t n, uint32_t* got);
bool SPipeWrite(SPIPEHANDLE& h, const void* buf, uint32_t n, uint32_t* put);
// Closes both ends and sets them to -1.
void SPipeClose(SPIPEHANDLE& h);
