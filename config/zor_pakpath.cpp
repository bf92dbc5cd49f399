/*
 * Brings paths into the one form used as archive file name and manager key, and hashes a path into
 * its three codes. Hashing does not normalise, so the caller formats first.
 */
#include "config/zor_pakpath.h"

#include "config/zor_pakformat.h"

int SPakPathFormat(const char* in, char* out, unsigned int isDir) {
    if (!in || !out) return 0;
    char buf[kPakPathMax];
    unsigned int n = 0;
    buf[n++] = '.';
    buf[n++] = '/';
    const char* p = in;
    if (*p == '.') ++p;
    if (*p == '/' || *p == '\\') ++p;
    for (; *p; ++p) {
        char c = *p;
        if (c == '\r' || c == '\n') continue;
        if (c == '\\') c = '/';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        // Keeps the last byte for the terminator.
        if (n >= kPakPathMax - 1) return 0;
        buf[n++] = c;
    }
    if (isDir && buf[n - 1] == '/') --n;  // "./" alone becomes "."
    buf[n] = '\0';
    // Copied at the end, so out is untouched on failure and may be the same buffer as in.
    for (unsigned int i = 0; i <= n; ++i) out[i] = buf[i];
    return 1;
}

void SPakComputeHashIdentifyCodes(const char* path, SPAK_FILE_HASH_CODES* codes) {
    if (!codes || !path) return;
    codes->code0 = SPakHashString(path, kPakHashIndex);
    codes->code1 = SPakHashString(path, kPakHashCheck1);
    codes->code2 = SPakHashString(path, kPakHashCheck2);
}

void SFileNameToPakHashCodes(const char* path, unsigned int& code0, unsigned int& code1,
                             unsigned int& code2) {
    // A null path leaves these zeros as the result.
    SPAK_FILE_HASH_CODES c{0, 0, 0};
    SPakComputeHashIdentifyCodes(path, &c);
    code0 = c.code0;
    code1 = c.code1;
    code2 = c.code2;
}
