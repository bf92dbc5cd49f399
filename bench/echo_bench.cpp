// Echo round trips over loopback: the TCP server with a core-like echo owner against a
// minimal epoll echo server written here (the kernel's own cost). 1,000 connections each
// keep one packet in flight; the figures are round trips per second and the 99th
// percentile round-trip time, and the run prints ours / baseline. Both servers get the
// same number of I/O threads; ours adds the core thread that owns the connections.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench_ratio.h"
#include "runtime/tests/zor_nettest.h"
#include "runtime/zor_tcpserver.h"
#include "runtime/zor_thread.h"

namespace {

using Clock = std::chrono::steady_clock;

// The load opens this many client sockets, and the same figure goes to our server's Start. Client
// and server run in one process, so a connection costs two descriptors here.
constexpr uint32_t kConnections = 1000;
constexpr uint32_t kClientThreads = 4;
constexpr uint32_t kServerThreads = 4;
// Payload bytes per packet. A four-byte length goes in front, so a frame is 68 bytes on the wire
// in each direction.
constexpr uint32_t kBody = 64;
constexpr uint32_t kMaxPak = 8192;
// Trips that finish in this first stretch run at full load but are left out of the figures.
constexpr auto kWarmUp = std::chrono::milliseconds(500);
constexpr auto kMeasure = std::chrono::milliseconds(3000);

constexpr int kRounds = 3;

struct Figures {
    double roundTripsPerSecond = 0;
    double p99Micros = 0;
};

// Raises only the soft limit and never past the hard one, so the process may end up with less than
// it asked for. A limit that is already high enough stays as it is.
void RaiseFileLimit(rlim_t want) {
    rlimit lim{};
    if (getrlimit(RLIMIT_NOFILE, &lim) != 0 || lim.rlim_cur >= want) return;
    lim.rlim_cur = std::min(want, lim.rlim_max);
    setrlimit(RLIMIT_NOFILE, &lim);
}

void NonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
}

// The load: every connection sends one framed packet, waits for its echo, and repeats.
class Load {
public:
    // Each socket connects while still blocking, so the result of connect is final, and turns
    // non-blocking only afterwards for the epoll loop in Drive. The first failure ends the
    // attempt, and the destructor closes the sockets stored until then.
    bool Connect(uint16_t port) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        for (uint32_t i = 0; i < kConnections; ++i) {
            int fd = socket(AF_INET, SOCK_STREAM, 0);
            if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) return false;
            int on = 1;
            // Without this, Nagle's algorithm could hold back small frames and the benchmark would
            // time that delay.
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
            NonBlocking(fd);
            m_fds.push_back(fd);
        }
        return true;
    }
    ~Load() {
        for (int fd : m_fds) close(fd);
    }

    // Shares one start and end time among all client threads, so that their counts cover the same
    // window and can be added up. Each thread writes only its own slot of samples and trips, and
    // these are read after the joins, so no lock is needed.
    Figures Run() {
        std::vector<std::vector<uint32_t>> samples(kClientThreads);
        std::vector<uint64_t> trips(kClientThreads);
        Clock::time_point start = Clock::now() + kWarmUp, end = start + kMeasure;
        std::vector<std::thread> pool;
        for (uint32_t t = 0; t < kClientThreads; ++t)
            pool.emplace_back([&, t] { trips[t] = Drive(t, start, end, samples[t]); });
        for (std::thread& th : pool) th.join();
        std::vector<uint32_t> all;
        uint64_t total = 0;
        for (uint32_t t = 0; t < kClientThreads; ++t) {
            all.insert(all.end(), samples[t].begin(), samples[t].end());
            total += trips[t];
        }
        Figures f;
        f.roundTripsPerSecond = total / std::chrono::duration<double>(kMeasure).count();
        if (!all.empty()) {
            // The index stays below the size for any non-empty set: 1 sample gives 0, 200 samples
            // give 198, the second largest. nth_element puts the right value there without sorting
            // everything.
            auto at = all.begin() + static_cast<std::ptrdiff_t>(all.size() * 99 / 100);
            std::nth_element(all.begin(), at, all.end());
            f.p99Micros = *at / 1000.0;
        }
        return f;
    }

