/*
 * Computes an MD5 digest piece by piece: SMD5_Init sets the state, SMD5_Update may be called
 * repeatedly, and SMD5_Finish pads, appends the length and writes the digest. Full 64-byte blocks
 * go straight from the input through md5_process, while a remainder waits in the context's buffer,
 * whose fill is the low six bits of the byte count. Finishing advances the context by the padding,
 * so another message needs a new SMD5_Init.
 */
#include "runtime/zor_md5.h"

#include <cstring>

#include "runtime/zor_bytecodec.h"
#include "runtime/zor_strutil.h"

namespace {

uint32_t Rotl(uint32_t v, int s) {
    // s must lie in 1 to 31, since a shift by 32 is undefined; kShift holds 4 to 23.
    return (v << s) | (v >> (32 - s));
}

// Per-step additive constants: floor(abs(sin(i + 1)) * 2^32).
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Left rotations of each round, four per round repeated over its sixteen steps.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The block transform over one 64-byte block.
void md5_process(uint32_t state[4], const unsigned char block[64]) {
    uint32_t x[16];
    SByteReader words(block, 64);
    for (int i = 0; i < 16; ++i) x[i] = words.U32();
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        int round = i / 16;
        uint32_t f;
        int k;
        // Each round visits the sixteen words in its own order: round 1 begins 1, 6, 11, 0, round
        // 2 begins 5, 8, 11, 14 and round 3 begins 0, 7, 14, 5.
        switch (round) {
            case 0:
                f = (b & c) | (~b & d);
                k = i;
                break;
            case 1:
                f = (d & b) | (~d & c);
                k = (5 * i + 1) % 16;
                break;
            case 2:
                f = b ^ c ^ d;
                k = (3 * i + 5) % 16;
                break;
            default:
                f = c ^ (b | ~d);
                k = (7 * i) % 16;
                break;
        }
        // Computed before the variables move along, as it needs the old a and b. The sums wrap
        // modulo 2^32, as MD5 requires.
        uint32_t next = b + Rotl(a + f + kSine[i] + x[k], kShift[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

void SMD5_Init(SMD5_CONTEX* ctx) {
    ctx->total[0] = ctx->total[1] = 0;
    ctx->state[0] = 0x67452301;
    ctx->state[1] = 0xEFCDAB89;
    ctx->state[2] = 0x98BADCFE;
    ctx->state[3] = 0x10325476;
}

void SMD5_Update(SMD5_CONTEX* ctx, const unsigned char* data, int len) {
    if (len <= 0 || data == nullptr) return;
    uint32_t fill = ctx->total[0] & 63;
    uint32_t n = static_cast<uint32_t>(len);
    ctx->total[0] += n;
    // The low word has wrapped exactly when it ends up below the amount added.
    if (ctx->total[0] < n) ++ctx->total[1];

    if (fill > 0) {
        // With fill 10 and len 100, 54 bytes complete the buffered block and the other 46 end up
        // in the emptied buffer.
        uint32_t take = 64 - fill;
        if (n < take) {
            memcpy(ctx->buffer + fill, data, n);
            return;
        }
        memcpy(ctx->buffer + fill, data, take);
        md5_process(ctx->state, ctx->buffer);
        data += take;
        n -= take;
    }
    for (; n >= 64; data += 64, n -= 64) md5_process(ctx->state, data);
    if (n > 0) memcpy(ctx->buffer, data, n);
}

void SMD5_Finish(SMD5_CONTEX* ctx, unsigned char digest[16]) {
    unsigned char lengthBits[8];
    // The bit count is taken before the padding, because the SMD5_Update calls below advance
    // total. The top three bits of the low word move into high.
    uint32_t low = ctx->total[0] << 3;
    uint32_t high = (ctx->total[1] << 3) | (ctx->total[0] >> 29);
    SByteWriter(lengthBits, sizeof lengthBits).U32(low).U32(high);

    static const unsigned char kPadding[64] = {0x80};
    uint32_t fill = ctx->total[0] & 63;
    // Pads to 56 modulo 64, leaving 8 bytes for the length: fill 55 takes 1 byte, fill 56 takes
    // 64. The length then completes a block, so nothing is left in the buffer when state is read.
    uint32_t pad = fill < 56 ? 56 - fill : 120 - fill;
    SMD5_Update(ctx, kPadding, static_cast<int>(pad));
    SMD5_Update(ctx, lengthBits, 8);
    SByteWriter out(digest, 16);
    for (int i = 0; i < 4; ++i) out.U32(ctx->state[i]);
}

void SToMD5String(const unsigned char* data, int len, char* out, int outSize) {
    if (out == nullptr || outSize <= 32) return;
    SMD5_CONTEX ctx;
    SMD5_Init(&ctx);
    // Null data or len <= 0 feeds nothing, and the text is then the digest of the empty message.
    SMD5_Update(&ctx, data, len);
    unsigned char digest[16];
    SMD5_Finish(&ctx, digest);
    SStrHex(digest, out, 16);
}
