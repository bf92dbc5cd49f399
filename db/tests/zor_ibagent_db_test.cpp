// A player's premium-currency payments through the private database: a paid operation lowers the
// account's balance and the refresh shows it on the player; a refused one gives back the money the
// player paid before and leaves the balance as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "player/tests/zor_playerworld.h"
#include "player/zor_playercfg.h"
#include "server/zor_worldmodulemgr.h"
#include "zor_dbfixture.h"

namespace {

// Drives one player's agent against a live database and checks both ends: the player's own
// attributes and the tables. SetUp gives an account of this process a premium balance of 100 and
// enters a player bound to it. The test queues requests through the agent, and Pump hands the
// answers to the world's modules, which is how the player's state changes. A second, plain
// connection prepares rows and reads them back without going through the player.
class IBAgentDbTest : public playertest::PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        if (!zortest::UseDb()) GTEST_SKIP() << zortest::kNoDb;
        m_Proc = zortest::OpenChannel("zorath", 1 << 16, 16);
        ASSERT_NE(m_Proc, nullptr);
        // Requests made by the code under test go out on this channel, the same one Pump reads
        // answers from.
        m_Core.SetDBProcs(m_Proc, nullptr);
        ASSERT_TRUE(m_Plain.Open("zorath"));
        // Ids from the process id keep parallel runs apart: pid 4321 gives 3200004321. That is
        // past the signed 32-bit range, so the player's shared data below holds it as a negative
        // number with the same bits.
        m_Acc = 3200000000u + static_cast<uint32_t>(getpid());
        const std::string a = std::to_string(m_Acc);
        for (const char* table :
             {"account", "account_cash", "account_premium", "charge_record", "ib_operation"})
            ASSERT_TRUE(m_Plain.Exec(std::string("DELETE FROM ") + table + " WHERE acc_id = " + a));
        ASSERT_TRUE(m_Plain.Exec("CALL CreateOrUpdateAccount(" + a + ", 'ibagent" + a + "', 9, '')"));
        // The account is widened to 64 bits before the shift, because 32 bits would lose its high
        // part. The 100 is the balance the test starts from.
        ASSERT_TRUE(
            m_Plain.Exec("CALL Charge(" + std::to_string(uint64_t(m_Acc) << 20) + ", " + a + ", 100, 9)"));
        m_Shr.Init();
        m_Shr.ChgCenterShrIData(player_shrc_acc_id, int32_t(m_Acc));
        m_Shr.ChgCenterShrIData(player_shrc_data_svr, -1);
        m_Player = Enter(*SGetPlayerSet(), 31, "payer", &m_Link, &m_Shr);
        ASSERT_NE(m_Player, nullptr);
        SGetPlayerCfg()->SetInt(kPlayerCommonVar, kPlayerCommonMoneyEvent, 0);
    }
    void TearDown() override {
        if (m_Proc != nullptr) {
            // The condition is false throughout, so this spends 50 ms delivering late answers
            // while the player they belong to still exists.
            Pump([] { return false; }, 50);
            m_Plain.Exec("DELETE FROM ib_pay WHERE c1 = " + std::to_string(m_Acc));
        }
        PlayerWorld::TearDown();
        if (m_Proc != nullptr) SCreateDBService(ZOR_DB_MYSQL)->Close();
    }
    // Empties the channel before each look at the condition, and releases each result after its
    // dispatch. False means the time ran out.
    bool Pump(const std::function<bool()>& done, int timeoutMs = zortest::kAnswerWaitMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            while (IProcResult* result = m_Proc->GetResult()) {
                SGetWorldModuleMgr()->ProcessDbRet(result);
                result->Release();
            }
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Pays 40 in game money first, then asks for the IB part of a marriage request.
    bool PayThenAsk(int32_t ib) {
        // UltraPay records in taken what it took, and the request carries that along so a refusal
        // can return it. True means the request was queued, not that it was paid.
        SUltraPayResult taken;
        if (!m_Player->UltraPay(40, uint32_t(ib), taken, 1, 2, 0, 3, 4, 1)) return false;
        return m_Player->GetIBAgent().ReqMarriageOp(ib, 1, 2, taken) == 1;
    }

    IProcedure* m_Proc = nullptr;
    zortest::SPlainConnection m_Plain;
    SCWPlayerShrData m_Shr;
    coretest::SConnectionDouble m_Link;
    SPlayer* m_Player = nullptr;
    uint32_t m_Acc = 0;
};

TEST_F(IBAgentDbTest, PaymentsLowerTheBalanceAndRefusalsGiveTheMoneyBack) {
    SWPlayerIBAgent& agent = m_Player->GetIBAgent();
    agent.UpdateIB();
    ASSERT_TRUE(Pump([&] { return m_Player->GetSyncAttr(kSyncIB) == 100; }));
    EXPECT_EQ(m_Player->GetSyncAttr(kSyncIBTotal), 100);

    m_Player->GetItemList().SetRoomMoney(0, 100);
    m_Player->GetItemList().SetRoomBindMoney(0, 0);
    ASSERT_TRUE(PayThenAsk(30));
    // Waits for the refreshed balance too, 100 - 30 = 70, and not just for the operation's end.
    ASSERT_TRUE(Pump([&] { return agent.GetOpKind() == kIBOpNone && m_Player->GetSyncAttr(kSyncIB) == 70; }));
    EXPECT_EQ(m_Player->GetItemList().GetItemboxMoney(), 60);

    // 500 is more than the 70 left. The 40 in game money is gone at once, 60 to 20, and returns
    // with the refusal.
    ASSERT_TRUE(PayThenAsk(500));
    EXPECT_EQ(m_Player->GetItemList().GetItemboxMoney(), 20);
    ASSERT_TRUE(Pump([&] { return agent.GetOpKind() == kIBOpNone; }));
    EXPECT_EQ(m_Player->GetItemList().GetItemboxMoney(), 60) << "the money paid before comes back";
    EXPECT_EQ(m_Plain.Query("SELECT balance FROM account_cash WHERE acc_id = " + std::to_string(m_Acc)),
              (std::vector<std::vector<std::string>>{{"70"}}));
}

}  // namespace
