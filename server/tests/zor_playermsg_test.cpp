#include "server/zor_playermsg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "assembly/zor_worldmodules.h"
#include "map/zor_mapset.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptvalpacker.h"
#include "server/tests/zor_coretest.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_recordingproc.h"
#include "server/zor_corecfglist.h"
#include "server/zor_scriptapi.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servertables.h"
#include "tests/support/zor_sampletree.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testcore.h"

namespace {

using namespace std::string_literals;

// Keeps every client packet that reaches it with the sender's slot.
struct SClientRecorder : IWorldLogicModule {
    std::vector<std::pair<int32_t, std::string>> packets;
    void ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length) override {
        packets.emplace_back(playerIndex, std::string(reinterpret_cast<const char*>(data), length));
    }
};

// A world core on the test thread with the sample scripts, and three player slots: 0 holds a
// player on a connection double, 1 is empty, 2 holds a record without a role or connection.
class PlayerMsgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_core.UseCompressorAndScript("World1"));
        ASSERT_EQ(tolua_zor_world_all_open(m_core.GetScriptEnv()->GetState()), 1);
        ASSERT_TRUE(m_core.GetCommunication().Init());
        m_player.Init(1, "uuid", nullptr);
        m_saved = g_Players.slots;
        g_Players.slots = {&m_player, nullptr, &m_gone};
        m_core.GetModuleMgr().RegModule(&m_modules, 2, kC2SLastFamily, kModuleIdNone, kModuleIdNone);
    }
    void TearDown() override { g_Players.slots = m_saved; }

    bool Send(int32_t index, const std::string& packet) {
        return SProcessPlayerMsg(index, reinterpret_cast<const uint8_t*>(packet.data()),
                                 static_cast<int32_t>(packet.size()));
    }
    // A script packet: family 0, the 32-byte name field, then the packed values.
    static std::string Script(const std::string& name, const std::vector<int>& values = {}) {
        std::string packet(1 + kC2SScriptNameField, '\0');
        packet.replace(1, std::min<size_t>(name.size(), kC2SScriptNameField), name, 0, kC2SScriptNameField);
        char packed[256];
        SScriptValPacker packer(packed, sizeof packed);
        for (int v : values) EXPECT_TRUE(packer.PushVal(v));
        return packet + std::string(packed, static_cast<size_t>(packer.GetPackedSize()));
    }
    // What a gate function answering with SCallClient(player, name, values...) sends; script
    // numbers that are not negative travel as unsigned values.
    static std::string Reply(const char* name, const std::vector<int>& values) {
        char buf[256];
        int32_t header = SS2CRPCPackHeader(name, buf, sizeof buf);
        SScriptValPacker packer(buf + header, static_cast<int>(sizeof buf) - header);
        for (int v : values)
            EXPECT_TRUE(v < 0 ? packer.PushVal(v) : packer.PushVal(static_cast<uint32_t>(v)));
        return std::string(buf, static_cast<size_t>(header + packer.GetPackedSize()));
    }
    bool Lua(const char* text) { return m_core.GetScriptEnv()->DoString(text); }
    // Player 0 (id 7) with a bare body on the sample's channel map (its template row read from
    // the sample tables, which admit players), registered in the world's set and attached to
    // the world; what entering the game sent is dropped.
    void EnterPlayer(SPlayerSet& players) {
        ASSERT_TRUE(m_dir.OpenPaks());
        ASSERT_EQ(SInitGlobalCfg(), 1);
        ASSERT_EQ(m_core.GetCfgList()->Init(), 1);
        ASSERT_TRUE(g_NpcStore.Init(4));
        ASSERT_TRUE(g_ZoneStore.Init(4));
        g_Maps.slots.assign(kMapPoolSlots, nullptr);
        SMapSet& maps = m_core.GetModuleMgr().GetModuleSet().m_MapSet;
        ASSERT_GE(maps.OpenMap(1, 0, 2, 2), 0);
        uint32_t id = 0;
        const int32_t body = g_NpcStore.Require(true, id);
        m_body = body;
        ASSERT_TRUE(g_NpcStore.GetNpc(body)->Init(body, id));
        g_NpcStore.GetNpc(body)->SetType(npc_type_player);
        g_NpcStore.GetNpc(body)->SetOwnPlayerIdx(0);
        m_player.Init(7, "uuid", nullptr);
        m_player.SetNpcIndex(body);
        m_player.SetSavedPos({1, 0, 10, 10, 0});
        players.Add(0);
        ASSERT_TRUE(m_player.IsInWorld());
        m_conn.sent.clear();
    }
    void LeavePlayer(SPlayerSet& players) {
        players.Remove(0);
        m_core.GetModuleMgr().GetModuleSet().m_MapSet.Unit();
        // The body goes back to the store's reserve, whose end destructs it.
        g_NpcStore.GetNpc(m_body)->Unit();
        g_NpcStore.Abandon(true, m_body);
        g_Maps.slots.clear();
        g_ZoneStore.Unit();
        g_NpcStore.Unit();
        m_core.GetCfgList()->Unit();
        SUnitGlobalCfg();
        m_dir.ClosePaks();
    }

    // The core reads "./scripts/..." and the entry "./settings/...".
    zortest::SSampleTree m_dir{{"scripts", "settings"}, zortest::SSampleTree::kLater};
    zortest::STestWorldCore m_core;
    zortest::SOnCore m_onCore{&m_core};
    coretest::SConnectionDouble m_conn;
    SPlayer m_player{0, &m_conn, "Alice"};
    SPlayer m_gone{2, nullptr, "Gone"};
    SClientRecorder m_modules;
    std::vector<SPlayer*> m_saved;
    int32_t m_body = -1;  // the store slot of Alice's body
};

