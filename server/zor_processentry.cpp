#include "server/zor_processentry.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "server/zor_serverinterface.h"
#include "server/zor_startuplog.h"

SMainProc G_Main = nullptr;

namespace {

constexpr int kPollMs = 100;
constexpr useconds_t kDaemonWaitUs = 10000;
// The daemon child's report descriptor: above the descriptors it closes.
constexpr int kReportFd = 20;

volatile sig_atomic_t g_StopSignal = 0;

void OnStopSignal(int) {
    g_StopSignal = 1;
}

// Descriptors 0 to 2 of a daemon: closed with the rest, then opened again on /dev/null so
// that no later file or socket takes them and receives the console output.
void DetachDescriptors() {
    for (int fd = 0; fd < 20; ++fd) close(fd);
    int null = open("/dev/null", O_RDWR);
    if (null < 0) return;
    while (null < 2) null = dup(null);
    if (null > 2) close(null);
}

// Console mode: waits for a stop line, a stop signal or the runners' own end.
void ConsoleWait(IServerInterface* server) {
    SConsoleLines lines;
    bool input = true;
    while (g_StopSignal == 0 && server->IsRunning()) {
        if (SConsoleStopLine(lines, input, kPollMs)) return;
    }
}

// Daemon mode: waits while a runner runs or until a stop signal, without spinning.
void DaemonWait(IServerInterface* server) {
    while (g_StopSignal == 0 && server->IsRunning()) usleep(kDaemonWaitUs);
}

}  // namespace

bool SConsoleStopLine(SConsoleLines& lines, bool& input, int ms) {
    if (!input) {
        poll(nullptr, 0, ms);
        return false;
    }
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, ms) <= 0) return false;
    char buffer[512];
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
        input = n < 0 && errno == EINTR;
        return false;
    }
    return lines.Feed(buffer, static_cast<uint32_t>(n));
}

bool SConsoleLines::Feed(const char* data, uint32_t len) {
    bool stop = false;
    for (uint32_t i = 0; i < len; ++i) {
        if (data[i] != '\n') {
            if (m_Used < kLineBuffer - 1) m_Line[m_Used++] = data[i];
            continue;
        }
        m_Line[m_Used] = '\0';
        if (m_Line[0] == 'q' || m_Line[0] == 'Q') stop = true;
        m_Used = 0;
    }
    return stop;
}

bool SStopSignalled() {
    return g_StopSignal != 0;
}

void SInstallStopSignals() {
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

int SGetExitStatus() {
    return SStartupFailed() ? kExitStartupFailed : 0;
}

namespace {

// The daemon's parent: copies what the child reports until the ready byte or the child's end
// and exits with the outcome.
[[noreturn]] void AwaitDaemonStartup(int report) {
    char buffer[512];
    bool ready = false;
    for (;;) {
        ssize_t n = read(report, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) ready = ready || buffer[i] == kStartupReadyByte;
        if (write(STDERR_FILENO, buffer, static_cast<size_t>(n) - (ready ? 1 : 0)) < 0) break;
        if (ready) break;
    }
    _exit(ready ? 0 : kExitStartupFailed);
}

}  // namespace

int SMakeService(SMainProc mainProc, int argc, char** argv, uint32_t) {
    if (mainProc == nullptr) return 0;
    G_Main = mainProc;
    return SLinuxService(argc, argv);
}

const char* SUsage() {
    return "usage: zorsvr [-d] [--pidfile FILE]\n"
           "       zorsvr --help\n"
           "Runs the game server in the current directory, which holds svrstartup.ini (or waits for\n"
           "the supervisor's start-up configuration), version.ini, paklist.txt, settings/ and scripts/.\n"
           "  (no -d)         on the console: a line beginning with q stops it\n"
           "  -d              as a daemon: the command returns 0 once the client gate is open, 1 with\n"
           "                  the cause on standard error when start-up failed\n"
           "  --pidfile FILE  writes the server's process id to FILE and removes it when it ends\n"
           "SIGTERM, SIGINT and SIGHUP stop it in order. Logs: svrstartup.log (start-up, shut-down,\n"
           "database links) and svrrunnig.log (the cores).\n";
}

namespace {

// The file named after --pidfile, or null.
const char* PidFileArg(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--pidfile") == 0) return argv[i + 1];
    }
    return nullptr;
}

// Runs the main procedure with the process id in the pid file while it runs; a pid file that
// cannot be written fails the start-up.
void RunMain(uint32_t daemon, const char* pidFile) {
    if (pidFile != nullptr) {
        // Readable by all, writable by the owner only, whatever the daemon's file-creation mask.
        const int fd = open(pidFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool written = fd >= 0 && dprintf(fd, "%d\n", int(getpid())) > 0;
        const int error = errno;
        if (fd >= 0) close(fd);
        if (!written) {
            const std::string cause =
                std::string("cannot write the pid file ") + pidFile + ": " + strerror(error);
            SWriteStartupFailure(cause.c_str());
            return;
        }
    }
    G_Main(daemon);
    if (pidFile != nullptr) std::remove(pidFile);
}

}  // namespace

int SLinuxService(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(SUsage(), stdout);
        return 0;
    }
    const char* pidFile = PidFileArg(argc, argv);
    bool daemon = argc > 1 && argv[1][0] == '-' && argv[1][1] == 'd';
    if (!daemon) {
        RunMain(0, pidFile);
        return 0;
    }
    int report[2];
    if (pipe(report) != 0) return 0;
    pid_t pid = fork();
    if (pid < 0) {
        close(report[0]);
        close(report[1]);
        return 0;
    }
    if (pid > 0) {
        close(report[1]);
        AwaitDaemonStartup(report[0]);
    }
    close(report[0]);
    int fd = fcntl(report[1], F_DUPFD_CLOEXEC, kReportFd);
    close(report[1]);
    DetachDescriptors();
    SSetStartupReportFd(fd);
    setsid();
    umask(0);
    RunMain(1, pidFile);
    return 1;
}

void SGameMain(uint32_t daemon) {
    IServerInterface* server = SCreateServerInterface();
    if (server == nullptr) return;
    SInstallStopSignals();
    if (server->Startup()) {
        if (daemon != 0) {
            DaemonWait(server);
        } else {
            ConsoleWait(server);
        }
        // The runners ended on their own before the gate opened: a start-up that failed in a core.
        if (!SServerReady() && !SStartupFailed() && g_StopSignal == 0 && !server->IsRunning()) {
            SWriteStartupFailure(
                "the server stopped before it opened its gate; see svrstartup.log and svrrunnig.log");
        }
    }
    server->Shutdown();
    server->Release();
}
