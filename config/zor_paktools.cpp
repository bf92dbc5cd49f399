/*
 * Extracts, verifies and reports files of an open archive. Extraction and verification share
 * ReadPieces, which feeds an entry to a callback piece by piece, so a file is never held in memory
 * whole. The report instead walks a "*" search, opens each name found and asks the handle for its
 * attributes.
 */
#include "config/zor_paktools.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "config/zor_pakentry.h"
#include "config/zor_paksearch.h"
#include "runtime/zor_crc.h"
#include "runtime/zor_file.h"
#include "runtime/zor_md5.h"
#include "runtime/zor_strutil.h"
#include "runtime/zor_time.h"

using namespace zorpak;

namespace {

constexpr unsigned int kPiece = 4096;

// Reads the whole file in pieces, handing each to `use`; false on a read error.
template <typename Use>
bool ReadPieces(void* file, Use use) {
    unsigned char buf[kPiece];
    for (;;) {
        unsigned int got = 0;
        const int ok = SPakReadFile(file, buf, kPiece, &got);
        // The bytes are passed on before the result is judged, because a failing read may still
        // deliver the last ones. A failure with the end-of-file code is the normal end: 5000 bytes
        // arrive as 4096 and 904.
        if (got && !use(buf, got)) return false;
        if (!ok) return errno == kPakErrEndOfFile;
        if (got == 0) return true;
    }
}

// Reads 16 bytes as four 32-bit numbers in the machine's byte order; memcpy is used since v need
// not be aligned.
void AppendVersion(std::string& out, const unsigned char* v) {
    int32_t n[4];
    std::memcpy(n, v, sizeof(n));
    char line[64];
    std::snprintf(line, sizeof(line), "%d.%d.%d.%d", n[0], n[1], n[2], n[3]);
    out += line;
}

// An attribute the archive does not hold leaves its line out, so a reader of the report cannot
// count on a fixed number of lines.
void AppendFileInfo(std::string& out, void* f) {
    char line[128];
    unsigned int high = 0;
    const unsigned int low = SPakGetFileSize(f, &high);
    std::snprintf(line, sizeof(line), "LowSize=%u\nHighSize=%u\n", low, high);
    out += line;
    unsigned int crc = 0;
    if (SPakGetFileCRC32(f, &crc)) {
        std::snprintf(line, sizeof(line), "CRC=%u\n", crc);
        out += line;
    }
    unsigned char md5[16];
    if (SPakGetFileMD5(f, md5, sizeof(md5))) {
        // 32 digits for 16 bytes, and the terminator.
        char hex[33];
        SStrHex(md5, hex, 16);
        out.append("MD5=").append(hex).append("\n");
    }
    unsigned int tLow = 0, tHigh = 0;
    if (SPakGetFileTime(f, tLow, tHigh)) {
        _ZOR_DATETIME dt{};
        SFileTimeToDate(time_t((uint64_t(tHigh) << 32) | tLow), dt);
        std::snprintf(line, sizeof(line), "Data=%d.%d.%d %d:%d:%d\n", dt.year, dt.month, dt.day, dt.hour,
                      dt.minute, dt.second);
        out += line;
    }
    unsigned char ext[kPakExtVersionSize];
    if (SPakReadFileExtVersion(f, ext, sizeof(ext))) {
        out += "ExtVersion=[";
        AppendVersion(out, ext);
        out += "]\n";
    }
}

}  // namespace

// The entry is opened before the disk file is created, so a wrong name does not truncate a file
// already at diskPath.
int SPakExtractFile(void* archive, const char* name, const char* diskPath) {
    void* f = nullptr;
    if (!SPakOpenFileEx(archive, name, kPakScopeByName, &f, 0)) return 0;
    const int fd = SFileCreate(diskPath, ZOR_FILE_WRITE | ZOR_FILE_TRUNCATE);
    bool ok = fd >= 0;
    if (ok) {
        ok = ReadPieces(f, [&](const unsigned char* buf, unsigned int n) {
            if (SFileWriteAll(fd, buf, n)) return true;
            errno = kPakErrDiskFull;
            return false;
        });
        SFileClose(fd);
    }
    // Closing the entry may change errno, so the cause of a failed read or write is kept across
    // it.
    const int err = errno;
    SPakCloseFile(f);
    errno = err;
    return ok ? 1 : 0;
}

// Works out the asked checksums in one pass over the contents. With what 0 it just tests that the
// file can be read to its end.
int SPakVerifyFile(void* archive, const char* name, unsigned int what) {
    void* file = nullptr;
    if (!SPakOpenFileEx(archive, name, kPakScopeByName, &file, 0)) return 0;
    SCRC32_CONTEX crc;
    SMD5_CONTEX md5;
    SCRC32_Init(&crc);
    SMD5_Init(&md5);
    const bool read = ReadPieces(file, [&](const unsigned char* buf, unsigned int n) {
        if (what & kPakVerifyCrc32) SCRC32_Update(&crc, buf, int(n));
        if (what & kPakVerifyMd5) SMD5_Update(&md5, buf, int(n));
        return true;
    });
    // The recorded values are reached through the handle, so the comparison has to come before
    // SPakCloseFile.
    const SPAKFileHandle* f = static_cast<const SPAKFileHandle*>(file);
    bool ok = read;
    if (ok && (what & kPakVerifyCrc32) && f->crc32) {
        unsigned int value = 0;
        SCRC32_Finish(&crc, &value);
        ok = value == *f->crc32;
    }
    if (ok && (what & kPakVerifyMd5) && f->md5) {
        unsigned char digest[16];
        SMD5_Finish(&md5, digest);
        ok = std::memcmp(digest, f->md5, 16) == 0;
    }
    SPakCloseFile(file);
    return ok ? 1 : 0;
}

int SPakDumpFileInfos(void* archive, std::string& out, const char* listFile) {
    if (!SPakInnerIsValidPakHandle(archive)) return Fail(kPakErrInvalidParam);
    char list[kPakPathMax] = "";
    // A path too long for the path form counts as no list file: the empty string makes the search
    // use the names already cached.
    if (listFile && !SPakPathFormat(listFile, list, 0)) list[0] = '\0';
    unsigned char ext[kPakExtVersionSize];
    SPakReadExtVersion(archive, ext, sizeof(ext));
    out += "PakExtVersion=[";
    AppendVersion(out, ext);
    out += "]\n";
    SPAK_FIND_DATA data;
    void* search = SPakFindFirstFile(archive, "*", &data, list);
    // Appends to out without clearing it. A file that cannot be opened still gets its "[name]"
    // line, with nothing below it.
    for (bool more = search != nullptr; more; more = SPakFindNextFile(search, &data)) {
        out.append("[").append(data.fileName).append("]\n");
        void* f = nullptr;
        if (SPakOpenFileEx(archive, data.fileName, kPakScopeByName, &f, 0)) {
            AppendFileInfo(out, f);
            SPakCloseFile(f);
        }
    }
    if (search) SPakFindClose(search);
    return 1;
}
