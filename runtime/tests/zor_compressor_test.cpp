/*
 * Checks the LZO and LZMA compressors behind one reference-counted interface. The length argument
 * goes in as the output capacity and comes back as the number of bytes produced, so it is set
 * again before each call. Predictable and random data cover input that shrinks and input that
 * grows. Guarded buffers of the exact size turn an access past the end into a crash, which lets
 * the tests on short or damaged input prove more than the return value does.
 */
#include "runtime/zor_compressor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "zor_guarded_buffer.h"

namespace {

constexpr uint32_t kBatch = 15360;

// Repeats a 26-character phrase, raising its letters by 0, 1 or 2 in turn for each run of 977
// bytes. The data compresses well without being one single repeated pattern.
std::vector<unsigned char> Repetitive(size_t n) {
    std::vector<unsigned char> v(n);
    const char* words = "world center batch record ";
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(words[i % 26] + (i / 977) % 3);
    return v;
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated; other seeds give
// other streams.
std::vector<unsigned char> Noise(size_t n, unsigned seed = 7) {
    std::mt19937 rng(seed);
    std::vector<unsigned char> v(n);
    for (auto& b : v) b = static_cast<unsigned char>(rng());
    return v;
}

// Lets a unique_ptr give up its reference through Release, since the compressor destroys itself
// when its count reaches zero and must not be deleted directly.
struct Released {
    void operator()(ICompressor* c) const { c->Release(); }
};
using CompressorPtr = std::unique_ptr<ICompressor, Released>;

// Compresses into a buffer of the worst-case size, so capacity cannot be the cause of a failure,
// then trims the buffer to the length written.
std::vector<unsigned char> LzoPacked(ICompressor* lzo, const std::vector<unsigned char>& plain) {
    std::vector<unsigned char> packed(SLzoCompressBound(static_cast<uint32_t>(plain.size())));
    uint32_t len = static_cast<uint32_t>(packed.size());
    EXPECT_TRUE(lzo->Compress(packed.data(), len, plain.data(), static_cast<uint32_t>(plain.size()), -1));
    packed.resize(len);
    return packed;
}

}  // namespace

// AddRef and Release return the count after the change. The pointer must not be used after the
// Release that returns 0.
TEST(Compressor, ReferenceCountStartsAtOneAndDestroysAtZero) {
    for (auto create : {SCreateMiniLzoCompressor, SCreateLzmaCompressor}) {
        ICompressor* c = create();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetRef(), 1u);
        EXPECT_EQ(c->AddRef(), 2u);
        EXPECT_EQ(c->Release(), 1u);
        EXPECT_EQ(c->Release(), 0u);
    }
}

TEST(LzoCompressor, BatchRoundTripAndOneByteShortOutput) {
    CompressorPtr lzo(SCreateMiniLzoCompressor());
    ASSERT_NE(lzo, nullptr);
    // Random data covers a packed form larger than the plain one, and the empty vector covers a
    // stream that decodes to nothing.
    for (const auto& plain : {Repetitive(kBatch), Noise(kBatch), std::vector<unsigned char>{}}) {
        SCOPED_TRACE(plain.size());
        std::vector<unsigned char> packed = LzoPacked(lzo.get(), plain);
        GuardedBuffer in(packed.data(), packed.size());

        std::vector<unsigned char> out(16384);
        uint32_t outLen = static_cast<uint32_t>(out.size());
        ASSERT_TRUE(lzo->DeCompress(out.data(), outLen, in.data(), static_cast<uint32_t>(in.size())));
        ASSERT_EQ(outLen, plain.size());
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin()));

        // For empty data, size() - 1 would wrap round to a huge unsigned number, and there is no
        // shorter output to try.
        if (plain.empty()) continue;
        GuardedBuffer shortOut(plain.size() - 1);
        uint32_t shortLen = static_cast<uint32_t>(shortOut.size());
        EXPECT_FALSE(lzo->DeCompress(shortOut.data(), shortLen, in.data(), static_cast<uint32_t>(in.size())));
    }
    std::vector<unsigned char> plain = Repetitive(kBatch);
    // Guards the compression itself: a compressor that merely stored its input would pass the
    // round trips above.
    EXPECT_LT(LzoPacked(lzo.get(), plain).size(), plain.size() / 4);
}

// Callers give their real output capacity; a result that does not fit is refused without
// writing past the capacity.
TEST(LzoCompressor, CompressRespectsTheOutputCapacity) {
    CompressorPtr lzo(SCreateMiniLzoCompressor());
    ASSERT_NE(lzo, nullptr);
    std::vector<unsigned char> text = Repetitive(kBatch);
    // The exact packed size is measured first, so that the table can try this capacity and one
    // byte less.
    const uint32_t packedLen = static_cast<uint32_t>(LzoPacked(lzo.get(), text).size());
    std::vector<unsigned char> noise = Noise(kBatch);
    std::vector<unsigned char> big = Repetitive(70000);
    struct Case {
        const std::vector<unsigned char>* plain;
        uint32_t capacity;
        bool fits;
    } cases[] = {
        {&text, packedLen, true},
        {&text, packedLen - 1, false},
        {&noise, kBatch, false},  // incompressible data grows
        {&noise, SLzoCompressBound(kBatch), true},
        {&big, SLzoCompressBound(70000), true},
        {&big, 70000, false},  // beyond the scratch area: only a worst-case output is accepted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.plain->size() << " into " << c.capacity);
        // The buffer ends exactly at the stated capacity, so a write beyond it faults even when
        // the call correctly returns false.
        GuardedBuffer out(c.capacity);
        uint32_t len = c.capacity;
        EXPECT_EQ(c.fits, lzo->Compress(out.data(), len, c.plain->data(),
                                        static_cast<uint32_t>(c.plain->size()), -1));
        if (!c.fits) continue;
        std::vector<unsigned char> back(c.plain->size());
        uint32_t backLen = static_cast<uint32_t>(back.size());
        ASSERT_TRUE(lzo->DeCompress(back.data(), backLen, out.data(), len));
        EXPECT_EQ(back, *c.plain);
    }
}

