// Chat and mail, played by the test client over loopback with players on two worlds: a global
// chat of 255 characters crosses worlds while map chat stays home, a quick second local chat is
// refused as too fast, a private message reaches the other world and is echoed, a silenced
// player sends nothing, and a full bag is reported; a letter with money and a sword is emptied
// on the other world, a priced mail pays its sender, and mail outlives a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/zor_bytecodec.h"
#include "social/zor_mailproto.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botmail.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;

constexpr uint8_t kChat = 126;
constexpr uint8_t kMail = mailproto::kFamily;

// Test-only gate functions in the server's copy of the sample: who the caller is and on which
// world, and a bag filled past its end with the sample's Iron Sword.
constexpr const char* kTestGate = R"(
function C2SGate.E2EWho(player)
    SCallClient(player, "E2EWho", player:GetID(), SGetCurWorldId(), player:GetItemList():GetItemboxMoney())
end

function C2SGate.E2EFill(player)
    player:TaskAddItemStr("0,12,1,1", 200, 0, 0, 1)
end

function C2SGate.E2EMailKit(player)
    player:GMEarn(1000)
    player:TaskAddItemStr("0,12,1,1", 1, 0, 0, 0)
end
)";

class SocialE2E : public e2e::SBotTest {
protected:
    void SetUp() override { TwoPlayersAChannel(kTestGate); }

    // Value i of the server's answer to E2EWho (id, world, money), -1 without an answer.
    static double Who(e2e::SPlayers& players, bot::SBot& b, size_t i) {
        const auto v = players.Ask(b, "E2EWho");
        return v && v->size() > i ? (*v)[i] : -1;
    }
    // The world of b's player, 0 without an answer.
    static uint32_t World(e2e::SPlayers& players, bot::SBot& b) {
        const double world = Who(players, b, 1);
        return world > 0 ? uint32_t(world) : 0;
    }
    static int64_t Money(e2e::SPlayers& players, bot::SBot& b) { return int64_t(Who(players, b, 2)); }
    // The messages of family f and sub s b got.
    static std::vector<bot::Bytes> Got(const bot::SBot& b, uint8_t f, uint8_t s) {
        return e2e::Bodies(b, f, s);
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
    static size_t CountId(const bot::SBot& b, uint32_t id) { return e2e::CountSysId(b, id); }
    static bool HasId(const bot::SBot& b, uint32_t id) { return CountId(b, id) != 0; }

    // The id of an Iron Sword b holds, 0 when none.
    static uint32_t Sword(const bot::SBot& b) {
        for (const auto& [id, item] : b.Items())
            if (item.genre == 0 && item.detail == 12 && item.particular == 1 && item.level == 1) return id;
        return 0;
    }
    static std::vector<mailproto::SMailBasicDesc> Listed(const bot::SBot& b) { return e2e::ListedMails(b); }
    static bool Answered(e2e::SPlayers& players, bot::SBot& b, const std::string& step, uint8_t sub) {
        return e2e::MailAnswered(players, b, step, sub);
    }
    static mailproto::SMailBasicDesc Find(e2e::SPlayers& players, bot::SBot& b, const std::string& sender,
                                          int32_t money, int32_t price) {
        return e2e::FindMail(players, b, sender, money, price);
    }
    static bool Sent(e2e::SPlayers& players, bot::SBot& b, const std::string& send) {
        return e2e::MailSent(players, b, send);
    }
};

TEST_F(SocialE2E, ChatCrossesWorldsOrStaysHome) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 16);
    const std::string accB = e2e::Unique("cb"), roleA = e2e::Unique("cha"), roleB = e2e::Unique("chb"),
                      roleC = e2e::Unique("chc");
    bot::SBot* a = players.Enter(e2e::Unique("ca"), roleA);
    ASSERT_NE(a, nullptr);
    bot::SBot* b = players.Enter(accB, roleB);
    ASSERT_NE(b, nullptr);
    bot::SBot* c = players.Enter(e2e::Unique("cc"), roleC);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(World(players, *a), 1u);
    ASSERT_EQ(World(players, *b), 1u);
    ASSERT_EQ(World(players, *c), 2u);

    // A global chat of 255 characters from world 2 reaches world 1.
    const std::string long255(255, 'g');
    ASSERT_TRUE(players.Run(*c, "say 2 " + long255)) << c->Error();
    EXPECT_TRUE(
        players.Until([&] { return Has(RoomTexts(*a, 2), long255) && Has(RoomTexts(*b, 2), long255); }));

    // Map chat stays on world 1: when C has the global that followed it, C has no map chat.
    ASSERT_TRUE(players.Run(*a, "say 4 on the map;say 2 after the map")) << a->Error();
    EXPECT_TRUE(players.Until([&] { return Has(RoomTexts(*b, 4), "on the map"); }));
    EXPECT_TRUE(players.Until([&] { return Has(RoomTexts(*c, 2), "after the map"); }));
    EXPECT_TRUE(RoomTexts(*c, 4).empty());

    // A quick second local chat: 126/0 of chat type 1 and code 5.
    ASSERT_TRUE(players.Run(*a, "say 3 near one;say 3 near two")) << a->Error();
    EXPECT_TRUE(players.Until([&] {
        for (const bot::Bytes& m : Got(*a, kChat, 0))
            if (m.size() >= 4 && m[2] == 1 && m[3] == 5) return true;
        return false;
    }));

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
    EXPECT_TRUE(players.Until([&] { return privateFrom(*c, roleA, 1) && privateFrom(*a, roleC, 0); }));

    // A full bag is reported to the player.
    ASSERT_TRUE(players.Run(*a, "call E2EFill")) << a->Error();
    EXPECT_TRUE(players.Until([&] { return HasId(*a, 77); }));

    // B, silenced in his saved data, sends nothing: A sees the chat that follows his, not his.
    ASSERT_TRUE(players.Quit(*b)) << b->Error();
    ASSERT_TRUE(players.Until([&] {
        return e2e::Query("SELECT COUNT(*) FROM role_online WHERE role_name = '" + roleB + "'") ==
               std::vector<std::vector<std::string>>{{"0"}};
    }));
    e2e::Query("UPDATE role_base SET chat_ban = 600 WHERE role_name = '" + roleB + "'");
    bot::SBot* silent = players.Reenter(accB, roleB);
    ASSERT_NE(silent, nullptr);
    ASSERT_TRUE(players.Until([&] { return silent->SelfId() != 0; }));
    ASSERT_TRUE(players.Run(*silent, "say 2 not heard")) << silent->Error();
    ASSERT_TRUE(players.Run(*c, "say 2 heard after")) << c->Error();
    EXPECT_TRUE(players.Until([&] { return Has(RoomTexts(*a, 2), "heard after"); }));
    EXPECT_FALSE(Has(RoomTexts(*a, 2), "not heard"));
}

