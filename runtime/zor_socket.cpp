/*
 * Puts plain functions in front of the IPv4 socket calls, passing descriptors as integers and
 * keeping no state between calls. SSockBind and SSockConnect build their address through
 * FillAddress, while the two address queries share QueryAddress, which ends in the same text
 * writer as SSockIPToStr. Sends and receives pass MSG_DONTWAIT, so they return at once even on a
 * blocking descriptor; SSockConnect waits for its connection. Failures come back as return values,
 * and SSockConnect takes care that errno still tells the cause.
 */
#include "runtime/zor_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

bool SetIntOption(int32_t fd, int level, int name, int value = 1) {
    return setsockopt(fd, level, name, &value, sizeof(value)) == 0;
}

// An empty ip means every local address, which suits a bind but not a connect, so SSockConnect
// rejects it before calling.
bool FillAddress(sockaddr_in& addr, const char* ip, uint16_t port) {
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (ip == nullptr || *ip == '\0') {
        addr.sin_addr.s_addr = htonl(INADDR_ANY);
        return true;
    }
    // inet_pton gives 0 for malformed text and -1 for an unknown family, so only 1 counts as
    // success.
    return inet_pton(AF_INET, ip, &addr.sin_addr) == 1;
}

// Writes the dotted form of addr, cut to len - 1 characters.
bool AddressText(const in_addr& addr, char* buf, size_t len) {
    if (buf == nullptr || len == 0) return false;
    char text[INET_ADDRSTRLEN];
    if (inet_ntop(AF_INET, &addr, text, sizeof(text)) == nullptr) return false;
    size_t n = std::strlen(text);
    if (n > len - 1) n = len - 1;
    std::memcpy(buf, text, n);
    buf[n] = '\0';
    return true;
}

// Writes the dotted form of addr, cut to len - 1 characters, and its port.
bool DescribeAddress(const sockaddr_in& addr, char* buf, size_t len, uint16_t& port) {
    if (addr.sin_family != AF_INET || !AddressText(addr.sin_addr, buf, len)) return false;
    port = ntohs(addr.sin_port);
    return true;
}

// Whether fd is connected to itself: on one host, a connect to a port of the kernel's ephemeral
// range that nothing listens on may be handed that very port as its own, and the two ends meet
// (a simultaneous open). Nothing is there then.
bool ConnectedToItself(int32_t fd) {
    sockaddr_in mine, peer;
    socklen_t mineSize = sizeof(mine), peerSize = sizeof(peer);
    // If either name cannot be read the answer is false, and SSockConnect keeps the socket.
    return getsockname(fd, reinterpret_cast<sockaddr*>(&mine), &mineSize) == 0 &&
           getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) == 0 &&
           mine.sin_port == peer.sin_port && mine.sin_addr.s_addr == peer.sin_addr.s_addr;
}

// The query is getpeername or getsockname, which share one signature. The family check in
// DescribeAddress rejects a socket that is not IPv4, whose address would not have the sockaddr_in
// layout.
template <typename Query>
bool QueryAddress(int32_t fd, char* buf, size_t len, uint16_t& port, Query query) {
    sockaddr_in addr;
    socklen_t size = sizeof(addr);
    if (query(fd, reinterpret_cast<sockaddr*>(&addr), &size) != 0) return false;
    return DescribeAddress(addr, buf, len, port);
}

}  // namespace

bool SSockInit() {
    return true;
}

void SSockUninit() {}

int32_t SSockCreate(bool stream) {
    return socket(AF_INET, stream ? SOCK_STREAM : SOCK_DGRAM, stream ? IPPROTO_TCP : IPPROTO_UDP);
}

bool SSockBind(int32_t fd, uint16_t port, const char* ip) {
    sockaddr_in addr;
    if (!FillAddress(addr, ip, port)) return false;
    return bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0;
}

bool SSockListen(int32_t fd, uint32_t backlog) {
    // Clamped before the cast: a larger count would turn into a negative int.
    return listen(fd, static_cast<int>(std::min<uint32_t>(backlog, INT32_MAX))) == 0;
}

int32_t SSockAccept(int32_t fd) {
    // On Linux the new descriptor does not inherit O_NONBLOCK from the listening one; it has to be
    // set again with SSockNoBlocking.
    return accept(fd, nullptr, nullptr);
}

