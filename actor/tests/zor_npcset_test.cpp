// The actor set: its registration, the 40 Hz pass, lookups, relations, drop rolls and the
// client movement messages.
#include "actor/zor_npcset.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "actor/zor_actorproto.h"
#include "actor/zor_npcpkrelation.h"
#include "assembly/zor_worldmodules.h"
#include "player/zor_playerproto.h"
#include "runtime/zor_time.h"
#include "server/zor_servercore.h"
#include "zor_npcsetworld.h"

namespace {

using namespace npcsettest;

class NpcSetTest : public NpcSetWorld {};

TEST_F(NpcSetTest, RegistersAsTheEighthModuleWithFamiliesThreeToElevenAndDbResultTwo) {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    ASSERT_NE(mgr, nullptr);
    ASSERT_GE(mgr->GetModules().size(), 8u);
    EXPECT_EQ(mgr->GetModules()[7], m_Set);
    for (int f = 0; f < 24; ++f) EXPECT_EQ(mgr->GetFamilyModule(uint8_t(f)) == m_Set, f >= 3 && f <= 11) << f;
    EXPECT_EQ(mgr->GetDbModule(SNpcSet::kDbResultId), m_Set);
    EXPECT_EQ(Eval("NpcSet:IsNpcManaged(5)"), "1");
}

TEST_F(NpcSetTest, FortyHzPassStepsByIdParityAndSurvivesAnActorDestroyedInItsStep) {
    SMap* map = AddMap(1);
    SNpc* even = Spawn(kWolf, map, {100, 100, 0}, 4000);
    SNpc* doomed = Spawn(kWolf, map, {200, 100, 0}, 4002);
    SNpc* odd = Spawn(kWolf, map, {300, 100, 0}, 9001);
    SNpc* last = Spawn(kWolf, map, {400, 100, 0}, 9002);
    ASSERT_TRUE(even && doomed && odd && last);
    const int32_t doomedIndex = doomed->GetIndex();
    doomed->ForceImeDead();  // destroyed by the pass right after its step

    m_Set->TimeTrigger40FPS();  // step 1: odd ids
    EXPECT_EQ(even->GetStepCount(), 0u);
    EXPECT_EQ(odd->GetStepCount(), 1u);
    EXPECT_EQ(m_Set->GetCount(), 4);
    m_Set->TimeTrigger40FPS();  // step 2: even ids, the doomed one among them
    EXPECT_EQ(even->GetStepCount(), 1u);
    EXPECT_EQ(last->GetStepCount(), 1u);  // the actor after the destroyed one still stepped
    EXPECT_EQ(odd->GetStepCount(), 1u);
    EXPECT_EQ(m_Set->GetCount(), 3);
    EXPECT_EQ(m_Set->FindNpcIdxByID(4002), -1);
    EXPECT_FALSE(g_NpcStore.GetNpc(doomedIndex)->IsValid());
    EXPECT_EQ(map->GetZone(0)->GetNpcs().size(), 3u);
}

// The records of one message in a client's packets: a packet that is the message itself, or
// the records of a plain batch (a compressed one fails the test: the fixture keeps batches
// short).
std::vector<std::string> RecordsOf(const std::vector<std::string>& packets, uint8_t kind) {
    std::vector<std::string> out;
    for (const std::string& p : packets) {
        if (p.empty()) continue;
        if (uint8_t(p[0]) != kS2CBatch) {
            if (uint8_t(p[0]) == kind) out.push_back(p);
            continue;
        }
        EXPECT_EQ(uint8_t(p[1]), kS2CBatchPlain);
        for (size_t at = 2; at + 2 <= p.size();) {
            const size_t length = uint8_t(p[at]) | size_t(uint8_t(p[at + 1])) << 8;
            EXPECT_LE(at + 2 + length, p.size()) << "a record runs past its batch";
            const std::string record = p.substr(at + 2, length);
            if (!record.empty() && uint8_t(record[0]) == kind) out.push_back(record);
            at += 2 + length;
        }
    }
    return out;
}

// A running actor's pass sends its run to every player in sight: one whose messages leave
// one by one and one who gathers them in a batch receive the same bytes, each run once.
TEST_F(NpcSetTest, ViewersOfARunReceiveByteIdenticalRecords) {
    SMap* map = AddMap(1);
    SNpc* wolf = Spawn(kWolf, map, {1000, 1000, 0}, 4000);
    ASSERT_NE(wolf, nullptr);
    actortest::ActorWorld::TestPlayer& alone = AddPlayer(map, {1200, 1000, 0});
    actortest::ActorWorld::TestPlayer& batched = AddPlayer(map, {1000, 1300, 0}, 1);
    // A new actor takes a run once its entry act is over, a few passes on.
    int passes = 0;
    while (wolf->GetAction().ForceRun(3000, 1000, npc_run_run, 0) != 1 && passes++ < 80)
        m_Set->TimeTrigger40FPS();
    ASSERT_EQ(wolf->GetAction().GetDoing(), npc_doing_run);
    alone.connection.sent.clear();
    batched.player->GetMessager().FlushNagleBuff();
    batched.connection.sent.clear();
    for (int pass = 0; pass < 4; ++pass) {
        m_Set->TimeTrigger40FPS();
        batched.player->GetMessager().FlushNagleBuff();
    }
    const std::vector<std::string> seen = RecordsOf(alone.connection.sent, kNpcMsgRunShort);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].size(), 12u);
    EXPECT_EQ(RecordsOf(batched.connection.sent, kNpcMsgRunShort), seen);
}

