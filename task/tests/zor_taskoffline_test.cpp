// The offline award of a player entering the game after days away ("SyncTaskOff" on entry, with
// the function switch on): exactly three days count three, three days and a second a fourth
// lowered by the rewards counted in values 63 and 64; taking it for money or premium currency.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/tests/zor_loadedplayer.h"
#include "player/tests/zor_periphworld.h"
#include "server/zor_centershrdata.h"
#include "task/zor_playertask.h"
#include "task/zor_tasktimeobj.h"

namespace {

constexpr uint32_t kSwitchOfflineBack = 38;
constexpr uint32_t kDay = 86400;
constexpr uint32_t kNow = 1700000000;

class TaskOfflineTest : public playertest::LoadedPlayerWorld {
protected:
    void SetUp() override {
        LoadedPlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        m_SavedTime = g_SysTime.load();
        g_SysTime.store(kNow);
        SChgGlobalFuncSwitchEnable(kSwitchOfflineBack, 1);
        struct tm date {};
        m_DayPoint = STaskTimeObj::FixPointDayTime(kNow, 0, date);
    }
    void TearDown() override {
        SChgGlobalFuncSwitchEnable(kSwitchOfflineBack, 0);
        g_SysTime.store(m_SavedTime);
        LoadedPlayerWorld::TearDown();
    }
    // A level 10 player whose last save was away seconds before today's day point, with the
    // given lost offline rewards in its task record; the client's messages of its entry.
    std::vector<std::string> EnterAfter(uint32_t away, uint32_t lostExp, uint32_t lostMoney) {
        std::vector<std::string> row = playertest::BaseRow();
        row[12] = std::to_string(m_DayPoint - away);
        SPlayerTask record;
        record.Init(-1);
        record.ChgTaskVal(63, lostExp);
        record.ChgTaskVal(64, lostMoney);
        std::string blob(kTaskRecordMax, '\0');
        blob.resize(record.WriteRecord(reinterpret_cast<uint8_t*>(blob.data())).length);
        if (SGetPlayerSet()->Create(kId, "role", &m_Link, "uuid", &m_Shr) != 1) return {};
        m_Player = SGetPlayerSet()->FindPlayer(kId);
        m_Player->SetAccount("acc");
        if (!m_Player->Online()) return {};
        Answer(m_Player, kDBBaseData, {row});
        Answer(m_Player, kDBItem);
        Answer(m_Player, kDBTask, {{blob}});
        for (uint8_t part : {kDBConstellaction, kDBHouse, kDBTreasureBowl}) Answer(m_Player, part);
        m_Player->CMapReady();
        return ToClient(m_Player);
    }
    static bool Has(const std::vector<std::string>& sent, const std::string& msg) {
        for (const std::string& m : sent)
            if (m == msg) return true;
        return false;
    }

    uint32_t m_SavedTime = 0;
    uint32_t m_DayPoint = 0;
    SPlayer* m_Player = nullptr;
};

// Level 10: a full day is 10000 experience and 1000 money; the premium mode gives 150 % of the
// experience; money costs 100 per mille of the experience; the premium price is
// 1000 * money / (1000 * 7) / 1000, at least 1.
TEST_F(TaskOfflineTest, ExactlyThreeDaysAwayCountThree) {
    const auto sent = EnterAfter(3 * kDay, 4000, 300);
    EXPECT_TRUE(Has(sent, playertest::ClientCall("SyncTaskOff", 30000, 45000, 3000, 3000, 1, 3)));
    EXPECT_EQ(m_Player->GetTask().GetOfflineExp(), 30000u);
}

TEST_F(TaskOfflineTest, ASecondMoreCountsAFourthDayLessWhatWasEarned) {
    const auto sent = EnterAfter(3 * kDay + 1, 4000, 300);
    EXPECT_TRUE(Has(sent, playertest::ClientCall("SyncTaskOff", 36000, 54000, 3700, 3600, 1, 4)));
}

TEST_F(TaskOfflineTest, TakenForMoneyOnceAndNotWhileThePremiumModeIsPending) {
    EnterAfter(2 * kDay, 0, 0);
    SPlayerTask& task = m_Player->GetTask();
    ASSERT_EQ(task.GetOfflineExp(), 20000u);
    m_Player->GetItemList().SetRoomMoney(room_itembox, 1999);
    task.ReqGainOfflineAward(0);
    EXPECT_EQ(task.GetOfflineExp(), 20000u) << "2000 money needed";
    m_Player->GetItemList().SetRoomMoney(room_itembox, 2500);
    // The premium mode's payment pending: the money mode is refused.
    task.ReqGainOfflineAward(1);
    ASSERT_FALSE(m_Proc.contexts.empty());
    task.ReqGainOfflineAward(0);
    EXPECT_EQ(m_Player->GetItemList().GetItemboxMoney(), 2500);
    playertest::SFakeResult refused;
    refused.retCode = 2;
    refused.context = m_Proc.contexts.back();
    m_Player->ProcessDBRet(&refused);
    EXPECT_EQ(task.GetOfflineExp(), 20000u) << "a refused payment pays nothing";
    const int64_t exp = m_Player->GetExpValue();
    for (int mode : {2, -1}) task.ReqGainOfflineAward(mode);
    EXPECT_EQ(task.GetOfflineExp(), 20000u) << "modes outside 0..1";
    task.ReqGainOfflineAward(0);
    EXPECT_EQ(task.GetOfflineExp(), 0u);
    EXPECT_EQ(m_Player->GetItemList().GetItemboxMoney(), 500);
    EXPECT_GT(m_Player->GetExpValue(), exp);
    task.ReqGainOfflineAward(0);
    EXPECT_EQ(m_Player->GetItemList().GetItemboxMoney(), 500) << "nothing left to take";
}

}  // namespace
