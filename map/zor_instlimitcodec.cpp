#include "map/zor_instlimitcodec.h"

#include <immintrin.h>

#include <bit>
#include <cstring>

#include "runtime/zor_bytecodec.h"

namespace {

using SRecord = SInstLimitCodec::SRecord;
constexpr int32_t kRecordSize = SPlayerInstanceChoicer::kRecordSize;
constexpr int32_t kRecordSizeV1 = SPlayerInstanceChoicer::kRecordSizeV1;

// A saved record of size bytes: u16 template, u8 level, u16 entry count and (version 2)
// u16 completion count.
SRecord ReadRecord(const uint8_t* at, int32_t size) {
    SByteReader in(at, size_t(size));
    const uint32_t templateId = in.U16();
    const int32_t level = in.U8();
    const int32_t enter = in.U16();
    return {{templateId, level}, {enter, size == kRecordSize ? int32_t(in.U16()) : 0}};
}

void WriteRecord(uint8_t* at, const SRecord& record) {
    SByteWriter(at, size_t(kRecordSize))
        .U16(uint16_t(record.key.templateId))
        .U8(uint8_t(record.key.level))
        .U16(uint16_t(record.rec.enterCnt))
        .U16(uint16_t(record.rec.cmpCnt));
}

// The order of a saved record's key: its first three bytes (template low, template high, level)
// read big-endian. Keys read from a saved record order so exactly as SKeyLess orders them, since
// their other stored bytes are 0.
uint32_t SavedOrder(const uint8_t* at) {
    SNetByteReader in(at, 3);
    const uint32_t high = in.U16();
    return high << 8 | in.U8();
}

// Widens n saved records of size bytes into out, dropping records without counts (a new key with
// no counts changes nothing); each kept key's order must be least or more and above the one
// before. The number of records kept, or -1 when a key breaks the order.
template <int32_t size>
int32_t DecodeRecords(const uint8_t* at, int32_t n, SRecord* out, uint32_t least) {
    SRecord* kept = out;
    for (const uint8_t* end = at + size * n; at < end; at += size) {
        const SRecord record = ReadRecord(at, size);
        if ((record.rec.enterCnt | record.rec.cmpCnt) == 0) continue;
        const uint32_t order = SavedOrder(at);
        if (order < least) return -1;
        least = order + 1;
        *kept++ = record;
    }
    return int32_t(kept - out);
}

// AVX2 widens and narrows records several at a time where the processor has it; the loops above
// and WriteRecord do the same work one field at a time elsewhere.
bool HasWideShuffle() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

constexpr char kZ = char(0x80);  // a shuffle index that yields a 0 byte

// The shuffle that widens the 7-byte record at byte o of a vector into an SRecord.
__attribute__((target("avx2"))) __m128i WidenMask(char o) {
    return _mm_setr_epi8(o, char(o + 1), kZ, kZ, char(o + 2), kZ, kZ, kZ, char(o + 3), char(o + 4), kZ, kZ,
                         char(o + 5), char(o + 6), kZ, kZ);
}

// The shuffle that gathers the key orders (SavedOrder) of the records at bytes o and o + 7 of a
// vector into lanes 0 and 1, and their four count bytes into lanes 2 and 3.
__attribute__((target("avx2"))) __m128i KeyCountMask(char o) {
    return _mm_setr_epi8(char(o + 2), char(o + 1), o, kZ, char(o + 9), char(o + 8), char(o + 7), kZ,
                         char(o + 3), char(o + 4), char(o + 5), char(o + 6), char(o + 10), char(o + 11),
                         char(o + 12), char(o + 13));
}

// The 16 bytes at at in both halves of a vector.
__attribute__((target("avx2"))) __m256i Both(const uint8_t* at) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}

