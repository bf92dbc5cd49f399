// Test fixture of the end-to-end tests that steer the real server from its supervisor: a game
// database of the test's own (its global data and records are no other test's), the server run
// as a daemon under the supervisor stand-in with its configuration sent at start-up, chunks run
// in the center's script and expressions' values printed back, stops and restarts in order.
// The database is dropped at the end. Used on the test's thread only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tools/supsim/zor_supervisor.h"
#include "zor_botplayers.h"

namespace e2e {

class SSupervisedTest : public ::testing::Test {
protected:
    // The start's and the stop's bounds: the shared one.
    static constexpr uint32_t kStartMs = kWaitMs, kStopMs = kWaitMs;

    // Makes the database named prefix + the process id, points the run at it, adds the gate
    // functions of gateLua and starts the server; the test is skipped without a database.
    void SetUpServer(const std::string& prefix, const std::string& gateLua);
    void TearDown() override;
    void StartServer();
    void StopServer();
    // Runs a chunk in the center's script (no answer unless it fails).
    void Chunk(const std::string& text);
    // A center script expression's value, printed back to the supervisor.
    std::string Value(const std::string& expr);
    // A statement on the test's own database; with out, the first line of its answer.
    bool OnOwn(const std::string& sql, std::string* out = nullptr) const;
    // While the supervisor is linked the center's log lines reach it.
    bool Logged(const std::string& text, uint32_t ms = kWaitMs) { return sup.WaitFor(text, ms); }
    // How often the log lines that reached the supervisor, and no wait took, hold text.
    size_t CountLogged(const std::string& text);
    // Bots of the server that see its log lines through the supervisor.
    SPlayers Players(uint32_t count = 8) {
        return SPlayers(
            run.Port(), [this](const std::string& text) { return CountLogged(text); }, count);
    }

    SServerRun run;
    SSupervisor sup;
    std::string m_Ini;
    std::string m_Db;
    int32_t m_Request = 0;
};

}  // namespace e2e
