// The actor pool and record: id drawing (also from several threads and across the wrap),
// weak references, creation from a template and its failures.
#include "actor/zor_npcstore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include "actor/tests/zor_actorworld.h"
#include "actor/zor_npctemplateset.h"

namespace {

using actortest::ActorWorld;

class NpcStoreTest : public ActorWorld {};

TEST_F(NpcStoreTest, IdsAdvanceBy5001WhateverTheKind) {
    g_NpcStore.ResetIds();
    uint32_t id = 0;
    std::vector<uint32_t> ids;
    std::vector<std::pair<bool, int32_t>> slots;
    for (bool body : {true, false, true, false}) {
        const int32_t index = g_NpcStore.Require(body, id);
        ASSERT_GE(index, 0);
        ids.push_back(id);
        slots.emplace_back(body, index);
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{4000, 9001, 14002, 19003}));
    for (auto [body, index] : slots) g_NpcStore.Abandon(body, index);
}

TEST_F(NpcStoreTest, IdsDrawnFromEightThreadsAreDistinctAndAdvanceTheCounterAlike) {
    g_NpcStore.ResetIds();
    constexpr int kThreads = 8, kEach = 2000;
    std::vector<std::vector<uint32_t>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&drawn, t] {
            for (int i = 0; i < kEach; ++i) drawn[size_t(t)].push_back(g_NpcStore.DrawId());
        });
    }
    for (std::thread& t : threads) t.join();
    std::set<uint32_t> all;
    for (const auto& d : drawn) all.insert(d.begin(), d.end());
    EXPECT_EQ(all.size(), size_t(kThreads * kEach));
    EXPECT_EQ(all.count(0), 0u);
    // Interleaved requests share out the same counter steps: 5001 each.
    EXPECT_EQ(g_NpcStore.DrawId(), 4000u + 5001u * kThreads * kEach);
}

TEST_F(NpcStoreTest, AfterTheWrapALiveIdIsSkipped) {
    SNpc* live = Make(11);
    ASSERT_NE(live, nullptr);
    // The counter value whose draw yields the live actor's id, marked as gone round once.
    g_NpcStore.ResetIds(int32_t(live->GetId() - 5000), uint64_t{1} << 40);
    const uint32_t next = g_NpcStore.DrawId();
    EXPECT_NE(next, live->GetId());
    EXPECT_EQ(next, live->GetId() + 5001);
    EXPECT_NE(g_NpcStore.DrawId(), 0u);
}

// Past the wrap, threads that create and release actors while others draw read every
// slot's id: none of them draws the id of the actor that stays live on the counter's path.
TEST_F(NpcStoreTest, AfterTheWrapThreadsDrawingAndReleasingSkipALiveId) {
    SNpc* live = Make(11);
    ASSERT_NE(live, nullptr);
    constexpr int kThreads = 4, kEach = 200, kDrawsBefore = 300;
    g_NpcStore.ResetIds(int32_t(live->GetId() - 5000 - 5001u * kDrawsBefore), uint64_t{1} << 40);
    std::vector<std::vector<uint32_t>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&drawn, t] {
            for (int i = 0; i < kEach; ++i) {
                uint32_t id = 0;
                const int32_t index = g_NpcStore.Require(false, id);
                if (index < 0) continue;
                SNpc* npc = g_NpcStore.GetNpc(index);
                npc->Init(index, id);
                drawn[size_t(t)].push_back(npc->GetId());
                npc->Unit();
                g_NpcStore.Abandon(false, index);
            }
        });
    }
    for (std::thread& t : threads) t.join();
    size_t count = 0;
    for (const auto& d : drawn) {
        count += d.size();
        EXPECT_EQ(std::count(d.begin(), d.end(), live->GetId()), 0);
    }
    EXPECT_EQ(count, size_t(kThreads * kEach));
}

TEST_F(NpcStoreTest, WeakReferencesOfAReusedSlotAreInvalid) {
    SMap* map = AddMap(7);
    SMap* other = AddMap(8);
    SNpc* a = Make(11);
    ASSERT_NE(a, nullptr);
    Place(a, map, {100, 100, 0});
    const SNpcValidater ref(a->GetId(), a->GetIndex());
    EXPECT_TRUE(ref.IsValidInMap(map->GetIndex()));
    EXPECT_FALSE(ref.IsValidInMap(other->GetIndex()));
    EXPECT_FALSE(ref.IsValidInMap(-1));
    SNpc* b = Make(11);
    Place(b, map, {200, 100, 0});
    EXPECT_TRUE(ref.IsValidToNpc(b->GetIndex()));
    SNpc* c = Make(11);
    Place(c, other, {200, 100, 0});
    EXPECT_FALSE(ref.IsValidToNpc(c->GetIndex()));
    a->SetDestroyPending();
    EXPECT_FALSE(ref.IsValidInMap(map->GetIndex()));

    const int32_t slot = a->GetIndex();
    Release(slot);
    EXPECT_FALSE(ref.IsValid());
    // The freed slot is handed out again to another actor on the same map.
    SNpc* reused = nullptr;
    for (int i = 0; i < 64 && reused == nullptr; ++i) {
        SNpc* n = Make(11);
        if (n->GetIndex() == slot) reused = n;
    }
    ASSERT_NE(reused, nullptr);
    Place(reused, map, {100, 100, 0});
    EXPECT_FALSE(ref.IsValidInMap(map->GetIndex()));
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(SNpcValidater().IsValid());
    EXPECT_FALSE(SNpcValidater(reused->GetId(), 1 << 30).IsValid());
}