private:
    // State of the one packet a connection has in flight: when it was sent and how many bytes of
    // its echo have come back.
    struct Conn {
        int fd;
        Clock::time_point sent;
        uint32_t got = 0;
    };

    // The clock is read before send, so the cost of the send call counts towards the round trip.
    // Resetting got makes the next bytes received count towards this packet.
    static bool SendOne(Conn& c, const uint8_t* frame) {
        c.sent = Clock::now();
        c.got = 0;
        return send(c.fd, frame, kBody + 4, MSG_NOSIGNAL) == kBody + 4;
    }

    // Takes every fourth connection starting at t, so thread 1 drives 1, 5, 9 and so on, 250 in
    // all. It sends one packet on each, then answers every complete echo with the next packet
    // until end, which keeps the number in flight constant.
    uint64_t Drive(uint32_t t, Clock::time_point start, Clock::time_point end,
                   std::vector<uint32_t>& samples) {
        uint8_t frame[kBody + 4] = {};
        uint32_t body = kBody;
        std::memcpy(frame, &body, 4);
        std::vector<Conn> mine;
        for (size_t k = t; k < m_fds.size(); k += kClientThreads) mine.push_back(Conn{m_fds[k], {}, 0});
        int ep = epoll_create1(0);
        for (size_t k = 0; k < mine.size(); ++k) {
            epoll_event ev{};
            ev.events = EPOLLIN;
            // The event carries an index into mine, which is why mine is filled before this loop
            // and must not be reordered later.
            ev.data.u64 = k;
            epoll_ctl(ep, EPOLL_CTL_ADD, mine[k].fd, &ev);
            SendOne(mine[k], frame);
        }
        uint64_t trips = 0;
        epoll_event ready[256];
        uint8_t buf[4096];
        for (;;) {
            Clock::time_point now = Clock::now();
            if (now >= end) break;
            // The 10 ms timeout lets the loop look at the end time even when no echo arrives.
            int n = epoll_wait(ep, ready, 256, 10);
            for (int i = 0; i < n; ++i) {
                Conn& c = mine[ready[i].data.u64];
                ssize_t got = recv(c.fd, buf, sizeof(buf), 0);
                if (got <= 0) continue;
                c.got += static_cast<uint32_t>(got);
                // TCP may deliver an echo in pieces: after 40 bytes the loop waits, and 28 more
                // complete the 68.
                if (c.got < kBody + 4) continue;
                Clock::time_point back = Clock::now();
                // The return time decides whether a trip counts, so one sent during warm-up but
                // finished after start is included. A counted trip lasts at most 3.5 s, and that
                // many nanoseconds still fit in 32 bits.
                if (back >= start && back < end) {
                    ++trips;
                    samples.push_back(static_cast<uint32_t>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(back - c.sent).count()));
                }
                SendOne(c, frame);
            }
        }
        close(ep);
        return trips;
    }

    std::vector<int> m_fds;
};

// The core of our server in this benchmark: takes connections and echoes every packet.
class EchoCore {
public:
    // The thread starts in the constructor body, when m_server and m_stop are already set. The
    // server must outlive this object, since Run uses it until the destructor has joined the
    // thread.
    explicit EchoCore(IServer* server) : m_server(server) {
        m_thread = std::thread([this] { Run(); });
    }
    ~EchoCore() {
        m_stop.store(true);
        m_thread.join();
    }

private:
    // Polls without blocking: each pass picks up new connections, then drains every link until
    // RecvPak returns null. Only this thread touches links, and it also shuts them down once told
    // to stop.
    void Run() {
        std::vector<IConnection*> links;
        while (!m_stop.load(std::memory_order_relaxed)) {
            while (IConnection* c = m_server->GetNewConnection()) links.push_back(c);
            for (IConnection* c : links) {
                uint32_t len = 0;
                while (const uint8_t* body = c->RecvPak(len)) c->SendPak(body, len);
            }
            SThreadYield();
        }
        for (IConnection* c : links) c->Shutdown();
    }

    IServer* m_server;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The baseline: kServerThreads threads, each with its own epoll set, reading and writing
// straight back; an accepting thread deals the connections out.
class KernelEcho {
public:
    // Ok() tells whether bind and listen worked, and callers check it before connecting a load.
    explicit KernelEcho(uint16_t port) {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_ok = bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
               listen(m_listen, 1024) == 0;
        // All epoll sets exist before the first thread starts, because the threads index m_epolls
        // and a later push_back could move its storage.
        for (uint32_t t = 0; t < kServerThreads; ++t) m_epolls.push_back(epoll_create1(0));
        for (uint32_t t = 0; t < kServerThreads; ++t)
            m_threads.emplace_back([this, t] { Serve(m_epolls[t]); });
        m_threads.emplace_back([this] { Accept(); });
    }
    // The joins come first, since the threads use these descriptors until they see m_stop; their
    // waits last at most 10 ms. Only then is m_accepted free to be read here.
    ~KernelEcho() {
        m_stop.store(true);
        for (std::thread& th : m_threads) th.join();
        for (int fd : m_accepted) close(fd);
        for (int ep : m_epolls) close(ep);
        close(m_listen);
    }
    bool Ok() const { return m_ok; }

private:
    void Accept() {
        uint32_t next = 0;
        while (!m_stop.load()) {
            pollfd p{m_listen, POLLIN, 0};
            if (poll(&p, 1, 10) <= 0) continue;
            int fd = accept(m_listen, nullptr, nullptr);
            if (fd < 0) continue;
            int on = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
            NonBlocking(fd);
            m_accepted.push_back(fd);
            epoll_event ev{};
            ev.events = EPOLLIN | EPOLLET;
            ev.data.fd = fd;
            // Deals connections out in turn, so 1,000 of them give each of the four serving
            // threads 250.
            epoll_ctl(m_epolls[next++ % kServerThreads], EPOLL_CTL_ADD, fd, &ev);
        }
    }

