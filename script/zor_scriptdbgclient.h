// SScriptRemoteDbgClient: the tool side of the script debugger. Hands the server's
// reports (the paused stack, expression records, printed texts) to the tool's shell.
// Owned by the tool; called on the tool's thread only.
#pragma once

// Implemented by the debugging tool.
class IScriptRemoteDbgShell {
public:
    virtual void OnBreak(const char* text) = 0;
    virtual void OnExpressions(const char* text) = 0;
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

class SScriptRemoteDbgClient : public IScriptDbgS2CRPCProvider {
public:
    explicit SScriptRemoteDbgClient(IScriptRemoteDbgShell* shell) : m_Shell(shell) {}
    virtual ~SScriptRemoteDbgClient() = default;

    void Break(const char* text) override {
        if (m_Shell != nullptr) m_Shell->OnBreak(text);
    }
    void Expressions(const char* text) override {
        if (m_Shell != nullptr) m_Shell->OnExpressions(text);
    }
    void PrintMsg(const char* text) {
        if (m_Shell != nullptr) m_Shell->OnPrintMsg(text);
    }

private:
    IScriptRemoteDbgShell* m_Shell;  // not owned; may be null
};
