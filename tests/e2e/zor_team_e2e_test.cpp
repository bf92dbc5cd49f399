// Teams, played by the test client over loopback with the two players on two worlds: an
// invitation by name makes the inviter a passive team, the accepted invitation brings each the
// other's member record and, across the worlds, the other's runtime information; team chat
// reaches both once; a member who logs out comes back into the team at the next login; and the
// captain's leave makes the other member captain. Two members on one map walk into the keep's
// door, a trap into a team instance: a member far from the one who walks in keeps the team
// back; near each other, both arrive in one copy of the keep. Loot of a teamed killer: a sword
// picked up in roll mode opens the roll for both and the winner keeps it over a relog; in turn
// mode the swords go to the members one after the other; money is split between the two. The
// captain's entry into the tower raid takes the member on his map into the same copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;

constexpr uint8_t kTeam = 128;
constexpr uint8_t kChat = 126;
constexpr uint32_t kTeamRoom = 5;

constexpr uint8_t kPackSysMsgId = 0, kPackSysMsg = 1;
constexpr uint8_t kTeamMsgNotReady = 41;
// Map 1's gate, where a new role starts; the wall at x 16384 from y 4096 up, passed below it;
// the keep's door (radius 300 at (20000, 20000), behind the wall) and the keep's hall.
constexpr int32_t kGateX = 6000, kGateY = 6000, kBelowWallY = 3000;
constexpr int32_t kDoorX = 20000, kDoorY = 20000;
constexpr int32_t kHallX = 8000, kHallY = 8000;

constexpr const char* kTestGate = R"(
function C2SGate.E2EWho(player)
    SCallClient(player, "E2EWho", player:GetID(), SGetCurWorldId())
end

function C2SGate.E2EMap(player)
    local map = player:GetMap()
    SCallClient(player, "E2EMap", map:GetTemplateID(), map:GetInstanceId())
end

function C2SGate.E2ELevel(player, level)
    player:LevelUpTo(level)
end

function C2SGate.E2EAvg(player)
    SCallClient(player, "E2EAvg", player:GetTeam():GetAvgLv())
end

function C2SGate.E2EMoney(player)
    SCallClient(player, "E2EMoney", player:GetMoneyInBox() + player:GetBindMoneyInBox())
end
)";

class TeamE2E : public e2e::SBotTest {
protected:
    void SetUp() override { TwoPlayersAChannel(kTestGate); }

    // A invites B by name and B accepts: the team's id once B has joined; 0 when it fails.
    static uint32_t Teamed(e2e::SPlayers& players, bot::SBot& a, bot::SBot& b, const std::string& roleB) {
        if (!Operate(players, a, "team invite " + roleB, [&] { return !CallsOf(a, "CTeam").empty(); }) ||
            !players.Until([&] { return !CallsOf(b, "TInvite").empty(); }))
            return 0;
        const uint32_t team = uint32_t(LastValue(a, "CTeam"));
        if (!players.Run(b, "team accept " + std::to_string(team)) ||
            !players.Until([&] { return !Got(b, kTeam, 1).empty() && !Got(a, kTeam, 0).empty(); }))
            return 0;
        return team;
    }
    // The team system messages (126/0 by string id, 126/1 with the text, of type 9) b got with
    // that code.
    static size_t TeamMsgs(const bot::SBot& b, uint8_t code, uint8_t sub = kPackSysMsgId) {
        const auto got = Got(b, kChat, sub);
        return size_t(std::count_if(got.begin(), got.end(), [&](const bot::Bytes& m) {
            return m.size() > 3 && m[2] == 9 && m[3] == code;
        }));
    }

