// Marriage, a house and a question to the game masters, played by the test client over loopback
// on the sample: two friends in a team of two engage, open the wedding choice at the officiant
// ("OpWed" 1 for the one who asks, 0 for the partner), choose the type ("WedSetSuc") and wed for
// money only: appellation 5, couple state 4, the wedding film to the zone, the officiant holding
// the couple's names; they stay married after a relog. A guest's item and 100 money reach the
// bride by mail; a divorce request puts status 4304 on the asker and mails the partner. A role at
// the house level saves its house record (the 34-byte value block), which its next session loads.
// A question gets society code 116 and "CmtQueSuc"; answered, its page (135/0) shows the answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_bottask.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;
using Rows = std::vector<std::vector<std::string>>;

constexpr int32_t kOfficiantTemplate = 20;  // the sample's officiant, beside the start of map 1
constexpr int32_t kGateX = 6000, kGateY = 6000;
constexpr int32_t kWeddingMoney = 1000;  // wedding_cost_money_0 of the sample
constexpr int kMarried = 4, kEngaged = 1;
constexpr uint8_t kMsgFilm = 129, kSubFilm = 5;
constexpr size_t kFilmLen = 14;
constexpr uint8_t kQuestionPage = 135;
constexpr size_t kPageHead = 7, kPageRow = 529, kAnswerAt = 268;

// Test-only gate functions: the caller's marriage state, whether its body carries a status and
// whether its world knows the partner's name,
// money and a tradable sword for the wedding and the gift (answered with the money and the
// player's id), and a level for the house.
constexpr const char* kTestGate = R"(
function C2SGate.E2EWed(player, status)
    local has = player:GetNpc():GetStatusList():FindStatusByTpltID(status) ~= nil
    local partner = player:GetFriends():GetCoupleName() ~= "" and 1 or 0
    SCallClient(player, "E2EWed", player:GetMarriage():GetMarriageState(), has and 1 or 0, partner)
end

function C2SGate.E2EPurse(player)
    player:GMEarn(5000)
    player:TaskAddItemStr("0,12,1,1", 1, 0, 0, 0)
    SCallClient(player, "E2EPurse", player:GetItemList():GetItemboxMoney(), player:GetID())
end

function C2SGate.E2ELevel(player, level)
    player:LevelUpTo(level)
    SCallClient(player, "E2ELevel", level)
end
)";

class WeddingE2E : public e2e::SBotTest {
protected:
    void SetUp() override { ASSERT_TRUE(run.AddGate(kTestGate)); }

    static std::vector<bot::Bytes> Got(const bot::SBot& b, uint8_t f, uint8_t s) {
        return e2e::Bodies(b, f, s);
    }
    // The wedding films (129/5 of 14 bytes; the friend list shares the family) b saw.
    static std::vector<bot::Bytes> Films(const bot::SBot& b) {
        std::vector<bot::Bytes> out;
        for (const bot::Bytes& m : Got(b, kMsgFilm, kSubFilm))
            if (m.size() == kFilmLen) out.push_back(m);
        return out;
    }
    static uint32_t Officiant(const bot::SBot& b) { return b.ActorOfTemplate(kOfficiantTemplate); }
    // The caller's marriage state (0), whether its body carries the status (1) or whether it knows
    // its partner (2); -1 unknown.
    static int Wed(e2e::SPlayers& players, bot::SBot& b, size_t i, int status = 0) {
        const auto v = players.Ask(b, "E2EWed " + std::to_string(status));
        return v && v->size() > i ? int((*v)[i]) : -1;
    }
    static bool HasCall(const bot::SBot& b, const std::string& name, double first) {
        for (const bot::SClientCall& c : CallsOf(b, name))
            if (!c.values.empty() && c.values[0] == first) return true;
        return false;
    }
    // Runs the step again while the server finds it too quick after the one before (a player's
    // first operations wait a second after entering) until done() holds.
    static bool Retry(e2e::SPlayers& players, bot::SBot& b, const std::string& step,
                      const std::function<bool()>& done) {
        return players.Retry(b, step + ";wait 300", done, 1500);
    }
    // The officiant's dialogue windows (task message kind 3) b got.
    static size_t Windows(const bot::SBot& b, uint32_t officiant) {
        size_t n = 0;
        bot::STaskMsg m;
        for (const bot::SServerMsg& msg : b.Received())
            if (bot::ReadTaskMsg(msg, m) && m.kind == 3 && m.actor == officiant) ++n;
        return n;
    }
    // Talks to the officiant and, once his window is open, answers it with the option given.
    static bool AtOfficiant(e2e::SPlayers& players, bot::SBot& b, const char* option) {
        const uint32_t officiant = Officiant(b);
        const size_t before = Windows(b, officiant);
        return officiant != 0 && players.Run(b, "talk " + std::to_string(officiant)) &&
               players.Until([&] { return Windows(b, officiant) > before; }) &&
               players.Run(b, std::string("answer ") + option);
    }
    static Rows Mail(const std::string& receiver, const std::string& what) {
        return e2e::Query("SELECT " + what + " FROM mail WHERE receiver = '" + receiver + "' ORDER BY id");
    }
    static bool Offline(const std::string& role) {
        return e2e::Query("SELECT COUNT(*) FROM role_online WHERE role_name = '" + role + "'") == Rows{{"0"}};
    }
};

