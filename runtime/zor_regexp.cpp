/*
 * Wraps a Boost expression so that errors the library raises come back as 0. One helper compiles
 * for both the constructor and Reload, and an expression left empty makes later operations return
 * 0 at once. The grouped Match and both Search forms share Find, while the plain Match, Split and
 * Replace call the library themselves. The one-shot functions run the same methods on a temporary
 * object.
 */
#include "runtime/zor_regexp.h"

#include <climits>
#include <exception>
#include <iterator>

namespace {

constexpr unsigned int kCaseSensitive = 1;

// The compiled pattern into out, leaving out untouched when it does not compile.
bool Compile(const char* pattern, unsigned int flags, boost::regex& out) {
    if (pattern == nullptr) return false;
    boost::regex::flag_type options = boost::regex::perl;
    if (flags == 0) options |= boost::regex::icase;
    try {
        // A bad pattern throws here, before the swap, so Reload keeps its old expression and the
        // constructor an empty one.
        boost::regex compiled(pattern, options);
        out.swap(compiled);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

SRegexp::SRegexp(const char* pattern, unsigned int flags) {
    Compile(pattern, flags, m_expression);
}

uint32_t SRegexp::Release() {
    // The count is kept in a local because the member is gone after the delete; only the call that
    // brings it to 0 deletes.
    int32_t left = --m_ref;
    if (left == 0) delete this;
    return static_cast<uint32_t>(left);
}

int SRegexp::Reload(const char* pattern, unsigned int flags) {
    return Compile(pattern, flags, m_expression) ? 1 : 0;
}

int SRegexp::Match(const char* text) {
    if (text == nullptr || m_expression.empty()) return 0;
    try {
        // No groups are wanted, so match_any lets the library accept any way of matching the whole
        // text.
        return boost::regex_match(text, m_expression, boost::match_any) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

int SRegexp::Find(const char* text, bool whole, std::vector<std::string>* groups) {
    if (text == nullptr || m_expression.empty()) return 0;
    try {
        boost::cmatch found;
        bool hit = whole ? boost::regex_match(text, found, m_expression)
                         : boost::regex_search(text, found, m_expression);
        if (!hit) return 0;
        // str() copies out of text, so the groups outlive it. Searching "b" with (a)|(b) appends
        // "b", an empty text and "b".
        if (groups != nullptr)
            for (size_t i = 0; i < found.size(); ++i) groups->push_back(found[i].str());
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

int SRegexp::Match(const char* text, std::vector<std::string>& groups) {
    return Find(text, true, &groups);
}

int SRegexp::Search(const char* text, std::vector<std::string>& groups) {
    return Find(text, false, &groups);
}

int SRegexp::Search(const char* text) {
    return Find(text, false, nullptr);
}

int SRegexp::Split(std::string& text, std::vector<std::string>& pieces) {
    if (m_expression.empty()) return 0;
    try {
        // Work on copies so that an error leaves both outputs as they were.
        std::string rest = text;
        std::vector<std::string> found = pieces;
        boost::regex_split(std::back_inserter(found), rest, m_expression, boost::match_default, UINT_MAX);
        text.swap(rest);
        pieces.swap(found);
        // Success does not mean a separator was found: splitting "ab" at "," yields the single
        // piece "ab".
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

int SRegexp::Replace(const std::string& text, const std::string& format, std::string& out) {
    if (m_expression.empty()) return 0;
    try {
        // The result is built aside, so out may be the same string as text or format.
        std::string replaced = boost::regex_replace(text, m_expression, format);
        out.swap(replaced);
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

IRegexp* SCreateRegexp(const char* pattern, unsigned int flags) {
    auto* r = new SRegexp(pattern, flags);
    if (r->CompiledOK()) return r;
    // Drops the one reference the object was created with, which deletes it; on success that
    // reference passes to the caller.
    r->Release();
    return nullptr;
}

int SRegexpMatch(const char* pattern, const char* text) {
    return SRegexp(pattern, kCaseSensitive).Match(text);
}

int SRegexpMatch(const char* pattern, const char* text, std::vector<std::string>& groups) {
    return SRegexp(pattern, kCaseSensitive).Match(text, groups);
}

int SRegexpSearch(const char* pattern, const char* text) {
    return SRegexp(pattern, kCaseSensitive).Search(text);
}

int SRegexpSearch(const char* pattern, const char* text, std::vector<std::string>& groups) {
    return SRegexp(pattern, kCaseSensitive).Search(text, groups);
}

int SRegexpSplit(const char* pattern, std::string& text, std::vector<std::string>& pieces) {
    return SRegexp(pattern, kCaseSensitive).Split(text, pieces);
}

int SRegexpReplace(const std::string& pattern, const std::string& text, const std::string& format,
                   std::string& out) {
    return SRegexp(pattern.c_str(), kCaseSensitive).Replace(text, format, out);
}
