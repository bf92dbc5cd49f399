#include "config/zor_pakdownloader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "config/zor_minifile.h"
#include "config/zor_pakfilemgr.h"
#include "config/zor_pakpath.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_dir.h"
#include "runtime/zor_file.h"
#include "runtime/zor_lzma.h"
#include "runtime/zor_time.h"

namespace {

constexpr uint32_t kEventPacket = sizeof(SPakDownloadEvent) + 4;

void RemoveFile(const std::string& path) {
    if (!path.empty()) std::remove(path.c_str());
}

}  // namespace

SPakDownloader::SPakDownloader(SPakfileMgr& mgr, std::string downloadDir)
    : SThread(0, 1), m_Mgr(mgr), m_DownloadDir(std::move(downloadDir)) {
    m_TaskLock.Create(100);
}

SPakDownloader::~SPakDownloader() {
    Unit();
}

int SPakDownloader::Init(const char* source, const char* /*param*/) {
    if (m_Started) return 0;
    m_SourceText = source ? source : "";
    m_RingArea.reset(new (std::nothrow) uint8_t[kRingBytes]);
    if (!m_Events.Init(m_RingArea.get(), kRingBytes, kEventPacket)) return 0;
    m_Stop.store(false);
    m_Started = Start();
    return m_Started ? 1 : 0;
}

void SPakDownloader::Unit() {
    m_Stop.store(true, std::memory_order_release);
    if (m_Started) Join();  // a transfer runs whole, so none is left half done
    m_Started = false;
    m_Events.Clear();
    m_RingArea.reset();
}

int SPakDownloader::PushTask(const char* path, unsigned int atBack) {
    if (!path || !*path) return 0;
    m_TaskLock.Lock();
    if (atBack)
        m_Tasks.push_back({path, kTaskDownload});
    else
        m_Tasks.push_front({path, kTaskDownload});
    m_TaskLock.Unlock();
    return 1;
}

void SPakDownloader::CancelTask(const char* path) {
    if (!path || !*path) return;
    m_TaskLock.Lock();
    m_Tasks.erase(std::remove_if(m_Tasks.begin(), m_Tasks.end(),
                                 [path](const SPakDownloadTask& t) { return t.path == path; }),
                  m_Tasks.end());
    m_Tasks.push_front({path, kTaskCancel});
    m_TaskLock.Unlock();
}

std::vector<SPakDownloader::SPakDownloadTask> SPakDownloader::GetTasks() {
    m_TaskLock.Lock();
    std::vector<SPakDownloadTask> copy(m_Tasks.begin(), m_Tasks.end());
    m_TaskLock.Unlock();
    return copy;
}

const SPakDownloadEvent* SPakDownloader::PopEvent() {
    uint32_t len = 0;
    const uint8_t* body = m_Events.RecvPak(&len);
    if (!body || len != sizeof(SPakDownloadEvent)) return nullptr;
    SByteReader(body, len).Raw(m_Popped);  // the ring gives no alignment
    return &m_Popped;
}

void SPakDownloader::SendCommonEvent(const char* path, int type, long long a, long long b) {
    SPakDownloadEvent e = {};
    e.type = uint32_t(type);
    std::snprintf(e.path, sizeof(e.path), "%s", path ? path : "");  // at most 515 characters
    e.a = a;
    e.b = b;
    m_Events.SendPak(&e, sizeof(e));
}

void SPakDownloader::OnProcess(long long done, long long total) {
    SendCommonEvent(m_Path.c_str(), kPakEventProgress, done, total);
}

void SPakDownloader::OnRateChg(long long rate) {
    SendCommonEvent(m_Path.c_str(), kPakEventRate, rate, 0);
}

void SPakDownloader::ClearDlParams() {
    m_Path.clear();
    m_File.clear();
    m_WorkFile.clear();
    m_Compressed = false;
    m_Fd = -1;
}

