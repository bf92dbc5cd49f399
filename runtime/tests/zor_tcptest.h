// Fixtures of the TCP server tests: a server started on a free loopback port, an echo
// owner that plays the core (takes connections, reads packets from each receive ring and
// writes them back through the send ring), and a poll-driven crowd of echo clients that
// check every echoed packet.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "runtime/zor_tcpserver.h"
#include "runtime/zor_thread.h"
#include "zor_nettest.h"

namespace zortest {

inline constexpr uint32_t kMaxPak = 8192;

// Starts server on a free 127.0.0.1 port (a few tries, as a picked port can be taken meanwhile).
inline uint16_t StartOnFreePort(IServer* server, uint32_t slots, uint32_t threads, uint32_t ringSize = 65536,
                                uint32_t maxPak = kMaxPak) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        uint16_t port = PickFreePort();
        if (server->Start(port, slots, ringSize, ringSize, maxPak, threads, kLoopback)) return port;
    }
    return 0;
}

struct ServerDeleter {
    void operator()(IServer* s) const {
        s->Close();
        s->Release();
    }
};
using ServerPtr = std::unique_ptr<IServer, ServerDeleter>;

// Waits up to the limit for the server's next new connection.
inline IConnection* TakeConnection(IServer* server) {
    IConnection* c = nullptr;
    WaitFor([&] { return (c = server->GetNewConnection()) != nullptr; });
    return c;
}

// The core of the echo tests: one thread that takes every new connection and echoes each
// packet back whole; a connection that is no longer connected is shut down.
class EchoOwner {
public:
    EchoOwner(IServer* server, uint32_t maxPak) : m_server(server), m_maxPak(maxPak) {
        m_thread = std::thread([this] { Run(); });
    }
    ~EchoOwner() {
        m_stop.store(true);
        m_thread.join();
    }
    size_t Taken() const { return m_taken.load(); }
    size_t Closed() const { return m_closed.load(); }

private:
    struct Link {
        IConnection* cnn;
        std::vector<uint8_t> stash;  // a reply the send ring had no room for yet
        size_t done = 0;
    };

    void Run() {
        std::vector<Link> links;
        while (!m_stop.load()) {
            while (IConnection* c = m_server->GetNewConnection()) {
                links.push_back(Link{c, {}, 0});
                m_taken.fetch_add(1);
            }
            for (size_t k = 0; k < links.size();) {
                if (!links[k].cnn->IsConnected()) {
                    links[k].cnn->Shutdown();
                    links[k] = std::move(links.back());
                    links.pop_back();
                    m_closed.fetch_add(1);
                    continue;
                }
                Echo(links[k]);
                ++k;
            }
            SThreadYield();
        }
    }

    void Echo(Link& l) {
        uint32_t len = 0;
        while (Flush(l)) {
            const uint8_t* body = l.cnn->RecvPak(len);
            if (body == nullptr) return;
            if (len + 4 <= m_maxPak && l.cnn->SendPak(body, len)) continue;
            // Too large for SendPak or no room now: keep the frame and write it raw.
            l.stash = Frame(std::vector<uint8_t>(body, body + len));
            l.done = 0;
        }
    }

    // Writes the stash in pieces of at most the largest packet; true once nothing is left.
    bool Flush(Link& l) {
        while (l.done < l.stash.size()) {
            uint32_t n = static_cast<uint32_t>(std::min<size_t>(l.stash.size() - l.done, m_maxPak));
            if (!l.cnn->Send(l.stash.data() + l.done, n)) return false;
            l.done += n;
        }
        l.stash.clear();
        l.done = 0;
        return true;
    }

    IServer* m_server;
    uint32_t m_maxPak;
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_taken{0};
    std::atomic<size_t> m_closed{0};
    std::thread m_thread;
};

// Echo clients: each sends its own scripted packets (sizes from empty to the largest,
// some written one byte per pass) and checks that every non-empty packet comes back
// whole and in order (the reader skips empty packets, so they are not echoed).
class EchoCrowd {
public:
    EchoCrowd(uint32_t packets, uint32_t maxPak) : m_packets(packets), m_maxPak(maxPak) {}

    uint32_t Size(uint32_t peer, uint32_t i) const {
        if (i % 97 == 5) return m_maxPak;
        if (i % 50 == 3) return 0;
        if (i % 31 == 7) return 1000 + peer % 2000;
        return (peer * 13 + i * 29) % 200 + 1;
    }
    static uint8_t Byte(uint32_t peer, uint32_t i, uint32_t j) {
        return static_cast<uint8_t>(peer * 31 + i * 7 + j);
    }
    static bool ByteByByte(uint32_t i) { return i % 125 == 9; }

    // Bytes on the wire of all packets of the first peers, or of the non-empty ones only.
    uint64_t WireBytes(uint32_t peers, bool nonEmptyOnly) const {
        uint64_t total = 0;
        for (uint32_t p = 0; p < peers; ++p)
            for (uint32_t i = 0; i < m_packets; ++i)
                if (!nonEmptyOnly || Size(p, i) != 0) total += 4 + Size(p, i);
        return total;
    }

