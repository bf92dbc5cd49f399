// The global record procedures: a record written reads back whole, a second write replaces it,
// and a record never written reads as no row.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "zor_dbfixture.h"

namespace {

class GlobalProcsTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_db.Open("zorath"));
        // A record of this process only: the database outlives the tests.
        m_id = std::to_string(100000 + getpid());
        ASSERT_TRUE(m_db.Exec("DELETE FROM global_data WHERE id = " + m_id));
    }
    void TearDown() override {
        if (!m_id.empty()) m_db.Exec("DELETE FROM global_data WHERE id = " + m_id);
        SDbTest::TearDown();
    }
    std::string Result() { return m_db.Query("SELECT @result")[0][0]; }

    zortest::SPlainConnection m_db;
    std::string m_id;
};

TEST_F(GlobalProcsTest, RecordsAreStoredReplacedAndReadBack) {
    EXPECT_TRUE(m_db.Query("CALL GetGlobal(" + m_id + ")").empty()) << "never written";
    EXPECT_EQ(Result(), "1");
    const std::string five("\x01\x05\x00\x00\x00", 5), six("\x01\x06\x00\x00\x00", 5);
    for (const std::string& blob : {five, six}) {
        m_db.Query("CALL SetGlobal(" + m_id + ", " + m_db.Quote(blob) + ")");
        EXPECT_EQ(Result(), "1");
        const auto rows = m_db.Query("CALL GetGlobal(" + m_id + ")");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0], blob);
    }
    m_db.Query("CALL SetGlobal(" + m_id + ", NULL)");
    EXPECT_EQ(m_db.Query("CALL GetGlobal(" + m_id + ")")[0][0], "");
}

}  // namespace
