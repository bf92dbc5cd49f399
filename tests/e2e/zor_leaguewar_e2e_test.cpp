// The league war end to end: the real server under a supervisor on a game database of its own,
// the war's switch on and its timetable in the copy's leaguecfg.ini with windows a minute apart:
// the signup closes at the first minute at least 80 seconds after the start, series 0 is
// announced in that minute and its maps would open a minute later. Level 0 holds three leagues
// of an earlier week (the saved war state of record 2); four bots found two leagues, store gold
// and sign them up through the client's league calls. When the signup closes the two new
// leagues take ranks 0 and 4 and meet in match 0; a game master opens the series' maps at once
// (the fixed order), a leader enters the field, the map's script reports his league the winner,
// and the pairings [134][37] show it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "runtime/zor_bytecodec.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_botleague.h"
#include "zor_botplayers.h"
#include "zor_clockat.h"
#include "zor_leaguesteward.h"
#include "zor_supervisedrun.h"

namespace {

constexpr uint32_t kWarMap = 324;
constexpr uint8_t kSignups = 35, kPairings = 37;
constexpr size_t kPairingsHead = 8, kPairingRecord = 43;
// A new league holds 50,000 funds of its 100,000 coffers' limit: a store of 5,000 gold (50,000
// funds) fills it to the limit.
constexpr int32_t kFunds = 5000, kBid = 10000;

// Test-only gates: gold for a founding and the funds, the league window the steward opens, the
// caller's money and what his war map knows.
constexpr const char* kGate = R"(
function C2SGate.E2ELwFounder(player)
    player:GMEarn(30000)
    player:GetSvrUIState():OpenLeague()
end
-- What the caller's war map knows of its sides: the map, its named sides, whether it reported,
-- and whether the caller's league is side 1 or 2.
function C2SGate.E2ELwField(player)
    local m = player:GetMap()
    local f = m ~= nil and ActivityEnv.MapGroups[m:GetInstanceId()] or nil
    local l = player:GetLeague():GetLeagueName()
    SCallClient(player, "E2ELwField", m ~= nil and 1 or 0, f ~= nil and 1 or 0, f ~= nil and f.reported and 1 or 0,
                f ~= nil and f[1] == l and 1 or 0, f ~= nil and f[2] == l and 1 or 0)
end
function C2SGate.E2ELwPurse(player)
    SCallClient(player, "E2ELwPurse", player:GetItemList():GetItemboxMoney())
end
)";

// A minute of the weekly timetable: weekday 0 Sunday .. 6 Saturday, hour, minute. The
// timetable's windows open and close within that week.
struct SWeekMinute {
    int day, hour, minute;
};

SWeekMinute WeekMinute(time_t t) {
    struct tm local {};
    localtime_r(&t, &local);
    return {local.tm_wday, local.tm_hour, local.tm_min};
}

int Ordinal(const SWeekMinute& m) {
    return (m.day * 24 + m.hour) * 60 + m.minute;
}

// The leagues of level 0 from an earlier week, at ranks 1 to 3: the war state image of a free war
// (state 0) with three ranked records and no signups.
std::string EarlierWeekImage() {
    uint8_t image[12 + 3 * 92] = {};
    SByteWriter w(image, sizeof image);
    w.U16(0).U8(0).U8(0).U32(3).U32(0);
    const char* names[] = {"Ashen", "Birch", "Cinder"};
    for (uint32_t r = 0; r < 3; ++r) {
        const std::string uuid = "earlier-week-" + std::to_string(r);
        w.Field(uuid.c_str(), 50).Field(names[r], 17).U8(0);
        w.U32(0).U32(r + 1).U32(0).I32(-1).I32(-1).U32(1);
    }
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : image) out += {hex[b >> 4], hex[b & 15]};
    return out;
}

