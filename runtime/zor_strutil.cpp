#include "runtime/zor_strutil.h"

#include <cstring>

size_t SStrCopyCut(char* out, size_t size, const char* src, size_t len) {
    if (out == nullptr || size == 0) return 0;
    if (len > size - 1) len = size - 1;
    if (len > 0) memmove(out, src, len);
    out[len] = '\0';
    return len;
}

void SStrFormatPath(char* path) {
    SStrReplaceChar(path, '\\', '/');
}

void SStrFormatPath(const char* src, char* dst, size_t size) {
    if (size > ZOR_PATH_SIZE) size = ZOR_PATH_SIZE;
    SStrCopyCut(dst, size, src ? src : "", src ? strnlen(src, size) : 0);
    SStrFormatPath(dst);
}

bool SStrCatPath(char* path, size_t size, const char* name) {
    if (path == nullptr || name == nullptr || size == 0) return false;
    size_t len = strnlen(path, size);
    if (len == 0) return true;
    if (len == size) return false;
    bool pathSlash = path[len - 1] == '/' || path[len - 1] == '\\';
    bool nameSlash = name[0] == '/' || name[0] == '\\';
    size_t keep = (pathSlash && nameSlash) ? len - 1 : len;
    size_t add = (!pathSlash && !nameSlash) ? 1 : 0;
    size_t nameLen = strlen(name);
    if (keep + add + nameLen >= size) return false;
    if (add) path[keep++] = '/';
    memcpy(path + keep, name, nameLen + 1);
    SStrFormatPath(path);
    return true;
}

static const char* LastSlash(const char* path) {
    return strrchr(path, '/');
}

void SStrGetFileName(const char* path, char* out, size_t size) {
    if (path == nullptr) {
        SStrCopyCut(out, size, "", 0);
        return;
    }
    const char* slash = LastSlash(path);
    const char* name = slash ? slash + 1 : path;
    SStrCopyCut(out, size, name, strlen(name));
}

void SStrGetAppName(const char* path, char* out, size_t size) {
    if (path == nullptr) {
        SStrCopyCut(out, size, "", 0);
        return;
    }
    const char* slash = LastSlash(path);
    const char* name = slash ? slash + 1 : path;
    const char* dot = strrchr(name, '.');
    SStrCopyCut(out, size, name, dot ? static_cast<size_t>(dot - name) : strlen(name));
}

void SStrGetPath(const char* path, char* out, size_t size) {
    const char* slash = path ? LastSlash(path) : nullptr;
    if (slash == nullptr) {
        SStrCopyCut(out, size, "./", 2);
        return;
    }
    SStrCopyCut(out, size, path, static_cast<size_t>(slash - path) + 1);
}

bool SStrParentPath(const char* path, char* out, size_t size) {
    const char* slash = path ? LastSlash(path) : nullptr;
    if (slash == nullptr) {
        SStrCopyCut(out, size, "", 0);
        return false;
    }
    SStrCopyCut(out, size, path, static_cast<size_t>(slash - path));
    return true;
}

void SStrToLower(char* text) {
    for (char* p = text; p && *p; ++p)
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
}

void SStrToUpper(char* text) {
    for (char* p = text; p && *p; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
}

bool SStrIsKeyChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void SStrClearChar(char* text, char c) {
    if (text == nullptr) return;
    char* w = text;
    for (const char* r = text; *r; ++r)
        if (*r != c) *w++ = *r;
    *w = '\0';
}

void SStrClearDupChr(char* text, char c) {
    if (text == nullptr) return;
    char* w = text;
    for (const char* r = text; *r; ++r)
        if (*r != c || w == text || w[-1] != c) *w++ = *r;
    *w = '\0';
}

void SStrReplaceChar(char* text, char from, char to) {
    for (char* p = text; p && *p; ++p)
        if (*p == from) *p = to;
}

uint32_t SStrHex(const void* src, char* dst, uint32_t n) {
    static const char kDigits[] = "0123456789ABCDEF";
    const unsigned char* in = static_cast<const unsigned char*>(src);
    for (uint32_t i = 0; i < n; ++i) {
        dst[2 * i] = kDigits[in[i] >> 4];
        dst[2 * i + 1] = kDigits[in[i] & 0x0F];
    }
    dst[2 * n] = '\0';
    return 2 * n;
}

const char* SStrIsInSec(const char* text, const char* pos, char open, char close) {
    if (text == nullptr || pos == nullptr) return nullptr;
    const char* first = strchr(text, open);
    if (first == nullptr) return nullptr;
    const char* last = strchr(first + 1, close);
    if (last == nullptr || pos < first || pos > last) return nullptr;
    return last + 1;
}

int64_t Satoi64(const char* text) {
    if (text == nullptr) return 0;
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    uint64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + static_cast<uint64_t>(*text - '0');
    return static_cast<int64_t>(negative ? 0 - value : value);
}

bool SStrCopyInSec(const char* text, char* out, size_t size, char open, char close) {
    if (out == nullptr || size == 0) return false;
    out[0] = 0;
    const char* from = text != nullptr ? strchr(text, open) : nullptr;
    const char* to = from != nullptr ? strchr(from + 1, close) : nullptr;
    if (to == nullptr) return false;
    SStrCopyCut(out, size, from + 1, static_cast<size_t>(to - from - 1));
    return true;
}

uint32_t SStrSplit(const char* text, char sep, char* parts, size_t partSize, uint32_t max) {
    if (text == nullptr || parts == nullptr || partSize == 0 || max == 0) return 0;
    uint32_t n = 0;
    for (const char* at = text;; ++n) {
        const char* end = n + 1 < max && sep != 0 ? strchr(at, sep) : nullptr;
        if (end == nullptr) {
            SStrCopyCut(parts + n * partSize, partSize, at, strlen(at));
            return n + 1;
        }
        SStrCopyCut(parts + n * partSize, partSize, at, static_cast<size_t>(end - at));
        at = end + 1;
    }
}
