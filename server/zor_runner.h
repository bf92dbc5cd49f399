// IRunnerCore, IRunner and SRunner: one thread that runs one core. The runner owns its
// incoming channels (one ring per connected peer, written by that peer only) and the stop
// flag its core polls. Startup, Shutdown, IsRunning and Wait are called by the thread that
// controls the runner; the channels are built before either end's thread starts.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "runtime/zor_ringbuffer.h"
#include "runtime/zor_thread.h"
#include "runtime/zor_vmem.h"

class IRunnerCore {
public:
    // The core's whole life; returns when the core has shut down. stopFlag becomes 1 when the
    // core is to leave its pass loop; the core only reads it.
    virtual void CoreProc(const std::atomic<uint32_t>* stopFlag) = 0;

protected:
    ~IRunnerCore() = default;
};

class IRunner {
public:
    virtual bool SetCore(IRunnerCore* core) = 0;
    virtual bool Startup() = 0;
    virtual void Shutdown() = 0;
    virtual bool IsRunning() = 0;
    virtual void Wait() = 0;

protected:
    ~IRunner() = default;
};

class SRunner : public IRunner {
public:
    SRunner() = default;
    SRunner(const SRunner&) = delete;
    SRunner& operator=(const SRunner&) = delete;

    // Gives the runner its index, count null incoming slots and the manager's thread slot.
    bool Init(uint32_t index, uint32_t count, uint32_t tlsKey);
    uint32_t GetIndex() const { return m_Index; }

    bool SetCore(IRunnerCore* core) override;
    bool Startup() override;
    void Shutdown() override { m_StopFlag.store(1); }
    bool IsRunning() override { return m_Running.load() != 0; }
    void Wait() override { m_Thread.Join(); }
    IRunnerCore* GetCore() const { return m_Core; }

    // Builds the incoming channel from peer: an area of 2 * size bytes (size when doubling
    // overflows) with packets of up to largest bytes. False when the slot is taken or out of range.
    bool ConnectTo(uint32_t peer, uint32_t size, uint32_t largest);
    // Producer side (peer's thread): one packet into the channel from peer, whole or not at all.
    bool PushPack(uint32_t peer, const void* data, uint32_t length);
    // Consumer side (this runner's thread): the next packet from peer, valid until the next pop.
    uint8_t* PopPack(uint32_t peer, uint32_t& length);

private:
    struct SRunnerMsgBuff {
        SRingBuffer ring;
        SReservedArea area;
    };

    void ThreadProc();
    SRingBuffer* Channel(uint32_t peer) const;

    uint32_t m_Index = 0xFFFFFFFF;
    uint32_t m_TlsKey = kInvalidTLS;
    std::atomic<uint32_t> m_StopFlag{0};  // raised by the controlling thread, read by the core
    std::atomic<uint32_t> m_Running{0};   // cleared by the runner thread when the core returns
    IRunnerCore* m_Core = nullptr;        // not owned
    std::unique_ptr<std::unique_ptr<SRunnerMsgBuff>[]> m_Incoming;
    uint32_t m_IncomingCount = 0;
    SThreadHelper<SRunner> m_Thread;
};