    // The server's answer to E2EWho: the player's id (0) or world (1); 0 without an answer.
    static uint32_t Who(e2e::SPlayers& players, bot::SBot& b, size_t i) {
        const auto v = players.Ask(b, "E2EWho");
        return v && v->size() > i ? uint32_t((*v)[i]) : 0;
    }
    static std::vector<bot::Bytes> Got(const bot::SBot& b, uint8_t f, uint8_t s) {
        return e2e::Bodies(b, f, s);
    }
    static uint32_t U32(const bot::Bytes& m, size_t at) {
        uint32_t v = 0;
        if (m.size() >= at + 4) std::memcpy(&v, m.data() + at, 4);
        return v;
    }
    // The runtime packets (128/2) b got of that member.
    static size_t RuntimeOf(const bot::SBot& b, uint32_t member) {
        const auto got = Got(b, kTeam, 2);
        return size_t(std::count_if(got.begin(), got.end(), [&](const bot::Bytes& m) {
            return m.size() == 43 && U32(m, 2) == member;
        }));
    }
    // The team chat lines (126/5 of room 5) b got with that text.
    static size_t TeamChats(const bot::SBot& b, const std::string& text) {
        size_t n = 0;
        for (const bot::Bytes& m : Got(b, kChat, 5))
            if (m.size() > 28 && U32(m, 20) == kTeamRoom &&
                text == reinterpret_cast<const char*>(m.data() + 28))
                ++n;
        return n;
    }
    // Runs a team step until done() holds, again while the server finds it too quick after the
    // operation before (code 9; a player's first operation waits a second after entering).
    static bool Operate(e2e::SPlayers& players, bot::SBot& b, const std::string& step,
                        const std::function<bool()>& done) {
        for (int tries = 0; tries < 20; ++tries) {
            const size_t quick = Codes(b, 9);
            if (!players.Run(b, step) || !players.Until([&] { return done() || Codes(b, 9) > quick; }))
                return false;
            if (done()) return true;
            players.Until([] { return false; }, 200);  // paces the retries of the limited step
        }
        return false;
    }
    static size_t Codes(const bot::SBot& b, int code) {
        const auto calls = CallsOf(b, "TeamCode");
        return size_t(std::count_if(calls.begin(), calls.end(), [&](const bot::SClientCall& c) {
            return !c.values.empty() && c.values[0] == code;
        }));
    }
    static std::string Names(const bot::SBot& b) {
        std::string names;
        for (const bot::SServerMsg& m : b.Received()) {
            bot::SClientCall c;
            if (bot::ReadClientCall(m, c))
                names += c.name + (c.values.empty() ? "" : "=" + std::to_string(uint64_t(c.values[0]))) + " ";
        }
        return names;
    }
    static double LastValue(const bot::SBot& b, const std::string& call) {
        const auto calls = CallsOf(b, call);
        return calls.empty() || calls.back().values.empty() ? -1 : calls.back().values[0];
    }
};