TEST_F(NpcSetTest, LookupsAndCreationFailures) {
    SMap* map = AddMap(1);
    SNpc* a = Spawn(kWolf, map, {100, 100, 0}, 700);
    SNpc* b = Spawn(kWolf, map, {100, 100, 0}, 300);
    SNpc* smith = Spawn(kSmith, map, {100, 100, 0});
    ASSERT_TRUE(a && b && smith);
    EXPECT_EQ(m_Set->FindNpcIdxByID(0), -1);
    EXPECT_EQ(m_Set->FindNpcByID(700), a);
    EXPECT_EQ(m_Set->FindNpcByName("Wolf"), b);  // the first in id order
    EXPECT_EQ(m_Set->FindNpcByTemplateID(kSmith), smith);
    EXPECT_EQ(m_Set->FindNpcBySpawnID(-1), b);
    EXPECT_EQ(m_Set->FindNpcByName("Nobody"), nullptr);
    EXPECT_STREQ(m_Set->GetNpcName(kSmith), "Smith");
    EXPECT_STREQ(m_Set->GetNpcName(999), "");

    // A bad template, a bad map, a position outside the map and an id already there fail
    // without leaving anything behind.
    const int32_t before = m_Set->GetCount();
    EXPECT_EQ(m_Set->Create(0, 1, -1, 0, 0, 0), -1);
    EXPECT_EQ(m_Set->Create(999, 1, -1, 0, 0, 0), -1);
    EXPECT_EQ(Spawn(kWolf, map, {-5, 100, 0}), nullptr);
    EXPECT_EQ(Spawn(kWolf, map, {100, 100, 0}, 700), nullptr);
    EXPECT_EQ(m_Set->Create(kWolf, 1, 42, {1, 1, 0}, 0, 0, 0, 1, nullptr, -1, 0, nullptr, "", 0, 0, -1, -1),
              -1);
    EXPECT_EQ(m_Set->GetCount(), before);
    EXPECT_EQ(map->GetZone(0)->GetNpcs().size(), 3u);
    EXPECT_TRUE(m_Set->ShutdownLoop() || m_Set->GetSaveAllState() == 0);
}

