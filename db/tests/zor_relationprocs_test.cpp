// The relation records on the private server: a role's intimacy records are read where it is
// either side, one record by its id; an actor's map relation is forgotten by its unique id and
// no other.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "zor_dbfixture.h"

namespace {

using zortest::SProcStep;

class RelationProcsTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_db.Open("zorath"));
        // Names and ids of this process only: the database outlives the tests.
        m_tag = "rel" + std::to_string(getpid());
        Clean();
    }
    void TearDown() override {
        if (!m_tag.empty()) Clean();
        SDbTest::TearDown();
    }
    void Clean() {
        m_db.Exec("DELETE FROM frd_intimity WHERE id LIKE '" + m_tag + "%'");
        m_db.Exec("DELETE FROM npc_map_relation WHERE uuid LIKE '" + m_tag + "%'");
    }
    // The name or id s of this process.
    std::string T(const std::string& s) const { return m_tag + s; }

    zortest::SPlainConnection m_db;
    std::string m_tag;
};

TEST_F(RelationProcsTest, IntimacyIsReadFromEitherSideAndById) {
    ASSERT_TRUE(m_db.Exec("INSERT INTO frd_intimity VALUES ('" + T("1") + "', '" + T("Ann") + "', '" +
                          T("Bob") + "', 120, 1000, 2, 1100, 1, 0, ''), ('" + T("2") + "', '" + T("Cid") +
                          "', '" + T("Ann") + "', 5, 2000, 0, 2100, 0, 3000, '" + T("Cid") + "'), ('" +
                          T("3") + "', '" + T("Bob") + "', '" + T("Cid") + "', 9, 1, 0, 1, 0, 0, '')"));
    const std::vector<std::string> one = {T("1"), T("Ann"), T("Bob"), "120", "1000",
                                          "2",    "1100",   "1",      "0",   ""},
                                   two = {T("2"), T("Cid"), T("Ann"), "5",    "2000",
                                          "0",    "2100",   "0",      "3000", T("Cid")};
    ExpectSteps(m_db,
                std::vector<SProcStep>{
                    {.call = "GetAllFrdIntimity('" + T("Ann") + "')", .answer = {one, two}, .result = "1"},
                    {.call = "GetAllFrdIntimity('" + T("Dan") + "')", .result = "1"},
                    {.call = "GetFrdIntimity('" + T("2") + "')", .answer = {two}, .result = "1"},
                    {.call = "GetFrdIntimity('" + T("9") + "')", .result = "1"},
                });
}

TEST_F(RelationProcsTest, AnActorsMapRelationIsForgottenByItsId) {
    ASSERT_TRUE(m_db.Exec("INSERT INTO npc_map_relation VALUES ('" + T("a") + "', 5, 0, 1, 2, 3), ('" +
                          T("b") + "', 5, 0, 4, 5, 6)"));
    const std::string left =
        "SELECT uuid FROM npc_map_relation WHERE uuid LIKE '" + m_tag + "%' ORDER BY uuid";
    ExpectSteps(
        m_db,
        std::vector<SProcStep>{
            {.call = "RmvNpcMapRelation('" + T("a") + "')", .result = "0", .after = left, .rows = {{T("b")}}},
            {.call = "RmvNpcMapRelation('" + T("a") + "')", .result = "0", .after = left, .rows = {{T("b")}}},
        });
}

}  // namespace
