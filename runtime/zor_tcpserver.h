// IServer / SServer: the listening side of the TCP framework. One listening socket, one
// acceptor thread, up to 100 worker threads running the socket model, a fixed array of
// connections (one per slot) and the queue through which accepted connections reach the
// one core thread that takes them with GetNewConnection.
// Threads: Start, Close and Release on one controlling thread while no other thread uses
// the server; GetNewConnection on one core thread at a time; GetStatInfo from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "runtime/zor_epoll.h"
#include "runtime/zor_ringbuffer.h"
#include "runtime/zor_tcpconnection.h"
#include "runtime/zor_thread.h"
#include "runtime/zor_vmem.h"
#include "runtime/zor_zorath.h"

class IServer : public IZorath {
public:
    // Listens on bindIp:port (every local address when bindIp is null or empty) with
    // maxConnections slots, rings of sendSize and recvSize bytes, packets of at most maxPak
    // bytes and threadNum workers; false (with everything undone) on any failure. The listen
    // queue holds maxConnections (at least 128), so a burst of connects as large as the
    // server is never refused.
    virtual bool Start(uint32_t port, uint32_t maxConnections, uint32_t sendSize, uint32_t recvSize,
                       uint32_t maxPak, uint32_t threadNum, const char* bindIp = nullptr) = 0;
    // Stops and joins the threads, closes every socket and frees the connections; Start may follow.
    virtual void Close() = 0;
    // The next accepted connection in accepting order, or null when none waits.
    virtual IConnection* GetNewConnection() = 0;
    virtual void GetStatInfo(uint32_t& sendCalls, uint32_t& recvCalls, uint64_t& bytesSent,
                             uint64_t& bytesReceived, uint32_t& errorEvents) = 0;
};

// A new, stopped server; Release destroys it (call Close first).
IServer* SCreateServer();

class SServer : public IServer {
public:
    static constexpr uint32_t kMaxThreads = 100;
    static constexpr uint32_t kMaxConnections = 100000;

    SServer();
    virtual ~SServer() { Close(); }

    uint32_t AddRef() override { return 1; }
    uint32_t Release() override;
    uint32_t GetRef() override { return 1; }

    bool Start(uint32_t port, uint32_t maxConnections, uint32_t sendSize, uint32_t recvSize, uint32_t maxPak,
               uint32_t threadNum, const char* bindIp = nullptr) override;
    void Close() override;
    IConnection* GetNewConnection() override;
    void GetStatInfo(uint32_t& sendCalls, uint32_t& recvCalls, uint64_t& bytesSent, uint64_t& bytesReceived,
                     uint32_t& errorEvents) override;

private:
    bool Listen(uint16_t port, const char* bindIp);
    void Acceptor();
    void Worker();

    int32_t m_listen = -1;
    std::atomic<uint32_t> m_running{0};  // the threads loop while set
    uint32_t m_workerCount = 0;
    bool m_acceptorStarted = false;
    SThreadHelper<SServer> m_acceptor;
    SThreadHelper<SServer> m_workers[kMaxThreads];
    // Accepted slot indices, acceptor -> GetNewConnection.
    SRingBuffer m_acceptQueue;
    SReservedArea m_acceptArea;
    std::unique_ptr<SAEIOCnn[]> m_connections;
    uint32_t m_connectionCount = 0;
    SAEIOModle m_model;
};
