/*
 * Wraps the POSIX pipe calls and folds their results into one success flag and a byte count. A
 * transfer may be partial, so the caller has to compare the count with what it asked for.
 */
#include "runtime/zor_pipe.h"

#include <unistd.h>

#include <cerrno>

namespace {

bool Moved(ssize_t r, uint32_t* count) {
    if (count != nullptr) *count = r > 0 ? static_cast<uint32_t>(r) : 0;
    return r > 0;
}

}  // namespace

bool SPipeCreate(SPIPEHANDLE& h) {
    h.readFd = h.writeFd = -1;
    int fds[2];
    if (pipe(fds) != 0) return false;
    h.readFd = fds[0];
    h.writeFd = fds[1];
    return true;
}

bool SPipeRead(SPIPEHANDLE& h, void* buf, uint32_t n, uint32_t* got) {
    if (h.readFd < 0 || buf == nullptr || n == 0) return Moved(0, got);
    ssize_t r;
    // A signal that arrives before any byte moved makes the call fail with EINTR; that is
    // repeated, not reported.
    do {
        r = read(h.readFd, buf, n);
    } while (r < 0 && errno == EINTR);
    return Moved(r, got);
}

bool SPipeWrite(SPIPEHANDLE& h, const void* buf, uint32_t n, uint32_t* put) {
    if (h.writeFd < 0 || buf == nullptr || n == 0) return Moved(0, put);
    ssize_t r;
    do {
        r = write(h.writeFd, buf, n);
    } while (r < 0 && errno == EINTR);
    return Moved(r, put);
}

void SPipeClose(SPIPEHANDLE& h) {
    if (h.readFd >= 0) close(h.readFd);
    if (h.writeFd >= 0) close(h.writeFd);
    h.readFd = h.writeFd = -1;
}
