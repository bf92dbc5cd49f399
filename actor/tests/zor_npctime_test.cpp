// The actor's periodic steps phased by its id, the life countdown, pets without owners, the
// weapon energy step and the automatic save rule.
#include <gtest/gtest.h>

#include "actor/zor_npc.h"
#include "server/zor_servercore.h"
#include "zor_npcsetworld.h"

namespace {

using namespace npcsettest;

// Gives each test map 1 and a global clock pinned at 100000, so the save rule can be tested
// against exact times. The clock outlives a test, which is why its old value is kept and put back.
class NpcTimeTest : public NpcSetWorld {
protected:
    void SetUp() override {
        NpcSetWorld::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure must
        // be asked for here before the world is used.
        if (HasFatalFailure()) return;
        m_Map = AddMap(1);
        m_Map->SetMapType(3);
        m_SavedTime = g_SysTime.load();
        g_SysTime.store(100000);
    }
    void TearDown() override {
        g_SysTime.store(m_SavedTime);
        NpcSetWorld::TearDown();
    }

    SMap* m_Map = nullptr;
    uint32_t m_SavedTime = 0;
};

// The 3 Hz work (the moved event) and the 1 Hz work (the fight-state count) fall on the step
// counts that match the id modulo 6 and 20.
TEST_F(NpcTimeTest, SlowStepsArePhasedByTheActorsId) {
    // The expected steps are those whose remainder equals that of the id. For 4000 the remainders
    // are 4 modulo 6 and 0 modulo 20, giving 4, 10, 16 and so on, and 20, 40. For 4019 they are 5
    // and 19.
    const struct {
        uint32_t id;
        std::vector<uint32_t> slow3, slow1;
    } cases[] = {
        {4000, {4, 10, 16, 22, 28, 34, 40}, {20, 40}},
        {4001, {5, 11, 17, 23, 29, 35}, {1, 21}},
        {4019, {5, 11, 17, 23, 29, 35}, {19, 39}},
    };
    for (const auto& c : cases) {
        SNpc* npc = Spawn(kWolf, m_Map, {1000, 1000, 0}, c.id);
        ASSERT_NE(npc, nullptr) << c.id;
        npc->SetFightState(1, 0);
        std::vector<uint32_t> slow3, slow1;
        for (uint32_t step = 1; step <= 40; ++step) {
            // The target alternates between x 1001 on odd steps and 1000 on even ones, so every
            // step is a real move and sets the moved mark again. A mark missing after the trigger
            // then shows that the 3 Hz work ran.
            npc->MoveTo({int32_t(1000 + step % 2), 1000, 0}, 0, 1);
            ASSERT_TRUE(npc->IsMoved());
            // Read before the trigger, because a changed count is the only sign here that the 1 Hz
            // work ran.
            const uint32_t counted = npc->GetFightCounter();
            npc->TimeTrigger20FPS();
            ASSERT_EQ(npc->GetStepCount(), step);
            if (!npc->IsMoved()) slow3.push_back(step);
            if (npc->GetFightCounter() != counted) slow1.push_back(step);
        }
        EXPECT_EQ(slow3, c.slow3) << c.id;
        EXPECT_EQ(slow1, c.slow1) << c.id;
        m_Set->Destroy(npc->GetIndex());
    }
}

TEST_F(NpcTimeTest, LifeCountdownsAndPetsWithoutOwners) {
    SNpc* wolf = Spawn(kWolf, m_Map, {1000, 1000, 0});
    ASSERT_NE(wolf, nullptr);
    // Three one-second steps: the wolf outlives the first two and dies at the third, after which
    // its life time reads ~0u.
    wolf->SetLifeTime(3);
    wolf->TimeTrigger1FPS();
    wolf->TimeTrigger1FPS();
    EXPECT_TRUE(wolf->IsAlive());
    wolf->TimeTrigger1FPS();
    FinishDeaths({wolf});
    EXPECT_TRUE(wolf->IsDestroyPending());
    EXPECT_EQ(wolf->GetLifeTime(), ~0u);

    SNpc* master = Spawn(kWolf, m_Map, {1000, 1000, 0});
    ASSERT_NE(master, nullptr);
    // The two pets differ only in the sixth argument: 2 sets the flag bit that ties the pet's life
    // to its master, 0 leaves it clear.
    SNpc* bound = g_NpcStore.GetNpc(master->SummonFollower(kWolf, 5, {1100, 1000, 0}, 0, ~0u, 2, 0, 0, 0));
    SNpc* free = g_NpcStore.GetNpc(master->SummonFollower(kWolf, 5, {1100, 1000, 0}, 0, ~0u, 0, 0, 0, 0));
    ASSERT_TRUE(bound && free);
    bound->TimeTrigger1FPS();
    EXPECT_TRUE(bound->IsAlive()) << "its owner still lives";
    // The master goes first, since a bound pet looks for its owner in its own one-second step.
    m_Set->Destroy(master->GetIndex());
    bound->TimeTrigger1FPS();
    free->TimeTrigger1FPS();
    FinishDeaths({bound, free});
    EXPECT_TRUE(bound->IsDestroyPending());
    EXPECT_FALSE(free->IsDestroyPending()) << "creature flag bit 1 clear";
}

TEST_F(NpcTimeTest, WeaponEnergyRecoversOnlyBelowItsLimit) {
    SNpc* wolf = Spawn(kWolf, m_Map, {1000, 1000, 0});
    ASSERT_NE(wolf, nullptr);
    wolf->SetCompoundAttr(14, compound_base_idx, 1000000);
    wolf->SetWeaponEnergy(5000);
    wolf->TimeTrigger1FPS();
    EXPECT_GT(wolf->GetWeaponEnergy(), 5000);
    wolf->SetWeaponEnergy(ZOR_NPC_WEAPON_ENERGY_LMT);
    wolf->TimeTrigger1FPS();
    EXPECT_EQ(wolf->GetWeaponEnergy(), ZOR_NPC_WEAPON_ENERGY_LMT);
}

TEST_F(NpcTimeTest, TheAutomaticSaveTakesActorsThatNeedSaving) {
    SNpc* guard = Spawn(kGuard, m_Map, {1000, 1000, 0});
    SNpc* wolf = Spawn(kWolf, m_Map, {1000, 1000, 0});
    ASSERT_TRUE(guard && wolf);
    EXPECT_TRUE(guard->IsSavable());
    EXPECT_FALSE(wolf->IsSavable());
    EXPECT_TRUE(guard->IsNeedSave()) << "placed: saved where it stands at its next turn";
    guard->Save();
    EXPECT_FALSE(guard->IsNeedSave()) << "the last save time starts with the save";
    // Exactly 300 after the save at 100000 is not yet enough; the guard is due from 301 on.
    g_SysTime.store(100300);
    EXPECT_FALSE(guard->IsNeedSave());
    g_SysTime.store(100301);
    EXPECT_TRUE(guard->IsNeedSave());
    guard->Save();
    EXPECT_FALSE(guard->IsNeedSave());
    // Forced a moment after a save: the next automatic turn saves it again.
    guard->SetForceSave(true);
    EXPECT_TRUE(guard->IsNeedSave());
    // One turn more than there are actors, so the guard's turn comes wherever the round stands.
    // The clock has not moved since the last save, so only the forced mark can cause this one.
    for (int i = 0; i < m_Set->GetCount() + 1; ++i) m_Set->TimeTrigger5FPS();
    EXPECT_FALSE(guard->IsNeedSave());
}

}  // namespace
