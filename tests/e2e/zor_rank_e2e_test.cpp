// Rank scores and constellations played by the test client over loopback with the private
// database: a bot's level and combat value reach its point rows at logout, slots 5 and 39..43 come
// back from them after a relog; after a restart the level list's page (132/0) comes from the
// world's cache and the own rank (132/4) from the database, and the first place's login is
// announced (system message 2507); a birthday ("SyncBrd") and its sign
// (the equipment view) are kept over a relog, a fortune is drawn (138/0), and a star stamped under
// function switch 4 ("StampExSuc") finishes ("StampExFsh") with its life limit on the body, which
// comes back with the stamp state (138/2) after a relog. The center's sorting of the point rows
// into the rank lists is the test's: it writes the level list's row itself. A bot clears the
// sample's game instance Trial Hall at level 2: its time is ranked in the list of the instance's key
// (the center's page), it holds the first kill and the best-time group, all announced, and after a
// stop in order and a new start all three come back from the database.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botgame.h"
#include "tools/bot/zor_botrank.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;

// Test-only gate functions in the server's copy of the sample: the player's id, level and combat
// value; energy points and experience for stamps.
constexpr const char* kTestGate = R"(
function C2SGate.E2ERank(player)
    SCallClient(player, "E2ERank", player:GetID(), player:GetLevel(), player:GetCombatVal())
end

function C2SGate.E2ETrial(player, level)
    player:TrapTo(4, 1, 0, 0, level)
end

function C2SGate.E2EStarReady(player)
    player:ModEnergyPoint(100)
    player:TaskAddExp(20)
end
)";

constexpr uint8_t kMsgEquipView = 0x73;
constexpr uint8_t kMsgChat = 126;
constexpr uint32_t kFirstPlaceString = 2507;
constexpr size_t kViewSignAt = 17 + 17 + 1 + 4 * 4;  // the base section's sign
constexpr size_t kViewLifeAt = 17 + 76;              // the battle section's life limit, after the base
constexpr uint32_t kViewBaseAndBattle = 5;
constexpr uint32_t kStarLife = 50;  // the sample's stars grant 50 life limit
const uint32_t kLoadSlots[] = {5, 39, 40, 41, 42, 43};
// Trial Hall (template 4) at level 2, a level no other test plays: instance key 4 x 65536 + 2.
constexpr uint32_t kTrialMap = 4, kTrialLevel = 2;
constexpr uint32_t kTrialKey = kTrialMap << 16 | kTrialLevel;
constexpr int32_t kHallX = 2000, kHallY = 2000;  // revive point 1 of template 4
// The hall's wall stands at x 4096 from y 1024 up; the way to the goal trap (6000, 600) runs below.
constexpr int32_t kBelowWallY = 600, kGoalX = 6000;
constexpr uint32_t kFirstKillString = 2533, kBestTimeString = 2534;

