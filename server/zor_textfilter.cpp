/*
 * Loads forbidden plain words and expressions by category and checks or blanks texts against them.
 * Plain words sit in buckets by first byte, so a test visits just the buckets of bytes that occur
 * in the text. The word search moves by characters, taking a byte of 0x80 or more as the first
 * half of a two-byte one. Expressions are kept as source text and compiled separately by each
 * thread, with a stamp telling a thread when its copies are out of date. SIsTextPass and
 * SFilterText work on the calling core's filter.
 */
#include "server/zor_textfilter.h"

#include <atomic>
#include <cstring>

#include "runtime/zor_strutil.h"
#include "runtime/zor_tabfile.h"
#include "runtime/zor_tinyregexp.h"
#include "server/zor_servercore.h"
#include "server/zor_tooltxt.h"

STextFilterCreator STextFilter::m_Creator;

namespace {

constexpr char kFilterPath[] = "./settings/chat/textfilter.txt";
constexpr int kWordBuf = 256;   // a word, a pattern or the searched part of a text
constexpr int kTextBuf = 1024;  // the part of a text IsTextPass examines
constexpr int kMaxBlanks = 10;  // blankings per word in FilterCommon
constexpr int kTransMax = 1022;

// Stamps start at 1, so the 0 of an empty thread cache matches no filter.
std::atomic<uint64_t> g_NextStamp{1};

bool IsHigh(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}

bool ValidCategory(int category) {
    return category >= 0 && category < STextFilter::kCategoryNum;
}

// The calling thread's compiled copies of one filter's expressions: a match keeps its
// state in the expression, so no two threads may share one.
struct SThreadExprs {
    uint64_t stamp = 0;
    std::vector<ITinyRegexp*> exprs[STextFilter::kCategoryNum];

    ~SThreadExprs() { Clear(); }
    void Clear() {
        for (auto& list : exprs) {
            for (ITinyRegexp* e : list) e->Release();
            list.clear();
        }
        stamp = 0;
    }
};

thread_local SThreadExprs t_Exprs;

// The search of SStrWordFind on prepared copies: the offset of the first character start
// of t where w occurs, or -1.
int FindAtCharStart(const char* t, size_t tlen, const char* w, size_t wlen) {
    for (size_t i = 0; i < tlen;) {
        const bool high = IsHigh(t[i]);
        // At a high byte a one-byte word makes k 2, which fails k <= wlen below, so the word can't
        // match half a character. With an empty word k is 0 at a single-byte character and the
        // search matches there at once.
        const size_t k = wlen <= 1 && high ? 2 : wlen;
        if (k > tlen - i) return -1;
        if (k <= wlen && (k == 0 || t[i] == w[0]) && memcmp(t + i, w, k) == 0) return int(i);
        // Stepping over both halves keeps i on character starts, so a word is not found beginning
        // at a trail byte.
        i += high ? 2 : 1;
    }
    return -1;
}

// The first kWordBuf - 1 bytes of text as a word search sees them (lower-cased when asked).
size_t SearchCopy(const char* text, char (&out)[kWordBuf], bool lower) {
    const size_t n = SStrCopyCut(out, sizeof(out), text, strnlen(text, sizeof(out) - 1));
    if (lower) SStrToLower(out);
    return n;
}

// Punctuation counts anywhere, but a word only between two spaces: "a select b" is reported and
// "selection" is not.
const char* const kSqlKeywords[] = {
    ",",         ";",          "'",          "\"",       "(",       ")",        "[",        "]",
    "<",         ">",          "=",          " and ",    " or ",    " not ",    " create ", " database ",
    " drop ",    " alter ",    " optimize ", " delete ", " from ",  " select ", " table ",  " join ",
    " insert ",  " replace ",  " load ",     " update ", " use ",   " flush ",  " kill ",   " show ",
    " explain ", " describe ", " lock ",     " unlock ", " set ",   " grant ",  " index ",  " function ",
    " where ",   " group ",    " order ",    " call ",   " union ",
};

}  // namespace

