// A child process that takes something shared (attaches a segment, opens a stream) and holds it
// until released: what another process sees while a second process holds it. Header-only test
// support; the child does nothing but the taking and the wait.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace zortest {

class SChildHold {
public:
    // Forks; the child runs take and then waits. True from Taken once take returned true.
    explicit SChildHold(const std::function<bool()>& take) {
        int done[2], release[2];
        if (pipe(done) != 0) return;
        if (pipe(release) != 0) {
            close(done[0]);
            close(done[1]);
            return;
        }
        m_Pid = fork();
        if (m_Pid == 0) {
            close(done[0]);
            close(release[1]);
            const char taken = take() ? 1 : 0;
            if (write(done[1], &taken, 1) != 1) _exit(1);
            char c;
            while (read(release[0], &c, 1) > 0) {
            }
            _exit(0);  // what it took ends with it
        }
        close(done[1]);
        close(release[0]);
        m_Release = release[1];
        char taken = 0;
        m_Taken = m_Pid > 0 && read(done[0], &taken, 1) == 1 && taken == 1;
        close(done[0]);
    }
    ~SChildHold() { Release(); }
    SChildHold(const SChildHold&) = delete;
    SChildHold& operator=(const SChildHold&) = delete;

    bool Taken() const { return m_Taken; }
    pid_t Pid() const { return m_Pid; }
    // Lets the child end and waits until it has.
    void Release() {
        if (m_Release >= 0) close(m_Release);
        m_Release = -1;
        if (m_Pid > 0) waitpid(m_Pid, nullptr, 0);
        m_Pid = 0;
    }

private:
    pid_t m_Pid = 0;
    int m_Release = -1;
    bool m_Taken = false;
};

}  // namespace zortest
