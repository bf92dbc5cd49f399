/*
 * Keeps the set of open archives and answers which of them, if any, holds a path. Init opens the
 * numbered update archives and the listed ones, and FindFile searches them in that order. Three
 * locks work together: m_InitMutex puts Init and Uninit in sequence, m_Lock guards the collections
 * and settings, and each archive's own lock is held for reading as long as an entry of it is open.
 * Uninit relies on those holds to wait for open entries before it closes the archives. The rest
 * derives mini and shadow file names from path hashes and passes download requests on.
 */
#include "config/zor_pakfilemgr.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/zor_minifile.h"
#include "config/zor_pakdownloader.h"
#include "config/zor_pakentry.h"
#include "config/zor_pakfile.h"
#include "config/zor_paklist.h"
#include "config/zor_pakwriter.h"
#include "runtime/zor_dir.h"
#include "runtime/zor_fileloader.h"
#include "runtime/zor_strutil.h"
#include "runtime/zor_tabfile.h"
#include "runtime/zor_thread.h"

namespace {

bool ExistsOnDisk(const char* path) {
    struct stat st;
    return stat(path, &st) == 0;
}

// "\" turned into "/"; false for a null, empty or too long path.
bool SlashPath(const char* path, char (&out)[ZOR_PATH_SIZE]) {
    if (!path || !*path || std::strlen(path) >= ZOR_PATH_SIZE) return false;
    SStrFormatPath(path, out);
    return true;
}

// The whole-file loader of the text readers: reads through the file handle's search order.
bool LoadThroughPaks(const char* path, std::string& out) {
    // A stack object that is never reference-counted; its destructor closes the file on each
    // return.
    SPakfile f;
    if (!f.Open(path, nullptr, kPakfileRead, 1)) return false;
    unsigned int high = 0;
    const unsigned int size = f.GetFileSize(&high);
    // Files of 4 GB or more are refused, as the size and the read lengths are 32-bit.
    if (size == 0xFFFFFFFF || high != 0) return false;
    out.resize(size);
    unsigned int done = 0;
    // The loop goes by the byte count and not by ReadFile's result, because a read can deliver
    // data and still report failure. A read that yields nothing ends it, so it cannot spin
    // forever.
    while (done < size) {
        unsigned int got = 0;
        f.ReadFile(out.data() + done, size - done, &got);
        if (got == 0) return false;
        done += got;
    }
    return true;
}

}  // namespace

// m_State counts the readers, and -1 marks a writer. The weak exchange may fail without cause, so
// false means "try again" and not that a writer is present.
bool SPakHoldLock::TryRead() {
    int32_t s = m_State.load(std::memory_order_relaxed);
    return s >= 0 && m_State.compare_exchange_weak(s, s + 1, std::memory_order_acquire);
}

// Spins kSpins times before it starts to yield the processor, since most of the writers' work
// under m_Lock is a few swaps.
void SPakHoldLock::Read() {
    for (int i = 0; i < kSpins; ++i)
        if (TryRead()) return;
    while (!TryRead()) SThreadYield();
}

// A hold belongs to no thread: it may be given back on another thread than the one that took it.
void SPakHoldLock::DoneRead() {
    m_State.fetch_sub(1, std::memory_order_release);
}

// Gets in only when the count is 0. Waiting here does not keep new readers out, so Uninit first
// stops new searches and then waits on the archive locks.
void SPakHoldLock::Write() {
    for (;;) {
        int32_t s = 0;
        if (m_State.compare_exchange_weak(s, -1, std::memory_order_acquire)) return;
        SThreadYield();
    }
}

void SPakHoldLock::DoneWrite() {
    m_State.store(0, std::memory_order_release);
}

IPakfileMgr* SCreatePakfileMgr() {
    return new SPakfileMgr;
}

SPakfileMgr::SPakfileMgr() = default;

SPakfileMgr::~SPakfileMgr() {
    {
        std::lock_guard<std::mutex> g(m_InitMutex);
        // Cuts any number of outstanding Init calls down to one, so the single Uninit below really
        // closes everything. The inner block frees the mutex before Uninit locks it again.
        if (m_InitCount) m_InitCount = 1;
    }
    Uninit();
    if (m_LoaderInstalled) SSetFileLoader(nullptr);
}