// A stamp of its own, not the address, tells filters apart, even when a new one takes the memory
// of an old one.
STextFilter::STextFilter() : m_Stamp(g_NextStamp.fetch_add(1)) {}

bool STextFilter::Reload(const ILogicCfg*) {
    STabFile tab;
    if (!tab.Load(kFilterPath)) return false;
    char text[kWordBuf];
    for (int r = 3; r <= tab.GetHeight(); ++r) {
        int type = 0;
        int category = 0;
        tab.GetVal(r, 1, 0, type);
        tab.GetVal(r, 2, "", text, sizeof(text));
        tab.GetVal(r, 3, 0, category);
        AddExp(text, type, category);
    }
    return true;
}

void STextFilter::AddExp(const char* text, int type, int category) {
    if (text == nullptr || !ValidCategory(category)) return;
    SCategory& cat = m_Categories[category];
    if (type <= 0) {
        // Kept as every search compares it; the bucket is the first byte as written.
        char word[kWordBuf];
        SearchCopy(text, word, true);
        // An empty word goes to bucket 0, which no test visits because the scans stop at the
        // terminator.
        cat.buckets[static_cast<unsigned char>(*text)].emplace_back(word);
        ++cat.wordNum;
        return;
    }
    const uint32_t flags = type == 1 ? 1 : 0;
    // A trial compile: a pattern that fails is dropped here, and what is kept is the source from
    // which each thread builds its own copy.
    ITinyRegexp* probe = SCreateTinyRegexp(text, flags);
    if (probe == nullptr) return;
    probe->Release();
    cat.exprs.push_back({text, flags});
    // Makes each thread rebuild its copies at its next expression test.
    m_Stamp = g_NextStamp.fetch_add(1);
}

int STextFilter::IsCommonPass(int category, const char* text) const {
    if (!ValidCategory(category)) return 0;
    if (text == nullptr) return 1;
    const SCategory& cat = m_Categories[category];
    char lowered[kWordBuf];
    const size_t len = SearchCopy(text, lowered, true);
    bool tested[256] = {};
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char b = static_cast<unsigned char>(*p);
        if (tested[b]) continue;
        for (const std::string& word : cat.buckets[b]) {
            if (FindAtCharStart(lowered, len, word.data(), word.size()) >= 0) return 0;
        }
        tested[b] = true;
    }
    return 1;
}

int STextFilter::IsAdvancedPass(int category, const char* text) const {
    if (!ValidCategory(category)) return 0;
    if (text == nullptr) return 1;
    // A thread has one cache, so a test against another filter or a changed one drops all copies
    // and compiles all three categories again.
    if (t_Exprs.stamp != m_Stamp) {
        t_Exprs.Clear();
        for (int c = 0; c < kCategoryNum; ++c) {
            for (const SExpr& e : m_Categories[c].exprs) {
                if (ITinyRegexp* copy = SCreateTinyRegexp(e.pattern.c_str(), e.flags))
                    t_Exprs.exprs[c].push_back(copy);
            }
        }
        t_Exprs.stamp = m_Stamp;
    }
    for (ITinyRegexp* e : t_Exprs.exprs[category]) {
        if (e->Match(text)) return 0;
    }
    return 1;
}

int STextFilter::IsTextPass(const char* text, int category) const {
    if (text == nullptr || *text == '\0') return 1;
    if (!ValidCategory(category)) return 0;
    char copy[kTextBuf];
    SStrCopyCut(copy, sizeof(copy), text, strnlen(text, sizeof(copy) - 1));
    const SCategory& cat = m_Categories[category];
    // The kind with fewer entries runs first, since one hit settles the answer: with 500 words and
    // 20 expressions the expressions go first. The result is the same in either order.
    if (cat.wordNum > int32_t(cat.exprs.size())) {
        return IsAdvancedPass(category, copy) && IsCommonPass(category, copy) ? 1 : 0;
    }
    return IsCommonPass(category, copy) && IsAdvancedPass(category, copy) ? 1 : 0;
}

