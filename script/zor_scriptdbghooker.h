// SScriptDbgHooker: the debugger inside one script environment. Hooks the environment's
// state for call, return and line events from its creation to its destruction; once the
// debugger server hands it a tool's connection it reads the tool's requests at every line,
// keeps breakpoints and watch expressions, pauses the script (blocking the core's thread
// inside the hook) at a breakpoint or after a step, and reports the stack, the locals and
// the watch values. Owned by the server's entry of its environment; owns the connection
// once handed over, not the environment. Called on the environment's thread, except
// SetCurDbgConnection (the server's thread).
#pragma once

extern "C" {
#include <lua.h>
}

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "script/zor_scriptenv.h"

class IScriptDbgNetConnection;
class SScriptRemoteDbgSvr;

// The tool's requests, dispatched as methods of the bound type "SScriptDbgHooker".
class IScriptDbgC2SRPCProvider {
public:
    virtual void AddBreakPoint(const char* source, int line) = 0;
    virtual void RemoveBreakPoint(const char* source, int line) = 0;
    virtual void AddWatchExpression(const char* expression) = 0;
    virtual void RemoveWatchExpression(const char* expression) = 0;
    virtual void StepInto() = 0;
    virtual void StepOver() = 0;
    virtual void StepOut() = 0;
    virtual void Go() = 0;
    virtual void Pause() = 0;
    virtual void DoString(const char* text) = 0;
    virtual void ChangeCurStackLayer(int layer) = 0;

protected:
    ~IScriptDbgC2SRPCProvider() = default;
};

class SScriptDbgHooker : public IScriptDbgC2SRPCProvider, public IScriptPrinter {
public:
    // Run states.
    static constexpr uint32_t kRunning = 0;
    static constexpr uint32_t kStepInto = 1;
    static constexpr uint32_t kStepOver = 2;
    static constexpr uint32_t kStepOut = 3;
    static constexpr uint32_t kPaused = 4;

    // Hooks the environment's state at once (nothing without an environment).
    SScriptDbgHooker(SScriptEnv* env, uint32_t id, SScriptRemoteDbgSvr* server);
    virtual ~SScriptDbgHooker();
    SScriptDbgHooker(const SScriptDbgHooker&) = delete;
    SScriptDbgHooker& operator=(const SScriptDbgHooker&) = delete;

    void AddBreakPoint(const char* source, int line) override;
    void RemoveBreakPoint(const char* source, int line) override;
    void AddWatchExpression(const char* expression) override;
    void RemoveWatchExpression(const char* expression) override;
    void StepInto() override;
    void StepOver() override;
    void StepOut() override;
    void Go() override;
    void Pause() override;
    void DoString(const char* text) override;
    void ChangeCurStackLayer(int layer) override;
    // Print output while paused goes to the tool as "PrintMsg".
    void Print(const char* text) override;

    // The server hands over the connection of the tool that selected this target.
    void SetCurDbgConnection(IScriptDbgNetConnection* connection);
    void Hook();
    void UnHook();
    // The state's hook function: runs the hooker stored in the registry under "SDbgHooker".
    static void SLAPLineIHook(lua_State* L, lua_Debug* ar);

    uint32_t GetState() const { return m_State; }
    bool HasBreakPoint(const char* source, int line) const;
    bool HasWatch(const char* expression) const { return m_Watches.count(expression) != 0; }

private:
    void HookFunc(lua_State* L, lua_Debug* ar);
    // False without a tool; a connection found gone is released and the target freed.
    bool CheckConnection();
    void CheckBreakPoints(const lua_Debug* ar);
    void ProtocolProcess();
    void StepFrom(uint32_t state);
    bool UpdateStackFrame(int layer, int offset);
    void SendStack();
    void CheckAndRefreshLocalVals();
    void CheckAndRefreshWatchs();
    void SendWatch(const std::string& expression);
    void SendRPC(const char* name, const char* text);
    lua_State* State() const { return m_Env != nullptr ? m_Env->GetState() : nullptr; }

    uint32_t m_Id;
    std::map<std::string, std::set<int>> m_BreakPoints;  // short source name -> lines
    std::set<std::string> m_Watches;
    uint32_t m_State = kRunning;
    int32_t m_Depth = 0;     // call depth counted by the hook
    int32_t m_StepBase = 0;  // depth recorded by step over and step out
    int32_t m_CurLayer = -1;
    lua_Debug m_Frame{};  // the selected frame; "Zorath.Debug.StackFrame" points here while paused
    SScriptEnv* m_Env;
    SScriptRemoteDbgSvr* m_Server;
    // Written once per attach by the server's thread, read by the core's thread.
    std::atomic<IScriptDbgNetConnection*> m_Connection{nullptr};
};
