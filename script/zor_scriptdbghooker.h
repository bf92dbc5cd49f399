// SScriptDbgHooker: the debugger inside one script environment. Keeps the tool's
// breakpoints and watch expressions and the run state that stepping changes. Owned by
// the debug server's entry of its environment; called on the environment's thread only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

class SScriptEnv;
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

class SScriptDbgHooker : public IScriptDbgC2SRPCProvider {
public:
    // Run states.
    static constexpr uint32_t kRunning = 0;
    static constexpr uint32_t kStepInto = 1;
    static constexpr uint32_t kStepOver = 2;
    static constexpr uint32_t kStepOut = 3;
    static constexpr uint32_t kPaused = 4;

    SScriptDbgHooker(SScriptEnv* env, uint32_t id, SScriptRemoteDbgSvr* server)
        : m_Id(id), m_Env(env), m_Server(server) {}
    virtual ~SScriptDbgHooker() = default;

    void AddBreakPoint(const char* source, int line) override;
    void RemoveBreakPoint(const char* source, int line) override;
    void AddWatchExpression(const char* expression) override;
    void RemoveWatchExpression(const char* expression) override;
    void StepInto() override;
    void StepOver() override;
    void StepOut() override;
    void Go() override;
    void Pause() override;
    void DoString(const char*) override {}
    void ChangeCurStackLayer(int) override {}

    uint32_t GetState() const { return m_State; }
    bool HasBreakPoint(const char* source, int line) const;
    bool HasWatch(const char* expression) const { return m_Watches.count(expression) != 0; }

private:
    void StepFrom(uint32_t state);

    uint32_t m_Id;
    std::map<std::string, std::set<int>> m_BreakPoints;  // source name -> lines
    std::set<std::string> m_Watches;
    uint32_t m_State = kRunning;
    int32_t m_Depth = 0;     // call depth counted by the hook
    int32_t m_StepBase = 0;  // depth recorded by step over and step out
    SScriptEnv* m_Env;
    SScriptRemoteDbgSvr* m_Server;
};
