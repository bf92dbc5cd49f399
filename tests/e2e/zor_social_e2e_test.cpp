// Chat, played by the test client over loopback with players on two worlds: a global chat of
// 255 characters crosses worlds while map chat stays home, a quick second local chat is
// refused as too fast, a private message reaches the other world and is echoed, a silenced
// player sends nothing, and a full bag is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;

constexpr uint8_t kChat = 126;

// Test-only gate functions in the server's copy of the sample: who the caller is and on which
// world, and a bag filled past its end with the sample's Iron Sword.
constexpr const char* kTestGate = R"(
function C2SGate.E2EWho(player)
    SCallClient(player, "E2EWho", player:GetID(), SGetCurWorldId(), player:GetItemList():GetItemboxMoney())
end

function C2SGate.E2EFill(player)
    player:TaskAddItemStr("0,12,1,1", 200, 0, 0, 1)
end
)";

class SocialE2E : public e2e::SBotTest {
protected:
    // The gate gains the test functions and a channel holds two players: a third player gets a
    // new channel, on the other world.
    void SetUp() override {
        const std::string gate = run.Path("scripts/c2srpc.lua");
        zortest::WriteFile(gate, zortest::ReadFile(gate) + kTestGate);
        const std::string maps = run.Path("settings/map/maptemplate.txt");
        std::string text = zortest::ReadFile(maps);
        const std::string header = text.substr(0, text.find_first_of("\r\n"));
        const size_t named = ("\t" + header + "\t").find("\tmap_ef_playercount\t");
        ASSERT_NE(named, std::string::npos);
        const auto column = std::count(header.begin(), header.begin() + long(named), '\t');
        size_t cell = text.find("\n1\tGreenvale\t");
        ASSERT_NE(cell, std::string::npos);
        ++cell;
        for (long i = 0; i < column; ++i) cell = text.find('\t', cell) + 1;
        text.replace(cell, text.find_first_of("\t\r\n", cell) - cell, "2");
        ASSERT_TRUE(zortest::WriteFile(maps, text));
    }

