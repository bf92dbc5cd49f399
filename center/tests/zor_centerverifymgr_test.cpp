// Verification pictures as the center's tick makes them: one on the first tick and then every
// interval (an interval below 1 refused), each a 4114-byte message of four drawn characters to
// every world; seeded, the picture is always the same; a picture missing a character is not sent.
// The renderer's own rules: its generator, upright glyphs for angles out of range, result codes.
#include "center/zor_centerverifymgr.h"

#include <filesystem>

#include "center/tests/zor_centerrig.h"
#include "center/zor_freetypefont.h"
#include "center/zor_verificationcode.h"
#include "runtime/zor_crc.h"

namespace {

using centertest::Bytes;

// Runs the real verify manager on the center rig with one font on disk. SetUp must copy the font
// before Init, because Init loads it, and the font count of 1 fails if a font is left over from an
// earlier test. Tests then drive the clock by hand through Tick, which also collects what went
// out. The manager and the renderer are singletons shared between tests, so TearDown unloads the
// manager.
class VerifyTest : public centertest::CenterRig {
protected:
    void SetUp() override {
        std::filesystem::create_directories("./fonts");
        // Without an overwrite option copy_file throws when the target exists, so each test has to
        // start in a directory without ./fonts/verify.ttf.
        std::filesystem::copy_file(std::string(ZOR_SOURCE_DIR) + "/sample/fonts/verify.ttf",
                                   "./fonts/verify.ttf");
        CenterRig::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure has
        // to be checked here before going on.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Mgr().Init());
        EXPECT_EQ(SVerificationCode::Instance().GetFontNum(), 1u) << NewLog();
        Calls();
    }
    void TearDown() override {
        Mgr().Unit();
        CenterRig::TearDown();
    }
    static SCenterVerifyMgr& Mgr() { return *SGetCenterVerifyMgr(); }
    // The pictures sent to world 1 by the next ticks.
    std::vector<Bytes> Tick(uint32_t times = 1) {
        // Messages are read once after all ticks, so an empty result covers each of them.
        for (uint32_t i = 0; i < times; ++i) Mgr().TimeTrigger1FPS();
        std::vector<Bytes> raw, pictures;
        // The comma expression fills raw first and then yields raw itself as the range; the return
        // value of Calls is dropped.
        for (const auto& m : (Calls(&raw), raw))
            if (m.size() >= 2 && m[0] == SCenterVerifyMgr::kWorldModule) pictures.push_back(m);
        return pictures;
    }
};

TEST_F(VerifyTest, APictureOnTheFirstTickAndEveryIntervalAfter) {
    EXPECT_EQ(Tick().size(), 3u) << "one to each world";
    EXPECT_TRUE(Tick(59).empty());
    EXPECT_EQ(Tick().size(), 3u) << "tick 60";
    Run("CVerifyMgr:ModIntervalTimes(0) CVerifyMgr:ModIntervalTimes(-5)");
    EXPECT_EQ(Mgr().GetInterval(), 60u) << "an interval below 1 would divide by 0";
    Run("CVerifyMgr:ModIntervalTimes(30)");
    // Counting from 0, the calls so far were ticks 0 to 60. Tick 90 is both a multiple of 30 and
    // 30 ticks after the last picture.
    EXPECT_TRUE(Tick(29).empty()) << "ticks 61..89";
    EXPECT_EQ(Tick().size(), 3u) << "tick 90";
}

TEST_F(VerifyTest, ASeededPictureIsAlwaysTheSame) {
    core.RandSeed() = 7;
    FntSetSeed(42);
    const auto pictures = Tick();
    ASSERT_EQ(pictures.size(), 3u);
    const Bytes& m = pictures[0];
    // 2 header bytes, 128 * 32 = 4096 grey bytes and four 4-byte codes make 4114, so the codes
    // start at 4098.
    ASSERT_EQ(m.size(), SCenterVerifyMgr::kMsgLen);
    EXPECT_EQ(m[1], 0);
    // Every character code is one of the table's letters, and each cell carries ink.
    for (uint32_t i = 0; i < 4; ++i) {
        uint32_t code = 0;
        std::memcpy(&code, &m[4098 + 4 * i], 4);
        EXPECT_GE(code, uint32_t('A')) << i;
        EXPECT_LE(code, uint32_t('Z')) << i;
        uint32_t dark = 0;
        // Cells lie side by side in rows of 128 bytes: row 2, column 3 of cell 1 is byte 2 + 256 +
        // 32 + 3 = 293.
        for (uint32_t r = 0; r < 32; ++r)
            for (uint32_t c = 0; c < 32; ++c) dark += m[2 + r * 128 + 32 * i + c] < 128 ? 1 : 0;
        EXPECT_GT(dark, 60u) << "cell " << i;
    }
    core.RandSeed() = 7;
    FntSetSeed(42);
    EXPECT_EQ(Tick(60).at(0), m) << "the same seeds draw the same picture";
    // The comparison above proves repeatability within one run; the fixed checksum also catches a
    // drawing that changed between builds.
    EXPECT_EQ(SToCrc32(m.data(), int(m.size())), 1590850332u)
        << "golden: update when the font or FreeType changes";
}

TEST_F(VerifyTest, WithoutTheFontNoPictureGoesOut) {
    Mgr().Unit();
    std::filesystem::remove("./fonts/verify.ttf");
    // Init succeeds even without the font, so the failure shows in the log and in the missing
    // pictures.
    ASSERT_TRUE(Mgr().Init());
    EXPECT_TRUE(Logged("AddFont Failed,ErrorCode:2"));
    EXPECT_TRUE(Tick().empty()) << "a picture without its characters could not be answered";
}

TEST(VerificationCode, TheGeneratorAndTheResultCodes) {
    FntSetSeed(42);
    EXPECT_EQ(FntRandom(0), 0u);
    const uint32_t first = FntRandom(32768);
    // For seed 42 this is 11519557 >> 16 = 175. It also proves that FntRandom(0) did not advance
    // the generator.
    EXPECT_EQ(first, ((42u * 214013u + 2531011u) >> 16) & 0x7FFF);
    SVerificationCode& r = SVerificationCode::Instance();
    uint8_t picture[4096];
    const uint16_t text[4] = {'A', 'B', 'C', 'D'};
    STextureFont descs[4] = {};
    const struct {
        uint8_t* buffer;
        const uint16_t* text;
        uint32_t length;
        STextureFont* descs;
        uint32_t count;
        int32_t result;
    } cases[] = {
        {nullptr, text, 4, descs, 4, SVerificationCode::kNoBuffer},
        {picture, nullptr, 4, descs, 4, SVerificationCode::kNoText},
        {picture, text, 0, descs, 4, SVerificationCode::kEmptyText},
        {picture, text, 4, nullptr, 4, SVerificationCode::kNoDescs},
        {picture, text, 4, descs, 3, SVerificationCode::kFewDescs},
        {picture, text, 9, descs, 4, 0},
    };
    // Each row but the last breaks one argument. The last passes with length 9 and 4 descriptors,
    // so the length is cut before the descriptor check.
    for (const auto& c : cases)
        EXPECT_EQ(r.GetTextBmp(c.buffer, 4096, 15, c.text, c.length, 0, 0, 0, c.descs, c.count), c.result);
    uint32_t index = 0;
    EXPECT_EQ(r.AddFont(nullptr, index), SVerificationCode::kNoPath);
    uint32_t out[4] = {};
    const uint8_t grey[4] = {1, 2, 3, 4};
    EXPECT_EQ(r.ConvertBmpImage(grey, 2, 2, out, 3), SVerificationCode::kSmallDestination);
    EXPECT_EQ(r.ConvertBmpImage(grey, 2, 2, out, 4), 0);
    // The source rows are {1, 2} and {3, 4}; the first output pixel comes from the 3, repeated in
    // the three low bytes under an opaque top byte.
    EXPECT_EQ(out[0], 0xFF030303u) << "the bottom row comes first in the source";
}

}  // namespace