TEST_F(TeamE2E, InviteJoinChatRejoinAndSuccession) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 16);
    const std::string accB = e2e::Unique("tb"), roleA = e2e::Unique("tma"), roleB = e2e::Unique("tmb");
    bot::SBot* a = players.Enter(e2e::Unique("ta"), roleA);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(players.Enter(e2e::Unique("tf"), e2e::Unique("tmf")), nullptr);  // fills world 1's channel
    bot::SBot* b = players.Enter(accB, roleB);
    ASSERT_NE(b, nullptr);
    const uint32_t idA = Who(players, *a, 0), idB = Who(players, *b, 0);
    ASSERT_EQ(Who(players, *a, 1), 1u);
    ASSERT_EQ(Who(players, *b, 1), 2u);

    // A invites B by name (A becomes captain of a new team) and B accepts: B gets the join with
    // A's record, A the new member's record.
    const uint32_t team = Teamed(players, *a, *b, roleB);
    ASSERT_NE(team, 0u) << Names(*a) << "\n" << Names(*b);
    EXPECT_GE(team, 4294966297u) << "the first team ids";
    EXPECT_GT(Codes(*a, 1), 0u) << "invited";
    const bot::Bytes join = Got(*b, kTeam, 1).back();
    ASSERT_EQ(join.size(), 10u + 26u) << "one other member";
    EXPECT_EQ(U32(join, 2), team);
    EXPECT_EQ(join[6] & 0x0F, 1) << "B is a member";
    EXPECT_EQ(U32(join, 10), idA);
    EXPECT_EQ(join[10 + 5] & 0x0F, 2) << "A is the captain";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(join.data() + 10 + 9)), roleA);
    const bot::Bytes added = Got(*a, kTeam, 0).back();
    ASSERT_EQ(added.size(), 28u);
    EXPECT_EQ(U32(added, 2), idB);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(added.data() + 2 + 9)), roleB);

    // The runtime information crosses the worlds.
    EXPECT_TRUE(players.Until([&] { return RuntimeOf(*a, idB) > 0 && RuntimeOf(*b, idA) > 0; }));

    // Team chat reaches both members once.
    ASSERT_TRUE(players.Run(*a, "say 5 together")) << a->Error();
    EXPECT_TRUE(
        players.Until([&] { return TeamChats(*a, "together") > 0 && TeamChats(*b, "together") > 0; }));
    // A second line after it: once it is there, the first came once only.
    ASSERT_TRUE(players.Run(*b, "say 5 after")) << b->Error();
    EXPECT_TRUE(players.Until([&] { return TeamChats(*a, "after") > 0 && TeamChats(*b, "after") > 0; }));
    EXPECT_EQ(TeamChats(*a, "together"), 1u);
    EXPECT_EQ(TeamChats(*b, "together"), 1u);

    // B logs out and in again: the saved team brings B back into the team.
    ASSERT_TRUE(players.Quit(*b)) << b->Error();
    b = players.Reenter(accB, roleB);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(players.Until([&] { return !Got(*b, kTeam, 1).empty(); })) << "rejoined";
    EXPECT_EQ(U32(Got(*b, kTeam, 1).back(), 2), team);
    const uint32_t idB2 = Who(players, *b, 0);  // a new session's player id

    // The captain leaves (his last operation, the invitation, is seconds old): B is the captain.
    ASSERT_TRUE(Operate(players, *a, "team leave", [&] { return LastValue(*b, "STCap") == double(idB2); }))
        << Names(*a) << "\n"
        << Names(*b);
    EXPECT_TRUE(players.Until([&] { return !CallsOf(*a, "LTeam").empty(); }));
}

TEST_F(TeamE2E, TheTeamWalksIntoTheKeepTogether) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 16);
    const std::string roleB = e2e::Unique("tkb");
    bot::SBot* a = players.Enter(e2e::Unique("tka"), e2e::Unique("tka"));
    ASSERT_NE(a, nullptr);
    bot::SBot* b = players.Enter(e2e::Unique("tkb"), roleB);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(Who(players, *a, 1), Who(players, *b, 1)) << "one world, one map";
    ASSERT_NE(Teamed(players, *a, *b, roleB), 0u) << Names(*a) << "\n" << Names(*b);
    // Each runs from the gate round the wall to the door's line, y short of it.
    int32_t ax = kGateX, ay = kGateY, bx = kGateX, by = kGateY;
    const auto toDoorLine = [&](bot::SBot& who, int32_t& x, int32_t& y, int32_t toY) {
        return players.RunTo(who, x, y, kGateX, kBelowWallY) &&
               players.RunTo(who, x, y, kDoorX, kBelowWallY) && players.RunTo(who, x, y, kDoorX, toY);
    };

    // B stands 2,000 units from the door's middle: A walks in, and the team stays.
    ASSERT_TRUE(toDoorLine(*b, bx, by, kDoorY - 2000)) << b->Error();
    ASSERT_TRUE(toDoorLine(*a, ax, ay, kDoorY - 400)) << a->Error();
    ASSERT_TRUE(players.RunTo(*a, ax, ay, kDoorX, kDoorY)) << a->Error();
    EXPECT_TRUE(players.Until([&] { return TeamMsgs(*a, kTeamMsgNotReady) > 0; })) << Names(*a);
    const auto map = [&](bot::SBot& who) {
        return players.Ask(who, "E2EMap").value_or(std::vector<double>{});
    };
    EXPECT_EQ(map(*a).at(0), 1) << "still on map 1";

    // B comes near and walks in: both arrive in the keep's hall, in one copy.
    ASSERT_TRUE(players.RunTo(*b, bx, by, kDoorX, kDoorY)) << b->Error();
    for (bot::SBot* who : {a, b})
        EXPECT_TRUE(players.AskWhere(*who, [&] { return who->PosX() == kHallX && who->PosY() == kHallY; }))
            << "at " << who->PosX() << "," << who->PosY();
    const auto inA = map(*a), inB = map(*b);
    ASSERT_EQ(inA.size(), 2u);
    EXPECT_EQ(inA[0], 2) << "the keep";
    EXPECT_EQ(inA, inB) << "one copy";
    EXPECT_EQ(TeamMsgs(*b, kTeamMsgNotReady), 0u);
}

