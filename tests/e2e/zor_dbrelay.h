// A loopback relay between the server and the private database, so that an end-to-end test
// can take the database away from a running server (dropping every link and refusing new
// ones, or closing each new one at once and counting it) and give it back, while the database
// the other tests share stays up.
// Used from the test's thread; one thread per relayed link, all joined by Close.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace e2e {

// A connected loopback socket to port; -1 when nothing listens there.
int Dial(int port);

class SDbRelay {
public:
    SDbRelay(int port, int target) : m_Port(port), m_Target(target) {}
    ~SDbRelay() { Close(); }
    SDbRelay(const SDbRelay&) = delete;
    SDbRelay& operator=(const SDbRelay&) = delete;

    // Listens on port and relays each link to the target port.
    bool Open();
    // Stops listening and drops every relayed link.
    void Close();
    // Drops every relayed link and listens on port again, closing each new link at once: a
    // client that tries to connect is seen (Turned) and fails.
    bool TurnAway();
    // The links closed at once since the relay was made; safe from any thread.
    int Turned() const { return m_Turned; }

private:
    bool Listen(bool turnAway);
    void Accept();
    void Pump(int a, int b);

    int m_Port, m_Target;
    int m_Listen = -1;
    std::atomic<bool> m_Open{false};
    std::atomic<bool> m_TurnAway{false};
    std::atomic<int> m_Turned{0};
    std::vector<std::thread> m_Threads;
};

}  // namespace e2e
