#include "runtime/zor_tinyregexpimp.h"

#include <cstring>

#include "runtime/zor_regcompiler.h"
#include "runtime/zor_regprogram.h"

namespace {

struct SRegError {
    int code;
    const char* text;
};

constexpr SRegError kErrors[] = {
    {1, "SNULL argument to regexec"},
    {2, "corrupted STinyRegexpImp"},
    {3, "STinyRegexpImp corruption"},
    {4, "corrupted pointers"},
    {5, "internal error: bad call of regrepeat"},
    {6, "corrupted opcode"},
    {7, "SNULL parm to regsub"},
    {8, "damaged STinyRegexpImp fed to regsub"},
    {9, "damaged match string"},
    {10, "SNULL argument to regcomp"},
    {11, "STinyRegexpImp too big"},
    {12, "too many ()"},
    {13, "unterminated ()"},
    {14, "unmatched ()"},
    {15, "internal error: junk on end"},
    {16, "*+ operand could be empty"},
    {17, "nested *?+"},
    {18, "invalid [] range"},
    {19, "unmatched []"},
    {20, "internal error: \\0|) unexpected"},
    {21, "?+* follows nothing"},
    {22, "trailing \\"},
    {23, "internal error: Strcspn 0"},
    {24, "SNULL STinyRegexpImp"},
    {0, "Unknown error"},
};

// Set when a match runs out of steps or nesting; the match then counts as failed.
constexpr const char* kTooComplex = "expression too complex for this text";

// Steps a match may take: a fixed allowance plus a share proportional to program and text
// size, so that a pattern that backtracks without bound stops in time linear in both.
constexpr uint64_t kStepBase = 1u << 21;
constexpr uint64_t kStepsPerByte = 2;
// Deepest nesting of the matcher's recursion (one level per group edge or alternative).
constexpr int kMaxDepth = 4000;

bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Runs a program against one subject; the group positions land in the arrays it is given.
class SRegExecutor : private SRegProgramAccessor {
public:
    SRegExecutor(SRegErrorHandler& errors, const char** start, const char** end, const char* subject,
                 uint64_t budget)
        : m_Errors(errors), m_Start(start), m_End(end), m_Bol(subject), m_Budget(budget) {}

    // Tries the program at one position; on success group 0 spans the match.
    int Try(const char* program, const char* at) {
        m_Input = at;
        for (int i = 0; i < kRegGroups; ++i) m_Start[i] = m_End[i] = nullptr;
        if (!regmatch(program + 1, 0)) return 0;
        m_Start[0] = at;
        m_End[0] = m_Input;
        return 1;
    }
    bool Aborted() const { return m_Aborted; }

private:
    bool Spend(uint64_t n) {
        if (m_Aborted || n > m_Budget) {
            m_Aborted = true;
            return false;
        }
        m_Budget -= n;
        return true;
    }
    int regmatch(const char* prog, int depth);
    int regrepeat(const char* node);