// The captain's entry into the sample's tower raid (layer 1, Tower Hall, template 6, point
// "entry") as soon as the two are teamed, often before the member's world has made its
// once-a-second report of his line to the center: the member on the captain's map comes
// along, both arrive at the entry in one copy. Each repeat of the test plays new roles.
TEST_F(TeamE2E, TheCaptainTakesTheTeamIntoOneCopyOfTheTower) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 16);
    static int round = 0;
    const std::string nameA = e2e::Unique("twa") + std::to_string(++round);
    const std::string nameB = e2e::Unique("twb") + std::to_string(round);
    bot::SBot* a = players.Enter(nameA, nameA);
    ASSERT_NE(a, nullptr);
    bot::SBot* b = players.Enter(nameB, nameB);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(Who(players, *a, 1), Who(players, *b, 1)) << "one world, one map";
    ASSERT_NE(Teamed(players, *a, *b, nameB), 0u) << Names(*a) << "\n" << Names(*b);
    ASSERT_TRUE(players.Run(*a, "call TowerEnter")) << a->Error();
    for (bot::SBot* who : {a, b}) {
        const auto atEntry = [&] {
            return who->MapTemplate() == 6 && who->PosX() == 2000 && who->PosY() == 2000;
        };
        EXPECT_TRUE(players.AskWhere(*who, atEntry))
            << "on " << who->MapTemplate() << " at " << who->PosX() << "," << who->PosY();
    }
    const auto map = [&](bot::SBot& who) {
        return players.Ask(who, "E2EMap").value_or(std::vector<double>{});
    };
    const auto inA = map(*a), inB = map(*b);
    ASSERT_EQ(inA.size(), 2u);
    EXPECT_EQ(inA[0], 6) << "the tower hall";
    EXPECT_EQ(inA, inB) << "one copy";
}

// Two monsters of the server's copy made from the sample's Wolf: a Bandit that drops an Iron
// Sword (0,12,1,1; colour 6, shared by the team) and a Miser that drops 100 money, once for
// each member on the map of a teamed killer.
class TeamLootE2E : public TeamE2E {
protected:
    static constexpr int kBandit = 15, kMiser = 16;
    static constexpr uint8_t kObjItem = 1, kObjMoney = 2;
    static constexpr uint8_t kTeamMsgGain = 40;

