// The login session on a center core of its own: the login packet's checks and answers, the
// signed login, the second login of an account, the login queue and its positions, session
// ids, the role list message, role creation, deletion, paging and renaming with their
// database calls and answers, and the exchange logout that redirects the client to the war server.
#include "login/zor_cplayersession.h"

#include <gtest/gtest.h>

#include "login/tests/zor_logintestkit.h"
#include "login/tests/zor_rolerow.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_centerplayertransport.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_md5.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centershrdata.h"
#include "server/zor_gcrosssvr.h"
#include "server/zor_scriptapi.h"

namespace {

using logintest::Bytes;
using logintest::LoginPak;
using logintest::SFakeConn;
using logintest::SFakeResult;

class SessionTest : public logintest::SLoginFixture {
protected:
    // A session past the login, the queue and the role list (one role "hero" unless none).
    SCPlayerSession* AtRoleList(SFakeConn& conn, const std::vector<std::vector<std::string>>& rows) {
        SCPlayerSession* s = Open(conn);
        Login(s, conn, LoginPak("alice"));
        login->ProcessSessions();  // into the queue and out of it: the role list is asked for
        EXPECT_EQ(s->GetState(), kSessWaitList) << ::testing::PrintToString(conn.Results());
        FeedRoleList(s, rows, int(rows.size()));
        EXPECT_EQ(s->GetState(), kSessWaitReq);
        return s;
    }
    // A session of the account that has entered the game with its one role.
    SCPlayerSession* EnterWorld(SFakeConn& conn, const std::string& account, const std::string& role) {
        login->Unreg(0, account.c_str());
        SCPlayerSession* s = Open(conn);
        Login(s, conn, LoginPak(account));
        login->ProcessSessions();
        FeedRoleList(s, {Row(role)}, 1);
        Bytes select(19, 0);
        select[0] = 2, select[1] = 3;
        std::memcpy(&select[2], role.data(), role.size());
        conn.in.push_back(select);
        s->Runtine();
        EXPECT_EQ(s->GetState(), kSessPlaying);
        return s;
    }
    void FeedRoleList(SCPlayerSession* s, const std::vector<std::vector<std::string>>& rows, int total) {
        SFakeResult r;
        r.context = db.contexts.at(size_t(db.Last("GetRoleList")));
        r.rows = rows;
        r.ret = total;
        s->ProcessDBRet(&r);
    }
    static std::vector<std::string> Row(const std::string& name, const std::string& level = "5",
                                        const std::string& deleted = "0", const std::string& lock = "0") {
        return logintest::RoleRow(name, level, deleted, lock);
    }
};

TEST_F(SessionTest, LoginPacketChecks) {
    Bytes shortPak = LoginPak("a"), longPak = LoginPak("a"), badVersion = LoginPak("a"),
          noPass = LoginPak("a", "");
    shortPak.pop_back();
    longPak.push_back(0);
    badVersion[298] = 3;
    const struct {
        const char* why;
        Bytes packet;
        int noEnter;
        std::vector<int> results;
        int32_t state;
    } cases[] = {
        {"481 bytes are dropped", shortPak, 0, {}, kSessWaitLogin},
        {"483 bytes are dropped", longPak, 0, {}, kSessWaitLogin},
        {"another minor version", badVersion, 0, {4}, kSessShutWait},
        {"an empty password", noPass, 0, {6}, kSessShutWait},
        {"accepted", LoginPak("a"), 0, {1}, kSessWaitQueue},
        {"accepted with entry closed", LoginPak("a"), 1, {18}, kSessWaitQueue},
    };
    for (const auto& c : cases) {
        settings.noEnter = c.noEnter;
        Apply();
        SFakeConn& conn = Conn();
        SCPlayerSession* s = Open(conn);
        Login(s, conn, c.packet);
        EXPECT_EQ(conn.Results(), c.results) << c.why;
        EXPECT_EQ(s->GetState(), c.state) << c.why;
        s->Offline(nullptr);
        Tick(11);
        s->Runtine();
        s->Runtine();
        login->ProcessSessions();
        login->ProcessSessions();
    }
}

TEST_F(SessionTest, SilentClientClosesAfterItsTimeOutAndItsSlotReturns) {
    SFakeConn& conn = Conn();
    SCPlayerSession* s = Open(conn);
    Tick(32);
    s->Runtine();
    EXPECT_EQ(s->GetState(), kSessWaitLogin);
    Tick(1);
    login->ProcessSessions();  // 13, and no result was sent: 14 and 0 on the next passes
    EXPECT_EQ(s->GetState(), kSessShutWait);
    login->ProcessSessions();
    login->ProcessSessions();
    EXPECT_EQ(login->GetSessionCount(), 0u);
    EXPECT_TRUE(conn.shut);
}

TEST_F(SessionTest, SecondLoginOfAnAccountGetsCodeFiveAndTheFirstGoesOn) {
    SFakeConn &a = Conn(), &b = Conn();
    SCPlayerSession* first = Open(a);
    Login(first, a, LoginPak("alice"));
    SCPlayerSession* second = Open(b);
    Login(second, b, LoginPak("alice"));
    EXPECT_EQ(b.Results(), std::vector<int>{5});
    EXPECT_EQ(second->GetState(), kSessShutWait);
    Tick(11);
    for (int i = 0; i < 3; ++i) login->ProcessSessions();
    EXPECT_TRUE(b.shut);
    EXPECT_FALSE(a.shut);
    EXPECT_EQ(login->FindReged(0, "alice"), first);
}

TEST_F(SessionTest, AClosingSessionWaitsItsCloseDelayBeforeItEnds) {
    for (const uint32_t delay : {10u, 1u}) {
        settings.closeDelay = delay;
        Apply();
        SFakeConn &a = Conn(), &b = Conn();
        SCPlayerSession* first = Open(a);
        Login(first, a, LoginPak("alice"));
        SCPlayerSession* second = Open(b);
        Login(second, b, LoginPak("alice"));
        ASSERT_EQ(second->GetState(), kSessShutWait) << delay;
        Tick(delay);
        for (int i = 0; i < 3; ++i) login->ProcessSessions();
        EXPECT_FALSE(b.shut) << delay;
        Tick(1);
        for (int i = 0; i < 3; ++i) login->ProcessSessions();
        EXPECT_TRUE(b.shut) << delay;
        first->Offline(nullptr);
        Tick(delay + 1);
        for (int i = 0; i < 3; ++i) login->ProcessSessions();
        EXPECT_EQ(login->FindReged(0, "alice"), nullptr) << delay;
    }
}

Bytes Signed(const std::string& account, uint32_t time, const std::string& key, bool upper = false) {
    Bytes p = LoginPak(account, "");
    p[350] = 1;
    std::memcpy(&p[351], "uid1", 4);
    std::memcpy(&p[384], "s1", 2);
    std::memcpy(&p[390], &time, 4);
    p[427] = 0x7F;  // an exemption the digest does not cover
    const std::string text =
        "uname=" + account + "&uid=uid1&ServerId=s1&key=" + key + "&time=" + std::to_string(time);
    char digest[33];
    SToMD5String(reinterpret_cast<const unsigned char*>(text.data()), int(text.size()), digest,
                 sizeof digest);
    for (char& ch : digest) ch = char(upper ? std::toupper(ch) : std::tolower(ch));
    std::memcpy(&p[394], digest, 32);
    return p;
}

TEST_F(SessionTest, SignedLogin) {
    const uint32_t now = g_SysTime;
    const struct {
        const char* why;
        Bytes packet;
        int result;
    } cases[] = {
        {"too old", Signed("s1", now - 61, "key"), 14},
        {"too new", Signed("s2", now + 61, "key"), 14},
        {"another key", Signed("s3", now, "other"), 6},
        {"upper-case digest", Signed("s4", now, "key", true), 6},
        {"good", Signed("s5", now - 60, "key"), 1},
        {"the same account and time again", Signed("s5", now - 60, "key"), 6},
        {"the same account at another time", Signed("s5", now - 59, "key"), 1},
    };
    for (const auto& c : cases) {
        SFakeConn& conn = Conn();
        SCPlayerSession* s = Open(conn);
        Login(s, conn, c.packet);
        EXPECT_EQ(conn.Results(), std::vector<int>{c.result}) << c.why;
        if (c.result == 1) {
            s->Offline(nullptr);  // leaves the registry once it ends
            Tick(11);
            for (int i = 0; i < 3; ++i) login->ProcessSessions();
            g_SysTime = now;
        }
    }
}

TEST_F(SessionTest, QueueAdmitsInArrivalOrderWhenAPlaceFrees) {
    login->ChgLgLine(1);
    SFakeConn &a = Conn(), &b = Conn(), &c = Conn();
    SCPlayerSession* sa = Open(a);
    SCPlayerSession* sb = Open(b);
    SCPlayerSession* sc = Open(c);
    Login(sa, a, LoginPak("a"));
    Login(sb, b, LoginPak("b"));
    Login(sc, c, LoginPak("c"));
    login->ProcessSessions();
    EXPECT_EQ(sa->GetState(), kSessWaitList);
    EXPECT_EQ(login->GetQueueCnt(), 2u);
    usleep(1100 * 1000);  // positions go out at most once a second
    b.in.push_back({2});  // a queued client's packet only proves it is alive
    login->ProcessSessions();
    ASSERT_FALSE(b.sent.empty());
    EXPECT_EQ(b.sent.back(), (Bytes{3, 2, 1, 0, 0, 0}));
    EXPECT_EQ(c.sent.back(), (Bytes{3, 2, 2, 0, 0, 0}));
    sa->Offline(nullptr);
    Tick(11);
    login->ProcessSessions();  // the first ends: 14
    login->ProcessSessions();  // 0, freed; the front of the queue is admitted
    login->ProcessSessions();
    EXPECT_EQ(sb->GetState(), kSessWaitList);
    EXPECT_EQ(login->GetQueueCnt(), 1u);
}

TEST_F(SessionTest, SessionIdsStartBelowTheTopAndWrapToOne) {
    EXPECT_EQ(login->GenId(), 4294966297u);
    uint32_t id = 0;
    for (int i = 0; i < 998; ++i) id = login->GenId();
    EXPECT_EQ(id, 4294967295u);
    EXPECT_EQ(login->GenId(), 1u);
}

TEST_F(SessionTest, RoleListSkipsDeletedRolesAndPacksEachEntry) {
    SFakeConn& conn = Conn();
    SCPlayerSession* s = AtRoleList(conn, {Row("gone", "5", "1"), Row("hero"), Row("lock", "3", "0", "1")});
    const Bytes& msg = conn.sent.back();
    ASSERT_EQ(msg.size(), 10u + 2 * 65);  // the core has no compressor here: plain
    EXPECT_EQ(msg[3], 3);                 // total: the database's count
    EXPECT_EQ(msg[5], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&msg[10])), "hero");
    EXPECT_EQ(msg[10 + 17], 1 << 2);  // sex column in bit 2
    EXPECT_EQ(msg[10 + 18], 2);
    EXPECT_EQ(msg[10 + 19], 5);
    EXPECT_EQ(msg[10 + 25], 12);
    EXPECT_EQ(msg[10 + 31], 7);       // figure byte 1
    EXPECT_EQ(msg[10 + 65 + 64], 1);  // lock mark
    EXPECT_EQ(s->GetRole(0).flags, kRoleSelectable | kRoleDeletable);
    EXPECT_EQ(s->GetRole(0).roleId, 99u);
    // Selecting the locked role answers 9 and stays on the list.
    conn.in.push_back(logintest::Bytes{2, 3, 'l', 'o', 'c', 'k', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    s->Runtine();
    EXPECT_EQ(conn.Results().back(), 9);
    EXPECT_EQ(s->GetState(), kSessWaitReq);
}

// The database's answers to a creation are shown end to end; here the refusals before it.
TEST_F(SessionTest, CreateRoleRefusals) {
    auto create = [](uint8_t prof, uint8_t sex, const std::string& name) {
        Bytes p(24, 0);
        p[0] = 2, p[1] = 1, p[2] = prof, p[3] = sex;
        std::memcpy(&p[7], name.data(), std::min<size_t>(name.size(), 17));
        return p;
    };
    SFakeConn& conn = Conn();
    SCPlayerSession* s = AtRoleList(conn, {});
    const size_t before = db.calls.size();
    Bytes shortPak = create(0, 0, "x");
    shortPak.pop_back();
    const struct {
        const char* why;
        Bytes packet;
        std::vector<int> results;
    } cases[] = {
        {"profession 4 has no start map", create(4, 0, "four"), {}},
        {"profession 5", create(5, 0, "five"), {}},
        {"sex 2", create(0, 2, "sex"), {}},
        {"an empty name", create(0, 0, ""), {8}},
        {"a name no filter has passed (the test core has none)", create(0, 0, "name"), {8}},
        {"a packet one byte short", shortPak, {}},
    };
    for (const auto& c : cases) {
        const size_t answered = conn.Results().size();
        conn.in.push_back(c.packet);
        s->Runtine();
        const std::vector<int> all = conn.Results();
        EXPECT_EQ(std::vector<int>(all.begin() + long(answered), all.end()), c.results) << c.why;
        EXPECT_EQ(s->GetState(), kSessWaitReq) << c.why;
    }
    EXPECT_EQ(db.calls.size(), before);
}

TEST_F(SessionTest, FifthRoleOnlyWhileFourExist) {
    SFakeConn& conn = Conn();
    SCPlayerSession* s = AtRoleList(conn, {Row("r1"), Row("r2"), Row("r3"), Row("r4"), Row("r5")});
    Bytes p(24, 0);
    p[0] = 2, p[1] = 1;
    std::memcpy(&p[7], "r6", 2);
    conn.in.push_back(p);
    s->Runtine();
    EXPECT_EQ(conn.Results().back(), 7);
}

TEST_F(SessionTest, DeleteAndPage) {
    SFakeConn& conn = Conn();
    SCPlayerSession* s = AtRoleList(conn, {Row("low", "9"), Row("high", "10")});
    Bytes del(275, 0);
    del[0] = 2, del[1] = 2;
    std::memcpy(&del[2], "low", 3);
    conn.in.push_back(del);
    s->Runtine();
    EXPECT_EQ(s->GetState(), kSessWaitDelete);
    const int call = db.Last("DeleteRole");
    EXPECT_EQ(db.calls[size_t(call)], "DeleteRole('low',1)");
    SFakeResult r;
    r.context = db.contexts[size_t(call)];
    r.ret = 1;
    s->ProcessDBRet(&r);
    EXPECT_EQ(conn.Results().back(), 1);
    EXPECT_EQ(s->GetState(), kSessWaitList);
    FeedRoleList(s, {Row("high", "10")}, 6);
    // Pages 0..total/5 are fetched, later ones ignored.
    conn.in.push_back({2, 4, 2});
    s->Runtine();
    EXPECT_EQ(s->GetState(), kSessWaitReq);
    conn.in.push_back({2, 4, 1});
    s->Runtine();
    EXPECT_EQ(s->GetState(), kSessWaitList);
    EXPECT_EQ(db.contexts.back()[38], 1);
}

TEST_F(SessionTest, RenameRefusals) {
    SFakeConn& conn = Conn();
    SCPlayerSession* s = AtRoleList(conn, {Row("old")});
    auto rename = [](const std::string& from, const std::string& to) {
        Bytes p(36, 0);
        p[0] = 2, p[1] = 5;
        std::memcpy(&p[2], from.data(), from.size());
        std::memcpy(&p[19], to.data(), to.size());
        return p;
    };
    const struct {
        Bytes packet;
        std::vector<int> results;
    } cases[] = {{rename("nobody", "new"), {}}, {rename("old", ""), {8}}, {rename("old", "new"), {8}}};
    for (const auto& c : cases) {
        const size_t answered = conn.Results().size();
        conn.in.push_back(c.packet);
        s->Runtine();
        const std::vector<int> all = conn.Results();
        EXPECT_EQ(std::vector<int>(all.begin() + long(answered), all.end()), c.results);
        EXPECT_EQ(s->GetState(), kSessWaitReq);
    }
}

// A selected role becomes a center player and its login message goes to the least loaded
// world; when the world reports the logout back to the role list, the session lists the roles
// again; a logout for good ends the session.
// A login of an account whose role is still leaving its world is refused with code 5 and kept
// open for its code, however long the world holds its logout answer back and then while the
// old session ends; only then is the account free, and only the old session closes the old
// connection.
TEST_F(SessionTest, ALoginWhileTheRoleLeavesItsWorldGetsCodeFiveUntilTheOldSessionEnds) {
    logintest::SOnlinePlayers online(core);
    SFakeConn& a = Conn();
    SCPlayerSession* first = EnterWorld(a, "alice", "hero");
    a.connected = false;  // the client has gone; the world saves the body and has not answered
    auto refused = [&] {
        SFakeConn& b = Conn();
        SCPlayerSession* s = Open(b);
        Login(s, b, LoginPak("alice"));
        return b.Results() == std::vector<int>{5} && s->GetState() == kSessShutWait && !b.shut;
    };
    Tick(300);
    login->ProcessSessions();
    SGetCenterPlayerMgr()->TimeTrigger1FPS(SGetMilliSecondes());
    EXPECT_EQ(first->GetState(), kSessPlaying);
    EXPECT_TRUE(refused());
    SGetCenterPlayerTransport()->ReqLogout(first->GetId(), 0);  // the world's answer
    SGetCenterPlayerMgr()->TimeTrigger1FPS(SGetMilliSecondes());
    EXPECT_EQ(first->GetState(), kSessShutWait);
    EXPECT_TRUE(refused());
    EXPECT_FALSE(a.shut);
    Tick(11);
    for (int i = 0; i < 3; ++i) login->ProcessSessions();
    EXPECT_TRUE(a.shut);
    EXPECT_EQ(login->FindReged(0, "alice"), nullptr);
    SFakeConn& c = Conn();
    SCPlayerSession* again = Open(c);
    Login(again, c, LoginPak("alice"));
    EXPECT_EQ(c.Results(), std::vector<int>{1});
    EXPECT_EQ(login->FindReged(0, "alice"), again);
}

// A playing session, which the passes leave alone, is still found and counted; a closed gate
// kicks the session at the role list and leaves the playing one to its world.
TEST_F(SessionTest, APlayingSessionOutOfThePassesIsFoundCountedAndKeptWhenTheGateCloses) {
    logintest::SOnlinePlayers online(core);
    SFakeConn& b = Conn();
    SCPlayerSession* listing = AtRoleList(b, {Row("hero")});
    SFakeConn& a = Conn();
    SCPlayerSession* playing = EnterWorld(a, "bob", "hero");
    const uint32_t sessions = login->GetSessionCount();
    for (int i = 0; i < 3; ++i) login->ProcessSessions();
    EXPECT_EQ(playing->GetState(), kSessPlaying);
    EXPECT_EQ(listing->GetState(), kSessWaitReq);
    EXPECT_EQ(login->FindSession(playing->GetId()), playing);
    EXPECT_EQ(login->GetSessionCount(), sessions);
    const uint32_t listed = listing->GetId();
    login->CloseGate();
    login->ProcessSessions();
    EXPECT_EQ(playing->GetState(), kSessPlaying);
    EXPECT_EQ(login->FindSession(playing->GetId()), playing);
    // The kicked one closes (and may be gone already).
    const SCPlayerSession* kicked = login->FindSession(listed);
    EXPECT_TRUE(kicked == nullptr || kicked->GetState() >= kSessShutWait || kicked->GetState() == kSessFree);
}

TEST_F(SessionTest, SelectedRoleGoesToTheLeastLoadedWorldAndBackToTheRoleList) {
    zortest::STestRunnerMgr runners;
    zortest::SOnCore onRunners(&core, &runners);
    ASSERT_TRUE(core.UseCompressorAndScript("Center"));
    tolua_zor_center_all_open(core.GetScriptEnv()->GetState());
    ASSERT_TRUE(core.GetCommunication().Init());
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    SCenterPlayerTransport* trans = SGetCenterPlayerTransport();
    ASSERT_TRUE(players->Init());
    ASSERT_TRUE(trans->Init());
    // The login message, batched for a world: the player's id follows the module and handler bytes.
    auto sentTo = [&](uint32_t world, uint32_t id) {
        core.GetCommunication().GetMessager(world)->FlushMsgToWorld();
        uint8_t head[6] = {kWorldTransportModule, 0};
        std::memcpy(head + 2, &id, 4);
        for (const auto& [to, bytes] : runners.sent) {
            if (to == world && bytes.find(std::string(reinterpret_cast<char*>(head), 6)) != std::string::npos)
                return true;
        }
        return false;
    };
    SFakeConn& a = Conn();
    SCPlayerSession* first = EnterWorld(a, "alice", "hero");
    SCPlayer* hero = players->FindPlayer(first->GetId());
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->IsInTrans(), 1u);
    EXPECT_TRUE(sentTo(1, first->GetId()));
    trans->EndTrans(first->GetId(), 1);  // the world has taken it
    EXPECT_EQ(hero->GetWorldID(), 1u);
    EXPECT_EQ(hero->IsInTrans(), 0u);
    SFakeConn& b = Conn();
    SCPlayerSession* second = EnterWorld(b, "bob", "mage");
    EXPECT_TRUE(sentTo(2, second->GetId()));
    EXPECT_FALSE(sentTo(1, second->GetId()));

    trans->ReqLogout(first->GetId(), kOfflineToRoleList);
    trans->ReqLogout(first->GetId(), 0);            // the first reason stays
    players->TimeTrigger1FPS(SGetMilliSecondes());  // the base record never loaded: it may go at once
    EXPECT_EQ(players->FindPlayer(first->GetId()), nullptr);
    EXPECT_EQ(players->GetWorldCount(1), 0u);
    EXPECT_EQ(first->GetState(), kSessWaitList);
    EXPECT_GE(db.Last("GetRoleList"), 0);

    trans->ReqLogout(second->GetId(), 0);
    players->TimeTrigger1FPS(SGetMilliSecondes());
    EXPECT_EQ(second->GetState(), kSessShutWait);
    EXPECT_EQ(b.Results().back(), 14);
    players->Unit();
    core.GetCommunication().Unit();
}

