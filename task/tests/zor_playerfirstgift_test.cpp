// The first-charge gift, the server-opening claims and the festival claims through the sample's
// gate (sample: the gift is two of 1,1,1,1 and one of 1,2,1,1; task 1's group 0 is achieved by
// bit 0 of task value 100, claimed in bit 1, and gives one 1,1,1,1 until 864000000 s after the
// opening; festival 1's sub-task 0 gives one 1,1,1,1, claimed in bit 0 of task value 101), and
// the festivals the center begins and ends through the script call "FirstGiftMgr:NotifyFTChg".
#include <gtest/gtest.h>

#include "server/zor_centershrdata.h"
#include "task/zor_festivaltaskcfg.h"
#include "task/zor_firstgiftmgr.h"
#include "task/zor_playerfirstgift.h"
#include "task/zor_svropentaskcfg.h"
#include "zor_signinfixture.h"

namespace {

constexpr int kAwardEnd = 864000000;

class PlayerFirstGiftTest : public tasktest::ActivityWorld {
protected:
    void SetUp() override {
        ActivityWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(SGetFirstGiftMgr()->Init());
        m_Opening = SGetCenterComShrData(SFirstGiftMgr::kOpenTimeSlot);
        ToClient(m_A);
    }
    void TearDown() override {
        SChgCenterComShrData(SFirstGiftMgr::kOpenTimeSlot, m_Opening);
        ActivityWorld::TearDown();
    }
    int32_t Potions() { return m_A->CountItemInAllBox(1, 1, 1, 1, 0); }
    bool Called(const char* name) {
        for (const std::string& m : ToClient(m_A))
            if (m.find(name) != std::string::npos) return true;
        return false;
    }
    int32_t m_Opening = 0;
};

TEST_F(PlayerFirstGiftTest, TheFirstChargeGiftIsTakenOnceWhileTheFlagIsSet) {
    ASSERT_TRUE(Gate("ReqGetGift"));
    EXPECT_EQ(Potions(), 0) << "no flag, no gift";
    m_A->ChgFlags(SPlayerFirstGift::kFlagFirstGift, 1);
    const size_t from = m_Proc.calls.size();
    ASSERT_TRUE(Gate("ReqGetGift"));
    EXPECT_EQ(Potions(), 2);
    EXPECT_EQ(m_A->CountItemInAllBox(1, 2, 1, 1, 0), 1);
    const int taken = Last("SetAccountFirstCharge", from);
    ASSERT_GE(taken, 0);
    EXPECT_EQ(m_Proc.calls[size_t(taken)], "SetAccountFirstCharge(0,0)");
    EXPECT_EQ(m_A->GetSyncAttr(kSyncFlags) & SPlayerFirstGift::kFlagFirstGift, 0);
    ASSERT_TRUE(Gate("ReqGetGift"));
    EXPECT_EQ(Potions(), 2) << "once";
}

TEST_F(PlayerFirstGiftTest, AGiftThatDoesNotFitTheBagIsRefusedAndStaysOpen) {
    const int32_t free = m_A->GetItemList().GetRoomSize(0, item_roomsize_emptysize);
    ASSERT_TRUE(m_A->SysAddItem(0, 12, 1, 1, free - 1, 2, 37, 0, 0, 0, 0, -1, -1, -1));
    m_A->ChgFlags(SPlayerFirstGift::kFlagFirstGift, 1);
    const size_t from = m_Proc.calls.size();
    ASSERT_TRUE(Gate("ReqGetGift"));
    EXPECT_EQ(Potions(), 0);
    EXPECT_EQ(Last("SetAccountFirstCharge", from), -1);
    EXPECT_NE(m_A->GetSyncAttr(kSyncFlags) & SPlayerFirstGift::kFlagFirstGift, 0);
}

TEST_F(PlayerFirstGiftTest, AServerOpeningGroupIsClaimedOnceUpToTheAwardEnd) {
    const int32_t now = int32_t(SUnixTimeStamp());
    SChgCenterComShrData(SFirstGiftMgr::kOpenTimeSlot, now - kAwardEnd);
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
        m_A->GetTask().ChgTaskValBit(100, 0, c.achieved ? 1 : 0);
        SChgCenterComShrData(SFirstGiftMgr::kOpenTimeSlot, c.opening);
        ASSERT_TRUE(Gate("ReqReceiveAward", {1, 0}));
        const std::vector<int> codes = Codes();
        EXPECT_EQ(codes, c.code == 0 ? std::vector<int>{} : std::vector<int>{c.code}) << c.code;
        EXPECT_EQ(Potions(), c.potions) << c.code;
    }
    EXPECT_TRUE(m_A->GetTask().GetTaskValBit(100, 1));
    for (const std::vector<int>& bad : {std::vector<int>{1, 10}, std::vector<int>{9, 0}}) {
        ASSERT_TRUE(Gate("ReqReceiveAward", bad));
        EXPECT_EQ(Potions(), 1);
    }
}

