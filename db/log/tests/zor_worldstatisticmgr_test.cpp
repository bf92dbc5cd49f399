/*
 * Drives the world statistic module through its public hooks and checks the flat counter table
 * behind them by exact index. A test builds a fresh module, calls hooks on it and reads the table
 * back with GetCounter, mostly through NonZero, so a stray write shows up as well as a missing
 * one. GroupOf ties a changed index to the group table that the layout test checks for gaps. The
 * last two tests need state outside the module: a shared data slot that must be put back, and a
 * world core with a script state that must be current before Init.
 */
#include "db/log/zor_worldstatisticmgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "actor/zor_compoundvar.h"
#include "actor/zor_npc.h"
#include "db/log/zor_worldstatisticgroups.h"
#include "script/zor_scriptbind.h"
#include "server/zor_centershrdata.h"
#include "server/zor_scriptapi.h"
#include "tests/support/zor_testcore.h"

namespace {

using SCounters = std::map<uint32_t, int64_t>;

// Every non-zero counter of the module.
SCounters NonZero(const SWorldStatisticMgr& m) {
    // Zero counters are left out, so comparing the map with an expected one also proves that the
    // rest of the table was not touched.
    SCounters out;
    for (uint32_t i = 0; i < kStatCounterNum; ++i) {
        if (m.GetCounter(i) != 0) out[i] = m.GetCounter(i);
    }
    return out;
}

// The group holding counter index, or null.
const SStatGroup* GroupOf(uint32_t index) {
    size_t count = 0;
    // SStatGroups returns the array and sets count through its reference argument, so count has no
    // meaning before this call.
    const SStatGroup* groups = SStatGroups(count);
    for (size_t g = 0; g < count; ++g) {
        // Both bounds are inclusive: with a group starting at 75, index 75 belongs to it and 74 to
        // the group before.
        if (index >= groups[g].first && index <= groups[g].last) return &groups[g];
    }
    return nullptr;
}

// Walks the groups in table order with next as the first counter not yet covered. A gap, an
// overlap or a group out of order makes first differ from next.
TEST(WorldStatisticGroups, TileTheCounterTableInWholeEntries) {
    size_t count = 0;
    const SStatGroup* groups = SStatGroups(count);
    ASSERT_GT(count, 0u);
    uint32_t next = 0;
    for (size_t g = 0; g < count; ++g) {
        EXPECT_EQ(groups[g].first, next) << "group " << g;
        // Fatal, unlike the checks around it: with last below first the unsigned size computed
        // below would be meaningless.
        ASSERT_GE(groups[g].last, groups[g].first);
        // The money flows end in an entry of three counters; every other group in whole entries.
        if (groups[g].saver != kStatNoSaver) {
            // Inclusive bounds make the size last - first + 1. A group from 10 to 21 with entries
            // of 4 holds 12 counters, so three whole entries.
            EXPECT_EQ((groups[g].last - groups[g].first + 1) % groups[g].entry, 0u) << "group " << g;
        }
        EXPECT_LT(groups[g].saver == kStatNoSaver ? 0u : uint32_t(groups[g].saver), kStatSaverNum);
        next = groups[g].last + 1;
    }
    // The last group must end exactly at the table's end, so no counter is left without a group.
    EXPECT_EQ(next, kStatCounterNum);
}

// Each hook with the corner coordinates it accepts or rejects: the counters it changes, all of
// them inside the group its data belong to (first counter given).
struct SHookCase {
    // Printed when the case fails, since one loop runs the whole table of cases.
    const char* what;
    std::function<void(SWorldStatisticMgr&)> call;
    uint32_t group;  // first counter of the group the changes belong to
    // The complete set of non-zero counters afterwards; an empty map means that the call must be
    // ignored.
    SCounters want;
    // 0 can stand for none because counter 0 lies in the first group, which no case names as its
    // second group.
    uint32_t also = 0;  // a second group the hook feeds (its totals), 0 none
};

// The indices follow from the entry sizes. Map entries start at 75 with 16 counters a map and 4 a
// difficulty, the latter counted from -1, so map 511 with difficulty 2 starts at 75 + 16 * 510 + 4
// * 3 = 8247. The four counters are minimum, maximum, sum and samples. A sample of -7 therefore
// sets the minimum to -7, leaves the maximum at 0, adds 7 to the sum and 1 to the samples.
TEST(WorldStatisticHooks, ChangeTheirOwnGroupsOnly) {
    // Rejected arguments sit next to the greatest accepted ones. Map 512 would start at 8251,
    // still below the progress counters at 8267, so the group check alone would not notice it; the
    // empty expected map does. Kind 2 ends at 10 from one call of 5 because it is its own total
    // and is added to twice, while kind 13 feeds itself and total 1.
    const SHookCase cases[] = {
        {"spending in money, also its total", [](auto& m) { m.ConcurrencyComChg(2, 5); }, 0, {{2, 10}}},
        {"spending of a source", [](auto& m) { m.ConcurrencyComChg(13, 5); }, 0, {{13, 5}, {1, 5}}},
        {"kind 39 has no total", [](auto& m) { m.ConcurrencyComChg(39, 5); }, 0, {{39, 5}}},
        {"a gain, negative amount", [](auto& m) { m.ConcurrencyComChg(45, -5); }, 0, {{45, 5}, {41, 5}}},
        {"kind 71", [](auto& m) { m.ConcurrencyComChg(71, 5); }, 0, {}},
        {"kind -1", [](auto& m) { m.ConcurrencyComChg(-1, 5); }, 0, {}},
        {"map entry", [](auto& m) { m.MapEnterChg(1, -1, 30); }, 75, {{75, 30}, {76, 30}, {77, 30}, {78, 1}}},
        {"map entry of value 0 counts", [](auto& m) { m.MapEnterChg(1, -1, 0); }, 75, {{78, 1}}},
        {"negative sample: minimum only",
         [](auto& m) { m.MapEnterChg(1, -1, -7); },
         75,
         {{75, -7}, {77, 7}, {78, 1}}},
        {"last map and difficulty",
         [](auto& m) { m.MapEnterChg(511, 2, 5); },
         75,
         {{8247, 5}, {8248, 5}, {8249, 5}, {8250, 1}}},
        {"map 0", [](auto& m) { m.MapEnterChg(0, -1, 5); }, 75, {}},
        {"map 512", [](auto& m) { m.MapEnterChg(512, -1, 5); }, 75, {}},
        {"difficulty 3", [](auto& m) { m.MapEnterChg(1, 3, 5); }, 75, {}},
        {"difficulty -2", [](auto& m) { m.MapEnterChg(1, -2, 5); }, 75, {}},
        {"map progress", [](auto& m) { m.MapProcessChg(1, -1, 0, 3); }, 8267, {{8267, 3}}},
        {"last map progress", [](auto& m) { m.MapProcessChg(511, 2, 9, 3); }, 8267, {{28706, 3}}},
        {"progress step 10", [](auto& m) { m.MapProcessChg(1, -1, 10, 3); }, 8267, {}},
        {"map end", [](auto& m) { m.MapEndChg(1, -1, 0, 4); }, 28747, {{28747, 4}}},
        {"map end maximum", [](auto& m) { m.MapEndMaxChg(511, 2, 6, 9); }, 28747, {{43054, 9}}},
        {"map end maximum never negative", [](auto& m) { m.MapEndMaxChg(1, -1, 6, -9); }, 28747, {}},
        {"map end figure 7", [](auto& m) { m.MapEndChg(1, -1, 7, 4); }, 28747, {}},
        {"task accepted",
         [](auto& m) { m.TaskRcvChg(1, 10); },
         43083,
         {{43083, 10}, {43084, 10}, {43085, 10}, {43086, 1}}},
        {"task 3072", [](auto& m) { m.TaskRcvChg(3072, 10); }, 43083, {}},
        {"task 0", [](auto& m) { m.TaskCompChg(0, 10); }, 55371, {}},
        {"last task completed",
         [](auto& m) { m.TaskCompChg(3071, 2); },
         55371,
         {{67651, 2}, {67652, 2}, {67653, 2}, {67654, 1}}},
        {"task total", [](auto& m) { m.TaskTotalChg(1, 3, 4); }, 67659, {{67662, 4}}},
        {"task total sub 4", [](auto& m) { m.TaskTotalChg(1, 4, 4); }, 67659, {}},
        {"last enhancement",
         [](auto& m) { m.EquipEnhanceChg(23, 5, 6); },
         84091,
         {{84160, 5}, {84161, 6}, {84162, 1}}},
        {"enhancement kind 24", [](auto& m) { m.EquipEnhanceChg(24, 5, 6); }, 84091, {}},
        {"last level-up",
         [](auto& m) { m.PlayerLvChg(99, 4, 7); },
         84163,
         {{86159, 7}, {86160, 7}, {86161, 7}, {86162, 1}}},
        {"level 100", [](auto& m) { m.PlayerLvChg(100, 0, 7); }, 84163, {}},
        {"profession 5", [](auto& m) { m.PlayerLvChg(1, 5, 7); }, 84163, {}},
        {"colour total, signed", [](auto& m) { m.CommonItemColorChg(2, -3, 0); }, 86163, {{86163, -3}}},
        {"colour 6", [](auto& m) { m.CommonItemColorChg(6, 3, 0); }, 86163, {}},
        {"colour source 4", [](auto& m) { m.CommonItemColorChg(2, 3, 4); }, 86163, {}},
        {"map colour and its total",
         [](auto& m) { m.CommonMapColorChg(1, -1, 2, 7, 0); },
         86179,
         {{86179, 7}, {86167, 7}},
         86163},
        {"last map colour of source 1",
         [](auto& m) { m.CommonMapColorChg(511, 2, 5, 1, 1); },
         94371,
         {{102546, 1}, {86178, 1}},
         86163},
        {"map colour source 2", [](auto& m) { m.CommonMapColorChg(1, -1, 2, 7, 2); }, 86163, {}},
        {"talent",
         [](auto& m) { m.CommonTalentAddP(1, 3); },
         761510,
         {{761510, 3}, {761511, 3}, {761512, 3}, {761513, 1}}},
        {"talent 256", [](auto& m) { m.CommonTalentAddP(256, 3); }, 761510, {}},
        {"last death pair",
         [](auto& m) { m.CommonPVPDeath(4, 4, 20); },
         762594,
         {{762690, 20}, {762691, 20}, {762692, 20}, {762693, 1}}},
        {"killer profession 5", [](auto& m) { m.CommonPVPDeath(0, 5, 20); }, 762594, {}},
        {"first pet event", [](auto& m) { m.CommonCreatureOut(1, 0); }, 762694, {{762694, 1}}},
        {"last pet event", [](auto& m) { m.CommonCreatureOut(127, 2); }, 762694, {{763074, 1}}},
        {"pet 128", [](auto& m) { m.CommonCreatureOut(128, 0); }, 762694, {}},
        {"sign-ups", [](auto& m) { m.CommonActivityChg(1, 0, 5); }, 765354, {{765354, 5}}},
        {"a negative score: no maximum",
         [](auto& m) { m.CommonActivityChg(1, 2, -5); },
         765354,
         {{765355, 1}, {765356, 5}}},
        {"last activity score",
         [](auto& m) { m.CommonActivityChg(3071, 1, 8); },
         765354,
         {{777635, 1}, {777636, 8}, {777637, 8}}},
        {"activity 3072", [](auto& m) { m.CommonActivityChg(3072, 0, 5); }, 765354, {}},
        {"script sign-up", [](auto& m) { m.ActivitySignup(2, 4); }, 765354, {{765358, 4}}},
        {"script score",
         [](auto& m) { m.ActiveScoreChg(2, 6); },
         765354,
         {{765359, 1}, {765360, 6}, {765361, 6}}},
        {"plants change nothing",
         [](auto& m) {
             // Both plant calls share one case, as neither may leave a counter behind.
             m.PlantGain(1);
             m.PlantStolen(1);
         },
         0,
         {}},
    };
    for (const SHookCase& c : cases) {
        // A new module for each case keeps the counters of one case out of the next.
        auto m = std::make_unique<SWorldStatisticMgr>();
        c.call(*m);
        const SCounters got = NonZero(*m);
        // Compares whole maps, so an extra counter fails the case just as a wrong value does.
        EXPECT_EQ(got, c.want) << c.what;
        for (const auto& [index, value] : got) {
            const SStatGroup* in = GroupOf(index);
            // Groups are compared by address, which works because GroupOf returns pointers into
            // the one table. The test on also keeps 0 from being read as the first group.
            EXPECT_TRUE(in == GroupOf(c.group) || (c.also != 0 && in == GroupOf(c.also)))
                << c.what << " " << index;
        }
    }
}

// One sequence of direct counter updates, where the order of the calls matters: a minimum or
// maximum is judged against what the earlier calls left.
struct SUpdateCase {
    const char* what;
    std::function<void(SWorldStatisticMgr&)> call;
    int64_t want;  // counter 100 afterwards
};

// Pins the three ways a counter changes. Adding uses the absolute value, so -4 then 3 gives 7. A
// minimum takes 0 in the counter as not set yet, so 9 is stored first, -2 replaces it and 5 does
// not. A maximum starts from 0, so -3 never gets in.
TEST(WorldStatisticHooks, UpdateKinds) {
    const SUpdateCase cases[] = {
        {"add takes the absolute value", [](auto& m) { m.CounterChg(100, -4), m.CounterChg(100, 3); }, 7},
        {"add of 0", [](auto& m) { m.CounterChg(100, 0); }, 0},
        {"minimum: the first value", [](auto& m) { m.MinChg(100, 9); }, 9},
        {"minimum: a smaller one", [](auto& m) { m.MinChg(100, 9), m.MinChg(100, -2), m.MinChg(100, 5); },
         -2},
        {"minimum of 0 is none", [](auto& m) { m.MinChg(100, 9), m.MinChg(100, 0); }, 9},
        {"maximum: a greater one", [](auto& m) { m.MaxChg(100, 9), m.MaxChg(100, 4); }, 9},
        {"maximum from 0 ignores a negative", [](auto& m) { m.MaxChg(100, -3); }, 0},
        {"index outside the table", [](auto& m) { m.CounterChg(int(kStatCounterNum), 1), m.MaxChg(-1, 1); },
         0},
    };
    for (const SUpdateCase& c : cases) {
        auto m = std::make_unique<SWorldStatisticMgr>();
        c.call(*m);
        EXPECT_EQ(m->GetCounter(100), c.want) << c.what;
        // At most counter 100 may differ from zero. This is what shows that the calls with an
        // index outside the table wrote nowhere else inside it.
        EXPECT_EQ(NonZero(*m).size(), m->GetCounter(100) != 0 ? 1u : 0u) << c.what;
    }
}

// The leaving body's 60 compound attributes and 2 range highs at profession 1, level 2, only
// while shared slot 6668 is exactly 1.
TEST(WorldStatisticHooks, AttributesOfALeavingBody) {
    auto npc = std::make_unique<SNpc>();
    ASSERT_TRUE(npc->Init(0, 1));
    // Attributes 0 and 59 are the two ends of the compound range, so a shifted or shortened loop
    // in the hook would miss one of them.
    npc->SetCompoundAttr(0, compound_current_idx, 50);
    npc->SetCompoundAttr(59, compound_current_idx, 7);
    npc->SetRangeAttr(1, range_high_idx, compound_current_idx, 300);
    // The slot lives outside the module and outlasts this test, so its value is kept here and
    // written back at the end.
    const int32_t saved = SGetCenterComShrData(kStatAttrSwitchSlot);
    // 0 and 2 lie on both sides of 1, so a hook that only tested for non-zero would fail with 2.
    for (int32_t slot : {0, 2}) {
        SChgCenterComShrData(kStatAttrSwitchSlot, slot);
        auto m = std::make_unique<SWorldStatisticMgr>();
        m->CommonAttrChg(npc.get());
        EXPECT_TRUE(NonZero(*m).empty()) << slot;
    }
    SChgCenterComShrData(kStatAttrSwitchSlot, 1);
    auto m = std::make_unique<SWorldStatisticMgr>();
    // A null body must be ignored even while the switch is on.
    m->CommonAttrChg(nullptr);
    EXPECT_TRUE(NonZero(*m).empty());
    // Recording the same body twice tells the three counters apart: the maximum stays 50, the sum
    // becomes 100 and the samples become 2.
    m->CommonAttrChg(npc.get());
    m->CommonAttrChg(npc.get());
    // A level takes 62 attributes of 3 counters, so 186, and a profession takes 100 levels, so
    // 18600. Profession 1 and level 2 give 777642 + 18600 + 372 = 796614.
    const uint32_t base = 777642 + 18600 * uint32_t(npc->GetProfession()) + 186 * uint32_t(npc->GetLevel());
    const SCounters got = NonZero(*m);
    EXPECT_EQ(got.at(base), 50);       // maximum
    EXPECT_EQ(got.at(base + 1), 100);  // sum
    EXPECT_EQ(got.at(base + 2), 2);    // samples
    EXPECT_EQ(got.at(base + 3 * 59), 7);
    // Attribute 61, at 3 * 61 = 183: the range highs follow the 60 compound attributes, so range
    // attribute 1 is 60 + 1.
    EXPECT_EQ(got.at(base + 183), 300);  // range attribute 1, high end
    // The sample counter grows for attributes whose value is 0 too, so all 62 must show 2.
    for (uint32_t a = 0; a < 62; ++a) EXPECT_EQ(got.at(base + 3 * a + 2), 2) << a;
    for (const auto& [index, value] : got) EXPECT_EQ(GroupOf(index)->first, 777642u) << index;
    // Puts the switch back, so later tests in the same process see the value that they would have
    // seen without this one.
    SChgCenterComShrData(kStatAttrSwitchSlot, saved);
}

// Init publishes the module as "StatMgr" and starts from zero counters; the script methods
// reach the activity counters and return nothing. Without a script state Init fails.
TEST(WorldStatisticScript, StatMgrIsTheModule) {
    zortest::STestRunnerMgr runners;
    zortest::STestWorldCore world;
    ASSERT_TRUE(world.UseCompressorAndScript("World1"));
    zortest::SOnCore on(&world, &runners);
    lua_State* L = world.GetScriptEnv()->GetState();
    // The script bindings are opened before Init, which publishes the module to this same state.
    ASSERT_EQ(tolua_zor_world_all_open(L), 1);
    auto m = std::make_unique<SWorldStatisticMgr>();
    // Dirties a counter first, so that the zero read after Init proves a reset and not just a new
    // object.
    m->CounterChg(5, 1);
    ASSERT_TRUE(m->Init());
    EXPECT_EQ(m->GetCounter(5), 0);
    EXPECT_EQ(m->GetSaveCursor(), 0u);
    // The two literals join without a space, which Lua accepts after a closing bracket.
    // select('#', ...) counts the returned values, so it gives 0 for a method that returns nothing
    // but 1 for one that returns nil.
    const char* script =
        "StatMgr:ActivitySignup(3, 4) StatMgr:ActiveScoreChg(3, 9) StatMgr:PlantStolen(2)"
        "return select('#', StatMgr:PlantGain(1))";
    // Loading only compiles the text and leaves a function on the stack; the pcall below runs it
    // and leaves one result or the error message.
    ASSERT_EQ(luaL_loadstring(L, script), 0);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    EXPECT_EQ(lua_tointeger(L, -1), 0);
    lua_pop(L, 1);
    // Activity 3 starts at 765354 + 4 * 2 = 765362: sign-ups 4, samples 1, sum 9, maximum 9. The
    // plant calls add nothing to the map.
    EXPECT_EQ(NonZero(*m), (SCounters{{765362, 4}, {765363, 1}, {765364, 9}, {765365, 9}}));

    // This core gets no UseCompressorAndScript call, so it has no script state for Init to publish
    // into.
    zortest::STestWorldCore bare;
    zortest::SOnCore onBare(&bare, &runners);
    EXPECT_FALSE(std::make_unique<SWorldStatisticMgr>()->Init());
}

}  // namespace
