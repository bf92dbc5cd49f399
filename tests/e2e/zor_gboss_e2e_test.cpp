// The global boss end to end, gathered by the center's signup queue of the sample's task
// script: players on the two worlds sign up for the boss's activity (task 20); once two wait,
// the queue's tick registers them with the boss and starts the fight, which sends each into an
// instance of the boss map (map 5) through the task script's PlyEnter on its world, and the
// queue opened afresh answers each signup with reason 2. In the boss's copy both slash the
// boss (the sample's template 15), whose AI counts every hit on the shared boss: "BossB" shows
// both with their damage, one of them its killer, and once the center ends the fight each gets
// the awards of gboss.txt: the killer row 12, the places rows 0 and 1, everybody row 11.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botgboss.h"
#include "tools/bot/zor_botskill.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;

constexpr uint32_t kBossTask = 20, kBossMap = 5;
constexpr int kSlash = 1;
constexpr int kCastsAtMost = 60;
// The money of each award to a level-1 player on a kill: (1 x 10 + 100) x rate / 100 with the
// sample's keys and rates (row 12 the killer's, rows 0 and 1 the places, row 11 everybody's;
// row 11 stays 3 at the levels the awards' experience brings).
constexpr int32_t kKillerMoney = 55, kFirstMoney = 110, kSecondMoney = 99, kEverybodyMoney = 3;
// The world message of the money in the bag (i32 at byte 1).
constexpr uint8_t kMsgMoney = 0x70;

// The caller's player id, world and money; "E2EBoss": the caller's body knows Slash, cooled,
// with mana for many slashes, and hears the id of the boss of its map (0 for none).
constexpr const char* kTestGate = R"(
function C2SGate.E2EWho(player)
    SCallClient(player, "E2EWho", player:GetID(), SGetCurWorldId(), player:GetItemList():GetItemboxMoney())
end
function C2SGate.E2EBoss(player)
    local body = player:GetNpc()
    SkillEnv.Teach(body, 1)
    body:GetSkillList():ClearCoolDown(1)
    body:ModManaUpLimit(0, 1000)
    body:SetManaPercent(100)
    local boss = body:GetMap():FindNpcByTemplateId(15)
    SCallClient(player, "E2EBoss", boss ~= nil and boss:GetID() or 0)
end
)";

class GBossE2E : public e2e::SBotTest {
protected:
    void SetUp() override { TwoPlayersAChannel(kTestGate); }
};

// The last billboard b got; false when none.
bool LastBoard(const bot::SBot& b, bot::SBossBoard& out) {
    bool found = false;
    for (const bot::SServerMsg& m : b.Received()) {
        bot::SBossBoard board;
        if (bot::ReadBossBoard(m, board)) out = board, found = true;
    }
    return found;
}

// The gains of b's bag money told since message index from, counted from was.
std::vector<int32_t> Gains(const bot::SBot& b, size_t from, int32_t was) {
    std::vector<int32_t> gains;
    const std::vector<bot::SServerMsg>& got = b.Received();
    for (size_t i = from; i < got.size(); ++i) {
        const bot::Bytes& m = got[i].body;
        if (got[i].kind != bot::SMsgKind::kWorld || m.size() < 5 || m[0] != kMsgMoney) continue;
        const int32_t bag =
            int32_t(uint32_t(m[1]) | uint32_t(m[2]) << 8 | uint32_t(m[3]) << 16 | uint32_t(m[4]) << 24);
        gains.push_back(bag - was);
        was = bag;
    }
    return gains;
}

// Whether b's body harmed the actor since message index from ('H' 0, the summary its player gets).
bool Harmed(const bot::SBot& b, size_t from, uint32_t victim) {
    const std::vector<bot::SServerMsg>& got = b.Received();
    for (size_t i = from; i < got.size(); ++i) {
        bot::SDamageMsg d;
        if (!bot::ReadDamage(got[i], d) || d.kind != 0 || d.attackerId != b.SelfId()) continue;
        for (const bot::SDamageEntry& e : d.entries)
            if (e.victimId == victim && e.life < 0) return true;
    }
    return false;
}

