// IClient / SClient: the outgoing side of the TCP framework, a fixed pool of SPollCnn
// connections serviced by two threads of its own: a worker that moves bytes for every
// connection in use and completes shut-downs, and a connect thread that makes the
// asynchronous connects (retrying a failed one no sooner than a second later). A pool never
// reconnects a connection that lost its socket: the owner shuts it down and allocates anew.
// Threads: Start, Close and Release on one controlling thread while no owner uses the pool;
// AllocateClient from any owner thread; each connection then on its owner's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "runtime/zor_pollcnn.h"
#include "runtime/zor_thread.h"
#include "runtime/zor_zorath.h"

class IClient : public IZorath {
public:
    // count connections with rings of sendSize and recvSize bytes and packets of at most
    // maxPak bytes, and both threads; false (nothing kept) on a failure or when started.
    virtual bool Start(uint32_t sendSize, uint32_t recvSize, uint32_t maxPak, uint32_t count) = 0;
    // Stops and joins both threads and frees every connection; Start may follow.
    virtual void Close() = 0;
    // The first free connection, connected to ip:port (port cut to 16 bits) now when async is
    // false, or by the connect thread when it is true (IsConnected false until then); null
    // when no connection is free or the connect fails.
    virtual IConnection* AllocateClient(const char* ip, uint32_t port, bool async) = 0;
};

// A new, stopped pool; Release destroys it (call Close first).
IClient* SCreateClient();

class SClient : public IClient {
public:
    SClient();
    virtual ~SClient() { Close(); }
    SClient(const SClient&) = delete;
    SClient& operator=(const SClient&) = delete;

    uint32_t AddRef() override { return 1; }
    uint32_t Release() override;
    uint32_t GetRef() override { return 1; }

    bool Start(uint32_t sendSize, uint32_t recvSize, uint32_t maxPak, uint32_t count) override;
    void Close() override;
    IConnection* AllocateClient(const char* ip, uint32_t port, bool async) override;

private:
    void Worker();
    void Asyncor();

    SThreadHelper<SClient> m_worker;
    SThreadHelper<SClient> m_connector;
    std::atomic<uint32_t> m_running{0};
    std::unique_ptr<SPollCnn[]> m_connections;
    uint32_t m_count = 0;
    bool m_workerStarted = false;
    bool m_connectorStarted = false;
};
