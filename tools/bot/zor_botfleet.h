// SBotFleet: many bots on one client pool, all following the same steps, polled by one
// thread until each has finished, failed or the deadline passed; then a load report of
// logins, messages and bytes each way, round trips, times to log in and to enter the world,
// disconnects and failures. Owner thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/bot/zor_bot.h"

class IClient;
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

    // Starts the pool and connects every bot; false when the pool cannot start.
    bool Start(const SFleetArgs& args);
    // Polls until every bot is finished or failed or the deadline passes.
    SFleetReport Run();
    // One round of polling every bot.
    void PollOnce();
    std::vector<std::unique_ptr<SBot>>& Bots() { return m_Bots; }
    void Stop();

private:
    SFleetArgs m_Args;
    IClient* m_Pool = nullptr;
    ICompressor* m_Lzo = nullptr;
    std::vector<std::unique_ptr<SBot>> m_Bots;
};

}  // namespace bot
