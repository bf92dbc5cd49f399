/*
 * Runs one core on its own thread and brings it packets over one ring per sending peer. Init sizes
 * the slot table, ConnectTo fills a slot, and Startup launches ThreadProc, which stays in CoreProc
 * until the core returns. PushPack runs on the peer's thread and PopPack on this runner's, so a
 * ring has one writer and one reader.
 */
#include "server/zor_runner.h"

#include <pthread.h>

#include <cstdio>

bool SRunner::Init(uint32_t index, uint32_t count, uint32_t tlsKey) {
    if (count == 0 || tlsKey == kInvalidTLS) return false;
    m_Index = index;
    m_TlsKey = tlsKey;
    m_Incoming = std::make_unique<std::unique_ptr<SRunnerMsgBuff>[]>(count);
    m_IncomingCount = count;
    m_Thread.Set(this, &SRunner::ThreadProc);
    return true;
}

bool SRunner::SetCore(IRunnerCore* core) {
    if (core == nullptr) return false;
    m_Core = core;
    return true;
}

bool SRunner::Startup() {
    m_StopFlag.store(0);
    // Set before the thread starts: set afterwards, it could overwrite the 0 of a core that
    // returned at once, and IsRunning would stay true.
    m_Running.store(1);
    if (m_Thread.Start()) return true;
    m_Running.store(0);
    return false;
}

void SRunner::ThreadProc() {
    // Named for top -H and the idle benchmark: runner 0 carries the center, runner w world w.
    char name[32];
    if (m_Index == 0) {
        snprintf(name, sizeof name, "zor-center");
    } else {
        snprintf(name, sizeof name, "zor-world%u", m_Index);
    }
    name[15] = '\0';  // the kernel keeps 15 characters
    pthread_setname_np(pthread_self(), name);
    if (m_Core != nullptr && m_TlsKey != kInvalidTLS) {
        // Lets SRunnerMgr find this runner from code the core calls on this thread.
        SThreadSetTLSValue(m_TlsKey, this);
        m_Core->CoreProc(&m_StopFlag);
        SThreadSetTLSValue(m_TlsKey, nullptr);
    }
    m_Running.store(0);
}

bool SRunner::ConnectTo(uint32_t peer, uint32_t size, uint32_t largest) {
    if (!m_Incoming || peer >= m_IncomingCount || m_Incoming[peer]) return false;
    auto buff = std::make_unique<SRunnerMsgBuff>();
    // A size of 4096 reserves 8192 bytes; 0x80000000 would double to 0 in 32 bits, so it is used
    // undoubled.
    uint32_t length = size > 0x7FFFFFFFu ? size : size * 2;
    if (!buff->area.Reserve(length) || !buff->ring.InitZeroed(buff->area.Get(), length, largest))
        return false;
    // Stored only when complete, so a failed build leaves the slot empty.
    m_Incoming[peer] = std::move(buff);
    return true;
}

SRingBuffer* SRunner::Channel(uint32_t peer) const {
    if (!m_Incoming || peer >= m_IncomingCount || !m_Incoming[peer]) return nullptr;
    return &m_Incoming[peer]->ring;
}

bool SRunner::PushPack(uint32_t peer, const void* data, uint32_t length) {
    SRingBuffer* ring = Channel(peer);
    return ring != nullptr && ring->SendPak(data, length);
}

uint8_t* SRunner::PopPack(uint32_t peer, uint32_t& length) {
    length = 0;
    SRingBuffer* ring = Channel(peer);
    return ring != nullptr ? ring->RecvPak(&length) : nullptr;
}
