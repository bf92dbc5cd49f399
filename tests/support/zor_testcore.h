// Test doubles for code that runs on a core: a runner manager whose calling thread's core is
// whatever the test set on that thread, and world and center cores whose database channels a
// test sets directly. Installing the double replaces g_RunnerMgr until the scope ends.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "server/zor_centercore.h"
#include "server/zor_runnermgr.h"
#include "server/zor_worldcore.h"

namespace zortest {

class STestRunnerMgr : public IRunnerMgr {
public:
    static inline thread_local IRunnerCore* t_core = nullptr;

    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    uint32_t GetRef() override { return 1; }
    IRunner* GetRunner(uint32_t) override { return nullptr; }
    bool ConnectRunner(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override { return false; }
    bool StartupAll() override { return false; }
    void ShutdownAll() override {}
    void WaitForAll() override {}
    bool IsAllStoped() override { return true; }
    // Packets "sent" from the test thread, with their target; refused while refuse is set.
    bool SendMsgTo(uint32_t to, const void* data, uint32_t length) override {
        if (refuse || data == nullptr) return false;
        if (length != 0) sent.emplace_back(to, std::string(static_cast<const char*>(data), length));
        return true;
    }
    uint8_t* RecvMsgFrom(uint32_t, uint32_t& length) override {
        length = 0;
        return nullptr;
    }
    IRunnerCore* GetCurRunnerCore() override { return t_core; }

    std::vector<std::pair<uint32_t, std::string>> sent;
    bool refuse = false;
};

// Makes core the calling thread's core for the life of the scope.
class SOnCore {
public:
    explicit SOnCore(IRunnerCore* core, STestRunnerMgr* mgr = nullptr) : m_Saved(g_RunnerMgr) {
        g_RunnerMgr = mgr != nullptr ? mgr : &s_mgr;
        STestRunnerMgr::t_core = core;
    }
    ~SOnCore() {
        STestRunnerMgr::t_core = nullptr;
        g_RunnerMgr = m_Saved;
    }
    SOnCore(const SOnCore&) = delete;
    SOnCore& operator=(const SOnCore&) = delete;

private:
    static inline STestRunnerMgr s_mgr;
    IRunnerMgr* m_Saved;
};

template <class Core>
class STestCore : public Core {
public:
    using Core::Core;
    void SetDBProcs(IProcedure* data, IProcedure* log) {
        this->m_Main.data = data;
        this->m_Main.log = log;
    }
    // The channels of child servers 0..n-1, as a war server has them; an empty list removes them.
    void SetChildDBProcs(const std::vector<std::pair<IProcedure*, IProcedure*>>& children) {
        this->m_Children.clear();
        for (const auto& [data, log] : children) this->m_Children.push_back({data, log});
    }
    // A compressor and a script environment of the core's own, released with the core.
    bool UseCompressorAndScript(const char* name) {
        this->m_Compressor = SCreateMiniLzoCompressor();
        this->m_ScriptEnv = SCreateScriptEnv(name, 1);
        return this->m_Compressor != nullptr && this->m_ScriptEnv != nullptr;
    }
    // Channels belong to the test's database service: the core does not release them.
    ~STestCore() override {
        SetDBProcs(nullptr, nullptr);
        SetChildDBProcs({});
    }
};

using STestWorldCore = STestCore<SWorldCore>;
using STestCenterCore = STestCore<SCenterCore>;

}  // namespace zortest
