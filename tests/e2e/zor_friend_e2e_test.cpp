// Friends, played by the test client over loopback with players on two worlds: A asks C, C
// accepts, both lists hold the other in group 1 and the pair has an intimacy row, and a second
// request within the second is refused; A sees C come online; both lists come back after a
// relog; a message to C while C is away reaches C at login and a command stored for C runs
// once; engaged and married by the marriage scripts' call, the pair shows appellation 5.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/zor_bytecodec.h"
#include "social/zor_friendproto.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;

constexpr uint8_t kChat = 126;
constexpr uint8_t kFriends = frdproto::kClientFamily;
// The string id of friend code 13, "friend_op_sysbusy": a request within a second of the last.
constexpr uint32_t kStrTooQuick = 29;
// Each refused request is answered at once: enough tries to pass a second several times over.
constexpr int kQuickTries = 1000;

// Test-only gate functions in the server's copy of the sample: who the caller is and on which
// world, the caller's relation to a friend changed as the marriage scripts change it, and the
// shared slot that the stored command counts in.
constexpr const char* kTestGate = R"(
function C2SGate.E2EWho(player)
    SCallClient(player, "E2EWho", player:GetID(), SGetCurWorldId())
end

function C2SGate.E2ERelation(player, other, appellation)
    FrdMgr:ChgAppellation(other, player:GetName(), appellation)
end

function C2SGate.E2ECount(player)
    SCallClient(player, "E2ECount", SGetCenterComShrData(6760))
end
)";
// The stored command: it counts its runs in shared slot 6760.
constexpr const char* kCountCommand = "SChgCenterComShrData(6760, SGetCenterComShrData(6760) + 1)";

class FriendE2E : public e2e::SBotTest {
protected:
    void SetUp() override { TwoPlayersAChannel(kTestGate); }

    static uint32_t World(e2e::SPlayers& players, bot::SBot& b) {
        const auto v = players.Ask(b, "E2EWho");
        return v && v->size() > 1 ? uint32_t((*v)[1]) : 0;
    }
    static std::vector<bot::Bytes> Got(const bot::SBot& b, uint8_t f, uint8_t s) {
        return e2e::Bodies(b, f, s);
    }
    // The friends named in b's last full list (129/0), with their group ids.
    static std::vector<std::pair<std::string, uint32_t>> Listed(const bot::SBot& b) {
        std::vector<std::pair<std::string, uint32_t>> out;
        const auto lists = Got(b, kFriends, frdproto::kCenterSyncAll);
        if (lists.empty()) return out;
        const bot::Bytes& m = lists.back();
        if (m.size() < frdproto::kClientSyncAllHead) return out;
        const size_t groups = m[2], friends = m[3];
        size_t at = frdproto::kClientSyncAllHead + groups * frdproto::kGroupEntry;
        for (size_t i = 0; i < friends && at + frdproto::kFriendEntry <= m.size();
             ++i, at += frdproto::kFriendEntry) {
            SByteReader in(m.data() + at, frdproto::kFriendEntry);
            char name[frdproto::kNameField];
            in.Text(name, sizeof name);
            out.emplace_back(name, in.U32());
        }
        return out;
    }
    static bool Lists(const bot::SBot& b, const std::string& name, uint32_t group) {
        for (const auto& [n, g] : Listed(b))
            if (n == name && g == group) return true;
        return false;
    }
    // The appellation in b's last word (129/2) on name, -1 without one.
    static int Appellation(const bot::SBot& b, const std::string& name) {
        int last = -1;
        for (const bot::Bytes& m : Got(b, kFriends, frdproto::kCenterUpdateFriend))
            if (m.size() == frdproto::kClientUpdateLen &&
                std::string(reinterpret_cast<const char*>(m.data() + 2)) == name)
                last = m[25];
        return last;
    }
    // The count of the stored command's runs, -1 without an answer.
    static int Runs(e2e::SPlayers& players, bot::SBot& b) {
        const auto v = players.Ask(b, "E2ECount");
        return v && !v->empty() ? int((*v)[0]) : -1;
    }
    // Whether b's last word (129/2) on name was that it is online (or offline).
    static bool Seen(const bot::SBot& b, const std::string& name, int online) {
        int last = -1;
        for (const bot::Bytes& m : Got(b, kFriends, frdproto::kCenterUpdateFriend))
            if (m.size() == frdproto::kClientUpdateLen &&
                std::string(reinterpret_cast<const char*>(m.data() + 2)) == name)
                last = m[19] >> 4;
        return last == online;
    }
    static bool Added(const bot::SBot& b, const std::string& name) {
        for (const bot::Bytes& m : Got(b, kFriends, frdproto::kCenterAddFriend))
            if (m.size() == frdproto::kClientAddFriendLen &&
                std::string(reinterpret_cast<const char*>(m.data() + 2)) == name)
                return true;
        return false;
    }
    static std::vector<uint32_t> SysIds(const bot::SBot& b) { return e2e::SysMsgIds(b); }
    static size_t Count(const std::vector<uint32_t>& ids, uint32_t id) {
        return size_t(std::count(ids.begin(), ids.end(), id));
    }
    static bool Offline(const std::string& role) {
        return e2e::Query("SELECT COUNT(*) FROM role_online WHERE role_name = '" + role + "'") ==
               std::vector<std::vector<std::string>>{{"0"}};
    }
};

