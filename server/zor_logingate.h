// The login gate as the center core and the global services see it. SGateSettings are the
// client listener's settings, given by start-up before the center runs and read on the
// center's thread. ILoginGate is what the center's login module (login/SCenterLoginMgr)
// offers the core: opening and closing the gate, the players still in the worlds while the
// center shuts down, the listener, the queue length, the player list's counters and the payment
// client's statistics for the supervisor's reports. Center core thread only.
#pragma once

#include <cstdint>
#include <string>

class IServer;

// How many payment statistics the supervisor's report carries.
constexpr uint32_t kPaymentStatCount = 10;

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

// The settings every login gate opens with; start-up sets them.
void SSetGateSettings(const SGateSettings& settings);
const SGateSettings& SGetGateSettings();

class ILoginGate {
public:
    // Starts the client listener and opens the gate; false when the listener cannot start.
    virtual bool OpenGate() = 0;
    // No new connection is taken.
    virtual void CloseGate() = 0;
    // Players currently in the worlds; the center's shut-down waits until it is 0.
    virtual uint32_t GetPlayersInWorlds() const = 0;
    virtual uint32_t GetQueueCnt() const = 0;
    // The player list's two further counters: the players counted in the worlds and the players
    // counted by game id (each equals the online count while the list is consistent).
    virtual void GetPlayerListCounts(uint32_t& inWorlds, uint32_t& byGame) const = 0;
    // The first ten statistics of the payment client, in its order; false when there is none.
    virtual bool GetPaymentStat(uint32_t (&values)[kPaymentStatCount]) const = 0;
    // The client listener; null before the gate opened.
    virtual IServer* GetServer() const = 0;

protected:
    ~ILoginGate() = default;
};
