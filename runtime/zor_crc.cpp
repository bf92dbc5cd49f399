/*
 * Computes CRC-16 and CRC-32 from tables built at compile time, so nothing has to be set up before
 * the first call. A CRC-32 runs as Init, any number of Updates and then Finish; the data may be
 * cut anywhere, because the context carries the bare register and only Finish inverts it. SToCrc32
 * drives that sequence over one block and SGetFileCrc over a file in chunks.
 */
#include "runtime/zor_crc.h"

#include <array>

#include "runtime/zor_bytecodec.h"
#include "runtime/zor_file.h"

namespace {

// Table of a reflected CRC: entry i is i shifted out bit by bit through the polynomial.
template <typename T>
constexpr std::array<T, 256> ReflectedTable(T poly) {
    std::array<T, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        T r = static_cast<T>(i);
        // The low bit leaves first. Entry 128 shifts down to 1 in seven steps, and the eighth
        // turns it into poly itself.
        for (int bit = 0; bit < 8; ++bit) r = static_cast<T>((r & 1) ? (r >> 1) ^ poly : r >> 1);
        table[i] = r;
    }
    return table;
}

// Slicing tables of CRC-32: entry k of byte i is the register after byte i is followed by k
// zero bytes, so eight bytes are folded in with eight independent lookups.
constexpr std::array<std::array<uint32_t, 256>, 8> SlicingTables(uint32_t poly) {
    std::array<std::array<uint32_t, 256>, 8> t{};
    t[0] = ReflectedTable<uint32_t>(poly);
    for (int k = 1; k < 8; ++k) {
        // Following with a zero byte is an ordinary table step with no data mixed in, so each
        // table comes from the one before it.
        for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    }
    return t;
}

constexpr std::array<uint16_t, 256> crc16_table = ReflectedTable<uint16_t>(0x8408);
constexpr std::array<std::array<uint32_t, 256>, 8> crc32_tables = SlicingTables(0xEDB88320u);
constexpr const std::array<uint32_t, 256>& crc32_table = crc32_tables[0];
static_assert(crc16_table[1] == 0x1189);
static_assert(crc32_table[1] == 0x77073096u && crc32_table[255] == 0x2D02EF8Du);

constexpr int kFileChunk = 1023;

}  // namespace

uint16_t SCrc16Compute(const unsigned char* data, int len, uint16_t start) {
    if (len < 1 || data == nullptr) return start;
    // Results are handed out inverted, so inverting start restores the register: 0 gives the
    // initial 0xFFFF, and an earlier result gives the register it was made from.
    uint16_t reg = static_cast<uint16_t>(~start);
    for (int i = 0; i < len; ++i)
        reg = static_cast<uint16_t>((reg >> 8) ^ crc16_table[(reg ^ data[i]) & 0xFF]);
    return static_cast<uint16_t>(~reg);
}

uint16_t SToCrc16(const unsigned char* data, int len) {
    return SCrc16Compute(data, len, 0);
}

void SCRC32_Init(SCRC32_CONTEX* context) {
    context->crc = 0xFFFFFFFFu;
}

void SCRC32_Update(SCRC32_CONTEX* context, const unsigned char* data, int len) {
    if (len <= 0 || data == nullptr) return;
    uint32_t reg = context->crc;
    const auto& t = crc32_tables;
    // Eight bytes at a time as two little-endian words, whatever the host order.
    SByteReader in(data, size_t(len));
    // data and len move along with the reader, which leaves the last 0 to 7 bytes to the plain
    // loop below.
    for (; in.Left() >= 8; len -= 8, data += 8) {
        // The register covers four bytes, so it is mixed into the first word alone. The earliest
        // byte goes through t[7] because seven more follow it in the group, and the last through
        // t[0].
        uint32_t lo = in.U32() ^ reg, hi = in.U32();
        reg = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
              t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    }
    for (int i = 0; i < len; ++i) reg = (reg >> 8) ^ crc32_table[(reg ^ data[i]) & 0xFF];
    context->crc = reg;
}

void SCRC32_Finish(SCRC32_CONTEX* context, unsigned int* out) {
    *out = ~context->crc;
}

unsigned int SToCrc32(const unsigned char* data, int len) {
    SCRC32_CONTEX c;
    SCRC32_Init(&c);
    SCRC32_Update(&c, data, len);
    unsigned int out;
    SCRC32_Finish(&c, &out);
    return out;
}

int SGetFileCrc(const char* path, unsigned int& crc) {
    crc = 0;
    int32_t fd = SFileOpen(path, 0);
    if (fd < 0) return 0;
    int64_t length = SFileGetFileLength(fd);
    int result = 0;
    // An empty file needs no reading: crc is already 0, which is also what Init followed directly
    // by Finish gives.
    if (length == 0) {
        result = 1;
    } else if (length > 0) {
        SCRC32_CONTEX c;
        SCRC32_Init(&c);
        int64_t fed = 0;
        unsigned char chunk[kFileChunk];
        uint32_t got = 0;
        while (SFileRead(fd, chunk, sizeof(chunk), &got)) {
            SCRC32_Update(&c, chunk, static_cast<int>(got));
            fed += got;
        }
        // The end of the loop does not tell a finished file from a failed read, but the byte count
        // does. A file that yields more or fewer bytes than the length taken at the start fails as
        // well.
        if (fed == length) {
            SCRC32_Finish(&c, &crc);
            result = 1;
        }
    }
    SFileClose(fd);
    return result;
}
