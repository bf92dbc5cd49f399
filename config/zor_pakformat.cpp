#include "config/zor_pakformat.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/zor_bytecodec.h"

namespace {

constexpr uint32_t kTableWords = 1280;
constexpr uint32_t kRoundsTable = 4 * 256;

constexpr uint32_t kHashSeedA = 0x5F3759DF;
constexpr uint32_t kHashSeedB = 0xC0DEC0DE;
constexpr uint32_t kHashMultiplier = 33;
constexpr uint32_t kHashAddend = 7;

constexpr uint32_t kRoundSeed = 0x9E3779B9;
constexpr uint32_t kRoundMultiplier = 9;
constexpr uint32_t kRoundAddend = 11;
constexpr uint32_t kKeyMixConstant = 0x2E5BF271;
constexpr uint32_t kSymmetricConstant = 0xA5C3E187;

// The crypt table: five sub-tables of 256 words from a fixed 32-bit mixing sequence.
constexpr std::array<uint32_t, kTableWords> MakeCryptTable() {
    std::array<uint32_t, kTableWords> t{};
    uint32_t s = 0x2C1B3C6D;
    for (uint32_t i = 0; i < kTableWords; ++i) {
        s += 0x6D2B79F5;
        uint32_t z = s;
        z = (z ^ (z >> 15)) * (z | 1);
        z ^= z + (z ^ (z >> 7)) * (z | 61);
        t[i] = z ^ (z >> 14);
    }
    return t;
}
constexpr std::array<uint32_t, kTableWords> kCrypt = MakeCryptTable();

inline uint32_t MixKey(uint32_t k) {
    return ((~k << 21) + kKeyMixConstant) | (k >> 11);
}

inline uint32_t Upper(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? c - 32u : c;
}

// Runs the rounds over `words` words starting with key k; returns false early when
// `accept` rejects a plain word (used by the key trials).
template <typename Accept>
bool UnscrambleWords(const uint32_t* in, uint32_t* out, size_t words, uint32_t k, Accept accept) {
    uint32_t r = kRoundSeed;
    for (size_t i = 0; i < words; ++i) {
        r += kCrypt[kRoundsTable + (k & 0xFF)];
        uint32_t w = in[i] ^ (k + r);
        if (!accept(i, w)) return false;
        out[i] = w;
        k = MixKey(k);
        r = w + r * kRoundMultiplier + kRoundAddend;
    }
    return true;
}

// Tries each word of the rounds table as the first round's table word; `check` then
// unscrambles the candidate. Returns the accepted key or 0.
template <typename Check>
uint32_t TryKeys(uint32_t stored0, uint32_t plain0, Check check) {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t k = (stored0 ^ plain0) - kRoundSeed - kCrypt[kRoundsTable + i];
        if ((k & 0xFF) != i) continue;
        if (check(k)) return k;
    }
    return 0;
}

}  // namespace

uint32_t SPakHashString(const char* text, uint32_t type) {
    uint32_t a = kHashSeedA, b = kHashSeedB;
    const uint32_t* sub = &kCrypt[(type & 3) * 256];
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        uint32_t c = Upper(*p);
        a = sub[c] ^ (a + b);
        b = c + a + b * kHashMultiplier + kHashAddend;
    }
    return a;
}

uint32_t SPakHashTableKey() {
    static const uint32_t key = SPakHashString("(zpk hash table)", kPakHashKey);
    return key;
}

uint32_t SPakBlockTableKey() {
    static const uint32_t key = SPakHashString("(zpk block table)", kPakHashKey);
    return key;
}

void SPakScramble(void* data, size_t bytes, uint32_t k) {
    uint32_t* p = static_cast<uint32_t*>(data);
    size_t words = bytes / 4;
    uint32_t r = kRoundSeed;
    for (size_t i = 0; i < words; ++i) {
        r += kCrypt[kRoundsTable + (k & 0xFF)];
        uint32_t w = p[i];
        p[i] = w ^ (k + r);
        k = MixKey(k);
        r = w + r * kRoundMultiplier + kRoundAddend;
    }
}

