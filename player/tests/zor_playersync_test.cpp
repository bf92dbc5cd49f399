// The client synchronisation messages of a player against golden bytes: base information
// (5) and current map (11) with its league name, the map announcement's hold on showing and
// moving; the start of a dialogue; and the battle score stake from the sample tables.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "actor/tests/zor_actorworld.h"
#include "league/zor_leagueobj.h"
#include "map/zor_map.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/tests/zor_nettest.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_scriptapi.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcenter.h"

namespace {

using actortest::Bytes;

class PlayerSyncTest : public actortest::ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        m_SavedTime = g_SysTime.load();
        g_SysTime.store(100000);
    }
    void TearDown() override {
        g_SysTime.store(m_SavedTime);
        ActorWorld::TearDown();
    }
    uint32_t m_SavedTime = 0;
};

TEST_F(PlayerSyncTest, BaseInformationIsByteExact) {
    SMap* map = AddMap(3);
    TestPlayer& p = AddPlayer(map, {100, 200, 0});
    SPlayer& player = *p.player;
    player.Init(77, "uuid", nullptr);
    player.SetBaseRecord(0x11223344, 0x1ff, 0x0100007f, 0);
    player.GetExp().SetExp(0x0102030405060708);
    player.GetFatigue().SetTotal(500);
    player.SetSyncAttr(kSyncNewRoleFlags, 0x0a0b0c0d, 0);
    player.SetSyncAttr(kSyncIB, 1000, 0);
    player.SetSyncAttr(kSyncBindIB, 2000, 0);
    player.GetItemList().SetMoney(10, 20, 0);
    player.GetItemList().SetBindMoney(30, 40);
    player.GetChater().SetChatBanEnd(0xFFFFFFFF);
    p.connection.sent.clear();
    ASSERT_TRUE(player.SyncBaseInfo());
    const std::string expected =
        Bytes({5,    0x44, 0x33, 0x22, 0x11, 8,    7,    6,    5, 4, 3, 2,    1,    0xf4, 1,   0,  0,
               0xff, 0,    32,   0,    0x0d, 0x0c, 0x0b, 0x0a, 0, 0, 0, 0,    0x7f, 0,    0,   1,  1,
               0,    0,    0,    10,   0,    0,    0,    20,   0, 0, 0, 30,   0,    0,    0,   40, 0,
               0,    0,    0xe8, 3,    0,    0,    0xd0, 7,    0, 0, 0, 0xff, 0xff, 0xff, 0xff});
    ASSERT_EQ(p.connection.sent.size(), 1u);
    EXPECT_EQ(p.connection.sent[0], expected);
}

TEST_F(PlayerSyncTest, CurrentMapIsByteExactAndHoldsTheBodyUntilConfirmed) {
    SMap* map = AddMap(0x1234);
    map->SetCreateVal(0, 0x150);
    map->SetCreateVal(1, 7);
    TestPlayer& p = AddPlayer(map, {1000, 5, 70000});
    SPlayer& player = *p.player;
    player.Init(78, "uuid", nullptr);
    player.SetBaseRecord(0, 0, 0, 0);  // the role's first login
    p.connection.sent.clear();
    g_SysTime.store(100000 + kNewRoleSeconds);
    ASSERT_TRUE(player.SyncCurMap());
    std::string expected =
        Bytes({11, 0x34, 0x12, 0, 0, 0, 0, 1, 0xe8, 3, 0, 0, 5, 0, 0, 0, 0x70, 0x11, 1, 0, 0x50, 7});
    expected.resize(kS2CCurMapLength, '\0');
    ASSERT_EQ(p.connection.sent.size(), 1u);
    EXPECT_EQ(p.connection.sent[0], expected);
    EXPECT_FALSE(player.IsActionEnabled(kActionShow));
    EXPECT_FALSE(player.IsActionEnabled(kActionMove));
    // A second announcement a second later: no new-role flag, one more confirmation needed.
    g_SysTime.store(100000 + kNewRoleSeconds + 1);
    ASSERT_TRUE(player.SyncCurMap());
    EXPECT_EQ(p.connection.sent[1][7], '\0');
    EXPECT_EQ(player.GetCounter(kCounterMapReady), 2u);
    player.CMapReady();
    EXPECT_FALSE(player.IsActionEnabled(kActionMove));
    player.CMapReady();
    EXPECT_TRUE(player.IsActionEnabled(kActionShow));
    EXPECT_TRUE(player.IsActionEnabled(kActionMove));
    player.CMapReady();
    EXPECT_EQ(player.GetCounter(kCounterMapReady), 0u);
}