TEST_F(GBossE2E, PlayersOfTheBossQueueOnTwoWorldsFightTheBossForItsAwards) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    const std::string roleA = e2e::Unique("gra"), roleC = e2e::Unique("grc");
    bot::SBot* a = players.Enter(e2e::Unique("ga"), roleA);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(players.Enter(e2e::Unique("gf"), e2e::Unique("grf")), nullptr);  // fills world 1's channel
    bot::SBot* c = players.Enter(e2e::Unique("gc"), roleC);
    ASSERT_NE(c, nullptr);
    const auto wa = players.Ask(*a, "E2EWho"), wc = players.Ask(*c, "E2EWho");
    ASSERT_TRUE(wa && wc && wa->size() == 3 && wc->size() == 3);
    EXPECT_NE((*wa)[1], (*wc)[1]) << "one player on each world";

    a->KeepMessages(true);
    c->KeepMessages(true);
    ASSERT_TRUE(players.Run(*a, "signup " + std::to_string(kBossTask))) << a->Error();
    ASSERT_TRUE(players.Run(*c, "signup " + std::to_string(kBossTask))) << c->Error();
    ASSERT_TRUE(players.Until([&] { return a->MapTemplate() == kBossMap && c->MapTemplate() == kBossMap; }))
        << a->MapTemplate() << " " << c->MapTemplate();
    EXPECT_EQ(a->MapInstance(), c->MapInstance()) << "room for both in one instance";
    for (bot::SBot* b : {a, c}) {
        ASSERT_TRUE(players.Until([&] { return CallsOf(*b, "Sigup").size() >= 2; }));
        const auto sigup = CallsOf(*b, "Sigup");
        EXPECT_EQ(sigup[0].values, (std::vector<double>{kBossTask, 0}));
        EXPECT_EQ(sigup[1].values, (std::vector<double>{0, 2})) << "the queue of the started fight is gone";
    }

    // Both bodies on the boss's map; the money before the awards.
    const auto bossA = players.Ask(*a, "E2EBoss"), bossC = players.Ask(*c, "E2EBoss");
    ASSERT_TRUE(bossA && bossC && bossA->size() == 1 && bossC->size() == 1);
    const uint32_t boss = uint32_t((*bossA)[0]);
    ASSERT_NE(boss, 0u) << "the boss stands in the copy";
    ASSERT_EQ(uint32_t((*bossC)[0]), boss);
    const auto money = [&](bot::SBot& b) {
        const auto w = players.Ask(b, "E2EWho");
        return w && w->size() == 3 ? int32_t((*w)[2]) : -1;
    };
    const int32_t moneyA = money(*a), moneyC = money(*c);
    ASSERT_TRUE(moneyA >= 0 && moneyC >= 0);
    const size_t fromA = a->Received().size(), fromC = c->Received().size();

    // They slash in turn, each slash waited for a while (one is refused while Slash cools down),
    // until a billboard names the killer; each of them hit the boss.
    const auto killed = [&] {
        bot::SBossBoard board;
        return (LastBoard(*a, board) && !board.killer.empty()) ||
               (LastBoard(*c, board) && !board.killer.empty());
    };
    const size_t slashA = a->Received().size(), slashC = c->Received().size();
    for (int cast = 0; cast < kCastsAtMost && !killed(); ++cast) {
        bot::SBot& b = cast % 2 == 0 ? *a : *c;
        const size_t from = b.Received().size();
        ASSERT_TRUE(players.Run(b, "skill 1 " + std::to_string(kSlash) + " -1 " + std::to_string(boss)))
            << b.Error();
        players.Until([&] { return Harmed(b, from, boss); }, 1500);
    }
    ASSERT_TRUE(players.Until(killed));
    EXPECT_TRUE(players.Until([&] { return Harmed(*a, slashA, boss); })) << "A hit the boss";
    EXPECT_TRUE(players.Until([&] { return Harmed(*c, slashC, boss); })) << "C hit the boss";

    // The awards come once the center has ended the fight, each row's money told on its own; the
    // billboard sent with them is the last ranking.
    ASSERT_TRUE(players.Until(
        [&] { return Gains(*a, fromA, moneyA).size() >= 2 && Gains(*c, fromC, moneyC).size() >= 2; }));
    ASSERT_TRUE(players.Until([&] { return money(*a) > moneyA && money(*c) > moneyC; })) << "all paid";
    bot::SBossBoard boardA, boardC;
    ASSERT_TRUE(LastBoard(*a, boardA) && LastBoard(*c, boardC));
    for (const bot::SBossBoard* board : {&boardA, &boardC}) {
        EXPECT_TRUE(board->killer == roleA || board->killer == roleC) << bot::DescribeBossBoard(*board);
        ASSERT_EQ(board->places.size(), 2u) << bot::DescribeBossBoard(*board);
        std::vector<std::string> names{board->places[0].name, board->places[1].name};
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{std::min(roleA, roleC), std::max(roleA, roleC)}));
        EXPECT_GE(board->places[0].damage, board->places[1].damage);
        EXPECT_GT(board->places[1].damage, 0) << "both hit the boss";
        EXPECT_GE(board->places[0].damage + board->places[1].damage, board->lifeLimit);
    }
    EXPECT_EQ(boardA.killer, boardC.killer) << "one killer";
    EXPECT_EQ(boardA.places[0].name, boardC.places[0].name);
    ASSERT_TRUE((boardA.ownRank == 0 && boardC.ownRank == 1) || (boardA.ownRank == 1 && boardC.ownRank == 0))
        << boardA.ownRank << " " << boardC.ownRank;
    EXPECT_EQ(boardA.places[boardA.ownRank].name, roleA);
    const auto rows = [&](const std::string& role, int32_t rank) {
        std::vector<int32_t> gains;
        if (boardA.killer == role) gains.push_back(kKillerMoney);
        gains.push_back(rank == 0 ? kFirstMoney : kSecondMoney);
        gains.push_back(kEverybodyMoney);
        return gains;
    };
    EXPECT_EQ(Gains(*a, fromA, moneyA), rows(roleA, boardA.ownRank)) << "killer " << boardA.killer;
    EXPECT_EQ(Gains(*c, fromC, moneyC), rows(roleC, boardC.ownRank)) << "killer " << boardA.killer;
}

}  // namespace
