// The point ranking procedures: a point written reads back, a second write of the same kind and
// owner replaces it, and a removed point is gone (removing it again is no error).
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "zor_dbfixture.h"

namespace {

// Every row these tests write carries m_owner as its owner or role name, so cleanup can find it by
// that name alone. A new test that writes under another name, or into a further table, needs its
// own delete in both SetUp and TearDown.
class PointProcsTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked for here. Leaving early keeps m_owner empty, which TearDown reads as nothing to
        // delete.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_db.Open("zorath"));
        // Owners of this process only: the database outlives the tests.
        m_owner = "pet-" + std::to_string(getpid());
        // Process ids come round again, so rows of a run that died before its TearDown could carry
        // the same owner name.
        ASSERT_TRUE(m_db.Exec("DELETE FROM point_rank WHERE owner_id = '" + m_owner + "'"));
        ASSERT_TRUE(m_db.Exec("DELETE FROM point_rank_list WHERE owner_id = '" + m_owner + "'"));
        ASSERT_TRUE(m_db.Exec("DELETE FROM role_star WHERE role_name = '" + m_owner + "'"));
    }
    void TearDown() override {
        if (!m_owner.empty()) {
            m_db.Exec("DELETE FROM point_rank WHERE owner_id = '" + m_owner + "'");
            m_db.Exec("DELETE FROM point_rank_list WHERE owner_id = '" + m_owner + "'");
            m_db.Exec("DELETE FROM role_star WHERE role_name = '" + m_owner + "'");
        }
        SDbTest::TearDown();
    }
    // Cells arrive as text, so text4 IS NULL is selected as "1" or "0" to tell NULL from an empty
    // text. The order by point_type makes the row indexes in the tests stable.
    std::vector<std::vector<std::string>> Points() {
        return m_db.Query(
            "SELECT point_type, name, text3, text4 IS NULL, value, profession, level FROM point_rank "
            "WHERE owner_id = '" +
            m_owner + "' ORDER BY point_type");
    }
    // @result belongs to the database session, so it must be read over m_db, the connection that
    // made the call, and before another call overwrites it.
    std::string Result() { return m_db.Query("SELECT @result")[0][0]; }

    zortest::SPlainConnection m_db;
    std::string m_owner;
};

TEST_F(PointProcsTest, PointsAreStoredReplacedAndRemoved) {
    // Both writes use type 44 and the same owner, so the later 135 must take the place of 120
    // rather than add a row.
    for (const char* value : {"120", "135"}) {
        m_db.Query("CALL SetPoint(44, '" + m_owner + "', 'Rider', 'Fang', NULL, " + value + ", 0, 2, 30)");
        EXPECT_EQ(Result(), "1");
    }
    m_db.Query("CALL SetPoint(45, '" + m_owner + "', 'Rider', 'Fang', NULL, 7, 0, 2, 30)");
    const auto points = Points();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], (std::vector<std::string>{"44", "Rider", "Fang", "1", "135", "2", "30"}));
    m_db.Query("CALL RmvPoint(44, '" + m_owner + "')");
    EXPECT_EQ(Result(), "1");
    ASSERT_EQ(Points().size(), 1u);
    EXPECT_EQ(Points()[0][0], "45");
    m_db.Query("CALL RmvPoint(44, '" + m_owner + "')");
    EXPECT_EQ(Result(), "1") << "nothing to remove";
}

TEST_F(PointProcsTest, APointReadsBackWithItsExtendedScore) {
    // 4294967301 is 2^32 + 5: a value cut to 32 bits anywhere on the way would read back as 5. The
    // -3 shows that the extended score keeps its sign.
    m_db.Query("CALL SetPoint(8, '" + m_owner + "', 'Rider', '', NULL, 4294967301, -3, 2, 30)");
    EXPECT_EQ(m_db.Query("CALL GetPoint(8, '" + m_owner + "')"),
              (std::vector<std::vector<std::string>>{{"8", "4294967301", "-3"}}));
    EXPECT_EQ(Result(), "1");
    EXPECT_TRUE(m_db.Query("CALL GetPoint(9, '" + m_owner + "')").empty()) << "never stored";
}

TEST_F(PointProcsTest, RankListsComeInPlaceOrderAndARoleFindsItsOwnRow) {
    // GetPointRank is given a type and no owner, so the type itself must be particular to this
    // process. Process 1234567 uses 900000 + 34567 = 934567.
    const int type = 900000 + getpid() % 100000;
    ASSERT_TRUE(m_db.Exec("DELETE FROM point_rank_list WHERE rank_type = " + std::to_string(type)));
    // Inserting place 2 first means that insertion order cannot pass for place order. The value is
    // 100 - place, so the last row read back holds 97.
    for (int place : {2, 1, 3})
        ASSERT_TRUE(
            m_db.Exec("INSERT INTO point_rank_list (rank_type, place, owner_id, name, value) VALUES (" +
                      std::to_string(type) + ", " + std::to_string(place) + ", '" + m_owner + "', 'r" +
                      std::to_string(place) + "', " + std::to_string(100 - place) + ")"));
    const auto rows = m_db.Query("CALL GetPointRank(" + std::to_string(type) + ")");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][1], "r1");
    EXPECT_EQ(rows[0][7], "1");
    EXPECT_EQ(rows[2][4], "97");
    // With NULL as the first argument, only the name is left to find the row by.
    const auto self = m_db.Query("CALL GetPointRankSelf(NULL, 'r2', " + std::to_string(type) + ")");
    ASSERT_EQ(self.size(), 1u);
    EXPECT_EQ(self[0][7], "2");
    EXPECT_TRUE(m_db.Query("CALL GetPointRankSelf(NULL, 'nobody', " + std::to_string(type) + ")").empty());
}

TEST_F(PointProcsTest, TheBirthdayAndTheStarRecordAreKeptApart) {
    m_db.Query("CALL SetStarData('" + m_owner + "', 77, 'rec')");
    m_db.Query("CALL SetStarBaseInfo('" + m_owner + "', 654321)");
    EXPECT_EQ(Result(), "0");
    // This second record write comes after the birthday was set, so the row read below shows both
    // that 78 and rec2 replaced the first record and that 654321 survived it.
    m_db.Query("CALL SetStarData('" + m_owner + "', 78, 'rec2')");
    EXPECT_EQ(m_db.Query("CALL GetStarData('" + m_owner + "')"),
              (std::vector<std::vector<std::string>>{{"654321", "78", "rec2"}}));
    EXPECT_TRUE(
        m_db.Query("CALL GetRoleDataFromAll('" + m_owner + "', 'RoleSex; DROP TABLE role_base')").empty())
        << "a field name chooses a column, it is never SQL";
}

}  // namespace
