#include "runtime/zor_tinyregexp.h"

#include <string>

#include "runtime/zor_tinyregexpimp.h"

namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Turns every letter outside brackets into the set of its two cases ("x" -> "[Xx]"). A
// backslash before a letter is dropped with it: the escape only made the letter literal.
std::string FoldCase(const char* p) {
    std::string out;
    while (*p != '\0') {
        const char c = *p;
        if (c == '[') {
            // Copy the set unchanged with the parser's rules for its first members.
            out += *p++;
            if (*p == '^') out += *p++;
            if (*p == ']' || *p == '-') out += *p++;
            while (*p != '\0' && *p != ']') out += *p++;
            if (*p == ']') out += *p++;
            continue;
        }
        if (c == '\\' && IsLetter(p[1])) ++p;
        if (IsLetter(*p)) {
            const char lower = static_cast<char>(*p | 0x20);
            out += '[';
            out += static_cast<char>(lower - 0x20);
            out += lower;
            out += ']';
            ++p;
            continue;
        }
        if (*p == '\\' && p[1] != '\0') out += *p++;
        out += *p++;
    }
    return out;
}

}  // namespace

STinyRegexp::STinyRegexp(const char* pattern, unsigned int ignoreCase) : m_Imp(new STinyRegexpImp) {
    if (pattern && ignoreCase) {
        m_Imp->regcomp(FoldCase(pattern).c_str());
    } else {
        m_Imp->regcomp(pattern);
    }
}

STinyRegexp::STinyRegexp(const STinyRegexp& other)
    : ITinyRegexp(), m_Subject(other.m_Subject), m_Error(other.m_Error), m_Imp(other.m_Imp) {
    if (m_Imp) ++m_Imp->Sharers();
}

STinyRegexp& STinyRegexp::operator=(const STinyRegexp& other) {
    if (this == &other) return *this;
    GiveUpProgram();
    m_Imp = other.m_Imp;
    if (m_Imp) ++m_Imp->Sharers();
    m_Subject = other.m_Subject;
    m_Error = other.m_Error;
    return *this;
}

STinyRegexp::~STinyRegexp() {
    GiveUpProgram();
}

void STinyRegexp::GiveUpProgram() {
    if (!m_Imp) return;
    if (m_Imp->Sharers() == 0) {
        delete m_Imp;
    } else {
        --m_Imp->Sharers();
    }
    m_Imp = nullptr;
}

uint32_t STinyRegexp::Release() {
    int32_t left = --m_Ref;
    if (left == 0) delete this;
    return static_cast<uint32_t>(left);
}

int STinyRegexp::Match(const char* text) {
    ClearErrorString();
    m_Subject = text;
    if (!m_Imp) {
        m_Error = SRegErrorHandler::FindErr(24);
        return 0;
    }
    if (m_Imp->Sharers() > 0) {
        // Matching writes the group positions: take a private copy of a shared program.
        STinyRegexpImp* own = new STinyRegexpImp(*m_Imp);
        --m_Imp->Sharers();
        m_Imp = own;
    }
    return m_Imp->regexec(text);
}

uint32_t STinyRegexp::CompiledOK() const {
    return m_Imp ? m_Imp->Compiled() : 0;
}

int STinyRegexp::SubStrings() const {
    return m_Imp ? m_Imp->GroupCount() : -1;
}

STinyRegexpImp* STinyRegexp::Program() {
    if (!m_Imp) m_Error = SRegErrorHandler::FindErr(24);
    return m_Imp;
}

int STinyRegexp::SubStart(unsigned int i) {
    STinyRegexpImp* p = Program();
    if (!p) return -1;
    if (i > 9) i = 9;
    return p->GroupStart(i) && m_Subject ? static_cast<int>(p->GroupStart(i) - m_Subject) : -1;
}

int STinyRegexp::SubLength(unsigned int i) {
    STinyRegexpImp* p = Program();
    if (!p) return -1;
    if (i > 9) i = 9;
    return p->GroupStart(i) && p->GroupEnd(i) ? static_cast<int>(p->GroupEnd(i) - p->GroupStart(i)) : 0;
}

std::string STinyRegexp::operator[](unsigned int i) {
    const int len = SubLength(i);
    if (len <= 0) return {};
    return std::string(m_Imp->GroupStart(i > 9 ? 9 : i), static_cast<size_t>(len));
}

std::string STinyRegexp::GetReplaceString(const char* source) {
    STinyRegexpImp* p = Program();
    return p ? p->regsub(source) : std::string();
}

const std::string& STinyRegexp::GetErrorString() const {
    return m_Imp ? m_Imp->GetErrorString() : m_Error;
}

void STinyRegexp::ClearErrorString() {
    m_Error.clear();
    if (m_Imp) m_Imp->ClearErrorString();
}

ITinyRegexp* SCreateTinyRegexp(const char* pattern, unsigned int flags) {
    STinyRegexp* r = new STinyRegexp(pattern, flags == 0 ? 1u : 0u);
    if (r->CompiledOK()) return r;
    r->Release();
    return nullptr;
}
