#include "runtime/zor_textutil.h"

#include <climits>
#include <cstdlib>
#include <cstring>

void FilterChar(char* text, char a, char b) {
    if (text == nullptr) return;
    char* out = text;
    for (const char* in = text; *in != '\0'; ++in) {
        if (*in != a && *in != b) *out++ = *in;
    }
    *out = '\0';
}

void SCopyTextCut(char* dst, int size, const char* src) {
    if (dst == nullptr || size < 1) return;
    size_t n = 0;
    if (src != nullptr) n = strnlen(src, static_cast<size_t>(size) - 1);
    memcpy(dst, src == nullptr ? "" : src, n);
    dst[n] = '\0';
}

int STextToInt(const char* text) {
    long v = strtol(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

float STextToFloat(const char* text) {
    return static_cast<float>(strtod(text, nullptr));
}
