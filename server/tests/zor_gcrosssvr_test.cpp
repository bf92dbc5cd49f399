/*
 * Runs SGCrossSvr links against raw sockets and against each other over loopback, in the roles of
 * war server and game server. SLinkEnd joins a link to two recorders, one for log lines and one
 * for handler events, and the tests judge the link largely by what these hold. Link time is
 * whatever is passed to Breathe, so silence limits and pings are reached by adding to a number,
 * while the bytes move on network threads in real time. Tests therefore alternate Breathe calls
 * with short sleeps, through SLinkClock, or wait for a socket state with WaitFor.
 */
#include "server/zor_gcrosssvr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "runtime/tests/zor_nettest.h"
#include "runtime/zor_socket.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_centershrdata.h"
#include "server/zor_globalservices.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_svrstartupcfg.h"

namespace {

using namespace zortest;

// Every line the link logs, with its event, level and database flag.
class SRecordLoger : public ILogicLoger {
public:
    int32_t CommonLog(SCommonLogEvent, const SLUUID*, const SLUUID*, const SLUUID*, int64_t, int32_t,
                      const char*, uint32_t, int32_t) override {
        return 0;
    }
    void SysDbgLog(const char* text, SSysDbgLogEvent event, SSysDbgLogLevel level, uint32_t toDb) override {
        lines.push_back(text);
        // Event, level and database flag are joined with slashes, so a test can check all three
        // with one text such as "0/1/1".
        kinds.push_back(std::to_string(event) + "/" + std::to_string(level) + "/" + std::to_string(toDb));
    }
    // The kind of the first line that contains part; "" when none.
    std::string Find(const std::string& part) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(part) != std::string::npos) return kinds[i];
        return "";
    }
    std::vector<std::string> lines;
    std::vector<std::string> kinds;
};

// What the link hands on, one line per event.
class SRecordHandler : public ICrossSvrHandler {
public:
    void OnScriptCall(int32_t child, const uint8_t* msg, uint32_t len) override {
        Add("rpc " + std::to_string(child) + " " + std::string(reinterpret_cast<const char*>(msg + 3)));
        lastMsg.assign(msg, msg + len);
    }
    void OnExchgeSvrReq(uint32_t from, const SCrossExchgReq& req) override {
        Add("req " + std::to_string(from) + " " + req.account + " " + req.roleName + " " +
            std::to_string(req.mapTemplateId) + " " + std::to_string(req.instanceId));
    }
    void OnExchgRsp(uint32_t from, const SCrossExchgAnswer& rsp) override {
        Add("rsp " + std::to_string(from) + " " + rsp.account + " " + std::to_string(rsp.gameId) + " " +
            rsp.text);
    }
    void OnParentExchgerOffline(const SCrossExchgAnswer& off) override {
        Add("offline " + std::string(off.account) + " " + std::to_string(off.gameId));
    }
    // Only the account "online" counts as registered. For another account the pair test expects
    // the link to go on to SendExchgeOffline.
    bool IsAccountReged(uint32_t gameId, const char* account) override {
        Add("reged? " + std::to_string(gameId) + " " + account);
        return std::string(account) == "online";
    }
    void SendExchgeOffline(const char* account, uint32_t gameId, int32_t child) override {
        Add("send offline " + std::string(account) + " " + std::to_string(gameId) + " " +
            std::to_string(child));
    }
    void OnGameSvrPlayerMsg(int32_t child, const uint8_t*, uint32_t len) override {
        Add("game player " + std::to_string(child) + " " + std::to_string(len));
    }
    void OnWarSvrPlayerMsg(const uint8_t*, uint32_t len) override {
        Add("war player " + std::to_string(len));
    }
    void OnLgWarInfo(const uint8_t*, uint32_t len) override { Add("league " + std::to_string(len)); }
    void OnBattleRaceMsg(const uint8_t*, uint32_t len) override { Add("race " + std::to_string(len)); }
    void OnChildConnected(int32_t child) override { Add("child up " + std::to_string(child)); }
    void OnChildDisconnected(int32_t child) override {
        // Asks the link during the callback whether the slot still counts as connected; the suffix
        // records that the handler is told before the shutdown and not after it.
        Add("child down " + std::to_string(child) +
            (link->IsChildConnected(child) ? " before shutdown" : ""));
    }
    void OnParentConnected() override { Add("parent up"); }
    void OnParentDisconnected() override { Add("parent down"); }

