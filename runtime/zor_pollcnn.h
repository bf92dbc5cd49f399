// SPollCnn: a connection of the outgoing client pool. It owns its socket and its two
// rings (send: owner -> socket, receive: socket -> owner) and is serviced by the pool's two
// threads, which poll it instead of using epoll: the worker moves bytes and completes
// shut-downs, the connect thread makes asynchronous connects. Failed asynchronous attempts
// are retried no sooner than a second apart.
// Threads: the IConnection calls on the one owner thread; Todo* and _ConnectEX as marked;
// Init and Close on the pool's controlling thread while neither pool thread runs. Connect
// and shut-down completion exclude each other through the busy flag; in use changes only
// by compare-exchange.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "runtime/zor_framing.h"
#include "runtime/zor_ringbuffer.h"
#include "runtime/zor_tcpconnection.h"

class SPollCnn : public SAEIOCnn {
public:
    // Pause after a failed asynchronous connect attempt.
    static constexpr uint64_t kRetryMicroSeconds = 1000000;

    SPollCnn() = default;
    ~SPollCnn() { Close(); }
    SPollCnn(const SPollCnn&) = delete;
    SPollCnn& operator=(const SPollCnn&) = delete;

    // Owner thread. SendPak and Send fail while the connection is neither connected nor
    // connecting; packets queued while connecting are dropped by the next attempt.
    bool SendPak(const void* data, uint32_t n) override;
    const uint8_t* RecvPak(uint32_t& len) override;
    bool Send(const void* data, uint32_t n) override;
    const uint8_t* Recv(uint32_t n) override;
    // Asks the worker to close the socket and free the connection; the owner stops using it.
    void Shutdown() override;
    bool IsConnected() const override;
    bool IsConnecting() const override;

    // Rings of sendSize and recvSize bytes with packets of at most maxPak; false (nothing
    // kept) when a size is 0 or a ring cannot be set up.
    bool Init(uint32_t index, uint32_t sendSize, uint32_t recvSize, uint32_t maxPak);
    // Closes the socket, frees the rings' areas, unbinds and clears every flag.
    void Close();

    // In use 0 -> 1 / 1 -> 0; true when it changed. Any thread.
    bool MarkUsed();
    bool ClearUsed();
    bool IsInUse() const { return m_inUse.load() != 0; }

    // Owner of a freshly allocated connection: records ip (first 19 characters) and port;
    // with async false connects now (blocking), else leaves the connect to the connect thread.
    bool ConnectTo(const char* ip, uint16_t port, bool async);
    // Stores fd and its addresses; false when an address query fails.
    bool ReInit(int32_t fd);

    // Connect thread: one blocking attempt when a connect is pending and its pause is over.
    void TodoAsyncCnn(uint64_t nowMicroSeconds);
    // Worker: completes a requested shut-down and frees the connection.
    void TodoAsyncShut();
    // Worker: fills the receive ring / drains the send ring while the socket takes part.
    void TodoRecv();
    void TodoSend();

private:
    // A blocking connect to the recorded address; false when a socket exists or it fails.
    bool _ConnectEX();
    void _RecvEX();
    void _SendEX();
    void _ShutEX();
    // Consumer side of the send ring: drops everything queued.
    void DropQueued();
    bool Active() const;
    bool Takes() const;
    void FreeAreas();
    // Forgets the addresses and the slot index.
    void Unbind();

    SRingBuffer m_sendRing;
    uint8_t* m_sendArea = nullptr;
    size_t m_sendBytes = 0;
    SRingBuffer m_recvRing;
    uint8_t* m_recvArea = nullptr;
    size_t m_recvBytes = 0;
    SFrameState m_frame;  // the owner's packet reader of the receive ring
    std::atomic<int32_t> m_fd{-1};
    std::atomic<int32_t> m_connectPending{0};
    std::atomic<int32_t> m_shutRequested{0};
    std::atomic<int32_t> m_busy{0};
    std::atomic<int32_t> m_inUse{0};
    uint64_t m_nextAttempt = 0;  // connect thread: no attempt before this time (microseconds)
};
