// A verification picture (four characters of the sample's font at size 18, each turned by its
// own angle, over 15 % noise, into the 128 x 32 grey picture) made by the renderer, against the
// same work done with FreeType directly: one face opened from the same bytes, each glyph sized,
// transformed, loaded and rendered, and darkened into its cell of a noise-filled picture by the
// same generator. Prints both rates and their ratio (goal 1.3x or less of the time).
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRIGONOMETRY_H

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "bench_ratio.h"
#include "center/zor_freetypefont.h"
#include "center/zor_verificationcode.h"

namespace {

const char* const kFont = ZOR_SOURCE_DIR "/sample/fonts/verify.ttf";
constexpr uint16_t kText[4] = {'K', 'Q', 'W', 'M'};
constexpr int32_t kAngles[4] = {12, -7, 25, -29};
constexpr uint8_t kSize = 18;

void BM_RendererPicture(benchmark::State& state) {
    SInitEnvironment();
    SVerificationCode& r = SVerificationCode::Instance();
    uint32_t index = 0;
    if (r.AddFont(kFont, index) != 0) state.SkipWithError("the font does not load");
    uint8_t picture[4096];
    for (auto _ : state) {
        STextureFont descs[4] = {};
        for (int i = 0; i < 4; ++i) descs[i] = {index, kAngles[i], 0, 0, kSize};
        benchmark::DoNotOptimize(r.GetTextBmp(picture, sizeof picture, 15, kText, 4, 0, 0, 0, descs, 4));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    SUninitEnvironment();
}

void BM_FreeTypePicture(benchmark::State& state) {
    std::ifstream in(kFont, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) != 0 ||
        FT_New_Memory_Face(lib, bytes.data(), FT_Long(bytes.size()), 0, &face) != 0)
        state.SkipWithError("the font does not load");
    uint8_t picture[4096];
    uint32_t seed = 42;
    for (auto _ : state) {
        for (uint8_t& p : picture) {
            seed = seed * 214013u + 2531011u;
            p = ((seed >> 16) & 0x7FFF) % 100 < 15 ? 0 : 255;
        }
        for (int i = 0; i < 4 && face != nullptr; ++i) {
            FT_Set_Char_Size(face, 0, kSize * 64, 96, 96);
            const FT_Angle a = FT_Angle(kAngles[i]) * 0x10000;
            FT_Matrix m = {FT_Cos(a), -FT_Sin(a), FT_Sin(a), FT_Cos(a)};
            FT_Set_Transform(face, &m, nullptr);
            if (FT_Load_Char(face, kText[i], FT_LOAD_RENDER | FT_LOAD_FORCE_AUTOHINT) != 0) continue;
            const FT_Bitmap& g = face->glyph->bitmap;
            const uint32_t h = std::min(g.rows, 32u), w = std::min(g.width, 32u);
            for (uint32_t r = 0; r < h; ++r) {
                const uint8_t* src = g.buffer + int64_t(h - 1 - r) * g.pitch;
                uint8_t* dst = picture + ((32 - h) / 2 + r) * 128 + 32 * i + (32 - w) / 2;
                for (uint32_t c = 0; c < w; ++c)
                    if (src[c] != 0) dst[c] = uint8_t(dst[c] > src[c] ? dst[c] - src[c] : 0);
            }
        }
        benchmark::DoNotOptimize(picture);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    if (face != nullptr) FT_Done_Face(face);
    if (lib != nullptr) FT_Done_FreeType(lib);
}

BENCHMARK(BM_RendererPicture);
BENCHMARK(BM_FreeTypePicture);

}  // namespace

int main(int argc, char** argv) {
    return SRunWithRatios(argc, argv, {{"BM_RendererPicture", "BM_FreeTypePicture"}});
}
