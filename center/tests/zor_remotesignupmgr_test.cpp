// The cross-server signup and the players' link messages over a real link on loopback, with the
// sample's gate table (sample/scripts/utility/center.lua) and a test "TaskEnv": the rig's center
// as the war server of two recording children, and as a game server under a recording war server.
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "center/tests/zor_signuprig.h"
#include "center/zor_centersignupmgr.h"
#include "center/zor_remotecentersignupmgr.h"
#include "login/zor_cplayer.h"
#include "runtime/tests/zor_nettest.h"
#include "server/tests/zor_crosscallsend.h"
#include "server/zor_centercomm.h"
#include "server/zor_crosssvrhandler.h"
#include "server/zor_gcrosssvr.h"
#include "server/zor_rpcpack.h"

namespace {

using maptest::Bytes;

constexpr int32_t kWarId = 900, kChild1 = 101, kChild2 = 102;
// The bound of a wait for a message over the loopback links, long enough for a loaded machine.
constexpr std::chrono::seconds kCarryLimit{60};

constexpr const char* kTaskEnv = R"(
TaskEnv = {}
Seen = {}
Keep = 1
local function Note(text) Seen[#Seen + 1] = text end
function TaskEnv.OnRemoteSignupAdd(p, q, r)
    Note('add ' .. p .. ' ' .. r.Name .. ' ' .. r.SvrId .. ' ' .. r.ConIdx .. ' ' .. r.Lv .. ' ' .. r.BattleScore ..
         ' ' .. r:GetSignupParam(0) .. ' ' .. r:GetSignupParam(1) .. ' ' .. r.TeamUUID .. ' ' .. q:GetCnt())
    return Keep
end
function TaskEnv.OnRemoteSignupDel(p, q, r) Note('del ' .. p .. ' ' .. r.Name) end
function TaskEnv.OnRemoteSignupStop(p, q) Note('stop ' .. p .. ' ' .. q:GetCnt()) end
function TaskEnv.OnRemoteSignupTick(p, q) Note('tick ' .. p) end
)";

// "name v1 v2 ..." of a link script call.
std::string CallText(const Bytes& m) {
    const char* name = nullptr;
    SSCRIPTPAKARG args{};
    if (!SReadRPCHeader(m.data(), uint32_t(m.size()), 2, name, args)) return "unreadable";
    std::string out = name;
    for (const std::string& v :
         centertest::Values(static_cast<const uint8_t*>(args.data), size_t(args.length)))
        out += " " + v;
    return out;
}

class RemoteSignupTest : public centertest::SignupRig {
protected:
    void TearDown() override {
        for (auto& end : m_Ends) end->link.Unit();
        if (SGCrossSvr* cross = SGetCrossSvr()) cross->Unit();
        Mgr().Unit();
        SSetSvrInfo(0, 0, "");
        SignupRig::TearDown();
    }
    static SRemoteCenterSignupMgr& Mgr() { return *SRemoteGetCenterSignupMgr(); }
    // The module, the sample's gate for a server of that type and the test callbacks.
    void Start(uint32_t type, uint32_t id) {
        SSetSvrInfo(type, id, type == 1 ? "war" : "game");
        ASSERT_TRUE(SGetCenterSignupMgr()->Init());
        ASSERT_TRUE(Mgr().Init());
        Run(zortest::ReadFile(zortest::SourcePath("sample/scripts/utility/center.lua")));
        Run(kTaskEnv);
    }
    struct SEnd {
        SGCrossSvr link;
        zortest::SCallsEnd calls;
    };
    // The rig's center as the war server of children 101 and 102, both linked.
    void LinkAsWar(int children) {
        SCrossSvrSettings war;
        war.svrType = 1;
        war.svrId = war.warSvrId = kWarId;
        war.childCnt = 2;
        war.nodes = {{kChild1, zortest::kLoopback, 7101}, {kChild2, zortest::kLoopback, 7102}};
        war.gateBindIp = zortest::kLoopback;
        bool listening = false;
        for (int attempt = 0; attempt < 5 && !listening; ++attempt) {
            war.warGatePort = zortest::PickFreePort();
            SGetCrossSvr()->Configure(war, nullptr, nullptr);
            listening = SGetCrossSvr()->Init();
        }
        ASSERT_TRUE(listening);
        for (int i = 0; i < children; ++i) {
            SCrossSvrSettings game;
            game.svrId = i == 0 ? kChild1 : kChild2;
            game.warSvrId = kWarId;
            game.warSvrIp = zortest::kLoopback;
            game.warGatePort = war.warGatePort;
            m_Ends.push_back(std::make_unique<SEnd>());
            m_Ends.back()->link.Configure(game, &m_Ends.back()->calls, nullptr);
            ASSERT_TRUE(m_Ends.back()->link.Init());
        }
        ASSERT_TRUE(Pump([&] {
            bool all = true;
            for (int i = 0; i < children; ++i)
                all = all && SGetCrossSvr()->IsChildConnected(uint32_t(i)) &&
                      m_Ends[size_t(i)]->link.IsParentConnected();
            return all;
        }));
    }
    // The rig's center as game server 101 under a recording war server.
    void LinkAsGame() {
        SCrossSvrSettings war;
        war.svrType = 1;
        war.svrId = war.warSvrId = kWarId;
        war.childCnt = 1;
        war.nodes = {{kChild1, zortest::kLoopback, 7101}};
        war.gateBindIp = zortest::kLoopback;
        m_Ends.push_back(std::make_unique<SEnd>());
        bool listening = false;
        for (int attempt = 0; attempt < 5 && !listening; ++attempt) {
            war.warGatePort = zortest::PickFreePort();
            m_Ends.back()->link.Configure(war, &m_Ends.back()->calls, nullptr);
            listening = m_Ends.back()->link.Init();
        }
        ASSERT_TRUE(listening);
        SCrossSvrSettings game;
        game.svrId = kChild1;
        game.warSvrId = kWarId;
        game.warSvrIp = zortest::kLoopback;
        game.warGatePort = war.warGatePort;
        SGetCrossSvr()->Configure(game, nullptr, nullptr);
        ASSERT_TRUE(SGetCrossSvr()->Init());
        ASSERT_TRUE(
            Pump([&] { return SGetCrossSvr()->IsParentConnected() && m_Ends[0]->link.IsChildConnected(0); }));
    }
    template <class Done>
    bool Pump(Done done) {
        return zortest::WaitFor([&] {
            m_Ms += 1000;
            for (auto& end : m_Ends) end->link.Breathe(m_Ms);
            SGetCrossSvr()->Breathe(m_Ms);
            return done();
        });
    }
    // Passes of every end at the same time until done() holds: what was sent arrives and is
    // answered, and no end falls silent for the others.
    template <class Done>
    bool Carry(Done done) {
        return zortest::WaitFor(
            [&] {
                for (auto& end : m_Ends) end->link.Breathe(m_Ms);
                SGetCrossSvr()->Breathe(m_Ms);
                return done();
            },
            kCarryLimit);
    }
    // A child's call to the war server, and the war server's call to the rig's game server, sent;
    // a link delivers in order, so what a later answer waits for shows an earlier one too.
    template <class... V>
    void ChildCall(int child, const char* name, V... values) {
        uint8_t buf[1024];
        const uint32_t len = SPackRPCCall(SG2WSRPCPackHeader, buf, sizeof buf, name, values...);
        ASSERT_TRUE(len != 0 && m_Ends[size_t(child)]->link.SendMsgToParentSvr(buf, len));
    }
    template <class... V>
    void WarCall(const char* name, V... values) {
        uint8_t buf[1024];
        const uint32_t len = SPackRPCCall(SWS2GRPCPackHeader, buf, sizeof buf, name, values...);
        ASSERT_TRUE(len != 0 && m_Ends[0]->link.SendMsgToChildSvr(0, buf, len));
    }
    // The calls end got since the last call, once there are at least n.
    std::vector<std::string> Got(int end, size_t n) {
        EXPECT_TRUE(Carry([&] { return m_Ends[size_t(end)]->calls.calls.size() >= n; }))
            << "calls to " << end;
        return Take(end);
    }
    std::vector<std::string> Take(int end) {
        std::vector<std::string> out;
        for (const Bytes& m : std::exchange(m_Ends[size_t(end)]->calls.calls, {})) out.push_back(CallText(m));
        return out;
    }
    // The calls the war server sent a child before it answered a later signup to a queue that
    // does not exist (which changes nothing): all it was to send for what the child sent before.
    std::vector<std::string> Settled(int child) {
        ChildCall(child, "CCrossSignupMgr:RspSup", "mark", 0u, 1, 1, 9u, 0u, 0u, "");
        std::vector<std::string> got;
        const std::string mark = "CCrossSignupMgr:RspSig mark 0";
        EXPECT_TRUE(Carry([&] {
            for (std::string& call : Take(child)) got.push_back(std::move(call));
            return !got.empty() && got.back() == mark;
        })) << "the mark's answer";
        if (!got.empty() && got.back() == mark) got.pop_back();
        return got;
    }
    // The callbacks noted once there are at least n.
    std::vector<std::string> Seen(size_t n) {
        EXPECT_TRUE(Carry([&] { return Script("#Seen") >= double(n); })) << "callbacks";
        return SignupRig::Seen();
    }
    using SignupRig::Seen;
    // The answers to the worlds since the last call, once there are at least n.
    std::vector<std::string> Answers(size_t n) {
        std::vector<std::string> out;
        EXPECT_TRUE(Carry([&] {
            for (std::string& a : SignupRig::Answers()) out.push_back(std::move(a));
            return out.size() >= n;
        })) << "answers to the worlds";
        return out;
    }
    using SignupRig::Answers;
    static SRemotePlayerMgr& Records() { return Mgr().GetPlayers(); }

