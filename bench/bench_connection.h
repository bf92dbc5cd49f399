// A client link for the benchmarks: takes every packet, receives nothing, never closes.
// A benchmark derives from it to count or forward what it is given (override SendPak).
#pragma once

#include <cstdint>

#include "runtime/zor_tcpserver.h"

class SBenchConnection : public IConnection {
public:
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    uint32_t GetRef() override { return 1; }
    bool SendPak(const void*, uint32_t) override { return true; }
    const uint8_t* RecvPak(uint32_t& len) override {
        len = 0;
        return nullptr;
    }
    bool Send(const void*, uint32_t) override { return true; }
    const uint8_t* Recv(uint32_t) override { return nullptr; }
    void Shutdown() override {}
    bool IsConnected() const override { return true; }
    bool GetPeerInfo(const char*&, uint16_t&) const override { return false; }
    bool GetLocalInfo(const char*&, uint16_t&) const override { return false; }
};