TEST_F(WeddingE2E, EngagedPairWedsAtTheOfficiantGetsAGiftAndAsksForADivorce) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 16);
    const std::string accBride = e2e::Unique("wb"), roleGroom = e2e::Unique("wdg"),
                      roleBride = e2e::Unique("wdb");
    const std::string roleGuest = e2e::Unique("wdq");
    bot::SBot* groom = players.Enter(e2e::Unique("wg"), roleGroom, 1);
    ASSERT_NE(groom, nullptr);
    bot::SBot* bride = players.Enter(accBride, roleBride, 0);
    ASSERT_NE(bride, nullptr);
    bot::SBot* guest = players.Enter(e2e::Unique("wq"), roleGuest, 1);
    ASSERT_NE(guest, nullptr);
    ASSERT_TRUE(players.Until([&] { return Officiant(*bride) != 0 && Officiant(*guest) != 0; }))
        << "the officiant stands in view of the start";

    // Friends, then a team of two, then engaged by the center's check of the friendship.
    ASSERT_TRUE(players.Until([&] { return !Got(*groom, 129, 0).empty() && !Got(*bride, 129, 0).empty(); }));
    ASSERT_TRUE(Retry(players, *groom, "friend add " + roleBride,
                      [&] { return !CallsOf(*bride, "FOnReqAddFrd").empty(); }));
    ASSERT_TRUE(players.Run(*bride, "friend accept " + roleGroom)) << bride->Error();
    ASSERT_TRUE(Retry(players, *groom, "team invite " + roleBride,
                      [&] { return !CallsOf(*bride, "TInvite").empty(); }));
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*groom, "CTeam").empty(); }));
    const uint32_t team = uint32_t(CallsOf(*groom, "CTeam").back().values.at(0));
    ASSERT_TRUE(players.Run(*bride, "team accept " + std::to_string(team))) << bride->Error();
    ASSERT_TRUE(players.Until([&] { return !Got(*bride, 128, 1).empty(); })) << "the bride joined";
    // The center answers with the couple's state and the friend channel with the partner's name.
    const auto engaged = [&](bot::SBot& b) {
        return Wed(players, b, 0) == kEngaged && Wed(players, b, 2) == 1;
    };
    ASSERT_TRUE(Retry(players, *groom, "wed engage", [&] { return engaged(*groom); }));
    ASSERT_TRUE(players.Until([&] { return engaged(*bride); }));

    // The bride steps toward the officiant (the two bodies stand apart) and opens the choice.
    int32_t x = kGateX, y = kGateY;
    ASSERT_TRUE(players.RunTo(*bride, x, y, 6200, 6200)) << bride->Error();
    const auto purse = players.Ask(*bride, "E2EPurse");
    ASSERT_TRUE(purse && purse->size() == 2 && (*purse)[0] >= kWeddingMoney);
    const auto groomPurse = players.Ask(*groom, "E2EPurse");
    ASSERT_TRUE(groomPurse && groomPurse->size() == 2);
    ASSERT_TRUE(AtOfficiant(players, *bride, "1")) << bride->Error();
    ASSERT_TRUE(players.Until([&] { return HasCall(*bride, "OpWed", 1) && HasCall(*groom, "OpWed", 0); }));
    ASSERT_TRUE(players.Run(*bride, "wed type 0")) << bride->Error();
    ASSERT_TRUE(players.Until([&] { return HasCall(*groom, "WedSetSuc", 0); }));

    // The wedding: money only; the film reaches the zone, the center marries the pair.
    ASSERT_TRUE(players.Run(*bride, "wed start 0")) << bride->Error();
    ASSERT_TRUE(players.Until([&] { return !Films(*guest).empty(); })) << "the film";
    const bot::Bytes film = Films(*guest).back();
    uint32_t type = 9, who = 0, partner = 0;
    std::memcpy(&type, film.data() + 2, 4);
    std::memcpy(&who, film.data() + 6, 4);
    std::memcpy(&partner, film.data() + 10, 4);
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(who, uint32_t((*purse)[1])) << "the bride's player id";
    EXPECT_EQ(partner, uint32_t((*groomPurse)[1]));
    EXPECT_TRUE(players.Until(
        [&] { return Wed(players, *bride, 0) == kMarried && Wed(players, *groom, 0) == kMarried; }));
    EXPECT_TRUE(
        players.Until([&] {
            return e2e::Query("SELECT appellation FROM frd_intimity WHERE (first_name = '" + roleGroom +
                              "' AND second_name = '" + roleBride + "') OR (first_name = '" + roleBride +
                              "' AND second_name = '" + roleGroom + "')") == Rows{{"5"}};
        }));

    // A guest's sword and 100 money: the officiant's first name is the bride's.
    const auto guestPurse = players.Ask(*guest, "E2EPurse");
    ASSERT_TRUE(guestPurse.has_value());
    uint32_t sword = 0;
    ASSERT_TRUE(players.Until([&] {
        for (const auto& [id, item] : guest->Items())
            if (item.genre == 0 && item.detail == 12) sword = id;
        return sword != 0;
    }));
    ASSERT_TRUE(AtOfficiant(players, *guest, "2")) << guest->Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*guest, "OpenWeddingGift").empty(); }));
    ASSERT_TRUE(players.Run(*guest, "wed gift push " + std::to_string(sword))) << guest->Error();
    // The officiant takes the couple's names when his AI next thinks (within a second of the
    // wedding); a gift before that goes nowhere and takes nothing.
    ASSERT_TRUE(Retry(players, *guest, "wed gift send 100 Joy to you both",
                      [&] { return Mail(roleBride, "money, content").size() == 1; }));
    EXPECT_EQ(Mail(roleBride, "money, content, LENGTH(attach) > 0"), (Rows{{"100", "Joy to you both", "1"}}));
    EXPECT_TRUE(players.Until([&] { return guest->Items().count(sword) == 0; })) << "the sword was given";

    // The bride comes back married.
    ASSERT_TRUE(players.Quit(*bride)) << bride->Error();
    ASSERT_TRUE(players.Until([&] { return Offline(roleBride); }));
    bride = players.Reenter(accBride, roleBride);
    ASSERT_NE(bride, nullptr);
    EXPECT_TRUE(players.Until([&] { return Wed(players, *bride, 0) == kMarried; }));

    // The groom asks for the divorce: he wears 4304, the bride gets the mail.
    ASSERT_TRUE(players.Run(*groom, "wed divorce")) << groom->Error();
    EXPECT_TRUE(players.Until([&] { return Wed(players, *groom, 1, 4304) == 1; }));
    EXPECT_TRUE(players.Until([&] { return Mail(roleBride, "content").size() == 2; }));
    EXPECT_EQ(Mail(roleBride, "content").back(), std::vector<std::string>{roleGroom + " asks for a divorce"});
}