TEST_F(NpcSetTest, PlacementHelpersAndMessagesToOnePlayer) {
    SMap* map = AddMap(5);
    EXPECT_EQ(m_Set->CreateMapNpc(5, kWolf, 3, 900, 900, 0, 7), nullptr);  // no instance 7
    SNpc* wolf = m_Set->CreateMapNpc(5, kWolf, 3, 900, 900, 0);
    ASSERT_NE(wolf, nullptr);
    EXPECT_EQ(wolf->GetMapIdx(), map->GetIndex());
    EXPECT_EQ(wolf->GetLife(), wolf->GetLifeUpLimit(compound_current_idx));  // revived on creation
    SNpc* smith = m_Set->CreateNpcAtPos(wolf, kSmith, 1, 1900, 900, 0);
    ASSERT_NE(smith, nullptr);
    EXPECT_EQ(smith->GetMapIdx(), map->GetIndex());
    char buf[16];
    char* cursor = buf;
    EXPECT_EQ(SNpcSet::FormatStr2Buff("ab", cursor), 3u);
    EXPECT_EQ(SNpcSet::FormatStr2Buff("", cursor), 1u);
    EXPECT_EQ(std::string(buf, size_t(cursor - buf)), std::string("ab\0\0", 4));
    EXPECT_EQ(wolf->GetSpawnDir(), 0);  // no spawn row
    int32_t dir = -1;
    EXPECT_TRUE(SNpcSet::GetDestDir(dir, wolf, smith));
    EXPECT_EQ(dir, 0);  // +x
    EXPECT_FALSE(SNpcSet::GetDestDir(dir, wolf, nullptr));

    TestPlayer& p = AddPlayer(map, {1000, 1000, 0});
    m_Set->SendRemoveNpc(0x01020304, p.player->GetIndex(), 9);
    ASSERT_FALSE(p.connection.sent.empty());
    EXPECT_EQ(p.connection.sent.back(), actortest::Bytes({31, 4, 3, 2, 1, 9}));

    Add(wolf, wolf, statustest::kPoison);
    Add(wolf, wolf, statustest::kHaste);
    const std::string text = m_Set->FormatNpcStatusNum(statustest::kPoison, 1);
    EXPECT_NE(text.find("------Find Npc Status Num, TmpID:3, CurWorldId:"), std::string::npos) << text;
    EXPECT_NE(text.find("NpcName:Wolf StatusNum:1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Smith"), std::string::npos) << text;
}

TEST_F(NpcSetTest, ScriptsTurnAndKillActorsThroughTheSet) {
    SMap* map = AddMap(1);
    SNpc* wolf = Spawn(kWolf, map, {100, 100, 0}, 5000);
    ASSERT_NE(wolf, nullptr);
    ASSERT_TRUE(
        Run("local w = NpcSet:FindNpcByID(5000)\n"
            "w:Turn(70000)\n"
            "w:CombatModLifeV(-1)\n"
            "w:KillSelf()\n"));
    EXPECT_EQ(wolf->GetDir(), 4464u);
    EXPECT_TRUE(wolf->IsDead());
    EXPECT_EQ(Eval("NpcSet:FindNpcByID(1)"), "nil");
}

TEST_F(NpcSetTest, ShutdownWithNothingToSaveIsDoneAtOnce) {
    SMap* map = AddMap(1);
    ASSERT_NE(Spawn(kWolf, map, {100, 100, 0}), nullptr);  // not savable
    m_Set->NotifyShutdown();
    EXPECT_EQ(m_Set->GetSaveAllState(), 2u);
    EXPECT_TRUE(m_Set->ShutdownLoop());
}

TEST_F(NpcSetTest, RelationsOfTheRuleOrder) {
    SMap* town = AddMap(1);
    SMap* field = AddMap(2);
    field->SetMapType(3);
    TestPlayer& p = AddPlayer(town, {100, 100, 0});
    TestPlayer& q = AddPlayer(field, {100, 100, 0});
    TestPlayer& r = AddPlayer(field, {200, 100, 0});
    SNpc* wolf = Make(kWolf);
    SNpc* smith = Make(kSmith);
    Place(wolf, town, {100, 100, 0});
    Place(smith, town, {100, 100, 0});
    const SNpcPKRelationSet* pk = SGetPKRelationSet();
    ASSERT_NE(pk, nullptr);
    const int32_t byTable = pk->GetRelation(p.body->GetPKMode(), SNpcSet::GetPKCond(p.body, wolf));
    struct Case {
        const SNpc* a;
        const SNpc* b;
        int32_t relation;
        const char* why;
    } cases[] = {
        {nullptr, wolf, npc_relation_none, "invalid"},
        {wolf, wolf, npc_relation_self, "same actor"},
        {p.body, smith, npc_relation_dialog, "dialog character"},
        {p.body, q.body, npc_relation_friend, "two gamers, one in a safe area"},
        {p.body, wolf, byTable, "a player and a monster in a safe area: the PK table"},
    };
    for (const Case& c : cases) EXPECT_EQ(SNpcSet::GetRelation(c.a, c.b), c.relation) << c.why;
    q.body->SetCamp(1);
    r.body->SetCamp(2);
    EXPECT_EQ(SNpcSet::GetRelation(q.body, r.body), npc_relation_enemy);
    r.body->SetCamp(1);
    EXPECT_EQ(SNpcSet::GetRelation(q.body, r.body), npc_relation_friend);

    // Condition bits: same actor, team mates, monster victim.
    q.body->SetUnaryAttr(npc_unary_teamid, 9);
    r.body->SetUnaryAttr(npc_unary_teamid, 9);
    EXPECT_EQ(SNpcSet::GetPKCond(q.body, q.body), 7u);
    EXPECT_EQ(SNpcSet::GetPKCond(q.body, r.body), 5u);
    EXPECT_EQ(SNpcSet::GetPKCond(q.body, wolf), 17u);
    EXPECT_EQ(SNpcSet::GetPKCond(nullptr, wolf), 1u);
}