class LeagueWarE2E : public e2e::SSupervisedTest {
protected:
    void SetUp() override {
        // Level-1 roles found leagues for 1,000 gold with one supporter and store from 1,000
        // gold; a new league signs up and its members enter the field at once; both war rules
        // pair rank j with rank j + 4.
        Edit("settings/task/leaguecfg.ini", {{"league_create_lv=", "1"},
                                             {"league_create_gold=", "1000"},
                                             {"league_gold_min_convert_num=", "1000"},
                                             {"league_create_respond_num=", "1"},
                                             {"league_use_lv=", "1"},
                                             {"signup_need_createtime=", "0"},
                                             {"traptomap_need_jointime=", "0"},
                                             {"rule1_league0_against=", "4"},
                                             {"rule1_league1_against=", "5"},
                                             {"rule1_league2_against=", "6"},
                                             {"rule1_league3_against=", "7"}});
        // The signup closes at the first minute at least 80 seconds from the start and series 0
        // is announced in that minute.
        run.SetClock(e2e::ClockAt(StartAt()));
        m_SignupEnd = (run.Now() + 80 + 59) / 60 * 60;
        Edit("settings/task/leaguecfg.ini", Timetable({0, 0, 0}, WeekMinute(m_SignupEnd), m_SignupEnd));
        const std::string center = run.Path("scripts/utility/center.lua");
        ASSERT_TRUE(zortest::WriteFile(
            center, zortest::ReadFile(center) + "\n-- 3: the league war.\nFuncSwitchOn(3)\n"));
        SetUpServer("zorath_test_lw", kGate);
        if (HasFatalFailure() || IsSkipped()) return;
        // The saved state of the earlier week replaces what the first start saved.
        StopServer();
        ASSERT_TRUE(OnOwn("REPLACE INTO global_data (id, data) VALUES (2, X'" + EarlierWeekImage() + "')"));
        StartServer();
        ASSERT_TRUE(e2e::OnTheRunsClock(Value("SUnixTimeStamp()"), run));
        ASSERT_TRUE(SavedState("1", 20000)) << "the earlier week read, the signup open and saved";
    }
    // The server clock's start: a weekday's noon unless a test runs at other times.
    virtual e2e::SClockAt StartAt() const { return {"Wednesday", 3, 12, 0, 0}; }
    // Whether the war's saved state comes to read as the SQL expression's value on the record
    // within ms.
    bool Saved(const std::string& expr, const std::string& value, uint32_t ms) {
        for (uint32_t waited = 0; waited <= ms; waited += 200, usleep(200000))
            if (Cell("SELECT " + expr + " FROM global_data WHERE id = 2") == value) return true;
        return false;
    }
    // Byte 2 of the image: the war's state.
    bool SavedState(const std::string& state, uint32_t ms) {
        return Saved("ORD(SUBSTRING(data, 3, 1))", state, ms);
    }
    using Edits = std::vector<std::pair<std::string, std::string>>;
    // Sets each key= line of the copy's file to its value.
    void Edit(const std::string& file, const Edits& edits) {
        const std::string path = run.Path(file);
        std::string text = zortest::ReadFile(path);
        for (const auto& [key, value] : edits) {
            const size_t at = text.find("\n" + key);
            ASSERT_NE(at, std::string::npos) << key;
            const size_t from = at + 1 + key.size();
            text.replace(from, text.find('\r', from) - from, value);
        }
        ASSERT_TRUE(zortest::WriteFile(path, text));
    }
    // The war's timetable: the signup window, and the three series a few minutes apart from
    // series0 (series 0 announced in its minute, its maps open a minute later).
    static Edits Timetable(const SWeekMinute& begin, const SWeekMinute& end, time_t series0) {
        Edits edits;
        const auto at = [&](const std::string& key, const SWeekMinute& m) {
            edits.push_back({key + "_week_time=", std::to_string(m.day)});
            edits.push_back({key + "_hour_time=", std::to_string(m.hour)});
            edits.push_back({key + "_minute_time=", std::to_string(m.minute)});
        };
        at("signup_begin", begin);
        at("signup_end", end);
        // Minutes after series0 of announce, admission, forbid, warbegin and warend.
        const char* phases[] = {"announce", "admission", "forbid", "warbegin", "warend"};
        const int offsets[3][5] = {{0, 1, 3, 3, 4}, {5, 6, 7, 7, 8}, {9, 10, 11, 11, 12}};
        for (int s = 0; s < 3; ++s)
            for (int p = 0; p < 5; ++p) {
                const SWeekMinute m = WeekMinute(series0 + 60 * offsets[s][p]);
                const std::string key = std::string(phases[p]) + "_warrule_type";
                const int values[3] = {m.day, m.hour, m.minute};
                for (int type = 0; type < 3; ++type)
                    edits.push_back({key + std::to_string(type) + "_time" + std::to_string(s) + "=",
                                     std::to_string(values[type])});
            }
        return edits;
    }
    // Marks each key of the copy's file as one whose new value a live reload takes: its
    // "Updatable" companion, set to 1, follows the key's line.
    void MarkUpdatable(const std::string& file, const std::vector<std::string>& keys) {
        const std::string path = run.Path(file);
        std::string text = zortest::ReadFile(path);
        for (const std::string& key : keys) {
            const size_t at = text.find("\n" + key);
            ASSERT_NE(at, std::string::npos) << key;
            const size_t end = text.find('\n', at + 1);
            text.insert(end + 1, key.substr(0, key.size() - 1) + "Updatable=1\r\n");
        }
        ASSERT_TRUE(zortest::WriteFile(path, text));
    }
    std::string Cell(const std::string& sql) const {
        std::string out;
        return OnOwn(sql, &out) ? out : "";
    }
    // Runs the step until done() holds: again at once while the world refuses it as within the
    // league request window of the last one, else after each try waits a while for it.
    static bool Retried(e2e::SPlayers& players, bot::SBot& b, const std::string& step,
                        const std::function<bool()>& done) {
        return players.Spaced(
            b, step, done, [&] { return e2e::TooSoon(b); }, 1500);
    }
    time_t m_SignupEnd = 0;

