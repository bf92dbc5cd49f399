// SBotFleet: many bots, all following the same steps, driven by one thread until each has
// finished, failed or the deadline passed; then a load report of logins, messages and bytes
// each way, round trips, times to log in and to enter the world, disconnects and failures.
// Each bot owns its socket (SBotLink); the thread sleeps on one epoll set and wakes for the
// sockets that are ready and, every few milliseconds, for the bots' timers. Owner thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botlink.h"

class ICompressor;

namespace bot {

struct SFleetArgs {
    std::string host = "127.0.0.1";
    uint32_t port = 0;
    uint32_t count = 1;
    std::string account = "bot%d";
    std::string password = "pw";
    uint32_t major = 0, minor = 0;
    std::vector<SStep> steps;
    uint32_t deadlineMs = 120000;
    uint32_t stepTimeoutMs = 30000;  // of each bot's steps
    uint32_t keepAliveMs = 10000;    // a ping after this long without sending; 0 never
    uint32_t firstNumber = 0;
    // A scene whose steps depend on what a bot or its partner learnt (a team's id, a held
    // item's cell): when a bot numbered number has finished its steps, more may add the next
    // ones to steps; the bot stays finished when it adds none. Called on the fleet's thread.
    std::function<void(uint32_t number, const SBot& bot, std::vector<SStep>& steps)> more;
    // Every message the server sent to the bot numbered number, on the fleet's thread.
    std::function<void(uint32_t number, const SServerMsg& msg)> onMessage;
};

struct SFleetReport {
    uint32_t bots = 0, done = 0, failed = 0;
    uint64_t elapsedUs = 0;
    SBotStats total;                  // the bots' counters added, their samples joined
    std::vector<std::string> errors;  // the first few failures

    // The sample at quantile q (0..1) of sorted values; 0 when empty.
    static uint32_t Quantile(std::vector<uint32_t> values, double q);
    std::string Text() const;
};

class SFleet {
public:
    SFleet();
    ~SFleet();
    SFleet(const SFleet&) = delete;
    SFleet& operator=(const SFleet&) = delete;

    static constexpr uint32_t kTimerMs = 5;  // the bots' timers run at least this often

    // Makes every bot with its link; false when the epoll set cannot be made.
    bool Start(const SFleetArgs& args);
    // Adds count bots with the same steps, numbered after the last, which connect at the next
    // poll (the load run's waves).
    void Grow(uint32_t count);
    // Drives the bots until every one is finished or failed or the deadline passes.
    SFleetReport Run();
    // Connects the links that are due, waits up to waitMs for ready sockets and polls their
    // bots, and every kTimerMs polls every bot.
    void PollOnce(uint32_t waitMs);
    std::vector<std::unique_ptr<SBot>>& Bots() { return m_Bots; }
    void Stop();

private:
    void ConnectDue(uint64_t nowUs);
    // Gives every bot through its steps the ones the owner's more hook adds.
    void AskMore();

    SFleetArgs m_Args;
    int32_t m_Epoll = -1;
    ICompressor* m_Lzo = nullptr;
    std::vector<std::unique_ptr<SBot>> m_Bots;
    std::vector<std::unique_ptr<SBotLink>> m_Links;  // of the bot of the same index
    size_t m_Unconnected = 0;                         // links that may still connect
    uint64_t m_LastTimersUs = 0;
};

}  // namespace bot