uint32_t SPakfileMgr::Release() {
    const int32_t left = --m_Ref;
    if (left == 0) delete this;
    return uint32_t(left);
}

void* SPakfileMgr::OpenArchive(const std::string& path) const {
    void* ar = nullptr;
    if (m_Mode == 1)
        SPakCreateArchiveEx(path.c_str(), kPakOpenExisting, 0, &ar);
    else
        SPakOpenArchive(path.c_str(), 0, 0, &ar);
    return ar;
}

int SPakfileMgr::Init(const char* listPath, SPAKFILE_MGR_MODE mode, const char* downloaderParam) {
    char form[kPakPathMax];
    if (!listPath || !SPakPathFormat(listPath, form, 0) || !ExistsOnDisk(form)) return 0;
    std::lock_guard<std::mutex> g(m_InitMutex);
    // A repeated Init only adds to the count: its list must exist, but its contents, mode and
    // downloader parameter are ignored. Each successful Init needs its own Uninit.
    if (m_InitCount > 0) {
        ++m_InitCount;  // already open for an earlier Init
        return 1;
    }
    SPAK_LIST_FILE_INFO info;
    SPakParseListFile(form, info);
    SlotList update;
    std::map<std::string, std::unique_ptr<SPAKWRWRAPPER>> listed;
    m_Mode = mode;
    for (int i = 0;; ++i) {
        auto slot = std::make_unique<SPAKWRWRAPPER>();
        slot->index = i;
        slot->path = SPakUpdateArchivePath(info.pakDir, info.updateNamePrefix, i);
        slot->archive = OpenArchive(slot->path);
        // The numbering must have no gaps: if archive 1 does not open, archive 2 is never tried.
        if (!slot->archive) break;
        // Inserted at the front, so archives 0, 1, 2 are searched as 2, 1, 0 and the highest
        // number overrides the others.
        update.insert(update.begin(), std::move(slot));
    }
    for (const std::string& pak : info.paks) {
        auto slot = std::make_unique<SPAKWRWRAPPER>();
        slot->path = info.pakDir + "/" + pak;
        slot->archive = OpenArchive(slot->path);
        // Unlike the update archives, a listed one that does not open is skipped and the rest
        // still count.
        if (!slot->archive) continue;
        auto& entry = listed[slot->path];
        // A pak listed twice is kept once; the earlier archive is closed before the later one
        // takes its place.
        if (entry) SPakCloseArchive(entry->archive);
        entry = std::move(slot);
    }
    std::unique_ptr<SPakDownloader> downloader;
    if (downloaderParam && *downloaderParam && !info.downloadSource.empty()) {
        downloader = std::make_unique<SPakDownloader>(*this, info.shadowDir);
        if (!downloader->Init(info.downloadSource.c_str(), downloaderParam)) downloader.reset();
    }
    {
        // The slow work of opening is done by now, so searches are held up only for the swaps.
        // m_Initialised comes last, when everything it announces is in place.
        SPakWriteHold w(m_Lock);
        m_Downloader = std::move(downloader);
        m_Update.swap(update);
        m_Listed.swap(listed);
        m_PakDir = info.pakDir;
        m_UpdatePrefix = info.updateNamePrefix;
        m_ShadowDir = info.shadowDir;
        m_DownloadSource = info.downloadSource;
        m_OnlyInPak = info.onlyInPak;
        m_LocalFirst.store(info.localFirst, std::memory_order_release);
        m_Initialised.store(1, std::memory_order_release);
    }
    m_InitCount = 1;
    SSetFileLoader(LoadThroughPaks);
    m_LoaderInstalled = true;
    return 1;
}

void SPakfileMgr::CloseAll(SlotList& update, std::map<std::string, std::unique_ptr<SPAKWRWRAPPER>>& listed) {
    for (auto& slot : update) SPakCloseArchive(slot->archive);
    for (auto& [path, slot] : listed) SPakCloseArchive(slot->archive);
    update.clear();
    listed.clear();
}

