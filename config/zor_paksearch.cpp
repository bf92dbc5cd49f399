/*
 * Finds names by wildcard in two ways: by walking an archive's hash table, or by walking the lines
 * of a list text. In both, the first call allocates a search holding the pattern and a position,
 * the next calls move that position on, and the close call frees it. A first call that finds
 * nothing returns null and has freed its search, so there is nothing to close. The two kinds of
 * handle are different types behind void*, and each must go to its own next and close functions.
 */
#include "config/zor_paksearch.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "config/zor_pakarchive.h"

using namespace zorpak;

namespace {

inline char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

bool SameAt(const char* name, const char* lit, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (Lower(name[i]) != Lower(lit[i])) return false;
    return true;
}

// First case-blind occurrence of lit[0..n) in name from `from`; -1 when none.
long FindLiteral(const char* name, size_t len, size_t from, const char* lit, size_t n) {
    // Written as q + n <= len because len - n would wrap when the literal is longer than the name.
    for (size_t q = from; q + n <= len; ++q)
        if (SameAt(name + q, lit, n)) return long(q);
    return -1;
}

// next is the hash slot where the scan goes on. The archive is borrowed: closing the search leaves
// it open.
struct SPAKSearch {
    SPAKArchive* archive;
    uint32_t next;
    std::string pattern;
};

// Owns its copy of the text and keeps no pointer to the archive it may have come from.
struct SPAKListSearch {
    std::string text;
    size_t next = 0;
    std::string pattern;
};

// Cuts names at 255 characters; strncpy adds no terminator to a cut one. plainName points into
// data itself, so a copied structure still points into the one it was copied from. "a\b.txt" gives
// "b.txt", while "./a/b.txt" has no "\" and stays whole.
void FillName(SPAK_FIND_DATA* data, const char* name) {
    std::strncpy(data->fileName, name, sizeof(data->fileName) - 1);
    data->fileName[sizeof(data->fileName) - 1] = '\0';
    const char* slash = std::strrchr(data->fileName, '\\');
    data->plainName = slash ? slash + 1 : data->fileName;
}

// Slots without a usable block or a cached name are passed over, so a file whose name is unknown
// is not found.
bool NextMatch(SPAKSearch* s, SPAK_FIND_DATA* data) {
    const SPAKArchive* ar = s->archive;
    const uint32_t H = ar->HashSize();
    for (uint32_t i = s->next; i < H; ++i) {
        const SPakHashEntry& e = ar->hashTable[i];
        const SPAKNameRec* rec = NameAt(ar, i);
        if (e.blockIndex >= ar->BlockCount() || !rec || !SPakMatchPattern(s->pattern.c_str(), rec->name))
            continue;
        // Neighbouring slots with the same check codes count as one file, described by the last of
        // them: if slots 5 to 7 agree, the block of 7 is reported and the scan goes on at 8.
        uint32_t last = i;
        while (last + 1 < H) {
            const SPakHashEntry& n = ar->hashTable[last + 1];
            if (n.blockIndex >= ar->BlockCount() || n.code1 != e.code1 || n.code2 != e.code2) break;
            ++last;
        }
        const SPakBlockEntry& be = ar->blockTable[ar->hashTable[last].blockIndex];
        FillName(data, rec->name);
        data->fileSize = be.fileSize;
        data->flags = be.flags;
        data->blockIndex = ar->hashTable[last].blockIndex;
        data->storedSize = be.storedSize;
        s->next = last + 1;
        return true;
    }
    s->next = H;
    return false;
}

// Fills in the name fields alone; the sizes, flags and block index in data stay as they were.
bool NextListMatch(SPAKListSearch* s, SPAK_FIND_DATA* data) {
    const std::string& t = s->text;
    char name[256];
    while (s->next < t.size()) {
        // Blanks, control bytes and empty lines before a name are skipped. The cast keeps bytes
        // from 0x80 up, which would be negative as signed char, from counting as blanks.
        size_t i = s->next;
        while (i < t.size() && static_cast<unsigned char>(t[i]) < 33) ++i;
        size_t n = 0;
        while (i < t.size() && t[i] != '\r' && t[i] != '\n') {
            // A longer line is cut, but i still runs to its end, so the rest is not taken for
            // another name.
            if (n < sizeof(name) - 1) name[n++] = t[i];
            ++i;
        }
        s->next = i;
        name[n] = '\0';
        if (n && SPakMatchPattern(s->pattern.c_str(), name)) {
            FillName(data, name);
            return true;
        }
    }
    return false;
}

}  // namespace

