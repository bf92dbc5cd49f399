#include "runtime/zor_regcompiler.h"

#include <cstring>

namespace {

bool IsRepeat(char c) {
    return c == '*' || c == '+' || c == '?';
}

// Bytes that end a literal run (the run's first byte is always taken).
bool EndsLiteral(char c) {
    return c == '\0' || std::strchr("\n$().[^|*+?\\", c) != nullptr;
}

}  // namespace

char* SRegCompilerBase::Fail(int code) {
    regerror(code);
    return nullptr;
}

// Alternatives up to the end of the pattern or of a group; a group records its number in
// an open node and ends with the matching close node, the top level with the end node.
char* SRegCompilerBase::reg(bool paren, int* flags) {
    *flags = REG_HASWIDTH;
    char* ret = nullptr;
    int group = 0;
    if (paren) {
        if (m_NextGroup >= kRegGroups) return Fail(12);
        group = m_NextGroup++;
        ret = regnode(REG_OPEN + group);
    }
    int branchFlags = 0;
    char* br = regbranch(&branchFlags);
    if (!br) return nullptr;
    if (ret) {
        regtail(ret, br);
    } else {
        ret = br;
    }
    if (!(branchFlags & REG_HASWIDTH)) *flags &= ~REG_HASWIDTH;
    *flags |= branchFlags & REG_SPSTART;
    while (*m_Parse == '|') {
        ++m_Parse;
        br = regbranch(&branchFlags);
        if (!br) return nullptr;
        regtail(ret, br);
        if (!(branchFlags & REG_HASWIDTH)) *flags &= ~REG_HASWIDTH;
        *flags |= branchFlags & REG_SPSTART;
    }
    char* ender = regnode(paren ? REG_CLOSE + group : REG_END);
    regtail(ret, ender);
    for (char* b = ret; b; b = Next(b)) regoptail(b, ender);
    if (paren) {
        if (*m_Parse != ')') return Fail(13);
        ++m_Parse;
    } else if (*m_Parse != '\0') {
        return Fail(*m_Parse == ')' ? 14 : 15);
    }
    return ret;
}

// One alternative: a branch node and its pieces in order.
char* SRegCompilerBase::regbranch(int* flags) {
    *flags = REG_WORST;
    char* ret = regnode(REG_BRANCH);
    char* chain = nullptr;
    while (*m_Parse != '\0' && *m_Parse != '|' && *m_Parse != ')') {
        int pieceFlags = 0;
        char* latest = regpiece(&pieceFlags);
        if (!latest) return nullptr;
        *flags |= pieceFlags & REG_HASWIDTH;
        if (chain) {
            regtail(chain, latest);
        } else {
            *flags |= pieceFlags & REG_SPSTART;
        }
        chain = latest;
    }
    if (!chain) regnode(REG_NOTHING);
    return ret;
}

// An atom and its optional quantifier. A simple atom repeats through one star or plus
// node; any other atom through branches that loop back.
char* SRegCompilerBase::regpiece(int* flags) {
    int atomFlags = 0;
    char* ret = regatom(&atomFlags);
    if (!ret) return nullptr;
    const char op = *m_Parse;
    if (!IsRepeat(op)) {
        *flags = atomFlags;
        return ret;
    }
    if (!(atomFlags & REG_HASWIDTH) && op != '?') return Fail(16);
    const bool simple = atomFlags & REG_SIMPLE;
    if (op == '*') {
        *flags = REG_SPSTART;
        if (simple) {
            reginsert(REG_STAR, ret);
        } else {
            reginsert(REG_BRANCH, ret);          // either x
            regoptail(ret, regnode(REG_BACK));   // and loop
            regoptail(ret, ret);                 // back
            regtail(ret, regnode(REG_BRANCH));   // or
            regtail(ret, regnode(REG_NOTHING));  // nothing
        }
    } else if (op == '+') {
        *flags = REG_SPSTART | REG_HASWIDTH;
        if (simple) {
            reginsert(REG_PLUS, ret);
        } else {
            char* next = regnode(REG_BRANCH);  // either
            regtail(ret, next);
            regtail(regnode(REG_BACK), ret);     // loop back
            regtail(next, regnode(REG_BRANCH));  // or
            regtail(ret, regnode(REG_NOTHING));  // nothing
        }
    } else {
        *flags = REG_WORST;
        reginsert(REG_BRANCH, ret);         // either x
        regtail(ret, regnode(REG_BRANCH));  // or
        char* next = regnode(REG_NOTHING);  // nothing
        regtail(ret, next);
        regoptail(ret, next);
    }
    ++m_Parse;
    if (IsRepeat(*m_Parse)) return Fail(17);
    return ret;
}

