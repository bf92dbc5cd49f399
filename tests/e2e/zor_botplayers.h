// Test clients of the end-to-end tests: bots of one test on one client pool, polled together
// until a condition holds (within the shared bound kWaitMs unless a call says otherwise), and
// the names and checks every test that logs in shares. Used on the test's thread only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_bottask.h"
#include "zor_serverrun.h"

class IClient;
class ICompressor;

namespace e2e {

class SDbRelay;

// A test gate function for the server's copy of the sample: "E2EWolf"(dist) teaches the
// caller's body Slash (its cooldown cleared) with mana for many slashes, and a level-1 wolf of a
// hostile camp, which two slashes kill, appears the distance beside it.
extern const char* const kWolfGate;
// A test gate function: "E2EKill"(template) makes a monster of the template 100 units beside the
// caller's body and kills it with the body as killer.
extern const char* const kKillGate;
// Names unique to this run: the database outlives the tests.
std::string Unique(const std::string& base);
// Rows of a query on a game database of the private server (the shared one unless named) through a
// plain client connection; cells as text.
std::vector<std::vector<std::string>> Query(const std::string& sql, const std::string& db = "zorath");

class SPlayers {
public:
    // How often the server's log holds a text.
    using Logged = std::function<size_t(const std::string& text)>;

    explicit SPlayers(int port, uint32_t count = 8);
    // Bots that may also wait for what the server logs (Quit, Reenter): of the run's server,
    // whose log is its file, or of one whose log lines another reader counts (its supervisor).
    explicit SPlayers(const SServerRun& run, uint32_t count = 8);
    SPlayers(int port, Logged logged, uint32_t count = 8);
    ~SPlayers();
    SPlayers(const SPlayers&) = delete;
    SPlayers& operator=(const SPlayers&) = delete;

    bot::SBot& New(const std::string& account, uint32_t minor = 0, const std::string& password = "pw");
    // Polls every bot until done() or ms pass.
    bool Until(const std::function<bool()>& done, uint32_t ms = kWaitMs);
    // Runs the steps on b until they finish or fail.
    bool Run(bot::SBot& b, const std::string& steps, uint32_t ms = kWaitMs);
    // b quits, and the server saves the role and closes the session: the role's records are
    // written and the account may log in again. False when the server does not log the close.
    bool Quit(bot::SBot& b);
    // Runs the steps on b again each time tryMs passes without done() (a step the server
    // refuses or drops while it is too soon: a cooldown, spaced requests, an act still playing),
    // until done() holds; false when a run fails or done() does not hold within ms.
    bool Retry(bot::SBot& b, const std::string& steps, const std::function<bool()>& done, uint32_t tryMs,
               uint32_t ms = kWaitMs);
    // Runs the steps until done() holds: again (within the client's packet budget) each time
    // the server refuses them as too soon after the player's last request of their kind
    // (soon() counts those refusals), and again when neither comes within tryMs (an answer
    // the server does not send, as before it knows the player; only for steps that may run
    // twice). False when a run fails or done() does not hold within ms.
    bool Spaced(bot::SBot& b, const std::string& steps, const std::function<bool()>& done,
                const std::function<size_t()>& soon, uint32_t tryMs = kWaitMs, uint32_t ms = kWaitMs);
    // Runs the steps with a ping behind them until the ping's answer comes with no new refusal
    // as too soon (soon() counts those) before it: the world answers a client's packets in
    // order, so the steps were then taken. For requests the world takes without an answer of
    // their own; a refused try goes again once the client's packet budget allows. False when a
    // run fails or the steps are not taken within ms.
    bool Taken(bot::SBot& b, const std::string& steps, const std::function<size_t()>& soon,
               uint32_t ms = kWaitMs);
    // Runs b's body from (x, y) to (toX, toY) in steps of 200 units, as a client does, keeping
    // (x, y) at the last step sent; false when a step fails.
    bool RunTo(bot::SBot& b, int32_t& x, int32_t& y, int32_t toX, int32_t toY);
    // Waits until the world has taken b's call that its client is ready on the map it came
    // onto (sent as the map arrived): the answer to a ping behind it. The body shows and may
    // move from then on. False when no answer comes.
    bool Ready(bot::SBot& b);
    // Runs b's body towards (x, y) until a position answer finds it off the spot it stood on:
    // the world refuses runs until it has set a body that came onto a map ready to move. False
    // when it does not set off within ms.
    bool SetOff(bot::SBot& b, int32_t x, int32_t y, uint32_t ms = kWaitMs);
    // Asks where b's body stands until there() holds, each request once the answer to the last
    // one has come (the bot spaces them by the server's 300 ms, within which a request is
    // dropped); false when it does not hold within ms.
    bool AskWhere(bot::SBot& b, const std::function<bool()>& there, uint32_t ms = kWaitMs);
    // Runs b's body to (x, y) until it stands there (within near units on each axis), sending
    // the run again with each answer that finds it elsewhere (a run in the half second after an
    // entry is refused); false when it does not get there within ms. A body may stop a step
    // short of the spot and refuse a run too short to take: a place to stand near asks a near.
    bool GoTo(bot::SBot& b, int32_t x, int32_t y, uint32_t ms = kWaitMs, int32_t near = 1);
    // Runs b to the ground object in his view and, once he stands by it (well within the
    // pick-up range), picks it up ("call Pickup"); false when a step fails.
    bool PickUp(bot::SBot& b, uint32_t objectId);
    // Waits for an item in b's bag that is(item) and uses it from its cell ("use 1 cell"); false
    // when none comes within ms or the use fails.
    bool UseHeld(bot::SBot& b, const std::function<bool(const bot::SHeldItem&)>& is, uint32_t ms = kWaitMs);
    // Runs one step that the server refuses with a result code; that code, 0 when not refused.
    int Refused(bot::SBot& b, const std::string& step);
    // A new role of a new account in the world (login, create, enter) with its body known and
    // placed on its map (the map's player count then holds it); null when it is not there
    // within ms.
    bot::SBot* Enter(const std::string& account, const std::string& role, int sex = 1, uint32_t ms = kWaitMs);
    // The same with a bot of its own, connected and not logged in.
    bool Enter(bot::SBot& b, const std::string& role, int sex = 1, uint32_t ms = kWaitMs);
    // Runs the gate call (its name and arguments, "E2EWho" or "E2EState 7") and waits for the
    // answer the gate sends back under the call's name: its values; none when the call fails
    // or no answer comes within ms.
    std::optional<std::vector<double>> Ask(bot::SBot& b, const std::string& call, uint32_t ms = kWaitMs);
    // A new session of the role with its body placed on its map, as Enter. The account is free
    // once the server has closed its last session (Quit waits for that); a login before then
    // gets code 5 or is closed, and is tried again when the server logs the next close of the
    // account's sessions. Null when the role does not come back.
    bot::SBot* Reenter(const std::string& account, const std::string& role);

private:
    // Lets the client's packet budget at the world refill before a refused request goes again.
    void Pace();
    // The server's line that a session of the account has closed, and how often it is logged.
    static std::string ClosedLine(const std::string& account);
    size_t Closed(const std::string& account) const;
    // Waits until the server's log holds more than n closes of the account's sessions.
    bool WaitClosed(const std::string& account, size_t n);

