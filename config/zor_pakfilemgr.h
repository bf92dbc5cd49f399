// The pak manager: owns the archives named by the pak list (numbered update archives,
// newest first, and the listed archives), answers which archive holds a path, names the
// mini files and download shadow files of a path, fronts the downloader, merges outside
// archives into its own (zor_pakmerge.cpp) and installs the whole-file loader of the text
// readers. FindFile, CloseFile, OpenMini, IsPathExist, the download front, the merges and
// the other queries are safe from any thread; Init and Uninit may run on any thread, also
// while others read.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "config/zor_pakpath.h"
#include "runtime/zor_zorath.h"

using SPAKFILE_MGR_MODE = unsigned int;           // 1: archives opened for writing; else read only
using SPAKFILE_DOWNLOAD_PRIORITY = unsigned int;  // 1: high priority
using SPakHashCompare = SPAK_FILE_HASH_CODES;

class SPakDownloader;
struct SPakDownloadEvent;

// One problem found by ChkValid.
struct SPAKFILEERRORINFO {
    unsigned int type = 0;  // 0: the archive exists but is no valid archive of a supported version
    std::string path;
};

struct SFILEDOWNLOADMETHORD {
    std::string method;
    std::string method2;
    unsigned int valid = 0;
};

// A read-write lock whose read holds may be given back by any thread (an open pak entry
// keeps one on its archive until it is closed). Waiters poll with short sleeps.
class SPakHoldLock {
public:
    bool TryRead();
    void Read();  // tries `kSpins` times, then waits
    void DoneRead();
    void Write();
    void DoneWrite();

private:
    static constexpr int kSpins = 1000;
    std::atomic<int32_t> m_State{0};  // readers, or -1 while written
};

// Scoped holds of an SPakHoldLock.
class SPakReadHold {
public:
    explicit SPakReadHold(SPakHoldLock& l) : m_Lock(l) { m_Lock.Read(); }
    ~SPakReadHold() { m_Lock.DoneRead(); }
    SPakReadHold(const SPakReadHold&) = delete;
    SPakReadHold& operator=(const SPakReadHold&) = delete;

private:
    SPakHoldLock& m_Lock;
};

class SPakWriteHold {
public:
    explicit SPakWriteHold(SPakHoldLock& l) : m_Lock(l) { m_Lock.Write(); }
    ~SPakWriteHold() { m_Lock.DoneWrite(); }
    SPakWriteHold(const SPakWriteHold&) = delete;
    SPakWriteHold& operator=(const SPakWriteHold&) = delete;

private:
    SPakHoldLock& m_Lock;
};

class IPakfileMgr : public IZorath {
public:
    virtual int Init(const char* listPath, SPAKFILE_MGR_MODE mode, const char* downloaderParam) = 0;
    virtual void Uninit() = 0;
    virtual int ChkValid(const char* listPath, std::vector<SPAKFILEERRORINFO>& errors) = 0;
    virtual int IsFileNeedDownload(const char* path) = 0;
    virtual int IsPathExist(const char* path) = 0;
    virtual int DownloadFile(const char* path, SPAKFILE_DOWNLOAD_PRIORITY priority) = 0;
    // The downloader's next event (valid until the next call or Uninit), or null. One thread
    // at a time takes the events.
    virtual const SPakDownloadEvent* PopupEvent() = 0;
    virtual void CancelDownloadFile(const char* path) = 0;
    virtual void SetDownloadRateOffset(int offset) = 0;
    virtual void AddOnlyInPakFilter(const char* text) = 0;
    virtual unsigned int IsLocalFirst() = 0;
    // Used by the file handle.
    virtual int FindFile(const char* path, const char* pakName, void** handle,
                         unsigned int ownDescriptor) = 0;
    virtual void CloseFile(void* handle) = 0;
    virtual int OpenMini(const char* path, void** mini) = 0;
    virtual void CloseMini(void* mini) = 0;
    virtual int IsOnlyInPak(const char* path) = 0;
};

class SPakfileMgr : public IPakfileMgr {
public:
    SPakfileMgr();
    virtual ~SPakfileMgr();

    uint32_t AddRef() override { return uint32_t(++m_Ref); }
    uint32_t Release() override;
    uint32_t GetRef() override { return uint32_t(m_Ref.load()); }

