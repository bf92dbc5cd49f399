// The pet arena and pending-mix procedures on the real tables: registration takes the rank
// after the last and a refresh keeps it, ranks swap only between registered roles, candidates
// leave the own rank out, a role keeps its five latest fight records, and a pending mix counts
// as running until its time is up, is refused to too few free places and is handed out once; the
// operator's checks bring a mix beyond one mix time forward and remove mixes that hold no pet;
// a pending mix is found by the unique id of a pet it holds, for its own role only. A pet not
// found stays settled: its queuing call arriving later stores nothing, a later mix of new pets
// stores, and a finding call made while the pet's queuing call is under way waits and finds it;
// a mix's take is written with its stored pet only.
#include <gtest/gtest.h>
#include <mysql.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "zor_dbfixture.h"

namespace {

using SRows = std::vector<std::vector<std::string>>;

// On a database of its own: the checks act on every pending mix, the mix time is one row for
// all, and the ladder's ranks are counted over every role.
class CrtProcsTest : public SOwnDbTest {
protected:
    CrtProcsTest() : SOwnDbTest("zorath_test_crt") {}
    std::string Result() { return m_db.Query("SELECT @result")[0][0]; }
    // A saved pet record: its version, its unique id's text padded with zero bytes to 50, the rest.
    static std::string Record(const std::string& uuid) {
        return "CONCAT(X'0400', '" + uuid + "', REPEAT(X'00', " + std::to_string(50 - uuid.size()) + "), 'rest')";
    }
    int Rank(const std::string& role) {
        const SRows rows = m_db.Query("CALL GetCreature('" + role + "')");
        return rows.empty() ? 0 : std::stoi(rows[0][1]);
    }

    const std::string m_A = "crta", m_B = "crtb";
    // The role arguments of a mix for a role never saved: nothing of it is written.
    const std::string m_NoRole = "'crt-no-role', NULL, 0, 0, 0, 0";
};

TEST_F(CrtProcsTest, TheLadderRegistersSwapsAndDrawsCandidates) {
    const SRows first = m_db.Query("CALL SetCtrRank('" + m_A + "', 'snapA', 1)");
    ASSERT_EQ(first.size(), 1u);
    const int a = std::stoi(first[0][0]);
    EXPECT_EQ(m_db.Query("CALL SetCtrRank('" + m_B + "', 'snapB', 2)")[0][0], std::to_string(a + 1));
    EXPECT_EQ(m_db.Query("CALL SetCtrRank('" + m_A + "', 'snapA2', 3)")[0][0], std::to_string(a))
        << "a refresh keeps the rank";
    EXPECT_EQ(m_db.Query("CALL GetCreature('" + m_A + "')"), (SRows{{m_A, std::to_string(a), "snapA2"}}));

    const SRows candidates = m_db.Query("CALL GetRandomCrts(" + std::to_string(a) + ", " + std::to_string(a + 2) +
                                        ", " + std::to_string(a) + ", 5)");
    ASSERT_EQ(candidates.size(), 1u) << "the own rank is left out";
    EXPECT_EQ(candidates[0][0], m_B);

    m_db.Query("CALL SwitchCrtRank('" + m_A + "', '" + m_B + "')");
    EXPECT_EQ(Result(), "0");
    EXPECT_EQ(Rank(m_A), a + 1);
    EXPECT_EQ(Rank(m_B), a);
    EXPECT_EQ(m_db.Query("CALL GetCreatureByRank(" + std::to_string(a) + ")")[0][0], m_B);
    m_db.Query("CALL SwitchCrtRank('" + m_A + "', 'crt-unknown-role')");
    EXPECT_EQ(Result(), "-1");
    EXPECT_EQ(Rank(m_A), a + 1) << "nothing changes with an unregistered role";
}

TEST_F(CrtProcsTest, ARoleKeepsItsFiveLatestFightRecords) {
    for (int i = 1; i <= 6; ++i) {
        const std::string key = m_A + "-" + std::to_string(i);
        const SRows row = m_db.Query("CALL AddCrtFightInfo('" + key + "', '" + m_A + "', 'rec" + std::to_string(i) +
                                     "', 'res" + std::to_string(i) + "')");
        ASSERT_EQ(row.size(), 1u);
        EXPECT_EQ(row[0], (std::vector<std::string>{key, m_A, "rec" + std::to_string(i), "res" + std::to_string(i)}));
    }
    const SRows kept = m_db.Query("CALL GetCrtFightInfoByRole('" + m_A + "')");
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(kept.front()[2], "rec2") << "the oldest went, oldest first";
    EXPECT_EQ(kept.back()[2], "rec6");
    EXPECT_TRUE(m_db.Query("CALL GetCrtFightInfo('" + m_A + "-1')").empty());
    EXPECT_EQ(m_db.Query("CALL GetCrtFightInfo('" + m_A + "-4')").size(), 1u);
}

TEST_F(CrtProcsTest, APendingMixRunsThenWaitsToBeDrawnOnce) {
    const std::string counts = "CALL GetMixTimeupCount('" + m_A + "', '" + m_B + "')";
    EXPECT_EQ(m_db.Query(counts), (SRows{{"0", "0"}, {"0", "0"}}));
    EXPECT_EQ(m_db.Query("CALL GetMixTimeup('" + m_A + "', 5)").size(), 0u);
    EXPECT_EQ(Result(), "4") << "no mix stored";

    m_db.Query("CALL AddCreatureMix('" + m_A + "', " + m_NoRole + ", NULL, 'pet1')");
    EXPECT_EQ(Result(), "0");
    EXPECT_EQ(m_db.Query(counts), (SRows{{"1", "0"}, {"0", "0"}}));
    EXPECT_TRUE(m_db.Query("CALL GetMixTimeup('" + m_A + "', 5)").empty());
    EXPECT_EQ(Result(), "3") << "not finished";

    ASSERT_TRUE(m_db.Exec("UPDATE crt_mix SET ready_at = UNIX_TIMESTAMP() - 1 WHERE role_key = '" + m_A + "'"));
    EXPECT_EQ(m_db.Query(counts), (SRows{{"0", "1"}, {"0", "0"}}));
    EXPECT_TRUE(m_db.Query("CALL GetMixTimeup('" + m_A + "', 0)").empty());
    EXPECT_EQ(Result(), "2") << "no free place";
    const SRows drawn = m_db.Query("CALL GetMixTimeup('" + m_A + "', 1)");
    EXPECT_EQ(Result(), "1");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0][2], "pet1");
    EXPECT_TRUE(m_db.Query("CALL GetMixTimeup('" + m_A + "', 1)").empty());
    EXPECT_EQ(Result(), "4") << "handed out once";
}

