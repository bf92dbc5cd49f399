// IRunnerMgr and SRunnerMgr: the runners of the process (runner 0 the center, 1..N the
// worlds), the one-way channels between them and the thread slot through which code on a
// runner thread finds its runner and core. Building channels and starting or stopping
// runners belong to the controlling thread; SendMsgTo, RecvMsgFrom and GetCurRunnerCore are
// called on runner threads (each ring has one producer and one consumer, no lock).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "runtime/zor_zorath.h"
#include "server/zor_runner.h"

class IRunnerMgr : public IZorath {
public:
    virtual IRunner* GetRunner(uint32_t index) = 0;
    // Runner a's channel from b (area sizeA, largest packet maxA), then b's from a.
    virtual bool ConnectRunner(uint32_t a, uint32_t b, uint32_t sizeA, uint32_t maxA, uint32_t sizeB,
                               uint32_t maxB) = 0;
    virtual bool StartupAll() = 0;
    virtual void ShutdownAll() = 0;
    virtual void WaitForAll() = 0;
    virtual bool IsAllStoped() = 0;
    // From the calling thread's runner to runner to; length 0 succeeds and writes nothing.
    virtual bool SendMsgTo(uint32_t to, const void* data, uint32_t length) = 0;
    // The next packet that runner from sent to the calling thread's runner, or null.
    virtual uint8_t* RecvMsgFrom(uint32_t from, uint32_t& length) = 0;
    // The core of the calling thread's runner; null off the runner threads.
    virtual IRunnerCore* GetCurRunnerCore() = 0;
};

class SRunnerMgr : public IRunnerMgr {
public:
    SRunnerMgr() = default;
    virtual ~SRunnerMgr();

    bool Init(uint32_t count);

    uint32_t AddRef() override { return static_cast<uint32_t>(m_Ref.fetch_add(1) + 1); }
    uint32_t Release() override;
    uint32_t GetRef() override { return static_cast<uint32_t>(m_Ref.load()); }
    IRunner* GetRunner(uint32_t index) override;
    bool ConnectRunner(uint32_t a, uint32_t b, uint32_t sizeA, uint32_t maxA, uint32_t sizeB,
                       uint32_t maxB) override;
    bool StartupAll() override;
    void ShutdownAll() override;
    void WaitForAll() override;
    bool IsAllStoped() override;
    bool SendMsgTo(uint32_t to, const void* data, uint32_t length) override;
    uint8_t* RecvMsgFrom(uint32_t from, uint32_t& length) override;
    IRunnerCore* GetCurRunnerCore() override;

private:
    SRunner* CurRunner() const;
    void Clear();

    std::unique_ptr<SRunner[]> m_Runners;
    uint32_t m_Count = 0;
    uint32_t m_TlsKey = kInvalidTLS;
    std::atomic<int32_t> m_Ref{1};
};

// A manager with count runners (reference count 1), or null for a count of 0 or no thread slot.
IRunnerMgr* SCreateRunnerMgr(uint32_t count);

// The process's runner manager; set by start-up, null before and after.
extern IRunnerMgr* g_RunnerMgr;
