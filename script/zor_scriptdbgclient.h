// SScriptRemoteDbgClient: the tool side of the remote script debugger. Connects to the
// debugger server, logs in, lists and selects a target, sends breakpoints, steps and
// evaluation requests, and hands the server's answers and reports (the paused stack,
// expression records, printed texts) to the tool's shell. Owns its connection and a
// script environment that dispatches the server's RPCs; not the shell. Used from one
// thread of the tool.
#pragma once

#include <cstdint>

#include "runtime/zor_zorath.h"
#include "script/zor_scriptenv.h"

class IScriptDbgNetConnection;

// Implemented by the debugging tool.
class IScriptRemoteDbgShell {
public:
    // 0 accepted, 2 refused, 1 connecting failed.
    virtual void OnLogginResult(int code) = 0;
    // count target records of 196 bytes each; never called for an empty list.
    virtual void OnDbgableList(int count, const uint8_t* records) = 0;
    // 0 selected, 2 no such target, 3 taken by another user.
    virtual void OnSelectResult(int code) = 0;
    virtual void OnBreak(const char* text) = 0;
    virtual void OnExpressions(const char* text) = 0;
    virtual void OnStopped() = 0;
    virtual void OnPrintMsg(const char* text) = 0;

protected:
    ~IScriptRemoteDbgShell() = default;
};

// The server's reports, dispatched as methods of the bound type "SScriptRemoteDbgClient".
class IScriptDbgS2CRPCProvider {
public:
    virtual void Break(const char* text) = 0;
    virtual void Expressions(const char* text) = 0;

protected:
    ~IScriptDbgS2CRPCProvider() = default;
};

class IScriptRemoteDbgClient : public IZorath {
public:
    // Reads and handles the server's messages without blocking; call it regularly.
    virtual void Dispatch() = 0;
    // Stops a running connection, connects (blocking) and sends the login.
    virtual void Start(const char* host, int port, const char* account, const char* password) = 0;
    virtual void Stop() = 0;
    virtual void SelectDbgTarget(uint32_t id) = 0;
    virtual void QeuryDbgableList() = 0;
    virtual void AddBreakPoint(const char* source, int line) = 0;
    virtual void RemoveBreakPoint(const char* source, int line) = 0;
    virtual void AddWatchExpression(const char* expression) = 0;
    virtual void RemoveWatchExpression(const char* expression) = 0;
    virtual void ChangeCurStackLayer(int layer) = 0;
    virtual void StepInto() = 0;
    virtual void StepOver() = 0;
    virtual void StepOut() = 0;
    virtual void Go() = 0;
    virtual void Pause() = 0;
    virtual void DoString(const char* text) = 0;
};

// A new client, stopped, with reference count 1.
IScriptRemoteDbgClient* SCreateScriptDbgClient(IScriptRemoteDbgShell* shell);

class SScriptRemoteDbgClient final : public IScriptRemoteDbgClient, public IScriptDbgS2CRPCProvider {
public:
    // Client states.
    static constexpr uint32_t kLoginSent = 0;
    static constexpr uint32_t kLoggedIn = 1;
    static constexpr uint32_t kSelected = 2;
    static constexpr uint32_t kStopped = 3;

    explicit SScriptRemoteDbgClient(IScriptRemoteDbgShell* shell);
    virtual ~SScriptRemoteDbgClient();
    SScriptRemoteDbgClient(const SScriptRemoteDbgClient&) = delete;
    SScriptRemoteDbgClient& operator=(const SScriptRemoteDbgClient&) = delete;

    uint32_t AddRef() override;
    uint32_t Release() override;
    uint32_t GetRef() override;
    void Dispatch() override;
    void Start(const char* host, int port, const char* account, const char* password) override;
    void Stop() override;
    void SelectDbgTarget(uint32_t id) override;
    void QeuryDbgableList() override;
    void AddBreakPoint(const char* source, int line) override;
    void RemoveBreakPoint(const char* source, int line) override;
    void AddWatchExpression(const char* expression) override;
    void RemoveWatchExpression(const char* expression) override;
    void ChangeCurStackLayer(int layer) override;
    void StepInto() override;
    void StepOver() override;
    void StepOut() override;
    void Go() override;
    void Pause() override;
    void DoString(const char* text) override;

    // Reports of the server, passed to the shell while a target is selected.
    void Break(const char* text) override;
    void Expressions(const char* text) override;
    void PrintMsg(const char* text);

    uint32_t GetState() const { return m_State; }

private:
    using Handler = void (SScriptRemoteDbgClient::*)(const uint8_t* body, int length);

    void ProcessRPC(const uint8_t* body, int length);
    void ProcessLogginResult(const uint8_t* body, int length);
    void ProcessDbgableList(const uint8_t* body, int length);
    void ProcessSelectResult(const uint8_t* body, int length);
    void SendRPC(const char* name);
    void SendRPC(const char* name, const char* text);
    void SendRPC(const char* name, int value);
    void SendBreakPoint(const char* name, const char* source, int line);

    static const Handler m_ProtocolProcessReg[4];

    IScriptRemoteDbgShell* m_Shell;                   // not owned; may be null
    IScriptDbgNetConnection* m_Connection = nullptr;  // owned
    SScriptEnv m_Env;                                 // dispatches the server's RPCs
    uint32_t m_State = kStopped;
    int32_t m_Ref = 1;
};
