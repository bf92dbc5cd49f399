// The pak manager: owns the archives named by the pak list (numbered update archives,
// newest first, and the listed archives), answers which archive holds a path, names the
// mini files and download shadow files of a path, and installs the whole-file loader of
// the text readers. FindFile, CloseFile, OpenMini, IsPathExist and the other queries are
// safe from any thread; Init and Uninit may run on any thread, also while others read.
#pragma once

#include <atomic>
#include <cstdint>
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

class IPakfileMgr : public IZorath {
public:
    virtual int Init(const char* listPath, SPAKFILE_MGR_MODE mode, const char* downloaderParam) = 0;
    virtual void Uninit() = 0;
    virtual int IsFileNeedDownload(const char* path) = 0;
    virtual int IsPathExist(const char* path) = 0;
    virtual int DownloadFile(const char* path, SPAKFILE_DOWNLOAD_PRIORITY priority) = 0;
    virtual int PopupEvent() = 0;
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
    ~SPakfileMgr() override;

    uint32_t AddRef() override { return uint32_t(++m_Ref); }
    uint32_t Release() override;
    uint32_t GetRef() override { return uint32_t(m_Ref.load()); }

    // Init and Uninit nest: every successful Init needs its Uninit, and the archives close
    // at the last one (the reload thread's pair may overlap the start-up pair).
    int Init(const char* listPath, SPAKFILE_MGR_MODE mode, const char* downloaderParam) override;
    void Uninit() override;
    int IsFileNeedDownload(const char* path) override;
    int IsPathExist(const char* path) override;
    int DownloadFile(const char* path, SPAKFILE_DOWNLOAD_PRIORITY priority) override;
    int PopupEvent() override;
    void CancelDownloadFile(const char* path) override;
    void SetDownloadRateOffset(int offset) override;
    void AddOnlyInPakFilter(const char* text) override;
    unsigned int IsLocalFirst() override { return m_LocalFirst.load(std::memory_order_acquire); }
    int FindFile(const char* path, const char* pakName, void** handle, unsigned int ownDescriptor) override;
    void CloseFile(void* handle) override;
    int OpenMini(const char* path, void** mini) override;
    void CloseMini(void* mini) override;
    int IsOnlyInPak(const char* path) override;

    int IsMiniExist(const char* path);
    int ExchgMini(const char* src, const char* path);
    int FilePath2HashCompare(const char* path, SPakHashCompare& codes);
    void TransMiniPakDir(const char* path, char* out, int size);
    int FilePath2ShdFileName(const char* path, char* out, int size);
    int ReloadDownloadInfos(const char* path);
    int GetDownloadMethord(const char* path, SFILEDOWNLOADMETHORD& method);

private:
    struct SArchiveSlot {
        int index = 0;  // update archives only
        std::string path;
        void* archive = nullptr;
        SPakHoldLock lock;
    };
    using SlotList = std::vector<std::unique_ptr<SArchiveSlot>>;

    void* OpenArchive(const std::string& path) const;
    // Probes one archive; on an opened entry its read hold stays taken.
    int Probe(SArchiveSlot& slot, const char* form, void** handle, unsigned int ownDescriptor);
    bool MiniName(const char* path, char* out, size_t size);
    void CloseAll(SlotList& update, std::map<std::string, std::unique_ptr<SArchiveSlot>>& listed);

    std::atomic<int32_t> m_Ref{1};
    bool m_LoaderInstalled = false;  // the text readers' loader was set by this manager
    std::mutex m_InitMutex;          // serialises Init and Uninit
    uint32_t m_InitCount = 0;
    std::atomic<uint32_t> m_Initialised{0};
    SPAKFILE_MGR_MODE m_Mode = 0;
    SPakHoldLock m_Lock;  // guards the archive collections and the texts below
    SlotList m_Update;    // newest first
    std::map<std::string, std::unique_ptr<SArchiveSlot>> m_Listed;
    std::string m_PakDir;
    std::string m_UpdatePrefix;
    std::string m_ShadowDir;
    std::string m_DownloadSource;
    std::atomic<uint32_t> m_LocalFirst{0};
    std::vector<std::string> m_OnlyInPak;
};

IPakfileMgr* SCreatePakfileMgr();
