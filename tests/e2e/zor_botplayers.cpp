/*
 * Drives the bots of an end-to-end test against a running server, and starts and restarts that
 * server. The bots' waits go through SPlayers::Until, which polls the whole set of bots until a
 * condition holds or time is up; Run queues steps on one bot and waits there for them. Readers
 * such as Bodies search everything a bot has received so far, so callers count before a step and
 * wait for growth. Where a request can be refused as too quick, Spaced and Taken watch the
 * refusals and send again after Pace. Ended sessions are counted in the server's log through
 * m_Logged.
 */
#include "zor_botplayers.h"

#include <gtest/gtest.h>
#include <mysql.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "item/zor_itemmsg.h"
#include "player/zor_wplayermessager.h"
#include "runtime/zor_compressor.h"
#include "runtime/zor_tcpclient.h"
#include "tests/support/zor_testfile.h"
#include "zor_dbrelay.h"

namespace e2e {

// With dist 300 and the player at (6000, 6000), the wolf stands at (6000, 6300). Player and wolf
// get different camps. The mana limit is raised before the mana is set to 100 percent, so that the
// percentage is taken of the raised limit.
const char* const kWolfGate = R"(
function C2SGate.E2EWolf(player, dist)
    local body = player:GetNpc()
    SkillEnv.Teach(body, 1)
    body:GetSkillList():ClearCoolDown(1)
    local wolf = NpcSet:CreateNpcAtPos(body, 11, 1, body:GetPosX(), body:GetPosY() + dist, body:GetPosZ(), 0)
    wolf:SetCamp(1)
    body:SetCamp(2)
    body:ModManaUpLimit(0, 1000)
    body:SetManaPercent(100)
end
)";

// Creates an npc of the given template 100 units from the player along x and has it die with the
// player's body passed as the killer. When no npc can be made, the gate does nothing.
const char* const kKillGate = R"(
function C2SGate.E2EKill(player, template)
    local body = player:GetNpc()
    local npc = NpcSet:CreateNpcAtPos(body, template, 1, body:GetPosX() + 100, body:GetPosY(), body:GetPosZ())
    if npc ~= nil then
        npc:KillSelf(body)
    end
end
)";

namespace {

constexpr const char* kReady = "Server Start ready ...";
constexpr const char* kRunLog = "svrrunnig.log";
// How near a ground object a body stands to pick it up: well within the server's range.
constexpr int32_t kPickUpNear = 50;
// Logins of a relog whose account may still be closing its last session.
constexpr int kReenterTries = 4;
// The least time between two tries of a refused request: a few packets a try stay well within
// the packets the world handles of one client in a second (more wait for the next second).
constexpr uint32_t kResendMs = 4 * 1000 / kClientPacketsPerSecond;
// The message type of the society codes.
constexpr uint8_t kSocietyMsg = 11;
// The society code of a request too soon after the player's last one of its kind (the battle
// race, house, question, league and rank requests share it).
constexpr int kSocietyTooSoon = 2;

}  // namespace

// The tag is made once a process, so one base gives the same name throughout a process; two
// accounts of a test need different bases. Process 1234567 at time 1700000042 gets the tag
// "34567042".
std::string Unique(const std::string& base) {
    // Fixed widths, so that the tags of two processes never run together into one.
    static const std::string tag = [] {
        char text[16];
        std::snprintf(text, sizeof text, "%05d%03d", int(getpid() % 100000), int(time(nullptr) % 1000));
        return std::string(text);
    }();
    return base + tag;
}

// Each call opens a connection of its own and closes it again. A failure is reported to the test
// and gives no rows, just as a statement without a result does, so an empty return alone does not
// tell the two apart. A NULL column reads as an empty string.
std::vector<std::vector<std::string>> Query(const std::string& sql, const std::string& dbName) {
    std::vector<std::vector<std::string>> rows;
    const std::string socket = zortest::DbSocket();
    MYSQL* db = mysql_init(nullptr);
    if (socket.empty() || db == nullptr ||
        mysql_real_connect(db, "localhost", "zorath", "zorath", dbName.c_str(), 0, socket.c_str(), 0) ==
            nullptr ||
        mysql_query(db, sql.c_str()) != 0) {
        ADD_FAILURE() << (db != nullptr ? mysql_error(db) : "no client");
        if (db != nullptr) mysql_close(db);
        return rows;
    }
    if (MYSQL_RES* result = mysql_store_result(db)) {
        const unsigned n = mysql_num_fields(result);
        while (MYSQL_ROW row = mysql_fetch_row(result)) {
            rows.emplace_back();
            for (unsigned i = 0; i < n; ++i) rows.back().push_back(row[i] != nullptr ? row[i] : "");
        }
        mysql_free_result(result);
    }
    mysql_close(db);
    return rows;
}

