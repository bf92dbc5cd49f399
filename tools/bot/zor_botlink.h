// SBotLink: a fleet bot's own TCP connection to the server, driven by the fleet's epoll set
// instead of a polling pool: the fleet connects it (retrying a refused connect no sooner than
// a second later), registers its socket and calls OnEvents when the socket is ready; sends go
// out at once and what the socket does not take waits for it to drain. Packets use the
// connections' framing (32-bit little-endian body length, then the body). Fleet thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/zor_tcpconnection.h"

namespace bot {

class SBotLink : public IConnection {
public:
    static constexpr uint64_t kRetryUs = 1000000;

    SBotLink(std::string host, uint16_t port, uint32_t maxPak) : m_Host(std::move(host)), m_Port(port), m_MaxPak(maxPak) {}
    virtual ~SBotLink() { Shutdown(); }
    SBotLink(const SBotLink&) = delete;
    SBotLink& operator=(const SBotLink&) = delete;

    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 0; }
    uint32_t GetRef() override { return 1; }

    // One blocking connect when it is due; the connected socket is non-blocking. Its
    // descriptor, or -1 while not connected.
    int32_t TryConnect(uint64_t nowUs);
    bool Pending() const { return m_Fd < 0 && !m_Closed; }
    // The socket is readable or writable (epoll events); reads all it holds, sends what waits.
    void OnEvents(uint32_t events);

    bool SendPak(const void* data, uint32_t n) override;
    const uint8_t* RecvPak(uint32_t& len) override;
    bool Send(const void* data, uint32_t n) override;
    const uint8_t* Recv(uint32_t n) override;
    void Shutdown() override;
    bool IsConnected() const override { return m_Fd >= 0 && !m_Broken; }
    bool GetPeerInfo(const char*& ip, uint16_t& port) const override;
    bool GetLocalInfo(const char*& ip, uint16_t& port) const override;

private:
    void Flush();
    void ReadAll();

    std::string m_Host;
    uint16_t m_Port = 0;
    uint32_t m_MaxPak = 0;
    int32_t m_Fd = -1;
    bool m_Broken = false;  // the peer went away or announced a packet above m_MaxPak
    bool m_Closed = false;  // shut down by its owner: never connects again
    uint64_t m_NextTryUs = 0;
    SCnnAddress m_Address;
    std::vector<uint8_t> m_Out, m_In;
    size_t m_OutAt = 0, m_InAt = 0;  // bytes of m_Out sent, of m_In handed out
    size_t m_InEnd = 0;              // bytes of m_In read from the socket
};

}  // namespace bot