    void SetUp() override {
        TeamE2E::SetUp();
        ASSERT_TRUE(run.AddGate(e2e::kKillGate));
        const std::string drops = run.Path("settings/item/drop/");
        ASSERT_TRUE(
            zortest::WriteFile(drops + "dropitem5.txt",
                               "map_drop_itemid\tmap_drop_item_weight_low\tmap_drop_item_weight_high\r\n"
                               "1\t1\t1\r\n0,12,1,1\t-1\t10000\r\n"));
        const std::string money = zortest::ReadFile(drops + "dropmoney1.txt");
        const size_t rows = money.find("\r\n", money.find("\r\n") + 2) + 2;
        // (level x 0 + 100) x 100 / 100 at both ends.
        ASSERT_TRUE(zortest::WriteFile(drops + "dropmoney3.txt",
                                       money.substr(0, rows) + "-1\t10000\t100\t0\t100\t100\t0\t100\r\n"));
        const std::string npcs = run.Path("settings/npc/npctemplate.txt");
        for (int id : {kBandit, kMiser}) ASSERT_TRUE(zortest::GrowIdTable(npcs, "11", unsigned(id)));
        // Strategy 0 outside instances: one roll of item rule 5 or of money rule 3.
        ASSERT_TRUE(zortest::SetTabCells(npcs, std::to_string(kBandit),
                                         {{"npcta_name", "Bandit"},
                                          {"npcta_drop_strategy_0_0_2", "0"},
                                          {"npcta_drop_strategy_0_0_3", "5"},
                                          {"npcta_drop_strategy_0_0_6", "1"},
                                          {"npcta_drop_strategy_0_0_7", "1"},
                                          {"npcta_drop_strategy_0_0_8", "0"}}));
        ASSERT_TRUE(zortest::SetTabCells(npcs, std::to_string(kMiser),
                                         {{"npcta_name", "Miser"},
                                          {"npcta_drop_strategy_0_0_2", "3"},
                                          {"npcta_drop_strategy_0_0_3", "0"},
                                          {"npcta_drop_strategy_0_0_4", "1"},
                                          {"npcta_drop_strategy_0_0_5", "1"},
                                          {"npcta_drop_strategy_0_0_8", "0"}}));
    }
    static int32_t Swords(const bot::SBot& b) {
        int32_t n = 0;
        for (const auto& [id, item] : b.Items())
            if (item.genre == 0 && item.detail == 12 && item.particular == 1 && item.level == 1)
                n += item.count;
        return n;
    }
    // The ground objects of a kind in b's view.
    static std::vector<uint32_t> OnGround(const bot::SBot& b, uint8_t kind) {
        std::vector<uint32_t> ids;
        for (const auto& [id, obj] : b.Objects())
            if (obj.kind == kind) ids.push_back(id);
        return ids;
    }
    // a kills a monster of the template: once both members' drops lie in a's view.
    static bool Kill(e2e::SPlayers& players, bot::SBot& a, int monster, uint8_t kind) {
        const size_t before = OnGround(a, kind).size();
        return players.Run(a, "call E2EKill " + std::to_string(monster)) &&
               players.Until([&] { return OnGround(a, kind).size() >= before + 2; });
    }
    // a, teamed with b, takes a level of his own and waits until the world's team registry
    // has both members at their levels (the average of its level sum): the center's team pass
    // has run since anything changed before.
    static bool Settled(e2e::SPlayers& players, bot::SBot& a, int32_t level) {
        return players.Run(a, "call E2ELevel " + std::to_string(level)) &&
               Answers(players, a, "E2EAvg", double((level + 1) / 2));
    }
    // Asks the gate call until its first value is want, no more often than the team pass runs.
    static bool Answers(e2e::SPlayers& players, bot::SBot& b, const std::string& call, double want) {
        for (int tries = 0; tries < 30; ++tries) {
            const auto got = players.Ask(b, call);
            if (got && !got->empty() && (*got)[0] == want) return true;
            players.Until([] { return false; }, 200);
        }
        return false;
    }
    static double Money(e2e::SPlayers& players, bot::SBot& b) {
        const auto v = players.Ask(b, "E2EMoney");
        return v && !v->empty() ? (*v)[0] : -1;
    }
};

