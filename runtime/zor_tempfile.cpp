#include "runtime/zor_tempfile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/zor_strutil.h"

namespace {

constexpr char kTempDir[] = "/tmp/zor/";

// Makes the directory when missing and accepts it only when nobody else can plant files in it.
bool EnsureTempDir() {
    if (mkdir(kTempDir, 0700) != 0 && errno != EEXIST) return false;
    return SDirIsPrivate(kTempDir);
}

void Clear(char* buf, size_t size) {
    if (buf != nullptr && size > 0) buf[0] = '\0';
}

}  // namespace

bool SDirIsPrivate(const char* path) {
    if (path == nullptr) return false;
    // A trailing slash would make lstat follow a link; check the name itself.
    std::string name(path);
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    struct stat st;
    if (lstat(name.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool SStrGetTempPath(char* buf, size_t size) {
    if (buf == nullptr) return false;
    if (size < ZOR_TEMP_PATH_SIZE || !EnsureTempDir()) {
        Clear(buf, size);
        return false;
    }
    memcpy(buf, kTempDir, sizeof(kTempDir));
    return true;
}

bool SStrGetTempFile(char* buf, size_t size, const char* prefix, uint32_t n) {
    if (buf == nullptr || size == 0) return false;
    if (prefix == nullptr) prefix = "";
    if (!EnsureTempDir()) {
        Clear(buf, size);
        return false;
    }
    int len = snprintf(buf, size, "%s%s%8.8x.tmp", kTempDir, prefix, n);
    if (len < 0 || static_cast<size_t>(len) >= size) {
        Clear(buf, size);
        return false;
    }
    SStrFormatPath(buf);
    return true;
}

int32_t SFileCreateTemp(char* buf, size_t size, const char* prefix) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        uint32_t n = 0;
        if (getrandom(&n, sizeof(n), 0) != static_cast<ssize_t>(sizeof(n))) break;
        if (!SStrGetTempFile(buf, size, prefix, n)) return -1;
        int fd = open(buf, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    Clear(buf, size);
    return -1;
}