    // Founder founds league at the steward's window, supporter makes it usable, and the founder
    // stores its funds and signs it up.
    void FoundAndSignUp(e2e::SPlayers& players, bot::SBot& founder, bot::SBot& supporter,
                        const std::string& league) {
        const std::string state = "SELECT state FROM society WHERE name = '" + league + "'";
        ASSERT_TRUE(Retried(players, founder, "call E2ELwFounder\nleague create " + league + " anvil",
                            [&] { return Cell(state) == "0"; }))
            << "founded; codes " << ::testing::PrintToString(e2e::SocietyCodes(founder));
        ASSERT_TRUE(
            Retried(players, supporter, "league respond " + league, [&] { return Cell(state) == "1"; }))
            << "usable; codes " << ::testing::PrintToString(e2e::SocietyCodes(supporter));
        const auto purse = [&] {
            const auto v = players.Ask(founder, "E2ELwPurse");
            return v && !v->empty() ? (*v)[0] : -1.0;
        };
        const double before = purse();
        ASSERT_GE(before, kFunds);
        // The founder's world stores funds once it knows the league usable.
        ASSERT_TRUE(players.Until([&] { return e2e::LeagueUsable(founder); }))
            << "usable on the founder's world";
        ASSERT_TRUE(e2e::LeagueStep(players, founder, "store " + std::to_string(kFunds))) << founder.Error();
        ASSERT_EQ(purse(), before - kFunds)
            << "stored; codes " << ::testing::PrintToString(e2e::SocietyCodes(founder));
        const size_t lists = e2e::LeagueMsgs(founder, kSignups).size();
        ASSERT_TRUE(Retried(players, founder, "league signup " + std::to_string(kBid) + " 0",
                            [&] { return e2e::LeagueMsgs(founder, kSignups).size() > lists; }))
            << "signed up, the first page of signups [134][35] sent; codes "
            << ::testing::PrintToString(e2e::SocietyCodes(founder));
    }
};

// The war's week from its first seconds (the signup opening Sunday 00:00) to its last minutes:
// the timetable holds series 0 to 2 within 13 minutes of the signup's end, which a start on
// Saturday at 23:44 puts at 23:59.
class LeagueWarWeekE2E : public LeagueWarE2E, public ::testing::WithParamInterface<e2e::SClockAt> {
protected:
    e2e::SClockAt StartAt() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Clock, LeagueWarWeekE2E,
                         ::testing::Values(e2e::SClockAt{"Wednesday", 3, 12, 0, 0},
                                           e2e::SClockAt{"SundayMidnight", 0, 0, 0, 5},
                                           e2e::SClockAt{"SaturdayNight", 6, 23, 44, 0}),
                         e2e::ClockAtName);

