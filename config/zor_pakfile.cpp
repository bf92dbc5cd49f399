/*
 * Gives callers one file object over three sources: a disk file, an entry of a pak archive, or a
 * mini file. Open picks the source through the process-wide manager and records it in m_Kind, and
 * the later calls branch on that value. Disk files use m_Fd, while the other two keep an opaque
 * handle in m_Source that goes back to the manager on Close. An object holds one file at a time,
 * so Close must come before the next Open or Create.
 */
#include "config/zor_pakfile.h"

#include <sys/stat.h>

#include <cstring>

#include "config/zor_minifile.h"
#include "config/zor_pakentry.h"
#include "config/zor_pakfilemgr.h"
#include "runtime/zor_dir.h"
#include "runtime/zor_file.h"
#include "runtime/zor_strutil.h"

namespace {

// The release store and acquire load make sure that a thread which sees the pointer also sees the
// manager fully built. The pointer owns no reference here.
std::atomic<IPakfileMgr*> g_PakfileMgr{nullptr};

constexpr unsigned int kBad = 0xFFFFFFFF;

// Copies the path with "\" turned into "/"; false for a null path or one of 256 characters or more.
bool CopyPath(const char* path, char (&out)[ZOR_PATH_SIZE]) {
    if (!path || std::strlen(path) >= ZOR_PATH_SIZE) return false;
    SStrFormatPath(path, out);
    return true;
}

// Without `high`, pos is a signed 32-bit distance, so 0xFFFFFFFF means -1. With *high = 0 the same
// pos means 4294967295.
int64_t Distance(unsigned int pos, const int* high) {
    return high ? int64_t((uint64_t(uint32_t(*high)) << 32) | pos) : int64_t(int32_t(pos));
}

}  // namespace

void SSetGlobalPakfileMgr(IPakfileMgr* mgr) {
    g_PakfileMgr.store(mgr, std::memory_order_release);
}
IPakfileMgr* SGetGlobalPakfileMgr() {
    return g_PakfileMgr.load(std::memory_order_acquire);
}

IPakfile* SCreatePakfile() {
    return new SPakfile;
}

// The count starts at 1 for the creator. The result comes from the decremented value, because the
// members are gone after the delete.
uint32_t SPakfile::Release() {
    const int32_t left = --m_Ref;
    if (left == 0) delete this;
    return uint32_t(left);
}

int SPakfile::OpenDisk(const char* path, SPAKFILE_OPEN_MODE mode) {
    // Only the lowest bit asks for writing; kPakfileRead is 2 and leaves it clear.
    m_Fd = SFileOpen(path, (mode & 1) ? ZOR_FILE_WRITE : 0);
    if (m_Fd < 0) return 0;
    m_Kind = kDisk;
    m_Open = 1;
    return 1;
}

int SPakfile::Open(const char* path, const char* pakName, SPAKFILE_OPEN_MODE mode,
                   unsigned int ownDescriptor) {
    char p[ZOR_PATH_SIZE];
    if (m_Open || !CopyPath(path, p)) return 0;
    IPakfileMgr* m = SGetGlobalPakfileMgr();
    if (!m) return OpenDisk(p, mode);
    const bool localFirst = m->IsLocalFirst() != 0;
    struct stat st;
    // Once the path exists on disk the disk decides: if opening it fails, the archives are not
    // tried.
    if (localFirst && stat(p, &st) == 0) return OpenDisk(p, mode);
    // A mini file wins over an archive entry for the same path.
    if (m->OpenMini(p, &m_Source)) {
        m_Kind = kMini;
    } else if (m->FindFile(p, pakName, &m_Source, ownDescriptor)) {
        m_Kind = kPakEntry;
    } else {
        m_Source = nullptr;
        // Paths reserved to archives never come from the disk; in local-first mode the
        // disk was tried first.
        if (localFirst || m->IsOnlyInPak(p)) return 0;
        return OpenDisk(p, mode);
    }
    // Kept because the source must go back to the manager that gave it, even if the global pointer
    // has changed by then. That manager must still be alive at Close.
    m_Mgr = m;
    m_Open = 1;
    return 1;
}

int SPakfile::Create(const char* path, unsigned int overwrite) {
    char p[ZOR_PATH_SIZE];
    if (m_Open || !CopyPath(path, p)) return 0;
    char parent[ZOR_PATH_SIZE];
    // Makes the missing parent directory first; a path without a parent part goes straight to the
    // create.
    if (SStrParentPath(p, parent, sizeof(parent)) && *parent && !SDirIsExist(parent) &&
        !SDirCreate(parent, false))
        return 0;
    m_Fd = SFileCreate(p, overwrite ? (ZOR_FILE_WRITE | ZOR_FILE_TRUNCATE) : ZOR_FILE_WRITE);
    if (m_Fd < 0) return 0;
    m_Kind = kDisk;
    m_Open = 1;
    return 1;
}