    std::vector<std::unique_ptr<SEnd>> m_Ends;
    uint32_t m_Ms = 100000;
};

TEST_F(RemoteSignupTest, TheWarServerQueuesChildrenPlayersByTheSlotTheyCallFrom) {
    ASSERT_NO_FATAL_FAILURE(Start(1, kWarId));
    ASSERT_NO_FATAL_FAILURE(LinkAsWar(2));
    Run("CCrossSignupMgr:CreateSignup(5)");

    // The server id the call claims is replaced by the slot's.
    ChildCall(0, "CCrossSignupMgr:RspSup", "alice", 555u, 30, 400, 5u, 7u, 8u, "team-a");
    EXPECT_EQ(Seen(1), (std::vector<std::string>{"add 5 alice 101 0 30 400 7 8 team-a 1"}));
    EXPECT_EQ(Got(0, 1), (std::vector<std::string>{"CCrossSignupMgr:RspSig alice 5"}));
    ChildCall(0, "CCrossSignupMgr:RspSup", "alice", 101u, 30, 400, 5u, 7u, 8u, "");
    EXPECT_TRUE(Settled(0).empty()) << "a name already held: no answer";
    Run("Keep = 0");
    ChildCall(0, "CCrossSignupMgr:RspSup", "bob", 101u, 30, 400, 5u, 0u, 0u, "");
    EXPECT_EQ(Got(0, 1), (std::vector<std::string>{"CCrossSignupMgr:RspSig bob 0"}));
    EXPECT_EQ(Records().Find("bob"), nullptr) << "a refused join leaves no record";
    ChildCall(0, "CCrossSignupMgr:RspSup", "bob", 101u, 30, 400, 9u, 0u, 0u, "");
    EXPECT_EQ(Got(0, 1), (std::vector<std::string>{"CCrossSignupMgr:RspSig bob 0"})) << "no queue 9";
    Run("Keep = 1");
    ChildCall(1, "CCrossSignupMgr:RspSup", "carol", 102u, 40, 500, 5u, 0u, 0u, "");
    EXPECT_EQ(Got(1, 1), (std::vector<std::string>{"CCrossSignupMgr:RspSig carol 5"}));
    Seen();

    // Child 2 cannot quit child 1's player; the game server's three-argument form does nothing
    // here; the war server's own scripts cannot pose as a child.
    ChildCall(1, "CCrossSignupMgr:RspQuit", "alice", 101u);
    EXPECT_EQ(Got(1, 1), (std::vector<std::string>{"CCrossSignupMgr:RspQuit alice 0 2"}));
    ChildCall(1, "CCrossSignupMgr:OnPlayerOffline", "alice");
    ChildCall(1, "CCrossSignupMgr:RspQuit", "carol", 1u, 0);
    EXPECT_TRUE(Settled(1).empty());
    Run("CCrossSignupMgr:RspSup('dan', 101, 1, 1, 5, 0, 0, '') CCrossSignupMgr:RspQuit('alice', 101)");
    EXPECT_TRUE(Seen().empty());
    EXPECT_EQ(Records().GetCnt(), 2);
    EXPECT_TRUE(Settled(0).empty());

    // Child 1's own quit.
    ChildCall(0, "CCrossSignupMgr:RspQuit", "alice", 101u);
    EXPECT_EQ(Got(0, 1), (std::vector<std::string>{"CCrossSignupMgr:RspQuit alice 1 0"}));
    EXPECT_EQ(Seen(), (std::vector<std::string>{"del 5 alice"}));
    EXPECT_EQ(Records().Find("alice"), nullptr);

    // Child 1's link drops: its players leave with reason 2, child 2's stay.
    ChildCall(0, "CCrossSignupMgr:RspSup", "dave", 101u, 30, 400, 5u, 0u, 0u, "");
    EXPECT_EQ(Got(0, 1), (std::vector<std::string>{"CCrossSignupMgr:RspSig dave 5"}));
    Seen();
    m_Ends[0]->link.Unit();
    ASSERT_TRUE(Pump([&] { return !SGetCrossSvr()->IsChildConnected(0); }));
    EXPECT_EQ(Seen(), (std::vector<std::string>{"del 5 dave"}));
    EXPECT_EQ(Records().Find("dave"), nullptr);
    ASSERT_NE(Records().Find("carol"), nullptr);

    // Destroying the queue takes carol out with reason 2 and removes her record.
    Settled(1);
    Run("CCrossSignupMgr:DestroySignup(5)");
    EXPECT_EQ(Seen(), (std::vector<std::string>{"stop 5 1", "del 5 carol"}));
    EXPECT_EQ(Got(1, 1), (std::vector<std::string>{"CCrossSignupMgr:RspQuit carol 1 2"}));
    EXPECT_EQ(Records().GetCnt(), 0);
}

TEST_F(RemoteSignupTest, AGameServerForwardsItsPlayersAndRelaysTheAnswers) {
    ASSERT_NO_FATAL_FAILURE(Start(0, kChild1));
    ASSERT_NO_FATAL_FAILURE(LinkAsGame());
    SCPlayer* p1 = Online(1, "u1", 1);
    ASSERT_NE(p1, nullptr);
    p1->GetShrData()->ChgWorldShrIData(player_shrw_level, 33);
    p1->GetShrData()->ChgWorldShrIData(player_shrw_combat_val, 4444);
    ASSERT_NE(Online(2, "u2", 1), nullptr);
    Calls();

    FromWorld("CCrossSignupMgr:ReqSup", 1u, 5u, 7u, 8u);
    EXPECT_EQ(Got(0, 1), (std::vector<std::string>{"CCrossSignupMgr:RspSup role1 101 33 4444 5 7 8 "}));
    EXPECT_TRUE(Answers().empty()) << "the answer comes from the war server";
    WarCall("CCrossSignupMgr:RspSig", "role1", 5u);
    EXPECT_EQ(Answers(1), (std::vector<std::string>{"RspSig 1 5"}));
    EXPECT_TRUE(p1->GetSignuper()->IsRemoteSignuping());
    FromWorld("CCrossSignupMgr:ReqSup", 1u, 6u, 0u, 0u);
    EXPECT_EQ(Answers(), (std::vector<std::string>{"RspSig 1 0"})) << "signed up remotely already";

    // A player in a local queue asking across servers: refused, nothing to the war server (a
    // call sent would come before the quit's below).
    Run("CSignupMgr:CreateSignup(3) function TaskEnv.OnSignupAdd() return 1 end");
    FromWorld("CSignupMgr:ReqSup", 2u, 3u, 0u, 0u);
    Answers();
    FromWorld("CCrossSignupMgr:ReqSup", 2u, 5u, 0u, 0u);
    EXPECT_EQ(Answers(), (std::vector<std::string>{"RspSig 2 0"}));

    // The quit road, and the war server's two-argument form, which is not for a game server (an
    // answer to it would come before the next one).
    FromWorld("CCrossSignupMgr:ReqQuit", 1u);
    EXPECT_EQ(Got(0, 1), (std::vector<std::string>{"CCrossSignupMgr:RspQuit role1 101"}));
    WarCall("CCrossSignupMgr:RspQuit", "role1", 101u);
    WarCall("CCrossSignupMgr:RspQuit", "role1", 0u, 2);
    EXPECT_EQ(Answers(1), (std::vector<std::string>{"RspQuit 1 0 2"}));
    EXPECT_TRUE(p1->GetSignuper()->IsRemoteSignuping()) << "a failed quit keeps the flag";
    WarCall("CCrossSignupMgr:RspQuit", "role1", 1u, 0);
    EXPECT_EQ(Answers(1), (std::vector<std::string>{"RspQuit 1 1 0"}));
    EXPECT_FALSE(p1->GetSignuper()->IsRemoteSignuping());

    // Going offline while signed up remotely tells the war server.
    WarCall("CCrossSignupMgr:RspSig", "role1", 5u);
    EXPECT_EQ(Answers(1), (std::vector<std::string>{"RspSig 1 5"}));
    p1->Offline(0);
    EXPECT_EQ(Got(0, 1), (std::vector<std::string>{"CCrossSignupMgr:OnPlayerOffline role1"}));

    // Without the link the request is answered 0 at once.
    SGetCrossSvr()->Unit();
    Answers();
    FromWorld("CCrossSignupMgr:ReqSup", 2u, 5u, 0u, 0u);
    FromWorld("CSignupMgr:ReqQuit", 2u);
    Answers();
    FromWorld("CCrossSignupMgr:ReqSup", 2u, 5u, 0u, 0u);
    EXPECT_EQ(Answers(), (std::vector<std::string>{"RspSig 2 0"}));
    FromWorld("CCrossSignupMgr:ReqQuit", 2u);
    EXPECT_EQ(Answers(), (std::vector<std::string>{"RspQuit 2 0 0"}));
}

}  // namespace

