// The center's procedures over roles, on a database of this test: a new role is written to the
// role list and its base record unless its name or id is taken or the account holds five roles
// of the game; a script changes a role's sex by its unique id; the start clears the online
// list; a role's stored commands are handed out once; a mail to all reaches every role of the
// level asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zor_dbfixture.h"

namespace {

using zortest::SProcStep;

// On a database of its own: the start's clear and the mail to all reach every role.
class RoleProcsTest : public SOwnDbTest {
protected:
    RoleProcsTest() : SOwnDbTest("zorath_test_ro") {}
};

// The arguments of a creation of name with role id id for account acc (game 9, platform account 77):
// sex 1, profession 2, level 1, start map 30 and revive point 4, unique id "u" + name, appearance
// 4097, address 16909060 and a 3-byte figure.
std::string Create(const std::string& acc, const std::string& name, int id) {
    return "CreateRole('" + acc + "', 77, 9, " + std::to_string(id) + ", '" + name +
           "', 1, 2, 1, 0, 0, 0, 0, 30, 4, '', '', 'u" + name + "', 4097, 16909060, x'0A0B0C', 0)";
}

TEST_F(RoleProcsTest, ANewRoleIsListedWithItsBaseRecordUnlessRefused) {
    const std::string list =
        "SELECT role_name, role_id, account, game_id, acc_id, HEX(figure_rec) FROM role_list "
        "ORDER BY seq";
    const std::string base =
        "SELECT role_name, account, sex, profession, level, ip, revive_map, revive_point, map, "
        "role_uuid, figure FROM role_base ORDER BY role_name";
    std::vector<SProcStep> steps = {
        {.call = Create("acc", "Ann", 11),
         .result = "1",
         .after = list,
         .rows = {{"Ann", "11", "acc", "9", "77", "0A0B0C"}}},
        {.call = Create("acc", "Bob", 12),
         .result = "1",
         .after = base,
         .rows = {{"Ann", "acc", "1", "2", "1", "16909060", "30", "4", "30", "uAnn", "4097"},
                  {"Bob", "acc", "1", "2", "1", "16909060", "30", "4", "30", "uBob", "4097"}}},
        {.call = Create("other", "Ann", 13), .result = "2"},  // the name is taken
        {.call = Create("other", "Cid", 11), .result = "2"},  // the id is taken
        {.before = "INSERT INTO role_base (role_name, account) VALUES ('Old', 'gone')",
         .call = Create("other", "Old", 14),
         .result = "2"},  // a base record without a list entry
    };
    for (int i = 0; i < 3; ++i)
        steps.push_back({.call = Create("acc", "R" + std::to_string(i), 20 + i), .result = "1"});
    // Five roles of the game: a sixth is refused, one of another game is not.
    steps.push_back({.call = Create("acc", "R9", 29),
                     .result = "3",
                     .after = "SELECT COUNT(*) FROM role_list WHERE account = 'acc'",
                     .rows = {{"5"}}});
    steps.push_back({.before = "UPDATE role_list SET game_id = 8 WHERE role_name = 'R0'",
                     .call = Create("acc", "R9", 29),
                     .result = "1",
                     .after = "SELECT COUNT(*) FROM role_list WHERE account = 'acc'",
                     .rows = {{"6"}}});
    ExpectSteps(m_db, steps);
}

TEST_F(RoleProcsTest, SexChangeStartClearAndStoredCommands) {
    ASSERT_TRUE(
        m_db.Exec("INSERT INTO role_base (role_name, account, sex, role_uuid) VALUES ('Ann', 'a', 0, 'ua'), "
                  "('Bob', 'a', 0, 'ub'); INSERT INTO role_online (role_name) VALUES ('Ann'), ('Bob'); "
                  "INSERT INTO role_gm_cmd (role_name, command) VALUES ('Ann', 'a1()'), ('Bob', 'b1()'), "
                  "('Ann', 'a2()')"));
    const std::string sexes = "SELECT role_name, sex FROM role_base ORDER BY role_name";
    ExpectSteps(m_db, std::vector<SProcStep>{
                          {.call = "SetRoleSex('ub', 1)",
                           .result = "0",
                           .after = sexes,
                           .rows = {{"Ann", "0"}, {"Bob", "1"}}},
                          {.call = "SetRoleSex('nobody', 1)",
                           .result = "-1",
                           .after = sexes,
                           .rows = {{"Ann", "0"}, {"Bob", "1"}}},
                          {.call = "InitData()",
                           .result = "0",
                           .after = "SELECT COUNT(*) FROM role_online",
                           .rows = {{"0"}}},
                          {.call = "GetGMCmd('Ann')",
                           .answer = {{"a1()"}, {"a2()"}},
                           .result = "2",
                           .after = "SELECT role_name, command FROM role_gm_cmd",
                           .rows = {{"Bob", "b1()"}}},
                          {.call = "GetGMCmd('Ann')", .result = "0"},  // each command once
                          {.before = "INSERT INTO role_gm_cmd (role_name, command) VALUES ('Ann', 'a3()')",
                           .call = "GetGMCmd('Ann')",
                           .answer = {{"a3()"}},
                           .result = "1"},
                      });
}

TEST_F(RoleProcsTest, AMailToAllReachesEveryRoleOfTheLevelAsked) {
    ASSERT_TRUE(m_db.Exec(
        "INSERT INTO role_list (role_name, role_id, account, game_id, acc_id) VALUES ('Ann', 1, 'a', 9, 1), "
        "('Bob', 2, 'a', 9, 1), ('New', 3, 'b', 9, 2);"
        "INSERT INTO role_base (role_name, account, level) VALUES ('Ann', 'a', 40), ('Bob', 'a', 10)"));
    // Each receiver's mail: sender, title, types, content, attachment, money, price, days kept.
    const std::string mails =
        "SELECT receiver, sender, title, sender_type, mail_type, content, HEX(attach), money, "
        "price, (expires_at - sent_at) DIV 86400 FROM mail ORDER BY receiver, id";
    const std::vector<std::string> ann = {"Ann", "GM", "Hi", "1", "3", "text", "0102", "50", "5", "30"};
    std::vector<std::string> bob = ann, fresh = ann;
    bob[0] = "Bob";
    fresh[0] = "New";  // a role never saved counts as level 1
    ExpectSteps(m_db, std::vector<SProcStep>{
                          {.call = "SendMailToAll('GM', 'Hi', 0, 1, 3, 'text', x'0102', 50, 5, 30, 0, 0, 20)",
                           .result = "1",
                           .after = mails,
                           .rows = {ann}},
                          {.before = "DELETE FROM mail",
                           .call = "SendMailToAll('GM', 'Hi', 0, 1, 3, 'text', x'0102', 50, 5, 30, 0, 0, 0)",
                           .result = "1",
                           .after = mails,
                           .rows = {ann, bob, fresh}},
                          {.before = "DELETE FROM mail",
                           .call = "SendMailToAll('GM', 'Hi', 0, 1, 3, 'text', '', -1, 0, 30, 0, 0, 0)",
                           .result = "0",
                           .after = "SELECT COUNT(*) FROM mail",
                           .rows = {{"0"}}},
                          {.call = "SendMailToAll('GM', 'Hi', 0, 1, 3, 'text', '', 0, -1, 30, 0, 0, 0)",
                           .result = "0",
                           .after = "SELECT COUNT(*) FROM mail",
                           .rows = {{"0"}}},
                      });
}

}  // namespace
