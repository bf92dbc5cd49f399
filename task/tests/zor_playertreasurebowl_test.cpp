// The treasure bowl through the sample's gate and the loading, answered as the database and the
// center would (sample limits: 3 feedings a bowl, 3 own a day, 3 friend feedings a day, 10
// vouchers for emptying): the history of the own bowl without the own feedings (129/3) and the
// bowls fed today (129/4) at login, own feedings to the limit,
// the emptying once, and a friend feeding whose answer is still out.
#include "task/zor_playertreasurebowl.h"

#include <gtest/gtest.h>

#include "tests/support/zor_testfile.h"
#include "zor_signinfixture.h"

namespace {

using Bowl = SPlayerTreasureBowl;

std::string Name(const char* name) {
    std::string field(Bowl::kNameField, '\0');
    field.replace(0, std::string(name).size(), name);
    return field;
}

std::string U32Bytes(uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(char(uint8_t(v >> (8 * i))));
    return out;
}

class PlayerTreasureBowlTest : public tasktest::ActivityWorld {
protected:
    Rows BowlHistory() const override {
        return {{"ann", "role", "100"}, {"role", "role", "200"}, {"cid", "role", "300"}};
    }
    // The sample's status table cut below the bowl's cool-down status (2751; template ids are
    // rows): the next feeding may follow at once.
    virtual void PrepareStatuses() {
        ASSERT_TRUE(zortest::CutIdTable("settings/skill/status.txt", Bowl::kCoolDownStatus - 1));
    }
    void SetUp() override {
        PrepareStatuses();
        if (HasFatalFailure()) return;
        ActivityWorld::SetUp();
        if (HasFatalFailure()) return;
        for (const std::string& m : ToClient(m_A))
            if (!m.empty() && uint8_t(m[0]) == Bowl::kClientFamily) m_Login.push_back(m);
    }
    Bowl& B() { return m_A->GetTreasureBowl(); }
    // Answers the bowl's last call of a procedure with rows and a return code.
    void AnswerLast(const std::string& name, Rows rows, int32_t ret = 1) {
        Answer(Last(name), std::move(rows), ret);
    }
    std::vector<std::string> m_Login;
};

TEST_F(PlayerTreasureBowlTest, TheLoginShowsTheHistoryWithoutOwnFeedingsAndTheBowlsFedToday) {
    ASSERT_EQ(m_Login.size(), 1u);
    EXPECT_EQ(m_Login[0], std::string("\x81\x03", 2) + U32Bytes(2) + Name("ann") + U32Bytes(100) +
                              Name("cid") + U32Bytes(300));
    // Today the player fed the own bowl once and bob's.
    const int today = Last("GetTreasureHis", 0);
    ASSERT_GE(today, 0);
    EXPECT_EQ(m_Proc.calls[size_t(today)].rfind("GetTreasureHis('role','',", 0), 0u)
        << m_Proc.calls[size_t(today)];
    Answer(today, {{"role", "role", "1"}, {"role", "bob", "2"}});
    std::vector<std::string> sent;
    Codes(&sent, Bowl::kClientFamily);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::string("\x81\x04", 2) + U32Bytes(1) + Name("bob"));
    EXPECT_EQ(B().GetSelfTBowlCnt(), 1);
    EXPECT_TRUE(B().HasFedToday("bob"));
    AnswerLast("GetTreasureNum", {{"2"}});
    EXPECT_EQ(B().GetTBowlCnt(), 2);
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_tbowl_cnt), 2);
}

TEST_F(PlayerTreasureBowlTest, OwnFeedingsFillTheBowlWhichIsEmptiedOnceForVouchers) {
    AnswerLast("GetTreasureNum", {{"1"}});
    for (int count : {2, 3}) {
        const size_t from = m_Proc.calls.size();
        ASSERT_TRUE(Gate("ReqSelfTBowl"));
        const int feed = Last("AddTreasureNum", from);
        ASSERT_GE(feed, 0) << count;
        EXPECT_EQ(m_Proc.calls[size_t(feed)], "AddTreasureNum('role','role',3,3)");
        Answer(feed, {{std::to_string(count)}});
        EXPECT_EQ(B().GetTBowlCnt(), count);
        // No cool-down status (2751): the next feeding may follow at once.
    }
    EXPECT_EQ(B().GetSelfTBowlCnt(), 2);
    size_t from = m_Proc.calls.size();
    ASSERT_TRUE(Gate("ReqSelfTBowl"));
    EXPECT_EQ(Last("AddTreasureNum", from), -1) << "the bowl is full";
    const int32_t vouchers = m_A->GetSyncAttr(11);
    ASSERT_TRUE(Gate("ReqTBowlGains"));
    AnswerLast("ClearTreasureNum", {});
    EXPECT_EQ(m_A->GetSyncAttr(11), vouchers + 10);
    EXPECT_EQ(B().GetTBowlCnt(), 0);
    EXPECT_EQ(B().IsTBowlGains(), 1);
    from = m_Proc.calls.size();
    B().TBowlByFriends("ann", 3);
    ASSERT_TRUE(Gate("ReqTBowlGains"));
    EXPECT_EQ(Last("ClearTreasureNum", from), -1) << "emptied once a day";
}