std::vector<bot::Bytes> Bodies(const bot::SBot& b, uint8_t f, uint8_t s) {
    std::vector<bot::Bytes> out;
    for (const bot::SServerMsg& m : b.Received())
        if (m.kind == bot::SMsgKind::kWorld && m.body.size() >= 2 && m.body[0] == f && m.body[1] == s)
            out.push_back(m.body);
    return out;
}

std::vector<bot::STaskMsg> TaskMsgs(const bot::SBot& b, uint8_t kind) {
    std::vector<bot::STaskMsg> out;
    bot::STaskMsg m;
    for (const bot::SServerMsg& msg : b.Received())
        if (bot::ReadTaskMsg(msg, m) && m.kind == kind) out.push_back(m);
    return out;
}

// Keeps one entry for each message, in the order received: a body shorter than 8 bytes gives 0
// instead of being left out. The id is the four bytes from offset 4, copied because that place
// need not be aligned for a uint32_t.
std::vector<uint32_t> SysMsgIds(const bot::SBot& b) {
    std::vector<uint32_t> out;
    for (const bot::Bytes& m : Bodies(b, 126, 0)) {
        uint32_t id = 0;
        if (m.size() >= 8) std::memcpy(&id, m.data() + 4, 4);
        out.push_back(id);
    }
    return out;
}

size_t CountSysId(const bot::SBot& b, uint32_t id) {
    const std::vector<uint32_t> ids = SysMsgIds(b);
    return size_t(std::count(ids.begin(), ids.end(), id));
}

std::vector<bot::SClientCall> CallsOf(const bot::SBot& b, const std::string& name) {
    std::vector<bot::SClientCall> calls;
    bot::SClientCall call;
    for (const bot::SServerMsg& msg : b.Received())
        if (bot::ReadClientCall(msg, call) && call.name == name) calls.push_back(call);
    return calls;
}

// Byte 2 of the body is the type asked for and byte 3 the code. The codes come in the order
// received and repeat when the server repeats them.
std::vector<int> SysMsgCodes(const bot::SBot& b, uint8_t type) {
    std::vector<int> codes;
    for (const bot::SServerMsg& m : b.Received())
        if (m.kind == bot::SMsgKind::kWorld && m.body.size() >= 4 && m.body[0] == 126 && m.body[1] == 0 &&
            m.body[2] == type)
            codes.push_back(m.body[3]);
    return codes;
}

size_t CountSysCode(const bot::SBot& b, uint8_t type, int code) {
    const std::vector<int> codes = SysMsgCodes(b, type);
    return size_t(std::count(codes.begin(), codes.end(), code));
}

size_t ItemTooFast(const bot::SBot& b) {
    return CountSysCode(b, kItemNotice, item_string_op_toofast);
}

std::vector<int> SocietyCodes(const bot::SBot& b) {
    return SysMsgCodes(b, kSocietyMsg);
}

size_t TooSoon(const bot::SBot& b) {
    return CountSysCode(b, kSocietyMsg, kSocietyTooSoon);
}

// Drops the "too soon" refusals, so that a test sees only the answers to requests that were taken,
// however often a request had to be sent again.
std::vector<int> SocietyAnswers(const bot::SBot& b) {
    std::vector<int> codes = SocietyCodes(b);
    codes.erase(std::remove(codes.begin(), codes.end(), kSocietyTooSoon), codes.end());
    return codes;
}

// Returns addresses of the received messages, not copies: use them before the bots are polled
// again, since polling can add to the messages they point into.
std::vector<const bot::SServerMsg*> LeagueMsgs(const bot::SBot& b, uint8_t sub) {
    std::vector<const bot::SServerMsg*> out;
    for (const bot::SServerMsg& m : b.Received())
        if (m.kind == bot::SMsgKind::kWorld && m.body.size() >= 2 && m.body[0] == 134 && m.body[1] == sub)
            out.push_back(&m);
    return out;
}

// The lambda keeps a reference to run, so the server run must outlive these players.
SPlayers::SPlayers(const SServerRun& run, uint32_t count)
    : SPlayers(
          run.Port(), [&run](const std::string& text) { return run.CountText(kRunLog, text); }, count) {}

