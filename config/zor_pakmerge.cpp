// SPakfileMgr: merging outside archives into the manager's archives, and the check of a
// pak list for archives refused for their format.
#include <cerrno>
#include <cstring>

#include "config/zor_pakarchive.h"
#include "config/zor_pakfilemgr.h"
#include "config/zor_paklist.h"
#include "config/zor_pakwriter.h"
#include "runtime/zor_dir.h"
#include "runtime/zor_file.h"
#include "runtime/zor_thread.h"
#include "runtime/zor_time.h"

namespace {

constexpr int kRetryMs = 100;
constexpr int kNewUpdateHashSize = 20480;  // rounded up to 32768 by creation
constexpr uint32_t kReuseSpareSlots = 2000;
constexpr uint64_t kReuseSizeLimit = 0x80000000;  // 2 GiB

// Calls open until it gives a handle or timeoutMs has passed. The clock is looked at after a
// failed try, so a timeout of 0 still makes one attempt. On failure archive is null, whatever open
// left in it.
template <typename Open>
int Retry(Open open, void*& archive, int timeoutMs) {
    const uint32_t start = SGetMilliSecondes();
    for (;;) {
        archive = nullptr;
        if (open(&archive) && archive) return 1;
        if (int64_t(SGetMilliSecondes() - start) >= timeoutMs) {
            archive = nullptr;
            return 0;
        }
        SThreadYield();
    }
}

// Frees a writable handle without saving its tables: the file keeps the tables it had, and
// the bytes a failed merge appended lie unused behind the files.
void Discard(void* archive) {
    static_cast<SPAKArchive*>(archive)->flags &= ~kPakArchiveChanged;
    SPakCloseArchive(archive);
}

// Every source must open: one left out would be reported as merged.
bool OpenEvery(SPakfileMgr& mgr, const std::list<std::string>& paths, std::list<void*>& sources) {
    // OpenPaks skips what it cannot open and reports nothing, so the counts are compared: 3 paths
    // with 2 handles mean one source is missing, and the two that did open are closed again.
    mgr.OpenPaks(paths, sources);
    if (sources.size() == paths.size()) return true;
    mgr.ClosePaks(sources);
    return false;
}

}  // namespace

int SPakfileMgr::TryOpenArchive(const char* path, unsigned int, void*& archive, int timeoutMs) {
    return Retry([path](void** out) { return SPakOpenArchive(path, 0, 0, out); }, archive, timeoutMs);
}

// hashTableSize counts when a file is created; an archive that is opened keeps the table it has,
// which is why MergeAndSwap can pass 0.
int SPakfileMgr::TryCreateArchive(const char* path, unsigned int flags, void*& archive, int timeoutMs,
                                  int hashTableSize) {
    return Retry([=](void** out) { return SPakCreateArchiveEx(path, flags, unsigned(hashTableSize), out); },
                 archive, timeoutMs);
}

// The list is cleared without closing what it held, so the caller must have closed those handles
// before. The new handles belong to the caller, who returns them through ClosePaks.
void SPakfileMgr::OpenPaks(const std::list<std::string>& paths, std::list<void*>& archives) {
    archives.clear();
    for (const std::string& path : paths) {
        void* ar = nullptr;
        if (SPakOpenArchive(path.c_str(), 0, 0, &ar) && ar) archives.push_back(ar);
    }
}

void SPakfileMgr::ClosePaks(std::list<void*>& archives) {
    for (void* ar : archives) SPakCloseArchive(ar);
    archives.clear();
}

// Works on copies, so the caller's list stays as it was. Paths not found on disk are dropped, and
// 0 is returned when none remain. A null target sends the rest to the update archives; a named one
// is first put into path form, so "Data\A.pak" is looked up as "./data/a.pak".
int SPakfileMgr::CombinePak(std::list<std::string>& paths, const char* target) {
    if (!m_Initialised.load(std::memory_order_acquire)) return 0;
    std::list<std::string> kept;
    for (std::string path : paths) {
        for (char& c : path)
            if (c == '\\') c = '/';
        if (SDirIsExist(path.c_str())) kept.push_back(std::move(path));
    }
    if (kept.empty()) return 0;
    if (!target) return CombineUpdatePak(kept);
    char form[kPakPathMax];
    if (!SPakPathFormat(target, form, 1)) return 0;
    return CombinePakInList(kept, form);
}

