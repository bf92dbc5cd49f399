// The center instance ranking through the worlds' script calls ("InstRank:ReqUpdate" and the
// list requests), its tick, shut-down and database answers: a group of up to 5 holds the first
// kill (written at once, except on a data-limited server), best times rank densely and keep 30,
// versioned pages and own entries, the best-time group, throttled saves of 2 keys, shut-down
// waiting at most 3 s, loads, and bad answers changing nothing.
#include <algorithm>
#include <cstring>

#include "center/tests/zor_rankrig.h"
#include "runtime/zor_bytecodec.h"

namespace {

using ranktest::Bytes;

constexpr uint32_t kMap = 2;  // Keep, an instance of the instance choice table
constexpr int32_t kLevel = 1;
// Records are found by map and level packed into one number, here 2 * 65536 + 1 = 131073; messages
// carry the same key.
constexpr uint32_t kKey = kMap * 65536 + kLevel;

// Builds the context that a database answer brings back. Kinds 0 and 1 answer the saves of a first
// kill and of a best time, 2 and 3 the loads of the same two.
std::vector<uint8_t> Ctx(uint8_t kind, uint32_t map = kMap, int32_t level = kLevel) {
    std::vector<uint8_t> c(SInstanceRanking::kCtxLen);
    SByteWriter(c.data(), c.size()).U8(11).U8(kind).U32(map).I32(level);
    return c;
}

// The length is capped at 17 bytes, so a name field without a terminator is not read past its end.
std::string Name(const uint8_t* p) {
    return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), 17));
}

// Plays both neighbours of the ranking: Clear and FromWorld send what a world would send, and
// Answer hands back what the database would reply. Nothing is answered by itself, so a save stays
// pending until a test answers it. Time moves when a test changes g_Ms, and ticks run when a test
// calls them.
class InstanceRankingTest : public ranktest::RankRig {
protected:
    // Spreads the players over the three worlds: id 4 lands on world 1 + 4 % 3 = 2.
    SCPlayer* Player(uint32_t id) { return Online(id, ("uuid" + std::to_string(id)).c_str(), 1 + id % 3); }
    void Clear(uint32_t id, uint32_t time, uint32_t group, uint32_t map = kMap) {
        FromWorld("InstRank:ReqUpdate", id, map, kLevel, time, group, "Ogre");
    }
    // The ranking messages of one kind since the last call.
    std::vector<Bytes> Messages(uint8_t kind) {
        std::vector<Bytes> rank, out;
        // Sent hands over everything since the last read, so messages of other kinds are lost
        // here; a test that needs two kinds must read them together.
        Sent(&rank);
        for (const Bytes& m : rank)
            if (m.size() > 1 && m[1] == kind) out.push_back(m);
        return out;
    }
    // Names and ranks of a page (kind 0).
    static std::vector<std::string> Page(const Bytes& page) {
        std::vector<std::string> out;
        // A page is a 19-byte header and 56 bytes per entry, with the rank at byte 0 of the entry
        // and the name at byte 2.
        for (size_t at = 19; at + 56 <= page.size(); at += 56)
            out.push_back(Name(&page[at + 2]) + ":" + std::to_string(page[at]));
        return out;
    }
};

