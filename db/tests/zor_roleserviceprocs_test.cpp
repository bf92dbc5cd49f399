// The service procedures of roles, saved actors and mails on the private database: a saved
// actor is created once, tied to and untied from its master and loaded by master; a role's
// count, position and rename right (shown in the role list, used up by the rename); a role's
// newest unread mails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "zor_dbfixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Runs the service procedures against one role that SetUp writes to both role_base and role_list,
// with names and ids built from the process id. Call runs a procedure and returns its @result;
// tests that need the returned rows query directly and read @result afterwards on the same
// connection. The steps within a test build on each other, as when an actor must exist before it
// is tied to a master. Clean removes the rows before and after each test, also those under the
// name a rename leaves.
class RoleServiceProcsTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_db.Open("zorath"));
        // Rows of this process only: the database outlives the tests.
        m_tag = std::to_string(getpid());
        m_role = "rs" + m_tag;
        m_uuid = "u-" + m_role;
        m_account = "acc-" + m_role;
        // Process 1234 gets role id 3000001234, which fits an unsigned 32-bit number but not a
        // signed one.
        m_roleId = std::to_string(3000000000u + static_cast<unsigned>(getpid()));
        // Process ids recur, so rows of an earlier run could otherwise clash with the inserts
        // below.
        Clean();
        ASSERT_TRUE(m_db.Exec("INSERT INTO role_base (role_name, account, role_uuid) VALUES ('" + m_role +
                              "', '" + m_account + "', '" + m_uuid + "')"));
        ASSERT_TRUE(
            m_db.Exec("INSERT INTO role_list (role_name, role_id, account, game_id, acc_id) VALUES ('" +
                      m_role + "', " + m_roleId + ", '" + m_account + "', 1, 1)"));
    }
    void TearDown() override {
        if (!m_role.empty()) Clean();
        SDbTest::TearDown();
    }
    void Clean() {
        // A renamed role lives on under its old name plus "n", so both names are cleared.
        for (const std::string& name : {m_role, m_role + "n"}) {
            m_db.Exec("DELETE FROM role_base WHERE role_name = '" + name + "'");
            m_db.Exec("DELETE FROM role_list WHERE role_name = '" + name + "'");
            m_db.Exec("DELETE FROM mail WHERE receiver = '" + name + "'");
            m_db.Exec("DELETE FROM role_data WHERE role_name = '" + name + "'");
        }
        // The hyphen before the tag keeps processes apart: 'n%-23' matches "na-23" but not
        // "na-123".
        m_db.Exec("DELETE FROM npc_saved WHERE uuid LIKE 'n%-" + m_tag + "'");
        m_db.Exec("DELETE FROM npc_map_relation WHERE uuid LIKE 'n%-" + m_tag + "'");
    }
    // Drops the rows the procedure returns and gives only its status.
    std::string Call(const std::string& call) {
        m_db.Query("CALL " + call);
        return m_db.Query("SELECT @result")[0][0];
    }

    zortest::SPlainConnection m_db;
    std::string m_tag, m_role, m_uuid, m_account, m_roleId;
};