// Widens the version 2 records at at into out eight at a time while every record of a block has
// a count and its key order is least or more and above the one before: the number of records
// widened (a multiple of eight, at most n), with least moved past the last of them. The block
// that fails, and what follows, is left to DecodeRecords. Reads only the 7 * n bytes at at.
__attribute__((target("avx2"))) int32_t WidenBlocks(const uint8_t* at, int32_t n, SRecord* out,
                                                    uint32_t& least) {
    static_assert(sizeof(SRecord) == sizeof(__m128i));
    constexpr int32_t kBlock = 8;
    // A half holds records at bytes 0 and 7 (a vector loaded at a record) or 2 and 9 (loaded
    // 12 bytes on, two records later).
    const __m256i widen0 = _mm256_setr_m128i(WidenMask(0), WidenMask(7));
    const __m256i widen2 = _mm256_setr_m128i(WidenMask(2), WidenMask(9));
    const __m256i keys0 = _mm256_broadcastsi128_si256(KeyCountMask(0));
    const __m256i keys2 = _mm256_broadcastsi128_si256(KeyCountMask(2));
    const __m256i rotate = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
    // Orders are at most 24 bits, so the signed lane compare orders them; lane 0 of last holds
    // the order the next key must be above.
    __m256i last = _mm256_set1_epi32(int32_t(least) - 1);
    int32_t done = 0;
    for (; done + kBlock <= n; done += kBlock, at += kBlock * kRecordSize, out += kBlock) {
        const __m256i a = Both(at), b = Both(at + 12), c = Both(at + 28),
                      d = Both(at + 40);  // records 0-1, 2-3, 4-5, 6-7
        const __m256i ka = _mm256_shuffle_epi8(_mm256_blend_epi32(a, c, 0xf0), keys0);
        const __m256i kb = _mm256_shuffle_epi8(_mm256_blend_epi32(b, d, 0xf0), keys2);
        const __m256i keys = _mm256_unpacklo_epi64(ka, kb);  // the orders of records 0..7
        const __m256i counts = _mm256_unpackhi_epi64(ka, kb);
        const __m256i rotated = _mm256_permutevar8x32_epi32(keys, rotate);  // record 7, then 0..6
        const __m256i prev = _mm256_blend_epi32(rotated, last, 0x01);
        const __m256i ok = _mm256_andnot_si256(_mm256_cmpeq_epi32(counts, _mm256_setzero_si256()),
                                               _mm256_cmpgt_epi32(keys, prev));
        if (_mm256_movemask_epi8(ok) != -1) break;
        last = rotated;
        __m256i* to = reinterpret_cast<__m256i*>(out);
        _mm256_storeu_si256(to, _mm256_shuffle_epi8(a, widen0));
        _mm256_storeu_si256(to + 1, _mm256_shuffle_epi8(b, widen2));
        _mm256_storeu_si256(to + 2, _mm256_shuffle_epi8(c, widen0));
        _mm256_storeu_si256(to + 3, _mm256_shuffle_epi8(d, widen2));
    }
    least = uint32_t(_mm256_cvtsi256_si32(last) + 1);
    return done;
}

// Narrows two records into the 14 bytes at at, written as 16 whose last two are 0.
__attribute__((target("avx2"))) void NarrowPair(const SRecord* records, uint8_t* at) {
    const __m128i first = _mm_setr_epi8(0, 1, 4, 8, 9, 12, 13, kZ, kZ, kZ, kZ, kZ, kZ, kZ, kZ, kZ);
    const __m128i second = _mm_setr_epi8(kZ, kZ, kZ, kZ, kZ, kZ, kZ, 0, 1, 4, 8, 9, 12, 13, kZ, kZ);
    const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(records));
    const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(records + 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
                     _mm_or_si128(_mm_shuffle_epi8(r0, first), _mm_shuffle_epi8(r1, second)));
}

// Narrows records into version 2 records at at, four at a time while at least one record
// follows (it overwrites the two bytes a pair writes past its end): the number narrowed, the
// rest left to the caller.
__attribute__((target("avx2"))) int32_t NarrowRecords(const SRecord* records, int32_t count, uint8_t* at) {
    int32_t done = 0;
    for (; done + 4 < count; done += 4, at += 4 * kRecordSize) {
        NarrowPair(records + done, at);
        NarrowPair(records + done + 2, at + 2 * kRecordSize);
    }
    return done;
}

}  // namespace

SRecord SInstLimitCodec::Read(const uint8_t* at, int32_t size) {
    return ReadRecord(at, size);
}

int32_t SInstLimitCodec::DecodeSorted(const uint8_t* at, int32_t n, int32_t size, SRecord* out) {
    uint32_t least = 0;
    if (size != kRecordSize) return DecodeRecords<kRecordSizeV1>(at, n, out, least);
    const int32_t widened = HasWideShuffle() ? WidenBlocks(at, n, out, least) : 0;
    const int32_t kept =
        DecodeRecords<kRecordSize>(at + kRecordSize * widened, n - widened, out + widened, least);
    return kept >= 0 ? kept + widened : -1;
}

void SInstLimitCodec::Encode(const SRecord* records, int32_t count, uint8_t* at) {
    if (count <= 0) return;
    for (int32_t i = HasWideShuffle() ? NarrowRecords(records, count, at) : 0; i < count; ++i)
        WriteRecord(at + kRecordSize * i, records[i]);
}