// On a game database of its own: every center writes the instance rankings whole from its cache
// and rebuilds the point lists from the points of every role, so servers of other tests would
// overwrite this test's trial entry and level list.
class RankE2E : public e2e::SBotTest {
protected:
    void SetUp() override {
        if (!zortest::NeedDb()) GTEST_SKIP();
        m_Db = run.MakeOwnDatabase("zorath_test_rank");
        ASSERT_FALSE(m_Db.empty());
        ASSERT_TRUE(run.AddGate(kTestGate));
    }
    void TearDown() override { e2e::DropOwnDatabase(m_Db); }
    std::vector<std::vector<std::string>> Query(const std::string& sql) const {
        return e2e::Query(sql, m_Db);
    }
    // The last value of a score slot shown to the bot; -1 when none was.
    static int64_t Shown(const bot::SBot& b, uint32_t want) {
        int64_t value = -1;
        for (const bot::SServerMsg& m : b.Received()) {
            uint32_t slot = 0, v = 0;
            if (bot::ReadScoreSync(m, slot, v) && slot == want) value = v;
        }
        return value;
    }
    template <class T, class Read>
    static std::vector<T> All(const bot::SBot& b, Read read) {
        std::vector<T> out;
        for (const bot::SServerMsg& m : b.Received()) {
            T v;
            if (read(m, v)) out.push_back(v);
        }
        return out;
    }
    // The system messages by id (126/0) of a string the bot got.
    static size_t SysMsgs(const bot::SBot& b, uint32_t string) {
        size_t n = 0;
        for (const bot::SServerMsg& m : b.Received()) {
            uint32_t id = 0;
            if (m.kind != bot::SMsgKind::kWorld || m.body.size() < 8 || m.body[0] != kMsgChat ||
                m.body[1] != 0)
                continue;
            std::memcpy(&id, m.body.data() + 4, 4);
            n += id == string;
        }
        return n;
    }
    // The sign and the life limit of the bot's own equipment view.
    static bool View(e2e::SPlayers& players, bot::SBot& b, uint32_t id, int32_t& sign, int32_t& life) {
        const auto count = [&] {
            size_t n = 0;
            for (const bot::SServerMsg& m : b.Received())
                n += m.kind == bot::SMsgKind::kWorld && m.code == kMsgEquipView;
            return n;
        };
        const size_t before = count();
        if (!players.Spaced(
                b, "view equip " + std::to_string(id) + " " + std::to_string(kViewBaseAndBattle),
                [&] { return count() > before; }, [&] { return e2e::ItemTooFast(b); }))
            return false;
        for (const bot::SServerMsg& m : b.Received()) {
            if (m.kind != bot::SMsgKind::kWorld || m.code != kMsgEquipView || m.body.size() < kViewLifeAt + 4)
                continue;
            std::memcpy(&sign, m.body.data() + kViewSignAt, 4);
            std::memcpy(&life, m.body.data() + kViewLifeAt, 4);
        }
        return true;
    }
    // Asks for the page of the trial's key (through the level list) and waits for one listing
    // role: that entry; place 0 when none comes.
    static bot::SRankRecord Listed(e2e::SPlayers& players, bot::SBot& b, const std::string& role) {
        bot::SRankRecord found;
        const auto listed = [&] {
            for (const bot::SServerMsg& m : b.Received()) {
                bot::SRankPage page;
                if (!bot::ReadRankPage(m, page) || page.kind != 0 || page.scoreType != kTrialKey) continue;
                for (const bot::SRankRecord& rec : page.records)
                    if (rec.name == role) found = rec;
            }
            return found.place != 0;
        };
        players.Spaced(b, "rank 1 " + std::to_string(kTrialKey), listed, [&] { return e2e::TooSoon(b); });
        return found;
    }
    // Asks for the trial's best-time group ("insttime") or first kill ("firstkill"): the names of
    // the first answer; empty when none comes.
    static std::vector<std::string> Group(e2e::SPlayers& players, bot::SBot& b, const std::string& what) {
        const uint8_t kind = what == "insttime" ? 1 : 3;
        const auto answer = [&](std::vector<std::string>* names) {
            for (const bot::SServerMsg& m : b.Received()) {
                bot::SInstGroup group;
                if (!bot::ReadInstGroup(m, group) || group.kind != kind || group.key != kTrialKey) continue;
                if (names != nullptr) *names = group.names;
                return true;
            }
            return false;
        };
        std::vector<std::string> names;
        if (players.Run(b, "rank " + what + " " + std::to_string(kTrialKey)) &&
            players.Until([&] { return answer(nullptr); }))
            answer(&names);
        return names;
    }

    std::string m_Db;
};