TEST_F(PlayerMsgTest, PingOfTheExactSizeIsEchoedAndOtherSizesRefused) {
    EXPECT_TRUE(Send(0, "\x01\xDE\xAD\xBE\xEF"s));
    EXPECT_FALSE(Send(0, "\x01\xDE\xAD\xBE"s));
    EXPECT_FALSE(Send(0, "\x01\xDE\xAD\xBE\xEF\x00"s));
    EXPECT_EQ(m_conn.sent, std::vector<std::string>{"\x01\xDE\xAD\xBE\xEF"s});
}

TEST_F(PlayerMsgTest, FixedLengthFamiliesTakeExactlyTheirLength) {
    for (uint32_t family = 2; family <= kC2SLastFamily; ++family) {
        int32_t size = g_C2SProtoSize[family];
        std::string exact(size > 0 ? static_cast<size_t>(size) : 40, 'x');
        exact[0] = static_cast<char>(family);
        EXPECT_TRUE(Send(0, exact)) << family;
        if (size == kC2SAnyLength) {
            EXPECT_TRUE(Send(0, exact + "y")) << family;
            continue;
        }
        EXPECT_FALSE(Send(0, exact + "y")) << family;
        if (size > 1) {
            EXPECT_FALSE(Send(0, exact.substr(0, static_cast<size_t>(size - 1)))) << family;
        }
    }
    // Only accepted packets reached the modules: one per family, two per any-length family.
    size_t anyLength = 0;
    for (uint32_t f = 2; f <= kC2SLastFamily; ++f) anyLength += g_C2SProtoSize[f] == kC2SAnyLength;
    EXPECT_EQ(m_modules.packets.size(), kC2SLastFamily - 1 + anyLength);
    EXPECT_EQ(m_modules.packets.front().first, 0);
}

// The requests as the client writes them, field by field behind its family byte, pass the gate
// whole and only whole: the gate's lengths are the protocol headers' and its families the module
// list's, so a length or a family that moves away from the client's fails here.
TEST_F(PlayerMsgTest, ClientRequestsWrittenFieldByFieldPassTheGate) {
    struct Case {
        const char* what;
        uint8_t family;  // the client's family byte
        std::function<void(SByteWriter&)> fields;
    };
    const auto move = [](SByteWriter& w) { w.U8(1).I16(2).I16(3).U8(1).I16(4).I16(5); };
    const Case cases[] = {
        {"position request", 5, [](SByteWriter& w) { w.U32(9); }},
        {"jump", 6, [](SByteWriter& w) { w.U16(1).U16(2).I32(3).I32(4).I32(5).U8(6).U8(7); }},
        {"cancel catched", 8, [](SByteWriter&) {}},
        {"dodge", 9, [](SByteWriter& w) { w.U16(1).U8(2).U8(3); }},
        {"run", 10, [](SByteWriter& w) { w.U16(1).I32(2).I32(3).U8(0); }},
        {"step", 11, [](SByteWriter& w) { w.U16(1).U8(2); }},
        {"use item", 12, [](SByteWriter& w) { w.U32(1).U32(2).U32(3); }},
        {"move item", 13, move},
        {"split item", 14, [&](SByteWriter& w) {
             move(w);
             w.U32(6);
         }},
        {"throw item", 16, [](SByteWriter& w) { w.U32(1); }},
        {"auto cast", 17,
         [](SByteWriter& w) { w.U8(0).U16(1).U32(2).U32(3).U32(4).I32(5).I32(6).I32(7).U32(8).U8(9); }},
    };
    for (const Case& c : cases) {
        uint8_t buf[64];
        SByteWriter w(buf, sizeof buf);
        w.U8(c.family);
        c.fields(w);
        const std::string packet(reinterpret_cast<const char*>(buf), w.Pos());
        EXPECT_TRUE(Send(0, packet)) << c.what;
        EXPECT_FALSE(Send(0, packet + "x")) << c.what;
        EXPECT_FALSE(Send(0, packet.substr(0, packet.size() - 1))) << c.what;
    }
    EXPECT_EQ(m_modules.packets.size(), std::size(cases));
}

