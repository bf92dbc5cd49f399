// MD5 message digest (RFC 1321) over the caller's bytes, and its upper-case text form.
// The context belongs to its caller: safe from any thread.
#pragma once

#include <cstdint>

struct SMD5_CONTEX {
    uint32_t total[2];         // bytes fed, low word first
    uint32_t state[4];         // A, B, C, D
    unsigned char buffer[64];  // partly filled block
};

void SMD5_Init(SMD5_CONTEX* ctx);
// Nothing when len <= 0.
void SMD5_Update(SMD5_CONTEX* ctx, const unsigned char* data, int len);
void SMD5_Finish(SMD5_CONTEX* ctx, unsigned char digest[16]);
// The digest of the block as 32 upper-case hexadecimal digits and a NUL, written only
// when outSize is greater than 32.
void SToMD5String(const unsigned char* data, int len, char* out, int outSize);
