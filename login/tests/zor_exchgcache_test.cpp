// The home side of the cross-server exchange on a game server whose center link reaches a war
// server over loopback: the request, the token handed to the player, the account kept away
// (counted online, its direct login refused with a state query), the war server's offline
// notice ending it with a leave notice, and a lost parent link: 300 seconds of grace, one
// state query per account on reconnection. On the war server: the request back home without
// the role name, and the end of an exchanged role's session told to its home server.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "login/tests/zor_logintestkit.h"
#include "runtime/tests/zor_nettest.h"
#include "server/zor_centercomm.h"
#include "server/zor_gcrosssvr.h"

namespace {

using logintest::Bytes;
using logintest::LoginPak;
using logintest::SFakeConn;

constexpr int32_t kWarId = 900;
constexpr int32_t kHomeId = 101;
constexpr uint32_t kGameId = 0;  // the fixture's Payment GameId

SCrossSvrSettings WarSettings(uint16_t port) {
    SCrossSvrSettings s;
    s.svrType = 1;
    s.svrId = s.warSvrId = kWarId;
    s.gameId = kGameId;
    s.warGatePort = port;
    s.childCnt = 1;
    s.nodes = {{kHomeId, zortest::kLoopback, 7101}};
    s.gateBindIp = zortest::kLoopback;
    return s;
}

SCrossSvrSettings HomeSettings(uint16_t port) {
    SCrossSvrSettings s;
    s.svrId = kHomeId;
    s.gameId = kGameId;
    s.warSvrId = kWarId;
    s.warSvrIp = zortest::kLoopback;
    s.warGatePort = port;
    s.warClientPort = 7000;
    return s;
}

// The other server's end of the link: what it hands on, answering state queries like a war
// center whose registered accounts are given.
class SOtherEnd : public ICrossSvrHandler {
public:
    explicit SOtherEnd(const SCrossSvrSettings& settings) { link.Configure(settings, this, nullptr); }
    void OnScriptCall(int32_t, const uint8_t*, uint32_t) override {}
    void OnExchgeSvrReq(uint32_t from, const SCrossExchgReq& req) override {
        requests.push_back(std::to_string(from) + " " + req.account + " " + req.roleName + " " +
                           std::to_string(req.mapTemplateId) + " " + std::to_string(req.x) + " " +
                           std::to_string(req.word55) + " " + std::to_string(req.antiAddictionTime));
    }
    void OnExchgRsp(uint32_t, const SCrossExchgAnswer&) override {}
    void OnParentExchgerOffline(const SCrossExchgAnswer& offline) override {
        offlines.push_back(offline.account);
    }
    bool IsAccountReged(uint32_t, const char* account) override {
        queries.push_back(account);
        return playing.count(account) != 0;
    }
    void SendExchgeOffline(const char* account, uint32_t gameId, int32_t child) override {
        uint8_t msg[kCrossExchgOfflineSize];
        link.SendMsgToChildSvr(uint32_t(child), msg, SPackCrossExchgOffline(account, gameId, msg));
    }
    void OnGameSvrPlayerMsg(int32_t, const uint8_t*, uint32_t) override {}
    void OnWarSvrPlayerMsg(const uint8_t*, uint32_t) override {}
    void OnLgWarInfo(const uint8_t*, uint32_t) override {}
    void OnBattleRaceMsg(const uint8_t*, uint32_t) override {}
    void OnChildConnected(int32_t) override { ++ups; }
    void OnChildDisconnected(int32_t) override {}
    void OnParentConnected() override {}
    void OnParentDisconnected() override {}