    bool Has(const std::string& event) const {
        for (const std::string& e : events)
            if (e == event) return true;
        return false;
    }
    void Add(std::string e) { events.push_back(std::move(e)); }

    SGCrossSvr* link = nullptr;
    std::vector<std::string> events;
    std::vector<uint8_t> lastMsg;
};

// One link with its recorders.
struct SLinkEnd {
    SLinkEnd(const SCrossSvrSettings& settings) {
        handler.link = &link;
        link.Configure(settings, &handler, &loger);
    }
    SGCrossSvr link;
    SRecordHandler handler;
    SRecordLoger loger;
};

constexpr int32_t kWarId = 900;
constexpr int32_t kChildA = 101;
constexpr int32_t kChildB = 102;

// The link acts as the war server here, with svrId equal to warSvrId. The order of nodes fixes the
// child indexes the tests use: 101 is child 0 and 102 is child 1. warSvrIp stays unset, which is
// why the client gate test expects an empty address for 900.
SCrossSvrSettings WarSettings(uint16_t port) {
    SCrossSvrSettings s;
    s.svrType = 1;
    s.svrId = kWarId;
    s.gameId = 519;
    s.warSvrId = kWarId;
    s.warGatePort = port;
    s.warClientPort = 7000;
    s.childCnt = 2;
    s.nodes = {{kChildA, "127.0.0.1", 7101}, {kChildB, "127.0.0.1", 7102}};
    s.gateBindIp = kLoopback;
    return s;
}

// A game server's end of the link: svrId differs from warSvrId, and warSvrIp with warGatePort is
// where it connects. Clearing warSvrIp makes a server that has no war server to connect to.
SCrossSvrSettings GameSettings(int32_t svrId, uint16_t warPort) {
    SCrossSvrSettings s;
    s.svrId = svrId;
    s.gameId = 519;
    s.warSvrId = kWarId;
    s.warSvrIp = kLoopback;
    s.warGatePort = warPort;
    s.warClientPort = 7000;
    return s;
}

// A raw child socket from the given local address, with read limits.
int ConnectFrom(const char* localIp, uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, localIp, &local.sin_addr);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    inet_pton(AF_INET, kLoopback, &addr.sin_addr);
    // Binding before connecting fixes the source address the war server sees, which it checks
    // against the node's address. The local port stays 0, so the system picks one.
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    // A read that gets nothing gives up after 5 seconds, so a connection that is not closed fails
    // the test instead of hanging it.
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

bool SendFrame(int fd, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> f = Frame(body);
    return WriteAll(fd, f.data(), f.size());
}

std::vector<uint8_t> Reg(uint32_t id) {
    uint8_t out[kCrossRegSize];
    SPackCrossReg(id, out);
    return {out, out + sizeof out};
}

