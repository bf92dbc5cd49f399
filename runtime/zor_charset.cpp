/*
 * Both public conversions are one iconv run with the two set names swapped, and each call opens
 * and closes its own descriptor, so no conversion state outlives it.
 */
#include "runtime/zor_charset.h"

#include <iconv.h>

#include <cstddef>

namespace {

constexpr char kUtf8[] = "utf-8";

int Convert(const char* src, int srcLen, char* dst, int dstLen, const char* from, const char* to) {
    if (dst == nullptr || dstLen < 1) return -1;
    // The output is emptied before the other arguments are judged, so a call refused below still
    // leaves a terminated string.
    dst[0] = '\0';
    if (src == nullptr || srcLen < 0 || from == nullptr || to == nullptr) return -1;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
    char* in = const_cast<char*>(src);  // iconv's interface is not const-correct
    size_t inLeft = static_cast<size_t>(srcLen);
    char* out = dst;
    size_t outLeft = static_cast<size_t>(dstLen) - 1;  // room for the terminator
    // The second call, with no input, writes the closing shift sequence that a stateful target set
    // may need; it too has to fit in front of the terminator.
    bool ok = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) &&
              iconv(cd, nullptr, nullptr, &out, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
    iconv_close(cd);
    if (!ok) {
        dst[0] = '\0';
        return -1;
    }
    *out = '\0';
    return static_cast<int>(out - dst);
}

}  // namespace

int SAnsiToUtf8(const char* src, int srcLen, char* dst, int dstLen, const char* fromCharset) {
    return Convert(src, srcLen, dst, dstLen, fromCharset, kUtf8);
}

int SUtf8ToAnsi(const char* src, int srcLen, char* dst, int dstLen, const char* toCharset) {
    return Convert(src, srcLen, dst, dstLen, kUtf8, toCharset);
}