bool SPakMatchPattern(const char* pattern, const char* name) {
    if (!pattern || !name || !*pattern || !*name) return false;
    const size_t len = std::strlen(name);
    const char* p = pattern;
    size_t pos = 0;
    // The leading literal run must match at the start.
    size_t n = std::strcspn(p, "*?");
    if (n > len || !SameAt(name, p, n)) return false;
    pos = n;
    p += n;
    while (*p) {
        bool star = false;
        size_t skips = 0;
        for (; *p == '*' || *p == '?'; ++p) {
            if (*p == '*')
                star = true;
            else
                ++skips;
        }
        // A pattern ending in wildcards: "abc?" matches "abc" but not "abcd", while "abc*" matches
        // both.
        if (!*p) return star || pos == len;
        n = std::strcspn(p, "*?");
        const long q = FindLiteral(name, len, pos, p, n);
        // Without a "*" the gap before the literal may be at most the number of "?": "a?c" finds
        // "c" at 2 in "abc", a gap of 1, and in "ac" a gap of 0, and both match.
        if (q < 0 || (!star && size_t(q) - pos > skips)) return false;
        pos = size_t(q) + n;
        p += n;
    }
    return pos == len;
}

void* SPakFindFirstFile(void* archive, const char* pattern, SPAK_FIND_DATA* data, const char* listFile) {
    if (!SPakInnerIsValidPakHandle(archive) || !pattern || !data) return Fail(kPakErrInvalidParam), nullptr;
    SPAKArchive* ar = static_cast<SPAKArchive*>(archive);
    if (listFile && *listFile) {
        std::string text;
        if (!zorpak::ReadDiskFile(listFile, text)) {
            if (errno == 0) errno = kPakErrNotFound;
            return nullptr;
        }
        // The names go into the archive's own cache, so they also serve later searches. This has
        // to come before the first NextMatch.
        NameCacheAddList(ar, text.data(), text.size());
    }
    std::unique_ptr<SPAKSearch> s(new (std::nothrow) SPAKSearch{ar, 0, pattern});
    if (!s) return Fail(kPakErrNoMemory), nullptr;
    if (!NextMatch(s.get(), data)) return Fail(kPakErrNoMoreFiles), nullptr;
    return s.release();
}

int SPakFindNextFile(void* search, SPAK_FIND_DATA* data) {
    if (!search || !data) return Fail(kPakErrInvalidParam);
    return NextMatch(static_cast<SPAKSearch*>(search), data) ? 1 : Fail(kPakErrNoMoreFiles);
}

int SPakFindClose(void* search) {
    if (!search) return Fail(kPakErrInvalidParam);
    delete static_cast<SPAKSearch*>(search);
    return 1;
}

// A given listFile is read from disk and the archive is not looked at, so it may be null; without
// one the archive's own list entry is read.
void* SPakListFileFindFirstFile(void* archive, const char* listFile, const char* pattern,
                                SPAK_FIND_DATA* data) {
    if (!pattern || !data || (!listFile && !SPakInnerIsValidPakHandle(archive)))
        return Fail(kPakErrInvalidParam), nullptr;
    std::unique_ptr<SPAKListSearch> s(new (std::nothrow) SPAKListSearch);
    if (!s) return Fail(kPakErrNoMemory), nullptr;
    s->pattern = pattern;
    if (listFile) {
        if (!zorpak::ReadDiskFile(listFile, s->text)) return nullptr;
    } else {
        std::unique_ptr<char[]> text;
        uint32_t size = 0;
        if (!ReadWholeEntry(static_cast<SPAKArchive*>(archive), kPakListFileName, text, size)) return nullptr;
        s->text.assign(text.get(), size);
    }
    if (!NextListMatch(s.get(), data)) return Fail(kPakErrNoMoreFiles), nullptr;
    return s.release();
}

int SPakListFileFindNextFile(void* cache, SPAK_FIND_DATA* data) {
    if (!cache || !data) return Fail(kPakErrInvalidParam);
    return NextListMatch(static_cast<SPAKListSearch*>(cache), data) ? 1 : Fail(kPakErrNoMoreFiles);
}

int SPakListFileFindClose(void* cache) {
    if (!cache) return Fail(kPakErrInvalidParam);
    delete static_cast<SPAKListSearch*>(cache);
    return 1;
}