TEST_F(NpcSetTest, DropRollsRepeatUnderAFixedSeed) {
    struct Roll {
        uint32_t money, item, money2;
        int32_t moneyCount, itemCount, money2Count;
        bool operator==(const Roll&) const = default;
    };
    auto roll = [](uint32_t seed) {
        SGetCurServerCore()->RandSeed() = seed;
        std::vector<Roll> rolls;
        for (int i = 0; i < 20; ++i) {
            Roll r{};
            EXPECT_TRUE(SNpcSet::RandomDropRule(kGuard, -1, r.money, r.item, r.money2, r.moneyCount,
                                                r.itemCount, r.money2Count));
            rolls.push_back(r);
        }
        return rolls;
    };
    const std::vector<Roll> first = roll(12345);
    EXPECT_EQ(roll(12345), first);
    bool varied = false;
    for (const Roll& r : first) {
        EXPECT_EQ(r.money, 4u);
        EXPECT_EQ(r.item, 7u);
        EXPECT_EQ(r.money2, 5u);
        EXPECT_EQ(r.itemCount, 2);   // min 2, max 2: exactly 2
        EXPECT_GE(r.moneyCount, 2);  // min 1, max 9: 2..9
        EXPECT_LE(r.moneyCount, 9);
        varied = varied || r.moneyCount != first[0].moneyCount;
    }
    EXPECT_TRUE(varied);
    uint32_t a, b, c;
    int32_t x, y, z;
    EXPECT_FALSE(SNpcSet::RandomDropRule(kSmith, -1, a, b, c, x, y, z));  // no strategy window
    EXPECT_FALSE(SNpcSet::RandomDropRule(999, -1, a, b, c, x, y, z));
}

// ---- client messages

class NpcClientMsgTest : public NpcSetWorld {
protected:
    void SetUp() override {
        NpcSetWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Map = AddMap(1);
        m_Me = &AddPlayer(m_Map, {1000, 1000, 0});
        m_Body = m_Me->body;
    }
    void Send(const std::string& bytes) {
        m_Set->ProcessClientMsg(m_Me->player->GetIndex(), reinterpret_cast<const uint8_t*>(bytes.data()),
                                int32_t(bytes.size()));
    }
    static std::string U16(uint32_t v) { return actortest::Bytes({int(v & 0xFF), int(v >> 8 & 0xFF)}); }
    static std::string I32(int32_t v) {
        const uint32_t u = uint32_t(v);
        return actortest::Bytes({int(u & 0xFF), int(u >> 8 & 0xFF), int(u >> 16 & 0xFF), int(u >> 24)});
    }
    static std::string Dir(uint32_t facing, uint32_t view) {
        return std::string(1, '\x04') + U16(facing) + U16(view);
    }
    static std::string Run(uint32_t dir, int32_t x, int32_t y) {
        return std::string(1, '\x0A') + U16(dir) + I32(x) + I32(y) + std::string(1, '\0');
    }
    // Packets the player received whose first byte is id.
    int Received(char id) {
        int n = 0;
        for (const std::string& p : m_Me->connection.sent) n += !p.empty() && p[0] == id;
        return n;
    }