    SGCrossSvr link;
    std::vector<std::string> requests, queries, offlines;
    std::set<std::string> playing;
    int ups = 0;
};

// The center under test is the game server (or, with war set, the war server) and the test
// holds the other end; the center's link keeps the running center's own handler.
class ExchgLinkTest : public logintest::SLoginFixture {
protected:
    explicit ExchgLinkTest(bool warCenter = false, bool otherUp = true)
        : port(zortest::PickFreePort()),
          other(warCenter ? HomeSettings(port) : WarSettings(port)),
          online(core) {
        SSetSvrInfo(warCenter ? 1 : 0, uint32_t(warCenter ? kWarId : kHomeId), "center");
        center = SGetCrossSvr();
        center->Configure(warCenter ? WarSettings(port) : HomeSettings(port), nullptr, nullptr);
        // The listening end first; a game server without its war server has only its own end.
        if (otherUp || warCenter) {
            EXPECT_TRUE((warCenter ? center : &other.link)->Init());
        }
        if (otherUp || !warCenter) {
            EXPECT_TRUE((warCenter ? &other.link : center)->Init());
        }
        player = online.Add(501, "alice", int32_t(kGameId), 77, &Conn(), uint32_t(kHomeId));
        role.level = 30;
    }
    ~ExchgLinkTest() override {
        SGetCenterPlayerMgr()->Remove(501);
        center->Unit();
        other.link.Unit();
        SSetSvrInfo(0, 0, "");
    }
    // Passes of the links, a second apart on their clocks, until done() or 10 seconds pass; an
    // other end that does not breathe falls silent.
    template <class Done>
    bool Pump(Done done, bool otherBreathes = true) {
        return zortest::WaitFor([&] {
            ms += 1000;
            if (otherBreathes) other.link.Breathe(ms);
            center->Breathe(ms);
            return done();
        });
    }
    bool Linked() {
        return Pump([&] {
            return center->IsWarServer() ? center->IsChildConnected(0) && other.link.IsParentConnected()
                                         : center->IsParentConnected() && other.link.IsChildConnected(0);
        });
    }

    uint16_t port;
    SOtherEnd other;
    logintest::SOnlinePlayers online;
    SGCrossSvr* center = nullptr;
    SCPlayer* player = nullptr;
    SRoleInfo role = {};
    uint32_t ms = 0;
};

using ExchgCacheTest = ExchgLinkTest;

class ExchgWarTest : public ExchgLinkTest {
protected:
    ExchgWarTest() : ExchgLinkTest(true) {}
};

// A game server whose war server never listens.
class ExchgNoParentTest : public ExchgLinkTest {
protected:
    ExchgNoParentTest() : ExchgLinkTest(false, false) {}
};

}  // namespace

TEST_F(ExchgNoParentTest, TheRequestCannotLeave) {
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(login->ReqExchgSvr(player, SWorldPos{12, 0, 5, 6, 7}, 0));
}

TEST_F(ExchgCacheTest, TheRoleLeavesWithATokenAndIsHeldUntilTheWarServerLetsItGo) {
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Linked());
    // The worlds ask through the center's scripts.
    ASSERT_TRUE(core.GetScriptEnv()->DoString("CPlayerMgr:ReqExchgSvr(501, 12, 5, 6, 7, 0)"));
    ASSERT_TRUE(Pump([&] { return !other.requests.empty(); }));
    EXPECT_EQ(other.requests[0], "101 alice hero 12 5 77 3000");

    // The token reaches the player, whose world starts the exchange logout.
    const uint32_t cached = player->GetCacheLength();
    uint8_t rsp[kCrossExchgRspSize];
    ASSERT_TRUE(other.link.SendMsgToChildSvr(0, rsp, SPackCrossExchgRsp("alice", kGameId, "tok-1", rsp)));
    ASSERT_TRUE(Pump([&] { return player->GetExchangeKey() == std::string("tok-1"); }));
    EXPECT_EQ(player->GetExchangeTarget(), uint32_t(kWarId));
    EXPECT_GT(player->GetCacheLength(), cached);

    // Away: counted online, a direct login refused with code 5 and a state query.
    const uint32_t before = login->GetTotalOnlineCount();
    login->RegExchgeSvr("alice", kGameId, 77, role);
    EXPECT_TRUE(login->IsExchging("alice", kGameId));
    EXPECT_EQ(login->GetTotalOnlineCount(), before + 1);
    other.playing.insert("alice");
    SFakeConn& conn = Conn();
    SCPlayerSession* s = Open(conn);
    Login(s, conn, LoginPak("alice"));
    EXPECT_EQ(s->GetState(), kSessShutWait);
    ASSERT_TRUE(Pump([&] { return other.queries.size() == 1; }));
    EXPECT_EQ(other.queries[0], "alice");
    EXPECT_TRUE(login->IsExchging("alice", kGameId));  // still playing there

    // The war server's offline notice ends the exchange with the leave notice.
    other.playing.clear();
    EXPECT_TRUE(login->ReqExchgeState("alice", kGameId));
    ASSERT_TRUE(Pump([&] { return !login->IsExchging("alice", kGameId); }));
    EXPECT_EQ(login->GetLogoutCacheSize(), 1u);
    EXPECT_FALSE(login->ReqExchgeState("alice", kGameId));  // nothing away any more
}