void SPakDownloader::OnEndDownload(unsigned int ok) {
    if (m_Fd >= 0) SFileClose(m_Fd);
    m_Fd = -1;
    RemoveFile(m_WorkFile);
    std::string check = m_File;
    if (ok && m_Compressed) {
        check = m_File + ".ctmp";
        const char* argv[] = {"d", m_File.c_str(), check.c_str()};
        ok = SExcLzmaCmd(3, argv);
        RemoveFile(m_File);
    }
    if (!ok || !SPakMiniChkCRCPath(check.c_str())) {
        SendCommonEvent(m_Path.c_str(), kPakEventFailed, 0, 0);
        RemoveFile(check);
        ClearDlParams();
        return;
    }
    SPakCombineTask task{m_Path, check, 0};
    if (!DoCombine(task)) m_Combine.push_back(std::move(task));
    ClearDlParams();
}

bool SPakDownloader::DoCombine(SPakCombineTask& task) {
    if (m_Mgr.ExchgMini(task.file.c_str(), task.path.c_str())) {
        RemoveFile(task.file);
        SendCommonEvent(task.path.c_str(), kPakEventInstalled, 0, 0);
        return true;
    }
    task.due = SGetMilliSecondes() + kRetryMs;
    return false;
}

void SPakDownloader::Combine() {
    for (auto it = m_Combine.begin(); it != m_Combine.end();) {
        if (int32_t(SGetMilliSecondes() - it->due) >= 0 && DoCombine(*it))
            it = m_Combine.erase(it);
        else
            ++it;
    }
}

bool SPakDownloader::DownloadName(const char* path, std::string& out) {
    SPakHashCompare c;
    if (m_DownloadDir.empty() || !m_Mgr.FilePath2HashCompare(path, c)) return false;
    out = m_DownloadDir + "/" + std::to_string(c.code0) + "_" + std::to_string(c.code1) + "_" +
          std::to_string(c.code2) + ".ssk";
    return true;
}

int SPakDownloader::ChkCpyLocal(const char* path) {
    std::string from;
    char to[kPakPathMax];
    char dir[kPakPathMax];
    if (!DownloadName(path, from) || !m_Mgr.MiniFileName(path, to, sizeof(to))) return 0;
    m_Mgr.TransMiniPakDir(path, dir, sizeof(dir));
    if (*dir && !SDirCreate(dir, false)) return 0;
    return SDirMove(from.c_str(), to, true) ? 1 : 0;
}

void SPakDownloader::ProcTask(const std::string& path) {
    m_Path = path;
    IPakDownloadSource* source = m_Source.load(std::memory_order_acquire);
    bool ok = source && DownloadName(path.c_str(), m_File) && SDirCreate(m_DownloadDir.c_str(), false);
    if (ok) {
        m_WorkFile = m_File + ".part";
        m_Fd = SFileCreate(m_WorkFile.c_str(), ZOR_FILE_WRITE | ZOR_FILE_TRUNCATE);
        ok = m_Fd >= 0 && source->Fetch(*this, m_SourceText.c_str(), path.c_str(), m_Fd, m_Compressed) &&
             SDirMove(m_WorkFile.c_str(), m_File.c_str(), true);
    }
    OnEndDownload(ok ? 1 : 0);
}

bool SPakDownloader::ProcessDownloadEvent() {
    m_TaskLock.Lock();
    if (m_Tasks.empty()) {
        m_TaskLock.Unlock();
        return false;
    }
    SPakDownloadTask task = std::move(m_Tasks.back());
    m_Tasks.pop_back();
    m_TaskLock.Unlock();
    // A transfer runs whole on this thread, so a cancel task finds nothing to stop: the
    // queued tasks of its path went when it was queued.
    if (task.kind == kTaskDownload) ProcTask(task.path);
    return true;
}

int32_t SPakDownloader::ThreadProc() {
    while (!m_Stop.load(std::memory_order_acquire)) {
        const bool served = ProcessDownloadEvent();
        Combine();
        if (!served) SThreadYield();
    }
    return 1;
}