// Takes over the sources and closes them whatever the outcome, also when pick finds no slot. pick
// runs under the read hold on m_Lock, which lasts until the merge is over: AddUpdateArchive needs
// the write hold to change m_Update, so the slot stays in place meanwhile.
template <typename Pick>
int SPakfileMgr::MergeSources(std::list<void*>& sources, Pick pick) {
    int rc = 0;
    {
        SPakReadHold r(m_Lock);
        SPAKWRWRAPPER* slot = m_Initialised.load(std::memory_order_acquire) ? pick() : nullptr;
        if (slot) rc = m_Mode == 1 ? MergeInPlace(*slot, sources) : MergeAndSwap(*slot, sources);
    }
    ClosePaks(sources);
    return rc;
}

// The archive is held writable: readers are kept out while the sources go in.
int SPakfileMgr::MergeInPlace(SPAKWRWRAPPER& slot, std::list<void*>& sources) {
    SPakWriteHold w(slot.lock);
    void* ar = slot.archive.load();
    for (void* source : sources)
        if (!SPakCombineArchive(ar, source)) return 0;
    // The handle stays open for further use, so the tables are written by a flush here, not by a
    // close.
    return SPakFlushArchive(ar) ? 1 : 0;
}

// Readers go on with the read-only handle while a second, writable one takes the sources;
// the file is then opened again and the handles swapped once no entry of the old one is open.
int SPakfileMgr::MergeAndSwap(SPAKWRWRAPPER& slot, std::list<void*>& sources) {
    void* writer = nullptr;
    // kPakOpenExisting makes a missing file an error instead of creating an empty archive under
    // its name.
    if (!TryCreateArchive(slot.path.c_str(), kPakOpenExisting, writer, kRetryMs, 0)) return 0;
    for (void* source : sources) {
        if (!SPakCombineArchive(writer, source)) {
            Discard(writer);
            return 0;
        }
    }
    void* fresh = nullptr;
    // The order matters: closing the writer saves the merged tables, and the new read-only handle
    // must load those, not the earlier ones.
    if (!SPakCloseArchive(writer) || !TryOpenArchive(slot.path.c_str(), 0, fresh, kRetryMs)) return 0;
    void* old = nullptr;
    {
        // Readers are kept out just for the exchange. The old handle is closed after the hold
        // ends, so they do not wait for that.
        SPakWriteHold w(slot.lock);
        old = slot.archive.exchange(fresh);
    }
    SPakCloseArchive(old);
    return 1;
}

// target must already be in path form, as it is compared with the keys of m_Listed unchanged. An
// empty path list gives 1 before the target is looked up; a target that is not listed gives 0.
int SPakfileMgr::CombinePakInList(std::list<std::string>& paths, const char* target) {
    if (!target) return 0;
    // One merge runs at a time. Locks are taken in the order m_MergeMutex, m_Lock, slot lock;
    // another order could deadlock.
    std::lock_guard<std::mutex> one(m_MergeMutex);
    std::list<void*> sources;
    if (!OpenEvery(*this, paths, sources)) return 0;
    if (sources.empty()) return 1;
    return MergeSources(sources, [&]() -> SPAKWRWRAPPER* {
        auto it = m_Listed.find(target);
        return it == m_Listed.end() ? nullptr : it->second.get();
    });
}

// Puts update archive number index at the front of m_Update. The caller must not hold m_Lock,
// since the write hold is taken here.
bool SPakfileMgr::AddUpdateArchive(int index) {
    std::string dir, prefix;
    {
        SPakReadHold r(m_Lock);
        dir = m_PakDir;
        prefix = m_UpdatePrefix;
    }
    // Named as Init looks for it, so that the next Init opens it in its place.
    const std::string path = SPakUpdateArchivePath(dir, prefix, index);
    if (dir.empty() || path.size() >= kPakPathMax || !SDirCreate(dir.c_str(), false)) return false;
    void* ar = nullptr;
    // An archive already at this path is opened with the files it has.
    if (!TryCreateArchive(path.c_str(), kPakOpenAlways | kPakCreateFullHeader | kPakCreateAttributes, ar,
                          kRetryMs, kNewUpdateHashSize))
        return false;
    // Mode 1 merges through the slot's own handle, so the writable one is kept. The other modes
    // need a read-only handle, and the close first puts the new tables on disk for it.
    if (m_Mode != 1 && (!SPakCloseArchive(ar) || !TryOpenArchive(path.c_str(), 0, ar, kRetryMs)))
        return false;
    auto slot = std::make_unique<SPAKWRWRAPPER>();
    slot->index = index;
    slot->path = path;
    slot->archive = ar;
    SPakWriteHold w(m_Lock);
    // No lock was held while the archive was made, so the manager may have been shut down since;
    // the handle then has no owner and is closed.
    if (!m_Initialised.load(std::memory_order_acquire)) {
        SPakCloseArchive(ar);
        return false;
    }
    m_Update.insert(m_Update.begin(), std::move(slot));
    return true;
}