int STextFilter::FilterCommon(int category, char* text, char fill) const {
    if (text == nullptr || *text == '\0' || !ValidCategory(category)) return 0;
    const SCategory& cat = m_Categories[category];
    const SCategory& reported = m_Categories[2];
    bool tested[256] = {};
    int flags = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char b = static_cast<unsigned char>(*p);
        if (tested[b]) continue;
        // The reported words are looked for before this byte's words are blanked, though blanks
        // made for earlier bytes are already in the text.
        if ((flags & 1) == 0) {
            for (const std::string& word : reported.buckets[b]) {
                if (SStrWordFind(text, word.c_str(), 1) != nullptr) {
                    flags |= 1;
                    break;
                }
            }
        }
        for (const std::string& word : cat.buckets[b]) {
            char* from = text;
            for (int n = 0; n < kMaxBlanks; ++n) {
                char* hit = const_cast<char*>(SStrWordFind(from, word.c_str(), 1));
                if (hit == nullptr) break;
                // Each byte of the word becomes one fill, so the text keeps its length: a word of
                // two two-byte characters turns into four fills.
                memset(hit, fill, word.size());
                from = hit + word.size();
            }
        }
        tested[b] = true;
    }
    return flags;
}

int STextFilter::Like(const char* a, const char* b) const {
    return a != nullptr && b != nullptr && strstr(a, b) != nullptr ? 1 : 0;
}

void STextFilter::TransTxt(const char* src, char* dst, int) const {
    if (dst == nullptr) return;
    int out = 0;
    for (const char* p = src != nullptr ? src : ""; *p != '\0';) {
        // Both bytes must be high for a pair, so a lead byte right before the terminator is copied
        // alone and the scan can't run past the end.
        const int n = IsHigh(p[0]) && IsHigh(p[1]) ? 2 : 1;
        if (n == 1 && *p == ' ') {
            ++p;
            continue;
        }
        // Leaves room for the terminator and splits no pair: at 1021 bytes a two-byte character
        // would give 1023, so the copy stops there.
        if (out + n > kTransMax) break;
        memcpy(dst + out, p, size_t(n));
        out += n;
        p += n;
    }
    dst[out] = '\0';
}

int SIsTextPass(const char* text, int category) {
    if (text == nullptr || *text == '\0') return 1;
    const STextFilter* filter = SGetTextFilter();
    return filter != nullptr ? filter->IsTextPass(text, category) : 0;
}

int SIsRoleNamePass(const char* name) {
    // Unlike SIsTextPass, this refuses an empty name.
    if (name == nullptr || *name == '\0') return 0;
    if (GetGameBranch() == 2 && !checkValidAvatarName(name)) return 0;
    return SIsTextPass(name, 1) && SIsTextPass(name, 0) ? 1 : 0;
}

void SFilterText(char* text, char fill) {
    if (const STextFilter* filter = SGetTextFilter()) filter->FilterText(text, fill);
}

const char* SStrWordFind(const char* text, const char* word, uint32_t ignoreCase) {
    if (text == nullptr || word == nullptr) return nullptr;
    char t[kWordBuf];
    char w[kWordBuf];
    const size_t tlen = SearchCopy(text, t, ignoreCase != 0);
    const size_t wlen = SearchCopy(word, w, ignoreCase != 0);
    const int at = FindAtCharStart(t, tlen, w, wlen);
    return at >= 0 ? text + at : nullptr;
}

int SSqlKeywordFilter(const char* text) {
    if (text == nullptr) return 0;
    char copy[128];
    SStrCopyCut(copy, sizeof(copy), text, strnlen(text, sizeof(copy) - 1));
    SStrToLower(copy);
    for (const char* keyword : kSqlKeywords) {
        if (strstr(copy, keyword) != nullptr) return 1;
    }
    return 0;
}

bool SFilterTextSort(const std::string& a, const std::string& b) {
    // Strictly greater, so equal lengths compare as equivalent, as std::sort requires.
    return a.size() > b.size();
}