TEST_F(PlayerMsgTest, BadFamiliesSlotsAndPlayersAreRefused) {
    struct Case {
        int32_t index;
        std::string packet;
    } cases[] = {
        {0, "\x18"s},                   // family 24: above the table even though its entry is -1
        {0, "\xFF"s},                   // the last family byte
        {0, ""},                        // empty packet
        {-1, "\x01\x00\x00\x00\x00"s},  // index below the pool
        {3, "\x01\x00\x00\x00\x00"s},   // one past the last slot
        {1, "\x01\x00\x00\x00\x00"s},   // empty slot
        {2, "\x01\x00\x00\x00\x00"s},   // a player without a connection is not valid
    };
    for (const Case& c : cases) EXPECT_FALSE(Send(c.index, c.packet)) << c.index << " " << c.packet.size();
    EXPECT_FALSE(SProcessPlayerMsg(0, nullptr, 5));
    EXPECT_TRUE(m_conn.sent.empty());
    EXPECT_TRUE(m_modules.packets.empty());
}

TEST_F(PlayerMsgTest, ScriptPacketCallsTheGateFunctionWithThePlayerAndItsValues) {
    EXPECT_TRUE(Send(0, Script("Echo", {7, -3})));
    EXPECT_TRUE(Send(0, Script("Echo")));  // exactly 33 bytes: the player alone
    EXPECT_FALSE(Send(0, Script("Echo").substr(0, kC2SScriptNameField)));  // 32 bytes
    EXPECT_EQ(m_conn.sent, (std::vector<std::string>{Reply("S2CEcho", {7, -3}), Reply("S2CEcho", {})}));
    EXPECT_TRUE(m_modules.packets.empty());
}

TEST_F(PlayerMsgTest, NameFieldWithoutTerminatorNamesItsFirst31Characters) {
    std::string name(31, 'N');
    ASSERT_TRUE(Lua(("C2SGate." + name + " = function(p) SCallClient(p, 'Hit') end").c_str()));
    EXPECT_TRUE(Send(0, Script(name + "XYZ")));  // the 32-byte field filled, no NUL
    EXPECT_EQ(m_conn.sent, std::vector<std::string>{Reply("Hit", {})});
}

TEST_F(PlayerMsgTest, OnlyFunctionsOfTheGateTableItselfCanBeCalled) {
    ASSERT_TRUE(
        Lua("Hidden = function(p) SCallClient(p, 'Leak') end\n"
            "Inner = {Fn = Hidden}\n"
            "C2SGate.Inner = Inner\n"
            "C2SGate.Value = 5\n"
            "C2SGate.Fails = function(p) error('no') end\n"
            "setmetatable(C2SGate, {__index = function() return Hidden end})"));
    const char* refused[] = {"Missing",      "Hidden", "Inner", "Inner.Fn", "Inner:Fn",
                             "C2SGate.Echo", "Value",  "Fails", "print",    ""};
    for (const char* name : refused) EXPECT_FALSE(Send(0, Script(name))) << name;
    // Values that cannot be unpacked.
    EXPECT_FALSE(Send(0, Script("Echo") + "\xFF\xFF\xFF"s));
    EXPECT_TRUE(m_conn.sent.empty());
}

TEST_F(PlayerMsgTest, GateEntriesThatRunScriptTextAreRefused) {
    ASSERT_TRUE(
        Lua("C2SGate.Run = SSDo\n"
            "C2SGate.Update = SWorldDoUpdate"));
    EXPECT_FALSE(Send(0, Script("Run")));
    EXPECT_FALSE(Send(0, Script("Update")));
    EXPECT_TRUE(Lua("assert(SSDo('gateStillRuns = 1') == 1 and gateStillRuns == 1)"));
}