TEST_F(RoleServiceProcsTest, SavedActorsAreCreatedOnceTiedToTheirMasterAndLoadedByMaster) {
    const std::string a = "na-" + m_tag, b = "nb-" + m_tag;
    // Order matters: actor a starts without a master and is tied by a later step, while b names
    // its master at creation. The refused steps try a used id, an empty id, an unknown master and
    // an unknown actor. AddNpcMapRelation answers 0 although it stores the position, as the load
    // below shows.
    const struct {
        std::string call;
        const char* result;
    } steps[] = {
        {"CreateNpc('" + a + "', '', '', 12, 100, 50, 3, 7, 'Hut')", "1"},
        {"CreateNpc('" + a + "', '', '', 13, 1, 1, 1, 1, 'Other')", "0"},  // never overwritten
        {"CreateNpc('', '', '', 12, 1, 1, 1, 1, 'Nameless')", "0"},
        {"CreateNpc('" + b + "', '" + m_uuid + "', 'Old name', 14, 1, 1, 1, 1, 'Pet')", "1"},
        {"AddNpcRelation('" + a + "', 'u-nobody" + m_tag + "')", "0"},
        {"AddNpcRelation('nx-" + m_tag + "', '" + m_uuid + "')", "0"},
        {"AddNpcRelation('" + a + "', '" + m_uuid + "')", "1"},
        {"AddNpcMapRelation('" + a + "', 5, 0, 10, 20, 30)", "0"},
    };
    for (const auto& step : steps) EXPECT_EQ(Call(step.call), step.result) << step.call;
    // Oldest first, in the columns of the map query; an actor on no map stands at -1.
    Rows rows;
    // The -1 asks for every type. Column 2 shows the role's name for a, which was tied later, but
    // for b the text given at its creation.
    for (const auto& row : m_db.Query("CALL LoadNpc('" + m_uuid + "', -1)"))
        rows.push_back({row[0], row[2], row[3], row[10], row[13], row[14], row[15]});
    EXPECT_EQ(m_db.Query("SELECT @result")[0][0], "2");
    // Makes the comparison independent of the order in which the rows arrive.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (Rows{{a, m_role, "12", "Hut", "10", "20", "30"},
                          {b, "Old name", "14", "Pet", "-1", "-1", "-1"}}));
    // Only b has type 14.
    EXPECT_EQ(m_db.Query("CALL LoadNpc('" + m_uuid + "', 14)").size(), 1u);
    // A master that does not match unties nothing; the next call, with the right one, does, and b
    // alone remains.
    EXPECT_EQ(Call("RmvNpcRelation('" + a + "', 'u-other')"), "0");
    EXPECT_EQ(Call("RmvNpcRelation('" + a + "', '" + m_uuid + "')"), "1");
    EXPECT_EQ(m_db.Query("CALL LoadNpc('" + m_uuid + "', -1)").size(), 1u);
}

TEST_F(RoleServiceProcsTest, CountPositionAndTheRenameRightOfARole) {
    EXPECT_EQ(Call("GetRoleListCount('" + m_account + "', 1)"), "1");
    EXPECT_EQ(Call("GetRoleListCount('" + m_account + "', 2)"), "0");
    // Here 0 means done and 1 an unknown role, the reverse of most calls in this test. The revive
    // point 4294967295 reads back as -1, the same 32 bits taken as signed.
    EXPECT_EQ(Call("SetRolePos('" + m_role + "', 1, 4, 4294967295, 6, -7, 8, 9, 10)"), "0");
    EXPECT_EQ(Call("SetRolePos('nobody" + m_tag + "', 0, 0, 0, 0, 0, 0, 0, 0)"), "1");
    EXPECT_EQ(m_db.Query("SELECT dead, revive_map, revive_point, map, x, y, z, instance FROM role_base WHERE "
                         "role_name = '" +
                         m_role + "'"),
              (Rows{{"1", "4", "-1", "6", "-7", "8", "9", "10"}}));

    // Column 18 of the role list: the right to a new name, hidden while a login ban lasts.
    auto right = [&](const std::string& name) { return m_db.Query("CALL GetRole('" + name + "')")[0][18]; };
    EXPECT_EQ(right(m_role), "0");
    EXPECT_EQ(Call("SetRenameRole(" + m_roleId + ")"), "1");
    EXPECT_EQ(Call("SetRenameRole(4294967295)"), "0");
    EXPECT_EQ(right(m_role), "1");
    // A ban ending ten minutes from now hides the right without using it up; it is lifted again
    // before the rename.
    ASSERT_TRUE(
        m_db.Exec("UPDATE role_list SET frozen = UNIX_TIMESTAMP() + 600 WHERE role_name = '" + m_role + "'"));
    EXPECT_EQ(right(m_role), "0");
    ASSERT_TRUE(m_db.Exec("UPDATE role_list SET frozen = 0 WHERE role_name = '" + m_role + "'"));
    EXPECT_EQ(Call("RenameRole(" + m_roleId + ", '" + m_uuid + "', '" + m_role + "', '" + m_role + "n')"),
              "1");
    EXPECT_EQ(right(m_role + "n"), "0");  // used up
}

