/*
 * Turns the operator's text into an SClockSetting and words the start-up line about it. The text
 * is tried as a fixed date, then as a signed offset, then as a local date that becomes an offset
 * from now; whichever form fits must also pass one common range check. The setting is built in a
 * local and copied to the caller only after that check, so a refusal leaves the default, real
 * clock in out.
 */
#include "runtime/zor_clocksetting.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/zor_time.h"

namespace {

constexpr const char* kFixedWord = "fixed ";
constexpr const char* kForms =
    "expected +seconds, -seconds, YYYY-MM-DD hh:mm:ss or fixed YYYY-MM-DD hh:mm:ss (local time)";
// The game keeps Unix seconds in 32 unsigned bits: the clock stays within them.
constexpr int64_t kLatest = 0xFFFFFFFFll;

// Returns false in every case, so a caller can reset out, word the reason and fail in a single
// return.
bool Refuse(const char* text, const char* reason, SClockSetting& out, std::string& why) {
    out = SClockSetting{};
    why = std::string(kClockEnv) + "=\"" + text + "\" is refused: " + reason;
    return false;
}

// A signed count of seconds filling the whole text.
bool ParseOffset(const char* text, int64_t& out) {
    // The sign is compulsory: strtoll alone would also take "90" or leading blanks.
    if ((text[0] != '+' && text[0] != '-') || text[1] < '0' || text[1] > '9') return false;
    char* end = nullptr;
    errno = 0;
    const long long value = strtoll(text, &end, 10);
    // A count too large for the type sets errno, and trailing text such as the s of "+90s" leaves
    // end short of the terminator.
    if (errno != 0 || *end != '\0') return false;
    out = value;
    return true;
}

// "YYYY-MM-DD hh:mm:ss" filling the whole text, naming one moment of local time.
bool ParseLocal(const char* text, int64_t& out) {
    if (strlen(text) != 19) return false;
    for (int i = 0; i < 19; ++i) {
        // A '0' in the pattern stands for any digit and every other character for itself, so
        // sscanf below meets no sign or blank inside a field.
        const char want = "0000-00-00 00:00:00"[i];
        if (want == '0' ? (text[i] < '0' || text[i] > '9') : text[i] != want) return false;
    }
    _ZOR_DATETIME dt{};
    if (sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d", &dt.year, &dt.month, &dt.day, &dt.hour, &dt.minute,
               &dt.second) != 6)
        return false;
    const time_t at = SFromDataTime(dt);
    // A day past its month's end or an hour the zone skips comes back as another date.
    _ZOR_DATETIME back{};
    SFileTimeToDate(at, back);
    if (back.year != dt.year || back.month != dt.month || back.day != dt.day || back.hour != dt.hour ||
        back.minute != dt.minute || back.second != dt.second)
        return false;
    out = int64_t(at);
    return true;
}

}  // namespace

bool SParseClockSetting(const char* text, time_t now, SClockSetting& out, std::string& why) {
    out = SClockSetting{};
    why.clear();
    if (text == nullptr || *text == '\0') return true;
    SClockSetting parsed;
    const size_t word = strlen(kFixedWord);
    if (strncmp(text, kFixedWord, word) == 0) {
        if (!ParseLocal(text + word, parsed.at)) return Refuse(text, kForms, out, why);
        parsed.fixed = true;
    } else if (!ParseOffset(text, parsed.offset)) {
        int64_t at = 0;
        if (!ParseLocal(text, at)) return Refuse(text, kForms, out, why);
        // A date without the fixed word runs on: with now at 1000 and the date at 4600 the offset
        // is 3600, which Read adds to each later reading of the real clock.
        parsed.offset = at - int64_t(now);
    }
    constexpr const char* kRange = "the clock would leave 1970-01-01 .. 2106-02-07 (UTC)";
    // The offset is bounded before Read adds it to now, so an extreme count such as
    // +9223372036854775807 cannot overflow the sum.
    if (parsed.offset > kLatest || parsed.offset < -kLatest) return Refuse(text, kRange, out, why);
    const int64_t present = parsed.Read(int64_t(now));
    // This applies to a fixed instant as well as a shifted clock, and a reading of 0 is refused
    // along with the negative ones.
    if (present < 1 || present > kLatest) return Refuse(text, kRange, out, why);
    out = parsed;
    return true;
}

std::string SDescribeClock(const char* text, const SClockSetting& setting, time_t now) {
    char reads[32];
    SFormatTime(time_t(setting.Read(int64_t(now))), reads, sizeof reads);
    std::string line = std::string("Clock: ") + kClockEnv + "=\"" + (text != nullptr ? text : "") + "\": ";
    if (setting.fixed) return line + "fixed at " + reads;
    return line + std::to_string(setting.offset) + " s from the real clock, now " + reads;
}