// Merges into the newest update archive while that has room, else into a new one with the next
// number. Sources whose lengths add up to 0 give 0 before an archive is opened or created.
int SPakfileMgr::CombineUpdatePak(std::list<std::string>& paths) {
    uint64_t total = 0;
    for (const std::string& path : paths) {
        const int64_t size = SFileGetFileLength(path.c_str());
        if (size > 0) total += uint64_t(size);
    }
    if (total == 0) return 0;
    std::lock_guard<std::mutex> one(m_MergeMutex);
    std::list<void*> sources;
    if (!OpenEvery(*this, paths, sources)) return 0;
    bool reuse = false;
    int next = 0;
    {
        SPakReadHold r(m_Lock);
        if (!m_Initialised.load(std::memory_order_acquire)) {
            ClosePaks(sources);
            return 0;
        }
        if (!m_Update.empty()) {
            SPAKWRWRAPPER& newest = *m_Update.front();
            SPakReadHold a(newest.lock);
            void* ar = newest.archive.load();
            const uint32_t slots = SPakGetFileInfo(ar, kPakInfoHashSize);
            const uint32_t files = SPakGetFileInfo(ar, kPakInfoFileCount);
            const int64_t disk = SFileGetFileLength(newest.path.c_str());
            // With 32768 slots, 30000 files leave 2768 spare and the archive is reused; 31000
            // leave 1768 and a new one is made. slots > files is tested first because the unsigned
            // difference would wrap. The size limit applies to the archive and the sources
            // together.
            reuse = slots > files && slots - files > kReuseSpareSlots && disk >= 0 &&
                    uint64_t(disk) + total < kReuseSizeLimit;
            next = newest.index + 1;
        }
    }
    // The read hold above has ended by now, as AddUpdateArchive takes the write hold. The front
    // slot picked below is then either the reused archive or the one just inserted.
    if (!reuse && !AddUpdateArchive(next)) {
        ClosePaks(sources);
        return 0;
    }
    return MergeSources(
        sources, [&]() -> SPAKWRWRAPPER* { return m_Update.empty() ? nullptr : m_Update.front().get(); });
}

// Appends to errors without clearing it and returns 1 when this call added nothing.
int SPakfileMgr::ChkValid(const char* listPath, std::vector<SPAKFILEERRORINFO>& errors) {
    char form[kPakPathMax];
    if (!listPath || !SPakPathFormat(listPath, form, 0)) return 0;
    SPAK_LIST_FILE_INFO info;
    SPakParseListFile(form, info);
    const size_t before = errors.size();
    auto check = [&errors](const std::string& path) {
        void* ar = nullptr;
        if (SPakOpenArchive(path.c_str(), 0, 0, &ar) && ar) {
            SPakCloseArchive(ar);
            return;
        }
        // An archive that is missing or fails for another reason is not reported; just the two
        // format codes count.
        if (errno == kPakErrNotSupported || errno == kPakErrBadFormat) errors.push_back({0, path});
    };
    // Update archives are numbered without gaps from 0: with 0, 1 and 3 on disk, the check ends at
    // 2.
    for (int i = 0;; ++i) {
        const std::string path = SPakUpdateArchivePath(info.pakDir, info.updateNamePrefix, i);
        if (!SDirIsExist(path.c_str())) break;
        check(path);
    }
    for (const std::string& name : info.paks) check(info.pakDir + "/" + name);
    return errors.size() == before ? 1 : 0;
}
