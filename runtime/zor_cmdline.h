// Splitting and joining command lines: space-separated arguments, an argument holding
// spaces enclosed in double quotes. No state: safe from any thread.
#pragma once

#include <cstddef>

// Largest argument SParseCommandLine copies, with its terminator.
constexpr size_t ZOR_CMD_ARG_SIZE = 256;

// Copies the first argument of cmd into out (when given; ZOR_CMD_ARG_SIZE bytes, longer
// arguments are cut) and returns where the next argument starts, or null when this was
// the last. A space inside a quoted section belongs to the argument, which then ends just
// after the closing quote and loses its quote characters.
const char* SParseCommandLine(const char* cmd, char* out);
// Joins n arguments, each preceded by a space; one holding a space is quoted. False when
// the result and its terminator would not fit in size.
bool SCatCommandLine(char* out, size_t size, const char* const* args, int n);
