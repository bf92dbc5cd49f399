/*
 * Owns the runners and the thread slot through which a thread finds its own runner.
 * SCreateRunnerMgr builds them, ConnectRunner joins pairs before StartupAll, and ShutdownAll
 * followed by WaitForAll ends them. SendMsgTo and RecvMsgFrom take the calling runner from the
 * slot, so they fail on a thread that has none.
 */
#include "server/zor_runnermgr.h"

IRunnerMgr* g_RunnerMgr = nullptr;

SRunnerMgr::~SRunnerMgr() {
    Clear();
}

void SRunnerMgr::Clear() {
    // The runners go before the slot their threads use. Resetting the key makes a second Clear
    // harmless, as when the destructor follows a failed Init.
    m_Runners.reset();
    m_Count = 0;
    if (m_TlsKey != kInvalidTLS) SThreadFreeTLS(m_TlsKey);
    m_TlsKey = kInvalidTLS;
}

bool SRunnerMgr::Init(uint32_t count) {
    if (count == 0) return false;
    m_TlsKey = SThreadAllocTLS();
    if (m_TlsKey == kInvalidTLS) return false;
    m_Runners = std::make_unique<SRunner[]>(count);
    m_Count = count;
    for (uint32_t i = 0; i < count; ++i) {
        if (!m_Runners[i].Init(i, count, m_TlsKey)) {
            Clear();
            return false;
        }
    }
    return true;
}

uint32_t SRunnerMgr::Release() {
    // fetch_sub returns the old count: from 1, left is 0 and the object goes. left is a local, so
    // it can still be returned.
    int32_t left = m_Ref.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return static_cast<uint32_t>(left);
}

IRunner* SRunnerMgr::GetRunner(uint32_t index) {
    return index < m_Count ? &m_Runners[index] : nullptr;
}

bool SRunnerMgr::ConnectRunner(uint32_t a, uint32_t b, uint32_t sizeA, uint32_t maxA, uint32_t sizeB,
                               uint32_t maxB) {
    if (a >= m_Count || b >= m_Count) return false;
    // sizeA and maxA shape the channel into a. With a equal to b the second call finds the slot
    // taken and the result is false.
    return m_Runners[a].ConnectTo(b, sizeA, maxA) && m_Runners[b].ConnectTo(a, sizeB, maxB);
}

bool SRunnerMgr::StartupAll() {
    for (uint32_t i = 0; i < m_Count; ++i) {
        // Runners started before a failure keep running until ShutdownAll.
        if (!m_Runners[i].Startup()) return false;
    }
    return true;
}

void SRunnerMgr::ShutdownAll() {
    for (uint32_t i = 0; i < m_Count; ++i) m_Runners[i].Shutdown();
}

void SRunnerMgr::WaitForAll() {
    for (uint32_t i = 0; i < m_Count; ++i) m_Runners[i].Wait();
}

bool SRunnerMgr::IsAllStoped() {
    for (uint32_t i = 0; i < m_Count; ++i) {
        if (m_Runners[i].IsRunning()) return false;
    }
    return true;
}

SRunner* SRunnerMgr::CurRunner() const {
    if (m_TlsKey == kInvalidTLS) return nullptr;
    return static_cast<SRunner*>(SThreadGetTLSValue(m_TlsKey));
}

bool SRunnerMgr::SendMsgTo(uint32_t to, const void* data, uint32_t length) {
    if (to >= m_Count || m_TlsKey == kInvalidTLS || data == nullptr) return false;
    if (length == 0) return true;
    SRunner* me = CurRunner();
    // The sender's index picks the channel: runner 2 sending to 0 writes slot 2 of runner 0.
    return me != nullptr && m_Runners[to].PushPack(me->GetIndex(), data, length);
}

uint8_t* SRunnerMgr::RecvMsgFrom(uint32_t from, uint32_t& length) {
    length = 0;
    if (from >= m_Count) return nullptr;
    SRunner* me = CurRunner();
    return me != nullptr ? me->PopPack(from, length) : nullptr;
}

IRunnerCore* SRunnerMgr::GetCurRunnerCore() {
    SRunner* me = CurRunner();
    return me != nullptr ? me->GetCore() : nullptr;
}

IRunnerMgr* SCreateRunnerMgr(uint32_t count) {
    auto* mgr = new SRunnerMgr();
    if (!mgr->Init(count)) {
        delete mgr;
        return nullptr;
    }
    return mgr;
}
