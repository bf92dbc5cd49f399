#include "runtime/zor_fileloader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace {

// Files of 4 GiB or more are refused: sizes are 32-bit in every reader of these files.
constexpr uint64_t kMaxFileSize = 0xFFFFFFFFull;

std::atomic<SFileLoader> g_Loader{nullptr};

std::string DiskPath(const char* path) {
    std::string p(path);
    for (char& c : p) {
        if (c == '\\') c = '/';
    }
    return p;
}

// mkdir -p of every folder above the file; false when one cannot be made.
bool MakeParentDirs(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string dir = path.substr(0, slash);
        if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool LoadDiskFile(const char* path, std::string& out) {
    int fd = open(DiskPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= kMaxFileSize;
    if (ok) {
        out.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < out.size()) {
            ssize_t n = read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ok = done == out.size();
    }
    close(fd);
    if (!ok) out.clear();
    return ok;
}

}  // namespace

void SSetFileLoader(SFileLoader loader) {
    g_Loader.store(loader, std::memory_order_release);
}

bool SLoadWholeFile(const char* path, std::string& out) {
    if (path == nullptr) return false;
    SFileLoader loader = g_Loader.load(std::memory_order_acquire);
    if (loader == nullptr) loader = LoadDiskFile;
    out.clear();
    if (loader(path, out) && out.size() <= kMaxFileSize) return true;
    out.clear();
    return false;
}

bool SSaveWholeFile(const char* path, const char* data, size_t size) {
    if (path == nullptr || (data == nullptr && size != 0)) return false;
    std::string p = DiskPath(path);
    if (!MakeParentDirs(p)) return false;
    int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return close(fd) == 0 && done == size;
}
