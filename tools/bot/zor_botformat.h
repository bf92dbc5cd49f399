// The small text helpers every decoder of the test client prints with: printf-like formatting
// into a string, the name of an actor ("you" for the own body) and numbers of script values,
// which print as integers when they are whole. Plain functions; safe from any thread.
#pragma once

#include <cstdint>
#include <string>

namespace bot {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "you" for the own body, "nobody" for 0, else "actor ID".
std::string Who(uint32_t id, uint32_t self);
// A script value: "4294967295" rather than "4.29497e+09", "1.5" for a fraction.
std::string Number(double value);

}  // namespace bot
