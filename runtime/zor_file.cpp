#include "runtime/zor_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int32_t SFileOpen(const char* path, uint32_t mode) {
    if (path == nullptr) return -1;
    int flags = O_RDONLY;
    if (mode & ZOR_FILE_WRITE) {
        flags = O_RDWR;
        if (mode & ZOR_FILE_TRUNCATE) flags |= O_TRUNC;
    }
    return open(path, flags);
}

int32_t SFileCreate(const char* path, uint32_t mode) {
    if (path == nullptr) return -1;
    int flags = O_RDWR | O_CREAT | ((mode & ZOR_FILE_TRUNCATE) ? O_TRUNC : O_EXCL);
    return open(path, flags, (mode & ZOR_FILE_EXEC) ? 0775 : 0664);
}

bool SFileClose(int32_t fd) {
    return fd >= 0 && close(fd) == 0;
}

bool SFileRead(int32_t fd, void* buf, uint32_t n, uint32_t* got) {
    if (got) *got = 0;
    if (fd < 0 || buf == nullptr || got == nullptr) return false;
    ssize_t r;
    do {
        r = read(fd, buf, n);
    } while (r < 0 && errno == EINTR);
    if (r <= 0) return false;
    *got = static_cast<uint32_t>(r);
    return true;
}

bool SFileWrite(int32_t fd, const void* buf, uint32_t n, uint32_t* put) {
    if (put) *put = 0;
    if (fd < 0 || buf == nullptr || put == nullptr) return false;
    ssize_t r;
    do {
        r = write(fd, buf, n);
    } while (r < 0 && errno == EINTR);
    if (r <= 0) return false;
    *put = static_cast<uint32_t>(r);
    return true;
}

bool SFileWriteAll(int32_t fd, const void* buf, uint32_t n) {
    const char* p = static_cast<const char*>(buf);
    while (n > 0) {
        uint32_t put = 0;
        if (!SFileWrite(fd, p, n, &put)) return false;
        p += put;
        n -= put;
    }
    return true;
}

int64_t SFileSeek(int32_t fd, int whence, int64_t offset) {
    if (fd < 0) return -1;
    return lseek(fd, offset, whence);
}

int64_t SFileGetPosition(int32_t fd) {
    return SFileSeek(fd, SEEK_CUR, 0);
}

int64_t SFileGetFileLength(int32_t fd) {
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return -1;
    return st.st_size;
}

int64_t SFileGetFileLength(const char* path) {
    struct stat st;
    if (path == nullptr || stat(path, &st) != 0) return -1;
    return st.st_size;
}

bool SFileIsEOF(int32_t fd) {
    int64_t pos = SFileGetPosition(fd);
    int64_t size = SFileGetFileLength(fd);
    return pos < 0 || size < 0 || pos >= size;
}

bool SFileGetFileTimeInformation(int32_t fd, time_t* accessed, time_t* modified) {
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return false;
    if (accessed) *accessed = st.st_atime;
    if (modified) *modified = st.st_mtime;
    return true;
}

bool SFileChmodAll(const char* path) {
    return path != nullptr && fchmodat(AT_FDCWD, path, 0754, AT_SYMLINK_NOFOLLOW) == 0;
}

int32_t SGetStdHandle(uint32_t kind) {
    switch (kind) {
        case ZOR_STD_INPUT:
            return STDIN_FILENO;
        case ZOR_STD_OUTPUT:
            return STDOUT_FILENO;
        case ZOR_STD_ERROR:
            return STDERR_FILENO;
        default:
            return -1;
    }
}

bool SDupHandle(int32_t fd, int32_t* newFd) {
    if (fd < 0 || newFd == nullptr) return false;
    int32_t got = *newFd == -1 ? dup(fd) : (*newFd >= 0 ? dup2(fd, *newFd) : -1);
    if (got < 0) return false;
    *newFd = got;
    return true;
}

bool SHandleNoInhirt(int32_t fd) {
    if (fd < 0) return false;
    int flags = fcntl(fd, F_GETFD);
    return flags >= 0 && fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == 0;
}
