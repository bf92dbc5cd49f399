// The threat list on its own: adding with saturation, the most-threat, rank and random
// queries erasing what is no longer live, decay each second and aging on crowded lists.
#include "npc/zor_npcthreat.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "npc/tests/zor_npcthreatworld.h"

namespace {

using threattest::NpcThreatWorld;

class NpcThreatTest : public NpcThreatWorld {
protected:
    void SetUp() override {
        NpcThreatWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Owner = Wolf({1000, 1000, 0});
        for (int i = 0; i < 3; ++i) m_Foes.push_back(Wolf({1200 + 100 * i, 1000, 0}));
        m_List.Init(25, 360);
    }
    int Threat(const SNpc* npc) { return m_List.GetNpcThreat(m_Owner->GetIndex(), npc->GetIndex()); }
    int Owner() const { return m_Owner->GetIndex(); }

    SNpc* m_Owner = nullptr;
    std::vector<SNpc*> m_Foes;
    SNpcThreat m_List;
};

TEST_F(NpcThreatTest, ContributionsSaturateAndNeverGoBelowZero) {
    const struct {
        const char* name;
        std::vector<int> amounts;
        int threat;
    } cases[] = {
        {"a new entry takes the amount", {40}, 40},
        {"adds sum", {40, 25}, 65},
        {"a negative contribution makes a new entry of 0", {-5}, 0},
        {"and lowers an existing one", {100, -30}, 70},
        {"but not below 0, keeping the entry", {10, -30}, 0},
        {"the sum saturates", {2147483000, 1000}, 2147483647},
        {"and stays saturated", {2147483647, 2147483647}, 2147483647},
    };
    for (const auto& c : cases) {
        m_List.ClearAll();
        for (int amount : c.amounts) m_List.Contribute(m_Foes[0]->GetIndex(), amount);
        EXPECT_EQ(Threat(m_Foes[0]), c.threat) << c.name;
        EXPECT_EQ(m_List.GetCount(), 1u) << c.name;
    }
    // The total wraps as an unsigned 32-bit sum.
    m_List.Contribute(m_Foes[1]->GetIndex(), 2147483647);
    EXPECT_EQ(m_List.GetThreatTotal(0), 4294967294u);
    // Invalid actors are neither added nor answered.
    m_List.Contribute(-1, 10);
    m_List.Contribute(100000, 10);
    EXPECT_EQ(m_List.GetCount(), 2u);
    EXPECT_EQ(m_List.GetNpcThreat(Owner(), -1), -1);
    EXPECT_EQ(Threat(m_Foes[2]), -1) << "no entry";
    m_List.ClearNpcThreat(m_Foes[0]->GetIndex());
    EXPECT_EQ(Threat(m_Foes[0]), -1);
}

TEST_F(NpcThreatTest, MostThreatPrefersTheHigherIdOnEqualThreatAndErasesTheDead) {
    SNpc* low = m_Foes[0]->GetId() < m_Foes[1]->GetId() ? m_Foes[0] : m_Foes[1];
    SNpc* high = low == m_Foes[0] ? m_Foes[1] : m_Foes[0];
    const struct {
        int low, high;
        SNpc* most;
    } cases[] = {{50, 40, low}, {40, 50, high}, {50, 50, high}};
    for (const auto& c : cases) {
        m_List.ClearAll();
        m_List.Contribute(low->GetIndex(), c.low);
        m_List.Contribute(high->GetIndex(), c.high);
        EXPECT_EQ(m_List.FindThreatestToNpc(Owner()), c.most) << c.low << " " << c.high;
    }
    // A dead attacker stays until a query meets it.
    high->ChgGhostState(1);
    EXPECT_EQ(m_List.GetCount(), 2u);
    EXPECT_EQ(m_List.FindThreatestToNpc(Owner()), low);
    EXPECT_EQ(m_List.GetCount(), 1u);
    low->ChgGhostState(1);
    EXPECT_EQ(m_List.FindThreatestToNpc(Owner()), nullptr);
    EXPECT_EQ(m_List.GetCount(), 0u);
}

TEST_F(NpcThreatTest, RanksCountFromTheGreatestThreat) {
    const int threats[] = {30, 10, 20};
    for (int i = 0; i < 3; ++i) m_List.Contribute(m_Foes[size_t(i)]->GetIndex(), threats[i]);
    const struct {
        int rank;
        SNpc* npc;
    } cases[] = {{0, m_Foes[0]}, {1, m_Foes[2]}, {2, m_Foes[1]}, {3, nullptr}, {-1, nullptr}};
    for (const auto& c : cases) EXPECT_EQ(m_List.FindThreatNpcRank(Owner(), c.rank), c.npc) << c.rank;
    // Rank 3 of 3 answers without walking the list: the dead entry stays.
    m_Foes[1]->ChgGhostState(1);
    EXPECT_EQ(m_List.FindThreatNpcRank(Owner(), 3), nullptr);
    EXPECT_EQ(m_List.GetCount(), 3u);
    // A lower rank walks it: the dead one goes and fewer live entries than the rank remain.
    EXPECT_EQ(m_List.FindThreatNpcRank(Owner(), 2), nullptr);
    EXPECT_EQ(m_List.GetCount(), 2u);
    EXPECT_EQ(m_List.FindThreatNpcRank(Owner(), 1), m_Foes[2]);
}

TEST_F(NpcThreatTest, RandomPicksALiveEntryOrNothing) {
    EXPECT_EQ(m_List.FindThreatNpcRand(Owner()), nullptr);
    for (SNpc* foe : m_Foes) m_List.Contribute(foe->GetIndex(), 5);
    m_Foes[0]->ChgGhostState(1);
    std::map<SNpc*, int> seen;
    for (int i = 0; i < 60; ++i) ++seen[m_List.FindThreatNpcRand(Owner())];
    EXPECT_EQ(seen.count(m_Foes[0]), 0u);
    EXPECT_EQ(seen.count(nullptr), 0u);
    EXPECT_EQ(seen.size(), 2u) << "both live entries come up";
}

TEST_F(NpcThreatTest, EntriesOffTheOwnersMapAreNotLive) {
    SMap* other = AddMap(2);
    for (SNpc* foe : m_Foes) m_List.Contribute(foe->GetIndex(), 5);
    m_Map->RemoveNpc(m_Foes[0]->GetIndex(), m_Foes[0]->GetZoneIdx());
    Place(m_Foes[0], other, {500, 500, 0});
    EXPECT_EQ(Threat(m_Foes[0]), -1);
    m_Foes[1]->ChgGhostState(1);
    m_List.CleanUpInMap(m_Map->GetIndex());
    EXPECT_EQ(m_List.GetCount(), 1u);
    EXPECT_EQ(Threat(m_Foes[2]), 5);
    m_Map->RemoveNpc(m_Foes[2]->GetIndex(), m_Foes[2]->GetZoneIdx());
    Place(m_Foes[2], other, {600, 500, 0});
    m_List.CleanUpToNpc(Owner());
    EXPECT_EQ(m_List.GetCount(), 0u);
    other->RemoveNpc(m_Foes[0]->GetIndex(), m_Foes[0]->GetZoneIdx());
    other->RemoveNpc(m_Foes[2]->GetIndex(), m_Foes[2]->GetZoneIdx());
}

TEST_F(NpcThreatTest, DecayLowersEveryEntryEachSecondAndErasesAtZero) {
    m_List.Contribute(m_Foes[0]->GetIndex(), 25);
    m_List.Contribute(m_Foes[1]->GetIndex(), 10);
    m_List.TimeTrigger1FPS();
    EXPECT_EQ(Threat(m_Foes[0]), 25) << "no decay set";
    m_List.SetDecay(10);
    const struct { int first, second; } seconds[] = {{15, -1}, {5, -1}, {-1, -1}};
    for (const auto& s : seconds) {
        m_List.TimeTrigger1FPS();
        EXPECT_EQ(Threat(m_Foes[0]), s.first);
        EXPECT_EQ(Threat(m_Foes[1]), s.second) << "10 - 10 is 0: erased";
    }
    EXPECT_EQ(m_List.GetCount(), 0u);
}

// 25 entries made at age 0 never age out; a 26th makes every entry older than 360 aging
// steps go at the next step whose counter is not a multiple of 3.
TEST_F(NpcThreatTest, ACrowdedListForgetsIdleEntriesAtTheNextAgingStep) {
    std::vector<SNpc*> crowd;
    for (int i = 0; i < 25; ++i) crowd.push_back(Wolf({2000 + 40 * i, 2000, 0}));
    const struct {
        const char* name;
        int age;    // aging steps before the 26th entry comes
        int steps;  // steps after it until the old entries go, 0 = they stay
    } cases[] = {
        {"at 361 the next step, 362, ages", 361, 1},
        {"363 is a multiple of 3: 364 ages", 362, 2},
        {"within the idle limit nothing goes", 300, 0},
    };
    for (const auto& c : cases) {
        m_List.Init(25, 360);
        for (SNpc* npc : crowd) m_List.Contribute(npc->GetIndex(), 1);
        for (int i = 0; i < c.age; ++i) m_List.Active();
        EXPECT_EQ(m_List.GetCount(), 25u) << c.name << ": 25 entries never age";
        m_List.Contribute(crowd[3]->GetIndex(), 1);  // a fresh stamp keeps this one
        m_List.Contribute(m_Foes[0]->GetIndex(), 1);
        for (int i = 1; i <= 3; ++i) {
            m_List.Active();
            const bool gone = c.steps != 0 && i >= c.steps;
            EXPECT_EQ(m_List.GetCount(), gone ? 2u : 26u) << c.name << ", step " << i;
        }
    }
}

}  // namespace
