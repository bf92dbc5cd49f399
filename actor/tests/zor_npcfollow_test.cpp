// Owners, followers, the pet, binders and the dialog hooks of the NPC scripts.
#include <gtest/gtest.h>

#include "actor/zor_npc.h"
#include "zor_npcsetworld.h"

namespace {

using namespace npcsettest;

enum : uint32_t {
    kSummoner = 17,  // a monster that keeps at most two managed followers
    kTalker = 18,    // a dialog character whose dialog ends the player's fight state
};

// The actor-set world with two more template rows, copied from the wolf and the smith.
class NpcFollowTest : public NpcSetWorld {
protected:
    NpcFollowTest() {
        const std::string path = "./settings/npc/npctemplate.txt";
        const std::string text = zortest::ReadFile(path);
        auto line = [&](uint32_t id) {
            size_t at = 0;
            for (uint32_t i = 0; i < id + 1; ++i) at = text.find("\r\n", at) + 2;
            return Cells(text.substr(at, text.find("\r\n", at) - at));
        };
        auto row = [](std::vector<std::string> cells, uint32_t id, int col, const char* value) {
            cells[kNpcTaId] = std::to_string(id);
            cells[size_t(col)] = value;
            std::string out;
            for (size_t c = 0; c < cells.size(); ++c) out += (c == 0 ? "" : "\t") + cells[c];
            return out + "\r\n";
        };
        const std::vector<std::string> wolf = line(kWolf);
        const std::vector<std::string> smith = line(kSmith);
        EXPECT_TRUE(zortest::PutIdRow(path, kSummoner, row(wolf, kSummoner, kNpcTaSummonCount, "2")));
        EXPECT_TRUE(zortest::PutIdRow(path, kTalker, row(smith, kTalker, kNpcTaDlgStyle, "16")));
    }
    void SetUp() override {
        NpcSetWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Map = AddMap(1);
        m_Map->SetMapType(3);
        m_Boss = Spawn(kSummoner, m_Map, {1000, 1000, 0});
        ASSERT_NE(m_Boss, nullptr);
    }
    int32_t Summon(uint32_t followerId = 0) {
        return m_Boss->SummonFollower(kWolf, 5, {1100, 1000, 0}, 1, ~0u, 0, followerId, 0, 0);
    }
    static std::vector<std::string> Cells(const std::string& line) {
        std::vector<std::string> cells;
        size_t at = 0;
        for (size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
            cells.push_back(line.substr(at, tab - at));
        cells.push_back(line.substr(at));
        return cells;
    }

    SMap* m_Map = nullptr;
    SNpc* m_Boss = nullptr;
};

TEST_F(NpcFollowTest, TheOldestFollowerMakesRoomAndIdsStartAbove3000) {
    SNpc* first = g_NpcStore.GetNpc(Summon());
    SNpc* second = g_NpcStore.GetNpc(Summon());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(m_Boss->FindFollower(3001), first);
    EXPECT_EQ(m_Boss->FindFollower(3002), second);
    EXPECT_EQ(first->GetType(), npc_type_creature);
    EXPECT_EQ(first->GetOwner(), m_Boss);
    // The one with the most steps is the oldest, whatever its id.
    for (int i = 0; i < 3; ++i) second->CountStep();
    first->CountStep();
    SNpc* third = g_NpcStore.GetNpc(Summon());
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(second->IsDestroyPending());
    EXPECT_FALSE(first->IsDestroyPending());
    EXPECT_EQ(m_Boss->FindFollower(3002), nullptr);
    EXPECT_EQ(m_Boss->FindFollower(3003), third);
    EXPECT_EQ(m_Boss->GetFollowerCount(), 2);

    // A released follower frees its place on the way; a follower id in use is taken over
    // and the old follower lives on untracked.
    m_Set->Destroy(third->GetIndex());
    SNpc* again = g_NpcStore.GetNpc(Summon(3001));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(m_Boss->FindFollower(3001), again);
    EXPECT_TRUE(first->IsValid() && !first->IsDestroyPending());
    SNpc* last = g_NpcStore.GetNpc(Summon());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(m_Boss->FindFollower(3004), last);

    // The cursor walks the valid ones in id order and stops at the end.
    m_Boss->RestartFollower();
    EXPECT_EQ(m_Boss->NextFollower(), again);
    EXPECT_EQ(m_Boss->NextFollower(), last);
    EXPECT_EQ(m_Boss->NextFollower(), nullptr);
    EXPECT_EQ(m_Boss->NextFollower(), nullptr);

    m_Set->Destroy(last->GetIndex());
    m_Boss->ChkFollowers();
    EXPECT_EQ(m_Boss->GetFollowerCount(), 1);
    m_Boss->DissmissAllFollower();
    EXPECT_EQ(m_Boss->GetFollowerCount(), 0);
    FinishDeaths({again});
    EXPECT_TRUE(again->IsDestroyPending());

    // A summoner that goes takes its followers with it.
    SNpc* kept = g_NpcStore.GetNpc(Summon());
    ASSERT_NE(kept, nullptr);
    m_Set->Destroy(m_Boss->GetIndex());
    FinishDeaths({kept});
    EXPECT_TRUE(kept->IsDestroyPending());
    EXPECT_TRUE(again->IsDestroyPending());
}

TEST_F(NpcFollowTest, FollowerIdsWrapTo3000) {
    const struct {
        uint32_t counter, next;
    } cases[] = {{3000, 3001}, {2999, 3000}, {0, 3000}, {4294967294u, 4294967295u}, {4294967295u, 3000}};
    for (const auto& c : cases) EXPECT_EQ(SNpc::NextFollowerID(c.counter), c.next) << c.counter;
    EXPECT_EQ(m_Boss->GenFollowerID(), 3001u);
}

TEST_F(NpcFollowTest, SummoningRefusalsAndTheScriptForm) {
    ASSERT_EQ(g_MathUtility.Init(65535, 65536, 65536), 1);
    EXPECT_EQ(m_Boss->SummonFollower(kWolf, 5, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0), nullptr) << "no life";
    const int32_t count = m_Set->GetCount();
    // Facing a quarter turn, an offset of 200 ahead lands 200 further along y.
    m_Boss->Turn(16384, 0, 1, 1, 0);
    SNpc* pet = m_Boss->SummonFollower(kWolf, 5, 200, 0, 0, 0, 0, 30, 1, 1, 0, 0, 100, 0);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(m_Set->GetCount(), count + 1);
    EXPECT_NEAR(pet->GetPosX(), 1000, 1);
    EXPECT_NEAR(pet->GetPosY(), 1200, 1);
    EXPECT_EQ(pet->GetDir(), 16484u);
    EXPECT_EQ(pet->GetCreatureFlags(), 3u);
    EXPECT_EQ(pet->GetLifeTime(), 30u);
    EXPECT_EQ(m_Boss->GetFollowerCount(), 0) << "not managed";
    m_Boss->SetPos({1000, 1000, -1});
    EXPECT_EQ(Summon(), -1) << "a summoner below the ground";
    m_Boss->SetPos({1000, 1000, 0});
    m_Boss->SetCreature(pet->GetIndex());
    EXPECT_EQ(Summon(), -1) << "a managed summon while the pet lives";
    m_Boss->DismissCreature();
    FinishDeaths({pet});
    EXPECT_TRUE(pet->IsDestroyPending());
    EXPECT_NE(Summon(), -1);
}

TEST_F(NpcFollowTest, OwnersAndBinders) {
    SNpc* wolf = Spawn(kWolf, m_Map, {1200, 1000, 0});
    SNpc* other = Spawn(kWolf, m_Map, {1300, 1000, 0});
    ASSERT_TRUE(wolf && other);
    EXPECT_TRUE(wolf->SetOwner(m_Boss));
    EXPECT_FALSE(wolf->SetOwner(other)) << "the owner is still valid";
    wolf->RmvOwner();
    EXPECT_TRUE(wolf->SetOwner(other));
    EXPECT_EQ(wolf->GetOwner(), other);
    EXPECT_FALSE(wolf->SetOwner(static_cast<SNpc*>(nullptr)));

    wolf->RefreshBinder(m_Boss->GetIndex());
    EXPECT_EQ(wolf->GetBinder(), m_Boss->GetIndex());
    EXPECT_TRUE(m_Boss->FindBinded(0, wolf->GetId()));
    EXPECT_FALSE(m_Boss->IsDoSpecial(151)) << "the carrying motion needs the figure's act";
    wolf->RefreshBinder(m_Boss->GetIndex());  // already the binder
    EXPECT_EQ(m_Boss->GetBindCount(), 1);
    wolf->RefreshBinder(-1);  // only unbinds
    EXPECT_EQ(wolf->GetBinder(), -1);
    EXPECT_EQ(m_Boss->GetBindCount(), 0);
    wolf->RefreshBinder(other->GetIndex());
    m_Set->Destroy(other->GetIndex());
    EXPECT_EQ(wolf->GetBinder(), -1) << "a released binder reads as none";
}

// A carried actor turns with its binder: its offset from the binder is rotated by each turn's
// change of direction, whichever way the turn goes.
TEST_F(NpcFollowTest, CarriedActorsTurnWithTheirBinder) {
    SNpc* wolf = Spawn(kWolf, m_Map, {1200, 1000, 0});
    ASSERT_TRUE(wolf);
    m_Boss->Turn(0, 0, 1, 1);
    wolf->RefreshBinder(m_Boss->GetIndex());
    struct Case {
        int32_t dir;
        int32_t x, y;  // where the carried wolf ends up
    };
    // Quarter turns: +y is direction 16384; the last turn goes back through 0.
    for (const Case& c : {Case{16384, 1000, 1200}, Case{32768, 800, 1000}, Case{49152, 1000, 800},
                          Case{0, 1200, 1000}}) {
        m_Boss->Turn(c.dir, 0, 1, 1);
        ASSERT_EQ(int32_t(m_Boss->GetDir()), c.dir);
        EXPECT_NEAR(wolf->GetPos().x, c.x, 3) << c.dir;
        EXPECT_NEAR(wolf->GetPos().y, c.y, 3) << c.dir;
    }
    EXPECT_EQ(m_Boss->GetPos().x, 1000) << "the binder turns in place";
}

// A carried actor follows its binder's moves by the same offset; one that has left the binder
// (bound elsewhere or gone) no longer moves and its record is dropped on the next move.
TEST_F(NpcFollowTest, CarriedActorsMoveWithTheirBinder) {
    SNpc* wolf = Spawn(kWolf, m_Map, {1200, 1000, 0});
    SNpc* other = Spawn(kWolf, m_Map, {1300, 1200, 0});
    ASSERT_TRUE(wolf && other);
    wolf->RefreshBinder(m_Boss->GetIndex());
    other->RefreshBinder(m_Boss->GetIndex());
    ASSERT_EQ(m_Boss->GetBindCount(), 2);
    m_Boss->MoveTo({1100, 1050, 0}, 1, 1);
    EXPECT_EQ(wolf->GetPos().x, 1300);
    EXPECT_EQ(wolf->GetPos().y, 1050);
    EXPECT_EQ(other->GetPos().x, 1400);
    EXPECT_EQ(other->GetPos().y, 1250);
    m_Boss->MoveTo({1100, 1050, 0}, 1, 1);  // no change of place moves nobody
    EXPECT_EQ(wolf->GetPos().x, 1300);

    m_Set->Destroy(other->GetIndex());
    m_Boss->MoveTo({1000, 1050, 0}, 1, 1);
    EXPECT_EQ(wolf->GetPos().x, 1200);
    EXPECT_EQ(m_Boss->GetBindCount(), 1) << "the gone actor's record is dropped";
    m_Boss->MoveTo({1000, 1000, 0}, 1, 0);  // a move without notice carries nobody
    EXPECT_EQ(wolf->GetPos().y, 1050);
}

TEST_F(NpcFollowTest, DialogHooksDecideAndAnswer) {
    TestPlayer& p = AddPlayer(m_Map, {1000, 1500, 0});
    SNpc* talker = Spawn(kTalker, m_Map, {1000, 1600, 0});
    SNpc* wolf = Spawn(kWolf, m_Map, {1000, 1550, 0});
    ASSERT_TRUE(talker && wolf);
    const int32_t me = p.player->GetIndex();
    ASSERT_TRUE(
        Run("Allow = 1 Talks = {} "
            "function NpcEnv.DefDialgChk(npc, player) Asked = npc:GetID() .. '/' .. player:GetIndex() "
            "return Allow end "
            "function NpcEnv.DefDialgFunc(npc, player) Talks[#Talks + 1] = npc:GetID() end"));
    EXPECT_TRUE(talker->ChkDialog(me));
    EXPECT_EQ(Eval("Asked"), std::to_string(talker->GetId()) + "/" + std::to_string(me));
    ASSERT_TRUE(Run("Allow = 0"));
    EXPECT_FALSE(talker->ChkDialog(me));
    ASSERT_TRUE(Run("Allow = 1"));
    EXPECT_FALSE(wolf->ChkDialog(me)) << "not a dialog character";
    EXPECT_FALSE(talker->ChkDialog(me + 1)) << "no such player";
    p.body->MoveTo({1000, 1600 + talker->GetDiaRadius() + 301, 0}, 0, 0);
    EXPECT_FALSE(talker->ChkDialog(me)) << "too far";
    p.body->MoveTo({1000, 1500, 0}, 0, 0);
    ASSERT_TRUE(Run("NpcEnv.DefDialgChk = nil"));
    EXPECT_FALSE(talker->ChkDialog(me)) << "the check fails without its function";

    // The dialog ends the body's fight state (style bit 4) and runs the answer.
    p.body->SetFightState(1, 1);
    talker->Dialog(me);
    EXPECT_FALSE(p.body->IsFightState());
    EXPECT_EQ(Eval("#Talks"), "1");
    EXPECT_EQ(Eval("Talks[1]"), std::to_string(talker->GetId()));
    // NpcSet:DialogToNpc finds the first actor of the template.
    ASSERT_TRUE(Run("NpcSet:DialogToNpc(nil, 17)"));
    EXPECT_EQ(Eval("#Talks"), "1");
    m_Set->DialogToNpc(p.player.get(), kTalker);
    EXPECT_EQ(Eval("#Talks"), "2");
}

}  // namespace