    static bot::SBot* Enter(e2e::SPlayers& players, const std::string& account, const std::string& role) {
        bot::SBot& b = players.New(account);
        if (!players.Run(b, "login;create " + role + " 0 1") ||
            !players.Until([&] { return b.SelfId() != 0; }, 5000))
            return nullptr;
        return &b;
    }
    // The world of b's player, 0 without an answer.
    static uint32_t World(e2e::SPlayers& players, bot::SBot& b) {
        const size_t before = CallsOf(b, "E2EWho").size();
        if (!players.Run(b, "call E2EWho") ||
            !players.Until([&] { return CallsOf(b, "E2EWho").size() > before; }, 5000))
            return 0;
        const auto calls = CallsOf(b, "E2EWho");
        return calls.back().values.size() >= 2 ? uint32_t(calls.back().values[1]) : 0;
    }
    // The messages of family f and sub s b got.
    static std::vector<bot::Bytes> Got(const bot::SBot& b, uint8_t f, uint8_t s) {
        std::vector<bot::Bytes> out;
        for (const bot::SServerMsg& m : b.Received())
            if (m.kind == bot::SMsgKind::kWorld && m.body.size() >= 2 && m.body[0] == f && m.body[1] == s)
                out.push_back(m.body);
        return out;
    }
    // The texts of room chat (126/5) of a room b got.
    static std::vector<std::string> RoomTexts(const bot::SBot& b, uint32_t room) {
        std::vector<std::string> out;
        for (const bot::Bytes& m : Got(b, kChat, 5)) {
            uint32_t r = 0;
            if (m.size() < 29) continue;
            std::memcpy(&r, m.data() + 20, 4);
            if (r == room) out.emplace_back(reinterpret_cast<const char*>(m.data() + 28));
        }
        return out;
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The string ids of the system messages by id (126/0) b got.
    static std::vector<uint32_t> SysIds(const bot::SBot& b) {
        std::vector<uint32_t> out;
        for (const bot::Bytes& m : Got(b, kChat, 0)) {
            uint32_t id = 0;
            if (m.size() >= 8) std::memcpy(&id, m.data() + 4, 4);
            out.push_back(id);
        }
        return out;
    }
    static bool HasId(const bot::SBot& b, uint32_t id) {
        const auto ids = SysIds(b);
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};

TEST_F(SocialE2E, ChatCrossesWorldsOrStaysHome) {
    if (!e2e::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run.Port(), 16);
    const std::string accB = e2e::Unique("cb"), roleA = e2e::Unique("cha"), roleB = e2e::Unique("chb"),
                      roleC = e2e::Unique("chc");
    bot::SBot* a = Enter(players, e2e::Unique("ca"), roleA);
    ASSERT_NE(a, nullptr);
    bot::SBot* b = Enter(players, accB, roleB);
    ASSERT_NE(b, nullptr);
    bot::SBot* c = Enter(players, e2e::Unique("cc"), roleC);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(World(players, *a), 1u);
    ASSERT_EQ(World(players, *b), 1u);
    ASSERT_EQ(World(players, *c), 2u);

    // A global chat of 255 characters from world 2 reaches world 1.
    const std::string long255(255, 'g');
    ASSERT_TRUE(players.Run(*c, "say 2 " + long255)) << c->Error();
    EXPECT_TRUE(players.Until(
        [&] { return Has(RoomTexts(*a, 2), long255) && Has(RoomTexts(*b, 2), long255); }, 5000));

    // Map chat stays on world 1: when C has the global that followed it, C has no map chat.
    ASSERT_TRUE(players.Run(*a, "say 4 on the map;say 2 after the map")) << a->Error();
    EXPECT_TRUE(players.Until([&] { return Has(RoomTexts(*b, 4), "on the map"); }, 5000));
    EXPECT_TRUE(players.Until([&] { return Has(RoomTexts(*c, 2), "after the map"); }, 5000));
    EXPECT_TRUE(RoomTexts(*c, 4).empty());

    // A quick second local chat: 126/0 of chat type 1 and code 5.
    ASSERT_TRUE(players.Run(*a, "say 3 near one;say 3 near two")) << a->Error();
    EXPECT_TRUE(players.Until(
        [&] {
            for (const bot::Bytes& m : Got(*a, kChat, 0))
                if (m.size() >= 4 && m[2] == 1 && m[3] == 5) return true;
            return false;
        },
        5000));

    // A private message crosses worlds and is echoed to its sender.
    ASSERT_TRUE(players.Run(*a, "tell " + roleC + " psst")) << a->Error();
    const auto privateFrom = [](const bot::SBot& bot, const std::string& name, uint8_t direction) {
        for (const bot::Bytes& m : Got(bot, kChat, 6))
            if (m.size() > 26 && std::string(reinterpret_cast<const char*>(m.data() + 2)) == name &&
                (m[20] >> 4) == direction &&
                std::string(reinterpret_cast<const char*>(m.data() + 25)) == "psst")
                return true;
        return false;
    };
    EXPECT_TRUE(players.Until([&] { return privateFrom(*c, roleA, 1) && privateFrom(*a, roleC, 0); }, 5000));

    // A full bag is reported to the player.
    ASSERT_TRUE(players.Run(*a, "call E2EFill")) << a->Error();
    EXPECT_TRUE(players.Until([&] { return HasId(*a, 77); }, 10000));

    // B, silenced in his saved data, sends nothing: A sees the chat that follows his, not his.
    ASSERT_TRUE(players.Run(*b, "quit")) << b->Error();
    ASSERT_TRUE(players.Until(
        [&] {
            return e2e::Query("SELECT COUNT(*) FROM role_online WHERE role_name = '" + roleB + "'") ==
                   std::vector<std::vector<std::string>>{{"0"}};
        },
        20000));
    e2e::Query("UPDATE role_base SET chat_ban = 600 WHERE role_name = '" + roleB + "'");
    bot::SBot* silent = players.Reenter(accB, roleB);
    ASSERT_NE(silent, nullptr);
    ASSERT_TRUE(players.Until([&] { return silent->SelfId() != 0; }, 10000));
    ASSERT_TRUE(players.Run(*silent, "say 2 not heard")) << silent->Error();
    ASSERT_TRUE(players.Run(*c, "say 2 heard after")) << c->Error();
    EXPECT_TRUE(players.Until([&] { return Has(RoomTexts(*a, 2), "heard after"); }, 5000));
    EXPECT_FALSE(Has(RoomTexts(*a, 2), "not heard"));
}

}  // namespace
