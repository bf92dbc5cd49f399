/*
 * Expands team strings from the string resources into a caller's buffer, cutting what does not
 * fit, and maps their indexes to string ids.
 */
#include "social/zor_teamtext.h"

#include <cstring>

#include "server/zor_stringres.h"

void FillTeamText(char* out, size_t room, uint32_t index, std::initializer_list<const char*> args) {
    if (out == nullptr || room == 0) return;
    const SStringRes* res = SGetStringRes();
    const char* format = res != nullptr ? res->TeamResString(int(index)) : nullptr;
    size_t at = 0;
    const auto put = [&](const char* text, size_t n) {
        // One byte stays reserved for the terminator: with room 8 and 5 bytes written, at most 2
        // more fit.
        const size_t fit = n < room - 1 - at ? n : room - 1 - at;
        std::memcpy(out + at, text, fit);
        at += fit;
    };
    auto next = args.begin();
    for (const char* p = format != nullptr ? format : ""; *p != 0; ++p) {
        if (p[0] == '%' && (p[1] == 's' || p[1] == 'd')) {
            // Placeholders beyond the last argument become empty, and surplus arguments are
            // ignored. Arguments are texts even for "%d", so numbers must arrive already
            // formatted.
            const char* arg = next != args.end() ? *next++ : "";
            put(arg, std::strlen(arg));
            ++p;
            continue;
        }
        put(p, 1);
    }
    out[at] = 0;
}

uint32_t SStringResTeamID(uint32_t index) {
    const SStringRes* res = SGetStringRes();
    return res != nullptr ? res->TeamResStringID(int(index)) : 0;
}
