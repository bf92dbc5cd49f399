// Teams, played by the test client over loopback with the two players on two worlds: an
// invitation by name makes the inviter a passive team, the accepted invitation brings each the
// other's member record and, across the worlds, the other's runtime information; team chat
// reaches both once; a member who logs out comes back into the team at the next login; and the
// captain's leave makes the other member captain. Two members on one map walk into the keep's
// door, a trap into a team instance: a member far from the one who walks in keeps the team
// back; near each other, both arrive in one copy of the keep.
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

constexpr uint8_t kPackSysMsgId = 0;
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
)";

class TeamE2E : public e2e::SBotTest {
protected:
    void SetUp() override { TwoPlayersAChannel(kTestGate); }

    // A invites B by name and B accepts: the team's id once B has joined; 0 when it fails.
    static uint32_t Teamed(e2e::SPlayers& players, bot::SBot& a, bot::SBot& b, const std::string& roleB) {
        if (!Operate(players, a, "team invite " + roleB, [&] { return !CallsOf(a, "CTeam").empty(); }) ||
            !players.Until([&] { return !CallsOf(b, "TInvite").empty(); }, 10000))
            return 0;
        const uint32_t team = uint32_t(LastValue(a, "CTeam"));
        if (!players.Run(b, "team accept " + std::to_string(team)) ||
            !players.Until([&] { return !Got(b, kTeam, 1).empty() && !Got(a, kTeam, 0).empty(); }, 10000))
            return 0;
        return team;
    }
    // The team system messages (126/0 of type 9) b got with that code.
    static size_t TeamMsgs(const bot::SBot& b, uint8_t code) {
        const auto got = Got(b, kChat, kPackSysMsgId);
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
        std::vector<bot::Bytes> out;
        for (const bot::SServerMsg& m : b.Received())
            if (m.kind == bot::SMsgKind::kWorld && m.body.size() >= 2 && m.body[0] == f && m.body[1] == s)
                out.push_back(m.body);
        return out;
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
            if (!players.Run(b, step) || !players.Until([&] { return done() || Codes(b, 9) > quick; }, 10000))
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
    e2e::SPlayers players(run.Port(), 16);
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
    EXPECT_TRUE(players.Until([&] { return RuntimeOf(*a, idB) > 0 && RuntimeOf(*b, idA) > 0; }, 10000));

    // Team chat reaches both members once.
    ASSERT_TRUE(players.Run(*a, "say 5 together")) << a->Error();
    EXPECT_TRUE(
        players.Until([&] { return TeamChats(*a, "together") > 0 && TeamChats(*b, "together") > 0; }, 5000));
    // A second line after it: once it is there, the first came once only.
    ASSERT_TRUE(players.Run(*b, "say 5 after")) << b->Error();
    EXPECT_TRUE(
        players.Until([&] { return TeamChats(*a, "after") > 0 && TeamChats(*b, "after") > 0; }, 5000));
    EXPECT_EQ(TeamChats(*a, "together"), 1u);
    EXPECT_EQ(TeamChats(*b, "together"), 1u);

    // B logs out and in again: the saved team brings B back into the team.
    ASSERT_TRUE(players.Run(*b, "quit")) << b->Error();
    b = players.Reenter(accB, roleB);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(players.Until([&] { return !Got(*b, kTeam, 1).empty(); }, 15000)) << "rejoined";
    EXPECT_EQ(U32(Got(*b, kTeam, 1).back(), 2), team);
    const uint32_t idB2 = Who(players, *b, 0);  // a new session's player id

    // The captain leaves (his last operation, the invitation, is seconds old): B is the captain.
    ASSERT_TRUE(Operate(players, *a, "team leave", [&] { return LastValue(*b, "STCap") == double(idB2); }))
        << Names(*a) << "\n"
        << Names(*b);
    EXPECT_TRUE(players.Until([&] { return !CallsOf(*a, "LTeam").empty(); }, 5000));
}

TEST_F(TeamE2E, TheTeamWalksIntoTheKeepTogether) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run.Port(), 16);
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
    EXPECT_TRUE(players.Until([&] { return TeamMsgs(*a, kTeamMsgNotReady) > 0; }, 5000)) << Names(*a);
    const auto map = [&](bot::SBot& who) {
        return players.Ask(who, "E2EMap").value_or(std::vector<double>{});
    };
    EXPECT_EQ(map(*a).at(0), 1) << "still on map 1";

    // B comes near and walks in: both arrive in the keep's hall, in one copy.
    ASSERT_TRUE(players.RunTo(*b, bx, by, kDoorX, kDoorY)) << b->Error();
    for (bot::SBot* who : {a, b})
        EXPECT_TRUE(players.AskWhere(
            *who, [&] { return who->PosX() == kHallX && who->PosY() == kHallY; }, 20000))
            << "at " << who->PosX() << "," << who->PosY();
    const auto inA = map(*a), inB = map(*b);
    ASSERT_EQ(inA.size(), 2u);
    EXPECT_EQ(inA[0], 2) << "the keep";
    EXPECT_EQ(inA, inB) << "one copy";
    EXPECT_EQ(TeamMsgs(*b, kTeamMsgNotReady), 0u);
}

}  // namespace
