/*
 * Relays loopback TCP links from a listening port to a target port. Accept dials the target for
 * each new client and hands both sockets to Pump, which copies bytes both ways until a side ends
 * or Forward catches a packet; Hold then takes over the database socket. The loops share atomic
 * flags and wait in polls of at most 20 ms, so that an idle link soon sees m_Open cleared.
 */
#include "zor_dbrelay.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string_view>

namespace e2e {

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

int ListenOn(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    // Lets the port be bound again while connections of the previous listening linger in
    // TIME_WAIT, as when TurnAway follows Open.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr = Loopback(port);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 64) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int Dial(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = Loopback(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool SDbRelay::Open() {
    return Listen(false);
}

bool SDbRelay::TurnAway() {
    return Listen(true);
}

bool SDbRelay::Listen(bool turnAway) {
    Close();
    m_Listen = ListenOn(m_Port);
    if (m_Listen < 0) return false;
    // Set before the thread starts, so the first accepted link already meets the right mode.
    m_TurnAway = turnAway;
    m_Open = true;
    m_Threads.emplace_back([this] { Accept(); });
    return true;
}

void SDbRelay::Close() {
    m_Open = false;
    // Joined before m_Listen is closed, since Accept still polls it. Accept joins its link threads
    // before returning, so this waits for them too.
    for (std::thread& t : m_Threads) t.join();
    m_Threads.clear();
    if (m_Listen >= 0) close(m_Listen);
    m_Listen = -1;
}

void SDbRelay::Accept() {
    std::vector<std::thread> links;
    while (m_Open) {
        pollfd p{m_Listen, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        int client = accept(m_Listen, nullptr, nullptr);
        if (client < 0) continue;
        if (m_TurnAway) {
            close(client);
            ++m_Turned;
            continue;
        }
        int server = Dial(m_Target);
        if (server < 0) {
            close(client);
            continue;
        }
        links.emplace_back([this, client, server] { Pump(client, server); });
    }
    for (std::thread& t : links) t.join();
}

void SDbRelay::Catch(const std::string& text) {
    m_CatchText = text;
    m_Catching = true;
}

// The server's side is relayed a whole packet of the client protocol at a time (a three-byte
// length and a sequence byte before each body; the server's links are neither compressed nor
// encrypted), so that a caught call is held whole; the database's side is relayed as it comes.
void SDbRelay::Pump(int a, int b) {
    char buffer[16384];
    std::string pending, held;
    while (m_Open) {
        pollfd p[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
        if (poll(p, 2, 20) <= 0) continue;
        bool done = false;
        // A hangup or error counts as well as data: the read then gives 0 or -1 and ends the link.
        if (p[0].revents != 0) {
            ssize_t n = read(a, buffer, sizeof buffer);
            pending.append(buffer, n > 0 ? size_t(n) : 0);
            done = n <= 0 || !Forward(pending, b, held);
        }
        if (!done && p[1].revents != 0) {
            ssize_t n = read(b, buffer, sizeof buffer);
            done = n <= 0 || write(a, buffer, static_cast<size_t>(n)) != n;
        }
        if (done) break;
        if (held.empty()) continue;
        ++m_Caught;
        close(a);
        // Hold closes b itself, so the closes below must be skipped: a second close could hit a
        // descriptor another thread has just been given.
        Hold(b, held);
        return;
    }
    close(a);
    close(b);
}

bool SDbRelay::Forward(std::string& pending, int fd, std::string& held) {
    constexpr size_t kHead = 4;
    size_t at = 0;
    while (pending.size() - at >= kHead) {
        const auto byte = [&](size_t i) { return size_t(uint8_t(pending[at + i])); };
        // The length is little-endian and leaves out the header: bytes 05 01 00 give 261, so 265
        // with the header. Without the uint8_t cast, bytes from 0x80 up could turn negative.
        const size_t whole = kHead + (byte(0) | byte(1) << 8 | byte(2) << 16);
        if (pending.size() - at < whole) break;
        const std::string_view packet(pending.data() + at, whole);
        // The flag is tested first: seeing it set guarantees that the text is complete.
        if (m_Catching && packet.find(m_CatchText) != std::string_view::npos) {
            held.assign(packet);
            at += whole;
            break;
        }
        if (write(fd, packet.data(), whole) != ssize_t(whole)) return false;
        at += whole;
    }
    pending.erase(0, at);
    return true;
}

void SDbRelay::Hold(int fd, const std::string& held) {
    char buffer[16384];
    bool sent = false;
    while (m_Open) {
        if (!sent && m_Deliver) {
            if (write(fd, held.data(), held.size()) != ssize_t(held.size())) break;
            sent = true;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        // Before Deliver the idle link has nothing to say; after it, the first bytes are the answer.
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // Bytes read before the held packet was sent are dropped uncounted, and the wait goes on.
        if (n > 0 && sent) ++m_Delivered;
        if (n <= 0 || sent) break;
    }
    close(fd);
}

}  // namespace e2e
