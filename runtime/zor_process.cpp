/*
 * Starts programs by fork and exec, and reaps or kills them by process id. The command-line form
 * splits its text and hands the list to the array form, which takes over outFd and inFd even when
 * it fails. A started child should be waited for, since a successful wait is what collects its
 * exit status.
 */
#include "runtime/zor_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "runtime/zor_cmdline.h"
#include "runtime/zor_thread.h"
#include "runtime/zor_time.h"

namespace {

void CloseFd(int32_t fd) {
    if (fd >= 0) close(fd);
}

}  // namespace

int32_t SProcessCreate(const char* const* argv, int32_t outFd, int32_t inFd, const int32_t* closeFds,
                       uint32_t) {
    if (argv == nullptr || argv[0] == nullptr || argv[0][0] == 0) {
        CloseFd(outFd);
        CloseFd(inFd);
        return -1;
    }
    pid_t pid = fork();
    if (pid == 0) {
        // Child: only async-signal-safe calls until exec.
        if (closeFds != nullptr) {
            // If these are the parent's pipe ends, a child that kept the write end of its own
            // input would never see end of file.
            CloseFd(closeFds[0]);
            CloseFd(closeFds[1]);
        }
        if (outFd >= 0) {
            dup2(outFd, STDOUT_FILENO);
            dup2(outFd, STDERR_FILENO);
        }
        if (inFd >= 0) dup2(inFd, STDIN_FILENO);
        // Descriptors 0 to 2 are left open here, as they may be the standard streams themselves.
        if (outFd > STDERR_FILENO) close(outFd);
        if (inFd > STDERR_FILENO && inFd != outFd) close(inFd);
        execvp(argv[0], const_cast<char* const*>(argv));
        // _exit skips the exit handlers and the buffered output that fork copied from the parent.
        _exit(kProcessExecFailed);
    }
    CloseFd(outFd);
    if (inFd != outFd) CloseFd(inFd);
    return pid > 0 ? static_cast<int32_t>(pid) : -1;
}

int32_t SProcessCreate(const char* cmdLine, int32_t outFd, int32_t inFd, const int32_t* closeFds,
                       uint32_t flags) {
    char storage[kProcessMaxArgs][ZOR_CMD_ARG_SIZE];
    // The extra zeroed slot keeps the list null-terminated with all 10 arguments used. A null or
    // empty cmdLine leaves args[0] null, which the array form refuses.
    const char* args[kProcessMaxArgs + 1] = {};
    uint32_t n = 0;
    for (const char* p = cmdLine; p != nullptr && *p != 0 && n < kProcessMaxArgs; ++n) {
        p = SParseCommandLine(p, storage[n]);
        args[n] = storage[n];
    }
    return SProcessCreate(args, outFd, inFd, closeFds, flags);
}

bool SProcessWait(int32_t pid, int32_t* exitCode, uint32_t ms) {
    if (pid <= 0) return false;
    int status = 0;
    pid_t r;
    if (ms == kProcessWaitForever) {
        do {
            r = waitpid(pid, &status, 0);
        } while (r < 0 && errno == EINTR);
    } else {
        uint32_t start = SGetMilliSecondes();
        for (;;) {
            r = waitpid(pid, &status, WNOHANG);
            if (r != 0 && !(r < 0 && errno == EINTR)) break;
            // Unsigned subtraction survives a wrap of the counter: from 0xFFFFFFF0 to 0x10 is 32
            // ms. The child is checked first, so ms 0 still polls once.
            if (SGetMilliSecondes() - start >= ms) return false;
            SThreadYield();
        }
    }
    if (r != pid) return false;
    if (exitCode != nullptr) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

bool SProcessKill(int32_t pid) {
    return pid > 0 && kill(pid, SIGKILL) == 0;
}

void SProcessClose(int32_t) {}

int32_t SProcessGetCurID() {
    return static_cast<int32_t>(getpid());
}

void SProcessExit(int32_t code) {
    exit(code);
}