TEST_F(RankE2E, ATrialsBestTimeIsRankedAndSurvivesARestart) {
    ASSERT_TRUE(Start());
    const std::string account = e2e::Unique("rt"), role = e2e::Unique("rtr");
    const std::vector<std::string> alone{role};
    bot::SRankRecord ranked;
    {
        e2e::SPlayers players(run, 4);
        bot::SBot* b = players.Enter(account, role);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(players.Ready(*b) && players.Run(*b, "call E2ETrial " + std::to_string(kTrialLevel)))
            << b->Error();
        ASSERT_TRUE(players.AskWhere(*b, [&] { return b->PosX() == kHallX && b->PosY() == kHallY; }))
            << "at " << b->PosX() << "," << b->PosY();
        // A body that has just come onto a map may not run until the world has set it ready.
        int32_t x = kHallX, y = kHallY;
        ASSERT_TRUE(players.SetOff(*b, kHallX, kBelowWallY)) << b->Error();
        ASSERT_TRUE(players.RunTo(*b, x, y, kHallX, kBelowWallY) && players.RunTo(*b, x, y, kGoalX, kBelowWallY))
            << b->Error();
        ASSERT_TRUE(players.Until([&] { return bot::ReadGame(b->Received()).hasResult; }));

        ranked = Listed(players, *b, role);
        ASSERT_EQ(ranked.place, 1u) << "the only time of the key";
        EXPECT_GE(ranked.score, 0);
        EXPECT_EQ(Group(players, *b, "insttime"), alone);
        EXPECT_EQ(Group(players, *b, "firstkill"), alone);
        EXPECT_TRUE(players.Until([&] {
            return SysMsgs(*b, kFirstKillString) > 0 && SysMsgs(*b, kBestTimeString) > 0;
        })) << "the first kill and the best time are announced";
    }

    ASSERT_TRUE(Restart());
    e2e::SPlayers players(run, 4);
    bot::SBot* b = players.Reenter(account, role);
    ASSERT_NE(b, nullptr);
    const bot::SRankRecord again = Listed(players, *b, role);
    EXPECT_EQ(again.place, 1u);
    EXPECT_EQ(again.score, ranked.score) << "the best time came back from the database";
    EXPECT_EQ(Group(players, *b, "insttime"), alone);
    EXPECT_EQ(Group(players, *b, "firstkill"), alone);
}