TEST_F(InstanceRankingTest, AGroupOfFiveHoldsTheFirstKillAndEveryOtherIsRefused) {
    for (uint32_t id = 1; id <= 7; ++id) ASSERT_NE(Player(id), nullptr);
    for (uint32_t id = 1; id <= 6; ++id) Clear(id, 300, 5000);
    Clear(7, 250, 6000);
    // The third value tells first kills (0) from best times (1). First kills are written without a
    // tick, so they can be read right away. Player 7 was faster but came later with another group,
    // and time does not matter for a first kill.
    std::vector<std::string> saved = DbCalls("SetInsRank(2,1,0,");
    ASSERT_EQ(saved.size(), 5u) << "the sixth member and the other group are refused";
    EXPECT_EQ(saved[0], "SetInsRank(2,1,0,1,'role1','',5000,0,0,0,0,0)");
    EXPECT_EQ(saved[4].rfind("SetInsRank(2,1,0,5,'role5',", 0), 0u);
    const auto calls = Sent();
    const auto notices = Named(calls, "WRankMgr:OnNtfyFK");
    ASSERT_EQ(notices.size(), 5u);
    for (const auto& n : notices) {
        ASSERT_EQ(n.values.size(), 2u);
        EXPECT_EQ(n.values[1], "5000");
        EXPECT_EQ(n.world, 1 + std::stoul(n.values[0]) % 3) << "the player's world";
    }
    size_t banners = 0;
    for (const auto& c : Named(calls, "ChatMgr:GMsg")) banners += c.values[0] == "2533";
    EXPECT_EQ(banners, 3 * 5u) << "each member without a team, to every world";

    FromWorld("InstRank:ReqFirstK", 7u, kMap, kLevel);
    const auto kill = Messages(2);
    ASSERT_EQ(kill.size(), 1u);
    // The header of 18 bytes holds the key at 6, the member count at 10 and the group at 14;
    // members take 24 bytes each, so the fifth starts at 114. Player 7, who asks, need not belong
    // to the group.
    ASSERT_EQ(kill[0].size(), 18u + 24 * 5);
    SByteReader in(kill[0].data(), kill[0].size());
    EXPECT_EQ(in.At<uint32_t>(6), kKey);
    EXPECT_EQ(in.At<uint32_t>(10), 5u);
    EXPECT_EQ(in.At<uint32_t>(14), 5000u);
    EXPECT_EQ(Name(&kill[0][18 + 24 * 4]), "role5");
    FromWorld("InstRank:ReqFirstK", 7u, kMap, 3);
    EXPECT_TRUE(Messages(2).empty()) << "no first kill of that level";

    // A data-limited server keeps its first kills in memory only.
    Limit(true);
    Clear(1, 300, 7000, 7);
    EXPECT_TRUE(DbCalls("SetInsRank").empty());
    ASSERT_NE(InstRank().GetFirstKill(7 * 65536 + kLevel), nullptr);
    // A player the center does not know changes nothing.
    FromWorld("InstRank:ReqUpdate", 99u, 8u, kLevel, 10u, 1u, "");
    EXPECT_EQ(InstRank().GetFirstKill(8 * 65536 + kLevel), nullptr);
}

TEST_F(InstanceRankingTest, BestTimesRankDenselyKeepThirtyAndPagesCarryTheirVersion) {
    for (uint32_t id = 1; id <= 32; ++id) ASSERT_NE(Player(id), nullptr);
    Clear(1, 100, 11);
    Clear(2, 100, 12);
    Clear(3, 120, 13);
    Clear(3, 130, 14);  // slower: nothing changes
    auto calls = Sent();
    const auto best = Named(calls, "WRankMgr:OnNtfyIT");
    // The first clear sets the record of 100; the later ones tie it or are slower, so one notice
    // goes out and one banner per world.
    ASSERT_EQ(best.size(), 1u) << "a tie of another group is no record";
    size_t banners = 0;
    for (const auto& c : Named(calls, "ChatMgr:GMsg")) banners += c.values[0] == "2534";
    EXPECT_EQ(banners, 3u);

    // After the key come the version the client holds, whether it has a cached list, whether it
    // wants its own entry, and a value echoed at byte 15 of the page.
    FromWorld("InstRank:ReqRkLs", 3u, 40u, kKey, 0, 0u, 1u, -5);
    auto pages = Messages(0);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 19u + 56 * 3);
    SByteReader in(pages[0].data(), pages[0].size());
    EXPECT_EQ(in.At<uint16_t>(6), 1u) << "version";
    EXPECT_EQ(in.At<uint16_t>(8), 40u);
    EXPECT_EQ(in.At<uint32_t>(11), kKey);
    EXPECT_EQ(in.At<int32_t>(15), -5);
    // Dense ranking: two roles tied on rank 1 are followed by rank 2, not 3.
    EXPECT_EQ(Page(pages[0]), (std::vector<std::string>{"role1:1", "role2:1", "role3:2"}));

    // The current version with a cached list: only ResRkLs, and the own entry when asked.
    FromWorld("InstRank:ReqRkLs", 3u, 40u, kKey, 1, 1u, 1u, -5);
    std::vector<Bytes> rank;
    calls = Sent(&rank);
    ASSERT_EQ(Named(calls, "WRankMgr:ResRkLs").size(), 1u);
    ASSERT_EQ(rank.size(), 1u);
    ASSERT_EQ(rank[0].size(), 72u);
    SByteReader own(rank[0].data(), rank[0].size());
    EXPECT_EQ(rank[0][1], 3);
    // The position counts rows, so role3 is at 3 although its rank is 2. The entry follows the
    // 16-byte header with its time at byte 40, and 120 shows that the slower 130 was not taken.
    EXPECT_EQ(own.At<uint32_t>(12), 3u) << "position";
    EXPECT_EQ(own.At<int64_t>(16 + 40), 120);

    // 32 roles: the sort past 50 is not reached, the save sorts and cuts to 30.
    for (uint32_t id = 4; id <= 32; ++id) Clear(id, 200 + id, 100 + id);
    Sent();
    InstRank().TimeTrigger1FPS();
    const auto saved = DbCalls("SetInsRank(2,1,1,");
    ASSERT_EQ(saved.size(), 30u);
    // The saved number is the position, not the rank: with the tie at the top, role30 has rank 29.
    EXPECT_EQ(saved[29].rfind("SetInsRank(2,1,1,30,'role30',", 0), 0u);
    const auto* info = InstRank().GetKey(kKey);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->roles.size(), 30u) << "roles 31 and 32 left the map";
    FromWorld("InstRank:ReqRkLs", 3u, 40u, kKey, 1, 1u, 0u, 0);
    pages = Messages(0);
    ASSERT_EQ(pages.size(), 1u) << "the version grew: the whole page";
    EXPECT_EQ(pages[0].size(), 19u + 56 * 30);
    // The version grows with a sort, not with a clear: the 29 clears above raised it once, from 1
    // to 2.
    EXPECT_EQ(SByteReader(pages[0].data(), pages[0].size()).At<uint16_t>(6), 2u);

    // A key without records: ResRkLs for a cached list, else an empty page of version 0.
    FromWorld("InstRank:ReqRkLs", 3u, 40u, 77u, 4, 1u, 0u, 0);
    // Here the client's version 4 does not matter: with a cached list and no records there is
    // nothing newer to send.
    EXPECT_EQ(Named(Sent(), "WRankMgr:ResRkLs").size(), 1u);
    FromWorld("InstRank:ReqRkLs", 3u, 40u, 77u, 0, 0u, 0u, 0);
    pages = Messages(0);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].size(), 19u);
}

