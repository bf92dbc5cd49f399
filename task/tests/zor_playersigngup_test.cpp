// The daily sign-in and member gains through the sample's gate, answered as the database would:
// a sign-in is stored ("Sign"), the month read back ("GetSignInfos") and shown (137/0, 132
// bytes) with the reward of the rule the month's count reaches (sample rules: 1, 3 and 7
// sign-ins); one sign-in per local day; requests spaced by a second; a result whose player left
// mails the reward; member gains refused while cooling down.
#include <gtest/gtest.h>

#include "runtime/zor_time.h"
#include "task/zor_playersigngup.h"
#include "zor_signinfixture.h"

namespace {

constexpr uint8_t kMonthMsg = 137;

uint32_t At(int year, int month, int day, int hour, int minute) {
    _ZOR_DATETIME dt{year, month, day, hour, minute, 0, 0};
    return uint32_t(SFromDataTime(dt));
}

class PlayerSigngupTest : public tasktest::ActivityWorld {
protected:
    void SetUp() override {
        g_SysTime.store(At(2026, 12, 20, 12, 0));
        ActivityWorld::SetUp();
        if (HasFatalFailure()) return;
        // The entry's read of this month, empty.
        Answer(Last("GetSignInfos"), {});
        Codes();
    }
    // A sign-in through the gate after the spacing, answered as stored; the months sent.
    std::vector<std::string> SignIn(Rows month, int32_t ret = 1) {
        Space(SPlayerSigngup::kSpacingMs);
        const size_t from = m_Proc.calls.size();
        EXPECT_TRUE(Gate("ReqSignup"));
        const int sign = Last("Sign", from);
        if (sign < 0) return {};
        Answer(sign, {{std::to_string(month.size())}}, ret);
        const int read = Last("GetSignInfos", from);
        if (read >= 0) Answer(read, month);
        std::vector<std::string> sent;
        Codes(&sent, kMonthMsg);
        return sent;
    }
    int32_t Count(int g, int d, int p, int l) { return m_A->CountItemInAllBox(g, d, p, l, 0); }
};

TEST_F(PlayerSigngupTest, ASignInShowsTheMonthWithTheRewardAndASecondThatDayIsNotStored) {
    const uint32_t now = g_SysTime.load();
    const std::vector<std::string> sent = SignIn({{std::to_string(now)}});
    ASSERT_EQ(sent.size(), 1u);
    const std::string& m = sent[0];
    ASSERT_EQ(m.size(), SPlayerSigngup::kMonthMsgLen);
    EXPECT_EQ(uint8_t(m[1]), 0);
    EXPECT_EQ(U32(m, 2), 12u);
    EXPECT_EQ(m[6], 1) << "refresh";
    EXPECT_EQ(m[7], 1) << "reward";
    EXPECT_EQ(U32(m, 8), now);
    EXPECT_EQ(U32(m, 12), 0u);
    EXPECT_EQ(Count(1, 1, 1, 1), 1) << "rule 1 (one sign-in) gives its item";
    EXPECT_EQ(m_A->GetDailySignup().IsSignup(), 1);
    Space(SPlayerSigngup::kSpacingMs);
    const size_t from = m_Proc.calls.size();
    ASSERT_TRUE(Gate("ReqSignup"));
    EXPECT_EQ(Last("Sign", from), -1) << "the same day signs in once";
}

TEST_F(PlayerSigngupTest, ADayChangeBetween2359And0001AllowsTheNextSignIn) {
    g_SysTime.store(At(2026, 12, 20, 23, 59));
    SignIn({{std::to_string(g_SysTime.load())}});
    g_SysTime.store(At(2026, 12, 21, 0, 1));
    Space(SPlayerSigngup::kSpacingMs);
    const size_t from = m_Proc.calls.size();
    ASSERT_TRUE(Gate("ReqSignup"));
    EXPECT_NE(Last("Sign", from), -1);
}

TEST_F(PlayerSigngupTest, TheRuleWhoseCountTheMonthReachesIsGivenOnce) {
    const auto month = [](int n) {
        Rows rows;
        for (int i = 0; i < n; ++i) rows.push_back({std::to_string(At(2026, 12, 1 + i, 9, 0))});
        return rows;
    };
    const struct {
        int signIns;
        int stone, ore;  // items 1,2,1,1 (rule 2) and 1,3,1,1 (rule 3) held after it
    } cases[] = {{2, 0, 0}, {3, 2, 0}, {5, 2, 0}, {7, 2, 1}};
    for (const auto& c : cases) {
        g_SysTime.store(At(2026, 12, c.signIns, 12, 0));
        SignIn(month(c.signIns));
        EXPECT_EQ(Count(1, 2, 1, 1), c.stone) << c.signIns;
        EXPECT_EQ(Count(1, 3, 1, 1), c.ore) << c.signIns;
    }
}

TEST_F(PlayerSigngupTest, AMonthSendsItsFirst31SignInsAndRequestsAreSpaced) {
    Rows rows;
    for (int i = 0; i < 32; ++i) rows.push_back({std::to_string(1000 + i)});
    Space(SPlayerSigngup::kSpacingMs);
    size_t from = m_Proc.calls.size();
    ASSERT_TRUE(Gate("ReqSignupData", {11, 0}));
    Answer(Last("GetSignInfos", from), rows);
    std::vector<std::string> sent;
    EXPECT_TRUE(Codes(&sent, kMonthMsg).empty());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(U32(sent[0], 2), 11u);
    EXPECT_EQ(U32(sent[0], 8 + 4 * 30), 1030u);
    from = m_Proc.calls.size();
    ASSERT_TRUE(Gate("ReqSignupData", {11, 0}));
    EXPECT_EQ(Codes(), (std::vector<int>{2})) << "within a second";
    // Bad months: nothing is read or sent.
    for (int month : {0, 13}) {
        Space(SPlayerSigngup::kSpacingMs);
        ASSERT_TRUE(Gate("ReqSignupData", {month, 0}));
        EXPECT_EQ(Last("GetSignInfos", from), -1) << month;
        sent.clear();
        EXPECT_TRUE(Codes(&sent, kMonthMsg).empty());
        EXPECT_TRUE(sent.empty()) << month;
    }
}

TEST_F(PlayerSigngupTest, AFailedOrRefusedSignInTellsCode1AndGivesNothing) {
    Space(SPlayerSigngup::kSpacingMs);
    const size_t from = m_Proc.calls.size();
    ASSERT_TRUE(Gate("ReqSignup"));
    const int sign = Last("Sign", from);
    ASSERT_GE(sign, 0);
    Answer(sign, {{"1"}}, 0);
    EXPECT_EQ(Codes(), (std::vector<int>{1}));
    EXPECT_EQ(Last("GetSignInfos", from), -1);
    EXPECT_EQ(Count(1, 1, 1, 1), 0);
}

TEST_F(PlayerSigngupTest, ASignInWhosePlayerLeftMailsTheRuleOfTheMonthsCount) {
    Space(SPlayerSigngup::kSpacingMs);
    const size_t from = m_Proc.calls.size();
    ASSERT_TRUE(Gate("ReqSignup"));
    const int sign = Last("Sign", from);
    ASSERT_GE(sign, 0);
    std::string context = m_Proc.contexts[size_t(sign)];
    context[2] = char(99);  // a player id of nobody on this world
    playertest::SFakeResult result;
    result.context = context;
    result.rows = {{"3"}};
    ToCenter();
    m_Core.GetModuleMgr().ProcessDbRet(&result);
    int mails = 0;
    for (const std::string& m : ToCenter())
        if (m.find("role") != std::string::npos) ++mails;
    EXPECT_EQ(mails, 1) << "rule 2 (three sign-ins) holds one item, mailed to the role";
    EXPECT_EQ(Count(1, 2, 1, 1), 0);
}

TEST_F(PlayerSigngupTest, MemberGainsAreRefusedWhileCoolingDown) {
    // The sample's gains cool down for a day; a gain stored now is cooling down.
    m_A->GetTask().ChgTaskVal(SPlayerSigngup::kTaskValGainsFirst, g_SysTime.load());
    ASSERT_TRUE(Gate("ReqMemberGains", {0}));
    EXPECT_EQ(Codes(), (std::vector<int>{119}));
    m_A->GetDailySignup().ClearnGainsCoolDown(0);
    ASSERT_TRUE(Gate("ReqMemberGains", {0}));
    EXPECT_TRUE(Codes().empty()) << "no member card: refused silently";
    EXPECT_EQ(Count(1, 1, 1, 1), 0);
}

}  // namespace
