// A day of the game end to end, on a game database of the test's own: two bots whose roles live
// on world 1 and world 2 chat, mail a sword, befriend, team up and share a kill (the member on
// world 2 comes over to the killer's copy of the map and goes home again), take and finish the
// elder's task, buy at an NPC shop and in the cash shop with premium currency recharged through
// the payment stand-in, found a league and join it, hatch a pet and ride a mount (and get off),
// and one signs up for the battle race. The operator then stops the server with q; after a new
// start both roles come back to their worlds with their money, experience, items, premium
// currency, task, league, pet and mount as they left them, their friend in the list, the letter
// in the mail and the signup in the database; B takes the sword out of the letter.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "social/zor_friendproto.h"
#include "social/zor_mailproto.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_bottask.h"
#include "zor_botmail.h"
#include "zor_botplayers.h"
#include "zor_leaguesteward.h"

namespace {

using e2e::CallsOf;
using Rows = std::vector<std::vector<std::string>>;

constexpr uint32_t kFirstSteps = 1;          // the elder's task: kill a wolf
constexpr int32_t kElderTemplate = 14;       // beside the start of map 1
constexpr int kWolf = 11;                    // the sample's wolf template
constexpr uint32_t kStrFriendTooQuick = 29;  // a friend request within a second of the last
constexpr uint8_t kChat = 126, kTeam = 128;
constexpr int kTooQuick = 9;  // a team operation too soon after the last
constexpr int kLeaderPos = 0, kMemberPos = 4;
// The battle race's state and sub-state (center slots 6735 and 6736) while qualifying takes
// signups.
constexpr int kRaceQualify = 1, kRaceSignupHours = 1;
constexpr int32_t kEggGenre = 1, kEggDetail = 6, kWhistleGenre = 1, kWhistleDetail = 7;

// Test-only additions to the server's copy of the sample: what the scene checks of a player in
// one answer, the goods of the day, a change of copy of the channel map, and a center callback
// that opens the battle race's qualifying.
constexpr const char* kTestGate = R"(
function C2SGate.E2EScene(player)
    local league = player:GetLeague()
    local map = player:GetMap()
    SCallClient(player, "E2EScene", SGetCurWorldId(), map:GetInstanceId(), player:GetMoneyInBox(),
        player:GetExp(), player:GetLevel(), player:GetIB(), player:CountItemInAllBox(1, 1, 1, 1, 0),
        player:CountItemInAllBox(0, 12, 1, 1, 0), player:GetTask():GetTaskDoneCnt(1), league:IsInLeague(),
        league:GetPosition(), player:GetCreatureList():GetCreatureCnt(), player:GetRideList():GetRideCnt(),
        player:GetNpc():GetRunSpeed())
end

function C2SGate.E2EKit(player)
    player:GMEarn(5000)
    player:TaskAddItemStr("0,12,1,1", 1, 0, 0, 0)
    player:TaskAddItemStr("1,6,1,1", 1, 0, 0, 0)
    player:TaskAddItemStr("1,7,1,1", 1, 0, 0, 0)
end

function C2SGate.E2EGo(player, instance, x, y)
    player:ChangeMap(1, x, y, player:GetNpc():GetPosZ(), instance)
end

function C2SGate.E2EOpenRace(player)
    SCallCenterCB("E2EOpenRace", "")
end

function C2SGate.E2ERaceState(player)
    SCallClient(player, "E2ERaceState", SGetCenterComShrData(6735), SGetCenterComShrData(6736))
end
)";
constexpr const char* kCenterScript = R"lua(
function SWCallBack(world, what, arg)
    if what == "E2EOpenRace" then GM:GMOpenBattleRace(1, 1) end
end
)lua";

// The values of the answer to E2EScene.
enum SceneValue : size_t {
    kWorld,
    kInstance,
    kMoney,
    kExp,
    kLevel,
    kIB,
    kPotions,
    kSwords,
    kTaskDone,
    kInLeague,
    kPosition,
    kPets,
    kMounts,
    kRunSpeed,
    kSceneValues
};