// An equipment view for a viewer on another server: the owner's world hands it to its center,
// which sends it to the war server; the war server passes it to the viewer's server, whose
// center gives it to the viewer's world. Length fields past what arrived are dropped.
TEST_F(RemoteSignupTest, AnEquipmentViewTravelsFromTheOwnersServerToTheViewersWorld) {
    ASSERT_NO_FATAL_FAILURE(Start(0, kChild1));
    ASSERT_NO_FATAL_FAILURE(LinkAsGame());
    ASSERT_NE(Online(1, "u1", 1), nullptr);
    Calls();
    const Bytes view = {9, 8, 7};
    Bytes fromWorld = {3, 3};
    for (uint32_t v : {77u, uint32_t(kChild2), uint32_t(view.size())})
        for (int b = 0; b < 4; ++b) fromWorld.push_back(uint8_t(v >> (8 * b)));
    fromWorld.insert(fromWorld.end(), view.begin(), view.end());
    core.GetCommunication().ProcessWorldProtocol(1, fromWorld.data(), uint32_t(fromWorld.size()));
    Bytes cut = fromWorld;
    cut.pop_back();
    core.GetCommunication().ProcessWorldProtocol(1, cut.data(), uint32_t(cut.size()));
    ASSERT_TRUE(Carry([&] { return !m_Ends[0]->calls.players.empty(); }));
    ASSERT_EQ(m_Ends[0]->calls.calls.size() + m_Ends[0]->calls.players.size(), 1u)
        << "the cut message is dropped";
    const Bytes toWar = {5, 0, 0, 77, 0, 0, 0, uint8_t(kChild2), 0, 0, 0, 3, 0, 0, 0, 9, 8, 7};
    EXPECT_EQ(m_Ends[0]->calls.players[0], toWar);

    // The war server's delivery to this server's viewer (player 1), and one for nobody here.
    for (uint32_t viewer : {1u, 55u}) {
        Bytes fromWar = {7, 0, 0};
        for (uint32_t v : {viewer, uint32_t(view.size())})
            for (int b = 0; b < 4; ++b) fromWar.push_back(uint8_t(v >> (8 * b)));
        fromWar.insert(fromWar.end(), view.begin(), view.end());
        ASSERT_TRUE(m_Ends[0]->link.SendMsgToChildSvr(0, fromWar.data(), uint32_t(fromWar.size())));
    }
    std::vector<Bytes> raw;
    ASSERT_TRUE(Carry([&] {
        Calls(&raw);
        return !raw.empty();
    }));
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(raw[0], (Bytes{3, 2, 1, 0, 0, 0, 3, 0, 0, 0, 9, 8, 7}));
}

