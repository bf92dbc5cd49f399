// Damaged archives: each corruption answers its code, and no input reads out of bounds.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "config/zor_pakarchive.h"
#include "config/zor_pakentry.h"
#include "config/zor_paksearch.h"
#include "config/zor_paktools.h"
#include "config/zor_pakwriter.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "zor_paktestutil.h"

using namespace paktest;

namespace {

constexpr uint32_t Z = 131072;
constexpr uint32_t kHash = 16;

// A sound archive of two files, its bytes returned.
std::string SoundArchive(const zortest::STempDir& dir, unsigned int flags) {
    // The finished file stays in the directory as "sound.zpk" besides being returned, because
    // ChangeBlock and several tests reopen it by that name. A second call in the same directory
    // builds it anew over the old one.
    void* ar = nullptr;
    const std::string path = dir.Path("sound.zpk");
    // Checks here are EXPECT and not ASSERT: a fatal assertion returns without a value, so it does
    // not compile in a function that returns a string.
    EXPECT_EQ(SPakCreateArchiveEx(path.c_str(),
                                  kPakCreateAlways | kPakCreateFullHeader | kPakCreateAttributes, kHash, &ar),
              1);
    // "a" holds 2 * 131072 + 100 = 262244 bytes and so needs several sectors, while the 5000 bytes
    // of "b" fit in one. Tests that patch a single sector therefore work on "b".
    zortest::WriteFile(dir.Path("a"), Pattern(2 * Z + 100));
    zortest::WriteFile(dir.Path("b"), Pattern(5000, 2));
    EXPECT_EQ(SPakAddFile(ar, dir.Path("a").c_str(), "a", flags), 1);
    EXPECT_EQ(SPakAddFile(ar, dir.Path("b").c_str(), "b", flags), 1);
    EXPECT_EQ(SPakCloseArchive(ar), 1);
    return zortest::ReadFile(path);
}

// Copies the header out with memcpy, since the string's buffer need not be aligned for the struct.
// The length is not checked, so the bytes must hold at least sizeof(SPakHeader).
SPakHeader HeaderOf(const std::string& bytes) {
    SPakHeader h;
    std::memcpy(&h, bytes.data(), sizeof(h));
    return h;
}

// Overwrites just the first sizeof(h) bytes. Length, tables and data stay as they were, so a test
// case differs from the sound archive in its header fields alone.
void PutHeader(std::string& bytes, const SPakHeader& h) {
    std::memcpy(bytes.data(), &h, sizeof(h));
}

// Opens the bytes as an archive; the result, with errno on failure.
int OpenBytes(const zortest::STempDir& dir, const std::string& bytes, void** ar) {
    // Uses a name of its own, so "sound.zpk" stays untouched. Each call overwrites the previous
    // "bad.zpk", which is why the tests close one archive before they open the next.
    zortest::WriteFile(dir.Path("bad.zpk"), bytes);
    return SPakOpenArchive(dir.Path("bad.zpk").c_str(), 0, 0, ar);
}

TEST(PakCorrupt, BrokenHeadersAndTablesAnswerTheirCodes) {
    zortest::STempDir dir;
    const std::string sound = SoundArchive(dir, kPakFileCompressed);
    const SPakHeader h = HeaderOf(sound);
    struct Case {
        const char* what;
        std::string bytes;
        int code;
    };
    // Starts from fresh copies of the sound bytes and header on each call, so no change leaks from
    // one case into the next.
    auto with = [&](auto change) {
        std::string b = sound;
        SPakHeader x = h;
        change(x);
        PutHeader(b, x);
        return b;
    };
    // Two codes separate the table cases. A position past the end of the file is a bad format,
    // while a table that starts inside the file but does not fit is corrupt. A position equal to
    // the file size counts as the second kind: the block table at sound.size() expects
    // kPakErrCorrupt.
    const Case cases[] = {
        {"60-byte file", sound.substr(0, 60), kPakErrBadFormat},
        {"no magic", std::string(4096, 'z'), kPakErrBadFormat},
        {"empty file", "", kPakErrBadFormat},
        {"format version 2", with([](SPakHeader& x) { x.formatVersion = 2; }), kPakErrNotSupported},
        {"short header form", with([](SPakHeader& x) {
             // Both fields change together, since the case is about the older layout as a whole
             // and not about one odd value in an otherwise full header.
             x.headerSize = 36;
             x.formatVersion = 0;
         }),
         kPakErrNotSupported},
        {"header size 70", with([](SPakHeader& x) { x.headerSize = 70; }), kPakErrNotSupported},
        {"hash table beyond the end", with([](SPakHeader& x) { x.hashTablePos = 0x7FFFFFF0; }),
         kPakErrBadFormat},
        {"block table beyond the end", with([](SPakHeader& x) { x.blockTablePosHigh = 1; }),
         kPakErrBadFormat},
        {"high table beyond the end", with([](SPakHeader& x) { x.highTablePos = 1ull << 40; }),
         kPakErrBadFormat},
        {"hash size not a power of two", with([](SPakHeader& x) { x.hashTableSize = 17; }), kPakErrBadFormat},
        {"hash size 0", with([](SPakHeader& x) { x.hashTableSize = 0; }), kPakErrBadFormat},
        {"huge sector shift", with([](SPakHeader& x) { x.sectorShift = 40; }), kPakErrBadFormat},
        // Cut inside the hash table, the later tables lie beyond the end of the file.
        {"file cut inside the hash table", sound.substr(0, 68 + 16 * kHash - 5), kPakErrBadFormat},
        {"hash table cut by the end",
         with([&](SPakHeader& x) { x.hashTablePos = uint32_t(sound.size() - 8); }), kPakErrCorrupt},
        {"block table at the end", with([&](SPakHeader& x) { x.blockTablePos = uint32_t(sound.size()); }),
         kPakErrCorrupt},
        {"high table cut by the end", with([&](SPakHeader& x) { x.highTablePos = sound.size() - 1; }),
         kPakErrCorrupt},
    };
    for (const Case& c : cases) {
        // The pointer starts as a non-null dummy, so finding nullptr afterwards proves that the
        // failed open wrote it. Clearing errno likewise keeps the code of the previous case from
        // passing for this one.
        void* ar = reinterpret_cast<void*>(1);
        errno = 0;
        EXPECT_EQ(OpenBytes(dir, c.bytes, &ar), 0) << c.what;
        EXPECT_EQ(errno, c.code) << c.what;
        EXPECT_EQ(ar, nullptr) << c.what;
    }
    void* ar = nullptr;
    EXPECT_EQ(SPakOpenArchive(dir.Path("missing.zpk").c_str(), 0, 0, &ar), 0);
    // The system's own code comes through for a missing file. It cannot be left over from the
    // loop, whose last case ended with kPakErrCorrupt.
    EXPECT_EQ(errno, ENOENT);
    // A path of 300 characters is refused as a parameter, so the answer differs from the ENOENT of
    // a file that is merely absent.
    EXPECT_EQ(SPakOpenArchive(std::string(300, 'x').c_str(), 0, 0, &ar), 0);
    EXPECT_EQ(errno, kPakErrInvalidParam);
}

// Rewrites one block entry of an archive in place through its writer.
void ChangeBlock(const zortest::STempDir& dir, const char* name,
                 const std::function<void(SPakBlockEntry&)>& change) {
    // The assertions in this helper are fatal only to the helper: on a failure it returns early
    // and the calling test goes on with an archive that was not changed.
    void* ar = nullptr;
    ASSERT_EQ(SPakCreateArchiveEx(dir.Path("sound.zpk").c_str(), kPakOpenExisting, 0, &ar), 1);
    void* f = nullptr;
    // The file is opened just to learn its block index. The entry is then edited directly in the
    // archive's in-memory table.
    ASSERT_EQ(SPakOpenFileEx(ar, name, kPakScopeByName, &f, 0), 1);
    SPAKArchive* a = static_cast<SPAKArchive*>(ar);
    change(a->blockTable[SPakGetFileInfo(f, kPakInfoBlockIndex)]);
    SPakCloseFile(f);
    // The edit bypasses the writer's functions, so the archive is marked as changed by hand. This
    // is what makes the close write the edited block table back to disk.
    a->flags |= kPakArchiveChanged;
    ASSERT_EQ(SPakCloseArchive(ar), 1);
}

TEST(PakCorrupt, UnknownBlockFlagsAreNotSupported) {
    zortest::STempDir dir;
    // The archive is rebuilt for each flag, because ChangeBlock leaves its edit in the file and
    // the flags would otherwise pile up.
    for (uint32_t flag : {0x01000000u, 0x00000100u, 0x00000001u}) {
        SoundArchive(dir, 0);
        ChangeBlock(dir, "b", [flag](SPakBlockEntry& e) { e.flags |= flag; });
        void* ar = nullptr;
        // Opening the archive still succeeds, as an unknown flag matters only when its own file is
        // opened. "a" must open as before, which shows that one bad entry does not spoil the
        // others.
        ASSERT_EQ(SPakOpenArchive(dir.Path("sound.zpk").c_str(), 0, 0, &ar), 1);
        void* f = nullptr;
        EXPECT_EQ(SPakOpenFileEx(ar, "b", kPakScopeByName, &f, 0), 0) << flag;
        EXPECT_EQ(errno, kPakErrNotSupported) << flag;
        EXPECT_EQ(SPakOpenFileEx(ar, "a", kPakScopeByName, &f, 0), 1);
        SPakCloseFile(f);
        SPakCloseArchive(ar);
    }
}

TEST(PakCorrupt, DamagedSectorDataFailsTheRead) {
    zortest::STempDir dir;
    struct Case {
        const char* what;
        // The layout decides which check the change runs into: moving filePos by 8 can misplace an
        // offset table only if the file was stored with one, hence kPakFileCompressed in that
        // case.
        unsigned int layout;
        void (*change)(SPakBlockEntry&);
    } cases[] = {
        {"data beyond the end", 0, [](SPakBlockEntry& e) { e.filePos = 0x7FFFFFF0; }},
        {"size beyond the stored bytes", 0, [](SPakBlockEntry& e) { e.fileSize += 3 * Z; }},
        {"offset table out of place", kPakFileCompressed, [](SPakBlockEntry& e) { e.filePos += 8; }},
        {"scrambled without a key", kPakFileScrambled, [](SPakBlockEntry& e) { e.filePos += 1; }},
    };
    for (const Case& c : cases) {
        SoundArchive(dir, c.layout);
        ChangeBlock(dir, "a", c.change);
        void* ar = nullptr;
        ASSERT_EQ(SPakOpenArchive(dir.Path("sound.zpk").c_str(), 0, 0, &ar), 1) << c.what;
        void* f = nullptr;
        ASSERT_EQ(SPakOpenFileEx(ar, "a", kPakScopeByName, &f, 1), 1) << c.what;
        // The buffer follows the size in the changed entry. With 3 * Z added the archive claims
        // 262244 + 393216 = 655460 bytes, and the read asks for all of them.
        std::string buf(SPakGetFileSize(f, nullptr), '\0');
        unsigned int got = 0;
        // The result is not asserted by itself. A failed read settles the case, and a successful
        // one must deliver bytes whose checksum differs from the original's.
        const int ok = SPakReadFile(f, buf.data(), unsigned(buf.size()), &got);
        // A moved scrambled file unscrambles to other bytes, which only the checksum shows.
        if (ok) {
            EXPECT_NE(Crc(buf), Crc(Pattern(2 * Z + 100))) << c.what;
        }
        SPakCloseFile(f);
        SPakCloseArchive(ar);
    }
}

TEST(PakCorrupt, StoredSectorsShorterThanPlainAreRefused) {
    zortest::STempDir dir;
    SoundArchive(dir, kPakFileCompressed);
    std::string bytes = zortest::ReadFile(dir.Path("sound.zpk"));
    void* ar = nullptr;
    ASSERT_EQ(SPakOpenArchive(dir.Path("sound.zpk").c_str(), 0, 0, &ar), 1);
    void* f = nullptr;
    ASSERT_EQ(SPakOpenFileEx(ar, "b", kPakScopeByName, &f, 0), 1);
    // The data position is copied out while the handle is open, because it is used after both
    // handles are closed. It holds for every patched copy, since the patches overwrite bytes
    // without moving any.
    const uint64_t pos = static_cast<SPAKFileHandle*>(f)->absDataPos;
    SPakCloseFile(f);
    SPakCloseArchive(ar);
    // "b" is one sector: offsets {8, 5008}. Make it 4000 stored bytes with a method byte.
    for (uint8_t method : {uint8_t(0x40), uint8_t(0x02)}) {
        std::string b = bytes;
        // The first offset, 8, is the size of this two-entry table, so the sector's data starts
        // right behind it. The sector now spans 4008 - 8 = 4000 bytes against 5000 plain ones,
        // which marks it as packed and makes its first byte, at pos + 8, the method.
        const uint32_t table[2] = {8, 4008};
        std::memcpy(b.data() + pos, table, 8);
        b[pos + 8] = char(method);
        ASSERT_EQ(OpenBytes(dir, b, &ar), 1);
        ASSERT_EQ(SPakOpenFileEx(ar, "b", kPakScopeByName, &f, 0), 1);
        char buf[5000];
        unsigned int got = 0;
        EXPECT_EQ(SPakReadFile(f, buf, 5000, &got), 0);
        // Both method bytes must fail the read, but with different codes, so a change in how
        // methods are told apart shows up here.
        EXPECT_EQ(errno, method == 0x40 ? kPakErrDecode : kPakErrInvalidParam);
        SPakCloseFile(f);
        SPakCloseArchive(ar);
    }
}

// Every byte of the tables and the first data flipped in turn: opening, searching and
// reading never crash and never read out of bounds (checked under the sanitizers).
TEST(PakCorrupt, FlippedBytesNeverReadOutOfBounds) {
    zortest::STempDir dir;
    const std::string sound = SoundArchive(dir, kPakFileCompressed | kPakFileScrambled);
    // The header, the tables and the first data; then the inner files written last.
    std::vector<size_t> offsets;
    // Takes every third offset below 68 + 34 * 16 + 64 = 676, that is 0, 3, 6 up to 675, bounded
    // by the file size.
    for (size_t i = 0; i < std::min<size_t>(sound.size(), 68 + 34 * kHash + 64); i += 3) offsets.push_back(i);
    // Takes every seventh of the last 1500 bytes. The comparison comes first because the
    // subtraction is unsigned and would wrap for a shorter file.
    for (size_t i = sound.size() > 1500 ? sound.size() - 1500 : 0; i < sound.size(); i += 7)
        offsets.push_back(i);
    for (size_t i : offsets) {
        std::string b = sound;
        // The mask depends on the offset, so different bits change from place to place: offset 0
        // uses 0x5A and offset 3 uses 0x5D.
        b[i] = char(b[i] ^ (0x5A + i));
        void* ar = nullptr;
        if (!OpenBytes(dir, b, &ar)) continue;
        SPAK_FIND_DATA d;
        void* s = SPakFindFirstFile(ar, "*", &d, nullptr);
        if (s) SPakFindClose(s);
        // The bound is inclusive on purpose of coverage: the last index is one past the table and
        // must be refused like any other bad index. With kPakScopeByIndex the name argument
        // carries the block number, not a string.
        for (uint32_t block = 0; block <= SPakGetFileInfo(ar, kPakInfoBlockCount); ++block) {
            void* f = nullptr;
            if (!SPakOpenFileEx(ar, reinterpret_cast<const char*>(uintptr_t(block)), kPakScopeByIndex, &f, 0))
                continue;
            // A damaged entry can claim almost any size, so the buffer is capped at 4 * 131072 =
            // 524288 bytes. The read gets the capped length and must not report more than that.
            std::string buf(std::min(SPakGetFileSize(f, nullptr), 4 * Z), '\0');
            unsigned int got = 0;
            SPakReadFile(f, buf.data(), unsigned(buf.size()), &got);
            EXPECT_LE(got, buf.size());
            SPakCloseFile(f);
        }
        SPakCloseArchive(ar);
    }
}

TEST(PakCorrupt, WriterMendsReportFailures) {
    zortest::STempDir dir;
    SoundArchive(dir, 0);
    // A flush whose writes fail (the archive is open read only) answers failure.
    void* ar = nullptr;
    ASSERT_EQ(SPakOpenArchive(dir.Path("sound.zpk").c_str(), 0, 0, &ar), 1);
    // Removing succeeds even on a read-only archive, because only the tables in memory change. The
    // failure appears when the flush has to write them, and the close reports it again.
    ASSERT_EQ(SPakRemoveFile(ar, "a"), 1);
    EXPECT_EQ(SPakFlushArchive(ar), 0);
    EXPECT_EQ(errno, kPakErrDiskFull);
    EXPECT_EQ(SPakCloseArchive(ar), 0);

    // A merge that stops at a file it cannot read answers failure.
    void* src = nullptr;
    void* dst = nullptr;
    ASSERT_EQ(SPakOpenArchive(dir.Path("sound.zpk").c_str(), 0, 0, &src), 1);
    // Clears the first block's flags in memory only, so the merge meets an entry it cannot read
    // while the file on disk stays whole.
    static_cast<SPAKArchive*>(src)->blockTable[0].flags = 0;
    ASSERT_EQ(
        SPakCreateArchiveEx(dir.Path("m.zpk").c_str(), kPakCreateAlways | kPakCreateFullHeader, 16, &dst), 1);
    EXPECT_EQ(SPakCombineArchive(dst, src), 0);
    SPakCloseArchive(src);
    SPakCloseArchive(dst);

    // Verifying a file that cannot be opened, or whose bytes changed, answers failure.
    std::string bytes = SoundArchive(dir, 0);
    ASSERT_EQ(SPakOpenArchive(dir.Path("sound.zpk").c_str(), 0, 0, &ar), 1);
    void* f = nullptr;
    ASSERT_EQ(SPakOpenFileEx(ar, "b", kPakScopeByName, &f, 0), 1);
    // The archive was built without flags, so the data of "b" lies in the file as it is. Offset
    // pos + 100 is within its 5000 bytes, and flipping one bit there changes the content but no
    // table.
    const uint64_t pos = static_cast<SPAKFileHandle*>(f)->absDataPos;
    SPakCloseFile(f);
    EXPECT_EQ(SPakVerifyFile(ar, "nothing", kPakVerifyCrc32), 0);
    SPakCloseArchive(ar);
    bytes[pos + 100] = char(bytes[pos + 100] ^ 1);
    ASSERT_EQ(OpenBytes(dir, bytes, &ar), 1);
    EXPECT_EQ(SPakVerifyFile(ar, "b", kPakVerifyCrc32), 0);
    EXPECT_EQ(SPakVerifyFile(ar, "b", kPakVerifyMd5), 0);
    // "a" still passes both checks, which shows that the damage is pinned to the changed file and
    // not to the archive.
    EXPECT_EQ(SPakVerifyFile(ar, "a", kPakVerifyCrc32 | kPakVerifyMd5), 1);
    SPakCloseArchive(ar);
}

TEST(PakCorrupt, FullTablesAnswerTableFull) {
    zortest::STempDir dir;
    void* ar = nullptr;
    // Created without kPakCreateAttributes, unlike SoundArchive, so the list file is the only
    // inner file that takes one of the four slots.
    ASSERT_EQ(SPakCreateArchiveEx(dir.Path("f.zpk").c_str(), kPakCreateAlways | kPakCreateFullHeader, 4, &ar),
              1);
    zortest::WriteFile(dir.Path("x"), "xxxx");
    int added = 0;
    // Each call answers 1 or 0, so the sum counts the successes. Names "0" to "2" find room, "3"
    // to "5" are refused, and the last refusal leaves its code in errno for the check below.
    for (int i = 0; i < 6; ++i) added += SPakAddFile(ar, dir.Path("x").c_str(), std::to_string(i).c_str(), 0);
    EXPECT_EQ(added, 3);  // four slots, "(listfile)" holds one
    EXPECT_EQ(errno, kPakErrTableFull);
    EXPECT_EQ(SPakCloseArchive(ar), 1);  // "(listfile)" is rewritten into its own slot
}

}  // namespace