    // Init and Uninit nest: every successful Init needs its Uninit, and the archives close
    // at the last one (the reload thread's pair may overlap the start-up pair).
    int Init(const char* listPath, SPAKFILE_MGR_MODE mode, const char* downloaderParam) override;
    void Uninit() override;
    // 1 when every archive the list names that exists on disk opens or fails for a reason
    // other than its format; each archive refused for its format is appended to `errors`.
    int ChkValid(const char* listPath, std::vector<SPAKFILEERRORINFO>& errors) override;
    int IsFileNeedDownload(const char* path) override;
    int IsPathExist(const char* path) override;
    int DownloadFile(const char* path, SPAKFILE_DOWNLOAD_PRIORITY priority) override;
    const SPakDownloadEvent* PopupEvent() override;
    void CancelDownloadFile(const char* path) override;
    void SetDownloadRateOffset(int offset) override;
    void AddOnlyInPakFilter(const char* text) override;
    unsigned int IsLocalFirst() override { return m_LocalFirst.load(std::memory_order_acquire); }
    int FindFile(const char* path, const char* pakName, void** handle, unsigned int ownDescriptor) override;
    void CloseFile(void* handle) override;
    int OpenMini(const char* path, void** mini) override;
    void CloseMini(void* mini) override;
    int IsOnlyInPak(const char* path) override;

    // Merging outside archives (files on disk) into the manager's archives, one merge at a
    // time. target null: into the newest update archive, a new one made first when it is
    // nearly full; else into the listed archive of that path. 1 when every source was merged
    // whole and the target saved; 0 otherwise, the target file as it was (a new update
    // archive stays, empty; an in-place merge of mode 1 may keep part of it in memory).
    int CombinePak(std::list<std::string>& paths, const char* target);
    int CombinePakInList(std::list<std::string>& paths, const char* target);
    int CombineUpdatePak(std::list<std::string>& paths);
    // Opening (read only) and creating archives, retried for timeoutMs while that fails.
    int TryOpenArchive(const char* path, unsigned int, void*& archive, int timeoutMs);
    int TryCreateArchive(const char* path, unsigned int flags, void*& archive, int timeoutMs,
                         int hashTableSize);
    // Opens each path read only (those that do not open are left out) / closes each archive.
    void OpenPaks(const std::list<std::string>& paths, std::list<void*>& archives);
    void ClosePaks(std::list<void*>& archives);

    // The downloader made by Init (a downloader parameter and a download source given), or null;
    // valid until Uninit.
    SPakDownloader* GetDownloader();

    int IsMiniExist(const char* path);
    // The mini file name "%s/%u_%u_%u.ssk" of a path; 0 when the path has no codes or the
    // name does not fit.
    int MiniFileName(const char* path, char* out, size_t size);
    int ExchgMini(const char* src, const char* path);
    int FilePath2HashCompare(const char* path, SPakHashCompare& codes);
    void TransMiniPakDir(const char* path, char* out, int size);
    int FilePath2ShdFileName(const char* path, char* out, int size);
    int ReloadDownloadInfos(const char* path);
    int GetDownloadMethord(const char* path, SFILEDOWNLOADMETHORD& method);

private:
    struct SPAKWRWRAPPER {
        int index = 0;  // update archives only
        std::string path;
        std::atomic<void*> archive{nullptr};  // replaced by a merge under a write hold of `lock`
        SPakHoldLock lock;
    };
    using SlotList = std::vector<std::unique_ptr<SPAKWRWRAPPER>>;

    void* OpenArchive(const std::string& path) const;
    // Probes one archive; on an opened entry its read hold stays taken.
    int Probe(SPAKWRWRAPPER& slot, const char* form, void** handle, unsigned int ownDescriptor);
    void CloseAll(SlotList& update, std::map<std::string, std::unique_ptr<SPAKWRWRAPPER>>& listed);
    // Merges the opened sources into the slot `pick` finds under the manager's read hold
    // (null: nothing to merge into), then closes the sources.
    template <typename Pick>
    int MergeSources(std::list<void*>& sources, Pick pick);
    int MergeInPlace(SPAKWRWRAPPER& slot, std::list<void*>& sources);
    int MergeAndSwap(SPAKWRWRAPPER& slot, std::list<void*>& sources);
    // Makes the next update archive and puts it first; false when that fails.
    bool AddUpdateArchive(int index);

    std::atomic<int32_t> m_Ref{1};
    bool m_LoaderInstalled = false;  // the text readers' loader was set by this manager
    std::mutex m_InitMutex;          // serialises Init and Uninit
    uint32_t m_InitCount = 0;
    std::atomic<uint32_t> m_Initialised{0};
    SPAKFILE_MGR_MODE m_Mode = 0;
    SPakHoldLock m_Lock;  // guards the archive collections and the texts below
    SlotList m_Update;    // newest first
    std::map<std::string, std::unique_ptr<SPAKWRWRAPPER>> m_Listed;
    std::string m_PakDir;
    std::string m_UpdatePrefix;
    std::string m_ShadowDir;
    std::string m_DownloadSource;
    std::atomic<uint32_t> m_LocalFirst{0};
    std::vector<std::string> m_OnlyInPak;
    std::unique_ptr<SPakDownloader> m_Downloader;  // guarded by m_Lock
    std::mutex m_MergeMutex;  // one merge at a time: two writers of one archive file would corrupt it
};

IPakfileMgr* SCreatePakfileMgr();