TEST_F(PlayerSyncTest, CurrentMapCarriesTheOwningLeaguesNameCut) {
    // The league's name as the center renames it: 300 characters, of which the mirror keeps 16.
    SLeagueObj league;
    league.Init("league-id");
    std::string rename(52, '\0');
    rename[0] = char(leagueproto::kCenterId);
    rename[1] = char(leagueproto::kC2WSyncInfoLgName);
    rename += std::string(300, 'L') + '\0';
    league.ProcessC2WLgSyncInfoLgName(reinterpret_cast<const uint8_t*>(rename.data()), int32_t(rename.size()));
    SMap* map = AddMap(3);
    map->SetOwnLeague(&league);
    TestPlayer& p = AddPlayer(map, {100, 100, 0});
    p.player->Init(81, "uuid", nullptr);
    p.connection.sent.clear();
    ASSERT_TRUE(p.player->SyncCurMap());
    ASSERT_EQ(p.connection.sent.size(), 1u);
    const std::string& msg = p.connection.sent[0];
    ASSERT_EQ(msg.size(), kS2CCurMapLength);
    EXPECT_EQ(msg.substr(22, 255), std::string(16, 'L') + std::string(239, '\0'));
    EXPECT_EQ(msg[277], '\0');
}

// A dialogue with a dialog character on the player's map: message 22 at once; the dialogue
// opens at once without a dialogue time, after it otherwise; everything else is refused
// without a message.
TEST_F(PlayerSyncTest, DialogueStartsWithALivingDialogCharacterOnTheMap) {
    // The dialog characters' script lets every player talk.
    ASSERT_TRUE(m_Core.UseCompressorAndScript("playersync"));
    ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
    ASSERT_TRUE(SGetScriptEnv()->DoString("NpcEnv = {DefDialgChk = function() return 1 end}"));
    SMap* map = AddMap(3);
    SMap* other = AddMap(4);
    TestPlayer& p = AddPlayer(map, {100, 100, 0});
    SPlayer& player = *p.player;
    SNpc* smith = Make(12, 1);  // a dialog character of the sample with 1000 ms of dialogue time
    SNpc* quick = Make(11, 1);
    quick->ChgToDialoger();  // a dialog character without dialogue time
    SNpc* wolf = Make(11, 1);
    SNpc* away = Make(12, 1);
    SNpc* dead = Make(12, 1);
    dead->SetUnaryAttr(npc_unary_stateflag, kNpcStateGhost);
    for (SNpc* npc : {smith, quick, wolf, dead}) Place(npc, map, {200, 200, 0});
    Place(away, other, {200, 200, 0});
    p.connection.sent.clear();
    for (uint32_t refused : {wolf->GetId(), away->GetId(), dead->GetId(), 0u}) player.DialogTo(refused);
    EXPECT_TRUE(p.connection.sent.empty());
    auto start = [](const SNpc* npc) {
        const uint32_t id = npc->GetId();
        return Bytes({22, int(id & 255), int(id >> 8 & 255), int(id >> 16 & 255), int(id >> 24)});
    };
    player.DialogTo(quick->GetId());
    EXPECT_EQ(p.connection.sent, std::vector<std::string>{start(quick)});
    EXPECT_EQ(player.GetDialogue().GetCurDialogueNpc(), quick);
    player.DialogTo(smith->GetId());
    ASSERT_EQ(p.connection.sent.size(), 3u);
    EXPECT_EQ(p.connection.sent[1], start(smith));
    // Then the delayed action's start (message 14, op 0, its delay, display kind 2).
    const int32_t delay = smith->GetDialgTime();
    EXPECT_EQ(p.connection.sent[2],
              Bytes({14, 0, delay & 255, delay >> 8 & 255, delay >> 16 & 255, delay >> 24, 2}));
    EXPECT_EQ(player.GetDialogue().GetCurDialogueNpc(), quick) << "opens after its dialogue time";
    EXPECT_TRUE(zortest::WaitFor([&] {
        player.TimeTrigger3FPS();
        return player.GetDialogue().GetCurDialogueNpc() == smith;
    }));
    // A body busy with an action talks to nobody; a running one stops when the dialogue waits.
    p.body->StartSpecial(44, 0, 1, 1, 1, 0, -1, 1, 0);  // an act of the body's figure
    p.connection.sent.clear();
    player.DialogTo(quick->GetId());
    EXPECT_TRUE(p.connection.sent.empty());
    p.body->GetAction().ForceStand();
    p.body->GetAction().ForceRun(0, 0, 0, 0);
    player.DialogTo(smith->GetId());
    ASSERT_EQ(p.connection.sent.size(), 2u);
    EXPECT_EQ(p.connection.sent[0], start(smith));
    EXPECT_EQ(p.body->GetAction().GetDoing(), npc_doing_stand);
    // A dead body talks to nobody.
    p.connection.sent.clear();
    p.body->SetUnaryAttr(npc_unary_stateflag, kNpcStateGhost);
    player.DialogTo(quick->GetId());
    EXPECT_TRUE(p.connection.sent.empty());
}

