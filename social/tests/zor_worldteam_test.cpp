// The world's teams: the center's team calls and binary messages as the world dispatches them
// (the registries, the member agents and the packets their clients get, byte for byte), bad
// messages dropped, and the player's requests as the scripts make them, with the checks the
// agent makes before it asks the center; a team's entry reports the members' changed positions
// ahead of itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/zor_map.h"
#include "player/tests/zor_loadedplayer.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_centershrdata.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptapi.h"
#include "server/zor_scriptrpc.h"
#include "social/zor_teamproto.h"
#include "social/zor_worldteamagentmgr.h"
#include "social/zor_wplayerteamagent.h"

namespace {

using namespace teamproto;

std::string U32(uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
std::string Field(const std::string& text, size_t size) {
    std::string f = text.substr(0, size - 1);
    f.resize(size, '\0');
    return f;
}
// A world-to-center call's name and values as they leave the world.
template <class... Values>
std::string CenterCall(const char* name, Values... values) {
    uint8_t buf[1024];
    const uint32_t len = SPackRPCCall(SW2CRPCPackHeader, buf, int32_t(sizeof buf), name, values...);
    return std::string(reinterpret_cast<char*>(buf), len);
}
// A server-to-client call as the client receives it.
template <class... Values>
std::string ClientCall(const char* name, Values... values) {
    uint8_t buf[1024];
    const uint32_t len = SPackRPCCall(SS2CRPCPackHeader, buf, int32_t(sizeof buf), name, values...);
    return std::string(reinterpret_cast<char*>(buf), len);
}
std::string Record(uint32_t id, uint8_t prof, uint8_t sexRole, const std::string& name) {
    return U32(id) + std::string{char(prof), char(sexRole), 7, 1, 0} + Field(name, kNameField);
}

class WorldTeamTest : public playertest::LoadedPlayerWorld {
protected:
    static constexpr uint32_t kTeam = 4294966297u;

    void SetUp() override {
        LoadedPlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        m_On.reset();
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Runner);
        ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
        m_Me = Loaded();
        ASSERT_NE(m_Me, nullptr);
        m_Other = Enter(*SGetPlayerSet(), 78, "other", &m_OtherLink);
        ASSERT_NE(m_Other, nullptr);
        m_Teams = SGetWorldTeamAgentMgr();
        ASSERT_NE(m_Teams, nullptr);
        m_Teams->Init();  // publishes "TeamMgr" (the test core has no time tasks to register)
        ToClient(m_Me);
        ToClient(m_Other, &m_OtherLink);
        ToCenter();
    }
    void TearDown() override {
        if (m_Teams != nullptr) m_Teams->DtyReg(kTeam);
        LoadedPlayerWorld::TearDown();
    }
    // A center call as the world's script dispatch runs it.
    template <class... Values>
    bool FromCenter(const char* name, Values... values) {
        uint8_t buf[1024];
        const uint32_t len = SPackRPCCall(SC2WRPCPackHeader, buf, int32_t(sizeof buf), name, values...);
        return SProcessScriptRPC(SGetScriptEnv(), buf, len, 1);
    }
    void FromCenter(const std::string& msg) {
        m_Teams->ProcessCenterMsg(reinterpret_cast<const uint8_t*>(msg.data()), int32_t(msg.size()));
    }
    // The team packets and calls a client got.
    std::vector<std::string> Got(SPlayer* player, coretest::SConnectionDouble* link = nullptr) {
        return ToClient(player, link);
    }
    static bool Has(const std::vector<std::string>& got, const std::string& what) {
        for (const std::string& g : got)
            if (g == what) return true;
        return false;
    }
    // The world's script request as the gate makes it.
    void Script(SPlayer* player, const std::string& text) { player->ExcScript(text.c_str()); }
    // The member's agent waits out the operation limit (its clock is the process clock).
    static void PastOpLimit(SPlayer* player) {
        while (player->GetTeamAgent().GetOpDeltaTime() <= SWPlayerTeamAgent::kOpIntervalMs) {
        }
    }
    // Both players in the team: me the captain, the other a member.
    void MakeTeam() {
        ASSERT_TRUE(FromCenter("TeamMgr:CrtReg", kTeam));
        ASSERT_TRUE(FromCenter("TeamMgr:Create", m_Me->GetID(), kTeam));
        FromCenter(std::string{6, 1} + U32(78) + U32(kTeam) + std::string{0x01, 0x12, 1, 0} +
                   Record(m_Me->GetID(), 1, 2, "role"));
        Got(m_Me);
        Got(m_Other, &m_OtherLink);
        ToCenter();
    }

    coretest::SConnectionDouble m_OtherLink;
    SPlayer* m_Me = nullptr;
    SPlayer* m_Other = nullptr;
    SWorldTeamAgentMgr* m_Teams = nullptr;
};

TEST_F(WorldTeamTest, RegistriesAreMadeOnceAndFollowTheCentersUpdates) {
    const std::string update = std::string{6, 3} + U32(kTeam) + std::string{3, 0x12, 4} + U32(40);
    FromCenter(update);
    EXPECT_EQ(m_Teams->FindTeamRegistry(kTeam), nullptr) << "no registry: dropped";
    ASSERT_TRUE(FromCenter("TeamMgr:CrtReg", kTeam));
    FromCenter(update);
    SWorldTeamRegestry* reg = m_Teams->FindTeamRegistry(kTeam);
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->GetMemberCount(), 3);
    EXPECT_EQ(reg->GetPickMode(), 1u);
    EXPECT_EQ(reg->GetTeamMode(), 2u);
    EXPECT_EQ(reg->GetPickLine(), 4u);
    EXPECT_EQ(reg->GetLevelSum(), 40u);
    ASSERT_TRUE(FromCenter("TeamMgr:CrtReg", kTeam));
    EXPECT_EQ(m_Teams->FindTeamRegistry(kTeam), reg);
    EXPECT_EQ(reg->GetMemberCount(), 3) << "the second CrtReg keeps the first registry";
    FromCenter(update.substr(0, kUpdateRegLen - 1));
    ASSERT_TRUE(FromCenter("TeamMgr:DtyReg", 5u));
    ASSERT_TRUE(FromCenter("TeamMgr:DtyReg", kTeam));
    EXPECT_EQ(m_Teams->FindTeamRegistry(kTeam), nullptr);
}