SPlayers::SPlayers(int port, Logged logged, uint32_t count) : SPlayers(port, count) {
    m_Logged = std::move(logged);
}

SPlayers::SPlayers(int port, uint32_t count) : m_Port(port) {
    m_Pool = SCreateClient();
    m_Lzo = SCreateMiniLzoCompressor();
    EXPECT_TRUE(m_Pool->Start(65536, 65536, 16384, count));
}

// The bots close their connections while the pool they came from still exists; the pool and the
// compressor are released after that.
SPlayers::~SPlayers() {
    for (auto& b : m_Bots) b->Close();
    m_Pool->Close();
    m_Pool->Release();
    m_Lzo->Release();
}

// The bot is owned through a pointer, so the returned reference stays good when later bots make
// the list grow. A failed connect is reported to the test, but the bot is returned all the same.
bot::SBot& SPlayers::New(const std::string& account, uint32_t minor, const std::string& password) {
    m_Bots.push_back(std::make_unique<bot::SBot>(0, account, password, 1, minor));
    // A step waits on the server within the shared bound a busy machine may need (creating a
    // role waits on the database), not the client's own half minute.
    m_Bots.back()->SetStepTimeout(kWaitMs);
    EXPECT_TRUE(m_Bots.back()->Connect(m_Pool, "127.0.0.1", uint32_t(m_Port), false));
    return *m_Bots.back();
}

// Polls every bot, not just the one waited for, so that the others keep taking in their messages
// meanwhile. The condition is looked at only after a poll; with ms at 0 it is never looked at and
// the result is false.
bool SPlayers::Until(const std::function<bool()>& done, uint32_t ms) {
    const uint64_t end = bot::NowUs() + uint64_t(ms) * 1000;
    while (bot::NowUs() < end) {
        for (auto& b : m_Bots) b->Poll(bot::NowUs(), m_Lzo);
        if (done()) return true;
        usleep(2000);
    }
    return false;
}

// Steps are added behind any the bot still has. The result is the bot's own state after the wait,
// so steps unfinished when ms runs out count as not done.
bool SPlayers::Run(bot::SBot& b, const std::string& steps, uint32_t ms) {
    std::vector<bot::SStep> list;
    std::string error;
    EXPECT_TRUE(bot::ParseSteps(steps, list, error)) << error;
    for (const bot::SStep& s : list) b.AddStep(s);
    Until([&] { return !b.Busy(); }, ms);
    return b.Done();
}

// Sends nothing when the condition already holds. Otherwise the steps are run again after every
// tryMs without success, so they must be steps that may be repeated.
bool SPlayers::Retry(bot::SBot& b, const std::string& steps, const std::function<bool()>& done,
                     uint32_t tryMs, uint32_t ms) {
    const uint64_t end = bot::NowUs() + uint64_t(ms) * 1000;
    while (!done() && bot::NowUs() < end) {
        if (!Run(b, steps)) return false;
        Until(done, tryMs);
    }
    return done();
}

// Unlike Retry, runs the steps at least once, even when done already holds. A new refusal cuts the
// wait short and is followed by Pace; silence for tryMs leads to another send without that pause.
bool SPlayers::Spaced(bot::SBot& b, const std::string& steps, const std::function<bool()>& done,
                      const std::function<size_t()>& soon, uint32_t tryMs, uint32_t ms) {
    const uint64_t end = bot::NowUs() + uint64_t(ms) * 1000;
    do {
        const uint64_t now = bot::NowUs();
        if (now >= end) return false;
        const size_t refused = soon();
        if (!Run(b, steps)) return false;
        // The wait is capped by the time that was left when the try began: with 1500 ms left, a
        // tryMs of 5000 becomes 1500.
        Until([&] { return done() || soon() > refused; }, std::min(tryMs, uint32_t((end - now) / 1000)));
        if (!done() && soon() > refused) Pace();
    } while (!done());
    return true;
}

// The condition never holds, so this waits the full time while the bots are still polled.
void SPlayers::Pace() {
    Until([] { return false; }, kResendMs);
}

// For steps whose success has no message to wait for: no new refusal by the end of the ping means
// taken. This relies on a refusal reaching the bot before the ping's answer does.
bool SPlayers::Taken(bot::SBot& b, const std::string& steps, const std::function<size_t()>& soon,
                     uint32_t ms) {
    const uint64_t end = bot::NowUs() + uint64_t(ms) * 1000;
    while (bot::NowUs() < end) {
        const size_t refused = soon();
        if (!Run(b, steps + "\nping")) return false;
        if (soon() == refused) return true;
        Pace();
    }
    return false;
}

