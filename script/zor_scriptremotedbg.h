// The remote script debugger server: SScriptRemoteDbgSvr listens on its own thread, logs
// tools in through an account validator (with a back-off after refused logins), lists the
// script environments registered for debugging and hands a tool's connection to the
// debug hooker of the environment it selects. It owns the hookers and the login sessions,
// not the environments nor the validator. Start/Stop from one controlling thread;
// RegisterDbgable, UnRegisterDbgable and ClearDbgableSessionInfo from any core's thread.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/zor_thread.h"
#include "runtime/zor_zorath.h"

class IScriptDbgNetConnection;
class IScriptDbgNetServer;
class SScriptDbgHooker;
class SScriptEnv;

class IScriptRemoteDbgAccountValidator {
public:
    // Non-zero when the pair may use the debugger.
    virtual bool IsAccountValid(const char* account, const char* password) = 0;

protected:
    ~IScriptRemoteDbgAccountValidator() = default;
};

class IScriptRemoteDbgSvr : public IZorath {
public:
    virtual void SetAccountValidator(IScriptRemoteDbgAccountValidator* validator) = 0;
    // Listens on the dotted IPv4 address and port and starts the thread; true at once when
    // already started.
    virtual bool Start(const char* address, int port) = 0;
    virtual void Stop() = 0;
    virtual bool IsStarted() = 0;
};

// A new server, not started, with reference count 1. The argument has no effect.
IScriptRemoteDbgSvr* SCreateScriptRemoteDbgSvr(int);

// Milliseconds of a monotonic clock; the login back-off reads it.
using SDbgClock = uint64_t (*)();

class SScriptRemoteDbgSvr final : public IScriptRemoteDbgSvr {
public:
    // The first refused login holds further logins back this long; each further refusal
    // doubles it up to the most. A login accepted ends the back-off.
    static constexpr uint64_t kLoginBackoffFirstMs = 1000;
    static constexpr uint64_t kLoginBackoffMaxMs = 60000;

    SScriptRemoteDbgSvr();
    ~SScriptRemoteDbgSvr();
    SScriptRemoteDbgSvr(const SScriptRemoteDbgSvr&) = delete;
    SScriptRemoteDbgSvr& operator=(const SScriptRemoteDbgSvr&) = delete;

    uint32_t AddRef() override;
    uint32_t Release() override;
    uint32_t GetRef() override;
    void SetAccountValidator(IScriptRemoteDbgAccountValidator* validator) override {
        m_Validator = validator;
    }
    bool Start(const char* address, int port) override;
    void Stop() override;
    bool IsStarted() override { return m_Started.load() != 0; }

    // Creates the environment's hooker (which hooks the state at once) and returns its
    // debug target id. Called on the environment's thread.
    uint32_t RegisterDbgable(SScriptEnv* env);
    // Removes the target and destroys its hooker; an unknown id does nothing.
    void UnRegisterDbgable(uint32_t id);
    // Frees the target for another selection (its tool has gone).
    void ClearDbgableSessionInfo(uint32_t id);
    // Replaces the back-off's clock; set before Start.
    void SetClock(SDbgClock clock) { m_Clock = clock; }
    // One pass of the server's thread over a listening socket: new connections become login
    // sessions and each session's next message is handled. The thread runs it until Stop;
    // tests and fuzz targets run it on a socket of their own instead of starting the thread.
    void ServePass(IScriptDbgNetServer& net);

private:
    struct DbgSession {
        std::unique_ptr<SScriptDbgHooker> hooker;
        std::string user;  // the account that selected the target; empty while free
        std::string name;  // the environment's name at registration
    };
    using GuardedDebugableMap = std::map<uint32_t, DbgSession>;
    enum : uint32_t { kConnected = 1, kLoggedIn = 2, kHandedOver = 3 };
    struct DbgLogginSession {
        IScriptDbgNetConnection* connection;  // owned until handed over
        uint32_t state;
        std::string account;
    };

    void SvrProc();
    // Handles one message; false when the session ends (its connection is then released
    // or handed over).
    bool ProcessMsg(DbgLogginSession& session, uint8_t* body, int length);
    void ProcessLogin(DbgLogginSession& session, uint8_t* body);
    void SendTargetList(DbgLogginSession& session);
    // True when the session handed its connection over.
    bool ProcessSelect(DbgLogginSession& session, const uint8_t* body);

    GuardedDebugableMap m_Debugables;  // guarded by m_Lock
    pthread_mutex_t m_Lock;
    std::list<DbgLogginSession> m_Sessions;  // the server's thread only
    std::vector<uint8_t> m_RecvBuffer;       // the server's thread only
    std::unique_ptr<SThreadHelper<SScriptRemoteDbgSvr>> m_Thread;
    std::atomic<uint32_t> m_Started{0};
    std::atomic<uint32_t> m_NextId{0};
    IScriptDbgNetServer* m_NetServer = nullptr;
    std::atomic<int32_t> m_Ref{1};
    std::atomic<IScriptRemoteDbgAccountValidator*> m_Validator{nullptr};  // read by the server's thread
    // Login back-off, the server's thread only: refusals in a row and when logins may be
    // read again.
    SDbgClock m_Clock;
    uint32_t m_LoginFailures = 0;
    uint64_t m_LoginRetryAt = 0;
};
