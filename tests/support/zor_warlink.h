// A war server's cross links on the loopback for tests: the process-wide cross link set up as a
// war server of two children, and child ends that connect to it and record what they get. Passes
// of both ends run on the link's own clock, so a test drives the links by their passes.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/tests/zor_nettest.h"
#include "server/zor_crosssvrhandler.h"
#include "server/zor_gcrosssvr.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_svrglobal.h"

namespace zortest {

// A child game server's end of the link: the league war states, battle race pushes and script
// calls it got from its war server.
class SChildEnd : public ICrossSvrHandler {
public:
    using Bytes = std::vector<uint8_t>;
    void OnScriptCall(int32_t, const uint8_t* msg, uint32_t len) override {
        const char* name = nullptr;
        SSCRIPTPAKARG args{};
        if (SReadRPCHeader(msg, len, 2, name, args)) calls.emplace_back(name);
    }
    void OnExchgeSvrReq(uint32_t, const SCrossExchgReq&) override {}
    void OnExchgRsp(uint32_t, const SCrossExchgAnswer&) override {}
    void OnParentExchgerOffline(const SCrossExchgAnswer&) override {}
    bool IsAccountReged(uint32_t, const char*) override { return false; }
    void SendExchgeOffline(const char*, uint32_t, int32_t) override {}
    void OnGameSvrPlayerMsg(int32_t, const uint8_t*, uint32_t) override {}
    void OnWarSvrPlayerMsg(const uint8_t*, uint32_t) override {}
    void OnLgWarInfo(const uint8_t* msg, uint32_t len) override { states.emplace_back(msg, msg + len); }
    void OnBattleRaceMsg(const uint8_t* msg, uint32_t len) override { pushes.emplace_back(msg, msg + len); }
    void OnChildConnected(int32_t) override {}
    void OnChildDisconnected(int32_t) override {}
    void OnParentConnected() override {}
    void OnParentDisconnected() override {}

    std::vector<Bytes> states;
    std::vector<Bytes> pushes;
    std::vector<std::string> calls;
};

// The process's cross link as the war server kWarId of the children kChildIds; Child(i) connects
// child i's own link to it.
class SWarLink {
public:
    static constexpr int32_t kWarId = 900;
    static constexpr int32_t kChildIds[2] = {101, 102};

    // Sets this process up as the war server, its gate on a free port; false when no port took.
    bool Up() {
        SSetSvrInfo(1, kWarId, "war");
        SCrossSvrSettings war;
        war.svrType = 1;
        war.svrId = war.warSvrId = kWarId;
        war.childCnt = 2;
        war.nodes = {{kChildIds[0], kLoopback, 7101}, {kChildIds[1], kLoopback, 7102}};
        war.gateBindIp = kLoopback;
        for (int attempt = 0; attempt < 5 && !m_Up; ++attempt) {
            war.warGatePort = PickFreePort();
            SGetCrossSvr()->Configure(war, nullptr, nullptr);
            m_Up = SGetCrossSvr()->Init();
        }
        m_Port = war.warGatePort;
        return m_Up;
    }
    // Child i (0 or 1) links to the war server, its messages recorded by end.
    bool Child(int i, SChildEnd& end) {
        SCrossSvrSettings game;
        game.svrId = kChildIds[i];
        game.warSvrId = kWarId;
        game.warSvrIp = kLoopback;
        game.warGatePort = m_Port;
        m_Children.push_back(std::make_unique<SGCrossSvr>());
        m_Children.back()->Configure(game, &end, nullptr);
        return m_Children.back()->Init();
    }
    SGCrossSvr& ChildLink(int i) { return *m_Children.at(size_t(i)); }
    void Down() {
        for (auto& child : m_Children) child->Unit();
        m_Children.clear();
        if (m_Up) SGetCrossSvr()->Unit();
        m_Up = false;
        SSetSvrInfo(0, 0, "");
    }
    // Passes of every end until cond holds (at most 40).
    template <class Cond>
    bool Pump(Cond cond) {
        for (int i = 0; i < 40 && !cond(); ++i) {
            m_LinkMs += 1000;
            SGetCrossSvr()->Breathe(m_LinkMs);
            for (auto& child : m_Children) child->Breathe(m_LinkMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return cond();
    }

private:
    std::vector<std::unique_ptr<SGCrossSvr>> m_Children;
    uint32_t m_LinkMs = 100000;
    int m_Port = 0;
    bool m_Up = false;
};

}  // namespace zortest
