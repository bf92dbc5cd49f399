// The pak downloader: the queue of the pak manager's download requests, a worker thread
// that serves it through a download source, the check of each finished file and its
// installation as the path's mini file (retried every 100 ms while that fails), and the
// ring of events that tells the manager's caller what happened.
// PushTask, CancelTask, GetTasks and SetRateOffset are safe from any thread; PopEvent is
// called by one thread at a time; SetSource is safe from any thread. The steps On...,
// DoCombine, Combine and SendCommonEvent run on the downloader's thread (a source calls
// OnProcess and OnRateChg from Fetch). Owns its thread, the event ring and the files it
// writes in the download directory; the manager outlives it.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "runtime/zor_lock.h"
#include "runtime/zor_ringbuffer.h"
#include "runtime/zor_thread.h"

class SPakfileMgr;
class SPakDownloader;

// One event, carried as one ring packet.
struct SPakDownloadEvent {
    uint32_t type;
    char path[516];  // the game path, NUL-terminated
    int64_t a;
    int64_t b;
};
static_assert(sizeof(SPakDownloadEvent) == 536);

enum : uint32_t {
    kPakEventInstalled = 0,  // the file is installed as the path's mini file
    kPakEventFailed = 1,     // the download failed or its file did not pass the check
    kPakEventProgress = 2,   // a bytes done of b
    kPakEventRate = 3,       // a the new rate
};

// Where downloaded files come from. The server has none; a program that downloads gives
// one to its downloader. Called on the downloader's thread.
class IPakDownloadSource {
public:
    virtual ~IPakDownloadSource() = default;
    // Writes the mini file of the game path `path` from `source` (the pak list's download
    // source) to the descriptor `fd`, as an .lzma file of it when `compressed` is set; may
    // report through dl.OnProcess and dl.OnRateChg. False when the transfer failed.
    virtual bool Fetch(SPakDownloader& dl, const char* source, const char* path, int fd,
                       bool& compressed) = 0;
};

class SPakDownloader final : public SThread {
public:
    static constexpr uint32_t kTaskDownload = 1;
    static constexpr uint32_t kTaskCancel = 2;

    struct SPakDownloadTask {
        std::string path;
        uint32_t kind;
    };
    struct SPakCombineTask {
        std::string path;  // the game path
        std::string file;  // the checked mini file waiting to be installed
        uint32_t due;      // SGetMilliSecondes of the next try
    };

    // downloadDir: where downloads are written (the pak list's shadow directory).
    SPakDownloader(SPakfileMgr& mgr, std::string downloadDir);
    ~SPakDownloader();

    // Keeps the download source and starts the worker; 1 when it runs.
    int Init(const char* source, const char* param);
    // Stops and joins the worker and frees the event ring.
    void Unit();
    void SetSource(IPakDownloadSource* source) { m_Source.store(source, std::memory_order_release); }
    void SetRateOffset(int offset) { m_RateOffset.store(offset, std::memory_order_relaxed); }
    int GetRateOffset() const { return m_RateOffset.load(std::memory_order_relaxed); }

    // Queues a download: at the back when atBack is non-zero, else at the front. The worker
    // serves the back first, so atBack requests (the manager's high priority) come before
    // the others, which are served in the order they were made. 0 for a null or empty path.
    int PushTask(const char* path, unsigned int atBack);
    // Drops every queued task of the path and puts a cancel task for it at the front.
    void CancelTask(const char* path);
    // A copy of the queue, front first.
    std::vector<SPakDownloadTask> GetTasks();
    // The next event (valid until the next call or Unit), or null.
    const SPakDownloadEvent* PopEvent();

    void SendCommonEvent(const char* path, int type, long long a, long long b);
    void OnProcess(long long done, long long total);
    void OnRateChg(long long rate);
    // Ends the current transfer: checks the file and installs it, or reports the failure.
    void OnEndDownload(unsigned int ok);
    // Installs the task's file as its path's mini file; on failure the task is due again in 100 ms.
    bool DoCombine(SPakCombineTask& task);
    // Tries every due installation again.
    void Combine();
    // Moves the path's mini file from the download directory to its place (directory made first).
    int ChkCpyLocal(const char* path);
    void ClearDlParams();

    int32_t ThreadProc() override;
    // A transfer runs at its source's own rate and ends with its file: there is no rate to
    // control and no running task to kill (queued ones are withdrawn by CancelTask).
    void CtrlRate() {}
    void KillTask(const char*) {}

private:
    static constexpr uint32_t kRetryMs = 100;
    static constexpr uint32_t kRingBytes = 256 * 1024;

    // Serves one queued task; false when the queue was empty.
    bool ProcessDownloadEvent();
    void ProcTask(const std::string& path);
    bool DownloadName(const char* path, std::string& out);

    SPakfileMgr& m_Mgr;
    const std::string m_DownloadDir;
    std::string m_SourceText;  // set by Init before the worker starts
    std::atomic<IPakDownloadSource*> m_Source{nullptr};
    std::atomic<int> m_RateOffset{0};  // kept for a rate-controlling transfer

    SSpinLock m_TaskLock;  // guards m_Tasks
    std::deque<SPakDownloadTask> m_Tasks;

    // The worker's own state.
    std::list<SPakCombineTask> m_Combine;
    std::string m_Path;      // game path of the current download
    std::string m_File;      // the downloaded file
    std::string m_WorkFile;  // the file being written, renamed to m_File when complete
    bool m_Compressed = false;
    int32_t m_Fd = -1;

    // Events from the worker (producer) to PopEvent (consumer).
    std::unique_ptr<uint8_t[]> m_RingArea;
    SRingBuffer m_Events;
    SPakDownloadEvent m_Popped = {};
    std::atomic<bool> m_Stop{false};
    bool m_Started = false;
};
