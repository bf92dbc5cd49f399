/*
 * Opens a font file from memory with FreeType and renders one character at a time.
 * SInitEnvironment has to run before a font is loaded, and SUninitEnvironment takes things down in
 * reverse: fonts, library, memory record. A draw stores angle and shear, then Rasterize sets the
 * size, builds the transform and renders into the face's glyph slot, whose bitmap address goes
 * into the glyph map for the lookup that follows. The map is emptied at the start of each
 * rendering, so it never serves a bitmap from an earlier draw.
 */
#include "center/zor_freetypefont.h"

#include FT_MODULE_H
#include FT_GLYPH_H
#include FT_TRIGONOMETRY_H

#include <cstdlib>
#include <new>

#include "center/zor_verificationcode.h"
#include "config/zor_logiccfg.h"
#include "config/zor_pakfile.h"

FT_Library g_FTlib = nullptr;

namespace {

// FreeType keeps this pointer and allocates through it, so the record must outlive the library.
FT_Memory g_FTmemory = nullptr;

void* Alloc(FT_Memory, long size) {
    // The nothrow form returns null on failure, which FreeType expects; an exception must not pass
    // through its C code.
    return ::operator new(size_t(size), std::nothrow);
}
void Free(FT_Memory, void* block) {
    ::operator delete(block);
}
void* Realloc(FT_Memory, long oldSize, long newSize, void* block) {
    void* grown = ::operator new(size_t(newSize), std::nothrow);
    // On failure the old block is left untouched, because FreeType still owns it.
    if (grown == nullptr) return nullptr;
    if (block != nullptr) {
        // Copies the smaller of the two sizes: shrinking from 100 to 40 bytes copies 40.
        __builtin_memcpy(grown, block, size_t(oldSize < newSize ? oldSize : newSize));
        ::operator delete(block);
    }
    return grown;
}

constexpr int32_t kDpi = 96;
constexpr int32_t kMaxAngle = 359;

}  // namespace

int32_t SInitEnvironment() {
    if (g_FTlib != nullptr) return 0;
    g_FTmemory = new (std::nothrow) FT_MemoryRec_{nullptr, Alloc, Free, Realloc};
    if (g_FTmemory == nullptr) return SFreeTypeFont::kNoCharMap;
    const FT_Error error = FT_New_Library(g_FTmemory, &g_FTlib);
    if (error != 0) {
        delete g_FTmemory;
        g_FTmemory = nullptr;
        g_FTlib = nullptr;
        return error;
    }
    // FT_New_Library creates a library without modules; until the font drivers and renderers are
    // added no face can be opened.
    FT_Add_Default_Modules(g_FTlib);
    return 0;
}

int32_t SUninitEnvironment() {
    // Fonts go first, since their faces belong to the library and could not be released after it.
    SVerificationCode::Instance().DestroyAllFont();
    if (g_FTlib != nullptr) FT_Done_Library(g_FTlib);
    g_FTlib = nullptr;
    delete g_FTmemory;
    g_FTmemory = nullptr;
    return 0;
}

int32_t SFreeTypeFont::Load() {
    Free();
    SSmtPtr<IPakfile> file(SCreatePakfile());
    if (!file) return kNoFileObject;
    if (!file->Open(m_Path.c_str(), nullptr, kPakfileRead, 1)) return kCannotOpen;
    unsigned int high = 0;
    const unsigned int size = file->GetFileSize(&high);
    int32_t result = 0;
    if (size == 0 || size == 0xFFFFFFFF || high != 0) {
        result = kEmpty;
    } else {
        m_Bytes.reset(new (std::nothrow) uint8_t[size]);
        unsigned int got = 0;
        if (m_Bytes == nullptr)
            result = kNoMemory;
        else if (!file->ReadFile(m_Bytes.get(), size, &got) || got != size)
            result = kReadFailed;
        else
            m_Length = size;
    }
    file->Close();
    // FreeType does not copy the buffer, so m_Bytes must stay allocated as long as the face is
    // open.
    if (result == 0 && (g_FTlib == nullptr ||
                        FT_New_Memory_Face(g_FTlib, m_Bytes.get(), FT_Long(m_Length), 0, &m_Face) != 0)) {
        m_Face = nullptr;
        result = kNoFace;
    }
    // FreeType selects a Unicode charmap itself when the font has one; the two others are tried
    // only if nothing was selected.
    if (result == 0 && m_Face->charmap == nullptr && FT_Select_Charmap(m_Face, FT_ENCODING_WANSUNG) != 0 &&
        FT_Select_Charmap(m_Face, FT_ENCODING_APPLE_ROMAN) != 0)
        result = kNoCharMap;
    if (result != 0) Free();
    return result;
}

