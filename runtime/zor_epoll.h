// SAEIOModle: the asynchronous socket model behind the TCP server. It owns a fixed
// array of socket slots, each with a send ring (core -> socket) and a receive ring
// (socket -> core), one edge-triggered epoll set, and a lock-free first-in, first-out
// queue of slots with pending events. Worker threads call AsyncProcess in a loop and do every system call;
// the owning core of a slot only works on its rings (SendPak/RecvPak...), which post an
// event for some worker. A per-slot pending count lets only one worker handle a slot at a
// time, so each ring keeps one producer and one consumer.
// Threads: Create and Close on one controlling thread while no worker runs; AsyncProcess
// from any number of workers; Attach from the accepting thread; the per-slot calls from
// the one thread that owns the slot.
#pragma once

#include <atomic>
#include <cstdint>

#include "runtime/zor_framing.h"
#include "runtime/zor_freelock.h"
#include "runtime/zor_indexqueue.h"
#include "runtime/zor_ringbuffer.h"

// One socket slot of the model.
struct SSocket {
    // Binds the rings to their areas, which read zero (fresh mappings) and are not written;
    // false when a ring cannot be set up.
    bool Init(int32_t slot, uint8_t* sendArea, uint32_t sendSize, uint8_t* recvArea, uint32_t recvSize,
              uint32_t maxPak);
    // Back to the free state: no descriptor, flags and rings cleared. Event counters stay:
    // the handling worker settles them.
    void ReInit();
    // ReInit for a slot whose socket closed: the rings' pages also go back to the kernel (they
    // read zero again, as Init wants), so that resident memory follows the connections open
    // now, not every one the slot once carried. The send ring's pages already went back when
    // the socket closed.
    void Recycle();

    int32_t index = -1;
    std::atomic<int32_t> inUse{0};
    // 1 after a send would block: the writable edge resumes sending, not the core.
    std::atomic<int32_t> sendWaiting{0};
    // 1 after a receive would block (and at first): the readable edge resumes receiving.
    std::atomic<int32_t> recvWaiting{1};
    // Events queued and not yet handled; the slot enters the event queue on 0 -> 1.
    std::atomic<int32_t> pending{0};
    std::atomic<int32_t> shutdown{0};
    std::atomic<int32_t> shutEvents{0};
    std::atomic<int32_t> sendEvents{0};
    std::atomic<int32_t> recvEvents{0};
    // Set by the owner's read when the peer announced a packet above the largest one: no
    // further packet can ever arrive, so the slot reports itself disconnected.
    std::atomic<int32_t> badFrame{0};
    SFrameState frame;  // the owner's packet reader of the receive ring
    SRingBuffer sendRing;
    SRingBuffer recvRing;
    std::atomic<int32_t> fd{-1};
    // The rings' areas, for Recycle.
    uint8_t* sendArea = nullptr;
    uint8_t* recvArea = nullptr;
    uint32_t sendSize = 0, recvSize = 0;
};

// Counters of a model; approximate while workers run.
struct SAEIOStat {
    uint32_t sendCalls = 0;
    uint32_t recvCalls = 0;
    uint64_t bytesSent = 0;
    uint64_t bytesReceived = 0;
    uint32_t errorEvents = 0;
};

class SAEIOModle {
public:
    SAEIOModle() = default;
    ~SAEIOModle() { Close(); }
    SAEIOModle(const SAEIOModle&) = delete;
    SAEIOModle& operator=(const SAEIOModle&) = delete;

    // count slots whose rings span sendSize and recvSize bytes with packets of at most maxPak bytes.
    bool Create(uint32_t count, uint32_t sendSize, uint32_t recvSize, uint32_t maxPak);
    // Closes every descriptor and frees everything; workers must have stopped.
    void Close();

    // Makes fd non-blocking without Nagle and gives it a free slot; -1 when that fails (fd stays open).
    int32_t Attach(int32_t fd);
    // Asks a worker to close and recycle the slot; only the first request counts.
    bool Shutdown(int32_t i);
    // The slot has a live socket whose peer still frames its packets within the limit.
    bool IsConnected(int32_t i) const;
    bool SendPak(int32_t i, const void* data, uint32_t n);
    bool Send(int32_t i, const void* data, uint32_t n);
    // The next whole packet body (valid until the next read of the slot) or null with len = 0.
    const uint8_t* RecvPak(int32_t i, uint32_t& len);
    const uint8_t* Recv(int32_t i, uint32_t n);

    // One worker pass: waits at most 1 ms for readiness, then handles up to max slots.
    uint32_t AsyncProcess(uint32_t max);

    SAEIOStat GetStat() const;

private:
    SSocket* Usable(int32_t i);
    void PostRecv(SSocket& s, bool fromCore);
    void PostSend(SSocket& s, bool fromCore);
    void PostShutdown(SSocket& s);
    void Handle(SSocket& s);
    void Receive(SSocket& s);
    void Transmit(SSocket& s);
    void CloseSocket(SSocket& s);

    int32_t m_epoll = -1;
    SIndexQueue m_events;                // slots with pending events, oldest first
    std::atomic<int32_t> m_glancing{0};  // a worker is polling readiness without waiting
    SSocket* m_slots = nullptr;
    SFreeLock m_free;  // slots available to Attach
    uint32_t m_count = 0;
    uint8_t* m_areas = nullptr;  // every slot's two ring areas in one reservation
    size_t m_areaBytes = 0;
    std::atomic<uint32_t> m_sendCalls{0};
    std::atomic<uint32_t> m_recvCalls{0};
    std::atomic<uint64_t> m_bytesSent{0};
    std::atomic<uint64_t> m_bytesReceived{0};
    std::atomic<uint32_t> m_errorEvents{0};
};
