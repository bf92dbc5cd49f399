// SFreeTypeFont: one TrueType font file held in memory and opened as a FreeType face, which draws
// single characters at a size, turned by an angle and sheared, into 8-bit grey bitmaps. The
// process-wide FreeType library (g_FTlib) is made by SInitEnvironment and released by
// SUninitEnvironment. A drawn bitmap is the face's glyph slot: it stays valid until the next draw
// with the same font. Center core thread only; the library and the fonts are unguarded.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>

extern FT_Library g_FTlib;

// FreeType's memory, library and modules; FreeType's error, or 7 without memory.
int32_t SInitEnvironment();
// Destroys every font of the renderer, then the library and its memory; 0.
int32_t SUninitEnvironment();

class SFreeTypeFont {
public:
    // Load results (0 success).
    static constexpr int32_t kNoFileObject = 1, kCannotOpen = 2, kEmpty = 3, kNoMemory = 4, kReadFailed = 5,
                             kNoFace = 6, kNoCharMap = 7;
    // FT_LOAD_RENDER | FT_LOAD_FORCE_AUTOHINT.
    static constexpr int32_t kLoadFlags = 36;

    // Bitmaps by size of one character.
    using SGlyphData = std::map<uint8_t, const FT_Bitmap*>;

    explicit SFreeTypeFont(const char* path) : m_Path(path != nullptr ? path : "") {}
    virtual ~SFreeTypeFont() { Free(); }
    SFreeTypeFont(const SFreeTypeFont&) = delete;
    SFreeTypeFont& operator=(const SFreeTypeFont&) = delete;

    // Reads the file through the pak layer and opens the face; a load result.
    int32_t Load();
    void Free();
    // The character drawn at size, turned by angle degrees (outside -359..359: upright) and
    // sheared; null when it cannot be drawn.
    const FT_Bitmap* DrawText(uint16_t code, uint8_t size, int32_t angle, int32_t shearX, int32_t shearY);
    const FT_Bitmap* GetGlyphData(uint8_t size, uint16_t code);

    virtual void Rasterize(uint8_t size, uint16_t code);
    virtual void UpdateFont(uint8_t size, uint16_t code);

private:
    std::map<uint16_t, SGlyphData> m_Glyphs;
    std::string m_Path;
    int32_t m_ShearX = 0;
    int32_t m_ShearY = 0;
    int32_t m_Angle = 0;
    uint32_t m_Length = 0;
    std::unique_ptr<uint8_t[]> m_Bytes;
    FT_Face m_Face = nullptr;
};
