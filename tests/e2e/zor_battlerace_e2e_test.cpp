// The battle race's qualifying end to end: the real server under a supervisor on a game database
// of its own, settings with a qualify window open all day and one race a cycle. A game master
// opens the tournament (GM:GMOpenBattleRace(1,1)); two bots signed up through "CBRMgr" are
// matched into one qualify instance and change map into it; the loser leaves it, the map's script
// reports the result, which counts in the database and mails the full-count award to both and the
// half-win award to the winner; a restart keeps the state and the week.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/zor_testfile.h"
#include "zor_botplayers.h"
#include "zor_supervisedrun.h"

namespace {

constexpr uint32_t kRaceMap = 7;

// The caller's player id: the call "E2EBRId"(id).
constexpr const char* kGate = R"(
function C2SGate.E2EBRId(player)
    SCallClient(player, "E2EBRId", player:GetID())
end
)";

constexpr const char* kCfg =
    "[BattleRaceCommonVar]\r\ncom_continue_weeks=99\r\ncom_drawlots_week=6\r\ncom_drawlots_time=08:00-09:"
    "00\r\n"
    "[BattleRaceQualifyVar]\r\nqualifyrace_mapid=7\r\nqualifyrace_maxcnt=1\r\nqualifyrace_maxmate=2\r\n"
    "allqualify_end_week=6\r\nallqualify_end_time=07:00\r\nqualifybegin_banner_strid=3620\r\n"
    "qualify_work_time0=00:00-23:59\r\nfullcnt_award=1,1,1,1\r\nfullcnt_award_isbind=1\r\n"
    "winhalf_award=1,1,1,1\r\nwinhalf_award_isbind=1\r\n"
    "[BattleRaceFinalsVar]\r\nfinalsrace_mapid=8\r\nfinals_work_week2=0\r\nfinals_work_time2=20:00-21:00\r\n";

class BattleRaceE2E : public e2e::SSupervisedTest {
protected:
    void SetUp() override {
        // The settings are written before the start; the saved block is this test's own.
        zortest::WriteFile(run.Path("settings/task/battleracecfg.ini"), kCfg);
        SetUpServer("zorath_test_br", kGate);
    }
    // The first cell of a query on the test's own database; "" when none.
    std::string Cell(const std::string& sql) const {
        std::string out;
        return OnOwn(sql, &out) ? out : "";
    }
    // Polls a value until it reads as wanted or ms pass.
    bool ValueUntil(const std::string& expr, const std::string& want, uint32_t ms) {
        for (uint32_t waited = 0; waited <= ms; waited += 200) {
            if (Value(expr) == want) return true;
            usleep(200000);
        }
        return false;
    }
};

TEST_F(BattleRaceE2E, SignedUpPlayersRaceAndTheResultCountsAndMails) {
    Chunk("GM:GMOpenBattleRace(1,1)");
    ASSERT_TRUE(ValueUntil("SGetCenterComShrData(6736)", "1", 10000)) << "the qualify window opens";
    EXPECT_EQ(Value("SGetCenterComShrData(6735)"), "1");
    const std::string roleA = e2e::Unique("bra"), roleB = e2e::Unique("brb");
    bool ok = false;
    {
        e2e::SPlayers players(run.Port());
        bot::SBot* a = players.Enter(e2e::Unique("braa"), roleA);
        bot::SBot* b = players.Enter(e2e::Unique("brab"), roleB);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        const auto idA = players.Ask(*a, "E2EBRId"), idB = players.Ask(*b, "E2EBRId");
        ASSERT_TRUE(idA && !idA->empty() && idB && !idB->empty());
        Chunk("CBRMgr:RspSignQulify(" + std::to_string(uint32_t((*idA)[0])) + ")");
        ASSERT_TRUE(players.Until(
            [&] {
                return !Cell(
                            "SELECT role_uuid FROM battle_race WHERE kind = 0 AND "
                            "role_name = '" +
                            roleA + "'")
                            .empty();
            },
            10000));
        Chunk("CBRMgr:RspSignQulify(" + std::to_string(uint32_t((*idB)[0])) + ")");
        ASSERT_TRUE(players.Until(
            [&] { return a->MapTemplate() == kRaceMap && b->MapTemplate() == kRaceMap; }, 20000))
            << "both changed map into the qualify instance";
        const std::string uuidA =
            Cell("SELECT role_uuid FROM battle_race WHERE kind = 0 AND role_name = '" + roleA + "'");
        const std::string uuidB =
            Cell("SELECT role_uuid FROM battle_race WHERE kind = 0 AND role_name = '" + roleB + "'");
        ASSERT_FALSE(uuidA.empty());
        ASSERT_FALSE(uuidB.empty());
        // The loser leaves the match; the qualify map's script reports the result.
        b->Close();
        const auto counted = [&] {
            return Cell(
                       "SELECT CONCAT(win_times, ':', lose_times) FROM battle_race WHERE kind = 0 AND "
                       "role_uuid = '" +
                       uuidA + "'") == "1:0" &&
                   Cell(
                       "SELECT CONCAT(win_times, ':', lose_times) FROM battle_race WHERE kind = 0 AND "
                       "role_uuid = '" +
                       uuidB + "'") == "0:1";
        };
        for (int i = 0; i < 50 && !ok; ++i, usleep(200000)) ok = counted();
    }
    EXPECT_TRUE(ok) << "the result counts in the database";
    const auto mails = [&](const std::string& role) {
        return Cell("SELECT COUNT(*) FROM mail WHERE receiver = '" + role + "'");
    };
    ok = false;
    for (int i = 0; i < 50 && !ok; ++i, usleep(200000)) ok = mails(roleA) == "2" && mails(roleB) == "1";
    EXPECT_TRUE(ok) << "the winner got both awards, the loser the full-count award: " << mails(roleA) << ", "
                    << mails(roleB);

    const std::string week = Value("SGetCenterComShrData(6738)");
    EXPECT_EQ(week, "1");
    StopServer();
    StartServer();
    EXPECT_TRUE(ValueUntil("SGetCenterComShrData(6735)", "1", 10000)) << "the state survives a restart";
    EXPECT_EQ(Value("SGetCenterComShrData(6738)"), week);
}

}  // namespace
