// The battle quit log: each leave from a running battle is one row with the map's and the role's
// unique ids, in the game database the wrappers reach and in the log database alike.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "zor_dbfixture.h"

namespace {

class BattleQuitProcsTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_role = "quit-role-" + std::to_string(getpid());
    }

    std::string m_role;
};

TEST_F(BattleQuitProcsTest, EachQuitIsOneRowOfMapAndRole) {
    for (const char* database : {"zorath", "zorath_log"}) {
        zortest::SPlainConnection db;
        ASSERT_TRUE(db.Open(database)) << database;
        ASSERT_TRUE(db.Exec("DELETE FROM battle_quit_log WHERE role_uuid = " + db.Quote(m_role)));
        for (int i = 0; i < 2; ++i) db.Query("CALL LogPlayerBattleQuit('map-7', " + db.Quote(m_role) + ")");
        EXPECT_EQ(db.Query("SELECT @result")[0][0], "0") << database;
        const auto rows =
            db.Query("SELECT map_uuid FROM battle_quit_log WHERE role_uuid = " + db.Quote(m_role));
        ASSERT_EQ(rows.size(), 2u) << database;
        EXPECT_EQ(rows[0][0], "map-7");
        db.Exec("DELETE FROM battle_quit_log WHERE role_uuid = " + db.Quote(m_role));
    }
}

}  // namespace