TEST_F(WorldTeamTest, CreateJoinAndRuntimeReachTheClients) {
    ASSERT_TRUE(FromCenter("TeamMgr:CrtReg", kTeam));
    ASSERT_TRUE(FromCenter("TeamMgr:Create", m_Me->GetID(), kTeam));
    EXPECT_EQ(uint32_t(m_Me->GetTeamId()), kTeam);
    EXPECT_TRUE(m_Me->GetTeamAgent().IsCaptain());
    EXPECT_TRUE(Has(Got(m_Me), ClientCall("CTeam", kTeam)));
    EXPECT_EQ(m_Teams->FindTeamRegistry(kTeam)->FindLocalMemb(m_Me->GetID()), m_Me);

    // The other player joins with the records of the captain and of a member on another world:
    // 128/1 is the message from byte 6, and the captain, who is here, becomes a recent contact.
    SChgCenterComShrData(5, 1);
    ToCenter();
    const std::string join = std::string{6, 1} + U32(78) + U32(kTeam) + std::string{0x01, 0x12, 1, 0} +
                             Record(m_Me->GetID(), 1, 0x12, "role") + Record(99, 1, 0x01, "away");
    FromCenter(join);
    EXPECT_EQ(uint32_t(m_Other->GetTeamId()), kTeam);
    EXPECT_EQ(m_Other->GetTeamAgent().GetRole(), 1u);
    EXPECT_TRUE(Has(Got(m_Other, &m_OtherLink), std::string{char(128), 1} + join.substr(6)));
    EXPECT_EQ(ToCenter(), std::vector<std::string>{CenterCall("CFrdMgr:ReqAddContacter", 78u, "role")});
    // The captain hears of the new member: 128/0 with the record, and a new contact.
    const std::string added = Record(78, 2, 0x01, "other");
    FromCenter(std::string{6, 0} + U32(m_Me->GetID()) + added);
    EXPECT_TRUE(Has(Got(m_Me), std::string{char(128), 0} + added));
    EXPECT_EQ(ToCenter(),
              std::vector<std::string>{CenterCall("CFrdMgr:ReqAddContacter", m_Me->GetID(), "other")});
    // A member from another world is no contact.
    FromCenter(std::string{6, 0} + U32(m_Me->GetID()) + Record(99, 1, 0x01, "away"));
    EXPECT_TRUE(ToCenter().empty());

    // Once a second each member's runtime block goes to every member here: 43 bytes.
    m_Me->GetTeamAgent().Active();
    const auto mine = Got(m_Me);
    bool runtime = false;
    for (const std::string& g : mine)
        runtime =
            runtime || (g.size() == 43 && g.substr(0, 6) == std::string{char(128), 2} + U32(m_Me->GetID()));
    EXPECT_TRUE(runtime);
    // A member on another world: its runtime message becomes the same packet.
    const std::string block(kRuntimeBlock, '\x05');
    FromCenter(std::string{6, 2} + U32(99) + U32(kTeam) + block);
    EXPECT_TRUE(Has(Got(m_Other, &m_OtherLink), std::string{char(128), 2} + U32(99) + block));
}

