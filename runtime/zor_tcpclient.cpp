#include "runtime/zor_tcpclient.h"

#include <new>

#include "runtime/zor_time.h"

IClient* SCreateClient() {
    return new (std::nothrow) SClient();
}

SClient::SClient() {
    m_worker.Set(this, &SClient::Worker);
    m_connector.Set(this, &SClient::Asyncor);
}

uint32_t SClient::Release() {
    delete this;
    return 0;
}

bool SClient::Start(uint32_t sendSize, uint32_t recvSize, uint32_t maxPak, uint32_t count) {
    if (count == 0 || m_connections != nullptr || m_running.load() != 0) return false;
    m_connections.reset(new (std::nothrow) SPollCnn[count]);
    if (m_connections == nullptr) return false;
    m_count = count;
    for (uint32_t i = 0; i < count; ++i) {
        if (!m_connections[i].Init(i, sendSize, recvSize, maxPak)) {
            Close();
            return false;
        }
    }
    m_running.store(1);
    m_workerStarted = m_worker.Start();
    m_connectorStarted = m_workerStarted && m_connector.Start();
    if (!m_connectorStarted) {
        Close();
        return false;
    }
    return true;
}

void SClient::Close() {
    m_running.store(0);
    if (m_workerStarted) m_worker.Join();
    if (m_connectorStarted) m_connector.Join();
    m_workerStarted = m_connectorStarted = false;
    m_connections.reset();  // each connection closes its socket and frees its rings
    m_count = 0;
}

IConnection* SClient::AllocateClient(const char* ip, uint32_t port, bool async) {
    if (ip == nullptr) return nullptr;
    for (uint32_t i = 0; i < m_count; ++i) {
        SPollCnn& c = m_connections[i];
        if (!c.MarkUsed()) continue;
        if (c.ConnectTo(ip, static_cast<uint16_t>(port), async)) return &c;
        c.ClearUsed();
        return nullptr;
    }
    return nullptr;
}

void SClient::Worker() {
    while (m_running.load() != 0) {
        for (uint32_t i = 0; i < m_count; ++i) {
            SPollCnn& c = m_connections[i];
            if (!c.IsInUse()) continue;
            c.TodoAsyncShut();
            c.TodoSend();
            c.TodoRecv();
        }
        SThreadYield();
    }
}

void SClient::Asyncor() {
    while (m_running.load() != 0) {
        uint64_t now = SGetMicroSecondes();
        for (uint32_t i = 0; i < m_count; ++i) {
            SPollCnn& c = m_connections[i];
            if (c.IsInUse()) c.TodoAsyncCnn(now);
        }
        SThreadYield();
    }
}
