// Activity cooldowns of a player: the remaining times a record reports as it enters the game, and
// the paid clear the scripts ask for ("Me:GetCDAgent():ReqClearCDTime(id)"): the clear status's
// precondition, the rising price paid through the premium-currency agent, one clear outstanding,
// and the answer that puts the clear status on and counts the clear.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "actor/zor_statusmgr.h"
#include "player/tests/zor_loadedplayer.h"
#include "player/tests/zor_periphworld.h"
#include "server/zor_scriptapi.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_testfile.h"

namespace {

using playertest::ClientCall;

// The messages of a name among what a client got.
std::vector<std::string> CallsNamed(const std::vector<std::string>& sent, const std::string& name) {
    const std::string header = ClientCall(name.c_str());
    std::vector<std::string> out;
    for (const std::string& m : sent)
        if (m.compare(0, header.size(), header) == 0) out.push_back(m);
    return out;
}

// The society codes among what a client got: chat packet 126/0 of message type 11.
std::vector<int> SocietyCodes(const std::vector<std::string>& sent) {
    std::vector<int> codes;
    for (const std::string& m : sent)
        if (m.size() >= 4 && uint8_t(m[0]) == 126 && m[1] == 0 && m[2] == 11) codes.push_back(uint8_t(m[3]));
    return codes;
}

class CoolDownAgentTest : public playertest::LoadedPlayerWorld {
protected:
    void SetUp() override {
        // Cooldown 1 costs 10 a clear, 2 has a price below 0, 3 a product past 32 bits; twelve in all.
        std::vector<std::vector<std::string>> rows = {
            {"cooldowncfg_id", "cooldowncfg_name", "cooldowncfg_calc_buffid", "cooldowncfg_clear_buffid",
             "cooldowncfg_cost_ib_cfg0", "cooldowncfg_cost_ib_cfg1"},
            {"1", "1", "1", "1", "1", "1"},
            {"1", "Arena", "35", "36", "10", "0"},
            {"2", "Free", "35", "36", "0", "5"},
            {"3", "Dear", "35", "36", "2147483647", "0"}};
        for (int id = 4; id <= 12; ++id) rows.push_back({std::to_string(id), "More", "35", "36", "1", "0"});
        ASSERT_TRUE(zortest::WriteFile("./settings/player/cooldowncfg.txt", cfgtest::Tab(rows)));
        std::filesystem::create_directories("./scripts");
        std::filesystem::copy(zortest::SourcePath("sample/scripts/status"), "./scripts/status",
                              std::filesystem::copy_options::recursive);
        LoadedPlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        IScriptEnv* env = m_Core.GetScriptEnv();
        ASSERT_EQ(tolua_zor_world_all_open(env->GetState()), 1);
        ASSERT_TRUE(SGetStatusMgr()->Init());
        m_Player = Loaded();
        ASSERT_NE(m_Player, nullptr);
        ASSERT_TRUE(env->PushVal(SSCRIPTOBJARG{m_Player, "SPlayer"}) && env->SetGlobal("Me"));
        m_Player->SetSyncAttr(kSyncIB, 1000, 0);
    }
    bool Clear(uint32_t id) {
        return m_Core.GetScriptEnv()->DoString(
            ("Me:GetCDAgent():ReqClearCDTime(" + std::to_string(id) + ")").c_str());
    }
    size_t Payments() const {
        size_t n = 0;
        for (const std::string& call : m_Proc.calls) n += call.rfind("IBPay(", 0) == 0 ? 1 : 0;
        return n;
    }
    // Answers the last payment: code 1 paid, 2 refused.
    void AnswerPayment(int32_t retCode) {
        playertest::SFakeResult r;
        r.retCode = retCode;
        r.context = m_Proc.contexts.back();
        m_Player->ProcessDBRet(&r);
    }
    int32_t Clears() const { return m_Player->GetTask().GetTaskVal(SPlayerCoolDownAgent::kValClearCount); }

