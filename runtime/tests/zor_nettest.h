// Helpers of the network tests: free loopback ports, the open-file limit, and
// small blocking test peers with time limits so that no test can hang.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace zortest {

inline constexpr const char* kLoopback = "127.0.0.1";

// The kernel's ephemeral port range: the local ports it hands to outgoing connections.
struct SPortRange {
    uint32_t low = 32768, high = 60999;  // Linux's default
};

// The range of ip_local_port_range's text ("low high"); the default when it does not read.
inline SPortRange ParsePortRange(const char* text) {
    SPortRange r;
    unsigned low = 0, high = 0;
    if (text != nullptr && std::sscanf(text, "%u %u", &low, &high) == 2 && low <= high && high <= 65535) {
        r.low = low;
        r.high = high;
    }
    return r;
}

inline SPortRange ReadEphemeralRange() {
    char text[64] = {};
    if (FILE* f = std::fopen("/proc/sys/net/ipv4/ip_local_port_range", "r")) {
        if (std::fgets(text, sizeof text, f) == nullptr) text[0] = '\0';
        std::fclose(f);
    }
    return ParsePortRange(text);
}

// A port on 127.0.0.1 that was free a moment ago, the one picker of every test, benchmark and
// stand-in; 0 when none is. It lies outside the kernel's ephemeral range, so that no outgoing
// connection on the machine (a link reconnecting to the port while its server is down, a
// parallel test's database client) is ever handed it, and a server stopped and started again
// finds it free once its last run has let go. The start is random per process, so that
// parallel tests seldom try the same ports. Safe from any thread.
inline uint16_t PickFreePort() {
    constexpr uint32_t kFloor = 20000;  // the ports below are left to the machine's services
    static std::atomic<uint32_t> next{
        static_cast<uint32_t>(getpid()) * 7919u +
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    const SPortRange range = ReadEphemeralRange();
    const uint32_t below = range.low > kFloor ? range.low - kFloor : 0;
    const uint32_t count = below + (65535 - range.high);
    for (uint32_t tries = 0; tries < count; ++tries) {
        const uint32_t at = next++ % count;
        const uint16_t port = static_cast<uint16_t>(at < below ? kFloor + at : range.high + 1 + (at - below));
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(port);
        const bool free = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
        if (fd >= 0) close(fd);
        if (free) return port;
    }
    return 0;
}

// Raises the soft open-file limit to at least want when the hard limit allows; never lowers it.
inline bool EnsureFileLimit(rlim_t want) {
    rlimit lim{};
    if (getrlimit(RLIMIT_NOFILE, &lim) != 0) return false;
    if (lim.rlim_cur >= want) return true;
    if (lim.rlim_max != RLIM_INFINITY && lim.rlim_max < want) return false;
    lim.rlim_cur = want;
    return setrlimit(RLIMIT_NOFILE, &lim) == 0;
}

// Polls cond every millisecond until it holds or limit passes.
template <typename Cond>
bool WaitFor(Cond cond, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A blocking client socket on 127.0.0.1:port whose reads give up after the time limit.
inline int ConnectLoopback(uint16_t port, int timeoutMs = 10000) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        close(fd);
        return -1;
    }
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    return fd;
}

inline bool WriteAll(int fd, const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (n > 0) {
        ssize_t put = send(fd, p, n, MSG_NOSIGNAL);
        if (put <= 0) return false;
        p += put;
        n -= static_cast<size_t>(put);
    }
    return true;
}

inline bool ReadAll(int fd, void* data, size_t n) {
    auto* p = static_cast<uint8_t*>(data);
    while (n > 0) {
        ssize_t got = recv(fd, p, n, 0);
        if (got <= 0) return false;
        p += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

// One frame on the wire: 32-bit little-endian body length, then the body.
inline std::vector<uint8_t> Frame(const std::vector<uint8_t>& body) {
    uint32_t n = static_cast<uint32_t>(body.size());
    std::vector<uint8_t> out;
    out.reserve(4 + body.size());
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(n >> shift));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline bool ReadFrame(int fd, std::vector<uint8_t>& body) {
    uint32_t n = 0;
    if (!ReadAll(fd, &n, 4)) return false;
    body.resize(n);
    return n == 0 || ReadAll(fd, body.data(), n);
}

// True when the peer ended the connection (end of stream or reset) within the socket's read limit.
inline bool SeesClose(int fd) {
    uint8_t byte;
    for (;;) {
        ssize_t got = recv(fd, &byte, 1, 0);
        if (got == 0) return true;
        if (got < 0) return errno == ECONNRESET;
    }
}

// Closes with a reset instead of an orderly end of stream.
inline void CloseWithReset(int fd) {
    linger lg{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &lg, sizeof(lg));
    close(fd);
}

}  // namespace zortest
