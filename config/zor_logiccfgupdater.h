// SLogicCfgUpdater: one reload of a list of table names at a time. A reload thread of its
// own builds and publishes the new tables and releases the replaced ones once every reader
// has switched; the caller (on the center core) lets the cores switch and reports back.
// Every operation is called on the caller's thread; the reload thread alone touches the
// tasks' writers while it runs, and task states and flags are atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "config/zor_logiccfg.h"
#include "runtime/zor_thread.h"

class SLogicCfgUpdater : public ILogicCfgUpdater {
public:
    enum STaskState : uint32_t { kNone = 0, kPending = 1, kSwapped = 2, kFailed = 3, kDone = 4 };

    struct SLogicCfgUpdateTask {
        SSmtPtr<ILogicCfgWriter> writer;
        std::atomic<uint32_t> state{kPending};
    };

    SLogicCfgUpdater(ILogicCfgMgr* manager, unsigned int usePakList)
        : m_Mgr(manager), m_UsePakList(usePakList) {}
    SLogicCfgUpdater(const SLogicCfgUpdater&) = delete;
    SLogicCfgUpdater& operator=(const SLogicCfgUpdater&) = delete;

    uint32_t AddRef() override { return uint32_t(++m_Ref); }
    // At 0 a running reload is cancelled and waited for before the updater is freed.
    uint32_t Release() override;
    uint32_t GetRef() override { return uint32_t(m_Ref.load()); }

    int BeginUpdate(const std::list<std::string>& names) override;
    uint32_t GetTaskStatus(const char* name) override;
    bool IsReaderCanUpdate() override;
    void NotifyReaderUpdateDone() override { m_ReadersDone.store(1, std::memory_order_relaxed); }
    bool IsUpdating() override;
    void CancelUpdate() override { m_Cancel.store(1, std::memory_order_relaxed); }
    void EndUpdate() override;

private:
    virtual ~SLogicCfgUpdater() = default;

    void UpdateThreadProc();
    // One sweep over the tasks; true when every task is done.
    bool ProcessTasks();
    void ProcessCancel();

    std::unique_ptr<SThreadHelper<SLogicCfgUpdater>> m_Thread;
    std::map<std::string, SLogicCfgUpdateTask> m_Tasks;
    ILogicCfgMgr* m_Mgr;  // not reference-counted
    uint32_t m_UsePakList;
    std::atomic<uint32_t> m_Cancel{0};
    std::atomic<uint32_t> m_ReadersDone{0};
    // 1 from BeginUpdate until the reload thread's last task change.
    std::atomic<uint32_t> m_Running{0};
    std::atomic<int32_t> m_Ref{1};
};