void SPakUnscramble(void* data, size_t bytes, uint32_t k) {
    uint32_t* p = static_cast<uint32_t*>(data);
    UnscrambleWords(p, p, bytes / 4, k, [](size_t, uint32_t) { return true; });
}

namespace {

// One chain of rounds over a sector, advanced a word at a time.
struct SRoundLane {
    uint32_t* words;
    uint32_t k;
    uint32_t r;

    void Step(size_t i) {
        r += kCrypt[kRoundsTable + (k & 0xFF)];
        const uint32_t plain = words[i] ^ (k + r);
        words[i] = plain;
        k = MixKey(k);
        r = plain + r * kRoundMultiplier + kRoundAddend;
    }
};

}  // namespace

void SPakUnscrambleSectors(void* data, size_t bytes, uint32_t sectorSize, uint32_t firstKey) {
    constexpr size_t kLanes = 4;
    constexpr size_t kSkew = 24;  // words between lanes, so that no two touch the same low address bits
    uint8_t* p = static_cast<uint8_t*>(data);
    const size_t words = sectorSize / 4;
    size_t done = 0;
    uint32_t key = firstKey;
    // Each sector is its own chain of rounds; four whole sectors side by side keep the
    // processor busy while each chain waits on its previous word.
    if (sectorSize % 4 == 0 && words > kLanes * kSkew) {
        for (; bytes - done >= kLanes * sectorSize; done += kLanes * sectorSize, key += kLanes) {
            SRoundLane lane[kLanes];
            for (size_t l = 0; l < kLanes; ++l)
                lane[l] = {reinterpret_cast<uint32_t*>(p + done + l * sectorSize), key + uint32_t(l),
                           kRoundSeed};
            for (size_t s = 0; s < (kLanes - 1) * kSkew; ++s)
                for (size_t l = 0; l * kSkew <= s; ++l) lane[l].Step(s - l * kSkew);
            for (size_t s = (kLanes - 1) * kSkew; s < words; ++s) {
                lane[0].Step(s);
                lane[1].Step(s - kSkew);
                lane[2].Step(s - 2 * kSkew);
                lane[3].Step(s - 3 * kSkew);
            }
            for (size_t s = words; s < words + (kLanes - 1) * kSkew; ++s)
                for (size_t l = 1; l < kLanes; ++l)
                    if (s - l * kSkew < words) lane[l].Step(s - l * kSkew);
        }
    }
    for (; done < bytes; done += sectorSize, ++key)
        SPakUnscramble(p + done, std::min<size_t>(sectorSize, bytes - done), key);
}

void SPakScrambleSymmetric(void* data, size_t bytes) {
    size_t words = bytes / 4;
    if (words & 1) {
        const uint32_t w = SByteReader(data, bytes).At<uint32_t>(0);
        SByteWriter(data, bytes).PutAt<uint32_t>(0, w ^ kSymmetricConstant);
    }
}

uint32_t SPakInnerDetectFileSeed(const uint32_t* stored, uint32_t firstPlain, uint32_t secondMax) {
    return TryKeys(stored[0], firstPlain, [&](uint32_t k) {
        uint32_t plain[2];
        return UnscrambleWords(stored, plain, 2, k, [&](size_t i, uint32_t w) {
            return i == 0 || (w >= firstPlain && w <= secondMax);
        });
    });
}

uint32_t SPakInnerDetectFileSeed2(const uint32_t* stored, const uint32_t* plain, uint32_t count) {
    if (count < 2 || count > 16) return 0;
    return TryKeys(stored[0], plain[0], [&](uint32_t k) {
        uint32_t out[16];
        return UnscrambleWords(stored, out, count, k, [&](size_t i, uint32_t w) { return w == plain[i]; });
    });
}