    SRegErrorHandler& m_Errors;
    const char** m_Start;
    const char** m_End;
    const char* m_Bol;  // subject start
    const char* m_Input = nullptr;
    uint64_t m_Budget;
    bool m_Aborted = false;
};

int SRegExecutor::regmatch(const char* prog, int depth) {
    if (depth > kMaxDepth) {
        m_Aborted = true;
        return 0;
    }
    for (const char* scan = prog; scan;) {
        if (!Spend(1)) return 0;
        const char* next = Next(scan);
        const uint8_t kind = Kind(scan);
        switch (kind) {
            case REG_BOL:
                if (m_Input != m_Bol) return 0;
                break;
            case REG_EOL:
                if (*m_Input != '\0') return 0;
                break;
            case REG_WORDA:
                if (!IsWordChar(*m_Input)) return 0;
                if (m_Input > m_Bol && IsWordChar(m_Input[-1])) return 0;
                break;
            case REG_WORDZ:
                if (IsWordChar(*m_Input)) return 0;
                break;
            case REG_ANY:
                if (*m_Input == '\0') return 0;
                ++m_Input;
                break;
            case REG_EXACTLY: {
                const char* text = Operand(scan);
                if (*text != *m_Input) return 0;
                const size_t len = std::strlen(text);
                if (len > 1 && std::strncmp(text, m_Input, len) != 0) return 0;
                m_Input += len;
                break;
            }
            case REG_ANYOF:
                if (*m_Input == '\0' || !std::strchr(Operand(scan), *m_Input)) return 0;
                ++m_Input;
                break;
            case REG_ANYBUT:
                if (*m_Input == '\0' || std::strchr(Operand(scan), *m_Input)) return 0;
                ++m_Input;
                break;
            case REG_NOTHING:
            case REG_BACK:
                break;
            case REG_BRANCH:
                if (!next || Kind(next) != REG_BRANCH) {
                    next = Operand(scan);  // a single alternative: go on without recursion
                    break;
                }
                do {
                    const char* save = m_Input;
                    if (regmatch(Operand(scan), depth + 1)) return 1;
                    if (m_Aborted) return 0;
                    m_Input = save;
                    scan = Next(scan);
                } while (scan && Kind(scan) == REG_BRANCH);
                return 0;
            case REG_STAR:
            case REG_PLUS: {
                const char nextChar = next && Kind(next) == REG_EXACTLY ? *Operand(next) : '\0';
                const int min = kind == REG_STAR ? 0 : 1;
                const char* save = m_Input;
                int count = regrepeat(Operand(scan));
                if (!Spend(static_cast<uint64_t>(count))) return 0;
                for (; count >= min; --count) {
                    m_Input = save + count;
                    if (nextChar == '\0' || *m_Input == nextChar) {
                        if (regmatch(next, depth + 1)) return 1;
                        if (m_Aborted) return 0;
                    }
                }
                return 0;
            }
            case REG_END:
                return 1;
            default:
                if (kind > REG_OPEN && kind < REG_OPEN + kRegGroups) {
                    // Record a group edge only once the rest has matched, and only when no
                    // later iteration recorded it: the last iteration of a repeated group wins.
                    const int n = kind - REG_OPEN;
                    const char* save = m_Input;
                    if (!regmatch(next, depth + 1)) return 0;
                    if (!m_Start[n]) m_Start[n] = save;
                    return 1;
                }
                if (kind > REG_CLOSE && kind < REG_CLOSE + kRegGroups) {
                    const int n = kind - REG_CLOSE;
                    const char* save = m_Input;
                    if (!regmatch(next, depth + 1)) return 0;
                    if (!m_End[n]) m_End[n] = save;
                    return 1;
                }
                m_Errors.regerror(3);
                return 0;
        }
        scan = next;
    }
    m_Errors.regerror(4);
    return 0;
}

// How many times in a row the simple node matches at the cursor.
int SRegExecutor::regrepeat(const char* node) {
    const char* s = m_Input;
    const char* operand = Operand(node);
    switch (Kind(node)) {
        case REG_ANY:
            return static_cast<int>(std::strlen(s));
        case REG_EXACTLY:
            while (*s != '\0' && *s == *operand) ++s;
            break;
        case REG_ANYOF:
            while (*s != '\0' && std::strchr(operand, *s)) ++s;
            break;
        case REG_ANYBUT:
            while (*s != '\0' && !std::strchr(operand, *s)) ++s;
            break;
        default:
            m_Errors.regerror(5);
            return 0;
    }
    return static_cast<int>(s - m_Input);
}

}  // namespace

const char* SRegErrorHandler::FindErr(int code) {
    const SRegError* e = kErrors;
    while (e->code != 0 && e->code != code) ++e;
    return e->text;
}

void SRegErrorHandler::regerror(int code) {
    m_Error = FindErr(code);
}

STinyRegexpImp::STinyRegexpImp(const STinyRegexpImp& other)
    : SRegErrorHandler(other),
      m_Size(other.m_Size),
      m_FirstChar(other.m_FirstChar),
      m_Anchored(other.m_Anchored),
      m_MustLen(other.m_MustLen),
      m_Compiled(other.m_Compiled),
      m_Groups(other.m_Groups) {
    std::memcpy(m_Start, other.m_Start, sizeof(m_Start));
    std::memcpy(m_End, other.m_End, sizeof(m_End));
    if (other.m_Program) {
        m_Program = new char[m_Size];
        std::memcpy(m_Program, other.m_Program, static_cast<size_t>(m_Size));
        if (other.m_Must) m_Must = m_Program + (other.m_Must - other.m_Program);
    }
}

const char* STinyRegexpImp::LeadingSet() const {
    const char* first = m_Program + 1;
    const char* after = SRegProgramAccessor::Next(first);
    if (!after || SRegProgramAccessor::Kind(after) != REG_END) return nullptr;
    const char* node = SRegProgramAccessor::Operand(first);
    return SRegProgramAccessor::Kind(node) == REG_ANYOF ? SRegProgramAccessor::Operand(node) : nullptr;
}

bool STinyRegexpImp::HasMagic() const {
    return m_Program && static_cast<uint8_t>(m_Program[0]) == kRegMagic;
}