TEST_F(InstanceRankingTest, TheBestTimeGroupIsTheFirstEntriesSharingTheBestTime) {
    for (uint32_t id = 1; id <= 3; ++id) ASSERT_NE(Player(id), nullptr);
    Clear(1, 90, 21);
    Clear(2, 90, 21);
    Clear(3, 95, 22);
    Sent();
    FromWorld("InstRank:ReqInstT", 3u, kMap, kLevel);
    const auto group = Messages(1);
    ASSERT_EQ(group.size(), 1u);
    // Same layout as the first-kill message, except that byte 14 holds the shared time instead of
    // the group. Player 3 has a slower time and is left out.
    ASSERT_EQ(group[0].size(), 18u + 24 * 2);
    SByteReader in(group[0].data(), group[0].size());
    EXPECT_EQ(in.At<uint32_t>(10), 2u);
    EXPECT_EQ(in.At<uint32_t>(14), 90u);
    EXPECT_EQ(Name(&group[0][18]), "role1");
    EXPECT_EQ(Name(&group[0][42]), "role2");
    FromWorld("InstRank:ReqInstT", 3u, kMap, 5);
    EXPECT_TRUE(Messages(1).empty());
}

TEST_F(InstanceRankingTest, ASaveWaitsForTheLastAnswersOrOneSecondAndShutDownAtMostThree) {
    ASSERT_NE(Player(1), nullptr);
    // Each map gives a first kill, written at once, and a best time that waits for a tick.
    for (uint32_t map : {2u, 3u, 5u}) Clear(1, 100, 1, map);
    Db();
    InstRank().TimeTrigger1FPS();
    EXPECT_EQ(DbCalls("ClearInsRank("), (std::vector<std::string>{"ClearInsRank(2,1,1)"}));
    EXPECT_EQ(InstRank().GetPendingSaves(), 4u) << "three first kills and one best time";
    Ticks(InstRank(), 5);
    EXPECT_TRUE(DbCalls("ClearInsRank(").empty()) << "its answer pending, the batch 0 ms old";
    // Past one second the next key goes out although the save of map 2 is still unanswered.
    ranktest::g_Ms += 1001;
    Ticks(InstRank(), 5);
    EXPECT_EQ(DbCalls("ClearInsRank("), (std::vector<std::string>{"ClearInsRank(3,1,1)"}));
    // These answer the best-time saves of maps 2 and 3. Both name map 2, so it is the kind that
    // counts, not the map. The clock stands still, so the answers alone release map 5, and the
    // three unanswered first kills do not hold it back.
    Answer(InstRank(), Ctx(1));
    Answer(InstRank(), Ctx(1));
    Ticks(InstRank(), 5);
    EXPECT_EQ(DbCalls("ClearInsRank("), (std::vector<std::string>{"ClearInsRank(5,1,1)"}));

    // A better time makes map 2 due for saving again; its first kill stays with group 1, so no
    // further first-kill write is added.
    Clear(1, 50, 2, 2);
    InstRank().NotifyShutdown();
    EXPECT_FALSE(InstRank().ShutdownLoop()) << "saves unanswered";
    EXPECT_EQ(DbCalls("ClearInsRank("), (std::vector<std::string>{"ClearInsRank(2,1,1)"})) << "the full run";
    // Still open are three first kills and the best times of maps 5 and 2, so after these four
    // answers one is left.
    for (int i = 0; i < 3; ++i) Answer(InstRank(), Ctx(0));
    Answer(InstRank(), Ctx(1));
    EXPECT_FALSE(InstRank().ShutdownLoop()) << "one best-time save unanswered";
    Answer(InstRank(), Ctx(1));
    EXPECT_TRUE(InstRank().ShutdownLoop());
    Clear(1, 40, 3, 2);
    // The new record has had no answer, so the time limit alone ends the wait.
    ranktest::g_Ms += 3001;
    EXPECT_TRUE(InstRank().ShutdownLoop()) << "3 s passed";
}

