// Child processes: start a program with its standard streams on given descriptors, wait
// for it with or without a time limit, kill it. Every function is safe from any thread.
#pragma once

#include <cstdint>

constexpr uint32_t kProcessWaitForever = 0xFFFFFFFF;
// Exit status of a child whose program could not be executed.
constexpr int32_t kProcessExecFailed = 127;
// Arguments SProcessCreate takes from a command line.
constexpr uint32_t kProcessMaxArgs = 10;

// Runs argv[0] (searched on the program path) with the null-terminated argument list argv.
// The child gets outFd as standard output and standard error and inFd as standard input,
// and closes closeFds[0] and closeFds[1] first when closeFds is given. The parent closes
// outFd and inFd. Returns the child's process id, or -1 when argv is empty or fork fails.
// No shell is involved: the arguments reach the program as they are. flags is not used.
int32_t SProcessCreate(const char* const* argv, int32_t outFd, int32_t inFd, const int32_t* closeFds,
                       uint32_t flags);
// As above from a command line split by SParseCommandLine into at most 10 arguments of at
// most 255 characters; a double-quoted section with spaces stays one argument, without its quotes.
int32_t SProcessCreate(const char* cmdLine, int32_t outFd, int32_t inFd, const int32_t* closeFds,
                       uint32_t flags);

// Waits for the child to end: without limit for kProcessWaitForever, otherwise polling for
// at most ms milliseconds (false when it is still running). exitCode, when given, becomes
// the exit status of a child that exited, -1 for one ended by a signal.
bool SProcessWait(int32_t pid, int32_t* exitCode, uint32_t ms);
// Sends the kill signal; false for an id that names no single child (-1, 0 or below).
bool SProcessKill(int32_t pid);
// Nothing to release.
void SProcessClose(int32_t pid);
inline int32_t SProcessGetID(int32_t pid) {
    return pid;
}
int32_t SProcessGetCurID();
// Ends the process with exit status code, flushing its standard streams on the way.
[[noreturn]] void SProcessExit(int32_t code);