// Each axis moves by at most 200 a step and stops exactly on its goal: from (6000, 6000) to (6450,
// 6100) it goes by (6200, 6100) and (6400, 6100). The caller's x and y are moved along, and after
// a failure they hold the point last asked for, not a position the server confirmed.
bool SPlayers::RunTo(bot::SBot& b, int32_t& x, int32_t& y, int32_t toX, int32_t toY) {
    const auto step = [](int32_t at, int32_t to) {
        return at < to ? std::min(at + 200, to) : std::max(at - 200, to);
    };
    while (x != toX || y != toY) {
        x = step(x, toX);
        y = step(y, toY);
        if (!Run(b, "run " + std::to_string(x) + " " + std::to_string(y) + ";wait 20")) return false;
    }
    return true;
}

bool SPlayers::Ready(bot::SBot& b) {
    return Run(b, "ping");
}

// The first "where" gives a fresh starting position to compare with. Any change from it counts, so
// true means the body is moving, not that it has arrived.
bool SPlayers::SetOff(bot::SBot& b, int32_t x, int32_t y, uint32_t ms) {
    if (!Run(b, "where")) return false;
    const int32_t fromX = b.PosX(), fromY = b.PosY();
    const std::string run = "run " + std::to_string(x) + " " + std::to_string(y) + ";where";
    const uint64_t end = bot::NowUs() + uint64_t(ms) * 1000;
    while (bot::NowUs() < end) {
        if (!Run(b, run)) return false;
        if (b.PosX() != fromX || b.PosY() != fromY) return true;
    }
    return false;
}

bool SPlayers::AskWhere(bot::SBot& b, const std::function<bool()>& there, uint32_t ms) {
    const uint64_t end = bot::NowUs() + uint64_t(ms) * 1000;
    while (bot::NowUs() < end) {
        if (!Run(b, "where")) return false;
        if (there()) return true;
    }
    return false;
}

std::string SPlayers::ClosedLine(const std::string& account) {
    return "Acc: " + account + " session closed";
}

// Without a log to read this is 0, so it cannot show that a session has ended.
size_t SPlayers::Closed(const std::string& account) const {
    return m_Logged ? m_Logged(ClosedLine(account)) : 0;
}

// Here n is the count taken before the session was made to end; taking it afterwards could miss
// the line and wait for one that never comes.
bool SPlayers::WaitClosed(const std::string& account, size_t n) {
    if (!m_Logged) {
        ADD_FAILURE() << "bots of a bare port cannot see the server's log";
        return false;
    }
    return Until([&] { return Closed(account) > n; });
}

bool SPlayers::Quit(bot::SBot& b) {
    const size_t closed = Closed(b.Account());
    return Run(b, "quit") && WaitClosed(b.Account(), closed);
}

bot::SBot* SPlayers::Enter(const std::string& account, const std::string& role, int sex, uint32_t ms) {
    bot::SBot& b = New(account);
    return Enter(b, role, sex, ms) ? &b : nullptr;
}

// Finished steps are not enough: the bot must also know its own id and its map before later steps
// can build on them.
bool SPlayers::Enter(bot::SBot& b, const std::string& role, int sex, uint32_t ms) {
    return Run(b, "login;create " + role + " 0 " + std::to_string(sex)) &&
           Until([&] { return b.SelfId() != 0 && b.MapTemplate() != 0; }, ms);
}

// The gate function must answer with a client call of its own name, the first word of call.
// Answers are counted beforehand, so that one from an earlier question is not taken for this one.
std::optional<std::vector<double>> SPlayers::Ask(bot::SBot& b, const std::string& call, uint32_t ms) {
    const std::string name = call.substr(0, call.find(' '));
    const size_t before = CallsOf(b, name).size();
    if (!Run(b, "call " + call) || !Until([&] { return CallsOf(b, name).size() > before; }, ms))
        return std::nullopt;
    return CallsOf(b, name).back().values;
}

// The run is sent again on each pass until the body is near enough. Nearness is taken for each
// axis alone: with near 50, a goal of x 6000 accepts 5950 to 6050.
bool SPlayers::GoTo(bot::SBot& b, int32_t x, int32_t y, uint32_t ms, int32_t near) {
    const std::string run = "run " + std::to_string(x) + " " + std::to_string(y);
    const uint64_t end = bot::NowUs() + uint64_t(ms) * 1000;
    while (bot::NowUs() < end) {
        if (!Run(b, run + ";wait 400;where")) return false;
        if (std::abs(b.PosX() - x) <= near && std::abs(b.PosY() - y) <= near) return true;
    }
    return false;
}

