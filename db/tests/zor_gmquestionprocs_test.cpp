// The procedures of the players' questions to the game masters and of the role's houses, on the
// private database: a question waits, an answer written by the game masters' tools is reported and
// rated once, pages come newest first, and a role's saved houses come back with the value that
// ranks them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "zor_dbfixture.h"

namespace {

// The tests play both sides of the exchange: questions, status checks and ratings go through the
// stored procedures, while the game masters' answer is written straight into gm_question. Calls
// and checks share one connection because @result, which carries each procedure's outcome, belongs
// to the session. Rows are tied to a role name made from the process id, and are cleared by that
// name before and after each test.
class GMQuestionProcsTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_db.Open("zorath"));
        // A role of this process only: the database outlives the tests.
        m_role = "gmq" + std::to_string(getpid());
        Clean();
    }
    void TearDown() override {
        if (!m_role.empty()) Clean();
        SDbTest::TearDown();
    }
    // Saved houses are found by their owner, so this clears them whatever uuid they were stored
    // under.
    void Clean() {
        m_db.Exec("DELETE FROM gm_question WHERE role_name = '" + m_role + "'");
        m_db.Exec("DELETE FROM npc_saved WHERE master_uuid = '" + m_role + "'");
    }
    std::string Result() { return m_db.Query("SELECT @result")[0][0]; }
    // Returns the new question's id, or "-1" when it is refused. The text is sent with a
    // terminating NUL, so an empty question arrives as one byte, not as an empty string, and must
    // still be refused.
    std::string Ask(const std::string& text) {
        m_db.Query("CALL CommitQuestion('acc', '" + m_role + "', 1, " + m_db.Quote(text + std::string(1, '\0')) + ")");
        return Result();
    }

    zortest::SPlainConnection m_db;
    std::string m_role;
};

TEST_F(GMQuestionProcsTest, AQuestionWaitsIsAnsweredAndRatedOnce) {
    // One row comes back even without a question. Its two values flag an answered and a waiting
    // question, while @result tells the three states apart: 1 none, 2 waiting, 3 answered.
    EXPECT_EQ(m_db.Query("CALL HaveNewReply('" + m_role + "')")[0], (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(Result(), "1") << "no question";
    EXPECT_EQ(Ask(""), "-1") << "an empty text";
    const std::string id = Ask("the door is stuck");
    ASSERT_NE(id, "-1");
    EXPECT_EQ(m_db.Query("CALL HaveNewReply('" + m_role + "')")[0], (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(Result(), "2") << "waiting";
    m_db.Query("CALL MarkQuestion(" + id + ", '" + m_role + "', 1)");
    EXPECT_EQ(Result(), "0") << "an unanswered question is not rated";
    // Filling in the answer moves the question from waiting to answered, which is what makes it
    // ratable.
    ASSERT_TRUE(m_db.Exec("UPDATE gm_question SET answer = 'push harder', answer_time = 5 WHERE id = " + id));
    EXPECT_EQ(m_db.Query("CALL HaveNewReply('" + m_role + "')")[0], (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(Result(), "3") << "answered";
    // The refused 4 must not use up the single rating: the 2 that follows is still accepted.
    m_db.Query("CALL MarkQuestion(" + id + ", '" + m_role + "', 4)");
    EXPECT_EQ(Result(), "0") << "an assessment outside 1..3";
    EXPECT_EQ(m_db.Query("CALL MarkQuestion(" + id + ", '" + m_role + "', 2)")[0][0], "0");
    EXPECT_EQ(Result(), "1");
    m_db.Query("CALL MarkQuestion(" + id + ", 'someone else', 2)");
    EXPECT_EQ(Result(), "0");
    // Role and value are both valid here, so the refusal comes from the rating already stored.
    m_db.Query("CALL MarkQuestion(" + id + ", '" + m_role + "', 3)");
    EXPECT_EQ(Result(), "0") << "rated once";
}

TEST_F(GMQuestionProcsTest, PagesComeNewestFirst) {
    // Twelve questions with a page size of 10 give page 0 as q11 down to q2, and page 1 as q1 and
    // q0.
    for (int i = 0; i < 12; ++i) ASSERT_NE(Ask("q" + std::to_string(i)), "-1");
    auto rows = m_db.Query("CALL GetQuestion('" + m_role + "', 0, 10)");
    // @result holds the role's total number of questions, not the number of rows on the page.
    EXPECT_EQ(Result(), "12");
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0][3], "q11") << "the text without its NUL";
    EXPECT_EQ(rows[0][5], "") << "no answer yet";
    rows = m_db.Query("CALL GetQuestion('" + m_role + "', 1, 10)");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][3], "q0");
}

TEST_F(GMQuestionProcsTest, ARolesHousesComeBackWithTheirLevels) {
    // Both houses have the same owner and template 659, and differ in uuid and level, so the
    // levels 5 and 9 identify them in the result.
    for (const auto& [id, level] : {std::pair<std::string, int>{"a", 5}, {"b", 9}}) {
        m_db.Query("CALL SaveNpc('" + m_role + id + "', '" + m_role + "', 'owner', 659, 0, 0, " +
                   std::to_string(level) + ", '', '', 4294967295, 'house', 'sig', 'v')");
    }
    // Same owner but template 11: this row must be left out when 659 is asked for.
    m_db.Query("CALL SaveNpc('" + m_role + "x', '" + m_role + "', 'owner', 11, 0, 0, 1, '', '', 0, 'w', '', '')");
    const auto rows = m_db.Query("CALL GetRoleHouse('" + m_role + "', 659)");
    EXPECT_EQ(Result(), "1");
    ASSERT_EQ(rows.size(), 2u) << "only the house template";
    EXPECT_EQ(rows[0][6], "5");
    EXPECT_EQ(rows[1][6], "9");
    m_db.Exec("DELETE FROM npc_saved WHERE uuid LIKE '" + m_role + "%'");
}

}  // namespace