void STinyRegexpImp::regcomp(const char* pattern) {
    ClearErrorString();
    delete[] m_Program;
    m_Program = nullptr;
    m_Size = 0;
    m_FirstChar = 0;
    m_Anchored = 0;
    m_Must = nullptr;
    m_MustLen = 0;
    m_Compiled = 0;
    m_Groups = -1;
    if (!pattern) {
        regerror(10);
        return;
    }
    int flags = 0;
    CRegValidator sizing(pattern);
    if (!sizing.Parse(&flags)) {
        m_Error = sizing.GetErrorString();
        return;
    }
    if (sizing.Size() > kRegMaxSize) {
        regerror(11);
        return;
    }
    m_Size = static_cast<int32_t>(sizing.Size());
    m_Program = new char[m_Size];
    SRegCompiler(pattern, m_Program).Parse(&flags);

    // Shortcuts, only for a single top-level alternative.
    const char* first = m_Program + 1;
    const char* after = SRegProgramAccessor::Next(first);
    if (after && SRegProgramAccessor::Kind(after) == REG_END) {
        const char* scan = SRegProgramAccessor::Operand(first);
        if (SRegProgramAccessor::Kind(scan) == REG_EXACTLY) m_FirstChar = *SRegProgramAccessor::Operand(scan);
        if (SRegProgramAccessor::Kind(scan) == REG_BOL) m_Anchored = 1;
        if (flags & REG_SPSTART) {
            for (; scan; scan = SRegProgramAccessor::Next(scan)) {
                if (SRegProgramAccessor::Kind(scan) != REG_EXACTLY) continue;
                const char* text = SRegProgramAccessor::Operand(scan);
                const int32_t len = static_cast<int32_t>(std::strlen(text));
                if (len >= m_MustLen) {
                    m_Must = text;
                    m_MustLen = len;
                }
            }
        }
    }
    m_Compiled = 1;
}

int STinyRegexpImp::regexec(const char* text) {
    ClearErrorString();
    m_Groups = -1;
    if (!text) {
        regerror(1);
        return 0;
    }
    if (!HasMagic()) {
        regerror(2);
        return 0;
    }
    if (m_Must && !std::strstr(text, m_Must)) return 0;

    const uint64_t budget =
        kStepBase + kStepsPerByte * static_cast<uint64_t>(m_Size) * (std::strlen(text) + 1);
    SRegExecutor ex(*this, m_Start, m_End, text, budget);
    int found = 0;
    if (m_Anchored) {
        found = ex.Try(m_Program, text);
    } else if (m_FirstChar) {
        for (const char* s = std::strchr(text, m_FirstChar); s && !found && !ex.Aborted();
             s = std::strchr(s + 1, m_FirstChar)) {
            found = ex.Try(m_Program, s);
        }
    } else if (const char* set = LeadingSet()) {
        // Every match begins with a member of the set (as a case-folded first letter does).
        bool member[256] = {};
        for (; *set != '\0'; ++set) member[static_cast<uint8_t>(*set)] = true;
        for (const char* s = text; *s != '\0' && !found && !ex.Aborted(); ++s) {
            if (member[static_cast<uint8_t>(*s)]) found = ex.Try(m_Program, s);
        }
    } else {
        for (const char* s = text; !found && !ex.Aborted(); ++s) {
            found = ex.Try(m_Program, s);
            if (*s == '\0') break;
        }
    }
    if (ex.Aborted()) {
        regerror(kTooComplex);
        return 0;
    }
    if (!found) return 0;
    m_Groups = 0;
    while (m_Groups < kRegGroups && m_Start[m_Groups]) ++m_Groups;
    --m_Groups;
    return 1;
}

std::string STinyRegexpImp::regsub(const char* source) {
    if (!source) {
        regerror(7);
        return {};
    }
    if (!HasMagic()) {
        regerror(8);
        return {};
    }
    std::string out;
    for (const char* src = source; *src != '\0';) {
        char c = *src++;
        int n = -1;
        if (c == '&') {
            n = 0;
        } else if (c == '\\' && *src >= '0' && *src <= '9') {
            n = *src++ - '0';
        }
        if (n < 0) {
            if (c == '\\' && (*src == '\\' || *src == '&')) c = *src++;
            out += c;
            continue;
        }
        if (m_Start[n] && m_End[n] && m_End[n] > m_Start[n]) {
            const size_t len = static_cast<size_t>(m_End[n] - m_Start[n]);
            if (std::memchr(m_Start[n], '\0', len)) {
                regerror(9);
                return {};
            }
            out.append(m_Start[n], len);
        }
    }
    return out;
}
