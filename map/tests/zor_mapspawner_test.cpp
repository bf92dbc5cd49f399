// The spawner of a map over a spawn table written for template 3: refills after the revive
// delay, spawned levels and difficulty bounds, rows that spawn once, group commands and caps,
// missile rows with their tags and exchange draws, and vanish reports.
#include "map/zor_mapspawner.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "actor/tests/zor_actorworld.h"
#include "actor/zor_npcset.h"
#include "map/zor_map.h"
#include "map/zor_mapspawncfg.h"
#include "server/zor_servercore.h"
#include "skill/zor_missleset.h"
#include "skill/zor_missletemplate.h"
#include "zor_maptabletest.h"
#include "zor_navtestenv.h"

namespace {

constexpr uint32_t kTemplate = 3;
constexpr uint32_t kWolf = 11;       // revive frames 1000 ms: a delay of 1 s
constexpr uint32_t kEmber = 3;       // a missile exchanged for 1 (weight 30) or 2 (70), 50 left over
constexpr uint32_t kBanner = 15;     // a scene object the test puts into its copy
constexpr uint32_t kStart = 500000;  // the clock of the tests

// Zero-based record indices in the order of kRows, so a new row needs its enumerator at the same
// place. The id column of the table is one higher: kPack is record 0 and row id 1.
enum Record : int32_t { kPack, kLow, kLvOne, kOnce, kStyled, kGhost, kRain, kPack2, kScene };

// One spawn row, reduced to the columns these tests vary. An objtype of 0 makes npcs and 1 makes
// missiles; lvMin and lvMax of -1 set no difficulty bounds; initDisable 1 keeps the row out of a
// pass until its group is enabled; autoreborn 0 switches the row off once it has spawned.
struct Row {
    int32_t objtype;
    uint32_t objid;
    int32_t lv, x, y, range, count, lvMin, lvMax, lvOffset;
    const char* name;
    int32_t initDisable, autoreborn, camp, style;
};

// Rows in record order.
const Row kRows[] = {
    {0, kWolf, 10, 5000, 5000, 0, 3, -1, -1, 3, "pack", 0, 1, 2, 0},
    {0, kWolf, -5, 6000, 5000, 0, 1, -1, -1, 0, "low", 1, 1, 0, 0},
    {0, kWolf, 1, 7000, 5000, 0, 1, 1, 1, 0, "lvone", 1, 1, 0, 0},
    {0, kWolf, 1, 8000, 5000, 300, 2, -1, -1, 0, "once", 1, 0, 0, 0},
    {0, kWolf, 1, 9000, 5000, 0, 1, -1, -1, 0, "styled", 1, 1, 0, 2},
    {0, 999, 1, 9000, 6000, 0, 1, -1, -1, 0, "ghost", 1, 1, 0, 0},
    {1, kEmber, 1, 9000, 7000, 200, 4, -1, -1, 0, "rain", 1, 1, 0, 0},
    {0, kWolf, 1, 9000, 9000, 500, 2, -1, -1, 0, "pack", 1, 1, 0, 0},
    {0, kBanner, 1, 12000, 9000, 0, 1, -1, -1, 0, "scene", 1, 1, 0, 0},
};

std::string SpawnTable() {
    std::string text = maptest::TableHead(SMapSpawnCfgCreator().GetDecleration());
    int id = 0;
    for (const Row& r : kRows) {
        // The cells are matched to the declared columns by position alone, 29 in all, so the
        // constant cells hold places and cannot be dropped or moved.
        const std::vector<std::string> cells = {std::to_string(++id),
                                                std::to_string(r.objtype),
                                                std::to_string(r.objid),
                                                std::to_string(r.lv),
                                                std::to_string(r.x),
                                                std::to_string(r.y),
                                                "0",
                                                "0",
                                                "0",
                                                "0",
                                                std::to_string(r.range),
                                                std::to_string(r.count),
                                                std::to_string(r.lvMin),
                                                std::to_string(r.lvMax),
                                                std::to_string(r.lvOffset),
                                                r.name,
                                                std::to_string(r.initDisable),
                                                std::to_string(r.autoreborn),
                                                "0",
                                                std::to_string(r.camp),
                                                "",
                                                "0",
                                                "0",
                                                "0",
                                                "0",
                                                "0",
                                                "0",
                                                "0",
                                                std::to_string(r.style)};
        for (size_t i = 0; i < cells.size(); ++i) text += (i == 0 ? "" : "\t") + cells[i];
        text += "\r\n";
    }
    return text;
}

class MapSpawnerTest : public actortest::ActorWorld {
protected:
    // Both files are written before ActorWorld::SetUp, so whatever the base reads from the folder
    // already includes the spawn table and template 15.
    void SetUp() override {
        SNavTestMath();
        zortest::WriteFile(m_Dir.Path("settings/map/spawn/3.txt"), SpawnTable());
        // Template 15: the wolf's row as a scene object (kind 4).
        const std::string npcs = m_Dir.Path("settings/npc/npctemplate.txt");
        const std::string text = zortest::ReadFile(npcs);
        // The line break before and the tab after the id make this match a whole first cell, not
        // the digits 11 inside another number. Adding 2 skips the line break, so the copy starts
        // at the id.
        std::string wolf = text.substr(text.find("\r\n11\t") + 2);
        wolf = wolf.substr(0, wolf.find("\r\n") + 2);
        // Replaces exactly two characters, which fits only while the wolf's id has two digits.
        wolf.replace(0, 2, std::to_string(kBanner));
        // The nested searches find the third tab; one past it is the start of the fourth cell,
        // which the next line replaces up to its closing tab.
        const size_t type = wolf.find('\t', wolf.find('\t', wolf.find('\t') + 1) + 1) + 1;
        wolf.replace(type, wolf.find('\t', type) - type, "4");
        ASSERT_TRUE(zortest::PutIdRow(npcs, kBanner, wolf));
        ActorWorld::SetUp();
        // A fatal assertion in the base only returns from the base's own SetUp, so the failure has
        // to be checked for here.
        if (HasFatalFailure()) return;
        m_SavedTime = g_SysTime;
        // The clock stands still unless a test moves it, which lets the tests compare next spawn
        // times exactly.
        g_SysTime = kStart;
        m_Core.RandSeed() = 7;
    }
    // The spawned npcs go first, while their maps and spawners still exist, because destroying an
    // npc reports back to its spawner. The clock is global and is put back for the tests that
    // follow.
    void TearDown() override {
        for (const auto& map : m_Maps) DestroySpawned(*map);
        if (SMissleSet* missles = SGetMissleSet()) missles->Unit();
        g_SysTime = m_SavedTime;
        ActorWorld::TearDown();
    }
    // A map of template 3 (8 x 8 zones) at a difficulty level, its spawner initialised.
    SMap& Open(int32_t lv) {
        // Taken before the push below, so the number given to the map and its spawner is the slot
        // the map will occupy. Maps are held by pointer, so references from earlier calls stay
        // valid when m_Maps grows.
        const int32_t index = int32_t(g_Maps.slots.size());
        m_Maps.push_back(std::make_unique<SMap>());
        SMap& map = *m_Maps.back();
        EXPECT_EQ(map.InitArea(index, kTemplate, 8 * kZoneEdge, 8 * kZoneEdge, lv, 0), 1);
        // The map enters its slot before its spawner is initialised, as the spawner is given only
        // the index and not the map itself.
        g_Maps.slots.push_back(&map);
        map.GetSpawner().Init(index, kTemplate);
        return map;
    }
    // Walks the npcs of the map and keeps those tagged with the zero-based record index. It
    // restarts the map's own iterator, so it must not be called inside another walk of the same
    // map. Missiles are not found this way.
    static std::vector<SNpc*> Spawned(SMap& map, int32_t record) {
        std::vector<SNpc*> out;
        map.RestartIterNpc();
        for (SNpc* npc = map.IterNpc(""); npc != nullptr; npc = map.IterNpc("")) {
            if (npc->GetUnaryAttr(npc_unary_spawnid) == record) out.push_back(npc);
        }
        return out;
    }
    // Reads the spawner's own counter, not the actors on the map; tests compare the two to show
    // that they agree. The record must be a valid index, since the access is unchecked.
    static int32_t Alive(const SMap& map, int32_t record) {
        return map.GetSpawner().GetRecords()[size_t(record)].alive;
    }
    // An actor of a record goes, as the map reports it.
    // Taking the actor off its map reports it to the spawner.
    static void Vanish(SMap&, SNpc* npc) { SGetNpcSet()->Destroy(npc->GetIndex()); }
    static void DestroySpawned(SMap& map) {
        for (int32_t r = 0; r < int32_t(std::size(kRows)); ++r) {
            // Spawned returns a finished list, so no npc is removed while the map's iterator is
            // still walking.
            for (SNpc* npc : Spawned(map, r)) SGetNpcSet()->Destroy(npc->GetIndex());
        }
    }