class DaySceneE2E : public e2e::SBotTest {
protected:
    void SetUp() override {
        if (!zortest::NeedDb()) GTEST_SKIP();
        m_Db = run.MakeOwnDatabase("zorath_test_day");
        ASSERT_FALSE(m_Db.empty());
        TwoPlayersAChannel((std::string(kTestGate) + e2e::kKillGate).c_str());
        const std::string center = run.Path("scripts/utility/center.lua");
        ASSERT_TRUE(zortest::WriteFile(center, zortest::ReadFile(center) + kCenterScript));
        // Qualifying is open all day to level-1 roles.
        const std::string race = run.Path("settings/task/battleracecfg.ini");
        std::string cfg = zortest::ReadFile(race);
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{"com_need_level=10", "com_need_level=1"},
              {"qualify_work_time0=10:00-11:00", "qualify_work_time0=00:00-23:59"}}) {
            const size_t at = cfg.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            cfg.replace(at, from.size(), to);
        }
        ASSERT_TRUE(zortest::WriteFile(race, cfg));
    }
    void TearDown() override { e2e::DropOwnDatabase(m_Db); }

    Rows Query(const std::string& sql) const { return e2e::Query(sql, m_Db); }
    // The answer to E2EScene; empty without one.
    static std::vector<double> Scene(e2e::SPlayers& players, bot::SBot& b) {
        const auto v = players.Ask(b, "E2EScene");
        return v && v->size() == kSceneValues ? *v : std::vector<double>{};
    }
    // Asks E2EScene, each time its answer has come, until want holds of it.
    template <class Want>
    static bool SceneUntil(e2e::SPlayers& players, bot::SBot& b, Want want) {
        const uint64_t end = bot::NowUs() + uint64_t(e2e::kWaitMs) * 1000;
        do {
            const std::vector<double> v = Scene(players, b);
            if (!v.empty() && want(v)) return true;
        } while (bot::NowUs() < end);
        return false;
    }
    // The messages of family f and sub s b got, as bodies.
    static std::vector<bot::Bytes> Got(const bot::SBot& b, uint8_t f, uint8_t s) {
        return e2e::Bodies(b, f, s);
    }
    // Whether a message of family f and sub s b got holds the text.
    static bool Holds(const bot::SBot& b, uint8_t f, uint8_t s, const std::string& text) {
        for (const bot::Bytes& m : Got(b, f, s))
            if (std::string(m.begin(), m.end()).find(text) != std::string::npos) return true;
        return false;
    }
    static std::vector<bot::STaskMsg> Task(const bot::SBot& b, uint8_t kind) {
        return e2e::TaskMsgs(b, kind);
    }
    static uint32_t Held(const bot::SBot& b, int32_t genre, int32_t detail) {
        return b.HeldOfKind(genre, detail);
    }
    static uint32_t Elder(const bot::SBot& b) { return b.ActorOfTemplate(kElderTemplate); }
    // Runs a step until done() holds, again (after a pause) while it was too soon after the
    // player's last operation of its kind; too() counts those refusals.
    static bool Retried(e2e::SPlayers& players, bot::SBot& b, const std::string& step,
                        const std::function<bool()>& done, const std::function<size_t()>& too) {
        for (int tries = 0; tries < 20; ++tries) {
            const size_t refused = too();
            if (!players.Run(b, step) || !players.Until([&] { return done() || too() > refused; }))
                return false;
            if (done()) return true;
            players.Until([] { return false; }, 300);
        }
        return false;
    }
    // The elder's dialogue, answered: its first choice.
    static bool Talked(e2e::SPlayers& players, bot::SBot& b, const std::string& window) {
        const size_t windows = CallsOf(b, window).size();
        const uint32_t elder = Elder(b);
        return elder != 0 && players.Run(b, "talk " + std::to_string(elder)) &&
               players.Until([&] { return !Task(b, 3).empty(); }) && players.Run(b, "answer 1") &&
               players.Until([&] { return CallsOf(b, window).size() > windows; });
    }

    std::string m_Db;
};

