// The first-charge gift, the server-opening claims and the festival claims through the sample's
// gate (sample: the gift is two of 1,1,1,1 and one of 1,2,1,1; task 1's group 0 is achieved by
// bit 0 of task value 100, claimed in bit 1, and gives one 1,1,1,1 until 864000000 s after the
// opening; festival 1's sub-task 0 gives one 1,1,1,1, claimed in bit 0 of task value 101), and
// the festivals the center begins and ends through the script call "FirstGiftMgr:NotifyFTChg".
#include "task/zor_playerfirstgift.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "script/zor_scriptvalpacker.h"
#include "server/zor_centershrdata.h"
#include "server/zor_scriptrpc.h"
#include "social/zor_worldrankingmgr.h"
#include "task/zor_festivaltaskcfg.h"
#include "task/zor_firstgiftmgr.h"
#include "task/zor_svropentaskcfg.h"
#include "zor_signinfixture.h"

namespace {

// In seconds, and equal to the largest award end the loaded table reports, which
// TheEventTablesPrepareTheirGroupsAndSubTasks checks. Subtracting it from a present Unix time
// stays well inside int32_t: 1800000000 - 864000000 = 936000000.
constexpr int kAwardEnd = 864000000;

// The opening time is not a member of the world but a slot reached through free functions, so the
// fixture saves it before a test moves it and writes it back afterwards.
class PlayerFirstGiftTest : public tasktest::ActivityWorld {
protected:
    void SetUp() override {
        ActivityWorld::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // the lines below would go on to use a world and a player that may not exist.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(SGetFirstGiftMgr()->Init());
        m_Opening = SGetCenterComShrData(SFirstGiftMgr::kOpenTimeSlot);
        // Takes and drops what the client was sent so far, so that the first look at the messages
        // in a test finds only what the test caused.
        ToClient(m_A);
    }
    void TearDown() override {
        SChgCenterComShrData(SFirstGiftMgr::kOpenTimeSlot, m_Opening);
        ActivityWorld::TearDown();
    }
    int32_t Potions() { return m_A->CountItemInAllBox(1, 1, 1, 1, 0); }
    // Takes the client's messages, so a second call sees only what was sent in between. The name
    // may stand anywhere in a message, so a longer name that contains it matches too.
    bool Called(const char* name) {
        for (const std::string& m : ToClient(m_A))
            if (m.find(name) != std::string::npos) return true;
        return false;
    }
    int32_t m_Opening = 0;
};

TEST_F(PlayerFirstGiftTest, TheFirstChargeGiftIsTakenOnceWhileTheFlagIsSet) {
    // A true Gate means that the request was delivered, not that it was granted: this one passes
    // the gate and still gives nothing.
    ASSERT_TRUE(Gate("ReqGetGift"));
    EXPECT_EQ(Potions(), 0) << "no flag, no gift";
    m_A->ChgFlags(SPlayerFirstGift::kFlagFirstGift, 1);
    // Last searches from this index on, so a call made before this request can't be taken for its
    // result.
    const size_t from = m_Proc.calls.size();
    ASSERT_TRUE(Gate("ReqGetGift"));
    EXPECT_EQ(Potions(), 2);
    EXPECT_EQ(m_A->CountItemInAllBox(1, 2, 1, 1, 0), 1);
    const int taken = Last("SetAccountFirstCharge", from);
    // Last gives -1 when the call was not made, and the next line would turn that into a huge
    // index.
    ASSERT_GE(taken, 0);
    EXPECT_EQ(m_Proc.calls[size_t(taken)], "SetAccountFirstCharge(0,0)");
    // Taking the gift clears the flag, and the third request relies on that: the flag is not set
    // again before it.
    EXPECT_EQ(m_A->GetSyncAttr(kSyncFlags) & SPlayerFirstGift::kFlagFirstGift, 0);
    ASSERT_TRUE(Gate("ReqGetGift"));
    EXPECT_EQ(Potions(), 2) << "once";
}

TEST_F(PlayerFirstGiftTest, AGiftThatDoesNotFitTheBagIsRefusedAndStaysOpen) {
    const int32_t free = m_A->GetItemList().GetRoomSize(0, item_roomsize_emptysize);
    // Leaves exactly one free cell, for example 29 swords for 30 free cells. The gift holds two
    // different items and so needs at least two cells; it must be refused whole, not given in
    // part.
    ASSERT_TRUE(m_A->SysAddItem(0, 12, 1, 1, free - 1, 2, 37, 0, 0, 0, 0, -1, -1, -1));
    m_A->ChgFlags(SPlayerFirstGift::kFlagFirstGift, 1);
    const size_t from = m_Proc.calls.size();
    ASSERT_TRUE(Gate("ReqGetGift"));
    EXPECT_EQ(Potions(), 0);
    // The refusal must come before the account is marked in the database. Were the call made here,
    // the gift would be used up without having been given.
    EXPECT_EQ(Last("SetAccountFirstCharge", from), -1);
    EXPECT_NE(m_A->GetSyncAttr(kSyncFlags) & SPlayerFirstGift::kFlagFirstGift, 0);
}

TEST_F(PlayerFirstGiftTest, AServerOpeningGroupIsClaimedOnceUpToTheAwardEnd) {
    // The openings of all cases derive from this one reading. The case at the award end holds only
    // while the claim is judged in the same second.
    const int32_t now = int32_t(SUnixTimeStamp());
    SChgCenterComShrData(SFirstGiftMgr::kOpenTimeSlot, now - kAwardEnd);
    // The cases share one player and depend on their order: the third makes the claim that the
    // fourth is refused for. Code 0 stands for no code told, and potions is the total held after
    // the case, not the gain. An opening at now - 864000001 ended one second ago and gives 113;
    // one at now - 864000000 ends right now and still counts.
    const struct {
        bool achieved;
        int32_t opening;
        int code;
        int32_t potions;
    } cases[] = {
        {false, now - kAwardEnd, 114, 0},     // not achieved
        {true, now - kAwardEnd - 1, 113, 0},  // one second after the award end
        {true, now - kAwardEnd, 0, 1},        // at the award end
        {true, now - kAwardEnd, 115, 1},      // claimed already
    };
    for (const auto& c : cases) {
        // Writes bit 0 alone. The claim in bit 1 survives from the third case to the fourth.
        m_A->GetTask().ChgTaskValBit(100, 0, c.achieved ? 1 : 0);
        SChgCenterComShrData(SFirstGiftMgr::kOpenTimeSlot, c.opening);
        ASSERT_TRUE(Gate("ReqReceiveAward", {1, 0}));
        const std::vector<int> codes = Codes();
        EXPECT_EQ(codes, c.code == 0 ? std::vector<int>{} : std::vector<int>{c.code}) << c.code;
        EXPECT_EQ(Potions(), c.potions) << c.code;
    }
    EXPECT_TRUE(m_A->GetTask().GetTaskValBit(100, 1));
    // Groups run from 0 to 9, so group 10 is the first one past the end. It must give nothing,
    // just as the other bad pair, and the count stays at the one potion claimed above.
    for (const std::vector<int>& bad : {std::vector<int>{1, 10}, std::vector<int>{9, 0}}) {
        ASSERT_TRUE(Gate("ReqReceiveAward", bad));
        EXPECT_EQ(Potions(), 1);
    }
}

TEST_F(PlayerFirstGiftTest, AFestivalSubTaskIsClaimedOnceWhileTheFestivalRuns) {
    ASSERT_TRUE(Gate("ReqReceiveFTAward", {1, 0}));
    // Code 1 is shared by several refusals here: a festival not running, a sub-task without a rule
    // and an unknown festival. A repeated claim has its own code, 137.
    EXPECT_EQ(Codes(), (std::vector<int>{1})) << "not running";
    // The second argument is 0 to begin the festival and 1 to end it.
    ASSERT_TRUE(m_Core.GetScriptEnv()->DoString("FirstGiftMgr:NotifyFTChg(1, 0)"));
    EXPECT_TRUE(Called("FTChg"));
    EXPECT_EQ(SGetFirstGiftMgr()->ChkActiveFestivalTask(1), 1);
    // The codes are not read after this claim, so the single 137 expected below covers both
    // requests and also shows that the successful one told no code.
    ASSERT_TRUE(Gate("ReqReceiveFTAward", {1, 0}));
    EXPECT_EQ(Potions(), 1);
    ASSERT_TRUE(Gate("ReqReceiveFTAward", {1, 0}));
    EXPECT_EQ(Codes(), (std::vector<int>{137}));
    ASSERT_TRUE(Gate("ReqReceiveFTAward", {1, 1}));
    EXPECT_EQ(Codes(), (std::vector<int>{1})) << "a sub-task without a rule";
    ASSERT_TRUE(Gate("ReqReceiveFTAward", {2, 0}));
    EXPECT_EQ(Codes(), (std::vector<int>{1})) << "an unknown festival";
    // An end of a festival that is not running changes nothing but is still told.
    ASSERT_TRUE(
        m_Core.GetScriptEnv()->DoString("FirstGiftMgr:NotifyFTChg(1, 1) FirstGiftMgr:NotifyFTChg(1, 1)"));
    // The first call ends the festival and the second finds none running; the count must rest at
    // 0.
    EXPECT_EQ(SGetFirstGiftMgr()->GetCurFestivalTaskNum(), 0);
    EXPECT_TRUE(Called("FTChg"));
    EXPECT_EQ(Potions(), 1);
}

// The blocks the tables prepare at loading: a group with a description but no parameters has
// parameters -1, a group without one nothing; a sub-task without a rule counts for nothing.
TEST_F(PlayerFirstGiftTest, TheEventTablesPrepareTheirGroupsAndSubTasks) {
    const SSvrOpenTaskQueryer first(1), ranking(2);
    ASSERT_TRUE(first.IsValid() && ranking.IsValid());
    EXPECT_EQ(first.GetRuleNum(), 1u);
    EXPECT_EQ(first.GetAwardItemCnt(0), 1u);
    EXPECT_EQ(first.GetAwardItemCnt(1), 0u);
    EXPECT_EQ(first.GetAwardItemCnt(10), 0u);
    for (uint32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(first.GetSOTParam(0, k), -1) << k;
        EXPECT_EQ(first.GetSOTParam(1, k), 0) << k;
    }
    // An index out of range also answers -1, for a group past 9 as for a parameter past 4. So -1
    // alone does not tell a group without parameters from a wrong index.
    EXPECT_EQ(first.GetSOTParam(10, 0), -1);
    EXPECT_EQ(first.GetSOTParam(0, 5), -1);
    // Score type 1, first place 1 and last place 3, the same form that RankAwardTest writes as
    // "1|5|3"; the fourth value is 0.
    EXPECT_EQ((std::vector<int32_t>{ranking.GetSOTParam(0, 0), ranking.GetSOTParam(0, 1),
                                    ranking.GetSOTParam(0, 2), ranking.GetSOTParam(0, 3)}),
              (std::vector<int32_t>{1, 1, 3, 0}));
    EXPECT_EQ(SGetSvrOpenTaskCfg()->GetMaxAwardEnd(), kAwardEnd);
    // The ids on either side of the two tasks the sample holds, 1 and 2.
    for (uint32_t id : {0u, 3u}) EXPECT_FALSE(SSvrOpenTaskQueryer(id).IsValid()) << id;
    const SFestivalTaskQueryer festival(1);
    ASSERT_TRUE(festival.IsValid());
    EXPECT_EQ(festival.GetSubTaskNum(), 1u);
    EXPECT_EQ(festival.GetAwardItemCnt(0), 1u);
    EXPECT_EQ(festival.GetAwardItemCnt(1), 0u);
    EXPECT_EQ(festival.GetAwardItemCnt(6), 0u);
    for (uint32_t id : {0u, 2u}) EXPECT_FALSE(SFestivalTaskQueryer(id).IsValid()) << id;
}

// Group 0 of task 2 names a list, but this test answers no query that would fill it; group 0 of
// task 1 has only parameters of -1 and so names no list at all.
TEST_F(PlayerFirstGiftTest, ARankingAwardWithoutAListOrCachedRecordsMailsNothing) {
    ToCenter();
    ASSERT_TRUE(
        m_Core.GetScriptEnv()->DoString("FirstGiftMgr:SOTRankAward(2, 0) FirstGiftMgr:SOTRankAward(1, 0)"));
    EXPECT_TRUE(ToCenter().empty());
}

}  // namespace