void SPakfileMgr::Uninit() {
    std::lock_guard<std::mutex> g(m_InitMutex);
    // Does nothing without a matching Init, and only the last of several calls goes on to close
    // the archives.
    if (m_InitCount == 0 || --m_InitCount > 0) return;
    std::unique_ptr<SPakDownloader> downloader;
    {
        SPakWriteHold w(m_Lock);  // waits for searches in flight; no new one starts after this
        m_Initialised.store(0, std::memory_order_release);
        downloader.swap(m_Downloader);
    }
    // Stopped outside the lock: its thread asks the manager for names while it installs.
    if (downloader) downloader->Unit();
    downloader.reset();
    // Entries still open keep read holds on their archives; their CloseFile finds the
    // archive in the collections, which stay in place until every hold is given back.
    for (auto& slot : m_Update) slot->lock.Write();
    for (auto& [path, slot] : m_Listed) slot->lock.Write();
    SlotList update;
    std::map<std::string, std::unique_ptr<SPAKWRWRAPPER>> listed;
    {
        // CloseFile gives its hold back while still walking the collections. This write hold waits
        // for it to leave them before the slots are destroyed.
        SPakWriteHold w(m_Lock);
        update.swap(m_Update);
        listed.swap(m_Listed);
    }
    CloseAll(update, listed);
}

int SPakfileMgr::Probe(SPAKWRWRAPPER& slot, const char* form, void** handle, unsigned int ownDescriptor) {
    // Taken before the archive is touched, so that Uninit cannot close it between the lookup and
    // the opening of the entry.
    slot.lock.Read();
    const int found = handle ? SPakOpenFileEx(slot.archive, form, kPakScopeByName, handle, ownDescriptor)
                             : SPakHasFile(slot.archive, form);
    if (!found || !handle) slot.lock.DoneRead();  // an opened entry keeps its hold until CloseFile
    return found;
}

int SPakfileMgr::FindFile(const char* path, const char* pakName, void** handle, unsigned int ownDescriptor) {
    char form[kPakPathMax];
    if (!m_Initialised.load(std::memory_order_acquire) || !path || !SPakPathFormat(path, form, 0)) return 0;
    SPakReadHold r(m_Lock);
    // Checked again under the lock, because Uninit may have cleared the flag after the quick test
    // above.
    if (!m_Initialised.load(std::memory_order_acquire)) return 0;
    // Update archives are searched even when pakName names a particular pak, so an update can
    // replace a file of any of them.
    for (auto& slot : m_Update)
        if (Probe(*slot, form, handle, ownDescriptor)) return 1;
    if (!pakName) {
        for (auto& [p, slot] : m_Listed)
            if (Probe(*slot, form, handle, ownDescriptor)) return 1;
        return 0;
    }
    char pak[kPakPathMax];
    if (!SPakPathFormat(pakName, pak, 0)) return 0;
    // The keys have the form pakDir + "/" + pak, so pakName must give that whole text once
    // formatted; the bare pak name does not match.
    auto it = m_Listed.find(pak);
    return it != m_Listed.end() && Probe(*it->second, form, handle, ownDescriptor);
}

void SPakfileMgr::CloseFile(void* handle) {
    // Read first, because SPakCloseFile frees the handle, and the archive pointer is needed to
    // find the slot whose hold is due back.
    void* archive = SPakGetArchiveFromFile(handle);
    if (!archive) return;
    SPakCloseFile(handle);
    // m_Initialised is not tested here: entries must still be closable while Uninit waits for
    // them.
    SPakReadHold r(m_Lock);
    for (auto& slot : m_Update) {
        if (slot->archive == archive) return slot->lock.DoneRead();
    }
    for (auto& [p, slot] : m_Listed) {
        if (slot->archive == archive) return slot->lock.DoneRead();
    }
}

int SPakfileMgr::MiniFileName(const char* path, char* out, size_t size) {
    SPakHashCompare c;
    if (!out || !FilePath2HashCompare(path, c)) return 0;
    char dir[kPakPathMax];
    TransMiniPakDir(path, dir, sizeof(dir));
    // A path under "data" with the codes 1, 2 and 3 gives "data/1_2_3.ssk". A name that does not
    // fit is refused, since a shortened one could point at another file.
    const int n = std::snprintf(out, size, "%s/%u_%u_%u.ssk", dir, c.code0, c.code1, c.code2);
    return n > 0 && size_t(n) < size ? 1 : 0;
}

