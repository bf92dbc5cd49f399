// Helpers of the core tests: a client connection double that keeps what is sent and hands
// out queued packets.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "runtime/zor_tcpconnection.h"

namespace coretest {

// One thread only.
class SConnectionDouble : public IConnection {
public:
    // One entry per SendPak call, copied by length, so zero bytes are kept.
    std::vector<std::string> sent;
    std::deque<std::string> incoming;
    bool shut = false;

    // The count is fixed at 1 and Release deletes nothing: whoever creates the double owns it.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    uint32_t GetRef() override { return 1; }
    bool SendPak(const void* data, uint32_t n) override {
        sent.emplace_back(static_cast<const char*>(data), n);
        return true;
    }
    // The pointer refers to m_Current and is valid until the next packet is taken; null with
    // length 0 means nothing is queued.
    const uint8_t* RecvPak(uint32_t& len) override {
        len = 0;
        if (incoming.empty()) return nullptr;
        m_Current = incoming.front();
        incoming.pop_front();
        len = static_cast<uint32_t>(m_Current.size());
        return reinterpret_cast<const uint8_t*>(m_Current.data());
    }
    bool Send(const void*, uint32_t) override { return false; }
    const uint8_t* Recv(uint32_t) override { return nullptr; }
    // Sets the flag alone: SendPak and RecvPak go on working, so a test can see what is sent after
    // a shutdown.
    void Shutdown() override { shut = true; }
    bool IsConnected() const override { return !shut; }
    bool GetPeerInfo(const char*&, uint16_t&) const override { return false; }
    bool GetLocalInfo(const char*&, uint16_t&) const override { return false; }

private:
    std::string m_Current;
};

}  // namespace coretest