// The 3 Hz work (here the delayed dialogue of 1 ms) runs on the ticks whose count matches the
// player id modulo 3: ids 30 and 31 on neighbouring ticks, each once in three. The first step
// only starts the delayer's clock; the clock moves on between ticks.
TEST_F(PlayerSyncTest, ThreeTimesASecondWorkIsSpreadOverTicksById) {
    SMap* map = AddMap(3);
    SNpc* quick = Make(11, 1);
    quick->ChgToDialoger();
    Place(quick, map, {200, 200, 0});
    for (uint32_t id : {30u, 31u}) {
        SPlayer& player = *AddPlayer(map, {100, 100, 0}).player;
        player.Init(id, "uuid", nullptr);
        std::vector<int> ran;
        for (int tick = 1; tick <= 9; ++tick) {
            if (!player.GetActionDelayer().HasAction()) {
                SPlayerDelayedAction action(player.GetIndex(), kDelayedDialog, 1, kDelayedShowDialog);
                action.SetParam(1, int32_t(quick->GetId()));
                player.GetActionDelayer().NewAction(action, 0);
                player.GetDialogue().UnregDialogueNpc();
            }
            for (const uint32_t now = SGetMilliSecondes(); SGetMilliSecondes() == now;) {
            }
            player.TimeTrigger10FPS();
            if (player.GetDialogue().GetCurDialogueNpc() == quick) ran.push_back(tick);
        }
        EXPECT_EQ(ran, (id == 30 ? std::vector<int>{6, 9} : std::vector<int>{4, 7})) << id;
    }
}

