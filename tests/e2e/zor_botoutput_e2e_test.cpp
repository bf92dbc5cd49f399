// What two players at zorbot's prompt read, in one world, of what the game tells them: a table
// of the step one of them types, the prompt that prints the answer and the line it prints, for
// each family the server sends (chat near and private, friends, teams, mail, system messages
// and refusals, the NPC shop, the status, the equipment view, trades, the prompt's help and
// quiet setting). Ids a person types back (players, actors, teams) are taken from what the
// prompts printed before. Nothing the server sent may print as undecodable, and viewing the
// equipment of a player (by player or actor id) keeps the viewer in the game.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "tests/support/zor_testdb.h"
#include "zor_botplayers.h"
#include "zor_prompt.h"

namespace {

constexpr uint32_t kStepMs = 20000;

using BotOutputE2E = e2e::SBotTest;

// One line of the table: who types the step, who reads the answer, the pattern it must print
// (a regex on one line) and, when set, the name its first group is kept as for later steps.
struct SCase {
    char typist;
    std::string step;
    char reader;
    std::string line;
    std::string keep;
};

// The text with every {name} replaced by what was kept under that name.
std::string Fill(std::string text, const std::map<std::string, std::string>& kept) {
    for (const auto& [name, value] : kept) {
        const std::string key = "{" + name + "}";
        for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
    }
    return text;
}

TEST_F(BotOutputE2E, EveryFamilyTheServerSendsPrintsAsAPlayerReadsIt) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    const std::string a = e2e::Unique("oa"), b = e2e::Unique("ob");
    e2e::SPrompt pa({"--account", a, "--password", "pw", "--version", "1.0"}, run.Port());
    e2e::SPrompt pb({"--account", b, "--password", "pw", "--version", "1.0"}, run.Port());
    ASSERT_TRUE(pa.Started() && pb.Started());
    std::map<std::string, std::string> kept = {{"a", a}, {"b", b}};
    std::map<char, e2e::SPrompt*> prompts = {{'a', &pa}, {'b', &pb}};

    const SCase cases[] = {
        {'a', "login;create {a} 0 1", 'a', R"(you are player (\d+), role )", "A"},
        {'a', "", 'a', R"(your body is actor (\d+):)", "actorA"},
        {'b', "login;create {b} 0 0", 'b', R"(you are player (\d+), role )", "B"},
        {'b', "", 'b', R"(your body is actor (\d+):)", "actorB"},
        {'b', "", 'b', "the world sent everything about you", ""},
        {'a', "where", 'a', "you stand at 6000, 6000", ""},
        // The prompt's own commands.
        {'a', "quiet", 'a', "quiet on", ""},
        {'a', "help say", 'a', "example:", ""},
        // Chat near and private (family 126).
        {'a', "say 3 hello all", 'b', R"(< \[local\] {a}: hello all)", ""},
        {'a', "tell {b} psst", 'b', "< {a} tells you: psst", ""},
        {'a', "", 'a', "< you tell {b}: psst", ""},
        // Friends (family 129): a request, then the friend's entry.
        // A new contact is stored first; the request follows once that is done.
        {'a', "wait 1500;friend add {b}", 'b', R"(< call FOnReqAddFrd\("{a}"\))", ""},
        {'b', "friend accept {a}", 'b', R"(< (new )?friend {a} \()", ""},
        // Teams (family 128): the invitation names the team by an id a person can type.
        {'a', "team invite {b}", 'b', R"(< call TInvite\((\d+), "{a}", "")", "team"},
        {'b', "team accept {team}", 'b',
         R"(< you are in team {team} \(five, a member\), with {a} \(player {A}, captain)", ""},
        {'b', "", 'a', R"(< team: {b} \(player {B}, group \d+\) joins)", ""},
        // Mail (family 130), sent without opening the window first.
        {'a', "mail send {b} 0 0 - Hello the text", 'b', R"(< new mail from {a}: "Hello")", ""},
        {'b', "mail list", 'b', R"(  mail (\d+) from {a}: "Hello", money 0, price 0, no attachment, unread)",
         "mail"},
        {'b', "mail read {mail}", 'b', R"(< mail {mail}: "the text", 0 attachments)", ""},
        // The NPC shop (117): the rows with names and prices; a row the shop lacks is refused at
        // once, a purchase without money by the server's system message.
        {'a', "shop open 1", 'a', R"(< shop 1 "General Store" open, 5 rows: shop buy ROW COUNT)", ""},
        {'a', "", 'a', R"(  row 1: Red Potion \(1/1/1\) for 10)", ""},
        {'a', "shop buy 0 1", 'a', "! shop rows count from 1", ""},
        {'a', "shop buy 6 1", 'a', "! shop 1 has rows 1..5", ""},
        {'a', "shop buy 1 1", 'a', "< system: The operation failed.", ""},
        // The status of the new role.
        {'a', "status", 'a', "status: level 1, experience 0 of 100 for level 2", ""},
        {'a', "", 'a', "  life 1000 of 1000, mana 400 of 400", ""},
        {'a', "", 'a', "  map 1 line 1 at 6000, 6000, ", ""},
        // The equipment view, by player id and by actor id (the latter names no player).
        {'a', "view equip {B}", 'a',
         "< equipment of player {B}: {b}, level 1; sections base looks battle elements equipment pet and "
         "mount",
         ""},
        {'a', "view equip {actorB};wait 500;where", 'a', "you stand at 6000, 6000", ""},
        // A trade invitation says what became of it on both sides.
        {'a', "trade invite {B}", 'a', "asked player {B} to trade: the trade opens when they accept", ""},
        {'a', "", 'b', R"(< call ReqTrade\({A}\))", ""},
        // A refusal of the league's founding arrives as a system message.
        {'a', "league create Wolves Fangs", 'a', "< system: ", ""},
    };
    for (const SCase& c : cases) {
        const std::string step = Fill(c.step, kept);
        if (!step.empty()) {
            ASSERT_TRUE(prompts[c.typist]->Send(step)) << step;
        }
        e2e::SPrompt& reader = *prompts[c.reader];
        std::smatch m;
        ASSERT_TRUE(reader.WaitFor(std::regex(Fill(c.line, kept)), kStepMs, m))
            << step << "\nexpected: " << Fill(c.line, kept) << "\n"
            << reader.Output() << "\n-- the other prompt:\n"
            << prompts[c.reader == 'a' ? 'b' : 'a']->Output();
        if (!c.keep.empty()) kept[c.keep] = m[1];
    }
    for (e2e::SPrompt* p : {&pa, &pb}) {
        EXPECT_EQ(p->Output().find("undecodable"), std::string::npos) << p->Output();
        EXPECT_EQ(p->Output().find("kicked"), std::string::npos) << p->Output();
    }
    EXPECT_EQ(pa.Close(kStepMs), 0);
    EXPECT_EQ(pb.Close(kStepMs), 0);
}

}  // namespace
