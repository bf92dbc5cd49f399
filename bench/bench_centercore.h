// The center the center-module benchmarks run on: a center core of one or more worlds current on
// this thread over a temporary copy of the sample settings, with its tables, its compressor and
// script (the center bindings open), its world channels, the given procedure channel and the
// player manager; players are added online on a world. It does not own the procedure channel.
// Everything is undone in reverse on destruction. Used on the benchmark program's main thread.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "login/tests/zor_fakeconn.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "tests/support/zor_cfgtestutil.h"
#include "server/zor_centercomm.h"
#include "server/zor_scriptapi.h"
#include "server/zor_servercore.h"
#include "server/zor_servertables.h"
#include "server/zor_svrglobal.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testcore.h"

class SBenchCenterCore {
public:
    explicit SBenchCenterCore(int32_t worlds = 1) : m_Core{worlds} {}
    SBenchCenterCore(const SBenchCenterCore&) = delete;
    SBenchCenterCore& operator=(const SBenchCenterCore&) = delete;
    ~SBenchCenterCore() {
        if (SCenterPlayerMgr* players = SGetCenterPlayerMgr()) players->Unit();
        m_Core.SetDBProcs(nullptr, nullptr);
        m_Core.GetCfgList()->Unit();
        m_On.reset();
        g_CenterCore = nullptr;
        SUnitGlobalCfg();
        m_Paks.reset();
    }

    // Starts the core for at most maxPlayers players with proc as both procedure channels; false
    // when a step fails.
    bool Init(int maxPlayers, IProcedure* proc) {
        if (!m_Paks.emplace().Ready() || SInitGlobalCfg() != 1) return false;
        g_CenterCore = &m_Core;
        g_MaxPlayerCount = maxPlayers;
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Runners);
        if (proc == nullptr || m_Core.GetCfgList()->Init() != 1 || !m_Core.UseCompressorAndScript("Center") ||
            tolua_zor_center_all_open(m_Core.GetScriptEnv()->GetState()) != 1 ||
            !m_Core.GetCommunication().Init())
            return false;
        m_Core.SetDBProcs(proc, proc);
        SCenterPlayerMgr* players = SGetCenterPlayerMgr();
        return players != nullptr && players->Init();
    }

    // A player online on the world, out of any transfer, its role name also its uuid; null when
    // the manager refuses it.
    SCPlayer* AddPlayer(uint32_t id, const std::string& name, uint32_t roleId, uint32_t world = 1) {
        SAccountData account = {};
        std::snprintf(account.account, sizeof account.account, "bench%u", id);
        account.dbSelector = -1;  // the main game database
        SCPlayer* p =
            SGetCenterPlayerMgr()->Add(id, account, &m_Conn, name.c_str(), name.c_str(), roleId, SWorldPos{});
        if (p == nullptr) return nullptr;
        p->SetInTrans(0);
        p->SetWorldID(world);
        return p;
    }

    zortest::STestCenterCore& Core() { return m_Core; }
    // What the core's channel handed to the worlds.
    zortest::STestRunnerMgr& Runners() { return m_Runners; }

private:
    zortest::STempDir m_Dir{zortest::STempDir::kEnter, {"settings"}};
    std::optional<cfgtest::SGlobalPaks> m_Paks;
    zortest::STestCenterCore m_Core;
    zortest::STestRunnerMgr m_Runners;
    std::unique_ptr<zortest::SOnCore> m_On;
    logintest::SFakeConn m_Conn;
};
