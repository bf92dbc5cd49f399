#include "runtime/zor_platform.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "runtime/zor_socket.h"
#include "runtime/zor_sysinfo.h"
#include "runtime/zor_time.h"

bool SPlatformInit() {
    SSockInit();
    STimeInit();
    SSysInfoInit();
    return true;
}

void SPlatformUninit() {
    SSockUninit();
}

namespace {

// Copies name whole into buf, or leaves buf empty when it does not fit.
bool CopyWhole(const char* name, char* buf, size_t len) {
    size_t n = strlen(name);
    if (n == 0 || n >= len) {
        buf[0] = 0;
        return false;
    }
    memcpy(buf, name, n + 1);
    return true;
}

}  // namespace

bool SGetUserName(char* buf, size_t len) {
    if (buf == nullptr || len == 0) return false;
    buf[0] = 0;
    // The record's text needs room of its own; the system's hint is only a starting size.
    long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> scratch(hint > 0 ? static_cast<size_t>(hint) : 1024);
    passwd record{};
    passwd* found = nullptr;
    int err;
    while ((err = getpwuid_r(geteuid(), &record, scratch.data(), scratch.size(), &found)) == ERANGE &&
           scratch.size() < (1u << 20))
        scratch.resize(scratch.size() * 2);
    return err == 0 && found != nullptr && CopyWhole(found->pw_name, buf, len);
}

bool SGetComputerName(char* buf, size_t len) {
    if (buf == nullptr || len == 0) return false;
    buf[0] = 0;
    utsname u{};
    return uname(&u) == 0 && CopyWhole(u.nodename, buf, len);
}