TEST_F(TeamLootE2E, TheWinnerOfARollKeepsTheSwordOverARelog) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 16);
    const std::string accA = e2e::Unique("tla"), roleA = e2e::Unique("tla"), accB = e2e::Unique("tlb"),
                      roleB = e2e::Unique("tlb");
    bot::SBot* a = players.Enter(accA, roleA);
    ASSERT_NE(a, nullptr);
    bot::SBot* b = players.Enter(accB, roleB);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(Teamed(players, *a, *b, roleB), 0u) << Names(*a) << "\n" << Names(*b);
    ASSERT_TRUE(Settled(players, *a, 5)) << "a new team rolls (pick mode 1)";

    ASSERT_TRUE(Kill(players, *a, kBandit, kObjItem)) << Names(*a);
    ASSERT_TRUE(players.PickUp(*a, OnGround(*a, kObjItem)[0])) << a->Error();
    ASSERT_TRUE(players.Until([&] { return !Got(*a, kTeam, 3).empty() && !Got(*b, kTeam, 3).empty(); }))
        << "the roll opens for both";
    const bot::Bytes offer = Got(*b, kTeam, 3).back();
    EXPECT_EQ(offer.size(), 487u);
    const uint32_t item = U32(offer, 2);
    EXPECT_EQ(U32(Got(*a, kTeam, 3).back(), 2), item);
    EXPECT_EQ(Swords(*a) + Swords(*b), 0) << "nobody holds it while the roll is open";
    ASSERT_TRUE(players.Run(*a, "team roll " + std::to_string(item) + " 0")) << a->Error();
    ASSERT_TRUE(players.Run(*b, "team roll " + std::to_string(item) + " 1")) << b->Error();
    ASSERT_TRUE(players.Until([&] {
        return TeamMsgs(*a, kTeamMsgGain, kPackSysMsg) > 0 && TeamMsgs(*b, kTeamMsgGain, kPackSysMsg) > 0;
    }));
    ASSERT_TRUE(players.Until([&] { return Swords(*a) + Swords(*b) == 1; }));
    const bool aWon = Swords(*a) == 1;

    // The winner logs out and in again: the sword is still his.
    bot::SBot& winner = aWon ? *a : *b;
    const std::string& acc = aWon ? accA : accB;
    const std::string& role = aWon ? roleA : roleB;
    ASSERT_TRUE(players.Quit(winner)) << winner.Error();
    bot::SBot* again = players.Reenter(acc, role);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(players.Until([&] { return Swords(*again) == 1; }));
}

TEST_F(TeamLootE2E, InTurnTheSwordsGoRoundAndMoneyIsSplit) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 16);
    const std::string roleB = e2e::Unique("ttb");
    bot::SBot* a = players.Enter(e2e::Unique("tta"), e2e::Unique("tta"));
    ASSERT_NE(a, nullptr);
    bot::SBot* b = players.Enter(e2e::Unique("ttb"), roleB);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(Teamed(players, *a, *b, roleB), 0u) << Names(*a) << "\n" << Names(*b);
    ASSERT_TRUE(Operate(players, *a, "team pick 2", [&] { return LastValue(*b, "TeamPM") == 2; }))
        << Names(*a);
    ASSERT_TRUE(Settled(players, *a, 5));
    // The turn starts at the member with the lower player id.
    const uint32_t idA = Who(players, *a, 0), idB = Who(players, *b, 0);
    bot::SBot& first = idA < idB ? *a : *b;
    bot::SBot& second = idA < idB ? *b : *a;

    // Each kill drops one sword for each member, and a's pickup takes one a may take.
    for (int kill = 0; kill < 2; ++kill) ASSERT_TRUE(Kill(players, *a, kBandit, kObjItem));
    const std::vector<std::pair<int32_t, int32_t>> want = {{1, 0}, {1, 1}, {2, 1}};
    for (size_t i = 0; i < want.size(); ++i) {
        const int32_t held = Swords(first) + Swords(second);
        // A pickup of a sword that is another's is refused without an answer: after a while
        // without a sword the next is tried, and the one taken may come late.
        for (uint32_t obj : OnGround(*a, kObjItem)) {
            ASSERT_TRUE(players.PickUp(*a, obj)) << a->Error();
            if (players.Until([&] { return Swords(first) + Swords(second) > held; }, 1500)) break;
        }
        ASSERT_TRUE(players.Until([&] { return Swords(first) + Swords(second) > held; })) << "pickup " << i;
        EXPECT_EQ(Swords(first), want[i].first) << "pickup " << i;
        EXPECT_EQ(Swords(second), want[i].second) << "pickup " << i;
    }

    // 100 money for the two of them: 50 each.
    const double moneyA = Money(players, *a), moneyB = Money(players, *b);
    ASSERT_TRUE(moneyA >= 0 && moneyB >= 0);
    ASSERT_TRUE(Kill(players, *a, kMiser, kObjMoney));
    ASSERT_TRUE(players.PickUp(*a, OnGround(*a, kObjMoney)[0])) << a->Error();
    EXPECT_TRUE(Answers(players, *a, "E2EMoney", moneyA + 50));
    EXPECT_TRUE(Answers(players, *b, "E2EMoney", moneyB + 50));
}

}  // namespace