TEST_F(InstanceRankingTest, LoadsRebuildTheRecordsAndBadAnswersChangeNothing) {
    const auto calls = Db();
    ASSERT_TRUE(calls.empty());
    ASSERT_TRUE(InstRank().Init());
    const auto loads = Db();
    // Two maps, seven levels (0 to 6) and two loads each make 28. The last value of a call is 1
    // for best times and 0 for the first kill.
    ASSERT_EQ(loads.size(), 28u) << "7 levels of the two instance maps, best times then first kill";
    EXPECT_EQ(loads[0], "GetInsRank(2,0,1)");
    EXPECT_EQ(loads[1], "GetInsRank(2,0,0)");
    EXPECT_EQ(loads[27], "GetInsRank(4,6,0)");

    // One row shape serves both loads; the kind in the context decides whether value is read as a
    // time (80) or as a group (4242).
    auto row = [](const char* name, const char* value, const char* captain) {
        return std::vector<std::string>{"2", "1", "1", "1", name, "Wolves", value, "3", "7", "0", captain, "0"};
    };
    Answer(InstRank(), Ctx(3), {row("a", "80", "1"), row("b", "80", "0"), row("c", "90", "0")});
    Answer(InstRank(), Ctx(2), {row("k1", "4242", "1"), row("k2", "4242", "0")});
    const auto* info = InstRank().GetKey(kKey);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->sorted.list.size(), 3u);
    EXPECT_EQ(info->sorted.list[1].rank, 1);
    // Ranks are worked out again on load: all rows carry a 1 in the fourth column, yet the time of
    // 90 gets rank 2.
    EXPECT_EQ(info->sorted.list[2].rank, 2);
    EXPECT_EQ(info->sorted.list[0].extra, 7);
    EXPECT_EQ(info->sorted.version, 1);
    EXPECT_EQ(info->best, 80u);
    // Loaded records must not count as changed, or each start would write them back.
    EXPECT_EQ(info->needSave, 0);
    const auto* kill = InstRank().GetFirstKill(kKey);
    ASSERT_NE(kill, nullptr);
    EXPECT_EQ(kill->count, 2u);
    EXPECT_EQ(kill->groupKey, 4242u);
    EXPECT_EQ(kill->members[0].captain, 1u);

    std::vector<uint8_t> shortCtx = Ctx(3);
    shortCtx.pop_back();
    const struct {
        const char* why;
        std::vector<uint8_t> ctx;
        int32_t ret;
    } bad[] = {
        {"a short context", shortCtx, 1},
        {"return code 0", Ctx(3), 0},
        {"an unknown kind", Ctx(9), 1},
    };
    // A time of 1 would beat all loaded ones, so a wrongly accepted answer would show up as role
    // z. The key was loaded above, so GetKey can be dereferenced.
    for (const auto& b : bad) {
        Answer(InstRank(), b.ctx, {row("z", "1", "0")}, b.ret);
        EXPECT_EQ(InstRank().GetKey(kKey)->roles.count("z"), 0u) << b.why;
    }
    // An answer without rows must leave the loaded roles in place rather than empty the list.
    Answer(InstRank(), Ctx(3), {});
    EXPECT_EQ(InstRank().GetKey(kKey)->roles.size(), 3u) << "no rows";

    Run("GM:ClearAllInstRank()");
    EXPECT_EQ(DbCalls("ClearAllInsRank"), (std::vector<std::string>{"ClearAllInsRank()"}));
    const auto told = Sent();
    // Each of the three worlds gets both calls, and the center's own records go as well as the
    // database's.
    EXPECT_EQ(Named(told, "WRankMgr:ClearInsRank").size(), 3u);
    EXPECT_EQ(Named(told, "WRankMgr:ClearAllInst").size(), 3u);
    EXPECT_EQ(InstRank().GetKey(kKey), nullptr);
    EXPECT_EQ(InstRank().GetFirstKill(kKey), nullptr);
}

}  // namespace
