/*
 * Copies the text byte by byte, escaping what could end or break the literal.
 */
#include "script/zor_scriptliteral.h"

#include <cstdio>

std::string SScriptLiteral(const char* text) {
    std::string out = "\"";
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            char code[5];
            // Three digits keep a following digit apart: byte 10 before '5' gives \0105.
            std::snprintf(code, sizeof code, "\\%03u", unsigned(c));
            out += code;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}
