// IVerificationCode and SVerificationCode: the renderer of verification pictures, one
// process-wide instance owning an ordered list of fonts (a font's index is its place). It draws
// up to four characters, each in its 32-pixel cell of a 128 x 32 grey picture (bottom row first),
// over a random noise of black dots, each character turned and sheared as its descriptor says.
// Its random numbers (FntRandom) are its own, apart from the cores'. Center core thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/zor_zorath.h"

class SFreeTypeFont;

// How one character is drawn.
struct STextureFont {
    uint32_t fontIndex;
    int32_t angle;  // degrees
    int32_t shearX;
    int32_t shearY;
    uint8_t size;
};

class IVerificationCode : public IZorath {
public:
    virtual int32_t AddFont(const char* path, uint32_t& index) = 0;
    virtual int32_t GetTextBmp(uint8_t* buffer, uint32_t bufferSize, uint32_t noisePercent,
                               const uint16_t* text, uint32_t textLen, uint32_t swapFont,
                               uint32_t changeCount, int32_t shear, STextureFont* descs,
                               uint32_t descCount) = 0;
    virtual int32_t ConvertBmpImage(const uint8_t* source, uint32_t width, uint32_t height,
                                    uint32_t* destination, uint32_t destinationCount) = 0;
    virtual void DestroyAllFont() = 0;
};

class SVerificationCode : public IVerificationCode {
public:
    static constexpr uint32_t kWidth = 128, kHeight = 32, kCell = 32, kChars = 4;
    static constexpr uint32_t kPixels = kWidth * kHeight;
    // Results (0 success).
    static constexpr int32_t kNoBuffer = 8, kNoText = 9, kEmptyText = 10, kNoDescs = 11, kFewDescs = 13,
                             kNoPath = 14, kNoSource = 15, kNoArea = 16, kNoDestination = 17,
                             kSmallDestination = 18;

    static SVerificationCode& Instance();

    uint32_t AddRef() override { return 0; }
    uint32_t Release() override { return 0; }
    uint32_t GetRef() override { return 0; }
    int32_t AddFont(const char* path, uint32_t& index) override;
    int32_t GetTextBmp(uint8_t* buffer, uint32_t bufferSize, uint32_t noisePercent, const uint16_t* text,
                       uint32_t textLen, uint32_t swapFont, uint32_t changeCount, int32_t shear,
                       STextureFont* descs, uint32_t descCount) override;
    int32_t ConvertBmpImage(const uint8_t* source, uint32_t width, uint32_t height, uint32_t* destination,
                            uint32_t destinationCount) override;
    void DestroyAllFont() override;

    uint32_t GetFontNum() const { return uint32_t(m_Fonts.size()); }
    // The characters the last GetTextBmp drew (a character without font or glyph is skipped).
    uint32_t GetDrawnNum() const { return m_Drawn; }

private:
    // The number of characters drawn.
    uint32_t FillBuff(uint8_t* picture, const uint16_t* text, uint32_t count, const STextureFont* descs);

    std::vector<SFreeTypeFont*> m_Fonts;
    uint32_t m_Drawn = 0;
};

// Stores the renderer instance.
void SCreateVerificationCode(IVerificationCode** out);

// The renderer's generator: seed = seed x 214013 + 2531011, ((seed >> 16) & 0x7FFF) mod n; 0 for
// n = 0 (the seed unchanged). The seed starts at 42.
uint32_t FntRandom(uint32_t n);
bool FntRandPercent(uint32_t p);
void FntSetSeed(uint32_t seed);
