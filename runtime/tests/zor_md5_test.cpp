#include "runtime/zor_md5.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const unsigned char* Bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}
int Len(const std::string& s) {
    return static_cast<int>(s.size());
}

std::string Md5Text(const std::string& s) {
    char out[33];
    SToMD5String(Bytes(s), Len(s), out, sizeof(out));
    return out;
}

}  // namespace

TEST(Md5, StandardVectors) {
    struct Case {
        std::string text;
        const char* want;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
        {std::string(1000000, 'a'), "7707D6AE4E027C70EEA2A935C2296F21"},
    };
    for (const Case& c : cases) EXPECT_EQ(Md5Text(c.text), c.want) << c.text.size() << " bytes";
}

TEST(Md5, PiecesGiveTheSameDigest) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += static_cast<char>(i * 31 + 7);
    unsigned char whole[16];
    SMD5_CONTEX ctx;
    SMD5_Init(&ctx);
    SMD5_Update(&ctx, Bytes(text), Len(text));
    SMD5_Finish(&ctx, whole);

    const int pieceSizes[] = {1, 63, 64, 65};
    for (int piece : pieceSizes) {
        SMD5_Init(&ctx);
        for (int i = 0; i < Len(text); i += piece)
            SMD5_Update(&ctx, Bytes(text) + i, std::min(piece, Len(text) - i));
        SMD5_Update(&ctx, Bytes(text), 0);
        SMD5_Update(&ctx, Bytes(text), -1);
        unsigned char digest[16];
        SMD5_Finish(&ctx, digest);
        EXPECT_EQ(memcmp(digest, whole, 16), 0) << piece;
    }
}

TEST(Md5, TextNeedsRoomForDigitsAndNul) {
    char out[40];
    memset(out, '#', sizeof(out));
    SToMD5String(Bytes(std::string("abc")), 3, out, 32);
    EXPECT_EQ(out[0], '#');
    SToMD5String(Bytes(std::string("abc")), 3, out, 33);
    EXPECT_STREQ(out, "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(out[33], '#');
    for (int i = 0; i < 32; ++i) EXPECT_FALSE(out[i] >= 'a' && out[i] <= 'f');
}