TEST_F(WorldTeamTest, BadMessagesAreDropped) {
    MakeTeam();
    const std::vector<std::string> bad = {
        std::string{6, 9} + U32(m_Me->GetID()),                           // sub-id above 8
        std::string{6, 0} + U32(m_Me->GetID()) + std::string(25, 'x'),    // a short member record
        std::string{6, 1} + U32(78) + U32(kTeam) + std::string{1, 0, 0},  // a short join
        std::string{6, 1} + U32(78) + U32(kTeam) + std::string{1, 0x12, 0, 0} + std::string(31 * 26, 'r'),
        std::string{6, 2} + U32(99) + U32(kTeam) + std::string(36, 'b'),
        std::string{6, 4} + U32(m_Me->GetID()) + U32(kTeam) + U32(78),  // no group byte
        std::string{6, 5} + U32(kTeam) + std::string(72, 'e'),
        std::string{6, 6} + U32(m_Me->GetID()) + U32(0) + std::string(65, 't') + std::string(31 * 19, 's'),
        std::string{6, 7} + U32(m_Me->GetID()) + U32(0) + std::string{5} + std::string(31 * 5, 'm'),
        std::string{6, 8} + U32(m_Me->GetID()) + std::string{33} + std::string(33 * 91, 'a'),
        std::string{6, 8} + U32(m_Me->GetID()) + std::string{2} + std::string(91, 'a'),
        std::string{6, 0} + U32(12345) + Record(5, 0, 1, "ghost"),  // an unknown player
        std::string{6},
    };
    for (const std::string& m : bad) {
        FromCenter(m);
        EXPECT_TRUE(Got(m_Me).empty()) << m.size();
        EXPECT_TRUE(Got(m_Other, &m_OtherLink).empty()) << m.size();
    }
    EXPECT_EQ(uint32_t(m_Other->GetTeamId()), kTeam);
    EXPECT_EQ(m_Teams->FindTeamRegistry(kTeam)->GetDesc(), std::string());
}

TEST_F(WorldTeamTest, SummaryMemberListAndEditBecomeTheirPackets) {
    MakeTeam();
    std::string sum = std::string{6, 6} + U32(m_Me->GetID()) + U32(0) + Field("hunt", 64) + std::string{5};
    for (int i = 0; i < 3; ++i) sum += Field("m" + std::to_string(i), 17) + std::string{10, 0x11};
    ASSERT_EQ(sum.size(), 132u);
    FromCenter(sum);
    EXPECT_TRUE(Has(Got(m_Me), std::string{char(128), 8} + sum.substr(6)));
    const std::string members = std::string{6, 7} + U32(m_Me->GetID()) + U32(0) + std::string{5} + U32(1) +
                                std::string{2} + U32(2) + std::string{1} + U32(3) + std::string{1};
    ASSERT_EQ(members.size(), 26u);
    FromCenter(members);
    EXPECT_TRUE(Has(Got(m_Me), std::string{char(128), 10} + members.substr(6)));
    // The edit reaches the registry and the captain on this world: 128/6.
    const std::string edit = std::string{6, 5} + U32(kTeam) + std::string{0} + U32(5) + std::string{1} +
                             Field("cave run", 64) + std::string{7, 8, 9};
    ASSERT_EQ(edit.size(), kEditLen);
    FromCenter(edit);
    SWorldTeamRegestry* reg = m_Teams->FindTeamRegistry(kTeam);
    EXPECT_EQ(std::string(reg->GetDesc()), "cave run");
    EXPECT_EQ(reg->GetEditFlag(), 1u);
    EXPECT_TRUE(Has(Got(m_Me), std::string{char(128), 6, 0} + U32(5) + std::string{1} +
                                   Field("cave run", 64) + std::string{7, 8, 9}));
    m_Teams->Active();
    EXPECT_EQ(reg->GetEditFlag(), 0u);
    // The search text: the team text and the activity's name (a task series by its name).
    struct SCase {
        int8_t type;
        uint32_t id;
        uint8_t level;
        const char* search;
    };
    for (const SCase& c : {SCase{2, 1, 0, "cave run Harbour errands"}, SCase{2, 2, 0, "cave run "},
                           SCase{2, 0, 0, "cave run "}, SCase{-1, 0, 0, "cave run "}}) {
        FromCenter(std::string{6, 5} + U32(kTeam) + std::string{char(c.type)} + U32(c.id) +
                   std::string{char(c.level)} + Field("cave run", 64) + std::string{7, 8, 9});
        m_Teams->Active();
        EXPECT_STREQ(reg->GetSearchText(), c.search) << int(c.type) << " " << c.id;
    }
}

