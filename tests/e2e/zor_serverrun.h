// Test fixture of the end-to-end tests: a private copy of the sample server directory with a
// start-up file that points at the private database and a free port, and the real server
// started in it as a child process (console or daemon), with its output in "stdout.txt" and
// "stderr.txt". A closing session frees its account after a second, so a relog follows at once. The payment
// platform is a stand-in of its own on free ports, which registers an account at its first login. Every wait
// is bounded; a server still running at the end is killed.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <string>

#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testdb.h"
#include "tools/paysim/zor_paysimthread.h"

namespace e2e {

// The bound of every wait for something the server sends or writes: long enough for a machine
// loaded many times over; a wait ends at the event, so a fast machine never comes near it.
constexpr uint32_t kWaitMs = 120000;

// The loopback port of the private database (from ZOR_TEST_DB_SOCKET's folder); 0 when unknown.
int DbPort();
int FreePort();
// The command line of the database client on the private database's socket, as its owner.
std::string DbClient();

class SServerRun {
public:
    SServerRun();
    // The same in a fresh directory the caller has made (one whose path matters to the test).
    explicit SServerRun(std::string made);
    ~SServerRun();
    SServerRun(const SServerRun&) = delete;
    SServerRun& operator=(const SServerRun&) = delete;

    const std::string& Dir() const { return m_Dir.Path(); }
    std::string Name() const { return m_Dir.Name(); }
    int Port() const { return m_Port; }
    std::string Path(const std::string& file) const { return m_Dir.Path(file); }
    // The start-up file's text, with key=value set in each section given.
    std::string Ini() const;
    void Set(const std::string& section, const std::string& key, const std::string& value);
    // Writes svrstartup.ini from the settings.
    void WriteIni() const;
    // The server's wall clock from its next start (ZOR_CLOCK): it reads `at` at this moment and
    // runs on, an offset from the real clock that restarts keep; the real clock by default.
    void SetClock(time_t at) { m_ClockOffset = int64_t(at) - int64_t(time(nullptr)); }
    // The server's clock now.
    time_t Now() const { return time_t(int64_t(time(nullptr)) + m_ClockOffset); }
    // Appends test-only functions of the client gate (C2SGate.Name) to the copy's
    // scripts/c2srpc.lua.
    bool AddGate(const std::string& lua) const;

    // Starts zorsvr with the given arguments, separated by blanks ("" for none); withInput keeps
    // a pipe to its standard input, else it reads /dev/null.
    bool Start(const char* arg = "", bool withInput = true);
    bool SendLine(const std::string& line);
    void CloseInput();
    // Waits until file holds text; false on timeout.
    bool WaitForText(const std::string& file, const std::string& text, uint32_t ms = kWaitMs) const;
    // How often file holds text.
    size_t CountText(const std::string& file, const std::string& text) const;
    // Waits until file holds text at least n times; false on timeout.
    bool WaitForCount(const std::string& file, const std::string& text, size_t n,
                      uint32_t ms = kWaitMs) const;
    // Waits until the standard output holds text; false on timeout or once the server ended
    // without it.
    bool WaitForOutput(const std::string& text, uint32_t ms = kWaitMs);
    // What the server wrote of its start: the start-up log, then its standard error and output.
    std::string StartReport() const;
    // Waits for the started process to end; its exit status, or -1 on timeout.
    int WaitExit(uint32_t ms);
    pid_t Pid() const { return m_Pid; }
    SPaySimThread& PaySim() { return m_PaySim; }
    // After a start that failed because another process listened on the client gate's or the
    // war gate's port between its pick and the server's start, or the payment link did not come
    // up (its recharge port taken, or no answer to its bind): waits for the server to end, then
    // for the gate's port to come free again (its peers know that port: a restarted server comes
    // back where they look for it) or starts the payment stand-in again on new ports, and writes
    // the start-up file again. False for any other outcome.
    bool RetakePorts();
    // Starts the server until its standard output holds ready, again up to twice when another
    // process took one of its ports; false when it never does within ms a start.
    bool StartReady(const std::string& ready, uint32_t ms, const char* arg = "", bool withInput = true);
    // Makes a game database of the run's own, named prefix + the process id, from db/sql/ (its
    // global data and records are no other test's) and points the start-up settings at it; its
    // name, "" when it could not be made. DropOwnDatabase removes it.
    std::string MakeOwnDatabase(const std::string& prefix);
    // The process whose working directory is this directory (a daemon), 0 when none.
    pid_t FindByDir() const;
    // Waits until no process works in this directory and the last one seen there (or known, a
    // process the caller ended) has let go of its memory and sockets; false on timeout.
    bool WaitGone(uint32_t ms, pid_t known = 0) const;

private:
    // (Re)starts the payment stand-in on new free ports and points the settings at it.
    void StartPaySim();

    SPaySimThread m_PaySim;   // stopped after the server (declared before it ends)
    uint16_t m_PayPort = 0;   // the stand-in's request port
    zortest::STempDir m_Dir;  // the server's copy of the sample, removed after the server has gone
    int m_Port = 0;
    pid_t m_Pid = 0;
    int m_Input = -1;
    std::map<std::string, std::map<std::string, std::string>> m_Ini;
    int64_t m_ClockOffset = 0;
};

// Drops a database that MakeOwnDatabase made; nothing for "".
void DropOwnDatabase(const std::string& name);

}  // namespace e2e