// Column 11 of the role list is the appearance: the record made at creation until the world
// saves its "Figure", then the record saved last, also under a new name.
TEST_F(RoleServiceProcsTest, TheRoleListShowsTheFigureSavedLast) {
    ASSERT_TRUE(m_db.Exec("UPDATE role_list SET figure_rec = 'created' WHERE role_name = '" + m_role + "'"));
    // Reads the appearance through both GetRole and GetRoleList and expects them to agree. The
    // first row of the list is enough, as the account holds a single role.
    const auto figure = [&](const std::string& name) {
        const std::string by = m_db.Query("CALL GetRole('" + name + "')")[0][11];
        EXPECT_EQ(m_db.Query("CALL GetRoleList('" + m_account + "', 1, 0, 0)")[0][11], by) << name;
        return by;
    };
    EXPECT_EQ(figure(m_role), "created");
    // The second save must replace the first; one value alone would not show that.
    for (const std::string saved : {"sword", "sword and shield"}) {
        EXPECT_EQ(Call("SetRoleData('" + m_role + "', 'Figure', '" + saved + "')"), "0");
        EXPECT_EQ(figure(m_role), saved);
    }
    // Data saved under another name must leave the appearance alone.
    EXPECT_EQ(Call("SetRoleData('" + m_role + "', 'ItemList', 'other')"), "0");
    EXPECT_EQ(figure(m_role), "sword and shield");
    // Saved data is kept by role name, so the rename has to carry it along.
    EXPECT_EQ(Call("RenameRole(" + m_roleId + ", '" + m_uuid + "', '" + m_role + "', '" + m_role + "n')"),
              "1");
    EXPECT_EQ(figure(m_role + "n"), "sword and shield");
}

TEST_F(RoleServiceProcsTest, NewMailSummaryListsTheNewestUnreadMails) {
    const std::string now = std::to_string(std::time(nullptr));
    const struct {
        const char* title;
        int state;
        const char* expiry;
        const char* attach;
    } mails[] = {{"first", 0, "+ 100", ""},
                 {"read", 1, "+ 100", ""},
                 {"second", 0, "+ 100", "item"},
                 {"gone", 0, "- 100", ""},
                 {"third", 0, "+ 100", ""}};
    // The expiry is completed as SQL arithmetic, so "- 100" gives a mail that ran out 100 seconds
    // ago. Every mail is sent at 0, so the sending time cannot tell them apart.
    for (const auto& m : mails)
        ASSERT_TRUE(
            m_db.Exec("INSERT INTO mail (receiver, sender, title, content, attach, state, sent_at, "
                      "expires_at) VALUES ('" +
                      m_role + "', 'Bob', '" + m.title + "', '', '" + m.attach + "', " +
                      std::to_string(m.state) + ", 0, " + now + m.expiry + ")"));
    Rows rows;
    for (const auto& row : m_db.Query("CALL GetNewMailSummary('" + m_role + "', 2)"))
        rows.push_back({row[1], row[2], row[5]});
    // The limit of 2 leaves out "first". The last column is 1 for "second", the one mail with an
    // attachment.
    EXPECT_EQ(rows, (Rows{{"Bob", "third", "0"}, {"Bob", "second", "1"}}));
    // Counts all unread mails still valid, first, second and third, and not just the two rows
    // returned.
    EXPECT_EQ(m_db.Query("SELECT @result")[0][0], "3");
    EXPECT_EQ(m_db.Query("CALL GetNewMailSummary('" + m_role + "', 0)").size(), 0u);
}

}  // namespace
