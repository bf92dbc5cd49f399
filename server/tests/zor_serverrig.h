// Test fixture: a small server in the test process on a copy of the sample directory: the
// pak manager, the start-up log and every table of the catalogue, database channels on the
// private database server, a client listener on a free loopback port, and a center with
// its worlds on their own runner threads. Needs ZOR_TEST_DB_SOCKET (fails under CI without
// it, skips otherwise). Everything it starts is bounded in time and stopped by the rig.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "config/zor_logiccfgmgr.h"
#include "config/zor_pakfile.h"
#include "config/zor_pakfilemgr.h"
#include "login/zor_centerloginmgr.h"
#include "runtime/tests/zor_nettest.h"
#include "server/tests/zor_coretest.h"
#include "server/zor_centercore.h"
#include "server/zor_coredbconfig.h"
#include "server/zor_playermsg.h"
#include "server/zor_runnermgr.h"
#include "server/zor_servertables.h"
#include "server/zor_startuplog.h"
#include "server/zor_worldcore.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_sampletree.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testdb.h"
#include "tests/support/zor_testfile.h"

namespace coretest {

// The world and shut-down events the center's modules see, in order; center thread only
// while the server runs.
struct SEventRecorder : ICenterLogicModule {
    std::vector<std::string> events;
    void OnWorldConnect(uint32_t w) override { events.push_back("connect " + std::to_string(w)); }
    void OnWorldDisconnect(uint32_t w) override { events.push_back("disconnect " + std::to_string(w)); }
    void NotifyShutdown() override { events.push_back("shutdown"); }
};

class SServerRig {
public:
    // runners: how many runners exist (1 + worlds normally; fewer leaves worlds without one).
    SServerRig(int32_t worlds, uint32_t runners) : m_Center(worlds), m_Worlds(static_cast<size_t>(worlds)) {
        if (!zortest::UseDb()) return;
        SOpenStartupLog("./svrstartup.log");
        m_Dir.OpenPaks();
        m_TablesLoaded = SInitGlobalCfg() == 1;
        g_CoreDBConfig.service = SCreateDBService(ZOR_DB_MYSQL);
        g_CoreDBConfig.settings.data = {"localhost", "zorath", "zorath", "zorath", 0};
        g_CoreDBConfig.settings.log = {"localhost", "zorath", "zorath", "zorath_log", 0};
        m_Port = zortest::PickFreePort();
        SGateSettings gate;
        gate.port = m_Port;
        gate.maxCon = 8;
        gate.sendBuff = gate.recvBuff = 65536;
        gate.threadNum = 1;
        gate.bindIp = zortest::kLoopback;
        SSetGateSettings(gate);
        m_Mgr = SCreateRunnerMgr(runners);
        m_Mgr->GetRunner(0)->SetCore(&m_Center);
        for (uint32_t w = 1; w <= static_cast<uint32_t>(worlds); ++w) {
            m_Worlds[w - 1].SetWorldId(w);
            if (w >= runners) continue;
            m_Mgr->GetRunner(w)->SetCore(&m_Worlds[w - 1]);
            m_Mgr->ConnectRunner(0, w, 1 << 20, 16384, 1 << 20, 16384);
        }
        m_Center.GetModuleMgr().RegModule(&m_Events, kModuleIdNone, kModuleIdNone);
        g_RunnerMgr = m_Mgr;
        g_CenterCore = &m_Center;
        m_Ready = true;
    }
    ~SServerRig() {
        if (m_Mgr != nullptr) {
            Stop();
            g_RunnerMgr = nullptr;
            g_CenterCore = nullptr;
            m_Mgr->Release();
        }
        if (g_CoreDBConfig.service != nullptr) g_CoreDBConfig.service->Close();
        g_CoreDBConfig = SCoreDBConfig();
        SUnitGlobalCfg();
        SCloseStartupLog();
        m_Dir.ClosePaks();
    }
    SServerRig(const SServerRig&) = delete;
    SServerRig& operator=(const SServerRig&) = delete;

    // False (with the reason) when the database is not there or the tables did not load.
    bool Ready() const { return m_Ready && m_TablesLoaded; }
    bool Start() { return m_Mgr->GetRunner(0)->Startup(); }
    // Waits until the center's runner has ended by itself.
    bool WaitCenterEnd(int seconds = 30) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (m_Mgr->GetRunner(0)->IsRunning()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Raises the center's stop flag and joins every runner (bounded).
    bool Stop() {
        m_Mgr->GetRunner(0)->Shutdown();
        bool ended = WaitCenterEnd();
        if (ended) m_Mgr->WaitForAll();
        return ended;
    }
    // Connects to the gate until it answers (bounded).
    bool WaitGateOpen(int seconds = 30) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            int fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_port = htons(m_Port);
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            bool open = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            close(fd);
            if (open) return true;
            if (!m_Mgr->GetRunner(0)->IsRunning()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // The texts of the center's running log, in order.
    static std::vector<std::string> RunningLog() {
        std::vector<std::string> lines;
        std::stringstream all(zortest::ReadFile("./svrrunnig.log"));
        for (std::string line; std::getline(all, line);) {
            size_t at = line.find(" -> ");
            if (at != std::string::npos) lines.push_back(line.substr(at + 4));
        }
        return lines;
    }

    SCenterCore& Center() { return m_Center; }
    uint16_t Port() const { return m_Port; }
    const std::vector<std::string>& Events() const { return m_Events.events; }

private:
    // The working directory: the cores read "./scripts/..." and "./settings/..." there, and
    // the center writes "./svrrunnig.log".
    zortest::SSampleTree m_Dir{{"scripts", "settings"}, zortest::SSampleTree::kLater};
    SCenterCore m_Center;
    std::vector<SWorldCore> m_Worlds;
    SEventRecorder m_Events;
    IRunnerMgr* m_Mgr = nullptr;
    uint16_t m_Port = 0;
    bool m_Ready = false;
    bool m_TablesLoaded = false;
};

}  // namespace coretest
