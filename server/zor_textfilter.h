// STextFilter: the word lists that decide whether a text a player chose may be used, and
// that blank forbidden words in place. Registered as "TextFilter" (file
// "./settings/chat/textfilter.txt"); each core reads its current copy through
// SGetTextFilter. Category 0 holds what no text may contain, 1 what names may not contain
// besides, 2 the words whose presence FilterCommon reports.
// Read-only once loaded. The word tests use the caller's stack only; expression matches
// run on the calling thread's own compiled copies (each core has its thread), so any
// number of cores may test texts at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_logiccfg.h"

class STextFilter;
using STextFilterCreator = SOwnTableCreator<STextFilter>;

class STextFilter : public SLogicCfgRefCounted {
public:
    static STextFilterCreator m_Creator;
    static constexpr int kCategoryNum = 3;

    STextFilter();
    ~STextFilter() override = default;

    // 1 when the file was read, 0 when it could not be loaded.
    bool Reload(const ILogicCfg* previous) override;
    uint32_t GetMemUsed() const override { return 0; }

    // type <= 0 a plain word; 1 a case-sensitive expression; 2 or more a case-insensitive
    // one. A category outside 0..2 or a pattern that does not compile drops the entry.
    void AddExp(const char* text, int type, int category);

    int IsTextPass(const char* text, int category) const;
    int IsCommonPass(int category, const char* text) const;
    int IsAdvancedPass(int category, const char* text) const;
    // Blanks the category's words in text with fill; bit 0 of the result: a category-2
    // word occurs.
    int FilterCommon(int category, char* text, char fill) const;
    void FilterText(char* text, char fill) const { FilterCommon(0, text, fill); }
    // 1 when b occurs in a.
    int Like(const char* a, const char* b) const;
    // src without its single-byte spaces; dst holds 1023 bytes.
    void TransTxt(const char* src, char* dst, int /*unused*/) const;

private:
    struct SExpr {
        std::string pattern;
        uint32_t flags;  // of SCreateTinyRegexp
    };
    struct SCategory {
        std::vector<SExpr> exprs;
        std::vector<std::string> buckets[256];  // plain words by their first byte
        int32_t wordNum = 0;
    };

    // Stamp of this filter's expression set: the calling thread's compiled copies are
    // rebuilt when it changes.
    uint64_t m_Stamp;
    SCategory m_Categories[kCategoryNum];
};

// The calling core's filter; null off a core.
STextFilter* SGetTextFilter();
// 1 for a null or empty text; else the calling core's IsTextPass (0 without a filter).
int SIsTextPass(const char* text, int category);
int SIsRoleNamePass(const char* name);
void SFilterText(char* text, char fill);
// The first character start of text (within its first 255 bytes) where word occurs, or null.
const char* SStrWordFind(const char* text, const char* word, uint32_t ignoreCase);
// 1 when text holds an SQL keyword or punctuation of SQL.
int SSqlKeywordFilter(const char* text);
// Longest first.
bool SFilterTextSort(const std::string& a, const std::string& b);