void SPakfile::Close() {
    if (!m_Open) return;
    // Closing an archive entry through the manager also gives back the read hold on its archive,
    // which Uninit waits for.
    if (m_Kind == kPakEntry)
        m_Mgr->CloseFile(m_Source);
    else if (m_Kind == kMini)
        m_Mgr->CloseMini(m_Source);
    else
        SFileClose(m_Fd);
    // Resetting the state lets the object be opened again and turns a second Close, such as the
    // destructor's, into a no-op.
    m_Fd = -1;
    m_Source = nullptr;
    m_Mgr = nullptr;
    m_Kind = kNone;
    m_Open = 0;
}

unsigned int SPakfile::GetFileSize(unsigned int* high) {
    if (!m_Open) return kBad;
    switch (m_Kind) {
        case kPakEntry:
            return SPakGetFileSize(m_Source, high);
        case kMini:
            if (high) *high = 0;
            return SPakMiniGetFileSize(m_Source);
        default: {
            const int64_t len = SFileGetFileLength(m_Fd);
            if (len < 0) return kBad;
            if (high) *high = uint32_t(uint64_t(len) >> 32);
            return uint32_t(len);
        }
    }
}

unsigned int SPakfile::SetFilePointer(unsigned int pos, int* high, SPAKFILE_SET_ORIGIN origin) {
    if (!m_Open) return kBad;
    switch (m_Kind) {
        case kPakEntry:
            return SPakSetFilePointer(m_Source, pos, high, origin);
        case kMini:
            // A mini file's seek gives no result that is used here, so the origin is checked first
            // and the new position is read back afterwards.
            if (origin > 2) return kBad;
            SPakMiniSetFilePointer(m_Source, Distance(pos, high), origin);
            if (high) *high = 0;
            return uint32_t(SPakMiniGetFilePointer(m_Source));
        default: {
            // The origin indexes kWhence, which has three elements, so larger values must be
            // turned away before the lookup.
            if (origin > 2) return kBad;
            static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
            const int64_t at = SFileSeek(m_Fd, kWhence[origin], Distance(pos, high));
            if (at < 0) return kBad;
            if (high) *high = int(uint64_t(at) >> 32);
            return uint32_t(at);
        }
    }
}

unsigned int SPakfile::GetFilePointer(int* high) {
    if (!m_Open) return kBad;
    switch (m_Kind) {
        case kPakEntry:
            return SPakGetFilePos(m_Source, reinterpret_cast<unsigned int*>(high));
        case kMini:
            if (high) *high = 0;
            return uint32_t(SPakMiniGetFilePointer(m_Source));
        default: {
            const int64_t at = SFileGetPosition(m_Fd);
            if (at < 0) return kBad;
            if (high) *high = int(uint64_t(at) >> 32);
            return uint32_t(at);
        }
    }
}

int SPakfile::IsEOF() {
    if (!m_Open) return 1;
    if (m_Kind == kDisk) return SFileIsEOF(m_Fd) ? 1 : 0;
    // Uses >= because an archive entry may be positioned past its end. A file that is not open
    // counts as being at its end, which stops read loops.
    return GetFilePointer(nullptr) >= GetFileSize(nullptr) ? 1 : 0;
}

int SPakfile::ReadFile(void* buf, unsigned int len, unsigned int* read) {
    if (!m_Open) return 0;
    switch (m_Kind) {
        case kPakEntry:
            return SPakReadFile(m_Source, buf, len, read);
        case kMini:
            return SPakMiniRead(m_Source, buf, len, read);
        default: {
            // A local count is used since `read` may be null; it is passed on even when the read
            // fails, so that partial data is reported.
            uint32_t got = 0;
            const bool ok = SFileRead(m_Fd, buf, len, &got);
            if (read) *read = got;
            return ok ? 1 : 0;
        }
    }
}

int SPakfile::WriteFile(void* buf, unsigned int len, unsigned int* written) {
    // Archive entries and mini files are read-only through this class.
    if (!m_Open || m_Kind != kDisk) return 0;
    uint32_t put = 0;
    const bool ok = SFileWrite(m_Fd, buf, len, &put);
    if (written) *written = put;
    return ok ? 1 : 0;
}

int SPakfile::GetFileTimeInfomation(long& accessTime, long& modifyTime) {
    if (!m_Open || m_Kind != kDisk) return 0;
    time_t a = 0, m = 0;
    // Read into locals first, so the caller's values stay untouched on failure.
    if (!SFileGetFileTimeInformation(m_Fd, &a, &m)) return 0;
    accessTime = long(a);
    modifyTime = long(m);
    return 1;
}