TEST_P(LeagueWarWeekE2E, TwoSignedUpLeaguesMeetOnTheFieldAndTheWinnerShowsInThePairings) {
    ASSERT_GE(Ordinal(WeekMinute(m_SignupEnd + 13 * 60)), Ordinal(WeekMinute(m_SignupEnd - 120)))
        << "the timetable lies within the week";
    const std::string leagueA = e2e::Unique("La"), leagueB = e2e::Unique("Lb");
    e2e::SPlayers players(run.Port(), 4);
    bot::SBot* a = players.Enter(e2e::Unique("lwa"), e2e::Unique("lwra"));
    bot::SBot* a2 = players.Enter(e2e::Unique("lwc"), e2e::Unique("lwrc"));
    bot::SBot* b = players.Enter(e2e::Unique("lwb"), e2e::Unique("lwrb"));
    bot::SBot* b2 = players.Enter(e2e::Unique("lwd"), e2e::Unique("lwrd"));
    ASSERT_TRUE(a != nullptr && a2 != nullptr && b != nullptr && b2 != nullptr);
    FoundAndSignUp(players, *a, *a2, leagueA);
    if (HasFatalFailure()) return;
    FoundAndSignUp(players, *b, *b2, leagueB);
    if (HasFatalFailure()) return;

    // The signup closes: the five leagues are placed, and series 0 is announced (its first series
    // saved, at byte 12 + 5 x 92 of the image). A game master opens its maps at once rather than
    // a minute later.
    ASSERT_GT(m_SignupEnd, run.Now()) << "signed up before the signup's end";
    const uint32_t left = uint32_t(m_SignupEnd - run.Now()) * 1000;
    ASSERT_TRUE(SavedState("2", left + 20000)) << "the signup closed, the war placed and saved";
    ASSERT_TRUE(Saved("HEX(SUBSTRING(data, 473, 4))", "00000000", 20000)) << "series 0 announced";
    Chunk("CLeagueMgr:GMFixBeginLeagueWar(0)");

    // A's leader asks for the field until its map is open, and enters it.
    ASSERT_TRUE(Retried(players, *a, "league war", [&] { return a->MapTemplate() == kWarMap; }))
        << "entered the war map; codes " << ::testing::PrintToString(e2e::SocietyCodes(*a));

    // The map's script reported A's league; the pairings of level 0 show the match won.
    std::string nameA, nameB;
    int winner = -1;
    uint32_t valueA = 0, valueB = 0;
    const auto won = [&] {
        const auto all = e2e::LeagueMsgs(*a, kPairings);
        if (all.empty() || all.back()->body.size() < kPairingsHead + 4 * kPairingRecord) return false;
        const bot::SServerMsg& m = *all.back();
        SByteReader in(m.body.data(), m.body.size());
        EXPECT_EQ(in.At<uint8_t>(7), 4u) << "the four matches of series 0";
        nameA = std::string(in.TextAt(kPairingsHead, 17));
        valueA = in.At<uint32_t>(kPairingsHead + 17);
        nameB = std::string(in.TextAt(kPairingsHead + 21, 17));
        valueB = in.At<uint32_t>(kPairingsHead + 38);
        winner = in.At<uint8_t>(kPairingsHead + 42);
        return winner != 255;
    };
    ASSERT_TRUE(Retried(players, *a, "league pairings 0 7", won))
        << "[134][37] with match 0 decided: " << e2e::LeagueMsgs(*a, kPairings).size() << " lists, winner "
        << winner << " of " << nameA << " and " << nameB << "; field "
        << ::testing::PrintToString(players.Ask(*a, "E2ELwField"));
    const bool aIsSideA = nameA == leagueA;
    EXPECT_EQ(aIsSideA ? nameB : nameA, leagueB) << "the new leagues meet in match 0";
    EXPECT_EQ(winner, aIsSideA ? 0 : 1) << "A's league won";
    EXPECT_EQ(aIsSideA ? valueA : valueB, 1u);
    EXPECT_EQ(aIsSideA ? valueB : valueA, 0u);
    const bot::SServerMsg& m = *e2e::LeagueMsgs(*a, kPairings).back();
    SByteReader in(m.body.data(), m.body.size());
    EXPECT_EQ(in.At<uint32_t>(2), 7u) << "the tag echoed";
    const char* earlier[] = {"Ashen", "Birch", "Cinder"};
    for (size_t j = 1; j < 4; ++j) {
        const size_t at = kPairingsHead + j * kPairingRecord;
        EXPECT_EQ(std::string(in.TextAt(at, 17)), earlier[j - 1]) << "rank j meets rank j + 4";
        EXPECT_EQ(std::string(in.TextAt(at + 21, 17)), "") << "the earlier leagues have no opponent";
        EXPECT_EQ(in.At<uint8_t>(at + 42), 0u) << "a bye is won before any fight";
    }
    EXPECT_EQ(bot::DescribeLeagueMsg(m), "league war pairings: 4 records");
}

// A live reload of the league settings reaches the running war: the signup's end, moved to this
// minute with its keys marked updatable, closes the signup at once, long before the end the war
// started with; the war places its leagues and saves its war state.
TEST_F(LeagueWarE2E, ALiveSettingsUpdateClosesTheRunningSignupAtItsNewEnd) {
    ASSERT_GT(m_SignupEnd, run.Now() + 10) << "the signup the war started with is open";
    const std::vector<std::string> end = {"signup_end_week_time=", "signup_end_hour_time=",
                                          "signup_end_minute_time="};
    const SWeekMinute now = WeekMinute(run.Now());
    Edit("settings/task/leaguecfg.ini", {{end[0], std::to_string(now.day)},
                                         {end[1], std::to_string(now.hour)},
                                         {end[2], std::to_string(now.minute)}});
    MarkUpdatable("settings/task/leaguecfg.ini", end);
    Chunk("SUpdateCfg('LeagueCfg')");
    SSupMessage result;
    ASSERT_TRUE(sup.WaitFor("UpdateResult[LeagueCfg", e2e::kWaitMs, &result));
    EXPECT_EQ(SSupervisor::Elem(result.xml, "Msg1"), "UpdateResult[LeagueCfg State 4 ]\n");
    const uint32_t left = uint32_t(std::max<time_t>(m_SignupEnd - run.Now(), 0)) * 1000;
    ASSERT_TRUE(SavedState("2", left)) << "the war left its signup before the old end";
    EXPECT_LT(run.Now(), m_SignupEnd);
}

}  // namespace