TEST_F(RemoteSignupTest, TheWarServerHandsAViewToTheViewersServer) {
    ASSERT_NO_FATAL_FAILURE(Start(1, kWarId));
    ASSERT_NO_FATAL_FAILURE(LinkAsWar(2));
    Bytes fromChild = {5, 0, 0};
    for (uint32_t v : {77u, uint32_t(kChild2), 2u})
        for (int b = 0; b < 4; ++b) fromChild.push_back(uint8_t(v >> (8 * b)));
    fromChild.push_back(4);
    fromChild.push_back(5);
    ASSERT_TRUE(m_Ends[0]->link.SendMsgToParentSvr(fromChild.data(), uint32_t(fromChild.size())));
    ASSERT_TRUE(Carry([&] { return !m_Ends[1]->calls.players.empty(); }));
    Settled(0);
    EXPECT_TRUE(m_Ends[0]->calls.players.empty());
    ASSERT_EQ(m_Ends[1]->calls.players.size(), 1u);
    EXPECT_EQ(m_Ends[1]->calls.players[0], (Bytes{7, 0, 0, 77, 0, 0, 0, 2, 0, 0, 0, 4, 5}));
}

// The war server's link lost: a player signed up there is told he left the queue.
TEST_F(RemoteSignupTest, LosingTheWarServerEndsRemoteSignups) {
    ASSERT_NO_FATAL_FAILURE(Start(0, kChild1));
    ASSERT_NO_FATAL_FAILURE(LinkAsGame());
    SCPlayer* p1 = Online(1, "u1", 1);
    ASSERT_NE(p1, nullptr);
    FromWorld("CCrossSignupMgr:ReqSup", 1u, 5u, 7u, 8u);
    WarCall("CCrossSignupMgr:RspSig", "role1", 5u);
    EXPECT_EQ(Answers(1), (std::vector<std::string>{"RspSig 1 5"}));
    ASSERT_TRUE(p1->GetSignuper()->IsRemoteSignuping());
    m_Ends[0]->link.Unit();
    ASSERT_TRUE(Pump([&] { return !SGetCrossSvr()->IsParentConnected(); }));
    EXPECT_EQ(Answers(), (std::vector<std::string>{"RspQuit 1 1 2"}));
    EXPECT_FALSE(p1->GetSignuper()->IsRemoteSignuping());
}

// A child lost on the war server: the players whose data lives on that child are kicked.
TEST_F(RemoteSignupTest, AChildsDropKicksThePlayersWhoseDataLivesThere) {
    ASSERT_NO_FATAL_FAILURE(Start(1, kWarId));
    ASSERT_NO_FATAL_FAILURE(LinkAsWar(2));
    SCPlayer* p1 = Online(1, "u1", 1);
    SCPlayer* p2 = Online(2, "u2", 1);
    ASSERT_TRUE(p1 != nullptr && p2 != nullptr);
    p1->GetShrData()->ChgCenterShrIData(player_shrc_data_svr, 1);
    p2->GetShrData()->ChgCenterShrIData(player_shrc_data_svr, 0);
    Calls();
    m_Ends[1]->link.Unit();
    ASSERT_TRUE(Pump([&] { return !SGetCrossSvr()->IsChildConnected(1); }));
    EXPECT_EQ(PlayerScripts(Calls()), (std::vector<std::string>{"1:GM:KickPlayer(Me)"}));
}
