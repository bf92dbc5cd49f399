#include "zor_dbrelay.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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
    m_TurnAway = turnAway;
    m_Open = true;
    m_Threads.emplace_back([this] { Accept(); });
    return true;
}

void SDbRelay::Close() {
    m_Open = false;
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

void SDbRelay::Pump(int a, int b) {
    char buffer[16384];
    while (m_Open) {
        pollfd p[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
        if (poll(p, 2, 20) <= 0) continue;
        bool done = false;
        for (int i = 0; i < 2 && !done; ++i) {
            if (p[i].revents == 0) continue;
            ssize_t n = read(p[i].fd, buffer, sizeof buffer);
            done = n <= 0 || write(p[1 - i].fd, buffer, static_cast<size_t>(n)) != n;
        }
        if (done) break;
    }
    close(a);
    close(b);
}

}  // namespace e2e