TEST_F(ExchgCacheTest, ALostParentGivesGraceAndTheReconnectionAsksForEveryAccount) {
    ASSERT_TRUE(Linked());
    uint32_t accountId = 5;  // leave notices are kept by platform account
    for (const char* account : {"bob", "carol", "dave"})
        login->RegExchgeSvr(account, kGameId, accountId++, role);
    other.playing = {"carol", "dave"};
    // The war server falls silent; the game server gives up the link and connects again.
    const int ups = other.ups;
    ASSERT_TRUE(Pump([&] { return login->FindExchgCache("bob", kGameId)->expiry != 0; }, false));
    EXPECT_EQ(login->FindExchgCache("carol", kGameId)->expiry,
              SUnixTimeStamp() + SCenterLoginMgr::kExchgCacheGrace);
    ASSERT_TRUE(Pump([&] { return other.ups > ups && other.queries.size() == 3; }));
    EXPECT_EQ(other.queries, (std::vector<std::string>{"bob", "carol", "dave"}));
    ASSERT_TRUE(Pump([&] { return !login->IsExchging("bob", kGameId); }));
    // The link came back: the roles still on the war server stay past the grace.
    Tick(SCenterLoginMgr::kExchgCacheGrace);
    login->ProcessExchgCache();
    EXPECT_TRUE(login->IsExchging("carol", kGameId));
    EXPECT_EQ(login->GetLogoutCacheSize(), 1u);
    // Shut-down ends every exchange with a leave notice.
    login->NotifyShutdown();
    EXPECT_EQ(login->GetExchgCacheCount(), 0u);
    EXPECT_EQ(login->GetLogoutCacheSize(), 3u);
}

TEST_F(ExchgCacheTest, WithoutAParentTheGraceEndsTheExchange) {
    login->RegExchgeSvr("erin", kGameId, 5, role);
    login->OnParentDisconnected();
    Tick(SCenterLoginMgr::kExchgCacheGrace - 1);
    login->ProcessExchgCache();
    EXPECT_TRUE(login->IsExchging("erin", kGameId));
    Tick(1);
    login->ProcessExchgCache();
    EXPECT_FALSE(login->IsExchging("erin", kGameId));
    EXPECT_EQ(login->GetLogoutCacheSize(), 1u);
    // A token login of the account brings it home: the entry goes with the token.
    login->RegExchgeSvr("erin", kGameId, 5, role);
    login->OnExchgeSvrReq(uint32_t(kWarId), "erin", "", kGameId, 5, SWorldPos{}, 0, 100);
    const std::string token = login->FindExchgKey("erin", kGameId)->token;
    uint32_t exemption, allowance, accountId, server;
    SWorldPos pos;
    char name[17];
    EXPECT_EQ(
        login->ChkTocken("erin", kGameId, token.c_str(), exemption, allowance, accountId, pos, name, server),
        1);
    EXPECT_FALSE(login->IsExchging("erin", kGameId));
}

TEST_F(ExchgWarTest, ARoleGoesBackHomeWithoutItsNameAndItsEndFreesTheHomeAccount) {
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Linked());
    // Back home the role name stays empty (the client sees its role list there); an exchange to
    // a position carries it.
    EXPECT_TRUE(login->ReqExchgSvr(player, SWorldPos{}, 1));
    EXPECT_TRUE(login->ReqExchgSvr(player, SWorldPos{12, 0, 5, 6, 7}, 0));
    ASSERT_TRUE(Pump([&] { return other.requests.size() == 2; }));
    EXPECT_EQ(other.requests[0], "900 alice  0 -1 77 3000");
    EXPECT_EQ(other.requests[1], "900 alice hero 12 5 77 3000");
    // A role that came with a token plays here; its session's end tells its home server.
    login->OnExchgeSvrReq(uint32_t(kHomeId), "carol", "mage", kGameId, 9, SWorldPos{}, 0, 100);
    const std::string token = login->FindExchgKey("carol", kGameId)->token;
    SFakeConn& conn = Conn();
    SCPlayerSession* s = Open(conn);
    Bytes pak = LoginPak("carol", "");
    std::memcpy(&pak[432], token.data(), token.size());
    Login(s, conn, pak);
    EXPECT_EQ(s->GetDbSelector(), 0);  // the home server's databases
    login->Unreg(int32_t(kGameId), "carol");
    ASSERT_TRUE(Pump([&] { return !other.offlines.empty(); }));
    EXPECT_EQ(other.offlines[0], "carol");
}