TEST_F(SocialE2E, MailCrossesWorldsPaysItsSenderAndOutlivesARestart) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    const std::string accC = e2e::Unique("mc"), roleA = e2e::Unique("mla"), roleC = e2e::Unique("mlc");
    constexpr int32_t kPrice = 50;
    {
        e2e::SPlayers players(run, 8);
        bot::SBot* a = players.Enter(e2e::Unique("ma"), roleA);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(players.Enter(e2e::Unique("mb"), e2e::Unique("mlb")), nullptr);
        bot::SBot* c = players.Enter(accC, roleC);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(World(players, *a), 1u);
        ASSERT_EQ(World(players, *c), 2u);

        // A letter with 100 money and a sword leaves A on world 1: the sword and the money go.
        ASSERT_TRUE(players.Run(*a, "call E2EMailKit")) << a->Error();
        ASSERT_TRUE(players.Until([&] { return Sword(*a) != 0; }));
        const uint32_t sword = Sword(*a);
        const int64_t moneyA = Money(players, *a);
        ASSERT_GE(moneyA, 1000);
        const size_t noticesC = Got(*c, kMail, mailproto::kMsgNewMail).size();
        ASSERT_TRUE(players.Run(*a, "mail open")) << a->Error();
        ASSERT_TRUE(
            Sent(players, *a, "mail send " + roleC + " 100 0 " + std::to_string(sword) + " Gift a sword"))
            << a->Error();
        EXPECT_TRUE(players.Until([&] { return Sword(*a) == 0; }));
        EXPECT_LE(Money(players, *a), moneyA - 100);

        // C on world 2 is told, lists it, opens it and takes the money and the sword.
        EXPECT_TRUE(players.Until([&] { return Got(*c, kMail, mailproto::kMsgNewMail).size() > noticesC; }));
        const mailproto::SMailBasicDesc letter = Find(players, *c, roleA, 100, 0);
        ASSERT_NE(letter.id, 0u);
        EXPECT_EQ(letter.hasPlus, 1);
        ASSERT_TRUE(Answered(players, *c, "mail read " + std::to_string(letter.id), mailproto::kMsgMail));
        const int64_t moneyC = Money(players, *c);
        ASSERT_TRUE(Answered(players, *c, "mail money", mailproto::kMsgMoney));
        EXPECT_EQ(Money(players, *c), moneyC + 100);
        ASSERT_TRUE(Answered(players, *c, "mail take 0", mailproto::kMsgPlus));
        ASSERT_TRUE(players.Until([&] { return Sword(*c) != 0; }));

        // C sends the sword back for a price: A pays it on taking the sword, and C gets it by mail.
        ASSERT_TRUE(Sent(players, *c,
                         "mail send " + roleA + " 0 " + std::to_string(kPrice) + " " +
                             std::to_string(Sword(*c)) + " Pay for it"))
            << c->Error();
        const mailproto::SMailBasicDesc priced = Find(players, *a, roleC, 0, kPrice);
        ASSERT_NE(priced.id, 0u);
        ASSERT_TRUE(Answered(players, *a, "mail read " + std::to_string(priced.id), mailproto::kMsgMail));
        const int64_t beforePay = Money(players, *a);
        const size_t paidNotices = Got(*c, kMail, mailproto::kMsgNewMail).size();
        ASSERT_TRUE(Answered(players, *a, "mail take 0", mailproto::kMsgPlus));
        EXPECT_TRUE(players.Until([&] { return Sword(*a) != 0; }));
        EXPECT_EQ(Money(players, *a), beforePay - kPrice);
        EXPECT_TRUE(
            players.Until([&] { return Got(*c, kMail, mailproto::kMsgNewMail).size() > paidNotices; }));
    }

    // The payment mail is stored: after a stop in order and a new start C takes its money.
    ASSERT_TRUE(Restart());
    e2e::SPlayers players(run, 4);
    bot::SBot* c = players.Reenter(accC, roleC);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(players.Until([&] { return c->SelfId() != 0; }));
    const mailproto::SMailBasicDesc payment = Find(players, *c, roleA, kPrice, 0);
    ASSERT_NE(payment.id, 0u);
    ASSERT_TRUE(Answered(players, *c, "mail read " + std::to_string(payment.id), mailproto::kMsgMail));
    const int64_t moneyC = Money(players, *c);
    ASSERT_TRUE(Answered(players, *c, "mail money", mailproto::kMsgMoney));
    EXPECT_EQ(Money(players, *c), moneyC + kPrice);
}

}  // namespace