char* SRegCompilerBase::regatom(int* flags) {
    *flags = REG_WORST;
    char* ret = nullptr;
    const char c = *m_Parse++;
    switch (c) {
        case '^':
            return regnode(REG_BOL);
        case '$':
            return regnode(REG_EOL);
        case '.':
            *flags |= REG_HASWIDTH | REG_SIMPLE;
            return regnode(REG_ANY);
        case '[': {
            const bool negate = *m_Parse == '^';
            if (negate) ++m_Parse;
            ret = regnode(negate ? REG_ANYBUT : REG_ANYOF);
            if (!regset()) return nullptr;
            *flags |= REG_HASWIDTH | REG_SIMPLE;
            return ret;
        }
        case '(': {
            int groupFlags = 0;
            ret = reg(true, &groupFlags);
            if (!ret) return nullptr;
            *flags |= groupFlags & (REG_HASWIDTH | REG_SPSTART);
            return ret;
        }
        case '\0':
        case '|':
        case ')':
            return Fail(20);
        case '?':
        case '+':
        case '*':
            return Fail(21);
        case '\\': {
            const char e = *m_Parse++;
            if (e == '\0') return Fail(22);
            if (e == '<') return regnode(REG_WORDA);
            if (e == '>') return regnode(REG_WORDZ);
            ret = regnode(REG_EXACTLY);
            regc(e);
            regc('\0');
            *flags |= REG_HASWIDTH | REG_SIMPLE;
            return ret;
        }
        default:
            --m_Parse;
            ret = regnode(REG_EXACTLY);
            regliteral(flags);
            return ret;
    }
}

// The members of a bracket set after "[" or "[^", up to and past the closing "]".
// False, with the error text set, when the set is bad.
bool SRegCompilerBase::regset() {
    if (*m_Parse == ']' || *m_Parse == '-') regc(*m_Parse++);
    while (*m_Parse != '\0' && *m_Parse != ']') {
        if (*m_Parse != '-') {
            regc(*m_Parse++);
            continue;
        }
        ++m_Parse;
        if (*m_Parse == ']' || *m_Parse == '\0') {
            regc('-');
            continue;
        }
        int from = static_cast<signed char>(m_Parse[-2]) + 1;
        int to = static_cast<signed char>(m_Parse[0]);
        if (from > to + 1) {
            regerror(18);
            return false;
        }
        for (; from <= to; ++from) regc(from);
        ++m_Parse;
    }
    regc('\0');
    if (*m_Parse != ']') {
        regerror(19);
        return false;
    }
    ++m_Parse;
    return true;
}

// A run of literal bytes; before a quantifier the run leaves its last byte to it.
void SRegCompilerBase::regliteral(int* flags) {
    size_t len = 1;
    while (!EndsLiteral(m_Parse[len])) ++len;
    if (len > 1 && IsRepeat(m_Parse[len])) --len;
    *flags |= REG_HASWIDTH;
    if (len == 1) *flags |= REG_SIMPLE;
    for (; len > 0; --len) regc(*m_Parse++);
    regc('\0');
}

char* CRegValidator::regnode(int) {
    m_Size += kRegNodeSize;
    return m_Dummy;
}

SRegCompiler::SRegCompiler(const char* pattern, char* program) : SRegCompilerBase(pattern), m_Code(program) {
    regc(kRegMagic);
}

char* SRegCompiler::regnode(int kind) {
    char* node = m_Code;
    regc(kind);
    regc(0);
    regc(0);
    return node;
}

void SRegCompiler::reginsert(char kind, char* at) {
    std::memmove(at + kRegNodeSize, at, static_cast<size_t>(m_Code - at));
    m_Code += kRegNodeSize;
    at[0] = kind;
    SetLink(at, 0);
}

void SRegCompiler::regtail(char* p, char* target) {
    char* last = p;
    for (char* n = Next(last); n; n = Next(last)) last = n;
    const long off = Kind(last) == REG_BACK ? last - target : target - last;
    SetLink(last, static_cast<uint16_t>(off));
}

void SRegCompiler::regoptail(char* p, char* target) {
    if (p && Kind(p) == REG_BRANCH) regtail(Operand(p), target);
}