TEST_F(WorldTeamTest, RequestsAreCheckedHereBeforeTheCenterIsAsked) {
    SChgCenterComShrData(6, 1);
    // The first operation within 1000 ms of entering is too quick: code 9, nothing asked.
    Script(m_Me, "Me:GetTeam():ReqCreate(0)");
    EXPECT_TRUE(Has(Got(m_Me), ClientCall("TeamCode", int(9))));
    EXPECT_TRUE(ToCenter().empty());
    PastOpLimit(m_Me);
    // The team switch off: code 6.
    SChgCenterComShrData(6, 0);
    Script(m_Me, "Me:GetTeam():ReqCreate(0)");
    EXPECT_TRUE(Has(Got(m_Me), ClientCall("TeamCode", int(6))));
    SChgCenterComShrData(6, 1);
    PastOpLimit(m_Me);
    Script(m_Me, "Me:GetTeam():ReqCreate(0)");
    EXPECT_EQ(ToCenter(), std::vector<std::string>{CenterCall("CTeamMgr:ReqCreate", m_Me->GetID(), 0u)});
    // A name of 16 characters is asked for, 17 not; outside a team the invitation makes one first.
    PastOpLimit(m_Me);
    Script(m_Me, "Me:GetTeam():ReqInviteName('" + std::string(17, 'n') + "')");
    EXPECT_TRUE(ToCenter().empty());
    Script(m_Me, "Me:GetTeam():ReqInviteName('" + std::string(16, 'n') + "')");
    EXPECT_EQ(ToCenter(), (std::vector<std::string>{CenterCall("CTeamMgr:ReqCreate", m_Me->GetID(), 1u),
                                                    CenterCall("CTeamMgr:ReqInviteNM", m_Me->GetID(),
                                                               std::string(16, 'n').c_str())}));
    // In the team: a text of 63 bytes is sent, 64 answered with code 18.
    MakeTeam();
    Script(m_Me, "Me:GetTeam():ReqModify(-1, 0, 0, '" + std::string(64, 't') + "', 0, 0, 0)");
    EXPECT_TRUE(Has(Got(m_Me), ClientCall("TeamCode", int(18))));
    Script(m_Me, "Me:GetTeam():ReqModify(-1, 0, 0, '" + std::string(63, 't') + "', 0, 0, 0)");
    EXPECT_EQ(ToCenter(), std::vector<std::string>{CenterCall("CTeamMgr:ReqModify", m_Me->GetID(), int(-1),
                                                              int(0), int(0), std::string(63, 't').c_str(),
                                                              int(0), int(0), int(0))});
    // The pick mode in force: code 0, nothing asked; a member may not kick: code 7.
    PastOpLimit(m_Me);
    Script(m_Me, "Me:GetTeam():ReqSwitchPMod(0)");
    EXPECT_TRUE(Has(Got(m_Me), ClientCall("TeamCode", int(0))));
    EXPECT_TRUE(ToCenter().empty());
    PastOpLimit(m_Other);
    Script(m_Other, "Me:GetTeam():ReqKick(77)");
    EXPECT_TRUE(Has(Got(m_Other, &m_OtherLink), ClientCall("TeamCode", int(7))));
    EXPECT_TRUE(ToCenter().empty());
}

