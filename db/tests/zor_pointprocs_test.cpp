// The point ranking procedures: a point written reads back, a second write of the same kind and
// owner replaces it, and a removed point is gone (removing it again is no error).
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "zor_dbfixture.h"

namespace {

class PointProcsTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_db.Open("zorath"));
        // Owners of this process only: the database outlives the tests.
        m_owner = "pet-" + std::to_string(getpid());
        ASSERT_TRUE(m_db.Exec("DELETE FROM point_rank WHERE owner_id = '" + m_owner + "'"));
    }
    void TearDown() override {
        if (!m_owner.empty()) m_db.Exec("DELETE FROM point_rank WHERE owner_id = '" + m_owner + "'");
        SDbTest::TearDown();
    }
    std::vector<std::vector<std::string>> Points() {
        return m_db.Query(
            "SELECT point_type, name, text3, text4 IS NULL, value, profession, level FROM point_rank "
            "WHERE owner_id = '" +
            m_owner + "' ORDER BY point_type");
    }
    std::string Result() { return m_db.Query("SELECT @result")[0][0]; }

    zortest::SPlainConnection m_db;
    std::string m_owner;
};

TEST_F(PointProcsTest, PointsAreStoredReplacedAndRemoved) {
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

}  // namespace
