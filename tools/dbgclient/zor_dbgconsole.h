// SDbgConsole: the text front end of the script debugger client. Runs one command line
// at a time against an SScriptRemoteDbgClient and writes every answer and report of the
// server as lines to an output stream. Owns its client, not the stream. One thread.
#pragma once

#include <ostream>
#include <string>

#include "script/zor_scriptdbgclient.h"

class SDbgConsole : public IScriptRemoteDbgShell {
public:
    explicit SDbgConsole(std::ostream& out);
    ~SDbgConsole();
    SDbgConsole(const SDbgConsole&) = delete;
    SDbgConsole& operator=(const SDbgConsole&) = delete;

    // Connects and logs in; the result arrives as a "login <code>" line.
    void Connect(const char* host, int port, const char* account, const char* password);
    // Runs one command; false for "quit".
    bool Command(const std::string& line);
    // Handles what the server sent meanwhile.
    void Poll() { m_Client->Dispatch(); }
    static const char* Help();

    void OnLogginResult(int code) override;
    void OnDbgableList(int count, const uint8_t* records) override;
    void OnSelectResult(int code) override;
    void OnBreak(const char* text) override;
    void OnExpressions(const char* text) override;
    void OnStopped() override;
    void OnPrintMsg(const char* text) override;

private:
    std::ostream& m_Out;
    IScriptRemoteDbgClient* m_Client;
};