// Every truncation of a stream is refused, and corrupted streams never read past their input
// or write past the output (both buffers end at an inaccessible page).
TEST(LzoCompressor, DamagedInputIsRefusedWithoutOverrun) {
    CompressorPtr lzo(SCreateMiniLzoCompressor());
    ASSERT_NE(lzo, nullptr);
    std::vector<unsigned char> plain = Repetitive(kBatch);
    std::vector<unsigned char> packed = LzoPacked(lzo.get(), plain);
    GuardedBuffer out(kBatch);
    // Runs from an empty input to one byte short of the whole stream. The guarded copy ends at the
    // cut, so reading on for the lost bytes would fault.
    for (size_t cut = 0; cut < packed.size(); ++cut) {
        GuardedBuffer in(packed.data(), cut);
        uint32_t outLen = kBatch;
        EXPECT_FALSE(lzo->DeCompress(out.data(), outLen, in.data(), static_cast<uint32_t>(cut))) << cut;
    }
    std::mt19937 rng(11);
    for (int round = 0; round < 2000; ++round) {
        std::vector<unsigned char> bad = packed;
        // Flips one to four random bits. The stream may still decode to different data, so success
        // is allowed and just the length is checked.
        for (int flips = 0; flips < 1 + round % 4; ++flips) bad[rng() % bad.size()] ^= 1u << (rng() % 8);
        GuardedBuffer in(bad.data(), bad.size());
        uint32_t outLen = kBatch;
        if (lzo->DeCompress(out.data(), outLen, in.data(), static_cast<uint32_t>(bad.size()))) {
            EXPECT_LE(outLen, kBatch);
        }
    }
    for (unsigned seed = 0; seed < 200; ++seed) {
        std::vector<unsigned char> junk = Noise(512, seed);
        GuardedBuffer in(junk.data(), junk.size());
        uint32_t outLen = kBatch;
        // Either result is acceptable for random input, but the reported length must stay within
        // the capacity even after a failure.
        lzo->DeCompress(out.data(), outLen, in.data(), static_cast<uint32_t>(junk.size()));
        EXPECT_LE(outLen, kBatch);
    }
}

// The packed form starts with five property bytes, followed by the coded data. Decoding needs
// both, and no separate size is passed with them.
TEST(LzmaCompressor, BlockRoundTripWithExactSize) {
    CompressorPtr lzma(SCreateLzmaCompressor());
    ASSERT_NE(lzma, nullptr);
    std::vector<unsigned char> plain = Repetitive(kBatch);
    std::vector<unsigned char> packed(kBatch + 1024);
    uint32_t packedLen = static_cast<uint32_t>(packed.size());
    ASSERT_TRUE(lzma->Compress(packed.data(), packedLen, plain.data(), kBatch, -1));
    ASSERT_GT(packedLen, 5u);
    EXPECT_LT(packedLen, kBatch / 4);
    // Properties: lc 3, lp 0, pb 2, then the 16 MiB dictionary of level 5.
    const unsigned char props[5] = {0x5D, 0x00, 0x00, 0x00, 0x01};
    // The first byte packs the three settings as (pb * 5 + lp) * 9 + lc = (2 * 5 + 0) * 9 + 3 = 93
    // = 0x5D. The other four hold the dictionary size, lowest byte first: 0x01000000 is 16 MiB.
    EXPECT_EQ(0, memcmp(packed.data(), props, 5));

    GuardedBuffer in(packed.data(), packedLen);
    GuardedBuffer out(kBatch);
    uint32_t outLen = kBatch;
    ASSERT_TRUE(lzma->DeCompress(out.data(), outLen, in.data(), packedLen));
    EXPECT_EQ(outLen, kBatch);
    EXPECT_EQ(0, memcmp(out.data(), plain.data(), kBatch));

    // 0 and 4 bytes cut into the properties, 5 leaves them without data, and the last two cut the
    // data itself.
    for (uint32_t cut : {0u, 4u, 5u, packedLen / 2, packedLen - 1}) {
        GuardedBuffer part(packed.data(), cut);
        uint32_t partLen = kBatch;
        EXPECT_FALSE(lzma->DeCompress(out.data(), partLen, part.data(), cut)) << cut;
    }
}

TEST(LzmaCompressor, CompressRefusesAShortCapacity) {
    CompressorPtr lzma(SCreateLzmaCompressor());
    ASSERT_NE(lzma, nullptr);
    std::vector<unsigned char> plain = Noise(4096);
    // The first two capacities cannot hold the properties and 5 leaves no room after them. Random
    // data does not shrink, so 4096 bytes cannot take it together with the properties.
    for (uint32_t capacity : {0u, 4u, 5u, 4096u}) {
        GuardedBuffer out(capacity);
        uint32_t len = capacity;
        EXPECT_FALSE(lzma->Compress(out.data(), len, plain.data(), 4096, -1)) << capacity;
    }
}
