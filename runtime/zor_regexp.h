// SRegexp: the full regular expression service over Boost.Regex (Perl syntax): whole-text
// matching, searching with groups, splitting and replacing. It owns its compiled expression.
// A pattern that does not compile, and any error the library raises while matching, is
// reported as a failure (0), never as an exception. One object may match from several
// threads at once; Reload needs the object to itself. The reference count is atomic.
#pragma once

#include <atomic>
#include <boost/regex.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/zor_tinyregexp.h"

class IRegexp : public ITinyRegexp {
public:
    using ITinyRegexp::Match;
    // Compiles pattern (case-insensitive when flags is 0); 1, or 0 keeping the old expression.
    virtual int Reload(const char* pattern, unsigned int flags) = 0;
    // 1 when the whole text matches; appends the whole match, then every group (an unmatched
    // one as an empty text) to groups, which is not cleared first.
    virtual int Match(const char* text, std::vector<std::string>& groups) = 0;
    // As Match, for a match anywhere in text.
    virtual int Search(const char* text, std::vector<std::string>& groups) = 0;
    virtual int Search(const char* text) = 0;
    // Boost's regex_split of text into pieces (text is consumed as that function does);
    // 0, outputs as they were, on an error.
    virtual int Split(std::string& text, std::vector<std::string>& pieces) = 0;
    // out = text with every match replaced by the Perl-style format; 0, out as it was, on an error.
    virtual int Replace(const std::string& text, const std::string& format, std::string& out) = 0;
};

class SRegexp : public IRegexp {
public:
    SRegexp(const char* pattern, unsigned int flags);
    virtual ~SRegexp() = default;
    SRegexp(const SRegexp&) = delete;
    SRegexp& operator=(const SRegexp&) = delete;

    uint32_t AddRef() override { return static_cast<uint32_t>(++m_ref); }
    uint32_t Release() override;
    uint32_t GetRef() override { return static_cast<uint32_t>(m_ref.load()); }

    // 1 when the whole text matches.
    int Match(const char* text) override;
    int Reload(const char* pattern, unsigned int flags) override;
    int Match(const char* text, std::vector<std::string>& groups) override;
    int Search(const char* text, std::vector<std::string>& groups) override;
    int Search(const char* text) override;
    int Split(std::string& text, std::vector<std::string>& pieces) override;
    int Replace(const std::string& text, const std::string& format, std::string& out) override;

    // 1 when the object holds a compiled expression.
    int CompiledOK() const { return m_expression.empty() ? 0 : 1; }

private:
    // Matches (whole text or anywhere) and collects the groups; 0 on no match or an error.
    int Find(const char* text, bool whole, std::vector<std::string>* groups);

    boost::regex m_expression;  // empty when the pattern did not compile
    std::atomic<int32_t> m_ref{1};
};

// A new expression, or null when pattern does not compile.
IRegexp* SCreateRegexp(const char* pattern, unsigned int flags);

// One-shot forms over a temporary case-sensitive expression; 0 when the pattern does not
// compile or the operation fails.
int SRegexpMatch(const char* pattern, const char* text);
int SRegexpMatch(const char* pattern, const char* text, std::vector<std::string>& groups);
int SRegexpSearch(const char* pattern, const char* text);
int SRegexpSearch(const char* pattern, const char* text, std::vector<std::string>& groups);
int SRegexpSplit(const char* pattern, std::string& text, std::vector<std::string>& pieces);
int SRegexpReplace(const std::string& pattern, const std::string& text, const std::string& format,
                   std::string& out);
