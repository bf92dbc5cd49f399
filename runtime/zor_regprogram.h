// The byte program of the small expression engine: a start byte, then nodes of one kind
// byte, a 16-bit link in host byte order and an operand. SRegProgramAccessor reads nodes;
// it holds no state. Used by the compiler and the matcher of STinyRegexpImp.
#pragma once

#include <cstdint>
#include <cstring>

enum ERegNode : uint8_t {
    REG_END = 0,      // the match succeeds
    REG_BOL = 1,      // start of the subject
    REG_EOL = 2,      // end of the subject
    REG_ANY = 3,      // any one character
    REG_ANYOF = 4,    // one character of the operand text
    REG_ANYBUT = 5,   // one character not in the operand text
    REG_BRANCH = 6,   // one alternative; the operand is its first node
    REG_BACK = 7,     // empty; its link points backwards
    REG_EXACTLY = 8,  // the operand text
    REG_NOTHING = 9,  // empty
    REG_STAR = 10,    // the operand node 0 or more times
    REG_PLUS = 11,    // the operand node 1 or more times
    REG_WORDA = 12,   // start of a word
    REG_WORDZ = 13,   // end of a word
    REG_OPEN = 20,    // 21..29: group n starts
    REG_CLOSE = 30,   // 31..39: group n ends
};

constexpr uint8_t kRegMagic = 156;      // first byte of every program
constexpr int32_t kRegMaxSize = 32766;  // largest program, start byte included
constexpr int32_t kRegGroups = 10;      // the whole match and groups 1..9
constexpr int32_t kRegNodeSize = 3;     // kind and link

class SRegProgramAccessor {
public:
    static uint8_t Kind(const char* p) { return static_cast<uint8_t>(*p); }
    static uint16_t Link(const char* p) {
        uint16_t v;
        std::memcpy(&v, p + 1, sizeof(v));
        return v;
    }
    static void SetLink(char* p, uint16_t v) { std::memcpy(p + 1, &v, sizeof(v)); }
    static char* Operand(char* p) { return p + kRegNodeSize; }
    static const char* Operand(const char* p) { return p + kRegNodeSize; }
    // The next node, or null for a link of 0.
    static char* Next(char* p) {
        uint16_t off = Link(p);
        if (off == 0) return nullptr;
        return Kind(p) == REG_BACK ? p - off : p + off;
    }
    static const char* Next(const char* p) { return Next(const_cast<char*>(p)); }
};