TEST_F(PlayerFirstGiftTest, AFestivalSubTaskIsClaimedOnceWhileTheFestivalRuns) {
    ASSERT_TRUE(Gate("ReqReceiveFTAward", {1, 0}));
    EXPECT_EQ(Codes(), (std::vector<int>{1})) << "not running";
    ASSERT_TRUE(m_Core.GetScriptEnv()->DoString("FirstGiftMgr:NotifyFTChg(1, 0)"));
    EXPECT_TRUE(Called("FTChg"));
    EXPECT_EQ(SGetFirstGiftMgr()->ChkActiveFestivalTask(1), 1);
    ASSERT_TRUE(Gate("ReqReceiveFTAward", {1, 0}));
    EXPECT_EQ(Potions(), 1);
    ASSERT_TRUE(Gate("ReqReceiveFTAward", {1, 0}));
    EXPECT_EQ(Codes(), (std::vector<int>{137}));
    ASSERT_TRUE(Gate("ReqReceiveFTAward", {1, 1}));
    EXPECT_EQ(Codes(), (std::vector<int>{1})) << "a sub-task without a rule";
    ASSERT_TRUE(Gate("ReqReceiveFTAward", {2, 0}));
    EXPECT_EQ(Codes(), (std::vector<int>{1})) << "an unknown festival";
    // An end of a festival that is not running changes nothing but is still told.
    ASSERT_TRUE(m_Core.GetScriptEnv()->DoString("FirstGiftMgr:NotifyFTChg(1, 1) FirstGiftMgr:NotifyFTChg(1, 1)"));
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
    EXPECT_EQ(first.GetSOTParam(10, 0), -1);
    EXPECT_EQ(first.GetSOTParam(0, 5), -1);
    EXPECT_EQ((std::vector<int32_t>{ranking.GetSOTParam(0, 0), ranking.GetSOTParam(0, 1), ranking.GetSOTParam(0, 2),
                                    ranking.GetSOTParam(0, 3)}),
              (std::vector<int32_t>{1, 1, 3, 0}));
    EXPECT_EQ(SGetSvrOpenTaskCfg()->GetMaxAwardEnd(), kAwardEnd);
    for (uint32_t id : {0u, 3u}) EXPECT_FALSE(SSvrOpenTaskQueryer(id).IsValid()) << id;
    const SFestivalTaskQueryer festival(1);
    ASSERT_TRUE(festival.IsValid());
    EXPECT_EQ(festival.GetSubTaskNum(), 1u);
    EXPECT_EQ(festival.GetAwardItemCnt(0), 1u);
    EXPECT_EQ(festival.GetAwardItemCnt(1), 0u);
    EXPECT_EQ(festival.GetAwardItemCnt(6), 0u);
    for (uint32_t id : {0u, 2u}) EXPECT_FALSE(SFestivalTaskQueryer(id).IsValid()) << id;
}

TEST_F(PlayerFirstGiftTest, ARankingAwardWithoutAListOrCachedRecordsMailsNothing) {
    ToCenter();
    ASSERT_TRUE(m_Core.GetScriptEnv()->DoString("FirstGiftMgr:SOTRankAward(2, 0) FirstGiftMgr:SOTRankAward(1, 0)"));
    EXPECT_TRUE(ToCenter().empty());
}

}  // namespace