TEST_F(WeddingE2E, AHouseAtTheHouseLevelAndAnAnsweredQuestion) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    const std::string account = e2e::Unique("ha"), role = e2e::Unique("hr");
    bot::SBot* b = players.Enter(account, role);
    ASSERT_NE(b, nullptr);
    const std::string houses =
        "SELECT LENGTH(value), level, name FROM npc_saved WHERE template_id = 659 AND "
        "master_name = '" +
        role + "'";

    // Level 2 (player_cfg_house_gain_lv) brings the house record.
    ASSERT_TRUE(players.Ask(*b, "E2ELevel 2").has_value());
    ASSERT_TRUE(players.Until([&] { return e2e::Query(houses).size() == 1; }));
    EXPECT_EQ(e2e::Query(houses), (Rows{{"34", "1", role + "'s house"}}));

    // A question: accepted (116), "CmtQueSuc", and the first page with it unanswered.
    ASSERT_TRUE(players.Spaced(
        *b, "gmq ask 0 Where is the smith", [&] { return !CallsOf(*b, "CmtQueSuc").empty(); },
        [&] { return e2e::TooSoon(*b); }))
        << b->Error();
    const std::vector<int> codes = e2e::SocietyCodes(*b);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 116), 1);
    ASSERT_TRUE(players.Until([&] { return !Got(*b, kQuestionPage, 0).empty(); }));
    EXPECT_EQ(Got(*b, kQuestionPage, 0).back().size(), kPageHead + kPageRow);
    e2e::Query(
        "UPDATE gm_question SET answer = 'By the gate', answer_time = UNIX_TIMESTAMP() WHERE role_name = '" +
        role + "'");

    // The next session knows the house (a level-up saves no second one) and the answer.
    ASSERT_TRUE(players.Quit(*b)) << b->Error();
    ASSERT_TRUE(players.Until([&] { return Offline(role); }));
    b = players.Reenter(account, role);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*b, "NewReply").empty(); }));
    EXPECT_EQ(CallsOf(*b, "NewReply").back().values.at(0), 2) << "a question with its answer";
    // The page is read after the level-up's database work: once it is here, a second house
    // would have been saved.
    ASSERT_TRUE(players.Run(*b, "call E2ELevel 3;gmq page 0")) << b->Error();
    ASSERT_TRUE(players.Until([&] { return !Got(*b, kQuestionPage, 0).empty(); }));
    EXPECT_EQ(e2e::Query(houses).size(), 1u);
    const bot::Bytes page = Got(*b, kQuestionPage, 0).back();
    ASSERT_EQ(page.size(), kPageHead + kPageRow);
    EXPECT_STREQ(reinterpret_cast<const char*>(page.data() + kPageHead + kAnswerAt), "By the gate");
}

}  // namespace
