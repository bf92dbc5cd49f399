// A connection whose raw receive side hands out the bytes queued in "in" as a ring does (n
// bytes at once or nothing) and keeps every raw send in "out"; for the payment link's tests
// and benchmark. Used on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/zor_tcpconnection.h"

namespace logintest {

class SStreamConn : public IConnection {
public:
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 0; }
    uint32_t GetRef() override { return 1; }
    bool SendPak(const void*, uint32_t) override { return false; }
    const uint8_t* RecvPak(uint32_t& len) override { return len = 0, nullptr; }
    bool Send(const void* data, uint32_t n) override {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        out.insert(out.end(), p, p + n);
        return connected;
    }
    const uint8_t* Recv(uint32_t n) override {
        if (in.size() - pos < n) return nullptr;
        pos += n;
        return in.data() + pos - n;
    }
    void Shutdown() override { connected = false; }
    bool IsConnected() const override { return connected; }
    bool GetPeerInfo(const char*& ip, uint16_t& port) const override { return ip = peer, port = 1, true; }
    bool GetLocalInfo(const char*& ip, uint16_t& port) const override {
        return ip = "127.0.0.1", port = 1, true;
    }

    std::vector<uint8_t> in;
    size_t pos = 0;
    std::vector<uint8_t> out;
    bool connected = true;
    const char* peer = "127.0.0.1";
};

}  // namespace logintest
