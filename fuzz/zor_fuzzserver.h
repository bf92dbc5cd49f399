// The server the core-level fuzz targets run in, built once per process on the fuzzer's
// thread and kept for its life: a private copy of the sample server directory (settings,
// scripts and the navigation files the build wrote) in the process's scratch directory, the
// pak manager over it, every table of the catalogue, the math and navigation tables, the
// process-wide pools of a small server, and a database service whose channels record each
// call instead of running it (results are handed in by the targets). SFuzzWorldCore and
// SFuzzCenterCore are real cores initialised by their own Init, as their runner would, and
// made the calling thread's core for a scope by their On. The cores read "./settings",
// "./scripts" and "./map": SInSample makes the copy the working directory for one input
// only, so that the fuzzer's own relative paths (corpus, artifacts) keep working.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "db/zor_datatable.h"
#include "tests/support/zor_recordingproc.h"
#include "server/zor_centercore.h"
#include "server/zor_worldcore.h"
#include "tests/support/zor_testcore.h"

namespace zorfuzz {

// The center's start-up settings of the login: the signed-login key and window, and the
// clock at which every login input starts (so that a kept signed login stays in its window).
constexpr const char* kFuzzJoinKey = "fuzz-join-key";
constexpr int32_t kFuzzJoinOver = 60;
constexpr uint32_t kFuzzLoginClock = 1700000000;
constexpr int32_t kFuzzLoginQueue = 4;

// A database service whose every channel is a recording double.
class SRecordingDBService : public IDBService {
public:
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    uint32_t GetRef() override { return 1; }
    uint32_t Start() override { return 1; }
    void Close() override {}
    IProcedure* AllocateProcedure(const char*, const char*, const char*, const char*, uint32_t, uint32_t,
                                  uint32_t, uint32_t, const char*, const char*, const char*, const char*,
                                  const char*) override {
        return m_Procs.emplace_back(std::make_unique<zortest::SRecordingProc>()).get();
    }
    void GetStatInfo(uint32_t& calls, uint32_t& delivered, uint32_t& replaced) override {
        calls = delivered = replaced = 0;
    }
    uint32_t GetPendingCalls() override { return 0; }
    void GetCnnError(uint32_t& error) override { error = 0; }
    void GetCnnErrorText(char* text, uint32_t size) override {
        if (size > 0) text[0] = '\0';
    }
    // Forgets the calls recorded so far (once per input, so memory stays flat).
    void ForgetCalls() {
        for (auto& proc : m_Procs) proc->calls.clear();
    }

private:
    std::vector<std::unique_ptr<zortest::SRecordingProc>> m_Procs;
};

// A result of a call as a channel's worker hands it to its core: the real result table,
// built over a buffer of its own from rows of cells, the call's context and its codes.
class SFuzzResult {
public:
    using SRows = std::vector<std::vector<std::string>>;
    IProcResult* Build(const std::string& context, int32_t retCode, int32_t exeCode, const SRows& rows);

private:
    std::vector<unsigned char> m_Buffer;
    SDataTable m_Table;
};

// The process's copy of the sample, its tables and pools; aborts when one cannot be made.
class SFuzzServer {
public:
    static constexpr int32_t kMaxPlayers = 8;

    static SFuzzServer& Get();
    const std::filesystem::path& Dir() const { return m_Dir; }
    SRecordingDBService& Db() { return m_Db; }
    // What the cores sent through the runner manager (to the center, to the worlds).
    zortest::STestRunnerMgr& Runners() { return m_Runners; }
    // Drops what the last input left in the recording doubles.
    void Forget() {
        m_Db.ForgetCalls();
        m_Runners.sent.clear();
    }

private:
    SFuzzServer();

    std::filesystem::path m_Dir;
    SRecordingDBService m_Db;
    zortest::STestRunnerMgr m_Runners;
};

// The sample copy (or another directory) as the working directory for the life of the scope.
class SInSample {
public:
    explicit SInSample(const std::filesystem::path& dir = SFuzzServer::Get().Dir());
    ~SInSample();
    SInSample(const SInSample&) = delete;
    SInSample& operator=(const SInSample&) = delete;

private:
    std::filesystem::path m_Left;
};

// World 1 of the fuzz server, initialised (scripts, gate, tables, every module).
class SFuzzWorldCore {
public:
    static SFuzzWorldCore& Get();
    SWorldCore& Core() { return m_Core; }
    // The core as the calling thread's for the scope.
    zortest::SOnCore On() { return zortest::SOnCore(&m_Core, &SFuzzServer::Get().Runners()); }

private:
    SFuzzWorldCore();
    SWorldCore m_Core;
};

// The center of the fuzz server with two worlds, initialised (scripts, tables, every module)
// with the payment platform off (the login manager answers the sessions itself), both worlds
// ready and the login gate open on a loopback port.
class SFuzzCenterCore {
public:
    static SFuzzCenterCore& Get();
    SCenterCore& Core() { return m_Core; }
    zortest::SOnCore On() { return zortest::SOnCore(&m_Core, &SFuzzServer::Get().Runners()); }

private:
    SFuzzCenterCore();
    SCenterCore m_Core{2};
};

// Aborts with the text on standard error: a set-up step that cannot fail in a sound server.
[[noreturn]] void SetupFailed(const char* what);

}  // namespace zorfuzz