void SFreeTypeFont::Free() {
    // The face reads from m_Bytes, so it is closed before the buffer is released.
    if (m_Face != nullptr) FT_Done_Face(m_Face);
    m_Face = nullptr;
    m_Bytes.reset();
    m_Length = 0;
    m_Glyphs.clear();
}

const FT_Bitmap* SFreeTypeFont::DrawText(uint16_t code, uint8_t size, int32_t angle, int32_t shearX,
                                         int32_t shearY) {
    m_Angle = angle < -kMaxAngle || angle > kMaxAngle ? 0 : angle;
    m_ShearX = shearX;
    m_ShearY = shearY;
    return GetGlyphData(size, code);
}

const FT_Bitmap* SFreeTypeFont::GetGlyphData(uint8_t size, uint16_t code) {
    Rasterize(size, code);
    const auto glyph = m_Glyphs.find(code);
    if (glyph == m_Glyphs.end()) return nullptr;
    const auto bitmap = glyph->second.find(size);
    return bitmap != glyph->second.end() ? bitmap->second : nullptr;
}

void SFreeTypeFont::UpdateFont(uint8_t size, uint16_t) {
    m_Glyphs.clear();
    // Sizes are in 1/64 point: size 12 is passed as 768 and gives 16 pixels at 96 dpi.
    if (FT_Set_Char_Size(m_Face, 0, FT_F26Dot6(size) * 64, kDpi, kDpi) == 0) return;
    // A face of fixed sizes only: the size whose points lie nearest.
    const int32_t want = int32_t(size) * 72 / kDpi;
    // Stays -1 until a usable size is found; of two equally near sizes the earlier one is kept.
    int32_t best = -1;
    for (int32_t i = 0; i < m_Face->num_fixed_sizes; ++i) {
        const int32_t points = int32_t(m_Face->available_sizes[i].size / 64);
        if (points <= 0) continue;
        if (best < 0 ||
            std::abs(points - want) < std::abs(int32_t(m_Face->available_sizes[best].size / 64) - want))
            best = i;
    }
    if (best >= 0) FT_Set_Char_Size(m_Face, 0, m_Face->available_sizes[best].size, kDpi, kDpi);
}

void SFreeTypeFont::Rasterize(uint8_t size, uint16_t code) {
    if (m_Face == nullptr) return;
    UpdateFont(size, code);
    FT_Matrix matrix = {0x10000, 0, 0, 0x10000};
    FT_Fixed shear = 0;
    if (size != 0 && m_ShearX >= -int32_t(size) && m_ShearX <= int32_t(size)) {
        // Matrix entries are 16.16 fixed point, so a shear of 5 at size 20 becomes 0x4000, a
        // quarter.
        shear = FT_Fixed(m_ShearX) * 0x10000 / size;
        FT_Matrix h = {0x10000, shear, 0, 0x10000};
        FT_Matrix_Multiply(&h, &matrix);
    }
    if (size != 0 && m_ShearY <= int32_t(size) && m_ShearX >= -int32_t(size)) {
        FT_Matrix v = {0x10000, shear, FT_Fixed(m_ShearY) * 0x10000 / size, 0x10000};
        FT_Matrix_Multiply(&v, &matrix);
    }
    const FT_Angle angle = FT_Angle(m_Angle) * 0x10000;
    const FT_Fixed cos = FT_Cos(angle), sin = FT_Sin(angle);
    FT_Matrix rotation = {cos, -sin, sin, cos};
    // The product is stored in the second argument, so the rotation applies after the shear.
    FT_Matrix_Multiply(&rotation, &matrix);
    FT_Set_Transform(m_Face, &matrix, nullptr);
    if (FT_Load_Char(m_Face, code, kLoadFlags) != 0) return;
    m_Glyphs[code][size] = &m_Face->glyph->bitmap;
}