TEST_F(SessionTest, ExchangeLogoutRedirectsToTheWarServerAndKeepsTheAccountAway) {
    logintest::SOnlinePlayers online(core);
    SCrossSvrSettings cross;
    cross.svrId = 101;
    cross.warSvrId = 900;
    cross.warSvrIp = "10.1.2.3";
    cross.warClientPort = 7000;
    SGetCrossSvr()->Configure(cross, nullptr, nullptr);
    SFakeConn& conn = Conn();
    SCPlayerSession* s = EnterWorld(conn, "alice", "hero");
    SCPlayer* hero = SGetCenterPlayerMgr()->FindPlayer(s->GetId());
    ASSERT_NE(hero, nullptr);
    hero->GetShrData()->ChgWorldShrIData(player_shrw_level, 31);
    hero->ExcChgSvr(900, "tok-9");  // the war server's token arrived
    SGetCenterPlayerTransport()->ReqLogout(s->GetId(), kOfflineExchange);
    SGetCenterPlayerMgr()->TimeTrigger1FPS(SGetMilliSecondes());
    EXPECT_EQ(s->GetState(), kSessShutWait);
    // The redirect names the war server's client gate, the token and the server left.
    ASSERT_FALSE(conn.sent.empty());
    const Bytes& redirect = conn.sent.back();
    ASSERT_EQ(redirect.size(), 74u);
    EXPECT_EQ(redirect[0], 10);
    EXPECT_STREQ(reinterpret_cast<const char*>(&redirect[1]), "10.1.2.3");
    EXPECT_EQ(redirect[17] | redirect[18] << 8, 7000);
    EXPECT_STREQ(reinterpret_cast<const char*>(&redirect[19]), "tok-9");
    // The account is away with the role as it left.
    const SExchgeCacheData* away = login->FindExchgCache("alice", 0);
    ASSERT_NE(away, nullptr);
    EXPECT_EQ(away->role.level, 31);
    EXPECT_STREQ(away->role.name, "hero");
    EXPECT_EQ(away->accountId, SCenterLoginMgr::GenAccID("alice"));
    SGetCenterPlayerMgr()->Remove(s->GetId());
}

}  // namespace
