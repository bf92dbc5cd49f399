#include "runtime/zor_tcpserver.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "runtime/zor_bytecodec.h"
#include "runtime/zor_socket.h"

namespace {

constexpr uint32_t kQueueEntry = 20;  // accept-queue bytes reserved per connection
constexpr uint32_t kQueueMaxPak = 8;  // one entry: length 4 and the slot index
constexpr uint32_t kReportsPerPass = 200;

}  // namespace

IServer* SCreateServer() {
    return new (std::nothrow) SServer();
}

SServer::SServer() {
    m_acceptor.Set(this, &SServer::Acceptor);
    for (SThreadHelper<SServer>& w : m_workers) w.Set(this, &SServer::Worker);
}

uint32_t SServer::Release() {
    delete this;
    return 0;
}

bool SServer::Start(uint32_t port, uint32_t maxConnections, uint32_t sendSize, uint32_t recvSize,
                    uint32_t maxPak, uint32_t threadNum, const char* bindIp) {
    if (threadNum > kMaxThreads || maxConnections == 0 || maxConnections > kMaxConnections ||
        m_connections != nullptr || m_running.load() != 0)
        return false;
    if (!m_model.Create(maxConnections, sendSize, recvSize, maxPak)) {
        Close();
        return false;
    }
    m_connections.reset(new (std::nothrow) SAEIOCnn[maxConnections]);
    if (m_connections == nullptr) {
        Close();
        return false;
    }
    m_connectionCount = maxConnections;
    for (uint32_t i = 0; i < maxConnections; ++i) m_connections[i].Init(&m_model, i);
    // One spare entry's worth keeps the queue valid for a single connection.
    uint32_t queueBytes = (maxConnections + 1) * kQueueEntry;
    if (!Listen(static_cast<uint16_t>(port), bindIp) || !m_acceptArea.Reserve(queueBytes) ||
        !m_acceptQueue.InitZeroed(m_acceptArea.Get(), queueBytes, kQueueMaxPak)) {
        Close();
        return false;
    }
    m_running.store(1);
    for (; m_workerCount < threadNum; ++m_workerCount) {
        if (!m_workers[m_workerCount].Start()) {
            Close();
            return false;
        }
    }
    m_acceptorStarted = m_acceptor.Start();
    if (!m_acceptorStarted) {
        Close();
        return false;
    }
    return true;
}

bool SServer::Listen(uint16_t port, const char* bindIp) {
    m_listen = SSockCreate(true);
    return m_listen >= 0 && SSockNoDelay(m_listen) && SSockNoBlocking(m_listen) && SSockReuseAddr(m_listen) &&
           SSockBind(m_listen, port, bindIp) &&
           SSockListen(m_listen, std::max(kSockListenBacklog, m_connectionCount));
}

void SServer::Close() {
    m_running.store(0);
    if (m_acceptorStarted) m_acceptor.Join();
    m_acceptorStarted = false;
    for (uint32_t i = 0; i < m_workerCount; ++i) m_workers[i].Join();
    m_workerCount = 0;
    SSockClose(m_listen);
    m_listen = -1;
    m_model.Close();
    m_acceptQueue.Clear();
    m_acceptArea.Release();
    m_connections.reset();
    m_connectionCount = 0;
}

IConnection* SServer::GetNewConnection() {
    uint32_t len = 0;
    const uint8_t* entry = m_acceptQueue.RecvPak(&len);
    if (entry == nullptr || len != 4) return nullptr;
    const uint32_t index = SByteReader(entry, len).U32();
    return index < m_connectionCount ? &m_connections[index] : nullptr;
}

void SServer::GetStatInfo(uint32_t& sendCalls, uint32_t& recvCalls, uint64_t& bytesSent,
                          uint64_t& bytesReceived, uint32_t& errorEvents) {
    SAEIOStat st = m_model.GetStat();
    sendCalls = st.sendCalls;
    recvCalls = st.recvCalls;
    bytesSent = st.bytesSent;
    bytesReceived = st.bytesReceived;
    errorEvents = st.errorEvents;
}

void SServer::Acceptor() {
    while (m_running.load() != 0) {
        int32_t fd = SSockAccept(m_listen);
        if (fd < 0) {
            // Nothing waiting, or out of descriptors: either way pause instead of spinning.
            SThreadYield();
            continue;
        }
        // Both ends are read first: once attached, a worker may close fd at any moment.
        SCnnAddress address;
        int32_t slot = address.Read(fd) ? m_model.Attach(fd) : -1;
        if (slot < 0) {
            SSockClose(fd);  // no free slot (or the peer is already gone): accepted and closed at once
            continue;
        }
        uint32_t index = static_cast<uint32_t>(slot);
        m_connections[index].SetAddress(address);
        uint8_t entry[4];
        SByteWriter(entry, sizeof entry).U32(index);
        if (!m_acceptQueue.SendPak(entry, sizeof entry)) m_model.Shutdown(slot);
    }
}

void SServer::Worker() {
    while (m_running.load() != 0) m_model.AsyncProcess(kReportsPerPass);
}