TEST_F(NpcStoreTest, BodiesComeFromTheReserveAndGoBack) {
    const int32_t before = g_NpcStore.GetReserveFree();
    SNpc* body = Make(4, 1);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(g_NpcStore.GetReserveFree(), before - 1);
    EXPECT_EQ(body->GetUnaryAttr(npc_unary_sex), 1);
    EXPECT_EQ(body->GetProfession(), 1);
    EXPECT_EQ(body->GetFigure(0, true), 1u);
    EXPECT_NE(body->GetUnaryAttr(npc_unary_stateflag) & kNpcStateCauseBarrier, 0);
    EXPECT_EQ(body->GetBarrierType(), 1);
    EXPECT_EQ(body->GetSelType(), 1);
    Release(body->GetIndex());
    EXPECT_EQ(g_NpcStore.GetReserveFree(), before);
    uint32_t id = 0;
    std::vector<int32_t> taken;
    for (int32_t i = 0; i < kPlayers; ++i) {
        taken.push_back(g_NpcStore.Require(true, id));
        ASSERT_GE(taken.back(), 0);
    }
    EXPECT_EQ(g_NpcStore.Require(true, id), -1);  // the reserve is exhausted
    // Given back, so that the store's end destructs them.
    for (int32_t index : taken) g_NpcStore.Abandon(true, index);
}

TEST_F(NpcStoreTest, CreationFromATemplate) {
    struct BadCase {
        uint32_t templateId;
        int32_t level;
    };
    const uint32_t pastEnd = uint32_t(SGetNpcTemplateSet()->GetRowNum()) + 1;
    for (const BadCase& c : {BadCase{0, 1}, BadCase{pastEnd, 1}, BadCase{11, 256}}) {
        EXPECT_EQ(Make(c.templateId, c.level), nullptr) << c.templateId << " " << c.level;
    }
    SNpc* wolf = Make(11, 10);
    ASSERT_NE(wolf, nullptr);
    EXPECT_STREQ(wolf->GetName(), "Wolf");
    EXPECT_EQ(wolf->GetType(), npc_type_normal);
    EXPECT_EQ(wolf->GetUnaryAttr(npc_unary_pkmode), 5);
    EXPECT_EQ(wolf->GetUnaryAttr(npc_unary_figureres), 2);
    EXPECT_EQ(wolf->GetDropId(), 1u);
    EXPECT_EQ(wolf->GetCompoundAttr(2, compound_append_idx), 250);
    EXPECT_EQ(wolf->GetCompoundAttr(2, compound_current_idx), 350);  // base 100 + run speed
    EXPECT_EQ(wolf->GetCompoundAttr(4, compound_base_idx), 100);
    // Life circle of slot 0: 10 * (level + 5) + 100 at level 10.
    EXPECT_EQ(wolf->GetCompoundAttr(0, compound_base_idx), 250);
    EXPECT_EQ(wolf->GetStoredLife(), 250);
    EXPECT_EQ(wolf->GetStrength(), 80);
    EXPECT_EQ(wolf->GetStrengthRecovery(), 2);
    EXPECT_TRUE(wolf->IsCate(3));
    EXPECT_FALSE(wolf->IsCate(4));
    EXPECT_EQ(wolf->GetRPFlag(), 14);  // the figure row's flag
    EXPECT_EQ(wolf->GetCollideR(), 60);
    EXPECT_EQ(wolf->GetSelType(), 3);
    EXPECT_FALSE(wolf->IsResChging());
    // Two actors of a template without fixed UUID get fresh ones; the smith's is shared.
    SNpc* wolf2 = Make(11, 10);
    EXPECT_STRNE(wolf->GetUUIDStr(), wolf2->GetUUIDStr());
    SNpc* smith = Make(12, 1);
    SNpc* smith2 = Make(12, 1);
    EXPECT_STREQ(smith->GetUUIDStr(), "fixed-smith-uuid");
    EXPECT_EQ(smith->GetUUIDCrc(), smith2->GetUUIDCrc());
    EXPECT_NE(smith->GetUnaryAttr(npc_unary_stateflag) & kNpcStateNoAttack, 0);
    EXPECT_NE(smith->GetUnaryAttr(npc_unary_stateflag) & kNpcStateCauseBarrier, 0);
    EXPECT_EQ(smith->GetDiaId(), 5);
    EXPECT_TRUE(smith->ChkFunctionType(64));
    // Level 0 skips the level attributes but loads the base attributes of the difficulty.
    SNpc* zero = Make(11, 0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->GetCompoundAttr(0, compound_base_idx), 100);  // the Init default
    EXPECT_EQ(zero->GetCompoundAttr(15, compound_base_idx), 5);   // (1 * 0 + 5) * 100 / 100
    // Difficulty 0 reads slot 1: strength 90.
    EXPECT_EQ(Make(11, 10, 0)->GetStrength(), 90);
}

}  // namespace