// Starts the process clock and lets it pass 0, so that an attempt made at Init is pending.
void StartClock() {
    // GetConnectingSince gives 0 when no attempt is pending, so an attempt stamped at time 0 would
    // look like none.
    SGetMilliSecondes();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// The shared fake clock of the links of a test; each pump runs one pass of every link and
// lets the network threads move the bytes.
class SLinkClock {
public:
    uint32_t now = 100000;
    // The condition is tested before each step and once more after the last, so time stops at the
    // pass that made it true. The defaults add at most 25 * 1000 = 25000 ms, less than the usual
    // silence limit of 30000, and sleep for about half a second of real time.
    template <class Cond>
    bool PumpUntil(std::vector<SGCrossSvr*> links, Cond cond, uint32_t step = 1000, int pumps = 25) {
        for (int i = 0; i < pumps; ++i) {
            if (cond()) return true;
            now += step;
            for (SGCrossSvr* l : links) l->Breathe(now);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return cond();
    }
};

class CrossSvrWar : public ::testing::Test {
protected:
    void SetUp() override {
        // Another process can take the free port between its choice and the listen in Init, so a
        // failed start is tried again with a newly picked port, up to five times in all.
        for (int attempt = 0; attempt < 5 && !started_; ++attempt) {
            port_ = PickFreePort();
            war_ = std::make_unique<SLinkEnd>(Settings(port_));
            started_ = war_->link.Init();
        }
        ASSERT_TRUE(started_);
    }
    // Called from SetUp, when the derived fixture is complete, so that an override takes effect; a
    // call from the base constructor would not reach it.
    virtual SCrossSvrSettings Settings(uint16_t port) const { return WarSettings(port); }
    bool Logged(const std::string& part) { return !war_->loger.Find(part).empty(); }
    bool Pump(const std::string& logged) {
        return clock_.PumpUntil({&war_->link}, [&] { return Logged(logged); });
    }

    uint16_t port_ = 0;
    bool started_ = false;
    std::unique_ptr<SLinkEnd> war_;
    SLinkClock clock_;
};

TEST_F(CrossSvrWar, RegistrationErrorsCloseTheConnection) {
    struct Case {
        const char* name;
        const char* from;
        std::vector<uint8_t> first;  // empty: stays silent
        const char* line;
    };
    std::vector<uint8_t> five = Reg(kChildA);
    five.push_back(0);
    const Case cases[] = {
        {"invalid size", "127.0.0.1", five, " Invalid Size"},
        {"unknown server id", "127.0.0.1", Reg(555), " Invalid connect"},
        {"not the node's address", "127.0.0.2", Reg(kChildA), " Invalid connect"},
        {"silence", "127.0.0.1", {}, " Duplicate connect: bTimeout 1"},
    };
    for (const Case& c : cases) {
        // Lines of the case before would satisfy the waits below at once.
        war_->loger.lines.clear();
        war_->loger.kinds.clear();
        int fd = ConnectFrom(c.from, port_);
        ASSERT_GE(fd, 0) << c.name;
        ASSERT_TRUE(Pump("Ready connect!")) << c.name;
        EXPECT_EQ(war_->link.GetPendingCnt(), 1u) << c.name;
        if (!c.first.empty()) {
            ASSERT_TRUE(SendFrame(fd, c.first)) << c.name;
            EXPECT_TRUE(Pump(c.line)) << c.name;
        } else {
            // Still pending at 30000 ms, closed once the wait is over.
            clock_.now += 29000;
            war_->link.Breathe(clock_.now);
            EXPECT_EQ(war_->link.GetPendingCnt(), 1u);
            // 29000 + 1001 is 30001, the first value past the 30000 limit; the second pass is
            // spare.
            EXPECT_TRUE(clock_.PumpUntil(
                {&war_->link}, [&] { return Logged(c.line); }, 1001, 2))
                << c.name;
        }
        EXPECT_EQ(war_->loger.Find(c.line), "0/1/1") << c.name;
        EXPECT_TRUE(SeesClose(fd)) << c.name;
        close(fd);
        EXPECT_EQ(war_->link.GetPendingCnt(), 0u) << c.name;
        EXPECT_FALSE(war_->link.IsChildConnected(0)) << c.name;
        EXPECT_TRUE(war_->handler.events.empty()) << c.name;
    }
}

// A war server whose silence limit is shortened to two seconds.
class CrossSvrWarShortSilence : public CrossSvrWar {
protected:
    SCrossSvrSettings Settings(uint16_t port) const override {
        SCrossSvrSettings s = WarSettings(port);
        s.silenceMs = 2000;
        return s;
    }
};

TEST_F(CrossSvrWarShortSilence, ASilentConnectionAndASilentChildGoOnceTheLimitHasPassed) {
    int silent = ConnectFrom("127.0.0.1", port_);
    ASSERT_GE(silent, 0);
    ASSERT_TRUE(Pump("Ready connect!"));
    // Time stands at the pass that logged the connection. 1000 later it is within the 2000 limit;
    // the step of 1001 below makes 2001 and ends it.
    clock_.now += 1000;
    war_->link.Breathe(clock_.now);
    EXPECT_EQ(war_->link.GetPendingCnt(), 1u) << "within the limit";
    EXPECT_TRUE(clock_.PumpUntil(
        {&war_->link}, [&] { return Logged(" Duplicate connect: bTimeout 1"); }, 1001, 2));
    EXPECT_TRUE(SeesClose(silent));
    close(silent);

    int child = ConnectFrom("127.0.0.1", port_);
    ASSERT_TRUE(SendFrame(child, Reg(kChildA)));
    ASSERT_TRUE(Pump("Idx:0 Connected"));
    clock_.now += 2000;
    war_->link.Breathe(clock_.now);
    EXPECT_TRUE(war_->link.IsChildConnected(0)) << "silent for the limit, not longer";
    clock_.now += 1;
    war_->link.Breathe(clock_.now);
    EXPECT_FALSE(war_->link.IsChildConnected(0));
    EXPECT_EQ(war_->loger.Find("Child Idx:0 Disconnected loose connection"), "0/1/1");
    close(child);
}

TEST_F(CrossSvrWar, SecondConnectionOfARegisteredChildIsADuplicate) {
    int first = ConnectFrom("127.0.0.1", port_);
    ASSERT_TRUE(SendFrame(first, Reg(kChildB)));
    ASSERT_TRUE(Pump("Idx:1 Connected"));
    EXPECT_TRUE(war_->link.IsChildConnected(1));
    EXPECT_EQ(war_->handler.events, std::vector<std::string>{"child up 1"});

    int second = ConnectFrom("127.0.0.1", port_);
    ASSERT_TRUE(SendFrame(second, Reg(kChildB)));
    ASSERT_TRUE(Pump(" Duplicate connect"));
    // The bTimeout suffix belongs to silence. Its absence shows that the second connection was
    // refused because child 1 is already registered; the first one stays in its slot.
    EXPECT_TRUE(war_->loger.Find(": bTimeout").empty());
    EXPECT_TRUE(SeesClose(second));
    EXPECT_TRUE(war_->link.IsChildConnected(1));
    close(second);
    close(first);
}

// The supervisor's link report names every hosted game server with a positive id and its
// state: "101-0 102-0 " before, "101-0 102-1 " once 102 registered.
TEST_F(CrossSvrWar, LinkReportShowsEachHostedServerState) {
    EXPECT_EQ(SGlobalServices::CrossLinkText(war_->link), "101-0 102-0 ");
    int fd = ConnectFrom("127.0.0.1", port_);
    ASSERT_TRUE(SendFrame(fd, Reg(kChildB)));
    ASSERT_TRUE(Pump("Idx:1 Connected"));
    EXPECT_EQ(SGlobalServices::CrossLinkText(war_->link), "101-0 102-1 ");
    close(fd);

    // The fixture's link already listens on port_, so this one needs a port of its own. childCnt
    // is raised to 3 so that the third node, the one expected in the report, is hosted.
    SCrossSvrSettings unnamed = WarSettings(PickFreePort());
    unnamed.childCnt = 3;
    unnamed.nodes = {{0, "127.0.0.1", 7100}, {-4, "127.0.0.1", 7104}, {kChildB, "127.0.0.1", 7102}};
    SLinkEnd other(unnamed);
    ASSERT_TRUE(other.link.Init());
    EXPECT_EQ(SGlobalServices::CrossLinkText(other.link), "102-0 ") << "ids 0 and below are left out";
}

TEST_F(CrossSvrWar, ServerIdsAndClientGates) {
    struct Case {
        int32_t id;
        int32_t idx;
        std::string ip;
        int32_t port;
    };
    // Indexes of 0 and up are child slots; -2 stands for the war server and -3 for an id that is
    // not known.
    const Case cases[] = {
        {kWarId, -2, "", 7000},  // both this server and the war server: the war server first
        {kChildA, 0, "127.0.0.1", 7101},
        {kChildB, 1, "127.0.0.1", 7102},
        {4711, -3, "", 0},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that the 0 expected for the unknown id 4711 proves that the call writes
        // the port even when it finds nothing.
        int32_t port = -1;
        EXPECT_EQ(war_->link.CrossFindChildSvrIdx(c.id), c.idx) << c.id;
        EXPECT_EQ(war_->link.CrossFindClientGate(c.id, port), c.ip) << c.id;
        EXPECT_EQ(port, c.port) << c.id;
    }
    EXPECT_EQ(war_->link.FindValidChildSvr(kChildB), 1);
    EXPECT_FALSE(war_->link.SendMsgToChildSvr(0, "x", 1));  // empty slot
    EXPECT_FALSE(war_->link.SendMsgToChildSvr(2, "x", 1));  // outside the slots
    EXPECT_EQ(war_->loger.Find("[War]:Child Cnt:2"), "1/3/0");
}

TEST(CrossSvrInit, SettingsFromTheStartupConfiguration) {
    const char* text =
        "[Basesetting]\r\nSvrType=-5\r\nSvrId=7\r\n[Net]\r\nBindIp=127.0.0.1\r\n[Payment]\r\nGameId=519\r\n"
        "[Cross]\r\nWarSvrId=900\r\nWarSvrIp=10.0.0.9\r\nWarGatePort=18000\r\nWarClientPort=18001\r\n"
        "WarHostGameSvrCnt=2\r\n[GNode0]\r\nSvrId=101\r\nSvrIp=127.0.0.1\r\nClientPort=7101\r\n"
        "[GNode1]\r\nSvrId=102\r\nSvrIp=127.0.0.2\r\nClientPort=7102\r\n[GNode2]\r\nSvrId=103\r\n";
    ILogicCfg* raw = g_SvrStartupCfgCreator.Create();
    auto* cfg = static_cast<SSvrStartupCfg*>(raw);
    ASSERT_TRUE(cfg->ReloadMem(text, nullptr));
    // The settings are used after raw is released, so they have to hold their own copies of the
    // texts.
    SCrossSvrSettings s = SReadCrossSvrSettings(*cfg);
    raw->Release();
    EXPECT_EQ(s.svrType, 0);
    EXPECT_EQ(s.svrId, 7);
    EXPECT_EQ(s.gameId, 519u);
    EXPECT_EQ(s.warSvrId, 900);
    EXPECT_EQ(s.warSvrIp, "10.0.0.9");
    EXPECT_EQ(s.warGatePort, 18000);
    EXPECT_EQ(s.warClientPort, 18001);
    EXPECT_EQ(s.gateBindIp, "127.0.0.1");
    ASSERT_EQ(s.nodes.size(), 2u);  // GNode2 lies beyond the hosted count
    EXPECT_EQ(s.nodes[1].svrId, 102);
    EXPECT_EQ(s.nodes[1].svrIp, "127.0.0.2");
    EXPECT_EQ(s.nodes[1].clientPort, 7102);
    EXPECT_EQ(s.silenceMs, 30000u) << "no SilenceLimit";
}

TEST(CrossSvrInit, TheSilenceLimitIsSecondsAndThirtyWhenNotPositive) {
    // The blank entry covers a key that is present without a number; it ends at the same 30000 as
    // a key left out, which the test above checks.
    const struct Case {
        const char* line;
        uint32_t ms;
    } cases[] = {{"SilenceLimit=12", 12000},
                 {"SilenceLimit=0", 30000},
                 {"SilenceLimit=-4", 30000},
                 {"SilenceLimit=", 30000}};
    for (const Case& c : cases) {
        const std::string text = std::string("[Cross]\r\nWarSvrId=900\r\n") + c.line + "\r\n";
        ILogicCfg* raw = g_SvrStartupCfgCreator.Create();
        auto* cfg = static_cast<SSvrStartupCfg*>(raw);
        ASSERT_TRUE(cfg->ReloadMem(text.c_str(), nullptr)) << c.line;
        EXPECT_EQ(SReadCrossSvrSettings(*cfg).silenceMs, c.ms) << c.line;
        raw->Release();
    }
}

TEST(CrossSvrInit, StartFailuresAndAGameServerWithoutWarServer) {
    struct Case {
        const char* name;
        SCrossSvrSettings settings;
        bool ok;
        const char* line;
    };
    // Only two nodes are configured, so a count of 129 asks for children that have no id or
    // address. Init must refuse 0 and 129 with the same log line.
    SCrossSvrSettings noChildren = WarSettings(PickFreePort());
    noChildren.childCnt = 0;
    SCrossSvrSettings tooMany = WarSettings(PickFreePort());
    tooMany.childCnt = 129;
    SCrossSvrSettings alone = GameSettings(kChildA, 1);
    alone.warSvrIp.clear();
    const Case cases[] = {
        {"no children", noChildren, false, "Invalid war gnode num"},
        {"more children than nodes", tooMany, false, "Invalid war gnode num"},
        {"no war server", alone, true, "No warserver need to connect"},
    };
    for (const Case& c : cases) {
        SLinkEnd end(c.settings);
        EXPECT_EQ(end.link.Init(), c.ok) << c.name;
        EXPECT_EQ(end.loger.Find(c.line), "1/3/0") << c.name;
        if (!c.ok) continue;
        // Never connects, never pings.
        end.loger.lines.clear();
        // Covers 5000 to 100000 ms of link time. With no parent to reach, checks and pings falling
        // due in that span must leave no line in the log.
        for (uint32_t t = 1; t <= 20; ++t) end.link.Breathe(t * 5000);
        EXPECT_TRUE(end.loger.lines.empty()) << c.name;
        EXPECT_FALSE(end.link.IsParentConnected());
        EXPECT_EQ(SGlobalServices::CrossLinkText(end.link), "0");
        EXPECT_FALSE(end.link.SendMsgToParentSvr("x", 1));
        end.link.OrderReconnectParentSvr(1);
        EXPECT_EQ(end.loger.Find("Reconnect parent failed, because not need parent!"), "1/3/0");
    }
}

TEST(CrossSvrGame, HangingAttemptRestartsOnlyWithTheSharedTimeout) {
    struct Case {
        int32_t timeout;
        bool restarted;
    };
    const Case cases[] = {{0, false}, {10000, true}};
    for (const Case& c : cases) {
        // The timeout lives in shared data and outlives the link, so the last line of the test
        // puts it back to 0 for the tests that follow.
        g_CShrData.ChgComData(SGCrossSvr::kReconnectTimeoutSlot, c.timeout);
        // A port nobody listens on: the attempt never completes.
        SLinkEnd end(GameSettings(kChildA, PickFreePort()));
        StartClock();
        ASSERT_TRUE(end.link.Init());
        uint32_t since = end.link.GetConnectingSince();
        ASSERT_NE(since, 0u);
        // Breathe continues from the time Init stamped on the attempt. Fifteen steps of 1000 bring
        // its age to 15000, past the 10000 of the second case; with a timeout of 0 the attempt is
        // left alone.
        uint32_t t = since;
        for (int i = 0; i < 15; ++i) end.link.Breathe(t += 1000);
        EXPECT_EQ(end.link.GetConnectingSince() != since, c.restarted) << c.timeout;
        EXPECT_FALSE(end.handler.Has("parent up"));
        EXPECT_EQ(SGlobalServices::CrossLinkText(end.link), "0") << "an attempt is not a link";
        end.link.OutputConnectionParentSvrData();
        EXPECT_EQ(
            end.loger.Find("Connection Parent Svr Data Arrangement:\nConnectionIsNull:0 IsConnection:0"),
            "1/1/0");
    }
    g_CShrData.ChgComData(SGCrossSvr::kReconnectTimeoutSlot, 0);
}

// A listener on 127.0.0.1:port standing in for a war server's gate; -1 when it cannot listen.
int32_t ListenAt(uint16_t port) {
    const int32_t fd = SSockCreate(true);
    // Address reuse lets the gate listen on its port again at once, while closed connections of
    // the former listener still linger in the system.
    if (fd >= 0 && SSockReuseAddr(fd) && SSockBind(fd, port, kLoopback) && SSockListen(fd)) return fd;
    SSockClose(fd);
    return -1;
}

// The next connection of listener, with read limits; -1 when none comes within 10 s.
int AcceptWithin(int32_t listener) {
    pollfd p{listener, POLLIN, 0};
    if (poll(&p, 1, 10000) != 1) return -1;
    const int fd = SSockAccept(listener);
    timeval tv{10, 0};
    if (fd >= 0) setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

// The war server closes the first connection at once, before the link's check has seen it: the
// attempt is over and the link makes another, which registers. Until the link has seen that
// connection and registered nothing else goes out: the ping that falls due first stays back,
// and the registration is the connection's first packet.
TEST(CrossSvrGame, AnAttemptLostBeforeItsCheckIsMadeAgainAndRegistersFirst) {
    const uint16_t port = PickFreePort();
    int32_t gate = ListenAt(port);
    ASSERT_GE(gate, 0);
    SLinkEnd end(GameSettings(kChildA, port));
    StartClock();
    ASSERT_TRUE(end.link.Init());
    const int first = AcceptWithin(gate);
    ASSERT_GE(first, 0);
    // Breathe has not run yet: the socket's state changes on the network thread, so the connection
    // is made and lost without the link's check noticing either.
    ASSERT_TRUE(WaitFor([&] { return end.link.IsParentConnected(); }));
    close(first);
    ASSERT_TRUE(WaitFor([&] { return !end.link.IsParentConnected(); }));
    // The gate is away for the next attempt, which keeps trying.
    SSockClose(gate);
    const uint32_t check = SGCrossSvr::kCheckMs, ping = SGCrossSvr::kPingMs;
    // The times are chosen around the moment the ping falls due. A check at ping - check / 2
    // leaves only half an interval until ping, so the pass there has a ping due but no check; at
    // ping + check one and a half intervals have passed and the check runs, sees the connection
    // and registers.
    end.link.Breathe(ping - 3 * check);
    const uint32_t again = end.link.GetConnectingSince();
    EXPECT_EQ(again, ping - 3 * check) << "the lost attempt is made anew";
    end.link.Breathe(ping - check / 2);
    EXPECT_EQ(end.link.GetConnectingSince(), again) << "an attempt still trying stays pending";
    gate = ListenAt(port);
    ASSERT_GE(gate, 0);
    ASSERT_TRUE(WaitFor([&] { return end.link.IsParentConnected(); })) << "the attempt connects";
    // The ping falls due before the check that sees the connection.
    end.link.Breathe(ping);
    EXPECT_NE(end.link.GetConnectingSince(), 0u);
    end.link.Breathe(ping + check);
    EXPECT_EQ(end.link.GetConnectingSince(), 0u);
    EXPECT_TRUE(end.handler.Has("parent up"));
    const int second = AcceptWithin(gate);
    ASSERT_GE(second, 0);
    std::vector<uint8_t> body;
    ASSERT_TRUE(ReadFrame(second, body));
    // A ping sent early would show here as a 2-byte body in place of the 4-byte registration.
    EXPECT_EQ(body, Reg(kChildA)) << "the registration goes first";
    close(second);
    SSockClose(gate);
}

// A war server and a game server in one process over 127.0.0.1.
TEST(CrossSvrPair, RegisterKeepAliveExchangeAndRecover) {
    std::unique_ptr<SLinkEnd> war;
    uint16_t port = 0;
    // The same guard as in CrossSvrWar against a port taken in between; a failed end is dropped,
    // so a null war after the loop means that no try succeeded.
    for (int attempt = 0; attempt < 5; ++attempt) {
        port = PickFreePort();
        war = std::make_unique<SLinkEnd>(WarSettings(port));
        if (war->link.Init()) break;
        war.reset();
    }
    ASSERT_TRUE(war);
    SLinkEnd game(GameSettings(kChildA, port));
    StartClock();
    ASSERT_TRUE(game.link.Init());
    SLinkClock clock;
    // Init stamps the attempt with the process clock. Starting the fake clock there keeps the
    // attempt's age from jumping or going negative at the first pass.
    clock.now = game.link.GetConnectingSince();
    std::vector<SGCrossSvr*> both = {&war->link, &game.link};

    // Registration.
    ASSERT_TRUE(clock.PumpUntil(both, [&] { return war->link.IsChildConnected(0); }));
    EXPECT_TRUE(game.handler.Has("parent up"));
    EXPECT_TRUE(game.link.IsParentConnected());
    EXPECT_EQ(war->handler.events, std::vector<std::string>{"child up 0"});
    EXPECT_EQ(game.loger.Find("Parent Connected"), "0/1/1");
    EXPECT_EQ(SGlobalServices::CrossLinkText(game.link), "1");
    EXPECT_EQ(SGlobalServices::CrossLinkText(war->link), "101-1 102-0 ");

    // Kept alive by pings for a minute of link time.
    for (int i = 0; i < 12; ++i)
        clock.PumpUntil(
            both, [] { return false; }, 5000, 1);
    EXPECT_TRUE(war->link.IsChildConnected(0));
    EXPECT_TRUE(game.link.IsParentConnected());
    EXPECT_FALSE(war->handler.Has("child down 0"));
    EXPECT_FALSE(game.handler.Has("parent down"));

    // Calls both ways.
    SCrossExchgReq req;
    std::strcpy(req.account, "acc01");
    std::strcpy(req.roleName, "Hero");
    req.mapTemplateId = 12;
    req.instanceId = 34;
    uint8_t reqMsg[kCrossExchgReqSize];
    ASSERT_TRUE(game.link.SendMsgToParentSvr(reqMsg, SPackCrossExchgReq(kG2WSExchgReq, req, reqMsg)));
    uint8_t state[kCrossExchgStateSize];
    // A state message carries only its kind and the account, so the 519 in the events below does
    // not come from its bytes; both ends are configured with it. As "gone" is not registered, the
    // war server's link calls SendExchgeOffline for child 0.
    ASSERT_TRUE(game.link.SendMsgToParentSvr(state, SPackCrossExchgState("gone", state)));
    uint8_t rpc[64];
    int32_t header = SG2WSRPCPackHeader("Hello", rpc, sizeof rpc);
    SScriptValPacker packer(rpc + header, static_cast<int>(sizeof rpc) - header);
    packer.PushVal(7);
    uint32_t rpcLen = static_cast<uint32_t>(header + packer.GetPackedSize());
    ASSERT_TRUE(game.link.SendMsgToParentSvr(rpc, rpcLen));
    // The script call was sent last and the connection keeps order, so its arrival means that the
    // two messages before it have been handled.
    ASSERT_TRUE(clock.PumpUntil(both, [&] { return war->handler.Has("rpc 0 Hello"); }));
    // An exchange request names its sender by server id, 101, while a script call names it by
    // slot, 0.
    EXPECT_TRUE(war->handler.Has("req 101 acc01 Hero 12 34"));
    EXPECT_TRUE(war->handler.Has("reged? 519 gone"));
    EXPECT_TRUE(war->handler.Has("send offline gone 519 0"));
    EXPECT_EQ(war->handler.lastMsg, std::vector<uint8_t>(rpc, rpc + rpcLen));

    uint8_t rsp[kCrossExchgRspSize];
    ASSERT_TRUE(war->link.SendMsgToChildSvr(0, rsp, SPackCrossExchgRsp("acc01", 519, "go", rsp)));
    uint8_t off[kCrossExchgOfflineSize];
    ASSERT_TRUE(war->link.SendMsgToChildSvr(0, off, SPackCrossExchgOffline("acc02", 519, off)));
    // Bare kinds without a body; the 2 in the expected events is thus the length of the kind
    // itself.
    uint8_t kinds[][2] = {{5, 0}, {6, 0}, {7, 0}, {9, 0}};
    for (auto& k : kinds) ASSERT_TRUE(war->link.SendMsgToChildSvr(0, k, 2));
    ASSERT_TRUE(clock.PumpUntil(both, [&] { return game.handler.Has("war player 2"); }));
    EXPECT_TRUE(game.handler.Has("rsp 900 acc01 519 go"));
    EXPECT_TRUE(game.handler.Has("offline acc02 519"));
    EXPECT_TRUE(game.handler.Has("league 2"));
    EXPECT_TRUE(game.handler.Has("race 2"));

    // The game server falls silent: the war server drops it, telling the modules before the
    // connection is shut down; the game server then reconnects and registers again.
    clock.now += 30001;
    war->link.Breathe(clock.now);
    EXPECT_TRUE(war->handler.Has("child down 0 before shutdown"));
    EXPECT_FALSE(war->link.IsChildConnected(0));
    EXPECT_EQ(SGlobalServices::CrossLinkText(war->link), "101-0 102-0 ");
    EXPECT_EQ(war->loger.Find("Child Idx:0 Disconnected loose connection"), "0/1/1");
    // The first registration left the same event; without this the wait would end at once.
    war->handler.events.clear();
    ASSERT_TRUE(clock.PumpUntil(both, [&] { return war->handler.Has("child up 0"); }));
    EXPECT_TRUE(game.handler.Has("parent down"));
    EXPECT_EQ(game.loger.Find("IsNull:0 IsConnected:"), "1/3/0");
    EXPECT_TRUE(game.link.IsParentConnected());
}

}  // namespace