// The watch recorder writes to the role's database: level 1 actions, level 2 also every
// accepted packet (first byte, second byte or 0, the whole packet); nothing stays in memory.
TEST_F(PlayerMsgTest, WatchedPlayersAreRecordedInTheirDatabase) {
    zortest::SRecordingProc proc;
    m_core.SetDBProcs(&proc, nullptr);
    SCWPlayerShrData shr;
    ASSERT_TRUE(shr.Init());
    shr.ChgCenterShrIData(player_shrc_data_svr, -1);
    m_player.Init(7, "uuid-7", &shr);
    m_player.SetAccount("acc");
    m_player.SetBaseRecord(0, 0, 0x01020304, 0);
    SWPlayerSpyer& spyer = m_player.GetSpyer();
    const std::string ping = "\x01\x01\x02\x03\x04"s;
    struct Case {
        uint32_t level;
        std::vector<std::string> calls;
    } cases[] = {
        {0, {}},
        {1, {"RecordPlayerAction('uuid-7',14,'talk')", "RecordPlayerAction('uuid-7',15,NULL)"}},
        {2,
         {"RecordProtocol('Alice','acc',16909060,1,1,'" + ping + "')",
          "RecordProtocol('Alice','acc',16909060,8,0,'\x08')", "RecordPlayerAction('uuid-7',14,'talk')",
          "RecordPlayerAction('uuid-7',15,NULL)"}},
    };
    for (const Case& c : cases) {
        proc.calls.clear();
        m_player.SetSpyLv(c.level);
        Send(0, ping);
        Send(0, "\x01\x01"s);  // refused: not recorded
        Send(0, "\x08"s);
        spyer.RecordPlayerAction(kSpyDialog, "talk");
        spyer.RecordPlayerAction(kSpyLeaveGame, nullptr);
        EXPECT_EQ(proc.calls, c.calls) << c.level;
    }
    // The role's database is the shared block's: another selector is not the main channel.
    proc.calls.clear();
    shr.ChgCenterShrIData(player_shrc_data_svr, 3);
    spyer.RecordPlayerAction(kSpyDialog, "talk");
    EXPECT_TRUE(proc.calls.empty());
    m_core.SetDBProcs(nullptr, nullptr);
}

// Scripts reach the set as the global PlayerSet; Rp shows a player of this world the script
// call "Rp" with its five values, and nothing for a player elsewhere.
TEST_F(PlayerMsgTest, ScriptsSendRpThroughTheGlobalPlayerSet) {
    SPlayerSet& players = m_core.GetModuleMgr().GetModuleSet().m_PlayerSet;
    ASSERT_TRUE(players.Init());
    EnterPlayer(players);
    ASSERT_TRUE(
        Lua("assert(PlayerSet:GetCount() == 1 and PlayerSet:FindPlayer(7):GetIndex() == 0)\n"
            "assert(PlayerSet:FindPlayerByName('Alice'):GetIndex() == 0 and PlayerSet:ReloadScripts() == 1)\n"
            "PlayerSet:Rp(7, 'a', 'bc', 1, -2, 3)\n"
            "PlayerSet:Rp(8, 'a', 'bc', 1, -2, 3)"));
    char buf[64];
    const int32_t header = SS2CRPCPackHeader("Rp", buf, sizeof buf);
    SScriptValPacker packer(buf + header, static_cast<int>(sizeof buf) - header);
    ASSERT_TRUE(packer.PushVal("a") && packer.PushVal("bc") && packer.PushVal(1) && packer.PushVal(-2) &&
                packer.PushVal(3u));
    EXPECT_EQ(m_conn.sent, std::vector<std::string>{
                               std::string(buf, static_cast<size_t>(header + packer.GetPackedSize()))});
    LeavePlayer(players);
}

TEST_F(PlayerMsgTest, MessageLoopKicksThePlayerAtTheFirstBadPacket) {
    SPlayerSet& players = m_core.GetModuleMgr().GetModuleSet().m_PlayerSet;
    EnterPlayer(players);
    // A script call of a name the gate table lacks is a bad packet like any other.
    m_conn.incoming = {"\x01\x00\x00\x00\x01"s, Script("Missing"), "\x01\x00\x00\x00\x02"s};
    players.MsgRoutine();
    EXPECT_EQ(m_player.GetState(), kPlayerStateLogout);
    // The kick message with reason 0 is the last thing sent.
    EXPECT_EQ(m_conn.sent, (std::vector<std::string>{"\x01\x00\x00\x00\x01"s, "\x09\x00"s}));
    players.MsgRoutine();
    EXPECT_EQ(m_conn.sent.size(), 2u);
    EXPECT_EQ(m_conn.incoming.size(), 1u);  // nothing read after the kick
    LeavePlayer(players);
}

}  // namespace