// The score stake of a battle: the sample rates (lines 0, 100, 300 with high 500, 400, 300
// and low 300, 200, 100) and k = 32 for 1v1, 24 for 5v5, the practice keys left out.
TEST_F(PlayerSyncTest, BattleScoreTakesTheRateOfTheScoreDifference) {
    const struct {
        int32_t type, a, b, won, score;
    } cases[] = {
        {0, 1000, 1050, 1, 16},            // (1000 - 500) * 32 / 1000
        {0, 1050, 1000, 0, 22},            // (1000 - 300) * 32 / 1000, truncated
        {1, 0, 150, 1, 14},                // row 1
        {1, 0, 5000, 0, 21},               // beyond the last line: the last row
        {0, INT32_MIN, INT32_MAX, 1, 22},  // the widest difference still finds its row
        {2, 0, 0, 1, 0},                   // a missing k reads -1 and counts as 0
        {4, 0, 0, 1, 0},                   // no such battle type
        {-1, 0, 0, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SPlayerSet::CalcBattleScore(c.type, c.a, c.b, c.won), c.score)
            << c.type << " " << c.a << " " << c.b << " " << c.won;
}

TEST_F(PlayerSyncTest, ReadsThroughTheBodyGiveZeroWithoutOne) {
    SMap* map = AddMap(3);
    TestPlayer& p = AddPlayer(map, {100, 100, 0});
    p.body->SetLevel(120, 0);
    EXPECT_EQ(p.player->GetLevel(), 120);
    EXPECT_EQ(p.player->GetTransLevel(), 60);  // the sample's cycle is 60 levels
    EXPECT_EQ(p.player->GetMap(), map);
    // Common cooldowns by profession; the sample gives profession 0 1000 and leaves 1 out.
    EXPECT_EQ(SPlayerSet::GetCommonCDTime(0, 0), 1000);
    EXPECT_EQ(SPlayerSet::GetCommonCDTime(1, 0), -1);
    EXPECT_EQ(SPlayerSet::GetCommonCDTime(5, 0), 0);
    EXPECT_EQ(SPlayerSet::GetCommonCDTime(-1, 0), 0);

    coretest::SConnectionDouble link;
    SPlayer player(0, &link, "nobody");
    EXPECT_FALSE(player.IsValid()) << "a record without a role id";
    EXPECT_EQ(player.GetLevel(), 0);
    EXPECT_EQ(player.GetTransLevel(), 0);
    EXPECT_EQ(player.GetMap(), nullptr);
    EXPECT_FALSE(player.SyncCurMap());
    EXPECT_TRUE(link.sent.empty());
    EXPECT_EQ(player.GetCounter(kCounterMapReady), 0u);
}

TEST_F(PlayerSyncTest, OneByteMessagesAndScriptCallsAreByteExact) {
    SMap* map = AddMap(3);
    TestPlayer& p = AddPlayer(map, {100, 100, 0});
    SPlayer& player = *p.player;
    player.Init(79, "uuid", nullptr);
    // A script call: the header of its name, then the values packed in order.
    auto call = [](const char* name, auto pack) {
        char buf[4096];
        const int32_t header = SS2CRPCPackHeader(name, buf, sizeof buf);
        SScriptValPacker packer(buf + header, static_cast<int>(sizeof buf) - header);
        pack(packer);
        return std::string(buf, static_cast<size_t>(header + packer.GetPackedSize()));
    };
    const char* bib[20] = {"t1", nullptr, "t3"};
    struct Case {
        const char* what;
        bool sent;
        std::string want;
    } cases[] = {
        {"leave map", player.SyncLeaveMap(), Bytes({13})},
        {"sync end", player.SyncEnd(), Bytes({24})},
        {"prepare exit", player.SendPrepareExistLs(), call("PrExit2Ls", [](SScriptValPacker&) {})},
        {"guide", player.ShowGuide(-4), call("Guide", [](SScriptValPacker& k) { k.PushVal(-4); })},
        {"audio", player.PlayAudio(5, 6),
         call("PlayAudio", [](SScriptValPacker& k) { k.PushVal(5u), k.PushVal(6u); })},
        {"stop audio", player.StopAudio(5), call("StopAudio", [](SScriptValPacker& k) { k.PushVal(5u); })},
        {"auto run", player.ForceAutoPath(7, 8),
         call("ForceAutoRun", [](SScriptValPacker& k) { k.PushVal(7u), k.PushVal(8u); })},
        {"notify input", player.NotifyClientInput(2),
         call("NotiyInput", [](SScriptValPacker& k) { k.PushVal(2); })},
        {"vs, a null text packed empty", player.ShowGameVS(1, "a", nullptr, -2, 3, "c", "d"),
         call("ShowVs",
              [](SScriptValPacker& k) {
                  k.PushVal(1u), k.PushVal("a"), k.PushVal(""), k.PushVal(-2), k.PushVal(3), k.PushVal("c"),
                      k.PushVal("d");
              })},
        {"billboard, 20 texts",
         player.ShowGameBillboard(9, -1, bib[0], bib[1], bib[2], bib[3], bib[4], bib[5], bib[6], bib[7],
                                  bib[8], bib[9], bib[10], bib[11], bib[12], bib[13], bib[14], bib[15],
                                  bib[16], bib[17], bib[18], bib[19]),
         call("ShowBib",
              [&](SScriptValPacker& k) {
                  k.PushVal(9u), k.PushVal(-1);
                  for (const char* t : bib) k.PushVal(t != nullptr ? t : "");
              })},
    };
    ASSERT_EQ(p.connection.sent.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_TRUE(cases[i].sent) << cases[i].what;
        EXPECT_EQ(p.connection.sent[i], cases[i].want) << cases[i].what;
    }
}

// The input gate counts inputs of the requested kind that keep the interval; stopping keeps
// the count.
TEST_F(PlayerSyncTest, InputGateCountsTheRequestedKindAtItsInterval) {
    SMap* map = AddMap(3);
    TestPlayer& p = AddPlayer(map, {100, 100, 0});
    SPlayer& player = *p.player;
    player.Init(80, "uuid", nullptr);
    p.connection.sent.clear();
    EXPECT_EQ(player.IsWaitingUserInput(), 0);
    player.ReqUserInput(5, 0);
    EXPECT_EQ(player.IsWaitingUserInput(), 1);
    player.UserInput(4);  // another kind
    for (int i = 0; i < 3; ++i) player.UserInput(5);
    player.StopUserInput();
    EXPECT_EQ(player.GetUserInputCnt(), 3u);
    EXPECT_EQ(player.IsWaitingUserInput(), 0);
    player.UserInput(5);  // closed: the kind is 0 now
    EXPECT_EQ(player.GetUserInputCnt(), 3u);
    // A new request resets the count; inputs closer than its interval do not count.
    player.ReqUserInput(6, 3600000);
    player.UserInput(6);
    EXPECT_EQ(player.GetUserInputCnt(), 0u);
    char buf[64];
    int32_t header = SS2CRPCPackHeader("StopUserInput", buf, sizeof buf);
    SScriptValPacker nil(buf + header, static_cast<int>(sizeof buf) - header);
    ASSERT_TRUE(nil.PushVal());
    ASSERT_EQ(p.connection.sent.size(), 3u);
    EXPECT_EQ(p.connection.sent[1], std::string(buf, static_cast<size_t>(header + nil.GetPackedSize())));
    header = SS2CRPCPackHeader("ReqUserInput", buf, sizeof buf);
    SScriptValPacker req(buf + header, static_cast<int>(sizeof buf) - header);
    ASSERT_TRUE(req.PushVal(6) && req.PushVal(3600000u));
    EXPECT_EQ(p.connection.sent[2], std::string(buf, static_cast<size_t>(header + req.GetPackedSize())));
}

// The center's player manager learns the player's map and position: [3][0] without, [3][1]
// with the map's instance; nothing without a body on a map.
TEST_F(PlayerSyncTest, CenterDataAndPositionAreByteExact) {
    zortest::STestRunnerMgr mgr;
    m_On.reset();
    m_On = std::make_unique<zortest::SOnCore>(&m_Core, &mgr);
    SMap* map = AddMap(0x1234);
    TestPlayer& p = AddPlayer(map, {1000, 5, 0});
    p.body->SetPos({1000, 5, -2});  // a map places nothing below the ground; the record may hold it
    SPlayer& player = *p.player;
    player.Init(0x01020304, "uuid", nullptr);
    ASSERT_TRUE(player.SendCenterData());
    ASSERT_TRUE(player.SendCenterPos());
    coretest::SConnectionDouble link;
    SPlayer nobody(1, &link, "nobody");
    EXPECT_FALSE(nobody.SendCenterPos());
    ASSERT_TRUE(m_Core.GetCommunication().FlushMsgToCenter());
    std::vector<std::string> got;
    for (const auto& [to, batch] : mgr.sent) {
        SUnpackBatch<kWorldUnpackRoom>(
            m_Core.GetCompressor(), reinterpret_cast<const uint8_t*>(batch.data()), uint32_t(batch.size()),
            [&](const uint8_t* d, uint32_t n) { got.emplace_back(reinterpret_cast<const char*>(d), n); });
    }
    const std::string place =
        Bytes({4, 3, 2, 1, 0x34, 0x12, 0xe8, 3, 0, 0, 5, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff});
    const std::string instance = Bytes({0, 0, 0, 0});
    EXPECT_EQ(got, (std::vector<std::string>{Bytes({3, 0}) + place, Bytes({3, 1}) + place + instance}));
}

}  // namespace
