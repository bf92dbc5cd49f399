// The process entry: the choice between console and daemon mode, and the main thread's
// life around the server interface (start it, wait until it is to stop, shut it down).
// SIGTERM, SIGINT and SIGHUP stop the server in order, as the console's q does. A start-up
// that fails ends the process with a non-zero status, its failure lines on standard error;
// a daemon's parent waits for the child's start-up and exits with its outcome.
// Main thread only.
#pragma once

#include <cstdint>

using SMainProc = void (*)(uint32_t daemon);

extern SMainProc G_Main;

// The process's exit status: kExitStartupFailed once a start-up failed, else 0.
constexpr int kExitStartupFailed = 1;
int SGetExitStatus();

// 0 for a null main procedure; else stores it and runs SLinuxService. flags is not used.
int SMakeService(SMainProc mainProc, int argc, char** argv, uint32_t flags);
// "--help" (or "-h") as the first argument prints the usage and returns 0. "--pidfile FILE"
// anywhere makes the server write its process id to FILE while it runs.
// Daemon mode when the first argument begins with "-d": forks; the parent copies the child's
// start-up failure lines to its standard error and exits 0 once the child's gate is open, 1
// when its start-up failed. The child detaches, runs the main procedure with 1 and returns
// 1. Else runs it with 0 and returns 0. 0 when the fork fails.
int SLinuxService(int argc, char** argv);
// The command's usage text.
const char* SUsage();
// Runs the server through its interface. Console mode also ends when every runner has
// stopped on its own (a start-up that failed inside the cores).
void SGameMain(uint32_t daemon);

// Splits console input into lines and tells whether one asks to stop: only the first
// character of a line counts, q or Q. Bytes past 255 of a line are read and dropped.
class SConsoleLines {
public:
    static constexpr uint32_t kLineBuffer = 256;

    // Takes bytes as read; true when a complete line among them begins with q or Q.
    bool Feed(const char* data, uint32_t len);

private:
    char m_Line[kLineBuffer] = {};
    uint32_t m_Used = 0;
};

// Waits up to ms for console input (standard input) and feeds it to lines; true once a line
// begins with q. The end of the input is no stop: input turns false, and from then on the call
// only waits.
bool SConsoleStopLine(SConsoleLines& lines, bool& input, int ms);

// True once SIGTERM, SIGINT or SIGHUP arrived (after SInstallStopSignals).
bool SStopSignalled();
void SInstallStopSignals();
