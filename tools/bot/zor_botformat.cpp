#include "tools/bot/zor_botformat.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace bot {

std::string Format(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

std::string Who(uint32_t id, uint32_t self) {
    if (id == 0) return "nobody";
    return id == self ? "you" : "actor " + std::to_string(id);
}

std::string Number(double value) {
    // Whole numbers within the 64-bit range print exactly; others as the shortest text.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9.2e18)
        return std::to_string(static_cast<long long>(value));
    return Format("%g", value);
}

}  // namespace bot