    SMap* m_Map = nullptr;
    TestPlayer* m_Me = nullptr;
    SNpc* m_Body = nullptr;
};

TEST_F(NpcClientMsgTest, TurningStoresTheViewAndTurnsEvenWhileTheServerSteers) {
    Send(Dir(16384, 777));
    EXPECT_EQ(m_Body->GetDir(), 16384u);
    EXPECT_EQ(m_Body->GetWantedDir(), 16384u);
    EXPECT_EQ(m_Me->player->GetClientDir(), 777u);
    m_Me->player->ChgFlags(1, 1);  // the server steers the body
    Send(Dir(100, 5));
    EXPECT_EQ(m_Body->GetDir(), 100u);
    Send(Run(3000, 1100, 1000));
    EXPECT_EQ(m_Body->GetWantedDir(), 100u);
    EXPECT_EQ(m_Body->GetPosX(), 1000);
}

// A run command starts a run; a reported position then pulls the running body at most three
// run distances toward it.
TEST_F(NpcClientMsgTest, RunsAreCutBackToThreeRunDistances) {
    const int32_t reach = 3 * m_Body->GetRunDist(1, 0);
    ASSERT_GT(reach, 0);
    m_Body->ChkAgreeClientPos({1000 + reach / 2, 1000, 0});
    EXPECT_EQ(m_Body->GetPosX(), 1000) << "a standing body is not pulled";
    Send(Run(0, 1000 + 20 * reach, 1000));
    EXPECT_EQ(m_Body->GetAction().GetDoing(), npc_doing_run);
    EXPECT_EQ(m_Body->GetPosX(), 1000) << "the run itself moves the body step by step";
    m_Body->ChkAgreeClientPos({1000 + reach / 2, 1000, 0});
    EXPECT_EQ(m_Body->GetPosX(), 1000 + reach / 2);  // near: taken as asked
    m_Body->ChkAgreeClientPos({1000 + reach / 2 + 10 * reach, 1000, 0});
    EXPECT_EQ(m_Body->GetPosX(), 1000 + reach / 2 + reach);  // far: one reach towards it
    EXPECT_EQ(m_Body->GetPosY(), 1000);
}

// Client points at the 32-bit end, on a map without geometry: a run towards one and a jump
// reported from one while running stay on the map and within the run steps (the distances
// overflowed and let the body follow the client).
TEST_F(NpcClientMsgTest, ClientPointsFarOffTheMapStayWithinTheRunSteps) {
    const int32_t reach = 3 * m_Body->GetRunDist(1, 0);
    ASSERT_GT(reach, 0);
    const auto from = [this](int32_t x, int32_t y) {
        const int64_t dx = m_Body->GetPosX() - x, dy = m_Body->GetPosY() - y;
        return dx * dx + dy * dy;
    };
    const auto onMap = [this] {
        return m_Body->GetPosX() >= 0 && m_Body->GetPosX() < m_Map->GetWidth() && m_Body->GetPosY() >= 0 &&
               m_Body->GetPosY() < m_Map->GetHeight();
    };
    Send(Run(0, INT32_MAX, INT32_MAX));
    ASSERT_EQ(m_Body->GetAction().GetDoing(), npc_doing_run);
    for (int step = 0; step < 4; ++step) {
        const int32_t x = m_Body->GetPosX(), y = m_Body->GetPosY();
        m_Body->GetAction().Active(50);
        EXPECT_TRUE(onMap()) << "step " << step;
        EXPECT_LE(from(x, y), int64_t(reach) * reach) << "step " << step;
    }
    ASSERT_EQ(m_Body->GetAction().GetDoing(), npc_doing_run);
    const int32_t x = m_Body->GetPosX(), y = m_Body->GetPosY();
    Send(std::string(1, '\x06') + U16(0) + U16(0) + I32(INT32_MAX) + I32(INT32_MAX) + I32(INT32_MAX) +
         std::string(2, '\0'));
    EXPECT_TRUE(onMap());
    EXPECT_LE(from(x, y), int64_t(reach) * reach);
}

