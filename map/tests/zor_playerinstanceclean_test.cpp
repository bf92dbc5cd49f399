// The instance sweep of a player: the refusal codes, a money sweep from start to its rewards, the
// finishing price, a stop's share of experience, IB sweeps through the IB agent with the items
// given back when the payment is refused, and the saved record "InstClean".
#include "map/zor_playerinstanceclean.h"

#include <gtest/gtest.h>

#include <string>

#include "map/tests/zor_instancetestworld.h"
#include "map/zor_playerinstancechoicer.h"
#include "tests/support/zor_fakeresult.h"

namespace {

using maptest::InstanceWorld;
using playertest::ClientCall;

// Replaces the database procedure of the instance world with a recording one, so that IB payments
// stay open until a test answers them. Sweeps are started through the player's requests, time is
// moved by setting g_SysTime, and Active lets the sweep notice it.
class SweepTest : public InstanceWorld {
protected:
    void SetUp() override {
        InstanceWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Core.SetDBProcs(&m_Pay, &m_Log);
    }
    SPlayerInstanceClean& Sweep() { return Player().GetInstanceClean(); }
    void GiveItems(int32_t n) {
        ASSERT_TRUE(Player().SysAddItem(0, 12, 1, 1, n, 2, 37, 0, 0, 0, 0, -1, -1, -1));
    }
    // Answers the queued IB payment with a return code (1 paid, 2 refused).
    void AnswerPay(int32_t retCode) {
        ASSERT_FALSE(m_Pay.contexts.empty());
        playertest::SFakeResult r;
        r.retCode = retCode;
        r.context = m_Pay.contexts.back();
        Player().GetIBAgent().ProcessIBPay(&r);
    }
    std::string Blob() {
        uint8_t out[SPlayerInstanceClean::kSaveSize];
        Sweep().WriteBuff(out);
        return std::string(reinterpret_cast<const char*>(out), sizeof out);
    }
    int32_t Load(const std::string& blob) {
        return Sweep().LoadFromBuff(reinterpret_cast<const uint8_t*>(blob.data()), int32_t(blob.size()));
    }
    zortest::SRecordingProc m_Pay;
};

TEST_F(SweepTest, RequestsOutsideTheRulesAreRefusedWithTheirCodes) {
    // A run costs 50 money, so 100 covers the accepted case with 2 runs and falls short for 3.
    ASSERT_TRUE(Player().Earn(100, 0, 0, 1));
    struct Case {
        const char* why;
        uint32_t map;
        int32_t lv, type, count, expItems, code;
    } cases[] = {
        {"template 0", 0, 0, 0, 1, 0, 1},
        {"level 3", kKeep, 3, 0, 1, 0, 1},
        {"level -1", kKeep, -1, 0, 1, 0, 1},
        {"type 2", kKeep, 0, 2, 1, 0, 1},
        {"no runs", kKeep, 0, 0, 0, 0, 1},
        {"65536 runs", kKeep, 0, 0, 65536, 0, 1},
        {"3 experience items for 2 runs", kKeep, 0, 0, 2, 3, 1},
        {"negative experience items", kKeep, 0, 0, 2, -1, 1},
        {"a level the rule does not sweep", kKeep, 1, 0, 1, 0, 1},
        {"a template without a rule", kTower, 0, 0, 1, 0, 1},
        {"3 runs cost 150 money", kKeep, 0, 0, 3, 0, 6},
        {"20 IB per run", kKeep, 0, 1, 1, 0, 7},
        {"an experience item not in the bag", kKeep, 0, 0, 2, 1, 10},
        {"accepted", kKeep, 0, 0, 2, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sweep().ChkInstClean(c.map, c.lv, c.type, c.count, c.expItems), c.code) << c.why;
    // With 200 money four runs are affordable, so the answer is the daily limit's 9 and not the 6
    // for missing money.
    ASSERT_TRUE(Player().Earn(100, 0, 0, 1));
    EXPECT_EQ(Sweep().ChkInstClean(kKeep, 0, 0, 4, 0), 9) << "4 runs over the daily limit of 3";
    // Leaves 1 point of fatigue for a request that needs 2. The second Load restores enough for
    // the start further down.
    Player().GetFatigue().Load(0, 1, kNow, 0, kNow);
    EXPECT_EQ(Sweep().ChkInstClean(kKeep, 0, 0, 2, 0), 8) << "a fatigue cost of 1 per run";
    Player().GetFatigue().Load(0, 100, kNow, 0, kNow);
    const std::string before = Blob();
    Sweep().ReqStartInstClean(kKeep, 0, 0, 4, 0);
    EXPECT_EQ(Blob(), before) << "a refused request changes nothing";
    Sweep().ReqStartInstClean(kKeep, 0, 0, 1, 0);
    // Money and daily entries would still allow another run, so the running sweep alone explains
    // the code 2.
    EXPECT_EQ(Sweep().ChkInstClean(kKeep, 0, 0, 1, 0), 2) << "one sweep at a time";
}

TEST_F(SweepTest, AMoneySweepPaysWaitsAndGivesItsRewards) {
    ASSERT_TRUE(Player().Earn(100, 0, 0, 1));
    Sweep().ReqStartInstClean(kKeep, 0, 0, 2, 0);
    ASSERT_EQ(Sweep().IsInstCleaning(), 1);
    EXPECT_EQ(Player().GetMoneyInBox(), 0);
    EXPECT_EQ(Player().GetInstanceChoicer().GetEnterTimes(kKeep, 0), 2) << "both runs count as entries";
    EXPECT_EQ(Sweep().GetCleanDuration(), 1200);
    EXPECT_EQ(Count(ClientCall("StartICSuc", kKeep, 0, 0, 2, 0, kNow, 1200)), 1u);
    EXPECT_TRUE(Player().GetDBMgr().IsDirty(kDBInstClean));
    // The finishing price: remaining minutes rounded up x 5 / 10, at least 1.
    for (auto [left, price] : {std::pair{1200, 10}, {61, 1}, {30, 1}}) {
        g_SysTime = kNow + 1200 - uint32_t(left);
        EXPECT_EQ(Sweep().CalcSpeedFshCleanNeedItemCnt(), price) << left << " s left";
    }
    const int64_t exp = Player().GetExp().GetExp();
    // One second before the end Active must leave the sweep running; at exactly 1200 s it
    // finishes.
    g_SysTime = kNow + 1199;
    Sweep().Active();
    EXPECT_EQ(Sweep().IsInstCleaning(), 1);
    g_SysTime = kNow + 1200;
    Sweep().Active();
    EXPECT_EQ(Sweep().IsInstCleaning(), 0);
    EXPECT_EQ(Count(ClientCall("FshIC", 200)), 1u) << "two runs of 10 tenths of 100";
    EXPECT_GT(Player().GetExp().GetExp(), exp);
    EXPECT_EQ(CountItems(), 2) << "the award item once per run";
    EXPECT_EQ(Player().GetInstanceChoicer().GetCmpTimes(kKeep, 0), 2) << "both runs completed";
}

TEST_F(SweepTest, AStopGivesThePassedShareOfTheExperience) {
    ASSERT_TRUE(Player().Earn(150, 0, 0, 1));
    Sweep().ReqStartInstClean(kKeep, 0, 0, 3, 0);
    ASSERT_EQ(Sweep().IsInstCleaning(), 1);
    // Whole minutes count: 10 min 59 s passes as 10 of 30, so 300 x 10 / 30 = 100. Counting
    // seconds would give 109.
    g_SysTime = kNow + 10 * 60 + 59;
    Sweep().ReqStopInstClean();
    EXPECT_EQ(Sweep().IsInstCleaning(), 0);
    EXPECT_EQ(Count(ClientCall("StopIC", 100)), 1u) << "10 of 30 minutes of 300";
    EXPECT_EQ(CountItems(), 0) << "no items";
    EXPECT_EQ(Player().GetInstanceChoicer().GetEnterTimes(kKeep, 0), 3) << "entries stay counted";
}

TEST_F(SweepTest, AnIBSweepStartsWhenPaidAndARefusedOneReturnsTheItems) {
    Player().SetSyncAttr(kSyncIB, 100, 0);
    GiveItems(3);
    // Type 1 pays with IB: two runs at 20 each fit into the 100 set above. Two of the three items
    // leave the bag at once, so they cannot be spent elsewhere while the payment is open.
    Sweep().ReqStartInstClean(kKeep, 0, 1, 2, 2);
    EXPECT_EQ(CountItems(), 1) << "the experience items are taken before the payment";
    EXPECT_EQ(Sweep().GetPendingPay(), SPlayerInstanceClean::kPayStart);
    ASSERT_EQ(m_Pay.calls.size(), 1u);
    EXPECT_EQ(m_Pay.calls[0].rfind("IBPay(", 0), 0u) << m_Pay.calls[0];
    Sweep().ReqStartInstClean(kKeep, 0, 1, 2, 0);
    EXPECT_EQ(m_Pay.calls.size(), 1u) << "ignored while the payment is pending";
    // After a refusal the pending state is cleared as well, or the second request below would be
    // ignored.
    AnswerPay(2);
    EXPECT_EQ(Sweep().GetPendingPay(), SPlayerInstanceClean::kPayNone);
    EXPECT_EQ(Sweep().IsInstCleaning(), 0);
    EXPECT_EQ(CountItems(), 3) << "given back";

    Sweep().ReqStartInstClean(kKeep, 0, 1, 2, 2);
    AnswerPay(1);
    ASSERT_EQ(Sweep().IsInstCleaning(), 1);
    EXPECT_EQ(Sweep().GetCleanType(), 1);
    EXPECT_EQ(Sweep().GetExpItemCnt(), 2);
    // Two runs take 600 s here, against 1200 s for the same number of money runs.
    EXPECT_EQ(Sweep().GetCleanDuration(), 600);
    EXPECT_EQ(CountItems(), 1);

    // Finishing early: the one finishing item held covers part, IB the rest; refused, it comes back.
    EXPECT_EQ(Sweep().CalcSpeedFshCleanNeedItemCnt(), 5);
    EXPECT_EQ(Sweep().ChkSpeedInstClean(), 0);
    Sweep().ReqSpeedFshInstClean();
    EXPECT_EQ(CountItems(), 0);
    EXPECT_EQ(Sweep().GetPendingPay(), SPlayerInstanceClean::kPayFinish);
    // The planned end passes while the finishing payment is open. Active must wait for the answer;
    // finishing now would leave the payment and the item taken for it unsettled.
    g_SysTime = kNow + 600;
    Sweep().Active();
    EXPECT_EQ(Sweep().IsInstCleaning(), 1) << "the pending payment decides";
    AnswerPay(2);
    EXPECT_EQ(CountItems(), 1);
    EXPECT_EQ(Sweep().IsInstCleaning(), 1);
    // The refusal returns the item but does not finish the sweep; the next Active does, since its
    // time has already run out.
    Sweep().Active();
    EXPECT_EQ(Sweep().IsInstCleaning(), 0);
    EXPECT_EQ(Count(ClientCall("FshIC", 2 * 200 + 2 * 200)), 1u) << "two runs and two experience items";
}

TEST_F(SweepTest, TheRecordSurvivesALogoutStillCounting) {
    EXPECT_EQ(Load(""), 1) << "no sweep";
    EXPECT_EQ(Sweep().IsInstCleaning(), 0);
    // Empty data means that there is no sweep and loads well; data of a wrong length is refused.
    EXPECT_EQ(Load(std::string(8, '\1')), 0) << "8 bytes fail the load";
    ASSERT_TRUE(Player().Earn(50, 0, 0, 1));
    Sweep().ReqStartInstClean(kKeep, 0, 0, 1, 0);
    const std::string saved = Blob();
    // The explicit length 12 is needed because the literal contains zero bytes and would otherwise
    // end at the first. The last four bytes are the start time.
    EXPECT_EQ(saved, std::string("\0\0\2\0\0\0\0\0\1\0\0\0", 12) +
                         std::string(reinterpret_cast<const char*>(&kNow), 4));
    Sweep().Unit();
    Sweep().Init(Player().GetIndex());
    // The record keeps the start time, so the sweep goes on while the player is away: 600 - 100 =
    // 500 s remain. The client is told the original start along with the time left.
    g_SysTime = kNow + 100;
    Clear();
    EXPECT_EQ(Load(saved), 1);
    EXPECT_EQ(Sweep().IsInstCleaning(), 1);
    EXPECT_EQ(Sweep().CalcInstCleanResidueTime(), 500);
    EXPECT_EQ(Count(ClientCall("SyncISAll", kKeep, 0, 0, 1, 0, kNow, 500)), 1u);
    ASSERT_TRUE(Player().GetDBMgr().SaveSubTask(kDBInstClean));
    // Saving goes through the same recording procedure as the payments, so the last call holds the
    // whole record. It equals the first blob, because loading did not move the start time.
    EXPECT_EQ(m_Pay.calls.back(), "SetRoleData('p','InstClean','" + saved + "')");
}

}  // namespace