TEST_F(CrtProcsTest, APendingMixIsFoundByItsPetsUniqueId) {
    const std::string pet = "0a1b2c3d-0001", other = "0a1b2c3d-0002";
    const std::string find = "FindCreatureMix('" + m_A + "', '" + pet + "')";
    const std::string add = "INSERT INTO crt_mix (role_key, record1, record2, ready_at) VALUES ";
    ExpectSteps(m_db, std::vector<zortest::SProcStep>{
                          {.call = find, .result = "0"},
                          {.before = add + "('" + m_A + "', NULL, " + Record(other) + ", 0), ('" + m_B + "', NULL, " +
                                     Record(pet) + ", 0)",
                           .call = find,
                           .result = "0"},
                          {.before = add + "('" + m_A + "', NULL, " + Record(pet) + ", 0)",
                           .call = find,
                           .result = "1"},
                          {.call = "FindCreatureMix('" + m_A + "', '" + pet.substr(0, pet.size() - 1) + "')",
                           .result = "0"},
                          {.call = "FindCreatureMix('" + m_A + "', '')", .result = "0"},
                          {.call = "FindCreatureMix('" + m_A + "', NULL)", .result = "0"},
                          {.before = "DELETE FROM crt_mix WHERE role_key = '" + m_A + "'; " + add + "('" + m_A +
                                     "', " + Record(pet) + ", NULL, 0)",
                           .call = find,
                           .result = "1"},
                      });
    m_db.Query("CALL GetMixTimeup('" + m_A + "', 5)");
    ASSERT_EQ(Result(), "1");
    ExpectSteps(m_db, std::vector<zortest::SProcStep>{{.call = find, .result = "0"}});
}

