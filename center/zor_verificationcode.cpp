/*
 * Renders short texts as grey pictures and widens such pictures to 32-bit pixels. GetTextBmp
 * paints the noise, picks a few descriptors to shear and move to another font, then has FillBuff
 * darken the picture with each glyph. Descriptors name fonts by the index AddFont gave, so fonts
 * are added before text is drawn. Noise and picks draw on one seed in a fixed order, so an equal
 * seed and equal arguments repeat them.
 */
#include "center/zor_verificationcode.h"

#include <algorithm>
#include <cstring>

#include "center/zor_freetypefont.h"

namespace {

constexpr uint32_t kFirstSeed = 42;
uint32_t g_FntSeed = kFirstSeed;
constexpr int32_t kMaxChanges = 2;
constexpr unsigned char kOneBitPixels = FT_PIXEL_MODE_MONO;

}  // namespace

uint32_t FntRandom(uint32_t n) {
    if (n == 0) return 0;
    // Unsigned arithmetic wraps at 32 bits. From seed 42 the next seed is 11519557, whose upper
    // half is 175, so n = 100 yields 75.
    g_FntSeed = g_FntSeed * 214013u + 2531011u;
    return ((g_FntSeed >> 16) & 0x7FFF) % n;
}

bool FntRandPercent(uint32_t p) {
    // Draws a number even when p is 0 (never true) or at least 100 (always true), so the sequence
    // moves on regardless.
    return FntRandom(100) < p;
}

void FntSetSeed(uint32_t seed) {
    g_FntSeed = seed;
}

SVerificationCode& SVerificationCode::Instance() {
    static SVerificationCode instance;
    return instance;
}

void SCreateVerificationCode(IVerificationCode** out) {
    if (out != nullptr) *out = &SVerificationCode::Instance();
}

int32_t SVerificationCode::AddFont(const char* path, uint32_t& index) {
    if (path == nullptr) return kNoPath;
    auto* font = new SFreeTypeFont(path);
    if (const int32_t result = font->Load(); result != 0) {
        delete font;
        return result;
    }
    // Reached only after a successful load: a font that fails takes no place and leaves index
    // untouched.
    index = uint32_t(m_Fonts.size());
    m_Fonts.push_back(font);
    return 0;
}

void SVerificationCode::DestroyAllFont() {
    while (!m_Fonts.empty()) {
        delete m_Fonts.back();
        m_Fonts.pop_back();
    }
}

int32_t SVerificationCode::GetTextBmp(uint8_t* buffer, uint32_t bufferSize, uint32_t noisePercent,
                                      const uint16_t* text, uint32_t textLen, uint32_t swapFont,
                                      uint32_t changeCount, int32_t shear, STextureFont* descs,
                                      uint32_t descCount) {
    m_Drawn = 0;
    if (buffer == nullptr) return kNoBuffer;
    if (text == nullptr) return kNoText;
    if (textLen == 0) return kEmptyText;
    if (descs == nullptr) return kNoDescs;
    const uint32_t count = std::min(textLen, kChars);
    if (count > descCount) return kFewDescs;
    uint8_t picture[kPixels];
    for (uint8_t& pixel : picture) pixel = FntRandPercent(noisePercent) ? 0 : 255;
    const uint32_t changes = std::min({changeCount, uint32_t(kMaxChanges), descCount});
    for (uint32_t i = 0; i < changes; ++i) {
        // Changes the caller's own array; both picks may fall on the same descriptor.
        STextureFont& d = descs[FntRandom(count)];
        if (FntRandPercent(50))
            d.shearY = shear;
        else
            d.shearX = shear;
        d.fontIndex = swapFont;
    }
    m_Drawn = FillBuff(picture, text, count, descs);
    // Rows run from the bottom, so a buffer of 256 bytes receives the lowest two.
    std::memcpy(buffer, picture, std::min(bufferSize, kPixels));
    return 0;
}

uint32_t SVerificationCode::FillBuff(uint8_t* picture, const uint16_t* text, uint32_t count,
                                     const STextureFont* descs) {
    uint32_t drawn = 0;
    for (uint32_t i = 0; i < std::min(count, kChars); ++i) {
        const STextureFont& d = descs[i];
        if (d.fontIndex >= m_Fonts.size()) continue;
        const FT_Bitmap* glyph = m_Fonts[d.fontIndex]->DrawText(text[i], d.size, d.angle, d.shearX, d.shearY);
        if (glyph == nullptr || glyph->pixel_mode == kOneBitPixels || glyph->buffer == nullptr) continue;
        // The clamp keeps an oversized glyph from writing into the neighbouring cell or past the
        // picture.
        const uint32_t h = std::min(uint32_t(glyph->rows), kCell);
        const uint32_t w = std::min(uint32_t(glyph->width), kCell);
        // A glyph 20 wide and 24 high gets left = 6 and top = 4; as the second character it starts
        // at byte 4 x 128 + 32 + 6 = 550.
        const uint32_t top = (kCell - h) / 2, left = (kCell - w) / 2;
        for (uint32_t r = 0; r < h; ++r) {
            // Glyph rows from the last: upright in the bottom-up picture.
            const uint8_t* src = glyph->buffer + int64_t(h - 1 - r) * glyph->pitch;
            uint8_t* dst = picture + (top + r) * kWidth + kCell * i + left;
            for (uint32_t c = 0; c < w; ++c)
                if (src[c] != 0) dst[c] = uint8_t(dst[c] > src[c] ? dst[c] - src[c] : 0);
        }
        ++drawn;
    }
    return drawn;
}

int32_t SVerificationCode::ConvertBmpImage(const uint8_t* source, uint32_t width, uint32_t height,
                                           uint32_t* destination, uint32_t destinationCount) {
    if (source == nullptr) return kNoSource;
    // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32.
    if (uint64_t(width) * height == 0) return kNoArea;
    if (destination == nullptr) return kNoDestination;
    if (destinationCount < uint64_t(width) * height) return kSmallDestination;
    for (uint32_t r = 0; r < height; ++r)
        for (uint32_t c = 0; c < width; ++c) {
            // Flips the rows to top first. Over a zeroed destination, grey 0x80 becomes
            // 0xFF808080.
            const uint32_t g = source[(height - 1 - r) * width + c];
            destination[r * width + c] |= 0xFF000000u | g << 16 | g << 8 | g;
        }
    return 0;
}