    Logged m_Logged;  // empty for bots of a bare port: no Quit, and Reenter only at once
    int m_Port;
    IClient* m_Pool = nullptr;
    ICompressor* m_Lzo = nullptr;
    std::vector<std::unique_ptr<bot::SBot>> m_Bots;
};

// Whether the bot got a message that reads as T (read(msg, T&)) with the condition.
template <class T, class Read, class Cond>
bool Got(const bot::SBot& b, Read read, Cond cond) {
    for (const bot::SServerMsg& m : b.Received()) {
        T v;
        if (read(m, v) && cond(v)) return true;
    }
    return false;
}
// The world messages of family f and sub s the bot got, as bodies, in order.
std::vector<bot::Bytes> Bodies(const bot::SBot& b, uint8_t f, uint8_t s);
// The task messages (family 127) of one kind the bot got, in order.
std::vector<bot::STaskMsg> TaskMsgs(const bot::SBot& b, uint8_t kind);
// The string ids of the system messages by id (126/0) the bot got, in order, and how many of
// them are that id.
std::vector<uint32_t> SysMsgIds(const bot::SBot& b);
size_t CountSysId(const bot::SBot& b, uint32_t id);
// The script calls of that name the server sent to the bot, in order.
std::vector<bot::SClientCall> CallsOf(const bot::SBot& b, const std::string& name);
// The codes of the system messages of one message type the bot got (chat packet 126/0), in order.
std::vector<int> SysMsgCodes(const bot::SBot& b, uint8_t type);
// The message type of the item notices (the entries of item/zor_itemmsg.h).
constexpr uint8_t kItemNotice = 5;
// How many system messages of that message type and code the bot got (the refusals of a request
// too soon after the player's last one of its kind, for SPlayers::Spaced, are such messages).
size_t CountSysCode(const bot::SBot& b, uint8_t type, int code);
// How many item requests (equipment and item views, two seconds apart from the entry on) the
// world refused as too soon after the last of their kind.
size_t ItemTooFast(const bot::SBot& b);
// The society codes the bot got (message type 11), in order.
std::vector<int> SocietyCodes(const bot::SBot& b);
// How many of them refused a request as too soon after the player's last one of its kind, and
// the others, in order.
size_t TooSoon(const bot::SBot& b);
std::vector<int> SocietyAnswers(const bot::SBot& b);
// The league packets (family 134) of one sub the bot got, in order.
std::vector<const bot::SServerMsg*> LeagueMsgs(const bot::SBot& b, uint8_t sub);

// A test that starts the server on its copy of the sample and plays it with bots.
class SBotTest : public ::testing::Test {
protected:
    // Starts the server and waits for its ready line; the start-up log is reported when the
    // line does not come.
    bool Start();
    // Starts the server with its game database reached through relay, opened first.
    bool StartThrough(SDbRelay& relay);
    // The server's copy of the sample gains the gate functions of gateLua, and its map 1 holds
    // two players a channel: a third player gets a new channel, on the other world.
    void TwoPlayersAChannel(const char* gateLua);
    // Stops the server in order (a stop saves every player) and starts it again on its copy;
    // false when it does not end cleanly or start again.
    bool Restart();
    // The role of b's session comes back twice: it quits and enters again (a relog), then the
    // server stops and starts again and it enters once more; back(players, session) checks
    // each return. A role that does not come back fails the test.
    void RelogAndRestart(SPlayers& players, bot::SBot& b, const std::string& account, const std::string& role,
                         const std::function<void(SPlayers&, bot::SBot&)>& back);
    SServerRun run;
};

}  // namespace e2e