TEST_F(WorldTeamTest, LeavingAndTheCaptaincyReachTheMembers) {
    MakeTeam();
    ASSERT_TRUE(FromCenter("TeamMgr:SwtCap", 78u, 77u));
    ASSERT_TRUE(FromCenter("TeamMgr:SwtCap", 78u, 78u));
    EXPECT_FALSE(m_Me->GetTeamAgent().IsCaptain());
    EXPECT_TRUE(m_Other->GetTeamAgent().IsCaptain());
    EXPECT_TRUE(Has(Got(m_Me), ClientCall("STCap", 78u)));
    ASSERT_TRUE(FromCenter("TeamMgr:Leaved", 77u, 0u));
    EXPECT_EQ(m_Me->GetTeamId(), 0);
    EXPECT_TRUE(Has(Got(m_Me), ClientCall("LTeam")));
    EXPECT_EQ(m_Teams->FindTeamRegistry(kTeam)->FindLocalMemb(77), nullptr);
    ASSERT_TRUE(FromCenter("TeamMgr:Leave", 77u, 78u));
    EXPECT_TRUE(Has(Got(m_Other, &m_OtherLink), ClientCall("LTMemb", 77u, 1u)));
    ASSERT_TRUE(FromCenter("TeamMgr:Destroy", 78u));
    EXPECT_EQ(m_Other->GetTeamId(), 0);
    EXPECT_TRUE(Has(Got(m_Other, &m_OtherLink), ClientCall("DTeam")));
    ASSERT_TRUE(FromCenter("TeamMgr:Kicked", 78u));
    EXPECT_TRUE(Got(m_Other, &m_OtherLink).empty()) << "outside a team nothing happens";
}

// The captain's tower entry right after both entered their map, before any 1 Hz pass reported
// the line to the center: each member's position (player module 3, kind 1, with the instance)
// leaves ahead of the team's Enter, so the center finds both on the source map. Positions
// reported once are not sent again.
TEST_F(WorldTeamTest, AnEntryReportsTheMembersNewPositionsAheadOfItself) {
    MakeTeam();
    const SMap* map = m_Me->GetMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(m_Other->GetMap(), map);
    const auto entry = [&] {
        Script(m_Me, "SGetTowerRaid():Trans(Me, 1)");
        std::vector<std::string> order;
        for (const std::string& m : ToCenter()) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(m.data());
            SByteReader in(bytes, m.size());
            const uint8_t module = in.U8(), kind = in.U8();
            if (module == kCenterPlayerMgrModule && kind == 1 && m.size() == kW2CPlayerPosLength) {
                const uint32_t id = in.U32(), tmpl = in.U16();
                in.Skip(12);
                order.push_back("pos " + std::to_string(id) + " " + std::to_string(tmpl) + "/" +
                                std::to_string(in.U32()));
            }
            SEnterMsg enter;
            if (module == kWorldModule && kind == kWEnter && SEnterMsg::Read(bytes, m.size(), enter))
                order.push_back("enter " + std::to_string(enter.mapId) + " from " +
                                std::to_string(enter.sourceMapId) + "/" +
                                std::to_string(enter.sourceInstanceId));
        }
        return order;
    };
    const std::string on = std::to_string(map->GetTemplateId()) + "/" + std::to_string(map->GetInstanceId());
    EXPECT_EQ(entry(), (std::vector<std::string>{"pos 77 " + on, "pos 78 " + on, "enter 6 from " + on}));
    EXPECT_EQ(entry(), std::vector<std::string>{"enter 6 from " + on});
}

TEST_F(WorldTeamTest, ALogoutOnATeamMapTellsTheMembersOnTeamMaps) {
    MakeTeam();
    ASSERT_EQ(m_Me->GetMap(), m_Other->GetMap());
    m_Me->GetMap()->SetMapType(2);
    ASSERT_TRUE(FromCenter("TeamMgr:Leaved", 77u, 1u));
    EXPECT_EQ(m_Me->GetTeamId(), 0);
    bool told = false;
    for (const std::string& g : Got(m_Other, &m_OtherLink))
        told = told || (g.size() > 4 && uint8_t(g[0]) == 126 && g[1] == 0 && uint8_t(g[3]) == 138);
    EXPECT_TRUE(told) << "society message 138";
    m_Me->GetMap()->SetMapType(0);
}

}  // namespace
