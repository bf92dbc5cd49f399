// SCenterLoginMgr: the center's login module (database id 1). It owns the client listener, which OpenGate
// starts, the gate flag and the count of players in the worlds; everything else keeps the defaults of its
// interface. Center core thread only; the listener settings are given by start-up before the center runs.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/zor_tcpserver.h"
#include "server/zor_logicmodule.h"

// The client listener's settings (section Net of the start-up configuration).
struct SGateSettings {
    uint32_t port = 0;  // low 16 bits are used
    uint32_t maxCon = 0;
    uint32_t maxQueue = 0;
    uint32_t sendBuff = 0;
    uint32_t recvBuff = 0;
    int32_t threadNum = 0;  // below 1: the processor count
    std::string bindIp;     // empty: every local address
};

class SCenterLoginMgr : public ICenterLogicModule {
public:
    static constexpr uint32_t kMaxClientPacket = 8192;

    ~SCenterLoginMgr() override;

    // The listener settings of every center login manager; start-up sets them.
    static void SetGateSettings(const SGateSettings& settings);

    // Starts the client listener and sets the gate flag; false, after logging
    // "Net Open Gate failed", when the listener cannot start.
    bool OpenGate();
    // Clears the gate flag: no new connection is taken.
    void CloseGate() { m_GateOpen = 0; }
    uint32_t IsGateOpen() const { return m_GateOpen; }
    // Players currently in the worlds; the center's shut-down waits until it is 0.
    uint32_t GetPlayersInWorlds() const { return m_PlayersInWorlds; }
    uint32_t GetQueueCnt() const { return 0; }
    // Stops the listener.
    void Unit() override;
    IServer* GetServer() const { return m_Server; }

private:
    IServer* m_Server = nullptr;
    uint32_t m_GateOpen = 0;
    uint32_t m_PlayersInWorlds = 0;
};
