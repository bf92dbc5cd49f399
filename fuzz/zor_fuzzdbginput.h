// The input format of the script debugger fuzz target, shared by the target and the seed
// writer: the tool account the target's validator accepts, the script the debugged state runs,
// and frames of the debugger's link (a u16 length and the body; an empty body is a moment in
// which nothing arrives) as the input holds them.
// Plain data and functions; any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace zorfuzz {

constexpr const char* kDbgAccount = "tool";
constexpr const char* kDbgPassword = "tool-secret";
// What the debugged state runs after the tool's session: a few lines, a loop and a call, so
// that breakpoints, steps, stack layers and watches have somewhere to be.
constexpr const char* kDbgScript =
    "--fuzz\n"
    "local function add(a, b)\n"
    "    return a + b\n"
    "end\n"
    "local total = 0\n"
    "for i = 1, 3 do\n"
    "    total = add(total, i)\n"
    "end\n"
    "return total\n";

inline std::vector<uint8_t> DbgFrame(const std::vector<uint8_t>& body) {
    std::vector<uint8_t> f{uint8_t(body.size()), uint8_t(body.size() >> 8)};
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

}  // namespace zorfuzz
