/*
 * Splits a command line one argument per call and joins arguments back into a line. A caller walks
 * a line by handing each returned pointer to the next SParseCommandLine call until it gets null.
 */
#include "runtime/zor_cmdline.h"

#include <cstring>

#include "runtime/zor_strutil.h"

namespace {

// Copies len bytes of arg into out, cut to the argument size, without quote characters
// when unquote is set.
void CopyArg(char* out, const char* arg, size_t len, bool unquote) {
    if (out == nullptr) return;
    SStrCopyCut(out, ZOR_CMD_ARG_SIZE, arg, len);
    if (unquote) SStrClearChar(out, '"');
}

}  // namespace

const char* SParseCommandLine(const char* cmd, char* out) {
    if (cmd == nullptr) {
        CopyArg(out, "", 0, false);
        return nullptr;
    }
    const char* space = strchr(cmd, ' ');
    if (space == nullptr) {
        // With no space left, the rest is the last argument; its quotes go only when it starts
        // with one, so a"b keeps its quote.
        CopyArg(out, cmd, strlen(cmd), cmd[0] == '"');
        return nullptr;
    }
    const char* end = SStrIsInSec(cmd, space, '"', '"');
    bool quoted = end != nullptr;
    if (!quoted) end = space;
    CopyArg(out, cmd, static_cast<size_t>(end - cmd), quoted);
    const char* next = *end == ' ' ? end + 1 : end;
    // A single space at the end of the line does not produce an empty last argument: "a " gives a
    // and then null.
    return *next == '\0' ? nullptr : next;
}

bool SCatCommandLine(char* out, size_t size, const char* const* args, int n) {
    if (out == nullptr || size == 0 || (args == nullptr && n > 0)) return false;
    size_t len = 0;
    out[0] = '\0';
    for (int i = 0; i < n; ++i) {
        const char* arg = args[i] ? args[i] : "";
        bool quote = strchr(arg, ' ') != nullptr;
        size_t argLen = strlen(arg);
        size_t need = 1 + argLen + (quote ? 2 : 0);
        // Equality is refused too, which keeps a byte for the terminator: adding a b to an empty
        // line needs 1 + 3 + 2 = 6 bytes, so size must be at least 7.
        if (len + need >= size) {
            out[0] = '\0';
            return false;
        }
        out[len++] = ' ';
        if (quote) out[len++] = '"';
        memcpy(out + len, arg, argLen);
        len += argLen;
        if (quote) out[len++] = '"';
        out[len] = '\0';
    }
    return true;
}