TEST_F(FriendE2E, RequestAcceptOnlineRelogAndOfflineMessage) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 16);
    const std::string accA = e2e::Unique("fa"), accC = e2e::Unique("fc");
    const std::string roleA = e2e::Unique("fra"), roleB = e2e::Unique("frb"), roleC = e2e::Unique("frc");
    bot::SBot* a = players.Enter(accA, roleA);
    ASSERT_NE(a, nullptr);
    bot::SBot* filler = players.Enter(e2e::Unique("fb"), roleB);
    ASSERT_NE(filler, nullptr);
    bot::SBot* c = players.Enter(accC, roleC, 0);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(World(players, *a), 1u);
    ASSERT_EQ(World(players, *c), 2u);
    // Both lists arrive once the center has read them.
    ASSERT_TRUE(
        players.Until([&] { return !Got(*a, kFriends, 0).empty() && !Got(*c, kFriends, 0).empty(); }));

    // A asks C across worlds, again after each refusal as too quick (the first second after
    // entering counts); C accepts: each holds the other in group 1, with one intimacy row.
    for (int tries = 0; tries < kQuickTries && CallsOf(*c, "FOnReqAddFrd").empty(); ++tries) {
        const size_t quick = Count(SysIds(*a), kStrTooQuick);
        ASSERT_TRUE(players.Run(*a, "friend add " + roleC)) << a->Error();
        players.Until(
            [&] { return !CallsOf(*c, "FOnReqAddFrd").empty() || Count(SysIds(*a), kStrTooQuick) > quick; });
    }
    ASSERT_FALSE(CallsOf(*c, "FOnReqAddFrd").empty()) << ::testing::PrintToString(SysIds(*a));
    // A second request within the second is refused on A's world with code 13.
    const size_t quick = Count(SysIds(*a), kStrTooQuick);
    ASSERT_TRUE(players.Run(*a, "friend add " + roleB)) << a->Error();
    EXPECT_TRUE(players.Until([&] { return Count(SysIds(*a), kStrTooQuick) > quick; }));
    EXPECT_TRUE(CallsOf(*filler, "FOnReqAddFrd").empty());
    ASSERT_TRUE(players.Run(*c, "friend accept " + roleA)) << c->Error();
    EXPECT_TRUE(players.Until([&] { return Added(*c, roleA); }));
    EXPECT_TRUE(
        players.Until([&] {
            return e2e::Query("SELECT appellation FROM frd_intimity WHERE first_name = '" + roleA +
                              "' AND second_name = '" + roleC + "'") ==
                   std::vector<std::vector<std::string>>{{"1"}};
        }));

    // C leaves and comes back: A is told within 3 s of C's return that C is online.
    ASSERT_TRUE(players.Quit(*c)) << c->Error();
    ASSERT_TRUE(players.Until([&] { return Offline(roleC) && Seen(*a, roleC, 0); }));
    // A tells C while C is away; the message waits for C.
    ASSERT_TRUE(players.Run(*a, "tell " + roleC + " while away")) << a->Error();
    ASSERT_TRUE(players.Until([&] {
        return e2e::Query("SELECT COUNT(*) FROM offline_op WHERE receiver = '" + roleC + "'") ==
               std::vector<std::vector<std::string>>{{"1"}};
    }));
    // A command stored for C runs once when C's center data is ready.
    e2e::Query(std::string("INSERT INTO role_gm_cmd (role_name, command) VALUES ('") + roleC + "', '" +
               kCountCommand + "')");
    bot::SBot* back = players.Reenter(accC, roleC);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(players.Until([&] { return back->SelfId() != 0; }));
    EXPECT_TRUE(players.Until([&] { return Seen(*a, roleC, 1); }));
    // C's list came back with A in group 1, and the waiting message reached C.
    EXPECT_TRUE(players.Until([&] { return Lists(*back, roleA, frdproto::kGroupDefault); }));
    EXPECT_TRUE(players.Until([&] {
        for (const bot::Bytes& m : Got(*back, kChat, 6))
            if (m.size() > 26 && std::string(reinterpret_cast<const char*>(m.data() + 25)) == "while away")
                return true;
        return false;
    }));

    EXPECT_TRUE(players.Until([&] { return Runs(players, *back) == 1; }));
    EXPECT_TRUE(players.Until([&] {
        return e2e::Query("SELECT COUNT(*) FROM role_gm_cmd WHERE role_name = '" + roleC + "'") ==
               std::vector<std::vector<std::string>>{{"0"}};
    }));

    // Engaged and then married by the marriage scripts' call: A's world shows C at appellation 5.
    ASSERT_TRUE(players.Run(*a, "call E2ERelation " + roleC + " 4;call E2ERelation " + roleC + " 5"))
        << a->Error();
    EXPECT_TRUE(players.Until([&] { return Appellation(*a, roleC) == frdproto::kAppMarried; }));

    // A's list comes back after A's relog too, and the command does not run again.
    ASSERT_TRUE(players.Quit(*a)) << a->Error();
    ASSERT_TRUE(players.Until([&] { return Offline(roleA); }));
    bot::SBot* again = players.Reenter(accA, roleA);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(players.Until([&] { return Lists(*again, roleC, frdproto::kGroupDefault); }));
    EXPECT_EQ(Runs(players, *again), 1);
}

}  // namespace
