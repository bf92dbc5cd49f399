#include "config/zor_logiccfgupdater.h"

#include "config/zor_pakfile.h"
#include "config/zor_pakfilemgr.h"

uint32_t SLogicCfgUpdater::Release() {
    const int32_t left = --m_Ref;
    if (left != 0) return uint32_t(left);
    if (m_Thread) {
        m_Cancel.store(1, std::memory_order_relaxed);
        m_Thread->Join();
    }
    EndUpdate();
    delete this;
    return 0;
}

int SLogicCfgUpdater::BeginUpdate(const std::list<std::string>& names) {
    if (IsUpdating()) return 0;
    EndUpdate();
    for (const std::string& name : names) {
        if (name.empty()) continue;
        if (!m_Tasks.try_emplace(name).second) {
            EndUpdate();
            return 0;
        }
    }
    m_Thread = std::make_unique<SThreadHelper<SLogicCfgUpdater>>(0, 1);
    m_Thread->Set(this, &SLogicCfgUpdater::UpdateThreadProc);
    // Running is set before the start so that a caller polling IsUpdating never sees a
    // reload that has not begun as finished.
    m_Running.store(1, std::memory_order_release);
    if (m_Thread->Start()) return 1;
    m_Running.store(0, std::memory_order_release);
    return 0;
}

uint32_t SLogicCfgUpdater::GetTaskStatus(const char* name) {
    if (name == nullptr) return kNone;
    auto it = m_Tasks.find(name);
    return it != m_Tasks.end() ? it->second.state.load(std::memory_order_acquire) : uint32_t(kNone);
}

bool SLogicCfgUpdater::IsReaderCanUpdate() {
    // A table without readers may already be done: its new copy is in place all the same.
    for (const auto& [name, task] : m_Tasks) {
        const uint32_t state = task.state.load(std::memory_order_acquire);
        if (state != kSwapped && state != kDone) return false;
    }
    return true;
}

bool SLogicCfgUpdater::IsUpdating() {
    return m_Thread && m_Running.load(std::memory_order_acquire) != 0;
}

void SLogicCfgUpdater::EndUpdate() {
    if (IsUpdating()) return;
    if (m_Thread) m_Thread->Join();
    m_Cancel.store(0, std::memory_order_relaxed);
    m_Tasks.clear();
    m_Thread.reset();
    m_ReadersDone.store(0, std::memory_order_relaxed);
}

void SLogicCfgUpdater::UpdateThreadProc() {
    IPakfileMgr* paks = m_UsePakList != 0 ? SGetGlobalPakfileMgr() : nullptr;
    if (m_UsePakList != 0 && (paks == nullptr || !paks->Init("./paklist.txt", 0, nullptr))) {
        m_Running.store(0, std::memory_order_release);
        return;
    }
    for (;;) {
        if (ProcessTasks() && m_ReadersDone.load(std::memory_order_relaxed) != 0) break;
        if (m_Cancel.load(std::memory_order_relaxed) != 0) {
            ProcessCancel();
            break;
        }
        SThreadYield();
    }
    if (paks != nullptr) paks->Uninit();
    m_Running.store(0, std::memory_order_release);
}

bool SLogicCfgUpdater::ProcessTasks() {
    bool allDone = true;
    for (auto& [name, task] : m_Tasks) {
        const uint32_t state = task.state.load(std::memory_order_relaxed);
        if (state == kDone) continue;
        allDone = false;
        if (state == kPending) {
            ILogicCfgWriter* writer = m_Mgr->AquireCfgWriter(name.c_str());
            if (writer == nullptr) {
                task.state.store(kFailed, std::memory_order_release);
                continue;
            }
            task.writer.Reset(writer);
            writer->PreUpdate();
            task.state.store(writer->BeginUpdate() ? kSwapped : kFailed, std::memory_order_release);
        } else if (state == kSwapped && task.writer->CanFinish()) {
            task.writer->EndUpdate();
            task.state.store(kDone, std::memory_order_release);
        }
    }
    return allDone;
}

void SLogicCfgUpdater::ProcessCancel() {
    for (auto& [name, task] : m_Tasks) {
        if (task.state.load(std::memory_order_relaxed) == kSwapped) task.writer->CancelUpdate();
    }
}