    uint32_t m_SavedTime = 0;
};

TEST_F(MapSpawnerTest, APassFillsEnabledRowsAndRefillsAfterTheReviveDelay) {
    SMap& map = Open(0);
    const auto& records = map.GetSpawner().GetRecords();
    ASSERT_EQ(records.size(), std::size(kRows));
    EXPECT_EQ(records[kPack].limit, 3);
    EXPECT_EQ(records[kPack].enabled, 1);
    EXPECT_EQ(records[kLow].enabled, 0) << "map_spawn_initdisable";
    map.GetSpawner().Active();
    std::vector<SNpc*> pack = Spawned(map, kPack);
    ASSERT_EQ(pack.size(), 3u);
    EXPECT_EQ(Alive(map, kPack), 3);
    // The revive delay of 1000 ms is added to the clock in whole seconds: 500000 + 1.
    EXPECT_EQ(records[kPack].nextTime, kStart + 1);
    for (const SNpc* npc : pack) {
        EXPECT_EQ(npc->GetTemplateId(), kWolf);
        EXPECT_STREQ(npc->GetSpawnGroup(), "pack");
        EXPECT_EQ(npc->GetUnaryAttr(npc_unary_camp), 2);
        EXPECT_EQ(npc->GetSpawnPos().x, 5000) << "range 0 spawns on the row's position";
        EXPECT_EQ(npc->GetSpawnPos().y, 5000);
    }
    // The lookup takes the row id of the table, which is the record index plus one, and yields the
    // first living npc of that row.
    EXPECT_EQ(map.FindNpcBySpawnId(kPack + 1), pack[0]);
    EXPECT_EQ(map.FindNpcBySpawnId(kLow + 1), nullptr);
    EXPECT_TRUE(Spawned(map, kLow).empty());

    Vanish(map, pack[0]);
    Vanish(map, pack[1]);
    EXPECT_EQ(Alive(map, kPack), 1);
    // The clock still reads kStart while the row's next time is kStart + 1, so this pass must
    // leave the two gaps open.
    map.GetSpawner().Active();
    EXPECT_EQ(Spawned(map, kPack).size(), 1u) << "the next time is in the future";
    g_SysTime = kStart + 1;
    map.GetSpawner().Active();
    EXPECT_EQ(Spawned(map, kPack).size(), 3u) << "two refilled after the delay";
    // The next time is counted from the clock of the refill, kStart + 1, and not from the first
    // pass.
    EXPECT_EQ(records[kPack].nextTime, kStart + 2);
}

TEST_F(MapSpawnerTest, LevelsFollowTheDifficultyAnExplicitLevelAndTheFloorOfOne) {
    // The offset is multiplied by the difficulty and halved in whole numbers: 3 x 1 / 2 = 1 gives
    // 10 + 1 = 11, and 3 x 2 / 2 = 3 gives 13. Difficulty 0 adds nothing, so the -5 of the low row
    // is raised to 1. A level of 25 in the command replaces the computed one.
    const struct {
        int32_t difficulty;
        Record record;
        int32_t level, expected;
    } cases[] = {
        {1, kPack, -1, 11},                                        // 10 + 3 x 1 / 2
        {2, kPack, -1, 13}, {1, kPack, 25, 25}, {0, kLow, -1, 1},  // -5 computed
        {0, kLow, 25, 25},
    };
    for (const auto& c : cases) {
        SMap& map = Open(c.difficulty);
        // Enabling a group spawns at once, without a call of Active. The last argument is the
        // explicit level, where -1 leaves the level to the row and the difficulty.
        map.EnableSpawn(kRows[c.record].name, 1, -1, c.level);
        const std::vector<SNpc*> spawned = Spawned(map, c.record);
        ASSERT_FALSE(spawned.empty()) << c.record;
        EXPECT_EQ(spawned[0]->GetLevel(), c.expected) << c.record << " at " << c.difficulty;
    }
}

TEST_F(MapSpawnerTest, DifficultyBoundsStyleTwoAndMissingTemplatesSpawnNothing) {
    // Both difficulty bounds are inclusive: 1..1 admits difficulty 1 and turns away 0 and 2.
    const struct {
        const char* what;
        Record record;
        int32_t difficulty;
        size_t spawned;
    } cases[] = {
        {"bounds 1..1 at 0", kLvOne, 0, 0}, {"bounds 1..1 at 1", kLvOne, 1, 1},
        {"bounds 1..1 at 2", kLvOne, 2, 0}, {"no bounds at 2", kLow, 2, 1},
        {"style 2", kStyled, 0, 0},         {"unknown template", kGhost, 0, 0},
    };
    for (const auto& c : cases) {
        SMap& map = Open(c.difficulty);
        map.EnableSpawn(kRows[c.record].name, 1, -1, -1);
        EXPECT_EQ(Spawned(map, c.record).size(), c.spawned) << c.what;
        // The counter must stay at 0 for a refused row; counting an npc that was never made would
        // leave the row looking full.
        EXPECT_EQ(Alive(map, c.record), int32_t(c.spawned)) << c.what;
    }
}

TEST_F(MapSpawnerTest, ARowWithoutRebornSpawnsOnceUntilItsGroupIsEnabledAgain) {
    SMap& map = Open(0);
    map.EnableSpawn("once", 1, -1, -1);
    std::vector<SNpc*> once = Spawned(map, kOnce);
    ASSERT_EQ(once.size(), 2u);
    // The row switched itself off when it spawned, because its autoreborn is 0.
    EXPECT_EQ(map.GetSpawner().GetRecords()[kOnce].enabled, 0);
    for (SNpc* npc : once) Vanish(map, npc);
    // Sixty seconds is far past the delay of one second, so only the cleared enabled flag can hold
    // the row back in the next pass.
    g_SysTime = kStart + 60;
    map.GetSpawner().Active();
    EXPECT_TRUE(Spawned(map, kOnce).empty());
    map.EnableSpawn("once", 0, -1, -1);
    EXPECT_TRUE(Spawned(map, kOnce).empty()) << "a disabled row's refill does nothing";
    map.EnableSpawn("once", 1, -1, -1);
    EXPECT_EQ(Spawned(map, kOnce).size(), 2u);
    // An empty or null group name has to be accepted without harm; there is no result to compare.
    map.EnableSpawn("", 1, -1, -1);
    map.EnableSpawn(nullptr, 1, -1, -1);
}

// The group has two rows, of 3 and 2 npcs, so it is complete at 5. The second row starts disabled,
// and the group refill fills it all the same.
TEST_F(MapSpawnerTest, GroupRefillsStopAtTheCapAndFinishedGroupsAreComplete) {
    SMap& map = Open(0);
    map.GetSpawner().Active();  // the first pack row: 3 living
    EXPECT_EQ(map.CalcSpawnCnt("pack", 1), 3);
    EXPECT_EQ(map.IsSpawnFinished("pack"), 0) << "the second row is below its count";
    // A group with no rows has nothing left to spawn, so it counts as finished.
    EXPECT_EQ(map.IsSpawnFinished(""), 1);
    EXPECT_EQ(map.IsSpawnFinished("nobody"), 1);
    // The cap covers the living of the whole group: with 3 alive, a cap of 4 leaves room for one,
    // which goes to the second row as the first is full.
    map.ReSpawnGroupByMaxCnt("pack", 4);
    EXPECT_EQ(map.CalcSpawnCnt("pack", 1), 4) << "one more up to the cap";
    map.ReSpawnGroupByMaxCnt("pack", 4);
    EXPECT_EQ(map.CalcSpawnCnt("pack", 1), 4) << "at the cap nothing is created";
    Vanish(map, Spawned(map, kPack)[0]);
    Vanish(map, Spawned(map, kPack2)[0]);
    // Moves past the one-second delay, so the refill is not held back by the next times of the
    // rows.
    g_SysTime = kStart + 1;
    // A cap of -1 lifts the limit, so each row returns to its own count: the first from 2 to 3,
    // the second from 0 to 2.
    map.ReSpawnGroupByMaxCnt("pack", -1);
    EXPECT_EQ(Spawned(map, kPack).size(), 3u) << "no cap tops every row up";
    EXPECT_EQ(Spawned(map, kPack2).size(), 2u);
    EXPECT_EQ(map.IsSpawnFinished("pack"), 1);
    map.ReSpawnGroupByMaxCnt("", 9);
    EXPECT_EQ(map.CalcSpawnCnt("", 1), 0);
}

TEST_F(MapSpawnerTest, PercentKillsTheFirstOfAGroupWithinBounds) {
    // The percentage is taken of the 5 living and rounded down: 50 kills 5 x 50 / 100 = 2 and
    // leaves 3. Values below 0 act as 0 and values above 100 as 100.
    const struct {
        int32_t percent;
        size_t left;
    } cases[] = {{50, 3}, {100, 0}, {0, 5}, {-20, 5}, {400, 0}};
    for (const auto& c : cases) {
        SMap& map = Open(0);
        map.GetSpawner().Active();
        // The pass fills only the first row; this adds the two npcs of the second to reach 5.
        map.ReSpawnGroupByMaxCnt("pack", -1);
        ASSERT_EQ(map.CalcSpawnCnt("pack", 1), 5);
        map.DecSpawnByP("pack", c.percent);
        EXPECT_EQ(size_t(map.CalcSpawnCnt("pack", 1)), c.left) << c.percent;
    }
}

TEST_F(MapSpawnerTest, VanishReportsNeverTakeAliveBelowZero) {
    SMap& map = Open(0);
    // The low row is disabled and has nothing alive, so both reports are surplus. The next two
    // name records just outside the table, -1 and 9.
    map.OnSpawnVanish(kLow);
    map.OnSpawnVanish(kLow);
    map.OnSpawnVanish(-1);
    map.OnSpawnVanish(int32_t(std::size(kRows)));
    EXPECT_EQ(Alive(map, kLow), 0);
    g_SysTime = kStart + 5;
    // Had the counter dropped to -2, a refill of count minus alive would create 1 - (-2) = 3 npcs
    // instead of one.
    map.EnableSpawn("low", 1, -1, -1);
    EXPECT_EQ(Spawned(map, kLow).size(), 1u) << "no over-spawn after stray reports";
}

TEST_F(MapSpawnerTest, MissileRowsWaitWithTheirTagAndReportTheirVanishing) {
    SMap& map = Open(0);
    map.EnableSpawn("rain", 1, -1, -1);
    SMissleSet* missles = SGetMissleSet();
    ASSERT_NE(missles, nullptr);
    // Counts the whole missile set, so the set must hold nothing from elsewhere when the row
    // spawns.
    ASSERT_EQ(missles->GetCount(), 4);
    EXPECT_EQ(Alive(map, kRain), 4);
    std::set<uint32_t> spreads;
    const std::vector<int32_t> made = missles->GetMapMissles(map.GetIndex());
    for (int32_t i : made) {
        const SMissle* missle = missles->GetMissle(i);
        ASSERT_NE(missle, nullptr);
        // The row names template 3, but the exchange may turn each missile into 1 or 2, so all
        // three are valid here.
        EXPECT_TRUE(missle->GetTemplateId() == 1 || missle->GetTemplateId() == 2 ||
                    missle->GetTemplateId() == kEmber);
        EXPECT_EQ(missle->GetSpawnIndex(), kRain);
        EXPECT_EQ(missle->GetModeVal(), 10);
        EXPECT_TRUE(missle->IsWaiting());
        // The missile id packs the record into five bits from bit 11 and a running number into six
        // bits from bit 5. For record 6 and number 2 those bits make 12288 + 64 = 12352, and 12352
        // >> 11 gives 6 back.
        EXPECT_EQ(missle->GetMissleId() >> 11 & 31, uint32_t(kRain));
        spreads.insert(missle->GetMissleId() >> 5 & 63);
        EXPECT_EQ(missle->GetDir().x, 65536) << "direction 0";
    }
    // Four distinct numbers from 0 to 3 show that no two missiles of the row share one.
    EXPECT_EQ(spreads, (std::set<uint32_t>{0, 1, 2, 3}));
    // A missile that vanishes by itself reports to the spawner too: alive falls from 4 to 3 and
    // the revive delay starts from the current clock.
    missles->GetMissle(made[0])->DoVanish(0);
    EXPECT_EQ(Alive(map, kRain), 3);
    EXPECT_EQ(map.GetSpawner().GetRecords()[kRain].nextTime, kStart + 1);
}

TEST_F(MapSpawnerTest, ExchangeDrawsFollowTheWeightsAndRepeatUnderAFixedSeed) {
    // Each call sets the seed anew, so a series depends on the seed alone and not on draws made
    // earlier. The running k stands in for the clock and spreads the leftover weight evenly over
    // both alternatives.
    const auto draws = [this](uint32_t seed) {
        m_Core.RandSeed() = seed;
        std::vector<uint32_t> out;
        for (uint32_t k = 0; k < 3000; ++k)
            out.push_back(SMapSpawner::DrawMissleExchange(SMissleAttrQueryer(kEmber), kEmber, k, 0));
        return out;
    };
    const std::vector<uint32_t> first = draws(11);
    EXPECT_EQ(first, draws(11));
    EXPECT_NE(first, draws(12));
    std::map<uint32_t, int> counts;
    for (uint32_t id : first) ++counts[id];
    // Weights 30 and 70 of 150; the 50 left over fall to the clock's pick of alternative 0
    // (missile 1) or alternative 1, whose id 0 keeps the row's template.
    EXPECT_NEAR(counts[1], 3000 * (30 + 25) / 150, 120);
    // The expected counts are 1100, 1400 and 500, which add up to the 3000 draws. The tolerance of
    // 120 is over four standard deviations, as the largest of them is about 27.
    EXPECT_NEAR(counts[2], 3000 * 70 / 150, 120);
    EXPECT_NEAR(counts[kEmber], 3000 * 25 / 150, 120);
    // The lookups above insert their three ids even if one was never drawn, so a size of 3 shows
    // that no other id came up.
    EXPECT_EQ(counts.size(), 3u);
    EXPECT_EQ(SMapSpawner::DrawMissleExchange(SMissleAttrQueryer(2), 2, 0, 0), 2u) << "no exchange";
    EXPECT_EQ(SMapSpawner::DrawMissleExchange(SMissleAttrQueryer(99), 99, 0, 0), 99u) << "no template";
}

TEST_F(MapSpawnerTest, SceneObjectRowsAreKnownAndTablesOrMapsMissingDoNothing) {
    SMap& map = Open(0);
    // Only an npc row whose template is a scene object qualifies. The rain row holds a missile id,
    // the ghost row has no template, and -1 and 99 lie outside the records.
    const struct {
        int32_t record;
        bool scene;
    } cases[] = {{kScene, true}, {kPack, false}, {kRain, false}, {kGhost, false}, {-1, false}, {99, false}};
    for (const auto& c : cases) EXPECT_EQ(map.GetSpawner().IsSpawnSceneAF(c.record), c.scene) << c.record;
    SMapSpawner none;
    none.Init(map.GetIndex(), 2000);  // no such template
    none.Active();
    EXPECT_TRUE(none.GetRecords().empty());
    // Without records no row of the group is left to fill, so the group counts as finished.
    EXPECT_TRUE(none.IsSpawnFinished("pack"));
    SMapSpawner unplaced;
    // The table is found by template, so the records exist, but index -1 gives no map to spawn on
    // and the enabled pack row stays empty.
    unplaced.Init(-1, kTemplate);
    unplaced.Active();
    EXPECT_EQ(unplaced.GetRecords()[kPack].alive, 0) << "a spawner without a map";
}

}  // namespace