int SPakfileMgr::OpenMini(const char* path, void** mini) {
    char name[kPakPathMax];
    if (!mini || !path || !*path || !MiniFileName(path, name, sizeof(name))) return 0;
    *mini = SPakMiniOpen(name);
    return *mini ? 1 : 0;
}

void SPakfileMgr::CloseMini(void* mini) {
    SPakMiniClose(mini);
}

int SPakfileMgr::IsMiniExist(const char* path) {
    char name[kPakPathMax];
    return path && *path && MiniFileName(path, name, sizeof(name)) && SDirIsExist(name) ? 1 : 0;
}

int SPakfileMgr::ExchgMini(const char* src, const char* path) {
    char name[kPakPathMax];
    if (!src || !path || !*path || !MiniFileName(path, name, sizeof(name))) return 0;
    // Copied beside the target and renamed over it, so that a reader sees the old file or
    // the new one whole, never one being written.
    const std::string work = std::string(name) + "." + std::to_string(SThreadGetCurID()) + ".tmp";
    // The thread number in the work name keeps two threads that replace the same mini file from
    // writing into one copy. The copy is removed if either step fails.
    if (SDirCopy(src, work.c_str(), true) && SDirMove(work.c_str(), name, true)) return 1;
    SDirDelete(work.c_str());
    return 0;
}

int SPakfileMgr::IsOnlyInPak(const char* path) {
    if (!path) return 0;
    SPakReadHold r(m_Lock);
    // A filter matches anywhere in the path, not just at its start: "ui/" also covers
    // "data/ui/a.txt".
    for (const std::string& text : m_OnlyInPak)
        if (std::strstr(path, text.c_str())) return 1;
    return 0;
}

void SPakfileMgr::AddOnlyInPakFilter(const char* text) {
    if (!text) return;
    SPakWriteHold w(m_Lock);
    m_OnlyInPak.emplace_back(text);
}

int SPakfileMgr::IsPathExist(const char* path) {
    char p[ZOR_PATH_SIZE];
    if (!SlashPath(path, p)) return 0;
    // In local-first mode the disk is asked before the mini files and archives. A null handle
    // makes FindFile test for presence only, so no hold remains to be given back.
    if (IsLocalFirst()) return ExistsOnDisk(p) || IsMiniExist(p) || FindFile(p, nullptr, nullptr, 0) ? 1 : 0;
    if (FindFile(p, nullptr, nullptr, 0)) return 1;
    if (IsOnlyInPak(p)) return 0;
    return IsMiniExist(p) || ExistsOnDisk(p) ? 1 : 0;
}

int SPakfileMgr::FilePath2HashCompare(const char* path, SPakHashCompare& codes) {
    char form[kPakPathMax];
    if (!path || !*path || !SPakPathFormat(path, form, 0)) return 0;
    SPakComputeHashIdentifyCodes(form, &codes);
    return 1;
}

void SPakfileMgr::TransMiniPakDir(const char* path, char* out, int size) {
    if (!out || size <= 0) return;
    int n = 0;
    // Builds the first directory name of the path, leaving out each dot and the character after
    // it: "./data/x.txt" gives "data". The limit of size - 1 keeps room for the terminator.
    for (const char* p = path ? path : ""; *p && *p != '/' && *p != '\\' && n < size - 1; ++p) {
        if (*p == '.') {
            if (!*++p) break;  // the dot takes the character after it along
            continue;
        }
        out[n++] = *p;
    }
    out[n] = '\0';
}

int SPakfileMgr::FilePath2ShdFileName(const char* path, char* out, int size) {
    SPakHashCompare c;
    if (!out || size <= 0 || !FilePath2HashCompare(path, c)) return 0;
    std::string dir;
    {
        // Copied under the lock, so that the name can be formatted without holding it.
        SPakReadHold r(m_Lock);
        dir = m_ShadowDir;
    }
    std::snprintf(out, size_t(size), "%s/%u_%u_%u.shw", dir.c_str(), c.code0, c.code1, c.code2);
    return 1;
}

