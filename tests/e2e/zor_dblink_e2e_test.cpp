// The database going away under a running server and coming back: each channel logs the loss
// and the return once, and the server keeps serving. The database is reached through a
// loopback relay that the test closes (dropping every link and refusing new ones) and opens
// again, so the private database the other tests share stays up.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "zor_serverrun.h"

namespace {

constexpr uint32_t kStartMs = 60000, kStopMs = 60000;
// The channels ping every 20 s: a loss and a return are each seen within one interval.
constexpr uint32_t kLinkMs = 45000;
constexpr auto kDownLonger = std::chrono::seconds(25);  // at least one more failing ping each

int Listen(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 64) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int Dial(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A relay on a free loopback port to the database's port. Open listens and relays; Close
// stops listening and drops every relayed link. One thread per link, all joined by Close.
class SRelay {
public:
    SRelay(int port, int target) : m_Port(port), m_Target(target) {}
    ~SRelay() { Close(); }

    bool Open() {
        m_Listen = Listen(m_Port);
        if (m_Listen < 0) return false;
        m_Open = true;
        m_Threads.emplace_back([this] { Accept(); });
        return true;
    }
    void Close() {
        m_Open = false;
        for (std::thread& t : m_Threads) t.join();
        m_Threads.clear();
        if (m_Listen >= 0) close(m_Listen);
        m_Listen = -1;
    }

private:
    void Accept() {
        std::vector<std::thread> links;
        while (m_Open) {
            pollfd p{m_Listen, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int client = accept(m_Listen, nullptr, nullptr);
            if (client < 0) continue;
            int server = Dial(m_Target);
            if (server < 0) {
                close(client);
                continue;
            }
            links.emplace_back([this, client, server] { Pump(client, server); });
        }
        for (std::thread& t : links) t.join();
    }
    void Pump(int a, int b) {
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

    int m_Port, m_Target;
    int m_Listen = -1;
    std::atomic<bool> m_Open{false};
    std::vector<std::thread> m_Threads;
};

// How often each channel's loss ("lost") or return ("back") is in the log.
std::map<std::string, int> Reports(const std::string& log, const char* kind) {
    std::map<std::string, int> seen;
    std::regex line(std::string("DB link ") + kind + ": (channel [0-9]+ [^:]+:[0-9]+)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
        ++seen[(*it)[1]];
    }
    return seen;
}

TEST(DbLinkE2E, LossAndReturnAreLoggedOnceEachAndTheServerGoesOn) {
    if (e2e::DbPort() == 0) {
        if (getenv("CI") != nullptr) ADD_FAILURE() << "ZOR_TEST_DB_SOCKET is not set";
        GTEST_SKIP();
    }
    e2e::SServerRun run;
    int port = e2e::FreePort();
    SRelay relay(port, e2e::DbPort());
    ASSERT_TRUE(relay.Open());
    for (const char* db : {"Db", "LogDb"}) run.Set(db, "Port", std::to_string(port));
    run.WriteIni();
    ASSERT_TRUE(run.StartReady("Server Start ready ...", kStartMs)) << run.StartReport();

    relay.Close();
    ASSERT_TRUE(run.WaitForText("svrstartup.log", "DB link lost: channel", kLinkMs));
    std::this_thread::sleep_for(kDownLonger);
    ASSERT_TRUE(relay.Open());
    std::map<std::string, int> lost = Reports(zortest::ReadFile(run.Path("svrstartup.log")), "lost");
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLinkMs);
    std::map<std::string, int> back;
    while (back.size() < lost.size() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        back = Reports(zortest::ReadFile(run.Path("svrstartup.log")), "back");
    }
    std::string log = zortest::ReadFile(run.Path("svrstartup.log"));
    lost = Reports(log, "lost");
    ASSERT_FALSE(lost.empty());
    for (const auto& [channel, count] : lost) {
        EXPECT_EQ(count, 1) << channel << "\n" << log;
        EXPECT_EQ(back[channel], 1) << channel << "\n" << log;
        EXPECT_EQ(channel.find("@127.0.0.1:" + std::to_string(port)) != std::string::npos, true) << channel;
    }

    // Still serving: a client connects, and q stops the server in order.
    int client = Dial(run.Port());
    EXPECT_GE(client, 0);
    if (client >= 0) close(client);
    ASSERT_TRUE(run.SendLine("q"));
    EXPECT_EQ(run.WaitExit(kStopMs), 0);
    EXPECT_TRUE(run.WaitForText("svrstartup.log", "Shutdown.ready", 1000));
}

}  // namespace
