// The world map module against the center's orders: copies built in the center's map block,
// failed creations answered with one InstanceDestroyed, registrations kept once and always
// answered, closed copies destroyed by the once-a-second pass (InstanceDestroyed, then
// InstanceUnreged, block back in the pool, then script garbage collected and free heap back to
// the kernel in steps over the world's turns, starting at most once in a few passes), and the
// channel list a player is told.
#include "map/zor_mapset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <lua.hpp>
#include <string>
#include <thread>
#include <vector>

#include "league/zor_leaguemgr.h"
#include "league/zor_leagueproto.h"
#include "map/zor_centerinstshrdata.h"
#include "map/zor_instanceproto.h"
#include "map/zor_mapblocks.h"
#include "map/zor_navgeometryset.h"
#include "nav/zor_navinit.h"
#include "player/tests/zor_playerworld.h"
#include "script/zor_scriptvalpacker.h"
#include "server/tests/zor_coretest.h"
#include "server/zor_scriptapi.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_worldcenter.h"
#include "server/zor_worldcomm.h"
#include "tests/support/zor_heaphole.h"
#include "zor_navtestenv.h"

namespace {

using Bytes = std::vector<uint8_t>;

// kUnknown has no row in the sample templates, so an order for it cannot be carried out.
constexpr uint32_t kField = 1, kKeep = 2, kUnknown = 9;

using zortest::kHeapGivesPagesBack;
using zortest::SHeapHole;

// The tests play the center: they hand its messages straight to ProcessCenterMsg and read the
// answers back from what the world's core gave m_Runner. Incoming orders go through Order, Notice
// and KeyOrder, and ToCenter and Logged split the outgoing traffic into map messages and log
// lines.
class MapSetTest : public playertest::PlayerWorld {
protected:
    void SetUp() override {
        SNavTestMath();
        // Navigation is started before the geometry set is loaded below, and in TearDown it is the
        // last to go.
        ASSERT_EQ(SNavInit(64), 1);
        PlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        // Copied under the working directory, where InitGeometrySet is then to find the map's
        // navigation files.
        std::filesystem::copy(ZOR_SAMPLE_NAV_DIR "/map", "./map", std::filesystem::copy_options::recursive);
        // The id shows up in the log lines, which is why the tests look for "World1".
        m_Core.SetWorldId(1);
        ASSERT_TRUE(InitGeometrySet(1));
        // Reset first, because the assignment alone would build the new SOnCore while the old one
        // still exists and destroy the old one after it.
        m_On.reset();
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Runner);
        ASSERT_TRUE(SCreateMapBlocks(8));
        // Block 0 stays taken: its slot holds the fixture's own map.
        ASSERT_EQ(SReserveMapBlock(), 0);
        // The result is dropped: this empties the queue of what the setup itself sent.
        ToCenter();
    }
    void TearDown() override {
        // The maps end before the blocks they live in are released, and those go before the
        // geometry and the base world.
        SGetMapSet()->Unit();
        SReleaseMapBlocks();
        UnitGeometrySet();
        PlayerWorld::TearDown();
        SNavUnInit();
    }
    static SMapSet& Maps() { return *SGetMapSet(); }
    // What the world sent to the center's map module since the last call, one message each.
    std::vector<Bytes> ToCenter() {
        // Messages wait in a buffer until flushed, so without this the newest ones would be
        // missing below.
        m_Core.GetCommunication().FlushMsgToCenter();
        std::vector<Bytes> out;
        // An entry of sent is a packed batch that can hold several messages; the callback runs
        // once for each and copies it out.
        for (const auto& [to, batch] : m_Runner.sent) {
            SUnpackBatch<kCenterUnpackRoom>(m_Core.GetCompressor(),
                                            reinterpret_cast<const uint8_t*>(batch.data()),
                                            uint32_t(batch.size()), [&](const uint8_t* m, uint32_t n) {
                                                // Log lines travel the same way; only map messages count.
                                                if (m[0] == kInstanceModuleId)
                                                    out.emplace_back(m, m + n);
                                                else
                                                    m_Logs.emplace_back(reinterpret_cast<const char*>(m), n);
                                            });
        }
        m_Runner.sent.clear();
        return out;
    }
    // How many of the world's logged lines hold text; those lines are taken off the list.
    int Logged(const std::string& text) {
        // Called for its side effect of moving new log lines to m_Logs. Map messages that arrive
        // in the same call are lost, so a test must check those with ToCenter before it asks for
        // log lines.
        ToCenter();
        const auto kept = std::remove_if(m_Logs.begin(), m_Logs.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
        // remove_if only moves the kept lines to the front, and the rest up to the end is the
        // number found. It has to be taken before the erase.
        const int found = int(m_Logs.end() - kept);
        m_Logs.erase(kept, m_Logs.end());
        return found;
    }
    // Runs the world's turns (its scheduler, as the world loop does) until the line that ends a
    // heap trim is logged; false when none came within kTurnsBound.
    bool TurnsUntilTrimDone() {
        // The limit is in time and not in turns, as the number of turns a trim takes depends on
        // how much there is to free.
        const auto until = std::chrono::steady_clock::now() + kTurnsBound;
        while (std::chrono::steady_clock::now() < until) {
            m_Core.GetScheduler().Breathe(0);
            // Logged takes the line off the list, so a later wait can't be ended by the line of an
            // earlier trim.
            if (Logged("World1 heap trim done") != 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    static constexpr std::chrono::seconds kTurnsBound{60};
    // Orders and answers about one copy share this layout and differ in the sub id, so the same
    // helper builds both what is fed in and what is expected.
    static Bytes Key(uint8_t sub, uint32_t tmpl, uint32_t id) {
        uint8_t msg[kInstKeyMsgLen];
        // Write fills msg while the arguments are evaluated, before the vector copies the bytes,
        // and returns the length to copy.
        return Bytes(msg, msg + SInstKeyMsg{sub, tmpl, id}.Write(msg));
    }
    // The order is written to bytes and parsed again by the module, as it would be when coming
    // from the center.
    void Order(const SInstCreateMsg& order) {
        uint8_t msg[kInstMsgMax];
        Maps().ProcessCenterMsg(msg, order.Write(msg));
    }
    // Registers a copy without building it: the message carries the address of the shared block
    // but no pool index.
    void Notice(uint32_t tmpl, uint32_t id, SCenterInstanceShrData* block) {
        uint8_t msg[kInstRegMsgLen];
        Maps().ProcessCenterMsg(msg, SInstRegMsg{id, tmpl, SInstShrDataAddr(block)}.Write(msg));
    }
    void KeyOrder(uint8_t sub, uint32_t tmpl, uint32_t id) {
        const Bytes msg = Key(sub, tmpl, id);
        Maps().ProcessCenterMsg(msg.data(), int32_t(msg.size()));
    }
    SInstCreateMsg Create(uint32_t tmpl, uint32_t id, int32_t index) {
        SInstCreateMsg order;
        order.templateId = tmpl;
        order.instanceId = id;
        order.poolIndex = index;
        // The message carries the address of m_Block, which belongs to the fixture and outlives
        // the maps, since TearDown ends them first.
        order.shrData = SInstShrDataAddr(&m_Block);
        return order;
    }

    zortest::STestRunnerMgr m_Runner;
    SCenterInstanceShrData m_Block;
    std::vector<std::string> m_Logs;  // what ToCenter found besides the map messages
};

TEST_F(MapSetTest, AnOrderBuildsTheCopyInTheCentersBlockAndRegistersItOnce) {
    const int32_t index = SReserveMapBlock();
    // Block 0 was taken in SetUp, so a valid index here is at least 1.
    ASSERT_GT(index, 0);
    // The id is above the largest signed 32-bit value, so storing or comparing it as signed
    // anywhere on the way would show up here.
    Order(Create(kKeep, 4294966297u, index));
    EXPECT_EQ(Maps().FindMapIdx(kKeep, 4294966297u), index);
    ASSERT_EQ(Maps().FindMap(kKeep, 4294966297u), SGetMapBlock(index));
    EXPECT_EQ(SGetMapBlock(index)->GetShrData(), &m_Block);
    // The notice that follows the order changes nothing: the first block stays.
    SCenterInstanceShrData other;
    // The repeat carries a different block address, so overwriting the registration would be seen
    // by the pointer check below.
    Notice(kKeep, 4294966297u, &other);
    ASSERT_NE(Maps().FindGlobalInstanceReg(kKeep, 4294966297u), nullptr);
    EXPECT_EQ(Maps().FindGlobalInstanceReg(kKeep, 4294966297u)->shrData, &m_Block);
    EXPECT_EQ(Maps().FindInstReg(kKeep)->size(), 1u);
    // Success is silent; only failures, closings and unregistrations produce an answer.
    EXPECT_TRUE(ToCenter().empty());
}

TEST_F(MapSetTest, EachFailedOrderIsAnsweredWithOneInstanceDestroyed) {
    struct Case {
        const char* why;
        uint32_t tmpl;
        // False for the row with pool index -1, where there is nothing to give back.
        bool block;     // the order carries a reserved block
        bool released;  // which goes back to the pool
    } cases[] = {
        {"template above 512", 600, true, true},
        {"unknown template", kUnknown, true, true},
        {"pool index -1", kKeep, false, false},
    };
    for (const Case& c : cases) {
        const int32_t index = c.block ? SReserveMapBlock() : -1;
        Order(Create(c.tmpl, 77, index));
        // Comparing the whole list also rules out a second answer to the same order.
        EXPECT_EQ(ToCenter(), std::vector<Bytes>{Key(kInstW2CDestroyed, c.tmpl, 77)}) << c.why;
        EXPECT_EQ(Maps().FindGlobalInstanceReg(c.tmpl, 77), nullptr) << c.why;
        EXPECT_EQ(Maps().FindMapIdx(c.tmpl, 77), -1) << c.why;
        if (!c.released) continue;
        // A block that had not been given back would still count as taken, and the pool would hand
        // out another index.
        const int32_t again = SReserveMapBlock();
        EXPECT_EQ(again, index) << c.why << ": the block went back to the pool";
        // Returned so that the next row starts with the same free blocks.
        SReleaseMapBlock(again);
    }
}

TEST_F(MapSetTest, UnregistrationIsAlwaysAnsweredAndShortOrBadMessagesAreDropped) {
    KeyOrder(kInstC2WUnreg, kKeep, 5);
    // Id 5 was not registered, and the center still gets its answer, so it is not left waiting.
    EXPECT_EQ(ToCenter(), std::vector<Bytes>{Key(kInstW2CUnreged, kKeep, 5)});
    Notice(kKeep, 6, &m_Block);
    KeyOrder(kInstC2WUnreg, kKeep, 6);
    EXPECT_EQ(Maps().FindGlobalInstanceReg(kKeep, 6), nullptr);
    EXPECT_EQ(ToCenter(), std::vector<Bytes>{Key(kInstW2CUnreged, kKeep, 6)});

    const Bytes key = Key(kInstC2WUnreg, kKeep, 5);
    // One byte short of the full key, so the message is dropped before it is acted on.
    Maps().ProcessCenterMsg(key.data(), int32_t(key.size()) - 1);
    // Sub id 9 is not an order the module knows. The length is right, so only the sub id can be
    // the reason for dropping it.
    const uint8_t unknownSub[kInstKeyMsgLen] = {kInstanceModuleId, 9};
    Maps().ProcessCenterMsg(unknownSub, kInstKeyMsgLen);
    EXPECT_TRUE(ToCenter().empty());
}

TEST_F(MapSetTest, AClosedCopyIsDestroyedByThePassAndItsBlockFreed) {
    const int32_t index = SReserveMapBlock();
    Order(Create(kKeep, 8, index));
    // What players and maps leave behind: script objects nothing refers to, and free heap.
    ASSERT_TRUE(m_Core.UseCompressorAndScript("mapset"));
    lua_State* state = SGetScriptEnv()->GetState();
    // The 20000 small tables hang on a local variable, so nothing refers to them once the chunk
    // ends, but they keep their memory until a collection runs.
    const char* garbage = "local left = {} for i = 1, 20000 do left[i] = {i} end";
    ASSERT_TRUE(SGetScriptEnv()->DoString(garbage));
    // LUA_GCCOUNT gives kilobytes in use and does not collect anything, so it can be read without
    // disturbing the test.
    const int scriptKb = lua_gc(state, LUA_GCCOUNT, 0);
    const uint32_t poolBytes = SGetScriptEnv()->GetCurMemUsed();
    SHeapHole hole;
    const size_t written = hole.Resident();
    // The free heap must be in memory to begin with, or its shrinking later would prove nothing.
    ASSERT_GE(written, hole.Pages() * 9 / 10);
    Maps().TimeTrigger1FPS();
    EXPECT_EQ(Logged("heap trim started"), 0) << "a pass that ends no map starts no trim";
    KeyOrder(kInstC2WDestroy, kKeep, 8);
    // The order only marks the map as closing. The block is still occupied and no answer goes out
    // until the next pass.
    EXPECT_TRUE(SGetMapBlock(index)->IsClosing());
    EXPECT_TRUE(ToCenter().empty()) << "the map ends in the pass";
    Maps().TimeTrigger1FPS();
    // Read before the log check that follows, because Logged throws away the map messages it
    // meets. The order matters too: destroyed first, then unregistered.
    EXPECT_EQ(ToCenter(),
              (std::vector<Bytes>{Key(kInstW2CDestroyed, kKeep, 8), Key(kInstW2CUnreged, kKeep, 8)}));
    EXPECT_EQ(Logged("World1 heap trim started"), 1) << "the pass that ends a map starts the trim";
    // The trim has only been started, so memory and script garbage are still near their old sizes.
    EXPECT_GE(hole.Resident(), written * 9 / 10) << "and leaves its steps to the turns that follow";
    EXPECT_GE(lua_gc(state, LUA_GCCOUNT, 0), scriptKb * 9 / 10);
    // Runs the scheduler until the trim reports its end; only then can the sizes below be expected
    // to have dropped.
    ASSERT_TRUE(TurnsUntilTrimDone());
    // Checked only where the platform's heap hands pages back; the script checks below hold
    // regardless.
    if (kHeapGivesPagesBack) {
        EXPECT_LE(hole.Resident(), written / 4) << "the world's turns give free heap back";
    }
    // Half and not zero, since the live script state stays in memory.
    EXPECT_LE(lua_gc(state, LUA_GCCOUNT, 0), scriptKb / 2) << "and collect the script garbage";
    EXPECT_LE(SGetScriptEnv()->GetCurMemUsed(), poolBytes / 2) << "and give the script pool's pages back";
    EXPECT_EQ(Maps().FindMapIdx(kKeep, 8), -1);
    EXPECT_EQ(Maps().FindGlobalInstanceReg(kKeep, 8), nullptr);
    EXPECT_EQ(g_Maps.Get(index), nullptr);
    // The freed block is handed out again, and this reservation is the one the second copy is
    // built in.
    EXPECT_EQ(SReserveMapBlock(), index);

    // A copy destroyed soon after waits out the gap for its trim.
    Order(Create(kKeep, 9, index));
    ASSERT_TRUE(SGetScriptEnv()->DoString(garbage));
    const int laterKb = lua_gc(state, LUA_GCCOUNT, 0);
    SHeapHole later;
    const size_t laterWritten = later.Resident();
    KeyOrder(kInstC2WDestroy, kKeep, 9);
    Maps().TimeTrigger1FPS();
    // The gap holds back only the trim; the map itself ends in its first pass.
    EXPECT_EQ(Maps().FindMapIdx(kKeep, 9), -1);
    // Starts at 2 because the pass above was the first since the earlier trim began. Were the gap
    // 5, this loop would run passes 2, 3 and 4, and the single call further down would be the
    // fifth.
    for (uint32_t pass = 2; pass < kMapTrimGapPasses; ++pass) Maps().TimeTrigger1FPS();
    EXPECT_EQ(Logged("heap trim started"), 0) << "no trim within the gap";
    EXPECT_GE(later.Resident(), laterWritten * 9 / 10);
    EXPECT_GE(lua_gc(state, LUA_GCCOUNT, 0), laterKb * 9 / 10);
    // The pass that completes the gap. It ends no map itself, so the trim it starts must have been
    // remembered from the earlier one.
    Maps().TimeTrigger1FPS();
    EXPECT_EQ(Logged("World1 heap trim started"), 1) << "the trim that waited starts at its end";
    ASSERT_TRUE(TurnsUntilTrimDone());
    if (kHeapGivesPagesBack) {
        EXPECT_LE(later.Resident(), laterWritten / 4);
    }
    EXPECT_LE(lua_gc(state, LUA_GCCOUNT, 0), laterKb / 2);
}

TEST_F(MapSetTest, APlayerOnChannelThreeIsToldThreeThenEveryChannel) {
    ASSERT_GE(Maps().OpenMap(kField, 3, 4, 4), 0);
    // Registered out of order on purpose. The expected list is sorted, 1, 3, 7, with the player's
    // own channel 3 in front, which is why 3 appears twice in it.
    for (uint32_t id : {7u, 1u, 3u}) Notice(kField, id, &m_Block);
    SPlayerSet& set = *SGetPlayerSet();
    coretest::SConnectionDouble link;
    SPlayer* player = Enter(set, 5, "five", &link, nullptr, {kField, 3, 100, 100, 0});
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->GetMap()->GetInstanceId(), 3u);
    // Flushed and cleared so that messages from entering the world can't be taken for the channel
    // list.
    player->GetMessager().FlushNagleBuff();
    link.sent.clear();

    Maps().SyncChnl(kField, player->GetIndex());
    player->GetMessager().FlushNagleBuff();
    char buf[256];
    // The expected call is built by hand in the same way: the header, then the values from the end
    // of the header on.
    const int32_t header = SS2CRPCPackHeader("SChnlSync", buf, sizeof buf);
    SScriptValPacker packer(buf + header, int(sizeof buf) - header);
    for (uint32_t v : {3u, 1u, 3u, 7u}) ASSERT_TRUE(packer.PushVal(v));
    const std::string expected(buf, size_t(header + packer.GetPackedSize()));
    ASSERT_FALSE(link.sent.empty());
    // Looked for inside the message and not compared with all of it, since the flushed buffer can
    // wrap or join calls.
    EXPECT_NE(link.sent.back().find(expected), std::string::npos);
}

TEST_F(MapSetTest, QueuedCreationsGoOneAtATimeAndEachCallbackHearsItsOwnId) {
    ASSERT_TRUE(m_Core.UseCompressorAndScript("mapset"));
    // id * 10 + param puts both callback arguments into one number, so a mixed-up pair would show:
    // id 40 with param 1 gives 401.
    ASSERT_TRUE(SGetScriptEnv()->DoString(
        "Made = {} function OnMade(id, param) Made[#Made + 1] = id * 10 + param end"));
    const auto request = [](int32_t level, const char* owner) {
        SInstEchoReqMsg req;
        req.templateId = kKeep;
        req.level = level;
        // Without an owner the field stays as the message type sets it up, which is what a queued
        // request with a null owner must match.
        if (owner != nullptr) std::snprintf(req.owner, sizeof req.owner, "%s", owner);
        uint8_t msg[kInstEchoReqMsgLen];
        return Bytes(msg, msg + req.Write(msg));
    };
    Maps().QueueCreateInstanceOp(kKeep, 0, 0, 0, "owner", 1, "OnMade");
    Maps().QueueCreateInstanceOp(kKeep, 1, 0, 0, nullptr, 2, "OnMade");
    EXPECT_EQ(ToCenter(), std::vector<Bytes>{request(0, "owner")}) << "the second waits for the first answer";
    uint8_t msg[kInstEchoAnswerMsgLen];
    // The answer does two things: it runs the callback of the first request with id 40, and it
    // lets the second request go out.
    Maps().ProcessCenterMsg(msg, SInstEchoAnswerMsg{40}.Write(msg));
    EXPECT_EQ(ToCenter(), std::vector<Bytes>{request(1, nullptr)});
    Maps().ProcessCenterMsg(msg, SInstEchoAnswerMsg{50}.Write(msg));
    // The queue is empty by now, so this answer must neither run a callback nor upset the count.
    Maps().ProcessCenterMsg(msg, SInstEchoAnswerMsg{60}.Write(msg));  // no request waits: ignored
    EXPECT_EQ(Maps().GetQueuedOpCount(), 0u);
    // The order of the entries also proves that answers are matched to requests first in, first
    // out.
    EXPECT_TRUE(SGetScriptEnv()->DoString("assert(table.concat(Made, ',') == '401,502')"));
}

TEST_F(MapSetTest, ALeagueOwnedCopyCarriesItsLeaguesMirrorUntilTheLeagueGoes) {
    using namespace leagueproto;
    ASSERT_TRUE(m_Core.UseCompressorAndScript("World1"));
    // The script bindings are opened before the league manager is initialized.
    ASSERT_EQ(tolua_zor_world_all_open(m_Core.GetScriptEnv()->GetState()), 1);
    SLeagueMgr* leagues = SGetLeagueMgr();
    ASSERT_NE(leagues, nullptr);
    ASSERT_TRUE(leagues->Init());
    SCWLeagueShrData shared;
    shared.Init();
    // Filled with zeros, so fields that are not set below are zero and the league name is followed
    // by zero bytes.
    Bytes reg(kRegLen, 0);
    reg[0] = kCenterId;
    // Copies the eight letters without a terminator, relying on the zeros already in the message.
    std::memcpy(&reg[kLeagueAt], "league-7", 8);
    const uint64_t address = uint64_t(reinterpret_cast<uintptr_t>(&shared));
    std::memcpy(&reg[kRegShrAt], &address, 8);
    // This world now holds league-7, which it must before the copy is ordered, as the owner is
    // looked up by name.
    leagues->ProcessCenterMsg(reg.data(), int32_t(reg.size()));
    ASSERT_NE(leagues->FindLeague("league-7"), nullptr);

    const int32_t owned = SReserveMapBlock(), other = SReserveMapBlock();
    SInstCreateMsg order = Create(kKeep, 70, owned);
    // Owner type 3 is the one under which the owner text is looked up as a league name.
    order.ownerType = 3;
    std::snprintf(order.owner, sizeof order.owner, "%s", "league-7");
    Order(order);
    // A second copy that differs in its id, block and owner name, so the missing league is the
    // only reason for its null owner.
    SInstCreateMsg stranger = Create(kKeep, 71, other);
    stranger.ownerType = 3;
    std::snprintf(stranger.owner, sizeof stranger.owner, "%s", "league-8");
    Order(stranger);
    ASSERT_NE(Maps().FindMap(kKeep, 70), nullptr);
    EXPECT_EQ(Maps().FindMap(kKeep, 70)->GetOwnerLeague(), leagues->FindLeague("league-7"));
    // An unknown league does not stop the map from being built; it just has no owner league.
    EXPECT_EQ(Maps().FindMap(kKeep, 71)->GetOwnerLeague(), nullptr) << "a league this world does not hold";

    // The unregister message is the beginning of the register message with another sub id, so it
    // names the same league.
    Bytes unreg(reg.begin(), reg.begin() + kUnRegLen);
    unreg[1] = kC2WUnReg;
    leagues->ProcessCenterMsg(unreg.data(), int32_t(unreg.size()));
    // The map stays after its league is gone, and its pointer has been cleared so that it does not
    // refer to a removed league.
    EXPECT_EQ(Maps().FindMap(kKeep, 70)->GetOwnerLeague(), nullptr);
    // Ends the leagues while shared still exists; it is a local whose address the manager was
    // given.
    leagues->Unit();
}

}  // namespace