namespace {

// Readers also take tables and files whose scrambling shows only in their bytes.
TEST(PakCorrupt, ScramblingIsToldFromTheBytes) {
    zortest::STempDir dir;
    // Both flags are needed: the second half of the test finds the key through the offset table,
    // which the compressed layout provides.
    std::string bytes = SoundArchive(dir, kPakFileCompressed | kPakFileScrambled);
    void* ar = nullptr;
    ASSERT_EQ(SPakOpenArchive(dir.Path("sound.zpk").c_str(), 0, 0, &ar), 1);
    const SPAKArchive* a = static_cast<const SPAKArchive*>(ar);
    // A block table stored plain: every flags word has a zero low byte.
    std::memcpy(bytes.data() + a->blockTablePos, a->blockTable.get(),
                a->BlockCount() * sizeof(SPakBlockEntry));
    // Closed only after the copy, because the table behind `a` belongs to the open archive.
    SPakCloseArchive(ar);
    ASSERT_EQ(OpenBytes(dir, bytes, &ar), 1);
    void* f = nullptr;
    ASSERT_EQ(SPakOpenFileEx(ar, "a", kPakScopeByName, &f, 0), 1);
    std::string out(2 * Z + 100, '\0');
    unsigned int got = 0;
    EXPECT_EQ(SPakReadFile(f, out.data(), unsigned(out.size()), &got), 1);
    EXPECT_EQ(out, Pattern(2 * Z + 100));
    SPakCloseFile(f);
    SPakCloseArchive(ar);

    // A scrambled file whose flag was cleared: the offset table shows it and yields the key.
    SoundArchive(dir, kPakFileCompressed | kPakFileScrambled);
    // Only the flag in the block entry changes. The file's data on disk stays scrambled, so the
    // entry now says less than the bytes do.
    ChangeBlock(dir, "a", [](SPakBlockEntry& e) { e.flags &= ~kPakFileScrambled; });
    ASSERT_EQ(SPakOpenArchive(dir.Path("sound.zpk").c_str(), 0, 0, &ar), 1);
    ASSERT_EQ(SPakOpenFileEx(ar, "a", kPakScopeByName, &f, 0), 1);
    // The key is still 0 after the open, since nothing in the entry asks for one. The first read
    // works it out from the offset table, and the later check finds it set in the handle.
    EXPECT_EQ(SPakGetFileInfo(f, kPakInfoFileKey), 0u);
    EXPECT_EQ(SPakReadFile(f, out.data(), unsigned(out.size()), &got), 1);
    EXPECT_EQ(out, Pattern(2 * Z + 100));
    EXPECT_NE(SPakGetFileInfo(f, kPakInfoFileKey), 0u);
    SPakCloseFile(f);
    SPakCloseArchive(ar);
}

}  // namespace
