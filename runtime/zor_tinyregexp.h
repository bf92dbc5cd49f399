// STinyRegexp: the small backtracking expression engine of the text filter. A pattern is
// compiled once into a byte program; Match finds it in NUL-terminated texts and records
// where the whole match and up to nine groups lie, for SubStart/SubLength/operator[] and
// GetReplaceString. Copies share the program until they match (then each takes its own).
// One object, and every object sharing its program, is used by one thread at a time.
// Matching is bounded: a match that would take too many steps counts as no match.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "runtime/zor_zorath.h"

class STinyRegexpImp;

class ITinyRegexp : public IZorath {
public:
    // 1 when text contains a match, else 0.
    virtual int Match(const char* text) = 0;
};

class STinyRegexp : public ITinyRegexp {
public:
    STinyRegexp() = default;
    // Compiles pattern, rewritten to match letters of either case when ignoreCase is not 0.
    STinyRegexp(const char* pattern, unsigned int ignoreCase);
    STinyRegexp(const STinyRegexp& other);
    STinyRegexp& operator=(const STinyRegexp& other);
    virtual ~STinyRegexp();

    uint32_t AddRef() override { return static_cast<uint32_t>(++m_Ref); }
    uint32_t Release() override;
    uint32_t GetRef() override { return static_cast<uint32_t>(m_Ref.load()); }

    int Match(const char* text) override;

    uint32_t CompiledOK() const;
    // Groups of the last match (0..9), -1 without a program or after a failed match.
    int SubStrings() const;
    // Offset of group i (0 = whole match, above 9 taken as 9) from the subject start;
    // -1 without a program or for an unset group.
    int SubStart(unsigned int i);
    // Length of group i; 0 for an unset group, -1 without a program.
    int SubLength(unsigned int i);
    // Text of group i; empty for an unset group or without a program.
    std::string operator[](unsigned int i);
    // source with "&" and "\0".."\9" replaced by the groups of the last match, "\\" by a
    // backslash and "\&" by an ampersand; empty on an error.
    std::string GetReplaceString(const char* source);

    const std::string& GetErrorString() const;
    void ClearErrorString();

private:
    // The program for a group query, or null with error 24 set.
    STinyRegexpImp* Program();
    void GiveUpProgram();

    const char* m_Subject = nullptr;  // text of the last Match
    std::string m_Error;              // own error text, used while there is no program
    STinyRegexpImp* m_Imp = nullptr;
    std::atomic<int32_t> m_Ref{1};
};

// A compiled expression (case-insensitive when flags is 0), or null when it does not compile.
ITinyRegexp* SCreateTinyRegexp(const char* pattern, unsigned int flags);