TEST_F(PlayerTreasureBowlTest, ABowlOneShortOfTheLimitCannotBeEmptiedAndAFullOneTakesNoFeeding) {
    AnswerLast("GetTreasureNum", {{"2"}});
    size_t from = m_Proc.calls.size();
    ASSERT_TRUE(Gate("ReqTBowlGains"));
    EXPECT_EQ(Last("ClearTreasureNum", from), -1);
    B().TBowlByFriends("ann", 3);
    ToClient(m_A);
    B().TBowlByFriends("cid", 4);
    EXPECT_EQ(B().GetTBowlCnt(), 3) << "a full bowl keeps its count";
    EXPECT_TRUE(ToClient(m_A).empty());
}

TEST_F(PlayerTreasureBowlTest, AFriendFeedingWaitsForTheCenterAndIsCountedOnce) {
    ToCenter();
    ASSERT_TRUE(Gate("ReqTBowlFriend", {}, "ann"));
    std::string sent;
    for (const std::string& m : ToCenter()) sent += m;
    EXPECT_NE(sent.find("CFrdMgr:ReqTBowlFrd"), std::string::npos);
    EXPECT_EQ(m_A->GetTask().GetTaskVal(Bowl::kTaskValFriendFeeds), 1u);
    ASSERT_TRUE(Gate("ReqTBowlFriend", {}, "cid"));
    EXPECT_EQ(Codes(), (std::vector<int>{2})) << "one operation at a time";
    // The center could not carry it out: the pending feeding ends and its count is given back.
    ASSERT_TRUE(m_Core.GetScriptEnv()->DoString("Me = nil"));
    B().ClearTBowlOp(0);
    EXPECT_EQ(B().GetPending(), Bowl::kOpNone);
    EXPECT_EQ(m_A->GetTask().GetTaskVal(Bowl::kTaskValFriendFeeds), 0u);
    // A bowl fed today, the own name and an empty name are not fed.
    B().TBowlToFriends("ann");
    for (const char* name : {"ann", "role", ""}) {
        ToCenter();
        ASSERT_TRUE(Gate("ReqTBowlFriend", {}, name));
        EXPECT_TRUE(ToCenter().empty()) << name;
    }
}

}  // namespace

namespace {

// The sample's own status table, whose bowl cool-down status is 2751.
class BowlCoolDownTest : public PlayerTreasureBowlTest {
protected:
    void PrepareStatuses() override {}
};

TEST_F(BowlCoolDownTest, AnOwnFeedingWaitsForItsCoolDown) {
    AnswerLast("GetTreasureNum", {{"0"}});
    size_t from = m_Proc.calls.size();
    ASSERT_TRUE(Gate("ReqSelfTBowl"));
    Answer(Last("AddTreasureNum", from), {{"1"}});
    EXPECT_EQ(B().IsCDSelfTBowl(), 1);
    ToClient(m_A);
    from = m_Proc.calls.size();
    ASSERT_TRUE(Gate("ReqSelfTBowl"));
    EXPECT_EQ(Last("AddTreasureNum", from), -1) << "cooling down";
    EXPECT_TRUE(ToClient(m_A).empty()) << "and nothing is sent";
    // A script's clear (here a test function of the gate, which hands it the player).
    ASSERT_TRUE(m_Core.GetScriptEnv()->DoString(
        "function C2SGate.TestBowlClear(p) p:GetTreasureBowl():ClearSelfTBowlCD() end"));
    ASSERT_TRUE(Gate("TestBowlClear"));
    EXPECT_EQ(B().IsCDSelfTBowl(), 0);
    from = m_Proc.calls.size();
    ASSERT_TRUE(Gate("ReqSelfTBowl"));
    EXPECT_GE(Last("AddTreasureNum", from), 0) << "the cool-down cleared";
}

}  // namespace
