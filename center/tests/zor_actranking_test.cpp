// The center activity ranking through the worlds' script calls ("ActRank:ReqAddData",
// "ActRank:ReqSrhLs"), the script's clear, its tick, shut-down and database answers: best results
// ranked by value then report moment, a new best announced, versioned lists published hourly,
// 30 entries kept, weekly award mails one activity a step, throttled saves, loads, bad answers.
#include <cstring>

#include "center/tests/zor_rankrig.h"
#include "runtime/zor_bytecodec.h"

namespace {

using ranktest::Bytes;

constexpr uint32_t kRace = 1;  // the announcing, paying activity on map 1 (Field)

// Builds the context an answer carries back: byte 16, the kind, then the map, with the rest of
// kCtxLen left zero. Here kind 4 answers a save, kind 5 brings loaded rows, and kind 7 is one the
// ranking ignores.
std::vector<uint8_t> Ctx(uint8_t kind, uint32_t map = kRace) {
    std::vector<uint8_t> c(SActRanking::kCtxLen);
    SByteWriter(c.data(), c.size()).U8(16).U8(kind).U32(map);
    return c;
}

class ActRankingTest : public ranktest::RankRig {
protected:
    void SetUp() override {
        RankRig::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be checked before the rig is used.
        if (HasFatalFailure()) return;
        // 33 players are more than the 30 entries kept, so a test can overflow a list. Id 99 stays
        // unknown on purpose.
        for (uint32_t id = 1; id <= 33; ++id) ASSERT_NE(Online(id, ("uuid" + std::to_string(id)).c_str(), 1), nullptr);
        // Discards what the logins sent, so a test's first read holds only its own messages.
        Sent();
    }
    // Takes the player first, while the script call wants it last. A lower value is better, and
    // extra is the report moment that breaks ties.
    void Report(uint32_t id, uint32_t value, uint32_t extra, uint32_t map = kRace) {
        FromWorld("ActRank:ReqAddData", map, value, extra, id);
    }
    // The ranking messages since the last call.
    std::vector<Bytes> Rank() {
        std::vector<Bytes> rank;
        // The named calls returned by the same Sent are thrown away here, so banners must be
        // counted before the lists are read.
        Sent(&rank);
        return rank;
    }
    // Names and ranks of a published list (kind 6).
    static std::vector<std::string> List(const Bytes& m) {
        std::vector<std::string> out;
        // Entries of 28 bytes follow a 13-byte head, with the rank at offset 2 and the name at
        // offset 8. A 10-byte "unchanged" reply therefore gives an empty list.
        for (size_t at = 13; at + 28 <= m.size(); at += 28)
            out.push_back(std::string(reinterpret_cast<const char*>(&m[at + 8])) + ":" + std::to_string(m[at + 2]));
        return out;
    }
    size_t Banners() {
        size_t n = 0;
        // An announcement goes to each world separately, so one new best counts as 3.
        for (const auto& c : Named(Sent(), "ChatMgr:GMsg")) n += c.values[0] == "3674";
        return n;
    }
};

TEST_F(ActRankingTest, ResultsRankByValueThenMomentAndListsKeepTheirVersionTillPublished) {
    Report(1, 50, 10);
    EXPECT_EQ(Banners(), 3u) << "the first best, to every world";
    Report(2, 50, 10);
    EXPECT_EQ(Banners(), 3u) << "equal to the best in the announced moment";
    // Neither 60 nor a 50 at moment 20 is announced: the first is worse than the best 50, the
    // second equals it but comes after moment 10.
    Report(3, 60, 5);
    Report(4, 50, 20);
    Report(1, 55, 1);  // worse: nothing changes
    EXPECT_EQ(Banners(), 0u);

    FromWorld("ActRank:ReqSrhLs", 3u, kRace, 0);
    auto rank = Rank();
    ASSERT_EQ(rank.size(), 1u);
    ASSERT_EQ(rank[0][1], 6);
    ASSERT_EQ(rank[0].size(), 13u + 28 * 4);
    SByteReader in(rank[0].data(), rank[0].size());
    EXPECT_EQ(in.At<uint16_t>(6), 1u) << "first publication";
    EXPECT_EQ(in.At<uint32_t>(8), kRace);
    // Equal value and moment share a place and the next place follows without a gap: 50 at 10
    // twice is 1 and 1, 50 at 20 is 2, 60 is 3.
    EXPECT_EQ(List(rank[0]), (std::vector<std::string>{"role1:1", "role2:1", "role4:2", "role3:3"}));

    FromWorld("ActRank:ReqSrhLs", 3u, kRace, 1);
    rank = Rank();
    ASSERT_EQ(rank.size(), 1u);
    EXPECT_EQ(rank[0].size(), 10u) << "the list unchanged";
    Report(5, 40, 30);
    FromWorld("ActRank:ReqSrhLs", 3u, kRace, 1);
    EXPECT_EQ(Rank()[0].size(), 10u) << "a new result waits for the hourly publication";
    Run("ActRank:UpdateSyncRkInfo()");
    FromWorld("ActRank:ReqSrhLs", 3u, kRace, 1);
    rank = Rank();
    ASSERT_EQ(rank.size(), 1u);
    EXPECT_EQ(List(rank[0]).front(), "role5:1");

    // An activity without data answers an empty list of version 0, then "unchanged".
    FromWorld("ActRank:ReqSrhLs", 3u, 9u, 7);
    rank = Rank();
    ASSERT_EQ(rank.size(), 1u);
    // Only the 13-byte head comes back, because the version 7 asked with differs from 0. Asking
    // with 0 then matches and gets the short reply.
    EXPECT_EQ(rank[0].size(), 13u);
    FromWorld("ActRank:ReqSrhLs", 3u, 9u, 0);
    EXPECT_EQ(Rank()[0].size(), 10u);
    FromWorld("ActRank:ReqSrhLs", 99u, kRace, 0);
    FromWorld("ActRank:ReqAddData", kRace, 1u, 1u, 99u);
    EXPECT_TRUE(Rank().empty()) << "a player the center does not know";
}

TEST_F(ActRankingTest, TheThirtyFirstIsDroppedAndAClearStartsANewBest) {
    // Values run from 101 to 131, so role31 holds the worst result and is the one to fall out.
    for (uint32_t id = 1; id <= 31; ++id) Report(id, 100 + id, id);
    FromWorld("ActRank:ReqSrhLs", 3u, kRace, 0);
    ASSERT_EQ(Rank().at(0).size(), 13u + 28 * 30);
    const auto* published = ActRank().GetPublished(kRace);
    ASSERT_NE(published, nullptr);
    EXPECT_EQ(published->list.size(), 30u);
    EXPECT_EQ(ActRank().GetKey(kRace)->roles.count("role31"), 0u);
    // Copied as a number before the clear, which raises the version of the published list.
    const uint32_t version = published->version;

    // The clear publishes at once: the version rises without a run of UpdateSyncRkInfo.
    Run("ActRank:ClearRkInfoData(1)");
    EXPECT_EQ(ActRank().GetPublished(kRace)->version, version + 1);
    FromWorld("ActRank:ReqSrhLs", 3u, kRace, int32_t(version));
    auto rank = Rank();
    ASSERT_EQ(rank.size(), 1u);
    EXPECT_EQ(rank[0].size(), 13u) << "the old version gets the empty list";
    Sent();
    // 500 is far worse than the earlier best of 101, so the banner shows that the clear also
    // forgot the best.
    Report(7, 500, 99);
    EXPECT_EQ(Banners(), 3u) << "after a clear any result is a new best";
}

TEST_F(ActRankingTest, WeeklyAwardsMailThePublishedPlacesOneActivityAStep) {
    Report(1, 50, 10);
    Report(2, 60, 10);
    Report(3, 70, 10);
    Report(4, 80, 10);
    Sent();
    // A done stamp of 0 makes the awards due on the next tick.
    SChgGlobalTaskUShrData(SActRanking::kAwardsDoneVal, 0);
    ActRank().TimeTrigger1FPS();
    std::vector<std::string> mailed;
    for (const auto& c : Named(Sent(), "GM:SendMailToPlayer")) {
        EXPECT_EQ(c.values[1], "Activity reward");
        EXPECT_EQ(c.values[2], "Your place in the Race ranking earns this reward.");
        mailed.push_back(c.values[0] + ":" + c.values[7]);
    }
    EXPECT_EQ(mailed, (std::vector<std::string>{"role1:1", "role2:2", "role4:4"})) << "place 3 pays nothing";
    // The row value remembers which activity comes next, so the payment continues from there on
    // later ticks.
    EXPECT_EQ(SGetGlobalTaskShrData(SActRanking::kAwardsRowVal), 1);
    Ticks(ActRank(), 20);
    EXPECT_TRUE(Named(Sent(), "GM:SendMailToPlayer").empty()) << "the activity that is off pays nothing";
    // When the rows are through, the done value takes the current time and the row returns to 0
    // for the next round.
    EXPECT_EQ(uint32_t(SGetGlobalTaskShrData(SActRanking::kAwardsDoneVal)), g_SysTime.load());
    EXPECT_EQ(SGetGlobalTaskShrData(SActRanking::kAwardsRowVal), 0);
    Ticks(ActRank(), 20);
    EXPECT_TRUE(Named(Sent(), "GM:SendMailToPlayer").empty()) << "done today";
}

TEST_F(ActRankingTest, SavesAreThrottledAndShutDownWaitsAtMostThreeSeconds) {
    Report(2, 60, 10);
    Report(1, 50, 10);
    Report(1, 45, 12, 6);
    Db();
    ActRank().TimeTrigger1FPS();
    // Activities 1 and 6 both have unsaved results, yet one tick writes only activity 1.
    EXPECT_EQ(DbCalls("ClearInsRank("), (std::vector<std::string>{"ClearInsRank(1,0,2)"}));
    // Makes activity 1 unsaved again while its two rows are still unanswered.
    Report(3, 70, 10);
    Ticks(ActRank(), 5);
    EXPECT_TRUE(DbCalls("ClearInsRank(").empty()) << "two answers pending";
    Answer(ActRank(), Ctx(4));
    Answer(ActRank(), Ctx(4));
    Ticks(ActRank(), 5);
    const auto calls = Db();
    ASSERT_GE(calls.size(), 2u);
    // Activity 6 goes first although activity 1 changed again, so a busy activity does not hold
    // back the other.
    EXPECT_EQ(calls[0], "ClearInsRank(6,0,2)");
    EXPECT_EQ(calls[1], "SetInsRank(6,0,2,1,'role1','',45,0,12,0,0,0)");

    ActRank().NotifyShutdown();
    EXPECT_FALSE(ActRank().ShutdownLoop());
    EXPECT_EQ(DbCalls("SetInsRank(1,0,2,").size(), 3u) << "the full run, in role-name order";
    // Four answers fit one per saved row: one row of activity 6 still open plus the three of
    // activity 1 just written.
    for (int i = 0; i < 4; ++i) Answer(ActRank(), Ctx(4));
    EXPECT_TRUE(ActRank().ShutdownLoop());
    Report(4, 10, 1);
    ActRank().NotifyShutdown();
    // No answer arrives for role4's result, so only the clock moving past 3000 ms can end the
    // wait.
    ranktest::g_Ms += 3001;
    EXPECT_TRUE(ActRank().ShutdownLoop()) << "3 s passed";
}

TEST_F(ActRankingTest, LoadsRebuildTheRankingAndBadAnswersChangeNothing) {
    ASSERT_TRUE(ActRank().Init());
    EXPECT_EQ(DbCalls("GetInsRank("), (std::vector<std::string>{"GetInsRank(1,0,2)"})) << "the enabled activity";
    // The columns follow the order of the SetInsRank arguments: value at index 6, profession at 7,
    // report moment at 8.
    auto row = [](const char* name, const char* value, const char* extra) {
        return std::vector<std::string>{"1", "0", "2", "1", name, "", value, "4", extra, "0", "0", "0"};
    };
    // The rows arrive unsorted, so the order checked below comes from the ranking and not from the
    // database.
    Answer(ActRank(), Ctx(5), {row("b", "50", "20"), row("a", "50", "10"), row("c", "40", "30")});
    const auto* info = ActRank().GetKey(kRace);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->best, 40u);
    EXPECT_EQ(info->needSave, 1);
    Run("ActRank:UpdateSyncRkInfo()");
    const auto* published = ActRank().GetPublished(kRace);
    ASSERT_EQ(published->list.size(), 3u);
    EXPECT_EQ(std::string(published->list[0].name), "c");
    EXPECT_EQ(std::string(published->list[1].name), "a") << "the earlier report";
    EXPECT_EQ(published->list[2].rank, 3);
    EXPECT_EQ(published->list[1].profession, 4);

    std::vector<uint8_t> shortCtx = Ctx(5);
    shortCtx.pop_back();
    Answer(ActRank(), shortCtx, {row("z", "1", "1")});
    Answer(ActRank(), Ctx(5), {row("z", "1", "1")}, 0);
    Answer(ActRank(), Ctx(5), {});
    Answer(ActRank(), Ctx(7), {row("z", "1", "1")});
    // Still a, b and c: no z was added, and the answer without rows did not empty the ranking.
    EXPECT_EQ(ActRank().GetKey(kRace)->roles.size(), 3u);
}

}  // namespace
