/*
 * Builds archives in temporary directories, reopens them and compares what comes back with the
 * bytes that went in. MakeArchive writes each source to disk, adds it and closes the archive;
 * ReadAll fetches one stored file in pieces of a chosen size. Around this path the tests change
 * layouts, remove, replace and merge files, search by name and read the recorded checksums.
 * Archives are closed before they are opened again, so the later checks see what was saved.
 * Failing calls return 0 or null and leave the reason in errno, which has to be read before the
 * next call.
 */
#include "config/zor_pakarchive.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/zor_pakentry.h"
#include "config/zor_paksearch.h"
#include "config/zor_paktools.h"
#include "config/zor_pakwriter.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "zor_paktestutil.h"

using namespace paktest;

namespace {

// The default for these tests: replace whatever is at the path, use the full header that readers
// accept, and record attributes such as CRC-32 and MD5.
constexpr unsigned int kNew = kPakCreateAlways | kPakCreateFullHeader | kPakCreateAttributes;
// The sector size of the archives made here, confirmed against kPakInfoSectorSize in the first
// test. Sizes and seeks are written relative to it to hit sector borders.
constexpr uint32_t Z = 131072;

// Writes each (name, bytes) to disk and adds it with the flags; the archive is closed.
void MakeArchive(const zortest::STempDir& dir, const std::string& path, uint32_t hashSize,
                 const std::vector<std::pair<std::string, std::string>>& files, unsigned int flags) {
    // A failed ASSERT leaves this helper but not the test that called it, so later errors in the
    // same test may only follow from the first one.
    void* ar = nullptr;
    ASSERT_EQ(SPakCreateArchiveEx(path.c_str(), kNew, hashSize, &ar), 1);
    int n = 0;
    for (const auto& [name, bytes] : files) {
        const std::string disk = dir.Path("src" + std::to_string(n++));
        zortest::WriteFile(disk, bytes);
        ASSERT_EQ(SPakAddFile(ar, disk.c_str(), name.c_str(), flags), 1) << name << " errno " << errno;
    }
    ASSERT_EQ(SPakCloseArchive(ar), 1);
}

std::string ReadAll(void* ar, const char* name, unsigned int piece) {
    void* f = nullptr;
    // A marker text instead of an empty string keeps a file that did not open apart from one that
    // is empty.
    if (!SPakOpenFileEx(ar, name, kPakScopeByName, &f, 1)) return "<not opened>";
    const unsigned int size = SPakGetFileSize(f, nullptr);
    std::string out(size, '\0');
    unsigned int done = 0;
    while (done < size) {
        unsigned int got = 0;
        // The last piece is cut to what is left: 10 bytes in pieces of 4 are read as 4, 4 and 2.
        // The loop goes by the delivered count, not by the return value.
        SPakReadFile(f, out.data() + done, std::min(piece, size - done), &got);
        if (got == 0) break;
        done += got;
    }
    SPakCloseFile(f);
    // A read that stopped early gives a shorter string, so the caller's comparison fails instead
    // of matching filler zeros.
    out.resize(done);
    return out;
}

TEST(PakArchive, HashTableSizesAreRoundedToPowersOfTwo) {
    zortest::STempDir dir;
    // Pairs of requested and resulting size. Requests are rounded up, 5 to 8 and 1000 to 1024,
    // with 4 as the smallest table. 300000 would round up to 524288 but is held at 262144.
    const std::pair<unsigned int, unsigned int> cases[] = {
        {0, 4}, {5, 8}, {16, 16}, {1000, 1024}, {300000, 262144}};
    for (auto [asked, made] : cases) {
        void* ar = nullptr;
        ASSERT_EQ(SPakCreateArchiveEx(dir.Path("t.zpk").c_str(), kNew, asked, &ar), 1);
        ASSERT_EQ(SPakCloseArchive(ar), 1);
        // The size is asked after reopening, so the answer comes from the saved archive and not
        // from the creating call.
        ASSERT_EQ(SPakOpenArchive(dir.Path("t.zpk").c_str(), 0, 0, &ar), 1);
        EXPECT_EQ(SPakGetFileInfo(ar, kPakInfoHashSize), made);
        EXPECT_EQ(SPakGetFileInfo(ar, kPakInfoSectorSize), Z);
        EXPECT_EQ(SPakHasFile(ar, "(listfile)"), 1);
        EXPECT_EQ(SPakHasFile(ar, "(attributes)"), 1);
        SPakCloseArchive(ar);
    }
}

// Every size that matters around the sector size, in every layout, read back whole and
// in awkward pieces, with the recorded CRC-32 and MD5.
TEST(PakArchive, RoundTripsEverySizeInEveryLayout) {
    zortest::STempDir dir;
    // 3 and 20 fall below the limits of 4 and 32 bytes that are checked further down. Z + 1 leaves
    // one byte in a second sector, and 5 MiB fills exactly 40 sectors.
    const uint32_t sizes[] = {0, 3, 20, Z - 1, Z, Z + 1, 5 * 1024 * 1024};
    const unsigned int layouts[] = {
        0,
        kPakFileScrambled,
        kPakFileScrambled | kPakFileSymmetric,
        kPakFileCompressed,
        kPakFileCompressed | kPakFileScrambled,
        kPakFileCompressed | kPakFileScrambled | kPakFileSymmetric,
    };
    for (unsigned int layout : layouts) {
        std::vector<std::pair<std::string, std::string>> files;
        for (uint32_t size : sizes)
            files.push_back({"./data/f" + std::to_string(size) + ".bin", Pattern(size, size + layout)});
        const std::string path = dir.Path("r.zpk");
        // The same path is used for each layout; kPakCreateAlways replaces the archive of the
        // round before.
        MakeArchive(dir, path, 64, files, layout);
        void* ar = nullptr;
        ASSERT_EQ(SPakOpenArchive(path.c_str(), 0, 0, &ar), 1);
        for (const auto& [name, bytes] : files) {
            SCOPED_TRACE(name + " layout " + std::to_string(layout));
            EXPECT_EQ(ReadAll(ar, name.c_str(), 0xFFFFFFFF), bytes);
            // 4093 does not divide the sector size. After 32 pieces, 96 bytes of the first sector
            // remain, so the 33rd piece takes those and 3997 bytes from the second.
            EXPECT_EQ(ReadAll(ar, name.c_str(), 4093), bytes);
            void* f = nullptr;
            ASSERT_EQ(SPakOpenFileEx(ar, name.c_str(), kPakScopeByName, &f, 0), 1);
            unsigned int crc = 0;
            unsigned char md5[16];
            ASSERT_EQ(SPakGetFileCRC32(f, &crc), 1);
            ASSERT_EQ(SPakGetFileMD5(f, md5, 16), 1);
            EXPECT_EQ(crc, Crc(bytes));
            // The digest is raw bytes and may contain zeros, so the string is built with an
            // explicit length of 16.
            EXPECT_EQ(std::string(reinterpret_cast<char*>(md5), 16), Md5(bytes));
            const unsigned int flags = SPakGetFileInfo(f, kPakInfoFlags);
            // Tiny files drop the scrambling (below 4 bytes) and the offset table (below 32).
            EXPECT_EQ((flags & kPakFileScrambled) != 0, (layout & kPakFileScrambled) && bytes.size() >= 4);
            EXPECT_EQ((flags & kPakFileCompressed) != 0, (layout & kPakFileCompressed) && bytes.size() >= 32);
            if (flags & kPakFileScrambled) {
                // The code of a scrambled file follows from the name it was stored under, so the
                // same name must give the same value here.
                EXPECT_EQ(SPakGetFileInfo(f, kPakInfoCode0), SPakHashString(name.c_str(), kPakHashIndex));
            }
            SPakCloseFile(f);
            EXPECT_EQ(SPakVerifyFile(ar, name.c_str(), kPakVerifyCrc32 | kPakVerifyMd5), 1);
        }
        SPakCloseArchive(ar);
    }
}

TEST(PakArchive, ReadsAcrossSectorsThroughTheCacheAndSeeks) {
    zortest::STempDir dir;
    // Three full sectors and a short fourth of 77 bytes, so reads can cross a border and also run
    // out inside a partial sector.
    const std::string bytes = Pattern(3 * Z + 77), small = "abc";
    for (unsigned int layout : {0u, kPakFileCompressed | kPakFileScrambled}) {
        MakeArchive(dir, dir.Path("s.zpk"), 16, {{"big", bytes}, {"small", small}}, layout);
        void* ar = nullptr;
        ASSERT_EQ(SPakOpenArchive(dir.Path("s.zpk").c_str(), 0, 0, &ar), 1);
        void* f = nullptr;
        ASSERT_EQ(SPakOpenFileEx(ar, "big", kPakScopeByName, &f, 1), 1);
        char buf[16];
        unsigned int got = 0;
        EXPECT_EQ(SPakSetFilePointer(f, Z - 4, nullptr, 0), Z - 4);
        // Starting at Z - 4, these 10 bytes take 4 from the first sector and 6 from the second,
        // which puts the position at Z + 6.
        EXPECT_EQ(SPakReadFile(f, buf, 10, &got), 1);
        EXPECT_EQ(std::string(buf, got), bytes.substr(Z - 4, 10));
        EXPECT_EQ(SPakGetFilePos(f, nullptr), Z + 6);
        // Without a high part, the unsigned distance is taken as a signed one: unsigned(-20) from
        // the end means 20 bytes before it.
        EXPECT_EQ(SPakSetFilePointer(f, unsigned(-20), nullptr, 2), bytes.size() - 20);
        std::string tail(40, '\0');
        // 40 bytes are asked for and 20 remain. The call returns 0 with end of file, yet those 20
        // bytes are delivered and counted, so a caller must look at got even after a 0.
        EXPECT_EQ(SPakReadFile(f, tail.data(), 40, &got), 0);
        EXPECT_EQ(errno, kPakErrEndOfFile);
        EXPECT_EQ(tail.substr(0, got), bytes.substr(bytes.size() - 20));
        // A high part of 1 asks for a position at 4 GiB, which is refused with 0xFFFFFFFF, as is
        // the unknown origin 3.
        int high = 1;
        EXPECT_EQ(SPakSetFilePointer(f, 0, &high, 0), 0xFFFFFFFFu);
        EXPECT_EQ(SPakSetFilePointer(f, 0, nullptr, 3), 0xFFFFFFFFu);
        SPakCloseFile(f);

        ASSERT_EQ(SPakOpenFileEx(ar, "small", kPakScopeByName, &f, 0), 1);
        // Five bytes before the end of a 3-byte file would lie before its start, so the position
        // stops at 0 instead of failing.
        EXPECT_EQ(SPakSetFilePointer(f, unsigned(-5), nullptr, 2), 0u);
        // Seeking past the end is allowed. It is the read at position 10 that fails, and going
        // back to 0 makes the file readable again.
        EXPECT_EQ(SPakSetFilePointer(f, 10, nullptr, 1), 10u);
        EXPECT_EQ(SPakReadFile(f, buf, 1, &got), 0);
        EXPECT_EQ(got, 0u);
        EXPECT_EQ(SPakSetFilePointer(f, 0, nullptr, 0), 0u);
        EXPECT_EQ(SPakReadFile(f, buf, 3, &got), 1);
        EXPECT_EQ(std::string(buf, 3), small);
        SPakCloseFile(f);
        SPakCloseArchive(ar);
    }
}

TEST(PakArchive, EmptyFileReadsNothing) {
    zortest::STempDir dir;
    MakeArchive(dir, dir.Path("e.zpk"), 8, {{"empty", ""}}, kPakFileCompressed);
    void* ar = nullptr;
    ASSERT_EQ(SPakOpenArchive(dir.Path("e.zpk").c_str(), 0, 0, &ar), 1);
    void* f = nullptr;
    ASSERT_EQ(SPakOpenFileEx(ar, "empty", kPakScopeByName, &f, 0), 1);
    char c;
    // The 7 shows that a failed read still sets the count, here to 0.
    unsigned int got = 7;
    EXPECT_EQ(SPakReadFile(f, &c, 1, &got), 0);
    EXPECT_EQ(errno, kPakErrEndOfFile);
    EXPECT_EQ(got, 0u);
    // Asking for zero bytes succeeds even at the end of the file, where asking for one byte fails.
    EXPECT_EQ(SPakReadFile(f, &c, 0, &got), 1);
    SPakCloseFile(f);
    SPakCloseArchive(ar);
}

TEST(PakArchive, HeaderAtALaterOffsetIsFound) {
    zortest::STempDir dir;
    const std::string bytes = Pattern(Z + 5);
    MakeArchive(dir, dir.Path("a.zpk"), 16, {{"x", bytes}}, kPakFileScrambled | kPakFileCompressed);
    for (size_t junk : {512u, 1024u}) {
        // The archive bytes are copied unchanged behind the junk, so the positions stored in them
        // must be counted from the header found at 512 or 1024, not from the start of the file.
        zortest::WriteFile(dir.Path("b.zpk"), Pattern(junk, 9) + zortest::ReadFile(dir.Path("a.zpk")));
        void* ar = nullptr;
        ASSERT_EQ(SPakOpenArchive(dir.Path("b.zpk").c_str(), 0, 0, &ar), 1);
        EXPECT_EQ(ReadAll(ar, "x", 1000), bytes);
        SPakCloseArchive(ar);
        // Read as the short form, positions keep working below 4 GiB.
        ASSERT_EQ(SPakOpenArchive(dir.Path("b.zpk").c_str(), 0, kPakOpenShortHeader, &ar), 1);
        EXPECT_EQ(ReadAll(ar, "x", 70000), bytes);
        SPakCloseArchive(ar);
    }
}

// Names whose home slot in a table of `hashSize` slots is the same.
std::vector<std::string> CollidingNames(uint32_t hashSize, size_t count) {
    std::map<uint32_t, std::vector<std::string>> byHome;
    for (int i = 0;; ++i) {
        std::string name = "./c/" + std::to_string(i);
        // The mask gives the home slot only when hashSize is a power of two, which is how archive
        // tables are made.
        auto& v = byHome[SPakHashString(name.c_str(), kPakHashIndex) & (hashSize - 1)];
        v.push_back(name);
        // count must be at least 1, or this never matches. The search ends because the slots are
        // limited: with 64 slots and 3 names, some slot is full after at most 129 names.
        if (v.size() == count) return v;
    }
}

TEST(PakArchive, RemovingAFileInAProbeChainKeepsLaterFilesFindable) {
    zortest::STempDir dir;
    // 64 must equal the table size given to MakeArchive below, or the names would not share a slot
    // there.
    const auto names = CollidingNames(64, 3);
    std::vector<std::pair<std::string, std::string>> files;
    for (size_t i = 0; i < names.size(); ++i) files.push_back({names[i], Pattern(100 + i, uint32_t(i))});
    MakeArchive(dir, dir.Path("p.zpk"), 64, files, 0);
    void* ar = nullptr;
    ASSERT_EQ(SPakCreateArchiveEx(dir.Path("p.zpk").c_str(), kPakOpenExisting, 0, &ar), 1);
    // The middle of three colliding names goes. A lookup of the third must walk past the freed
    // slot; if that slot counted as never used, the search would stop there and miss the file.
    ASSERT_EQ(SPakRemoveFile(ar, names[1].c_str()), 1);
    EXPECT_EQ(SPakRemoveFile(ar, names[1].c_str()), 0);
    EXPECT_EQ(errno, kPakErrNotFound);
    // The archive's own list cannot be removed, and writing its name in capitals does not get
    // round that.
    EXPECT_EQ(SPakRemoveFile(ar, "(LISTFILE)"), 0);
    EXPECT_EQ(errno, kPakErrAccessDenied);
    ASSERT_EQ(SPakCloseArchive(ar), 1);
    ASSERT_EQ(SPakOpenArchive(dir.Path("p.zpk").c_str(), 0, 0, &ar), 1);
    EXPECT_EQ(SPakHasFile(ar, names[1].c_str()), 0);
    EXPECT_EQ(ReadAll(ar, names[0].c_str(), 50), files[0].second);
    EXPECT_EQ(ReadAll(ar, names[2].c_str(), 50), files[2].second);
    SPAK_FIND_DATA d;
    void* s = SPakFindFirstFile(ar, "./c/*", &d, nullptr);
    std::set<std::string> found;
    for (bool more = s != nullptr; more; more = SPakFindNextFile(s, &d)) found.insert(d.fileName);
    SPakFindClose(s);
    // A search leaves out the removed name too, so the saved list and the table agree after
    // reopening.
    EXPECT_EQ(found, (std::set<std::string>{names[0], names[2]}));
    unsigned int longest = 0;
    float average = 0;
    EXPECT_EQ(SPakStaticsHashCollision(ar, &longest, &average), 1);
    EXPECT_EQ(longest, 0u);  // nothing inserted since this opening
    SPakCloseArchive(ar);
}

TEST(PakArchive, AddingTwiceNeedsTheReplaceFlag) {
    zortest::STempDir dir;
    void* ar = nullptr;
    ASSERT_EQ(SPakCreateArchiveEx(dir.Path("d.zpk").c_str(), kNew, 16, &ar), 1);
    zortest::WriteFile(dir.Path("one"), "first");
    zortest::WriteFile(dir.Path("two"), "second version");
    ASSERT_EQ(SPakAddFile(ar, dir.Path("one").c_str(), "f", 0), 1);
    // The refused add must leave the first content in place until the replace flag is given.
    EXPECT_EQ(SPakAddFile(ar, dir.Path("two").c_str(), "f", 0), 0);
    EXPECT_EQ(errno, kPakErrExists);
    // The replacement differs in length and in layout, so the entry has to take on new flags and a
    // new size, not just new bytes.
    ASSERT_EQ(SPakAddFile(ar, dir.Path("two").c_str(), "f", kPakReplaceExisting | kPakFileScrambled), 1);
    // The new content can be read while the archive is still open for writing, and again after it
    // is closed and reopened.
    EXPECT_EQ(ReadAll(ar, "f", 100), "second version");
    EXPECT_EQ(SPakAddFile(ar, dir.Path("missing").c_str(), "g", 0), 0);
    // A source that cannot be read adds no entry, so a failed add leaves no name behind.
    EXPECT_EQ(SPakHasFile(ar, "g"), 0);
    ASSERT_EQ(SPakCloseArchive(ar), 1);
    ASSERT_EQ(SPakOpenArchive(dir.Path("d.zpk").c_str(), 0, 0, &ar), 1);
    EXPECT_EQ(ReadAll(ar, "f", 100), "second version");
    SPakCloseArchive(ar);
}

TEST(PakArchive, DispositionsOfCreation) {
    zortest::STempDir dir;
    const std::string path = dir.Path("c.zpk");
    // The pointer starts as a non-null dummy, so the check below proves that a failed call sets it
    // to null.
    void* ar = reinterpret_cast<void*>(1);
    EXPECT_EQ(SPakCreateArchiveEx(path.c_str(), kPakOpenExisting | kPakCreateFullHeader, 4, &ar), 0);
    EXPECT_EQ(errno, kPakErrNotFound);
    EXPECT_EQ(ar, nullptr);
    MakeArchive(dir, path, 8, {{"kept", "kept bytes"}}, 0);
    // kPakCreateNew refuses a path that already exists, even when the file there is a valid
    // archive.
    EXPECT_EQ(SPakCreateArchiveEx(path.c_str(), kPakCreateNew | kPakCreateFullHeader, 4, &ar), 0);
    EXPECT_EQ(errno, kPakErrExists);
    // kPakOpenAlways keeps an existing archive and its content; the create flags do not empty it.
    ASSERT_EQ(SPakCreateArchiveEx(path.c_str(), kPakOpenAlways | kPakCreateFullHeader, 4, &ar), 1);
    EXPECT_EQ(ReadAll(ar, "kept", 100), "kept bytes");
    SPakCloseArchive(ar);
    zortest::WriteFile(path, "not an archive");
    // The same disposition makes a new, empty archive when the file at the path is not an archive,
    // so the old content of that file is lost.
    ASSERT_EQ(SPakCreateArchiveEx(path.c_str(), kPakOpenAlways | kPakCreateFullHeader, 4, &ar), 1);
    EXPECT_EQ(SPakHasFile(ar, "kept"), 0);
    SPakCloseArchive(ar);
    ASSERT_EQ(SPakOpenArchive(path.c_str(), 0, 0, &ar), 1);
    EXPECT_EQ(SPakGetFileInfo(ar, kPakInfoFileCount), 1u);  // "(listfile)" only
    SPakCloseArchive(ar);
    // Without the full-header flag the short form is made, which readers refuse.
    ASSERT_EQ(SPakCreateArchiveEx(path.c_str(), kPakCreateAlways, 4, &ar), 1);
    SPakCloseArchive(ar);
    EXPECT_EQ(SPakOpenArchive(path.c_str(), 0, 0, &ar), 0);
    EXPECT_EQ(errno, kPakErrNotSupported);
}

TEST(PakArchive, SearchesByPatternAndByListFile) {
    zortest::STempDir dir;
    MakeArchive(
        dir, dir.Path("w.zpk"), 32,
        {{"./settings/item.txt", "1"}, {"./settings/npc/npccfg.ini", "22"}, {"./scripts/a.lua", "333"}}, 0);
    void* ar = nullptr;
    ASSERT_EQ(SPakOpenArchive(dir.Path("w.zpk").c_str(), 0, 0, &ar), 1);
    struct Case {
        const char* pattern;
        std::set<std::string> names;
    } cases[] = {
        {"*",
         {"./settings/item.txt", "./settings/npc/npccfg.ini", "./scripts/a.lua", "(listfile)",
          "(attributes)"}},
        {"*.TXT", {"./settings/item.txt"}},
        {"./settings/*", {"./settings/item.txt", "./settings/npc/npccfg.ini"}},
        {"./scripts/?.lua", {"./scripts/a.lua"}},
        {"*.none", {}},
    };
    for (const Case& c : cases) {
        std::set<std::string> found;
        SPAK_FIND_DATA d;
        void* s = SPakFindFirstFile(ar, c.pattern, &d, nullptr);
        // A null handle means that nothing matched, so the loop does not run and d is not read.
        for (bool more = s != nullptr; more; more = SPakFindNextFile(s, &d)) {
            found.insert(d.fileName);
            EXPECT_EQ(d.fileSize, ReadAll(ar, d.fileName, 10).size());
        }
        // The reason is the same after the last match and when there was no match at all, as with
        // *.none.
        EXPECT_EQ(errno, kPakErrNoMoreFiles);
        SPakFindClose(s);
        EXPECT_EQ(found, c.names) << c.pattern;
    }
    std::set<std::string> listed;
    SPAK_FIND_DATA d;
    // This search walks the list of names. With no list file given, the names come from the
    // archive itself.
    void* s = SPakListFileFindFirstFile(ar, nullptr, "./settings/*", &d);
    for (bool more = s != nullptr; more; more = SPakListFileFindNextFile(s, &d)) listed.insert(d.fileName);
    SPakListFileFindClose(s);
    EXPECT_EQ(listed, (std::set<std::string>{"./settings/item.txt", "./settings/npc/npccfg.ini"}));
    SPakCloseArchive(ar);

    // Without "(listfile)" names are unknown until a list file supplies them.
    ASSERT_EQ(SPakOpenArchive(dir.Path("w.zpk").c_str(), 0, kPakOpenNoListFile, &ar), 1);
    // The files are still stored and can be opened by name, but a search has no names to offer, so
    // even * finds nothing.
    EXPECT_EQ(SPakFindFirstFile(ar, "*", &d, nullptr), nullptr);
    SPakCloseArchive(ar);
    ASSERT_EQ(SPakOpenArchive(dir.Path("w.zpk").c_str(), 0, 0, &ar), 1);
    // The list has leading blanks, both kinds of line ends, an empty line and a name the archive
    // does not hold. The name found must come out trimmed.
    zortest::WriteFile(dir.Path("list.txt"), "  ./scripts/a.lua\r\n\r\n./unknown\n");
    s = SPakFindFirstFile(ar, "*.lua", &d, dir.Path("list.txt").c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(d.fileName, "./scripts/a.lua");
    SPakFindClose(s);
    // A list file that cannot be read ends the search with null, although the archive was opened
    // with its own list.
    EXPECT_EQ(SPakFindFirstFile(ar, "*", &d, dir.Path("nolist.txt").c_str()), nullptr);
    SPakCloseArchive(ar);
}

TEST(PakArchive, MergeCopiesFilesCodesAndNames) {
    zortest::STempDir dir;
    const std::string big = Pattern(2 * Z + 3);
    MakeArchive(dir, dir.Path("src.zpk"), 16, {{"a.txt", "aaa"}, {"big.bin", big}},
                kPakFileScrambled | kPakFileCompressed);
    // Both archives hold a.txt with different content, and their tables differ in size, so the
    // merge must place the names anew.
    MakeArchive(dir, dir.Path("dst.zpk"), 64, {{"a.txt", "old"}, {"keep", "kept"}}, 0);
    // The first path is the target and the second the source. On a shared name the source wins:
    // "old" becomes "aaa".
    ASSERT_EQ(SPakCombineArchive(dir.Path("dst.zpk").c_str(), dir.Path("src.zpk").c_str()), 1);
    // An archive cannot be merged into itself; the call returns 0, and the checks after it find
    // the content intact.
    EXPECT_EQ(SPakCombineArchive(dir.Path("dst.zpk").c_str(), dir.Path("dst.zpk").c_str()), 0);
    void* ar = nullptr;
    ASSERT_EQ(SPakOpenArchive(dir.Path("dst.zpk").c_str(), 0, 0, &ar), 1);
    EXPECT_EQ(ReadAll(ar, "a.txt", 10), "aaa");
    EXPECT_EQ(ReadAll(ar, "big.bin", 9999), big);
    EXPECT_EQ(ReadAll(ar, "keep", 10), "kept");
    EXPECT_EQ(SPakVerifyFile(ar, "big.bin", kPakVerifyCrc32 | kPakVerifyMd5), 1);
    std::set<std::string> names;
    SPAK_FIND_DATA d;
    void* s = SPakFindFirstFile(ar, "*", &d, nullptr);
    for (bool more = s != nullptr; more; more = SPakFindNextFile(s, &d)) names.insert(d.fileName);
    SPakFindClose(s);
    // The names of both sources appear, so the list was brought up to date along with the files.
    EXPECT_EQ(names, (std::set<std::string>{"a.txt", "big.bin", "keep", "(listfile)", "(attributes)"}));
    SPakCloseArchive(ar);
}

TEST(PakArchive, ExtractVerifyExtVersionsAndReport) {
    zortest::STempDir dir;
    const std::string bytes = Pattern(Z + 9);
    MakeArchive(dir, dir.Path("t.zpk"), 16, {{"./x/file.bin", bytes}}, kPakFileCompressed);
    void* ar = nullptr;
    ASSERT_EQ(SPakCreateArchiveEx(dir.Path("t.zpk").c_str(), kPakOpenExisting, 0, &ar), 1);
    ASSERT_EQ(SPakExtractFile(ar, "./x/file.bin", dir.Path("out.bin").c_str()), 1);
    EXPECT_EQ(zortest::ReadFile(dir.Path("out.bin")), bytes);
    // A name that is not in the archive fails for extraction and for verification alike.
    EXPECT_EQ(SPakExtractFile(ar, "./x/none", dir.Path("none.bin").c_str()), 0);
    EXPECT_EQ(SPakVerifyFile(ar, "./x/none", kPakVerifyCrc32), 0);

    // A version is five 32-bit numbers, 20 bytes in all, and the calls take it as raw bytes.
    const int32_t archiveVersion[5] = {1, 2, 3, 4, 0}, fileVersion[5] = {5, 6, 7, 8, 0};
    EXPECT_EQ(SPakWriteExtVersion(ar, (unsigned char*)archiveVersion, 20), 20);
    // A length other than 20 is refused as a whole. The archive calls return the number of bytes,
    // while the file calls below return 1 or 0.
    EXPECT_EQ(SPakWriteExtVersion(ar, (unsigned char*)archiveVersion, 21), 0);
    void* f = nullptr;
    ASSERT_EQ(SPakOpenFileEx(ar, "./x/file.bin", kPakScopeByName, &f, 0), 1);
    EXPECT_EQ(SPakWriteFileExtVersion(f, (unsigned char*)fileVersion, 20), 1);
    SPakCloseFile(f);
    ASSERT_EQ(SPakResetArchiveListSaveFlag(ar, 1), 1);  // no change: the archive stays unchanged
    zortest::WriteFile(dir.Path("pad"), "pad");
    ASSERT_EQ(SPakAddFile(ar, dir.Path("pad").c_str(), "pad", 0), 1);  // marks the archive changed
    ASSERT_EQ(SPakCloseArchive(ar), 1);

    ASSERT_EQ(SPakOpenArchive(dir.Path("t.zpk").c_str(), 0, 0, &ar), 1);
    int32_t v[5];
    EXPECT_EQ(SPakReadExtVersion(ar, (unsigned char*)v, 20), 20);
    EXPECT_EQ(v[3], 4);
    ASSERT_EQ(SPakOpenFileEx(ar, "./x/file.bin", kPakScopeByName, &f, 0), 1);
    EXPECT_EQ(SPakReadFileExtVersion(f, (unsigned char*)v, 20), 1);
    EXPECT_EQ(v[0], 5);
    EXPECT_EQ(SPakReadFileExtVersion(f, (unsigned char*)v, 19), 0);
    unsigned int lo = 0, hi = 0;
    EXPECT_EQ(SPakGetFileTime(f, lo, hi), 1);
    EXPECT_GT(lo, 1600000000u);
    SPakCloseFile(f);
    std::string report;
    ASSERT_EQ(SPakDumpFileInfos(ar, report, nullptr), 1);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // report begins with the archive version. Four of the five numbers are printed.
    EXPECT_EQ(report.rfind("PakExtVersion=[1.2.3.4]\n", 0), 0u) << report;
    // The lines are joined into one string so that their order is checked too. It stops after
    // "MD5=", as the digest text itself is not compared.
    const std::string entry = "[./x/file.bin]\nLowSize=" + std::to_string(bytes.size()) +
                              "\nHighSize=0\nCRC=" + std::to_string(Crc(bytes)) + "\nMD5=";
    EXPECT_NE(report.find(entry), std::string::npos) << report;
    EXPECT_NE(report.find("ExtVersion=[5.6.7.8]\n"), std::string::npos);
    EXPECT_NE(report.find("\nData="), std::string::npos);
    SPakCloseArchive(ar);
}

TEST(PakArchive, ArchivesWithoutAttributesAnswerNoAttribute) {
    zortest::STempDir dir;
    void* ar = nullptr;
    // kPakCreateAttributes is left out on purpose, so no checksums are recorded for the file added
    // below.
    ASSERT_EQ(SPakCreateArchiveEx(dir.Path("n.zpk").c_str(), kPakCreateAlways | kPakCreateFullHeader, 8, &ar),
              1);
    zortest::WriteFile(dir.Path("f"), "0123456789");
    ASSERT_EQ(SPakAddFile(ar, dir.Path("f").c_str(), "f", 0), 1);
    ASSERT_EQ(SPakCloseArchive(ar), 1);
    ASSERT_EQ(SPakOpenArchive(dir.Path("n.zpk").c_str(), 0, 0, &ar), 1);
    EXPECT_EQ(SPakHasFile(ar, "(attributes)"), 0);
    void* f = nullptr;
    ASSERT_EQ(SPakOpenFileEx(ar, "f", kPakScopeByName, &f, 0), 1);
    unsigned int crc;
    EXPECT_EQ(SPakGetFileCRC32(f, &crc), 0);
    EXPECT_EQ(errno, kPakErrNoAttribute);
    // A null result pointer is reported as a bad parameter even though the attribute is missing as
    // well, so the parameter is checked first.
    EXPECT_EQ(SPakGetFileCRC32(f, nullptr), 0);
    EXPECT_EQ(errno, kPakErrInvalidParam);
    SPakCloseFile(f);
    EXPECT_EQ(SPakVerifyFile(ar, "f", kPakVerifyCrc32 | kPakVerifyMd5), 1);  // nothing recorded to differ
    SPakCloseArchive(ar);
}

}  // namespace
