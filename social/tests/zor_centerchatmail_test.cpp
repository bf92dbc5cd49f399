// The center's chat and mail with players on three worlds: global chat of 255 characters goes
// to every world once, a private message reaches the target's world and is echoed to the
// sender's, or is stored when the target has no world to take it, room chat is logged by the
// spy level; mail requests become their procedures with the box limits, their results answer
// the player's world, and shut-down waits for every money-moving call in flight. On a war
// server, system messages and mails for players of child servers reach the child they name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "map/tests/zor_centermaprig.h"
#include "runtime/tests/zor_nettest.h"
#include "script/zor_scriptvalpacker.h"
#include "server/tests/zor_crosscallsend.h"
#include "server/zor_crosssvrhandler.h"
#include "server/zor_gcrosssvr.h"
#include "server/zor_scriptrpc.h"
#include "social/zor_centerchatmgr.h"
#include "social/zor_centermailmgr.h"
#include "social/zor_chatproto.h"
#include "social/zor_mailproto.h"
#include "tests/support/zor_fakeresult.h"

namespace {

using maptest::Bytes;

// The tail is copied by iterator range, so zero bytes inside it survive. Each head value is cut to
// one byte, and nothing adds a length or an ending NUL: a test writes those itself where the
// message needs them.
Bytes Msg(std::initializer_list<int> head, const std::string& rest = "") {
    Bytes m;
    for (int b : head) m.push_back(uint8_t(b));
    m.insert(m.end(), rest.begin(), rest.end());
    return m;
}
// Gives a fixed-width field: Field("role1", 17) is 5 letters and 12 zero bytes. A text of size or
// more characters is cut to size and then has no ending NUL.
std::string Field(const std::string& text, size_t size) {
    std::string f = text;
    f.resize(size, '\0');
    return f;
}
// Lowest byte first, so U32(1) is 01 00 00 00. The braces build the string from a list of
// characters, which keeps the zero bytes; a string made from a C literal would stop at the first
// one.
std::string U32(uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

using zortest::SCallsEnd;

// A call's name and its values as the script value packer writes them.
template <class... Values>
std::string Call(const char* name, Values... values) {
    uint8_t buf[1024];
    SScriptValPacker packer(buf, sizeof buf);
    (packer.PushVal(values), ...);
    // The packed size is passed because the packed values may hold zero bytes, which would
    // otherwise end the string early.
    return std::string(name) + ":" + std::string(reinterpret_cast<const char*>(buf), packer.GetPackedSize());
}
// Turns a received call into the same "name:values" form as the overload above, so expected and
// received calls compare as plain strings. A message without a readable header becomes
// "unreadable" and shows up in the failed comparison instead of stopping the test.
std::string Call(const Bytes& msg) {
    const char* name = nullptr;
    SSCRIPTPAKARG args{};
    if (!SReadRPCHeader(msg.data(), uint32_t(msg.size()), 2, name, args)) return "unreadable";
    return std::string(name) + ":" + std::string(static_cast<const char*>(args.data), size_t(args.length));
}

class CenterChatMailTest : public maptest::CenterMapRig {
protected:
    void SetUp() override {
        CenterMapRig::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so it has to be
        // checked here before the rig is used.
        if (HasFatalFailure()) return;
        m_Chat = SGetCenterChatMgr();
        m_Mail = SGetCenterMailMgr();
        ASSERT_NE(m_Chat, nullptr);
        ASSERT_NE(m_Mail, nullptr);
        m_A = Online(1, "ua", 1);
        m_B = Online(2, "ub", 2);
        ASSERT_NE(m_A, nullptr);
        ASSERT_NE(m_B, nullptr);
        // Drops the calls made while the players came online, so a test's first Calls() holds its
        // own calls only.
        db.calls.clear();
    }
    void Chat(uint32_t world, const Bytes& m) { m_Chat->ProcessWorldMsg(world, m.data(), int32_t(m.size())); }
    void Mail(uint32_t world, const Bytes& m) { m_Mail->ProcessWorldMsg(world, m.data(), int32_t(m.size())); }
    // The calls the database got since the last call, by name.
    std::vector<std::string> Calls() {
        // Reading also empties the list, so every check starts from zero and a call cannot be
        // counted by two checks.
        std::vector<std::string> out = db.calls;
        db.calls.clear();
        return out;
    }

    SCenterChatMgr* m_Chat = nullptr;
    SCenterMailMgr* m_Mail = nullptr;
    SCPlayer* m_A = nullptr;
    SCPlayer* m_B = nullptr;
};

TEST_F(CenterChatMailTest, GlobalChatGoesOnceToEveryWorldAndIsLogged) {
    const std::string text(255, 'g');
    Chat(1, Msg({4, 0}, U32(1) + U32(2) + U32(0) + text + '\0'));
    const auto sent = Drain();
    const Bytes global = Msg({5, 0, 0}, Field("role1", 17) + text + '\0');
    // Comparing with a one-element list checks the bytes and that no world got a second copy. The
    // request names its sender by id only; the broadcast carries the role name instead.
    for (int w = 0; w < maptest::kWorlds; ++w) EXPECT_EQ(sent[size_t(w)], std::vector<Bytes>{global}) << w;
    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    // The prefix is 18 characters long; the rest of the logged call is not compared.
    EXPECT_EQ(calls[0].substr(0, 18), "LogChat(2,'role1',");

    m_Chat->ChgSpyLv(0);
    Chat(1, Msg({4, 0}, U32(1) + U32(2) + U32(0) + "quiet" + '\0'));
    EXPECT_TRUE(Calls().empty()) << "spy level 0 logs nothing";
    Chat(1, Msg({4, 0}, U32(99) + U32(2) + U32(0) + "who" + '\0'));
    Chat(1, Msg({4, 0}, U32(1) + U32(2) + U32(0) + "no end"));
    Chat(1, Msg({4, 4}, U32(1)));
    // Nothing was drained since the quiet line, so one message per world shows two things: spy
    // level 0 stops the log but not the chat, and the three bad requests added nothing.
    for (const auto& w : Drain())
        EXPECT_EQ(w.size(), 1u) << "only the quiet line: unknown sender, no NUL, sub 4";
}

TEST_F(CenterChatMailTest, PrivateChatReachesTheTargetAndIsEchoedOrStored) {
    Chat(1, Msg({4, 1}, U32(1) + Field("role2", 17) + "psst" + '\0'));
    auto sent = Drain();
    // Index 1 is world 2. The leading id is that of the player who gets the message and the name
    // is the other side's: id 2 with "role1" here, id 1 with "role2" in the echo.
    EXPECT_EQ(sent[1], std::vector<Bytes>{Msg(
                           {5, 1}, U32(2) + "\x40" + U32(0xFFFFFFFF) + Field("role1", 17) + "psst" + '\0')});
    EXPECT_EQ(sent[0], std::vector<Bytes>{Msg({5, 1}, U32(1) + std::string(1, '\0') + U32(0xFFFFFFFF) +
                                                          Field("role2", 17) + "psst" + '\0')});

    // To a player who is not online, or online without a world to take it: stored.
    m_B->SetWorldID(0);
    Drain();
    // "role2" is online with world 0 and "nobody" is not online, so the loop covers both ways to
    // have no world.
    for (const char* target : {"role2", "nobody"}) {
        Chat(1, Msg({4, 1}, U32(1) + Field(target, 17) + "later" + '\0'));
        const auto calls = Calls();
        ASSERT_EQ(calls.size(), 1u) << target;
        // The fixed parts around the target's name are 22 and 7 characters, which makes 29. The
        // friend test expects the same 4 and 20 in the QueryOfflineOp call that fetches waiting
        // messages.
        EXPECT_EQ(calls[0].substr(0, 29 + std::strlen(target)),
                  std::string("AddOfflineOp('role1','") + target + "',4,20,");
        for (const auto& w : Drain()) EXPECT_TRUE(w.empty()) << target << ": the echo waits for the store";
    }
}

TEST_F(CenterChatMailTest, MailRequestsBecomeTheirProceduresAndShutdownWaitsForEveryOne) {
    using namespace mailproto;
    // The content counts its ending NUL, so "hi" is 3 bytes and the request gives its length as
    // the two bytes 3, 0.
    const std::string content = std::string("hi") + '\0';
    Mail(1, Msg({7, 2}, U32(1) + Field("role2", 17) + Field("t", 256) + U32(0) + U32(40) + std::string{3, 0} +
                            std::string{0, 0} + std::string(1, '\0') + content));
    auto calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    // 40 is the price from the request; the values after it are not in the request, the center
    // adds them.
    EXPECT_NE(calls[0].find(",40,1,500,100)"), std::string::npos)
        << calls[0] << ": a priced mail keeps 1 day";
    EXPECT_EQ(m_Mail->GetInFlight(), 1u);
    Mail(1, Msg({7, 3}, U32(1) + U32(5)));
    calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "FetchMailMoney(5)");
    EXPECT_EQ(m_Mail->GetInFlight(), 2u);
    EXPECT_FALSE(m_Mail->ShutdownLoop());

    // Each request breaks one rule. The fetch has 2 + 4 + 3 = 9 bytes where the valid one above
    // has 10, and the send announces 9 bytes of content with none following. None may raise the
    // in-flight count either, or the two answers below would not be enough to let shut-down
    // finish.
    const struct {
        const char* why;
        Bytes request;
    } dropped[] = {
        {"a list with a search text", Msg({7, 0}, U32(1) + std::string{0, 0} + Field("x", 256))},
        {"a fetch of 9 bytes", Msg({7, 3}, U32(1) + "abc")},
        {"a send whose lengths do not add up", Msg({7, 2}, U32(1) + Field("role2", 17) + Field("t", 256) +
                                                               U32(0) + U32(0) + std::string{9, 0, 0, 0, 0})},
        {"an unknown player", Msg({7, 1}, U32(99) + U32(5))},
        {"a sub-id above 8", Msg({7, 9}, U32(1))},
    };
    for (const auto& d : dropped) {
        Mail(1, d.request);
        EXPECT_TRUE(Calls().empty()) << d.why;
    }

    // The answers: each money-moving one ends its call; the send's tells the receiver.
    playertest::SFakeResult send;
    // An answer is matched to its request by this context alone: the leading 6, 3 marks the send
    // and 6, 4 the money call.
    send.context =
        std::string{6, 3} + U32(1) + U32(1) + U32(2) + U32(0) + Field("t", mailproto::kCtxSendTitle);
    m_Mail->ProcessDbRet(&send);
    EXPECT_FALSE(m_Mail->ShutdownLoop());
    playertest::SFakeResult money;
    money.context = std::string{6, 4} + U32(1) + U32(2);
    // 0 makes this a refused call. It must still end its flight: the count goes from 2 to 1 with
    // the send's answer and to 0 with this one, and only then does ShutdownLoop return true.
    money.retCode = 0;
    m_Mail->ProcessDbRet(&money);
    EXPECT_TRUE(m_Mail->ShutdownLoop());
    const auto sent = Drain();
    EXPECT_EQ(sent[0], (std::vector<Bytes>{Msg({8, 2}, U32(1) + std::string{0, 0}),
                                           Msg({8, 2}, U32(1) + std::string{1, 0})}))
        << "EchoResult 0 for the send, 1 for the refused take";
    ASSERT_EQ(sent[1].size(), 1u);
    EXPECT_EQ(sent[1][0].size(), 280u) << "the receiver's new-mail notice";
}

TEST_F(CenterChatMailTest, WarServerCallsReachTheChildTheyName) {
    constexpr int32_t kWarId = 900, kChildId = 101;
    SCrossSvrSettings war;
    war.svrType = 1;
    war.svrId = war.warSvrId = kWarId;
    war.childCnt = 2;
    // Slot 0 is child 101 and slot 1 is child 102. No server is started for 102, so it stays
    // unconnected for the whole test.
    war.nodes = {{kChildId, zortest::kLoopback, 7101}, {102, zortest::kLoopback, 7102}};
    war.gateBindIp = zortest::kLoopback;
    SCrossSvrSettings game;
    game.svrId = kChildId;
    game.warSvrId = kWarId;
    game.warSvrIp = zortest::kLoopback;
    SCallsEnd warEnd, childEnd;
    SGCrossSvr* center = SGetCrossSvr();
    ASSERT_NE(center, nullptr);
    bool listening = false;
    // Another process can take the port between the pick and the bind, so a failed Init is tried
    // again with a new one, up to five times. Both settings get the same port, which is why the
    // child is configured only after the loop.
    for (int attempt = 0; attempt < 5 && !listening; ++attempt) {
        war.warGatePort = game.warGatePort = zortest::PickFreePort();
        center->Configure(war, &warEnd, nullptr);
        listening = center->Init();
    }
    ASSERT_TRUE(listening);
    SGCrossSvr child;
    child.Configure(game, &childEnd, nullptr);
    ASSERT_TRUE(child.Init());
    uint32_t ms = 100000;
    // Runs both ends in turn on a made-up clock that moves one second per poll, so waits measured
    // in seconds pass quickly. Both must breathe, since each handles its own side of the
    // connection.
    const auto pump = [&](auto done) {
        return zortest::WaitFor([&] {
            ms += 1000;
            child.Breathe(ms);
            center->Breathe(ms);
            return done();
        });
    };
    // Both directions must be up first, because a call to an unconnected child is dropped, not
    // kept for later.
    ASSERT_TRUE(pump([&] { return center->IsChildConnected(0) && child.IsParentConnected(); }));

    // Chat names the child by its slot in the node list, mail by its server id: 0 here and
    // kChildId below mean the same child.
    m_Chat->SysMsgToChildSvrPlayer(0, "alice", "hello", 1, 2, 3);
    m_Chat->SysMsgToChildSvrPlayerByUUID(0, "uuid-a", "hello", 1, 2, 3);
    m_Chat->SysMsgToChildSvrPlayerByID(0, 77, "hello", 1, 2, 3);
    m_Chat->SysMsgToChildSvrPlayer(1, "alice", "to a slot that is not connected", 1, 2, 3);
    m_Mail->CrossSendMailToPlayer(102, "alice", "no", "to a child that is not connected", 0, 0, 0, 1, 2, 3, 4,
                                  5, 1, -1, -1);
    m_Mail->CrossSendMailToPlayer(555, "alice", "no", "to no child", 0, 0, 0, 1, 2, 3, 4, 5, 1, -1, -1);
    // Sent last on purpose. Calls arrive in the order sent, so when this fourth one is in, a
    // wrongly delivered earlier call would already be in the list and break the exact comparison.
    m_Mail->CrossSendMailToPlayer(kChildId, "alice", "Award", "Well fought", 0, 10, 0, 1, 2, 3, 4, 5, 1u, -1,
                                  -1);
    ASSERT_TRUE(pump([&] { return childEnd.calls.size() >= 4; }));
    std::vector<std::string> got;
    for (const Bytes& m : childEnd.calls) got.push_back(Call(m));
    EXPECT_EQ(got, (std::vector<std::string>{
                       Call("CChatMgr:SysMsgToPlayer", "alice", "hello", 1u, 2u, 3u),
                       Call("CChatMgr:SysMsgToPlayerByUUID", "uuid-a", "hello", 1u, 2u, 3u),
                       Call("CChatMgr:SysMsgToPlayerByID", 77u, "hello", 1u, 2u, 3u),
                       Call("CMailMgr:SendMailToPlayer", "alice", "Award", "Well fought", 0, 10, 0, 1, 2, 3,
                            4, 5, 1u, -1, -1),
                   }));
    // Both ends are closed while warEnd and childEnd still exist. The center is the shared
    // instance and would otherwise outlive the local warEnd it was configured with.
    child.Unit();
    center->Unit();
}

}  // namespace