bool SPlayers::PickUp(bot::SBot& b, uint32_t objectId) {
    const auto at = b.Objects().find(objectId);
    if (at == b.Objects().end()) return false;
    // Copied out of the map, because the bots are polled on the way there and the object may leave
    // the map meanwhile.
    const bot::SGroundObj obj = at->second;
    return GoTo(b, obj.pos[0], obj.pos[1], kWaitMs, kPickUpNear) &&
           Run(b, "call Pickup " + std::to_string(objectId));
}

bool SPlayers::UseHeld(bot::SBot& b, const std::function<bool(const bot::SHeldItem&)>& is, uint32_t ms) {
    std::string cell;
    const bool held = Until(
        [&] {
            for (const auto& [id, item] : b.Items())
                if (is(item) && item.body.size() >= 16)
                    cell = std::to_string(item.body[14] | item.body[15] << 8);
            return !cell.empty();
        },
        ms);
    return held && Run(b, "use 1 " + cell);
}

void SBotTest::TwoPlayersAChannel(const char* gateLua) {
    ASSERT_TRUE(run.AddGate(gateLua));
    ASSERT_TRUE(
        zortest::SetTabCells(run.Path("settings/map/maptemplate.txt"), "1", {{"map_ef_playercount", "2"}}));
}

bool SBotTest::Start() {
    // Another test's process may take a port of the server between its pick and the server's
    // listen; the server then ends at once and starts again on another port.
    const bool ready = run.StartReady(kReady, kWaitMs);
    EXPECT_TRUE(ready) << run.StartReport() << zortest::ReadFile(run.Path("svrrunnig.log"));
    return ready;
}

// The relay is opened first, since its port has to be in the server's ini before the server
// starts.
bool SBotTest::StartThrough(SDbRelay& relay) {
    if (!relay.Open()) return false;
    run.Set("Db", "Port", std::to_string(relay.Port()));
    run.WriteIni();
    return Start();
}

bool SBotTest::Restart() {
    EXPECT_TRUE(run.SendLine("q"));
    const int code = run.WaitExit(kWaitMs);
    EXPECT_EQ(code, 0) << "a stop in order";
    return code == 0 && Start();
}

// Runs the check back twice, after a relog and after a server restart, to show that what it looks
// at was kept both times.
void SBotTest::RelogAndRestart(SPlayers& players, bot::SBot& b, const std::string& account,
                               const std::string& role,
                               const std::function<void(SPlayers&, bot::SBot&)>& back) {
    ASSERT_TRUE(players.Quit(b)) << b.Error();
    bot::SBot* again = players.Reenter(account, role);
    ASSERT_NE(again, nullptr) << "the relog";
    back(players, *again);
    ASSERT_TRUE(Restart());
    // The bots after the restart need a new SPlayers: the old one holds the port it was made with,
    // and the server may have come back on another.
    SPlayers after(run);
    bot::SBot* restarted = after.Reenter(account, role);
    ASSERT_NE(restarted, nullptr) << "after the restart";
    back(after, *restarted);
}

// Gives the number of an error that begins with "result ", so "result 12" is 12; 0 means that the
// step passed or failed in another way. The remaining steps are dropped so that the bot can go on
// after the refusal.
int SPlayers::Refused(bot::SBot& b, const std::string& step) {
    Run(b, step);
    const int code = b.Failed() && b.Error().rfind("result ", 0) == 0 ? std::atoi(b.Error().c_str() + 7) : 0;
    b.DropSteps();
    return code;
}

bot::SBot* SPlayers::Reenter(const std::string& account, const std::string& role) {
    for (int attempt = 0; attempt < kReenterTries; ++attempt) {
        // Counted before the login, so that a session closing at any moment of this try is noticed
        // by WaitClosed.
        const size_t closed = Closed(account);
        bot::SBot& b = New(account);
        // Once the role is selected there is no further try: a bot that then does not reach its
        // map gives nullptr.
        if (Run(b, "login") && Run(b, "select " + role))
            return Until([&] { return b.SelfId() != 0 && b.MapTemplate() != 0; }) ? &b : nullptr;
        b.DropSteps();
        b.Close();
        if (!WaitClosed(account, closed)) return nullptr;
    }
    return nullptr;
}

}  // namespace e2e