TEST_F(NpcClientMsgTest, MalformedMovementIsRefused) {
    const std::string run = Run(0, 1100, 1000);
    const std::string step = std::string(1, '\x0B') + U16(9000);
    struct Case {
        std::string packet;
        const char* why;
    } cases[] = {
        {run.substr(0, 11), "run one byte short"},
        {run + "x", "run one byte long"},
        {Dir(5, 5).substr(0, 4), "turn one byte short"},
        {Run(0, -1, 1000), "run to a negative coordinate"},
        {step + std::string(1, '\x04'), "step direction 4"},
        {std::string(1, '\x02') + "1234", "family below the set's"},
        {"", "empty"},
    };
    for (const Case& c : cases) {
        Send(c.packet);
        EXPECT_EQ(m_Body->GetPosX(), 1000) << c.why;
        EXPECT_EQ(m_Body->GetWantedDir(), 0u) << c.why;
    }
    Send(step + std::string(1, '\x03'));
    EXPECT_EQ(m_Body->GetWantedDir(), 9000u);
}

TEST_F(NpcClientMsgTest, PositionAnswersAtMostOnceEvery300Ms) {
    SNpc* wolf = Spawn(kWolf, m_Map, {1500, 1500, 0});
    ASSERT_NE(wolf, nullptr);
    SWPlayerSyncMgr& sync = m_Me->player->GetSyncMgr();
    // Injected times a long way before the process clock, which the client message reads, so
    // the last of them leaves the next request free.
    const uint32_t at = SGetMilliSecondes() - 100000;
    EXPECT_TRUE(sync.ReqSyncNpcPos(wolf->GetId(), at));
    EXPECT_FALSE(sync.ReqSyncNpcPos(wolf->GetId(), at + 299));
    EXPECT_TRUE(sync.ReqSyncNpcPos(wolf->GetId(), at + 300));
    EXPECT_FALSE(sync.ReqSyncNpcPos(12345, at + 10000));  // not in this world
    EXPECT_EQ(Received('M'), 2);
    const std::string req = std::string(1, '\x05') + I32(int32_t(wolf->GetId()));
    Send(req);
    Send(req);
    EXPECT_EQ(Received('M'), 3);
}

// Families 7, 8 and 9: a jump turn while jumping, a release from a catch, a dodge.
TEST_F(NpcClientMsgTest, JumpTurnsReleasesAndDodges) {
    ASSERT_EQ(g_MathUtility.Init(65535, 65536, 65536), 1);
    SNpcAction& act = m_Body->GetAction();
    SNpc* wolf = Spawn(kWolf, m_Map, {1100, 1000, 0});
    ASSERT_NE(wolf, nullptr);
    m_Body->ForceCatched(wolf, 0, 0);
    Send(std::string(1, '\x08') + "x");  // one byte long
    EXPECT_TRUE(m_Body->IsCatched());
    Send(std::string(1, '\x08'));
    EXPECT_FALSE(m_Body->IsCatched());
    m_Body->GetAction().Active(100);  // released: two steps later the body stands

    Send(std::string(1, '\x07') + U16(0) + U16(0));  // not jumping: nothing to turn
    EXPECT_EQ(act.GetJumpX(), 0);
    m_Body->ForceJump(0, 0, 0, 1, 10, 0);
    ASSERT_TRUE(act.IsActJumping());
    Send(std::string(1, '\x07') + U16(0) + U16(0));  // a jump on the ground turns only in the air
    EXPECT_EQ(act.GetJumpX(), 0);
    Send(std::string(1, '\x09') + U16(12000) + std::string(1, '\x01') + std::string(1, '\x02'));
    EXPECT_EQ(act.GetDoing(), npc_doing_jump) << "no dodge out of a jump";
    act.ForceStand();

    Send(std::string(1, '\x09') + U16(12000) + std::string(1, '\x01'));  // one byte short
    EXPECT_NE(act.GetDoing(), npc_doing_dodge);
    Send(std::string(1, '\x09') + U16(12000) + std::string(1, '\x01') + std::string(1, '\x02'));
    EXPECT_EQ(act.GetDoing(), npc_doing_dodge);
    EXPECT_EQ(act.GetDodgeKind(), 2);
    EXPECT_EQ(m_Body->GetDir(), 12000u);
}

}  // namespace