    // Sends back whatever bytes arrive without looking at frame boundaries, so it does no packet
    // handling of its own.
    void Serve(int ep) {
        epoll_event ready[256];
        uint8_t buf[65536];
        while (!m_stop.load(std::memory_order_relaxed)) {
            int n = epoll_wait(ep, ready, 256, 10);
            for (int i = 0; i < n; ++i) {
                int fd = ready[i].data.fd;
                // The sockets are edge-triggered, so each must be read until recv has nothing
                // more; bytes left behind would raise no new event by themselves. This also relies
                // on the sockets being non-blocking, or the last recv would hang the thread.
                for (;;) {
                    ssize_t got = recv(fd, buf, sizeof(buf), 0);
                    if (got <= 0) break;
                    // send may take only part of the data, so put tracks the progress. A full
                    // socket buffer (EAGAIN) is retried at once, while another error ends the
                    // loop.
                    for (ssize_t put = 0; put < got;) {
                        ssize_t w = send(fd, buf + put, static_cast<size_t>(got - put), MSG_NOSIGNAL);
                        if (w < 0 && errno != EAGAIN) break;
                        if (w > 0) put += w;
                    }
                }
            }
        }
    }

    int m_listen = -1;
    bool m_ok = false;
    std::atomic<bool> m_stop{false};
    std::vector<int> m_epolls;
    std::vector<int> m_accepted;  // touched by the accepting thread only until it is joined
    std::vector<std::thread> m_threads;
};

// main looks these counters up by the same names, so a name changed here must change there too.
void Report(benchmark::State& state, const Figures& f) {
    state.counters["round_trips_per_s"] = f.roundTripsPerSecond;
    state.counters["p99_us"] = f.p99Micros;
}

void BM_EchoServer(benchmark::State& state) {
    RaiseFileLimit(4 * kConnections + 256);
    Figures run;
    for (auto _ : state) {
        IServer* server = SCreateServer();
        uint16_t port = zortest::PickFreePort();
        if (!server->Start(port, kConnections, 65536, 65536, kMaxPak, kServerThreads, "127.0.0.1")) {
            state.SkipWithError("server did not start");
            server->Release();
            return;
        }
        {
            // The inner block fixes the teardown order: load closes the client sockets, then core
            // stops and joins its thread, and only after that is the server closed and released.
            EchoCore core(server);
            Load load;
            if (!load.Connect(port)) state.SkipWithError("connect failed");
            run = load.Run();
        }
        server->Close();
        server->Release();
        state.SetIterationTime(std::chrono::duration<double>(kMeasure).count());
    }
    Report(state, run);
}

void BM_KernelEcho(benchmark::State& state) {
    RaiseFileLimit(4 * kConnections + 256);
    Figures run;
    for (auto _ : state) {
        uint16_t port = zortest::PickFreePort();
        KernelEcho server(port);
        if (!server.Ok()) {
            state.SkipWithError("baseline did not start");
            return;
        }
        // Declared after server, so the client sockets close before the baseline's threads are
        // stopped.
        Load load;
        if (!load.Connect(port)) state.SkipWithError("connect failed");
        run = load.Run();
        state.SetIterationTime(std::chrono::duration<double>(kMeasure).count());
    }
    Report(state, run);
}

}  // namespace

int main(int argc, char** argv) {
    // One 3 s load per round; the two sides' rounds alternate.
    using Side = void (*)(benchmark::State&);
    const std::pair<const char*, Side> sides[] = {{"BM_KernelEcho", BM_KernelEcho},
                                                  {"BM_EchoServer", BM_EchoServer}};
    for (const auto& [name, fn] : sides) {
        // One iteration is one whole load, and manual time makes the benchmark report the 3 s
        // window rather than connecting, warm-up and teardown.
        benchmark::RegisterBenchmark(name, fn)->Iterations(1)->Repetitions(kRounds)->UseManualTime()->Unit(
            benchmark::kMillisecond);
    }
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const SRatioReporter::SFigure* ours = reporter.Find("BM_EchoServer");
    const SRatioReporter::SFigure* base = reporter.Find("BM_KernelEcho");
    if (ours == nullptr || base == nullptr) return 0;
    // Prints ours divided by the baseline: 120,000 against 100,000 trips gives 1.20x. Above 1 is
    // better for round trips but worse for p99, where lower is better. A zero baseline prints
    // 0.00x instead of dividing.
    auto line = [&](const char* what, const char* counter) {
        const double a = ours->counters.at(counter), b = base->counters.at(counter);
        std::printf(
            "echo %s, %u connections, %u server threads: median %.1f vs baseline kernel echo %.1f "
            "(spread %.1f%% / %.1f%%, %d rounds) = %.2fx\n",
            what, kConnections, kServerThreads, a, b, ours->counterSpread.at(counter),
            base->counterSpread.at(counter), kRounds, b > 0 ? a / b : 0.0);
    };
    line("round trips/s", "round_trips_per_s");
    line("p99 us", "p99_us");
    return reporter.Failed() ? 1 : 0;
}
