// A client connection of the login tests and benchmarks whose packets the caller writes and
// reads: packets queued in "in" are received in order, every packet sent is kept in "sent";
// and the loopback gate they open. Used on one thread.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "runtime/zor_tcpconnection.h"
#include "server/zor_logingate.h"

namespace logintest {

using Bytes = std::vector<uint8_t>;

// A gate of slots connections each way on 127.0.0.1, on a port the system picks.
inline SGateSettings LoopbackGate(uint32_t slots) {
    SGateSettings gate;
    gate.maxCon = gate.maxQueue = slots;
    gate.sendBuff = gate.recvBuff = 65536;
    gate.threadNum = 1;
    gate.bindIp = "127.0.0.1";
    return gate;
}

class SFakeConn final : public IConnection {
public:
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 0; }
    uint32_t GetRef() override { return 1; }
    bool SendPak(const void* data, uint32_t n) override {
        if (!connected) return false;
        const uint8_t* p = static_cast<const uint8_t*>(data);
        sent.emplace_back(p, p + n);
        return true;
    }
    const uint8_t* RecvPak(uint32_t& len) override {
        if (in.empty()) return len = 0, nullptr;
        current = in.front();
        in.pop_front();
        len = uint32_t(current.size());
        return current.data();
    }
    bool Send(const void*, uint32_t) override { return false; }
    const uint8_t* Recv(uint32_t) override { return nullptr; }
    void Shutdown() override { connected = false, shut = true; }
    bool IsConnected() const override { return connected; }
    bool GetPeerInfo(const char*& ip, uint16_t& port) const override {
        return ip = "127.0.0.1", port = 4000, true;
    }
    bool GetLocalInfo(const char*& ip, uint16_t& port) const override {
        return ip = "127.0.0.1", port = 1, true;
    }

    // The result codes the session sent, in order.
    std::vector<int> Results() const {
        std::vector<int> codes;
        for (const Bytes& p : sent) {
            if (p.size() == 7 && p[0] == 3 && p[1] == 1) codes.push_back(p[2]);
        }
        return codes;
    }

    std::deque<Bytes> in;
    std::vector<Bytes> sent;
    Bytes current;
    bool connected = true;
    bool shut = false;
};

}  // namespace logintest
