// SCenterLoginMgr: the center's login module (database id 1). It owns the client listener, which OpenGate
// starts, the gate flag and the count of players in the worlds; everything else keeps the defaults of its
// interface. Center core thread only; the listener settings are given by start-up before the center runs.
#pragma once

#include <cstdint>

#include "runtime/zor_tcpserver.h"
#include "server/zor_logicmodule.h"
#include "server/zor_logingate.h"

class SCenterLoginMgr : public ICenterLogicModule, public ILoginGate {
public:
    static constexpr uint32_t kMaxClientPacket = 8192;

    ~SCenterLoginMgr() override;

    // Starts the client listener and sets the gate flag; false, after logging
    // "Net Open Gate failed", when the listener cannot start.
    bool OpenGate() override;
    // Clears the gate flag: no new connection is taken.
    void CloseGate() override { m_GateOpen = 0; }
    uint32_t IsGateOpen() const { return m_GateOpen; }
    // Players currently in the worlds; the center's shut-down waits until it is 0.
    uint32_t GetPlayersInWorlds() const override { return m_PlayersInWorlds; }
    uint32_t GetQueueCnt() const override { return 0; }
    // Stops the listener.
    void Unit() override;
    IServer* GetServer() const override { return m_Server; }

private:
    IServer* m_Server = nullptr;
    uint32_t m_GateOpen = 0;
    uint32_t m_PlayersInWorlds = 0;
};

// The center core's module; null without a center core. Center thread.
SCenterLoginMgr* SGetCenterLoginMgr();
