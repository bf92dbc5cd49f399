// Channel doubles the benchmarks queue into: SCountingProc, a procedure channel that counts the
// calls queued and keeps nothing (benchmarks that measure the call text derive from it and
// override the pushes), and SCountingRunners, a runner manager that counts the bytes and
// batches sent and keeps nothing. Used on the benchmark's core thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "db/zor_dbservice.h"
#include "tests/support/zor_testcore.h"

class SCountingProc : public IProcedure, public IProcArgs {
public:
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    uint32_t GetRef() override { return 1; }
    IProcArgs* GetArgsInterface() override { return this; }
    bool CallProcedure() override {
        ++calls;
        return true;
    }
    IProcResult* GetResult() override { return nullptr; }
    void KeepCalls(std::vector<unsigned char>*) override {}
    bool CallKept(const std::vector<unsigned char>&) override { return true; }
    void Begin(const char*) override {}
    void End(unsigned char*, uint32_t) override {}
    bool Push(SNull) override { return true; }
    bool Push(SBinary) override { return true; }
    bool Push(char) override { return true; }
    bool Push(unsigned char) override { return true; }
    bool Push(short) override { return true; }
    bool Push(unsigned short) override { return true; }
    bool Push(int) override { return true; }
    bool Push(unsigned int) override { return true; }
    bool Push(long long) override { return true; }
    bool Push(unsigned long long) override { return true; }
    bool Push(const char*) override { return true; }
    bool Push(char*) override { return true; }

    uint64_t calls = 0;
};

class SCountingRunners : public zortest::STestRunnerMgr {
public:
    bool SendMsgTo(uint32_t, const void*, uint32_t length) override {
        bytes += length;
        ++batches;
        return true;
    }
    uint64_t bytes = 0, batches = 0;
};