TEST_F(RankE2E, ScoresReturnAndListsComeFromTheCacheAndTheStarsStay) {
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 8);
    const std::string account = e2e::Unique("rk"), role = e2e::Unique("rkr");
    bot::SBot* b = players.Enter(account, role);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(players.Until([&] { return Shown(*b, 6) >= 1; })) << "the level is shown (slot 6)";

    // A birthday of 20 January: Aquarius (1), told back with its time.
    ASSERT_TRUE(players.Run(*b, "star birthday 1990 1 20")) << b->Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*b, "SyncBrd").empty(); }));
    const std::vector<double> birthday = CallsOf(*b, "SyncBrd").back().values;
    ASSERT_EQ(birthday.size(), 2u);
    EXPECT_NE(birthday[0], 0);
    EXPECT_EQ(birthday[1], 0) << "not at login";

    // The day's fortune: two lucky numbers of 4..10 and three matches, never the own sign.
    ASSERT_TRUE(players.Run(*b, "star fortune")) << b->Error();
    ASSERT_TRUE(players.Until([&] { return !All<bot::SFortune>(*b, bot::ReadFortune).empty(); }));
    const bot::SFortune fortune = All<bot::SFortune>(*b, bot::ReadFortune).back();
    for (uint32_t lucky : fortune.lucky) EXPECT_TRUE(lucky >= 4 && lucky <= 10) << lucky;
    EXPECT_NE(fortune.time, 0u);
    for (uint8_t match : fortune.match) EXPECT_NE(match, 1);

    // Star 0 of Capricorn stamped (the sample's center turns switch 4 on) and finished 2 s later.
    const auto who = players.Ask(*b, "E2ERank");
    ASSERT_TRUE(who && who->size() == 3);
    const uint32_t id = uint32_t((*who)[0]);
    int32_t sign = -2, life = 0;
    ASSERT_TRUE(View(players, *b, id, sign, life));
    EXPECT_EQ(sign, 1) << "the birthday's sign";
    const int32_t lifeBefore = life;
    ASSERT_TRUE(players.Run(*b, "call E2EStarReady;star stamp 0 0")) << b->Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*b, "StampExSuc").empty(); })) << "stamped";
    EXPECT_EQ(CallsOf(*b, "StampExSuc")[0].values, (std::vector<double>{0, 0}));
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*b, "StampExFsh").empty(); })) << "finished";
    ASSERT_TRUE(View(players, *b, id, sign, life));
    EXPECT_EQ(life, lifeBefore + int32_t(kStarLife)) << "the star's life limit on the body";

    // Logout writes the level and the combat value.
    const auto now = players.Ask(*b, "E2ERank");
    ASSERT_TRUE(now && now->size() == 3);
    ASSERT_TRUE(players.Quit(*b)) << b->Error();
    const auto point = [&](uint32_t slot) {
        const auto rows =
            Query("SELECT value FROM point_rank WHERE point_type = " + std::to_string(slot) +
                       " AND name = '" + role + "'");
        return rows.empty() ? std::string("none") : rows[0][0];
    };
    bool written = false;
    players.Until([&] { return written = point(6) != "none" && point(1) != "none"; });
    ASSERT_TRUE(written) << "SetPoint rows of slots 6 and 1";
    EXPECT_EQ(point(6), std::to_string(int64_t((*now)[1])));
    EXPECT_EQ(point(1), std::to_string(int64_t((*now)[2])));

    // The rows the next login reads, and the level list as the center would have sorted it.
    const std::string owner =
        Query("SELECT owner_id FROM point_rank WHERE point_type = 6 AND name = '" + role + "'")[0][0];
    for (uint32_t slot : kLoadSlots)
        Query(
            "INSERT INTO point_rank (point_type, owner_id, name, text3, text4, value, value2, profession, "
            "level) VALUES (" +
            std::to_string(slot) + ", '" + owner + "', '" + role + "', '', NULL, " +
            std::to_string(1000 + slot) + ", 0, 0, 1) ON DUPLICATE KEY UPDATE value = VALUES(value)");
    Query("DELETE FROM point_rank_list WHERE rank_type = 1");
    Query(
        "INSERT INTO point_rank_list (rank_type, place, owner_id, name, value, level) VALUES (1, 1, '" +
        owner + "', '" + role + "', 90, 90)");

    bot::SBot* again = players.Reenter(account, role);
    ASSERT_NE(again, nullptr);
    int returns = 0;
    RelogAndRestart(players, *again, account, role, [&](e2e::SPlayers& p, bot::SBot& s) {
        ++returns;
        for (uint32_t slot : kLoadSlots)
            EXPECT_TRUE(p.Until([&] { return Shown(s, slot) == int64_t(1000 + slot); })) << "slot " << slot;
        ASSERT_TRUE(p.Until([&] { return !CallsOf(s, "SyncBrd").empty(); }));
        EXPECT_EQ(CallsOf(s, "SyncBrd")[0].values, (std::vector<double>{birthday[0], 1}));
        ASSERT_TRUE(p.Until([&] { return !All<bot::SStampState>(s, bot::ReadStampState).empty(); }));
        EXPECT_EQ(All<bot::SStampState>(s, bot::ReadStampState)[0].stamped[0], 1) << "the 55-byte record";
        ASSERT_FALSE(All<bot::SFortune>(s, bot::ReadFortune).empty());
        EXPECT_EQ(All<bot::SFortune>(s, bot::ReadFortune)[0].time, fortune.time) << "the fortune kept";
        const auto me = p.Ask(s, "E2ERank");
        ASSERT_TRUE(me && me->size() == 3);
        int32_t signAgain = -2, lifeAgain = 0;
        ASSERT_TRUE(View(p, s, uint32_t((*me)[0]), signAgain, lifeAgain));
        EXPECT_EQ(signAgain, 1);
        EXPECT_EQ(lifeAgain, life) << "the stamp's attribute restored";
        if (returns < 2) return;
        // After the restart the cache holds the level list the center sorted: the role holds its
        // first place, which its login announced to everyone (system message 2507).
        EXPECT_TRUE(p.Until([&] { return SysMsgs(s, kFirstPlaceString) > 0; })) << "the announcement";
        ASSERT_TRUE(p.Run(s, "rank 1 1")) << s.Error();
        const auto pages = [&] { return All<bot::SRankPage>(s, bot::ReadRankPage); };
        ASSERT_TRUE(p.Until([&] { return pages().size() >= 2; })) << "the page and the own rank";
        bool page = false, self = false;
        for (const bot::SRankPage& got : pages()) {
            ASSERT_FALSE(got.records.empty());
            EXPECT_EQ(got.list, 1u);
            EXPECT_EQ(got.scoreType, 1u);
            EXPECT_EQ(got.records[0].name, role);
            EXPECT_EQ(got.records[0].place, 1u);
            page |= got.kind == 0;
            self |= got.kind == 4;
        }
        EXPECT_TRUE(page && self);
    });
    EXPECT_EQ(returns, 2);
}

}  // namespace
