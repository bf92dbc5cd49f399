// SScriptLiteral: a text as a Lua string literal, quoted, with quotes, backslashes and control
// bytes escaped, so that a name, a password or any outside text placed in a script command the
// server builds stays one value and never becomes code. The one writer of such literals.
// Safe from any thread.
#pragma once

#include <string>

// The quoted literal; a null text is the empty literal "".
std::string SScriptLiteral(const char* text);
