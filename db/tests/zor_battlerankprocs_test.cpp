// The battle race ranking procedures: a stored score ranks the role by score (then by role), a
// page is the asking role's own row followed by the places asked for, and bad arguments are
// refused or read as empty pages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "zor_dbfixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

class BattleRankProcsTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_db.Open("zorath"));
        // A ranking kind of this process only: the database outlives the tests.
        m_kind = std::to_string(100000 + getpid());
        ASSERT_TRUE(m_db.Exec("DELETE FROM battle_race WHERE kind = " + m_kind));
    }
    void TearDown() override {
        if (!m_kind.empty()) m_db.Exec("DELETE FROM battle_race WHERE kind = " + m_kind);
        SDbTest::TearDown();
    }
    std::string Set(const std::string& role, int score) {
        m_db.Query("CALL SetBattleRaceWinTimes(" + role + ", " + m_kind + ", " + std::to_string(score) + ")");
        return m_db.Query("SELECT @result")[0][0];
    }
    // The (role, score, place) of each row of a page, and the page's @result.
    std::pair<Rows, std::string> Page(const std::string& role, int offset, int count) {
        Rows rows;
        for (const auto& r : m_db.Query("CALL QueryBattleRaceRank(" + role + ", " + m_kind + ", " +
                                        std::to_string(offset) + ", " + std::to_string(count) + ")"))
            rows.push_back({r[0], r[6], r[8]});
        return {rows, m_db.Query("SELECT @result")[0][0]};
    }

    zortest::SPlainConnection m_db;
    std::string m_kind;
};

TEST_F(BattleRankProcsTest, PagesStartWithTheAskingRoleAndRankByScore) {
    EXPECT_EQ(Set("'a'", 10), "0");
    EXPECT_EQ(Set("'b'", 30), "0");
    EXPECT_EQ(Set("'c'", 30), "0");
    EXPECT_EQ(Set("'a'", 40), "0") << "a second score replaces the first; equal scores rank by role";
    EXPECT_EQ(Set("''", 50), "1") << "no role";
    EXPECT_EQ(Set("NULL", 50), "1") << "no role";
    const struct {
        const char* why;
        std::string role;
        int offset, count;
        Rows rows;
    } cases[] = {
        {"the whole ranking",
         "'b'",
         0,
         12,
         {{"b", "30", "2"}, {"a", "40", "1"}, {"b", "30", "2"}, {"c", "30", "3"}}},
        {"a page further on", "'a'", 1, 1, {{"a", "40", "1"}, {"b", "30", "2"}}},
        {"an unranked role reads empty, place 0", "'z'", 2, 5, {{"z", "0", "0"}, {"c", "30", "3"}}},
        {"no role: a null first row", "NULL", 0, 1, {{"<null>", "0", "0"}, {"a", "40", "1"}}},
        {"a negative offset and count read as 0", "'c'", -4, -1, {{"c", "30", "3"}}},
        {"past the end", "'a'", 3, 12, {{"a", "40", "1"}}},
    };
    for (const auto& c : cases) {
        const auto [rows, result] = Page(c.role, c.offset, c.count);
        EXPECT_EQ(rows, c.rows) << c.why;
        EXPECT_EQ(result, "3") << c.why;
    }
}

}  // namespace