TEST_F(CrtProcsTest, APetNotFoundStaysSettledAndNewPetsStillQueue) {
    // The cases run in order on one role, the later ones on the pet the first settled; a step's
    // after reads, per pet named, its pending mixes and its rows settled as never stored.
    const std::string lost = "5e11-lost", early = "5e11-early", fresh = "5e11-fresh", twin = "5e11-twin";
    const auto add = [&](const std::string& rec1, const std::string& rec2) {
        return "AddCreatureMix('" + m_A + "', " + m_NoRole + ", " + rec1 + ", " + rec2 + ")";
    };
    const auto find = [&](const std::string& pet) { return "FindCreatureMix('" + m_A + "', '" + pet + "')"; };
    const auto held = [&](const std::vector<std::string>& pets) {
        std::string sql, comma = "SELECT ";
        for (const std::string& pet : pets) {
            const std::string key = "CONCAT('" + pet + "', X'00')";
            sql += comma + "(SELECT COUNT(*) FROM crt_mix WHERE role_key = '" + m_A +
                   "' AND (SUBSTRING(record1, 3, LENGTH(" + key + ")) = " + key +
                   " OR SUBSTRING(record2, 3, LENGTH(" + key + ")) = " + key +
                   ")), (SELECT COUNT(*) FROM crt_mix_void WHERE role_key = '" + m_A + "' AND pet_uuid = '" + pet +
                   "')";
            comma = ", ";
        }
        return sql;
    };
    const struct {
        const char* why;
        std::vector<zortest::SProcStep> steps;
    } cases[] = {
        {"the finding call came first: the late queuing call stores nothing",
         {{.call = find(lost), .result = "0", .after = held({lost}), .rows = {{"0", "1"}}},
          {.call = add("NULL", Record(lost)), .result = "-1", .after = held({lost}), .rows = {{"0", "1"}}},
          {.call = find(lost), .result = "0", .after = held({lost}), .rows = {{"0", "1"}}}}},
        {"the queuing call came first: the finding call finds it",
         {{.call = add("NULL", Record(early)), .result = "0", .after = held({early}), .rows = {{"1", "0"}}},
          {.call = find(early), .result = "1", .after = held({early}), .rows = {{"1", "0"}}}}},
        {"a later mix of the same parents queues its new pet",
         {{.call = add("NULL", Record(fresh)), .result = "0", .after = held({lost, fresh}),
           .rows = {{"0", "1", "1", "0"}}},
          {.call = find(fresh), .result = "1"}}},
        {"a record of a settled pet beside a new one stores neither",
         {{.call = add(Record(twin), Record(lost)), .result = "-1", .after = held({twin, lost}),
           .rows = {{"0", "0", "0", "1"}}},
          {.call = add(Record(twin), "NULL"), .result = "0", .after = held({twin}), .rows = {{"1", "0"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ExpectSteps(m_db, c.steps);
    }

    // A settled pet's row goes a day after it was made, when a pet is next looked for.
    ASSERT_TRUE(
        m_db.Exec("UPDATE crt_mix_void SET made_at = UNIX_TIMESTAMP() - 86401 WHERE pet_uuid = '" + lost + "'"));
    const std::string left = "SELECT pet_uuid FROM crt_mix_void ORDER BY pet_uuid";
    ExpectSteps(m_db, std::vector<zortest::SProcStep>{
                          {.call = find("5e11-gone"), .result = "0", .after = left, .rows = {{"5e11-gone"}}},
                          {.call = find(early), .result = "1", .after = left, .rows = {{"5e11-gone"}}},
                      });
}

// A mix's take (the role's money and item list after it) is written in the step that stores its
// pet and in no other: a pet settled as not stored, or a role write that fails, leaves the role's
// saved money and items as they were and stores no pet.
TEST_F(CrtProcsTest, AMixsTakeIsWrittenOnlyWithItsStoredPet) {
    ASSERT_TRUE(
        m_db.Exec("INSERT INTO role_base (role_name, account, money_bag, money_store, bind_money_bag, "
                  "bind_money_store) VALUES ('Mixer', 'a', 900, 80, 70, 60)"));
    ASSERT_TRUE(
        m_db.Exec("INSERT INTO role_data (role_name, data_name, data) VALUES ('Mixer', 'ItemList', "
                  "'seed held')"));
    const std::string settled = "5e11-settled", stored = "5e11-stored", failed = "5e11-failed";
    const auto add = [&](const std::string& pet, int bag) {
        return "AddCreatureMix('" + m_A + "', 'Mixer', 'seed taken', " + std::to_string(bag) +
               ", 50, 40, 30, NULL, " + Record(pet) + ")";
    };
    // The role's saved money and item list, and its pending mixes.
    const std::string role =
        "SELECT b.money_bag, b.money_store, b.bind_money_bag, b.bind_money_store, d.data, "
        "(SELECT COUNT(*) FROM crt_mix WHERE role_key = '" +
        m_A +
        "') FROM role_base b JOIN role_data d ON d.role_name = b.role_name AND "
        "d.data_name = 'ItemList' WHERE b.role_name = 'Mixer'";
    const struct {
        const char* why;
        std::vector<zortest::SProcStep> steps;
    } cases[] = {
        {"a pet settled as not stored: no take",
         {{.call = "FindCreatureMix('" + m_A + "', '" + settled + "')", .result = "0"},
          {.call = add(settled, 700),
           .result = "-1",
           .after = role,
           .rows = {{"900", "80", "70", "60", "seed held", "0"}}}}},
        {"a role write that fails: no pet",
         {{.call = add(failed, -1),
           .result = "-1",
           .after = role,
           .rows = {{"900", "80", "70", "60", "seed held", "0"}}}}},
        {"a stored pet: the take with it",
         {{.call = add(stored, 700),
           .result = "0",
           .after = role,
           .rows = {{"700", "50", "40", "30", "seed taken", "1"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ExpectSteps(m_db, c.steps);
    }
}

TEST_F(CrtProcsTest, AFindingCallWaitsForTheQueuingCallUnderWay) {
    // A trigger of the test stops the queuing call's insert of the mix on a lock the test holds,
    // after the call has taken its pet's row; the finding call then waits for that row, and
    // once the test lets go it finds the stored mix and leaves nothing settled as not stored.
    const std::string pet = "5e11-under-way", lock = m_name + "_stall";
    ASSERT_TRUE(m_db.Query("SELECT GET_LOCK('" + lock + "', 10)") == zortest::Rows{{"1"}});
    ASSERT_TRUE(m_admin.Exec("CREATE TRIGGER `" + m_name + "`.crt_mix_stall BEFORE INSERT ON `" + m_name +
                             "`.crt_mix FOR EACH ROW BEGIN SET @held = GET_LOCK('" + lock +
                             "', 60); SET @held = RELEASE_LOCK('" + lock + "'); END"));
    zortest::SPlainConnection adder, finder;
    ASSERT_TRUE(adder.Open(m_name) && finder.Open(m_name));
    // Whether a connection's call waits: for the user lock, or in a transaction for a row. The
    // server refreshes the transactions it lists only after a tenth of a second without a read
    // of them, so they are read no more often.
    const auto waits = [&](zortest::SPlainConnection& c, const std::string& sql, int spacingMs) {
        return zortest::WaitFor([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(spacingMs));
            return m_admin.Query(sql + std::to_string(mysql_thread_id(c.Handle())))[0][0] == "1";
        });
    };
    std::string added, found;
    std::thread adding([&] {
        adder.Exec("CALL AddCreatureMix('" + m_A + "', " + m_NoRole + ", NULL, " + Record(pet) + ")");
        added = adder.Query("SELECT @result")[0][0];
    });
    const bool addWaits = waits(
        adder, "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE STATE = 'User lock' AND ID = ", 1);
    std::thread finding([&] {
        finder.Exec("CALL FindCreatureMix('" + m_A + "', '" + pet + "')");
        found = finder.Query("SELECT @result")[0][0];
    });
    const bool findWaits =
        addWaits && waits(finder,
                          "SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_state = 'LOCK WAIT' "
                          "AND trx_mysql_thread_id = ",
                          150);
    m_db.Query("SELECT RELEASE_LOCK('" + lock + "')");
    adding.join();
    finding.join();
    EXPECT_TRUE(addWaits) << "the queuing call waits in the trigger";
    EXPECT_TRUE(findWaits) << "the finding call waits for the pet's row";
    EXPECT_EQ(added, "0");
    EXPECT_EQ(found, "1");
    EXPECT_EQ(m_db.Query("SELECT COUNT(*) FROM crt_mix_void"), (zortest::Rows{{"0"}}));
}

TEST_F(CrtProcsTest, TheChecksBringFarMixesForwardAndRemoveEmptyOnes) {
    ASSERT_TRUE(m_db.Exec(
        "INSERT INTO crt_mix_setting (id, seconds) VALUES (1, 600) ON DUPLICATE KEY UPDATE seconds = 600"));
    const std::string now = m_db.Query("SELECT UNIX_TIMESTAMP()")[0][0];
    ASSERT_TRUE(m_db.Exec("INSERT INTO crt_mix (role_key, record1, record2, ready_at) VALUES ('" + m_A +
                          "', NULL, 'far', " + now + " + 100000), ('" + m_A + "', 'near', NULL, " + now +
                          " + 10), ('" + m_A + "', NULL, NULL, " + now + " + 5), ('" + m_A + "', '', '', " +
                          now + " - 5)"));
    const std::string rows =
        "SELECT CONCAT(IFNULL(record1, '-'), '/', IFNULL(record2, '-'), '/', ready_at - " + now +
        " < 1000) FROM crt_mix WHERE role_key = '" + m_A + "' ORDER BY id";
    const struct {
        const char* call;
        SRows left;
    } steps[] = {
        {"CheckCompleteMix()", {{"-/far/1"}, {"near/-/1"}, {"-/-/1"}, {"//1"}}},
        {"CheckCompleteMix()", {{"-/far/1"}, {"near/-/1"}, {"-/-/1"}, {"//1"}}},
        {"CheckCreatureMix()", {{"-/far/1"}, {"near/-/1"}}},
        {"CheckCreatureMix()", {{"-/far/1"}, {"near/-/1"}}},
    };
    const std::string nearAt =
        "SELECT ready_at - " + now + " FROM crt_mix WHERE record1 = 'near' AND role_key = '" + m_A + "'";
    for (const auto& step : steps) {
        m_db.Query(std::string("CALL ") + step.call);
        EXPECT_EQ(m_db.Query(rows), step.left) << step.call;
        EXPECT_EQ(m_db.Query(nearAt)[0][0], "10")
            << step.call << ": a mix within the mix time keeps its time";
    }
}

}  // namespace