TEST_F(DaySceneE2E, TwoPlayersOnTwoWorldsFindTheirDayAfterAStopWithQAndANewStart) {
    ASSERT_TRUE(Start());
    const std::string accA = e2e::Unique("dsa"), roleA = e2e::Unique("dsra");
    const std::string accB = e2e::Unique("dsb"), roleB = e2e::Unique("dsrb");
    const std::string accF = e2e::Unique("dsf"), roleF = e2e::Unique("dsrf");
    const std::string league = e2e::Unique("Dy");
    std::vector<double> dayA, dayB;
    const std::string letter = "SELECT COUNT(*) FROM mail WHERE receiver = '" + roleB + "' AND sender = '" +
                               roleA + "' AND LENGTH(attach) > 0";
    {
        e2e::SPlayers players(run, 8);
        bot::SBot* a = players.Enter(accA, roleA);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(players.Enter(accF, roleF), nullptr) << "the second player of A's copy";
        bot::SBot* b = players.Enter(accB, roleB);
        ASSERT_NE(b, nullptr);
        const std::vector<double> homeA = Scene(players, *a), homeB = Scene(players, *b);
        ASSERT_FALSE(homeA.empty() || homeB.empty());
        ASSERT_EQ(homeA[kWorld], 1);
        ASSERT_EQ(homeB[kWorld], 2);

        // A global chat from world 1 reaches world 2.
        ASSERT_TRUE(players.Run(*a, "say 2 good morning")) << a->Error();
        EXPECT_TRUE(players.Until([&] { return Holds(*b, kChat, 5, "good morning"); }));

        // A mails the sword of the day's goods to B.
        ASSERT_TRUE(players.Run(*a, "call E2EKit")) << a->Error();
        ASSERT_TRUE(players.Run(*b, "call E2EKit")) << b->Error();
        ASSERT_TRUE(players.Until([&] { return Held(*a, 0, 12) != 0 && Held(*b, 0, 12) != 0; }));
        ASSERT_TRUE(players.Run(*a, "mail open")) << a->Error();
        ASSERT_TRUE(players.Until([&] { return !CallsOf(*a, "OpenMail").empty(); }));
        ASSERT_TRUE(e2e::MailSent(
            players, *a, "mail send " + roleB + " 0 0 " + std::to_string(Held(*a, 0, 12)) + " a sword"))
            << a->Error();
        EXPECT_EQ(Query(letter), (Rows{{"1"}}));

        // A asks B to be friends across the worlds; B accepts.
        ASSERT_TRUE(Retried(
            players, *a, "friend add " + roleB, [&] { return !CallsOf(*b, "FOnReqAddFrd").empty(); },
            [&] { return e2e::CountSysId(*a, kStrFriendTooQuick); }));
        ASSERT_TRUE(players.Run(*b, "friend accept " + roleA)) << b->Error();
        const std::string pair = "SELECT COUNT(*) FROM frd_intimity WHERE first_name IN ('" + roleA + "', '" +
                                 roleB + "') AND second_name IN ('" + roleA + "', '" + roleB + "')";
        ASSERT_TRUE(players.Until([&] { return Query(pair) == Rows{{"1"}}; }));

        // A invites B into a team across the worlds; B accepts.
        const auto teamCodes = [&] {
            size_t n = 0;
            for (const bot::SClientCall& c : CallsOf(*a, "TeamCode"))
                n += !c.values.empty() && c.values[0] == kTooQuick;
            return n;
        };
        ASSERT_TRUE(Retried(
            players, *a, "team invite " + roleB, [&] { return !CallsOf(*a, "CTeam").empty(); }, teamCodes));
        ASSERT_TRUE(players.Until([&] { return !CallsOf(*b, "TInvite").empty(); }));
        const uint32_t team = uint32_t(CallsOf(*a, "CTeam").back().values.at(0));
        ASSERT_TRUE(players.Run(*b, "team accept " + std::to_string(team))) << b->Error();
        ASSERT_TRUE(players.Until([&] { return !Got(*b, kTeam, 1).empty() && !Got(*a, kTeam, 0).empty(); }));

        // A takes the elder's task; B comes over to A's copy of the map, beside A.
        ASSERT_TRUE(players.Until([&] { return Elder(*a) != 0 && !Task(*a, 0).empty(); }));
        ASSERT_TRUE(Talked(players, *a, "RecvTask")) << a->Error();
        ASSERT_TRUE(players.Run(*a, "accept 1")) << a->Error();
        ASSERT_TRUE(players.Until([&] { return !Task(*a, 7).empty(); }));
        ASSERT_TRUE(players.Run(*a, "where")) << a->Error();
        const auto go = [&](double instance) {
            return "call E2EGo " + std::to_string(uint32_t(instance)) + " " + std::to_string(a->PosX()) +
                   " " + std::to_string(a->PosY());
        };
        ASSERT_TRUE(players.Run(*b, go(homeA[kInstance]))) << b->Error();
        ASSERT_TRUE(SceneUntil(players, *b, [](const auto& v) { return v[kWorld] == 1; })) << "B on A's copy";

        // A kills a wolf: the task counts it and both members gain experience.
        const std::vector<double> beforeA = Scene(players, *a), beforeB = Scene(players, *b);
        ASSERT_FALSE(beforeA.empty() || beforeB.empty());
        ASSERT_TRUE(players.Run(*a, "call E2EKill " + std::to_string(kWolf))) << a->Error();
        EXPECT_TRUE(SceneUntil(players, *a, [&](const auto& v) { return v[kExp] > beforeA[kExp]; }));
        EXPECT_TRUE(SceneUntil(players, *b, [&](const auto& v) { return v[kExp] > beforeB[kExp]; }))
            << "the kill's experience shared";
        ASSERT_TRUE(players.Until([&] {
            for (const bot::STaskMsg& m : Task(*a, 8))
                if (m.task == kFirstSteps && m.index == 0 && m.value == 1) return true;
            return false;
        })) << "the wolf counts for the task";

        // A hands the task in; B goes home to world 2.
        ASSERT_TRUE(Talked(players, *a, "RwdTask")) << a->Error();
        ASSERT_TRUE(players.Run(*a, "reward 1 0")) << a->Error();
        ASSERT_TRUE(SceneUntil(players, *a, [](const auto& v) { return v[kTaskDone] == 1; }));
        ASSERT_TRUE(players.Run(*b, go(homeB[kInstance]))) << b->Error();
        ASSERT_TRUE(SceneUntil(players, *b, [](const auto& v) { return v[kWorld] == 2; })) << "B home";

        // Each buys 5 potions at shop 1 and, with 1,000 premium currency from the platform, the
        // cash shop's 5 potions for 10.
        auto& sim = run.PaySim();
        ASSERT_TRUE(players.Until([&] { return sim.With([](SPaySim& s) { return s.RechargeBound(); }); }));
        uint32_t charge = uint32_t(time(nullptr));
        for (auto [bot, account] : {std::pair{a, accA}, std::pair{b, accB}}) {
            const std::vector<double> before = Scene(players, *bot);
            ASSERT_FALSE(before.empty());
            ASSERT_TRUE(players.Run(*bot, "shop open 1;shop buy 1 5;ping")) << bot->Error();
            ASSERT_TRUE(SceneUntil(players, *bot,
                                   [&](const auto& v) { return v[kPotions] == before[kPotions] + 5; }));
            const uint64_t detail = (uint64_t{uint32_t(getpid())} << 32) | ++charge;
            ASSERT_TRUE(sim.With(
                [&, account = account](SPaySim& s) { return s.SendCharge(account, 1000, 1, detail); }));
            ASSERT_TRUE(SceneUntil(players, *bot, [](const auto& v) { return v[kIB] == 1000; }));
            ASSERT_TRUE(players.Run(*bot, "ib buy 1 1")) << bot->Error();
            EXPECT_TRUE(SceneUntil(players, *bot, [&](const auto& v) {
                return v[kIB] == 990 && v[kPotions] == before[kPotions] + 10;
            }));

            // The pet from the egg and the mount from the whistle; the mount is ridden.
            ASSERT_TRUE(players.UseHeld(*bot, [](const bot::SHeldItem& item) {
                return item.genre == kEggGenre && item.detail == kEggDetail;
            })) << bot->Error();
            ASSERT_TRUE(players.UseHeld(*bot, [](const bot::SHeldItem& item) {
                return item.genre == kWhistleGenre && item.detail == kWhistleDetail;
            })) << bot->Error();
            ASSERT_TRUE(
                SceneUntil(players, *bot, [](const auto& v) { return v[kPets] == 1 && v[kMounts] == 1; }));
            ASSERT_TRUE(players.Until([&, bot = bot] { return !CallsOf(*bot, "RideActive").empty(); }));
            const double walking = Scene(players, *bot).at(kRunSpeed);
            ASSERT_TRUE(players.Run(*bot, "call RideSummon 1")) << bot->Error();
            EXPECT_TRUE(SceneUntil(players, *bot, [&](const auto& v) { return v[kRunSpeed] > walking; }))
                << "riding is quicker";
            ASSERT_TRUE(players.Run(*bot, "call RideSummon 0")) << bot->Error();
            EXPECT_TRUE(SceneUntil(players, *bot, [&](const auto& v) { return v[kRunSpeed] == walking; }));
        }

        // A founds a league at the steward; B's support makes B a member.
        ASSERT_TRUE(e2e::OpenLeagueWindow(players, *a));
        ASSERT_TRUE(e2e::LeagueStep(players, *a, "create " + league + " anvil")) << a->Error();
        ASSERT_TRUE(players.Until(
            [&] { return e2e::LeaguePosition(*a) == kLeaderPos && e2e::LeagueName(*a) == league; }));
        ASSERT_TRUE(e2e::LeagueStep(players, *b, "respond " + league)) << b->Error();
        ASSERT_TRUE(players.Until([&] { return e2e::LeaguePosition(*b) == kMemberPos; }));

        // Qualifying opens; B signs up.
        ASSERT_TRUE(players.Run(*a, "call E2EOpenRace")) << a->Error();
        const auto qualifying = [&] {
            const auto state = players.Ask(*b, "E2ERaceState");
            return state && *state == std::vector<double>{kRaceQualify, kRaceSignupHours};
        };
        ASSERT_TRUE(players.Until(qualifying)) << "qualifying opened";
        const std::string signup =
            "SELECT COUNT(*) FROM battle_race WHERE kind = 0 AND role_name = '" + roleB + "'";
        ASSERT_TRUE(players.Run(*b, "br signup")) << b->Error();
        ASSERT_TRUE(players.Until([&] { return Query(signup) == Rows{{"1"}}; }));

        // The day as each world holds it, once it knows both in the league.
        ASSERT_TRUE(SceneUntil(players, *a, [&](const auto& v) { return (dayA = v)[kInLeague] == 1; }));
        ASSERT_TRUE(SceneUntil(players, *b, [&](const auto& v) { return (dayB = v)[kInLeague] == 1; }));
        EXPECT_EQ(dayA[kTaskDone], 1);
        EXPECT_EQ(dayA[kSwords], 0) << "mailed";
        EXPECT_EQ(dayB[kSwords], 1) << "the mailed one waits in the mail";
    }

    // The operator's quit saves every player; the roles come back to their worlds as they left.
    ASSERT_TRUE(Restart());
    e2e::SPlayers players(run, 8);
    bot::SBot* a = players.Reenter(accA, roleA);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(players.Reenter(accF, roleF), nullptr);
    bot::SBot* b = players.Reenter(accB, roleB);
    ASSERT_NE(b, nullptr);
    const auto same = [](std::vector<double> v, std::vector<double> day) {
        if (v.empty()) return false;
        v[kInstance] = day[kInstance] = 0;  // the copies are opened again
        return v == day;
    };
    std::vector<double> backA, backB;
    EXPECT_TRUE(SceneUntil(players, *a, [&](const auto& v) { return same(backA = v, dayA); }))
        << ::testing::PrintToString(backA) << " after, before " << ::testing::PrintToString(dayA);
    EXPECT_TRUE(SceneUntil(players, *b, [&](const auto& v) { return same(backB = v, dayB); }))
        << ::testing::PrintToString(backB) << " after, before " << ::testing::PrintToString(dayB);

    // Each finds the other in the friend list, B the letter, both the league, B the signup.
    EXPECT_TRUE(players.Until([&] {
        return Holds(*a, frdproto::kClientFamily, frdproto::kCenterSyncAll, roleB) &&
               Holds(*b, frdproto::kClientFamily, frdproto::kCenterSyncAll, roleA);
    }));
    EXPECT_EQ(Query(letter), (Rows{{"1"}})) << "the sword still in the letter";
    const mailproto::SMailBasicDesc mailed = e2e::FindMail(players, *b, roleA, 0, 0);
    ASSERT_NE(mailed.id, 0u) << "B's letter from A";
    EXPECT_EQ(mailed.hasPlus, 1);
    ASSERT_TRUE(
        e2e::MailAnswered(players, *b, "mail read " + std::to_string(mailed.id), mailproto::kMsgMail));
    ASSERT_TRUE(e2e::MailAnswered(players, *b, "mail take 0", mailproto::kMsgPlus));
    EXPECT_TRUE(SceneUntil(players, *b, [&](const auto& v) { return v[kSwords] == dayB[kSwords] + 1; }))
        << "the mailed sword in B's bag";
    EXPECT_TRUE(players.Until([&] {
        return e2e::LeagueName(*a) == league && e2e::LeagueName(*b) == league &&
               e2e::LeaguePosition(*a) == kLeaderPos && e2e::LeaguePosition(*b) == kMemberPos;
    }));
    EXPECT_EQ(Query("SELECT COUNT(*) FROM battle_race WHERE kind = 0 AND role_name = '" + roleB + "'"),
              (Rows{{"1"}}));
}

}  // namespace