namespace {

// The ranking task's groups mailed to the places of the level list (score type 1) cached on this
// world: the sample's task 2 gains groups 1 (places 5 to 3), 2 (place 5 alone) and 3 (places 1
// to 40), one potion each, and the list's refresh brings 35 rows, of which 30 are cached and place
// 2 has no name. The center asks through its script call "FirstGiftMgr:SOTRankAward".
class RankAwardTest : public PlayerFirstGiftTest {
protected:
    void SetUp() override {
        const std::string path = "settings/task/svropentask.txt";
        std::vector<std::vector<std::string>> rows;
        std::istringstream lines(zortest::ReadFile(path));
        for (std::string line; std::getline(lines, line);) {
            rows.emplace_back();
            std::istringstream cells(line);
            for (std::string cell; std::getline(cells, cell, '\t');) rows.back().push_back(cell);
            // Splitting with getline drops an empty last cell, so rows come out with different
            // lengths. The common width makes each cell written below exist; the highest is 170 +
            // 5 * 3 = 185.
            rows.back().resize(220);
        }
        ASSERT_GE(rows.size(), 4u);
        std::vector<std::string>& task = rows[3];
        // The row is picked by position, so this stops the test if the sample's rows are ever
        // reordered.
        ASSERT_EQ(task[0], "2");
        // Score type, first place and last place. A last place of 0 means the first place alone.
        const char* params[] = {"1|5|3", "1|5|0", "1|1|40"};
        // Description and parameters take one column a group, the item and its two values five
        // columns a group. Group 2 thus fills cells 12, 22, 80, 130 and 180.
        for (int g = 1; g <= 3; ++g) {
            task[10 + g] = "group";
            task[20 + g] = params[g - 1];
            task[70 + 5 * g] = "1,1,1,1";
            task[120 + 5 * g] = "1";
            task[170 + 5 * g] = "1";
        }
        std::string text;
        for (const auto& row : rows) {
            for (size_t c = 0; c < row.size(); ++c) text += (c != 0 ? "\t" : "") + row[c];
            text += "\n";
        }
        // The changed table has to be on disk before the base SetUp below loads the world's
        // tables.
        ASSERT_TRUE(zortest::WriteFile(path, text));
        PlayerFirstGiftTest::SetUp();
        if (HasFatalFailure()) return;
        SWorldRankingMgr* ranks = SGetWorldRankingMgr();
        // Taken before Init, because Init itself makes the queries answered below.
        const size_t from = m_Proc.calls.size();
        ASSERT_TRUE(ranks->Init());
        Rows places;
        for (int i = 1; i <= 35; ++i) {
            const std::string name = i == 2 ? "" : "place" + std::to_string(i);
            places.push_back(
                {"owner", name, "", "", std::to_string(100 - i), "0", "1", std::to_string(i), "0"});
        }
        // Of the ranking queries only the one whose context carries score type 1 is answered. The
        // size is tested first, as a context may be too short to hold a third byte.
        for (size_t i = from; i < m_Proc.calls.size(); ++i)
            if (m_Proc.calls[i].rfind("GetPointRank(", 0) == 0 && m_Proc.contexts[i].size() > 2 &&
                m_Proc.contexts[i][2] == 1)
                Answer(int(i), places);
        ASSERT_NE(ranks->GetCacheRecSet(1), nullptr);
        // Element 7 of the record set holds the number of cached records: 35 rows were sent and 30
        // kept.
        ASSERT_EQ(ranks->GetCacheRecSet(1)[7], 30);
    }
    void TearDown() override {
        // TearDown also runs after a SetUp that stopped early, hence the test for null.
        if (SWorldRankingMgr* ranks = SGetWorldRankingMgr()) ranks->Unit();
        PlayerFirstGiftTest::TearDown();
    }
    // The places mailed by the center's call for a group.
    std::vector<int> Mailed(int32_t group) {
        // The values are packed in a buffer of their own, since where they belong in the message
        // is known only once the header has been written. Header and values are then joined and
        // run as a call from the center.
        char packed[64];
        SScriptValPacker values(packed, sizeof packed);
        EXPECT_TRUE(values.PushVal(2) && values.PushVal(group));
        uint8_t msg[128];
        const int32_t head = SC2WRPCPackHeader("FirstGiftMgr:SOTRankAward", msg, sizeof msg);
        EXPECT_GT(head, 0);
        std::memcpy(msg + head, packed, size_t(values.GetPackedSize()));
        ToCenter();
        EXPECT_TRUE(
            SProcessScriptRPC(m_Core.GetScriptEnv(), msg, uint32_t(head + values.GetPackedSize()), 1));
        std::vector<int> places;
        for (const std::string& m : ToCenter())
            for (int i = 1; i <= 35; ++i) {
                const std::string name = "place" + std::to_string(i);
                const size_t at = m.find(name);
                // The byte after the name must end it, or "place1" would also be found in
                // "place10". At the very end of the string the index gives '\0' as well, so a name
                // there counts too.
                if (at != std::string::npos && m[at + name.size()] == '\0') places.push_back(i);
            }
        return places;
    }
};

TEST_F(RankAwardTest, GroupsMailTheirPlacesOfTheCachedList) {
    EXPECT_TRUE(Mailed(1).empty()) << "first place after the last";
    EXPECT_EQ(Mailed(2), (std::vector<int>{5})) << "one place";
    // Places 1 to 40 are cut to the 30 cached, and nameless place 2 is skipped, which leaves 29
    // mails in the order of the places.
    std::vector<int> all;
    for (int i = 1; i <= 30; ++i)
        if (i != 2) all.push_back(i);
    EXPECT_EQ(Mailed(3), all) << "places 1 to 30 that hold a name";
}

}  // namespace