// The download front: without a downloader (the server never makes one) it does nothing.
SPakDownloader* SPakfileMgr::GetDownloader() {
    // The hold ends on return, so the pointer is good only until the last Uninit, which destroys
    // the downloader.
    SPakReadHold r(m_Lock);
    return m_Downloader.get();
}

int SPakfileMgr::DownloadFile(const char* path, SPAKFILE_DOWNLOAD_PRIORITY priority) {
    // The hold lasts through the call, so Uninit cannot take the downloader away in the middle of
    // it.
    SPakReadHold r(m_Lock);
    return m_Downloader ? m_Downloader->PushTask(path, priority == 1 ? 1 : 0) : 0;
}

const SPakDownloadEvent* SPakfileMgr::PopupEvent() {
    SPakReadHold r(m_Lock);
    return m_Downloader ? m_Downloader->PopEvent() : nullptr;
}

void SPakfileMgr::CancelDownloadFile(const char* path) {
    // A file that is already present and current has nothing to cancel. This test takes and
    // releases its own holds before the one below.
    if (!path || !*path || !IsFileNeedDownload(path)) return;
    SPakReadHold r(m_Lock);
    if (m_Downloader) m_Downloader->CancelTask(path);
}

void SPakfileMgr::SetDownloadRateOffset(int offset) {
    SPakReadHold r(m_Lock);
    if (m_Downloader) m_Downloader->SetRateOffset(offset);
}
int SPakfileMgr::ReloadDownloadInfos(const char*) {
    return 1;
}

int SPakfileMgr::GetDownloadMethord(const char* path, SFILEDOWNLOADMETHORD& method) {
    char shadow[kPakPathMax * 2];
    STabFile tab;
    // The shadow file is a table whose row 1 describes the download: columns 1 and 4 hold the two
    // method texts, and IsFileNeedDownload reads the checksum and version from columns 2 and 3.
    if (!FilePath2ShdFileName(path, shadow, sizeof(shadow)) || !tab.Load(shadow)) return 0;
    char text[256];
    tab.GetVal(1, 1, "", text, sizeof(text));
    method.method = text;
    tab.GetVal(1, 4, "", text, sizeof(text));
    method.method2 = text;
    method.valid = 1;
    return 1;
}

int SPakfileMgr::IsFileNeedDownload(const char* path) {
    char p[ZOR_PATH_SIZE];
    char shadow[kPakPathMax * 2];
    STabFile tab;
    // A file on disk counts as present whatever its version, and a path without a readable shadow
    // file has nothing to be downloaded.
    if (!SlashPath(path, p) || ExistsOnDisk(p) || !FilePath2ShdFileName(p, shadow, sizeof(shadow)) ||
        !tab.Load(shadow))
        return 0;
    char text[256];
    tab.GetVal(1, 2, "", text, sizeof(text));
    const unsigned long expectedCrc = std::strtoul(text, nullptr, 10);
    int version[4] = {0, 0, 0, 0};
    tab.GetVal(1, 3, "", text, sizeof(text));
    // Parts missing from the version text stay 0, so "1.2" is compared as 1.2.0.0.
    std::sscanf(text, "%d.%d.%d.%d", &version[0], &version[1], &version[2], &version[3]);
    void* mini = nullptr;
    if (OpenMini(p, &mini)) {
        // For a mini file the stored checksum alone decides; if it differs, the archives may still
        // hold the right version.
        const bool current = SPakMiniGetStoredCRC(mini) == expectedCrc;
        CloseMini(mini);
        if (current) return 0;
    }
    void* entry = nullptr;
    if (!FindFile(p, nullptr, &entry, 0)) return 1;
    int32_t ext[5];
    const bool hasExt = SPakReadFileExtVersion(entry, reinterpret_cast<unsigned char*>(ext), sizeof(ext));
    // Closed before the comparison, so that no return below leaves the archive's read hold behind.
    CloseFile(entry);
    if (hasExt && ext[0] == version[0] && ext[1] == version[1] && ext[2] == version[2])
        return ext[3] != version[3];
    return 1;
}
