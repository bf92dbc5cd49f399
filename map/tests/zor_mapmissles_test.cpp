// Missiles a map spreads around a point and makes vanish: their spread indexes and template in
// the creation flags, bounded counts and radii, and the range, template and launcher filters.
#include <gtest/gtest.h>

#include <set>

#include "actor/tests/zor_actorworld.h"
#include "map/zor_map.h"
#include "skill/zor_missleset.h"
#include "zor_navtestenv.h"

namespace {

constexpr uint32_t kArrow = 1;   // flies (style 1) 128 above its point
constexpr uint32_t kRipple = 2;  // on the ground, height 0

class MapMisslesTest : public actortest::ActorWorld {
protected:
    void SetUp() override {
        SNavTestMath();
        ActorWorld::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so this check keeps
        // AddMap and Make from running on a half-built world.
        if (HasFatalFailure()) return;
        m_Map = AddMap(1);
        m_Wolf = Make(11);
        m_Set = SGetMissleSet();
        ASSERT_NE(m_Set, nullptr);
    }
    void TearDown() override {
        // TearDown runs even when SetUp stopped early, and m_Set is then still null. The missles
        // are released while the world they belong to still stands.
        if (m_Set != nullptr) m_Set->Unit();
        ActorWorld::TearDown();
    }
    // Asks the set afresh on each call, so a count taken after a spread or a fade shows its
    // effect.
    std::vector<const SMissle*> Missles() const {
        std::vector<const SMissle*> out;
        for (int32_t index : m_Set->GetMapMissles(m_Map->GetIndex())) out.push_back(m_Set->GetMissle(index));
        return out;
    }

    SMap* m_Map = nullptr;
    SNpc* m_Wolf = nullptr;
    SMissleSet* m_Set = nullptr;
};

TEST_F(MapMisslesTest, ASpreadCarriesItsIndexesAndWaitsLaunched) {
    m_Map->CreateMissleAround({5000, 5000, 0}, kArrow, 3, 0, nullptr, m_Wolf, 10);
    const std::vector<const SMissle*> made = Missles();
    ASSERT_EQ(made.size(), 3u);
    std::set<uint32_t> spreads;
    for (const SMissle* m : made) {
        // Bits 5 to 10 hold the spread index and bits 11 to 15 the template. Index 2 of template 1
        // contributes 64 + 2048 = 2112: 2112 >> 5 is 66, & 63 gives 2, and 2112 >> 11 gives 1.
        spreads.insert(m->GetMissleId() >> 5 & 63);
        EXPECT_EQ(m->GetMissleId() >> 11 & 31, kArrow);
        EXPECT_EQ(m->GetPos().x, 5000);
        // The last argument, 10, counts twice: in the height, 0 + 10 + 128 = 138, and as the mode
        // value.
        EXPECT_EQ(m->GetPos().z, 138) << "z added, then the template's height";
        EXPECT_EQ(m->GetModeVal(), 10);
        EXPECT_TRUE(m->IsWaiting());
        EXPECT_EQ(m->GetLauncher(), m_Wolf->GetIndex());
        EXPECT_EQ(m->GetSpawnIndex(), -1);
    }
    EXPECT_EQ(spreads, (std::set<uint32_t>{0, 1, 2}));
    m_Map->CreateMissleAround({5000, 5000, 0}, kRipple, 20, 200, nullptr, nullptr, 0);
    // The three arrows are still listed and pass too, as radius 0 left them on the point.
    for (const SMissle* m : Missles()) {
        EXPECT_LT(std::abs(m->GetPos().x - 5000), 200);
        EXPECT_LT(std::abs(m->GetPos().y - 5000), 200);
    }
    m_Map->CreateMissleArroundPos(1, kArrow, 1, 0);
    // 3 arrows, 20 ripples and this one make 24; back() relies on the set listing the newest last.
    EXPECT_EQ(Missles().size(), 24u);
    EXPECT_EQ(Missles().back()->GetPos().x, 6000) << "at the gate, revive row 1";
}

TEST_F(MapMisslesTest, BadCountsRadiiTemplatesAndRowsSpreadNothing) {
    // Each row spoils one argument and keeps the others valid, so nothing else can explain an
    // empty map.
    const struct {
        const char* what;
        uint32_t tmpl;
        int32_t count, radius;
    } cases[] = {
        {"negative count", kArrow, -1, 0}, {"negative radius", kArrow, 2, -5}, {"no template", 99, 2, 0}};
    for (const auto& c : cases)
        m_Map->CreateMissleAround({5000, 5000, 0}, c.tmpl, c.count, c.radius, nullptr, nullptr, 0);
    m_Map->CreateMissleArroundPos(0, kArrow, 1, 0);
    m_Map->CreateMissleArroundPos(99, kArrow, 1, 0);
    EXPECT_TRUE(Missles().empty());
}

TEST_F(MapMisslesTest, FadingFiltersByRangeTemplateAndLauncher) {
    m_Map->CreateMissleAround({5000, 5000, 0}, kArrow, 2, 0, nullptr, m_Wolf, 0);    // 128 above the point
    m_Map->CreateMissleAround({5000, 5000, 0}, kRipple, 2, 0, nullptr, nullptr, 0);  // on the point
    m_Map->CreateMissleAround({9000, 5000, 0}, kRipple, 1, 0, nullptr, nullptr, 0);
    // Template 0 matches any. The two ripples on the point are in range, but mode 1 spares them
    // because the wolf did not launch them.
    m_Map->FadeMissleAround({5000, 5000, 0}, 0, 100, 1, m_Wolf);
    EXPECT_EQ(Missles().size(), 5u) << "the wolf's are 128 away";
    // The range is inclusive and counts height: 128 reaches the arrows, leaving 5 - 2 = 3.
    m_Map->FadeMissleAround({5000, 5000, 0}, 0, 128, 1, m_Wolf);
    EXPECT_EQ(Missles().size(), 3u) << "mode 1: only the wolf's";
    // The far ripple, 4000 away, is within range, so only the template filter spares it.
    m_Map->FadeMissleAround({5000, 5000, 0}, kArrow, 5000, 0, nullptr);
    EXPECT_EQ(Missles().size(), 3u) << "no arrows left";
    m_Map->FadeMissleAround({5000, 5000, 0}, 0, -1, 0, nullptr);
    EXPECT_EQ(Missles().size(), 3u) << "a negative range";
    // Both ripples on the point go; the one 4000 away stays.
    m_Map->FadeMissleAround({5000, 5000, 0}, 0, 10, 1, nullptr);
    EXPECT_EQ(Missles().size(), 1u) << "without an actor the mode is ignored";
    m_Map->CreateMissleAround({5000, 5000, 0}, kArrow, 1, 0, nullptr, m_Wolf, 0);
    // Mode 1 takes just the wolf's new arrow, mode 0 below the rest.
    m_Map->FadeAllMissle(1);
    EXPECT_EQ(Missles().size(), 1u) << "the unlaunched one stays";
    m_Map->FadeAllMissle(0);
    EXPECT_TRUE(Missles().empty());
}

}  // namespace
