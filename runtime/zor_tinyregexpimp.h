// STinyRegexpImp: one compiled expression of the small engine with the group positions of
// its last match. SRegErrorHandler holds the text of the last error. An STinyRegexpImp is
// used by one thread at a time: matching writes the group positions.
#pragma once

#include <cstdint>
#include <string>

class SRegErrorHandler {
public:
    // Sets the error text to the fixed message of code (the end entry's for an unknown code).
    void regerror(int code);
    void regerror(const char* text) { m_Error = text; }
    const std::string& GetErrorString() const { return m_Error; }
    void ClearErrorString() { m_Error.clear(); }

    static const char* FindErr(int code);

protected:
    std::string m_Error;
};

class STinyRegexpImp : public SRegErrorHandler {
public:
    STinyRegexpImp() = default;
    STinyRegexpImp(const STinyRegexpImp& other);
    STinyRegexpImp& operator=(const STinyRegexpImp&) = delete;
    ~STinyRegexpImp() { delete[] m_Program; }

    // Compiles pattern; on success Compiled() is 1, otherwise the error text says why.
    void regcomp(const char* pattern);
    // 1 when text contains a match; sets the group positions.
    int regexec(const char* text);
    // The replacement text of source for the last match; empty on an error.
    std::string regsub(const char* source);

    uint32_t Compiled() const { return m_Compiled; }
    uint32_t& Sharers() { return m_Sharers; }
    int32_t GroupCount() const { return m_Groups; }
    const char* GroupStart(unsigned i) const { return m_Start[i]; }
    const char* GroupEnd(unsigned i) const { return m_End[i]; }

private:
    bool HasMagic() const;
    // The members of a set that begins every match, or null.
    const char* LeadingSet() const;

    int32_t m_Size = 0;
    const char* m_Start[10] = {};
    const char* m_End[10] = {};
    char m_FirstChar = 0;          // when not 0, every match begins with it
    char m_Anchored = 0;           // 1: try at the subject start only
    const char* m_Must = nullptr;  // literal every match contains, inside m_Program
    int32_t m_MustLen = 0;
    char* m_Program = nullptr;
    uint32_t m_Compiled = 0;
    uint32_t m_Sharers = 0;  // further STinyRegexp objects sharing this program
    int32_t m_Groups = -1;
};
