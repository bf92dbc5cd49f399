/*
 * Checks the block names of SNavEditorHelper, which pack three axis numbers into six digits, in
 * both directions. Tables fix the edge cases of encoding and decoding, and a final sweep encodes
 * blocks and decodes them again.
 */
#include "navbuild/zor_naveditorhelper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two digits hold 0 to 99, so 100 on a single axis already turns the whole name into "Error".
TEST(NavEditorHelper, BlockNamesAreTwoDigitsPerAxisOrError) {
    struct Case {
        unsigned int x, y, z;
        const char* name;
    } cases[] = {
        {1, 2, 3, "010203"},
        {0, 0, 99, "000099"},
        {100, 0, 0, "Error"},
        {0, 0, 4294967295u, "Error"},
    };
    for (const Case& c : cases) EXPECT_EQ(SNavEditorHelper::ECodeTileName(c.x, c.y, c.z), c.name) << c.name;
}

// A wrong length is rejected before anything is written, which the unchanged 77s show. With six
// characters the outputs are written even when the result is false: "-1" is stored as 4294967295
// and only then fails the range check. Callers must not read the outputs as proof of success.
TEST(NavEditorHelper, BlockNamesDecodePairByPairAsStrtolReadsThem) {
    constexpr unsigned int kUnchanged = 77;
    struct Case {
        const char* name;
        bool valid;
        unsigned int x, y, z;
    } cases[] = {
        {"010203", true, 1, 2, 3},
        {"0102030", false, kUnchanged, kUnchanged, kUnchanged},  // seven characters
        {"0102", false, kUnchanged, kUnchanged, kUnchanged},     // four
        {"", false, kUnchanged, kUnchanged, kUnchanged},
        {"ab0203", true, 0, 2, 3},             // no digit reads 0
        {"-10203", false, 4294967295u, 2, 3},  // minus one, stored unsigned before the check
        {" 50203", true, 5, 2, 3},             // a leading blank is skipped
        {"99+9x1", true, 99, 9, 0},
    };
    for (const Case& c : cases) {
        unsigned int x = kUnchanged, y = kUnchanged, z = kUnchanged;
        EXPECT_EQ(SNavEditorHelper::DeCodeTileName(c.name, x, y, z), c.valid) << c.name;
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
        EXPECT_EQ(z, c.z) << c.name;
    }
    unsigned int x = 0, y = 0, z = 0;
    EXPECT_FALSE(SNavEditorHelper::DeCodeTileName(nullptr, x, y, z));
}

TEST(NavEditorHelper, EveryNameDecodesToItsBlock) {
    // The steps reach both ends of the x and y range, 0 and 99, and z up to 98.
    for (unsigned int x = 0; x < 100; x += 33) {
        for (unsigned int y = 0; y < 100; y += 9) {
            for (unsigned int z = 0; z < 100; z += 49) {
                unsigned int dx = 0, dy = 0, dz = 0;
                const std::string name = SNavEditorHelper::ECodeTileName(x, y, z);
                ASSERT_TRUE(SNavEditorHelper::DeCodeTileName(name.c_str(), dx, dy, dz)) << name;
                // Folds the three axes into one number, so block (33, 9, 49) compares as 330949.
                EXPECT_EQ(dx * 10000 + dy * 100 + dz, x * 10000 + y * 100 + z) << name;
            }
        }
    }
}

}  // namespace