int32_t SSockConnect(const char* ip, uint16_t port) {
    sockaddr_in addr;
    if (ip == nullptr || *ip == '\0' || !FillAddress(addr, ip, port)) return -1;
    int32_t fd = SSockCreate(true);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
        // The caller may tell why: the connect's error outlives the close.
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    // A socket met by itself has no peer: refused, as the peer's port is closed. It is reset, so
    // that no TIME_WAIT of it holds the port.
    if (ConnectedToItself(fd)) {
        const linger reset{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
        close(fd);
        // Set after the close, which may change errno itself.
        errno = ECONNREFUSED;
        return -1;
    }
    return fd;
}

int64_t SSockRecv(int32_t fd, void* buf, size_t n) {
    // With nothing queued this gives -1 and EAGAIN, which keeps an idle connection distinct from
    // the 0 of an ended stream.
    return recv(fd, buf, n, MSG_DONTWAIT);
}

int64_t SSockSend(int32_t fd, const void* buf, size_t n) {
    // May accept fewer than n bytes when the send buffer is nearly full; the caller has to send
    // the rest later.
    return send(fd, buf, n, MSG_DONTWAIT | MSG_NOSIGNAL);
}

void SSockClose(int32_t fd) {
    if (fd >= 0) close(fd);
}

bool SSockNoBlocking(int32_t fd) {
    // The present flags are read first, so that setting O_NONBLOCK keeps the others.
    int flags = fcntl(fd, F_GETFL, 0);
    return flags != -1 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool SSockNoDelay(int32_t fd) {
    return SetIntOption(fd, IPPROTO_TCP, TCP_NODELAY);
}

bool SSockReuseAddr(int32_t fd) {
    return SetIntOption(fd, SOL_SOCKET, SO_REUSEADDR);
}

bool SSockBuffMax(int32_t fd, uint32_t bytes) {
    int value = static_cast<int>(std::min<uint32_t>(bytes, INT32_MAX));
    // The receive buffer is left as it was when setting the send buffer fails.
    return SetIntOption(fd, SOL_SOCKET, SO_SNDBUF, value) && SetIntOption(fd, SOL_SOCKET, SO_RCVBUF, value);
}

bool SSockCork(int32_t fd, bool on) {
    return SetIntOption(fd, IPPROTO_TCP, TCP_CORK, on ? 1 : 0);
}

bool SSockKeepAlive(int32_t fd, bool on) {
    return SetIntOption(fd, SOL_SOCKET, SO_KEEPALIVE, on ? 1 : 0);
}

bool SSockLiner(int32_t fd, bool on, uint16_t seconds) {
    // With on and 0 seconds, closing a TCP socket drops unsent data and resets the connection
    // instead of waiting.
    linger value{};
    value.l_onoff = on ? 1 : 0;
    value.l_linger = on ? seconds : 0;
    return setsockopt(fd, SOL_SOCKET, SO_LINGER, &value, sizeof(value)) == 0;
}

bool SSockIsClosed(int32_t fd) {
    if (fd < 0) return true;
    char byte;
    // MSG_PEEK leaves the byte queued for the next SSockRecv. Pending data counts as open even if
    // the peer has already finished sending, so the end shows only once that data has been read.
    ssize_t n = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) return false;
    // 0 is the peer's orderly end. EAGAIN means open but idle, and EINTR decides nothing, so both
    // count as open; other errors count as closed.
    return n == 0 || !(errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
}

int64_t SSockRecvFrom(int32_t fd, void* buf, size_t n, uint32_t* ip, uint16_t* port) {
    sockaddr_in from{};
    socklen_t size = sizeof(from);
    ssize_t got = recvfrom(fd, buf, n, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &size);
    // On failure ip and port keep their former values. An empty datagram gives 0 and still has a
    // sender, hence >= rather than >.
    if (got >= 0) {
        if (ip != nullptr) *ip = from.sin_addr.s_addr;
        if (port != nullptr) *port = ntohs(from.sin_port);
    }
    return got;
}

int64_t SSockSendTo(int32_t fd, const void* buf, size_t n, uint32_t ip, uint16_t port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    // Stored without conversion because ip is already in network order: an address from
    // SSockRecvFrom can be passed straight back, while the port needs htons.
    to.sin_addr.s_addr = ip;
    to.sin_port = htons(port);
    return sendto(fd, buf, n, MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to),
                  sizeof(to));
}

bool SSockGetPeerInfo(int32_t fd, char* buf, size_t len, uint16_t& port) {
    return QueryAddress(fd, buf, len, port, getpeername);
}

bool SSockGetInfo(int32_t fd, char* buf, size_t len, uint16_t& port) {
    return QueryAddress(fd, buf, len, port, getsockname);
}

uint32_t SSockStrToIP(const char* text) {
    in_addr addr;
    if (text == nullptr || inet_pton(AF_INET, text, &addr) != 1) return 0xFFFFFFFFu;
    return addr.s_addr;
}

// Stops at the NUL, so blank text yields a pointer to its terminator. Text must not be null.
const char* SSkipSpace(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    return text;
}

bool SSockIPToStr(uint32_t ip, char* buf, size_t len) {
    in_addr addr{};
    addr.s_addr = ip;
    return AddressText(addr, buf, len);
}

uint32_t SSockGetIPByName(const char* name) {
    if (name == nullptr || *name == '\0') return 0xFFFFFFFFu;
    addrinfo hints{};
    // Limiting the answer to IPv4 is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) return 0xFFFFFFFFu;
    // The address lies inside the resolver's list, so it is copied out before the list is freed.
    uint32_t ip = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return ip;
}