    SPlayer* m_Player = nullptr;
};

TEST_F(CoolDownAgentTest, EnteringReportsTheFirstTenCooldowns) {
    // Loaded in SetUp: the messages of its entry are still there.
    const std::vector<std::string> synced = CallsNamed(ToClient(m_Player), "SyncCD");
    std::vector<std::string> want;
    for (uint32_t id = 1; id <= 10; ++id) want.push_back(ClientCall("SyncCD", id, 0));
    EXPECT_EQ(synced, want);
}

TEST_F(CoolDownAgentTest, EachPaidClearCostsMoreUntilTheCountIsReset) {
    ToClient(m_Player);
    for (int32_t price : {100, 200, 300}) {
        EXPECT_EQ(m_Player->GetCDAgent().GetClearCDCost(1), price);
        ASSERT_TRUE(Clear(1));
        ASSERT_EQ(Payments(), size_t(price / 100));
        EXPECT_NE(m_Proc.calls.back().find("," + std::to_string(price) + "," + std::to_string(price) + ","),
                  std::string::npos)
            << m_Proc.calls.back();
        EXPECT_TRUE(m_Player->GetCDAgent().IsPending());
        AnswerPayment(1);
        EXPECT_FALSE(m_Player->GetCDAgent().IsPending());
        EXPECT_EQ(CallsNamed(ToClient(m_Player), "ClearCDSuc"),
                  std::vector<std::string>{ClientCall("ClearCDSuc", 1u)});
    }
    EXPECT_EQ(Clears(), 3);
    ASSERT_TRUE(m_Core.GetScriptEnv()->DoString("Me:GetCDAgent():ClearOpCDCnt()"));
    EXPECT_EQ(Clears(), 0);
    EXPECT_EQ(m_Player->GetCDAgent().GetClearCDCost(1), 100);
}

TEST_F(CoolDownAgentTest, AClearWhilePendingIsRefusedWithCodeTwo) {
    ToClient(m_Player);
    ASSERT_TRUE(Clear(1));
    ASSERT_TRUE(Clear(4));
    EXPECT_EQ(Payments(), 1u);
    EXPECT_EQ(SocietyCodes(ToClient(m_Player)), std::vector<int>{2});
    // A failed payment ends the pending clear without counting it.
    AnswerPayment(2);
    EXPECT_FALSE(m_Player->GetCDAgent().IsPending());
    EXPECT_EQ(Clears(), 0);
    EXPECT_TRUE(CallsNamed(ToClient(m_Player), "ClearCDSuc").empty());
}

TEST_F(CoolDownAgentTest, RefusedClearsChangeNothingAndSayNothing) {
    ToClient(m_Player);
    m_Player->GetTask().ChgTaskVal(SPlayerCoolDownAgent::kValClearCount, 1000);
    EXPECT_EQ(m_Player->GetCDAgent().GetClearCDCost(3), INT32_MAX) << "held, not wrapped";
    m_Player->GetTask().ChgTaskVal(SPlayerCoolDownAgent::kValClearCount, 0);
    const struct {
        uint32_t id;
        int32_t clears;
        const char* why;
    } cases[] = {
        {2, 0, "a price below 0 is 0"},
        {3, 8, "a price above the balance"},
        {0, 0, "no cooldown 0"},
        {13, 0, "past the table"},
        {1, 10, "the clear status's precondition refuses"},
    };
    for (const auto& c : cases) {
        m_Player->GetTask().ChgTaskVal(SPlayerCoolDownAgent::kValClearCount, c.clears);
        ASSERT_TRUE(Clear(c.id)) << c.why;
        EXPECT_EQ(Payments(), 0u) << c.why;
        EXPECT_FALSE(m_Player->GetCDAgent().IsPending()) << c.why;
        EXPECT_EQ(Clears(), c.clears) << c.why;
        const std::vector<std::string> sent = ToClient(m_Player);
        EXPECT_TRUE(SocietyCodes(sent).empty()) << c.why;
        EXPECT_TRUE(CallsNamed(sent, "ClearCDSuc").empty()) << c.why;
    }
}

}  // namespace