    bool Connect(uint16_t port, uint32_t count) {
        for (uint32_t p = 0; p < count; ++p) {
            int fd = ConnectLoopback(port);
            if (fd < 0) return false;
            int flags = fcntl(fd, F_GETFL, 0);
            fcntl(fd, F_SETFL, flags | O_NONBLOCK);
            Peer peer;
            peer.fd = fd;
            peer.id = p;
            m_peers.push_back(std::move(peer));
        }
        return true;
    }

    // Runs every peer to completion on the given number of threads; false on a wrong
    // packet, a lost connection or the time limit.
    bool Run(uint32_t threads, std::chrono::seconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        std::atomic<bool> ok{true};
        std::vector<std::thread> pool;
        for (uint32_t t = 0; t < threads; ++t) {
            pool.emplace_back([&, t] {
                if (!RunShare(t, threads, end)) ok.store(false);
            });
        }
        for (std::thread& th : pool) th.join();
        return ok.load();
    }

    void CloseAll() {
        for (Peer& p : m_peers) close(p.fd);
        m_peers.clear();
    }
    ~EchoCrowd() { CloseAll(); }

private:
    struct Peer {
        int fd = -1;
        uint32_t id = 0;
        uint32_t nextSend = 0;
        std::vector<uint8_t> out;
        size_t outDone = 0;
        uint32_t nextBack = 0;
        std::vector<uint8_t> in;
    };

    bool RunShare(uint32_t t, uint32_t threads, std::chrono::steady_clock::time_point end) {
        std::vector<Peer*> mine;
        for (size_t k = t; k < m_peers.size(); k += threads) mine.push_back(&m_peers[k]);
        std::vector<pollfd> fds(mine.size());
        for (Peer* p : mine) SkipEmpty(*p);
        for (;;) {
            size_t open = 0;
            for (size_t k = 0; k < mine.size(); ++k) {
                Peer& p = *mine[k];
                bool busy = p.nextBack < m_packets;
                open += busy;
                fds[k] = pollfd{p.fd, static_cast<short>(busy ? POLLIN | (Wants(p) ? POLLOUT : 0) : 0), 0};
            }
            if (open == 0) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            if (poll(fds.data(), fds.size(), 1) < 0) return false;
            for (size_t k = 0; k < mine.size(); ++k) {
                if ((fds[k].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return false;
                if ((fds[k].revents & POLLOUT) != 0 && !Write(*mine[k])) return false;
                if ((fds[k].revents & POLLIN) != 0 && !Read(*mine[k])) return false;
            }
        }
    }

    bool Wants(const Peer& p) const { return p.outDone < p.out.size() || p.nextSend < m_packets; }

    void Build(Peer& p) {
        uint32_t n = Size(p.id, p.nextSend);
        std::vector<uint8_t> body(n);
        for (uint32_t j = 0; j < n; ++j) body[j] = Byte(p.id, p.nextSend, j);
        p.out = Frame(body);
        p.outDone = 0;
    }

    // Writes until the socket is full; a byte-by-byte packet gives one byte per pass.
    bool Write(Peer& p) {
        for (;;) {
            if (p.outDone == p.out.size()) {
                if (p.nextSend >= m_packets) return true;
                Build(p);
                ++p.nextSend;
            }
            bool single = ByteByByte(p.nextSend - 1);
            size_t n = single ? 1 : p.out.size() - p.outDone;
            ssize_t put = send(p.fd, p.out.data() + p.outDone, n, MSG_NOSIGNAL);
            if (put < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
            p.outDone += static_cast<size_t>(put);
            if (single) return true;
        }
    }

    bool Read(Peer& p) {
        uint8_t buf[65536];
        for (;;) {
            ssize_t got = recv(p.fd, buf, sizeof(buf), 0);
            if (got == 0) return false;
            if (got < 0) {
                if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
                break;
            }
            p.in.insert(p.in.end(), buf, buf + got);
        }
        size_t at = 0;
        while (p.in.size() - at >= 4) {
            uint32_t len;
            std::memcpy(&len, p.in.data() + at, 4);
            if (p.in.size() - at - 4 < len) break;
            if (p.nextBack >= m_packets || len != Size(p.id, p.nextBack)) return false;
            for (uint32_t j = 0; j < len; ++j)
                if (p.in[at + 4 + j] != Byte(p.id, p.nextBack, j)) return false;
            at += 4 + len;
            ++p.nextBack;
            SkipEmpty(p);
        }
        p.in.erase(p.in.begin(), p.in.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
    }

    void SkipEmpty(Peer& p) const {
        while (p.nextBack < m_packets && Size(p.id, p.nextBack) == 0) ++p.nextBack;
    }

    uint32_t m_packets;
    uint32_t m_maxPak;
    std::vector<Peer> m_peers;
};

}  // namespace zortest
