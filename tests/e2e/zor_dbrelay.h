// A loopback relay between the server and the private database, so that an end-to-end test
// can take the database away from a running server (dropping every link and refusing new
// ones, or closing each new one at once and counting it) and give it back, while the database
// the other tests share stays up; or hold a call back, so that it reaches the database only
// after the server has lost its answer and gone on.
// Used from the test's thread; one thread per relayed link, all joined by Close.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

// A connected loopback socket to port; -1 when nothing listens there.
int Dial(int port);

class SDbRelay {
public:
    SDbRelay(int port, int target) : m_Port(port), m_Target(target) {}
    int Port() const { return m_Port; }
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
    // From now on each packet from the server that holds text is held back: it does not reach
    // the database, and once the whole packet is in, its link's server side is closed (the
    // server loses the call's answer) while the database side stays open and idle, as when a
    // link fails with the call on its way. Called once, before the packets it is to catch.
    void Catch(const std::string& text);
    // The packets held since Catch; safe from any thread.
    int Caught() const { return m_Caught; }
    // Lets each held packet go on to the database on its own link, which closes once the
    // database has answered it (the answer goes nowhere).
    void Deliver() { m_Deliver = true; }
    // The held packets the database has answered since Deliver; safe from any thread.
    int Delivered() const { return m_Delivered; }

private:
    bool Listen(bool turnAway);
    void Accept();
    void Pump(int a, int b);
    // Passes the whole packets at the front of pending on to fd, leaving a partial one; the
    // first that holds the caught text is moved to held instead (and passes nothing after it).
    bool Forward(std::string& pending, int fd, std::string& held);
    // Once Deliver is called, writes held to fd and waits for the database's answer on it.
    void Hold(int fd, const std::string& held);

    int m_Port, m_Target;
    int m_Listen = -1;
    std::atomic<bool> m_Open{false};
    std::atomic<bool> m_TurnAway{false};
    std::atomic<int> m_Turned{0};
    std::string m_CatchText;  // written by Catch before m_Catching is set, then only read
    std::atomic<bool> m_Catching{false};
    std::atomic<bool> m_Deliver{false};
    std::atomic<int> m_Caught{0};
    std::atomic<int> m_Delivered{0};
    std::vector<std::thread> m_Threads;
};

}  // namespace e2e
