// What two players at zorbot's prompt read, in one world, of what the game tells them: a table
// of the step one of them types, the prompt that prints the answer and the line it prints, for
// each family the server sends (chat near and private, friends, teams, mail, system messages
// and refusals, the NPC shop, the status, the equipment view, trades, the prompt's help and
// quiet setting). Ids a person types back (players, actors, teams) are taken from what the
// prompts printed before. Nothing the server sent may print as undecodable, and viewing the
// equipment of a player (by player or actor id) keeps the viewer in the game. A second player
// alone, given money, a pet's egg and a mount's whistle by a gate function of the test, reads
// item names, a bought sword that leaves the bag once worn, the hatched pet, the mount, the
// league list, a cash shop search and the refusals of the auction and the battle race.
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
// (a regex on one line) and, when set, the name its first group is kept as for later steps and
// the pattern of the typist's line that refuses the step as too soon after the last of its kind
// (the step is typed again then).
struct SCase {
    char typist;
    std::string step;
    char reader;
    std::string line;
    std::string keep;
    std::string soon = "";
};

// How long a look at one prompt's output lasts while a step may be refused.
constexpr uint32_t kLookMs = 20;

// The text with every {name} replaced by what was kept under that name.
std::string Fill(std::string text, const std::map<std::string, std::string>& kept) {
    for (const auto& [name, value] : kept) {
        const std::string key = "{" + name + "}";
        for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
    }
    return text;
}

// Plays the table: each step typed, each line waited for on its reader.
void Play(const std::vector<SCase>& cases, std::map<char, e2e::SPrompt*>& prompts,
          std::map<std::string, std::string>& kept) {
    for (const SCase& c : cases) {
        const std::string step = Fill(c.step, kept);
        if (!step.empty()) {
            ASSERT_TRUE(prompts[c.typist]->Send(step)) << step;
        }
        e2e::SPrompt& reader = *prompts[c.reader];
        std::smatch m;
        const std::regex line(Fill(c.line, kept));
        bool found = false;
        if (c.soon.empty()) {
            found = reader.WaitFor(line, kStepMs, m);
        } else {
            const std::regex soon(c.soon);
            std::smatch refused;
            const uint64_t end = bot::NowUs() + uint64_t(kStepMs) * 1000;
            while (!found && bot::NowUs() < end) {
                found = reader.WaitFor(line, kLookMs, m);
                if (!found && prompts[c.typist]->WaitFor(soon, kLookMs, refused)) {
                    ASSERT_TRUE(prompts[c.typist]->Send(step)) << step;
                }
            }
        }
        std::string outputs;
        for (const auto& [name, prompt] : prompts)
            if (!found) outputs += std::string("-- prompt ") + name + ":\n" + prompt->Output();
        ASSERT_TRUE(found) << step << "\nexpected: " << Fill(c.line, kept) << "\n" << outputs;
        if (!c.keep.empty()) kept[c.keep] = m[1];
    }
}

// A kit of the game's own items for one player: money, a pet's egg, a mount's whistle and a
// sword of level 1.
constexpr const char* kKitGate = R"(
function C2SGate.E2EOutKit(player)
    player:TaskEarn(500, 0)
    player:TaskAddItemStr("1,6,1,1", 1, 0, 0, 0)
    player:TaskAddItemStr("1,7,1,1", 1, 0, 0, 0)
    player:TaskAddItemStr("0,12,3,1", 1, 0, 0, 0)
end
)";

TEST_F(BotOutputE2E, EveryFamilyTheServerSendsPrintsAsAPlayerReadsIt) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(run.AddGate(kKitGate));
    ASSERT_TRUE(Start());
    const std::string a = e2e::Unique("oa"), b = e2e::Unique("ob");
    e2e::SPrompt pa({"--account", a, "--password", "pw", "--version", "1.0"}, run.Port());
    e2e::SPrompt pb({"--account", b, "--password", "pw", "--version", "1.0"}, run.Port());
    ASSERT_TRUE(pa.Started() && pb.Started());
    std::map<std::string, std::string> kept = {{"a", a}, {"b", b}};
    std::map<char, e2e::SPrompt*> prompts = {{'a', &pa}, {'b', &pb}};

    const std::vector<SCase> cases = {
        {'a', "login;create {a} 0 1", 'a', R"(you are player (\d+), role )", "A"},
        // The body's line holds no life: the entry's first life comes with the role's maxima.
        {'a', "", 'a', R"(your body is actor (\d+): template \d+ level \d+\n)", "actorA"},
        {'a', "", 'a', "< you: life 1000 of 1000, mana 400 of 400", ""},
        {'b', "login;create {b} 0 0", 'b', R"(you are player (\d+), role )", "B"},
        {'b', "", 'b', R"(your body is actor (\d+):)", "actorB"},
        {'b', "", 'b', "the world sent everything about you", ""},
        {'a', "where", 'a', "you stand at 6000, 6000", ""},
        // Two position requests on one line are both answered.
        {'a', "where;where {actorB}", 'a', "< you stand at 6000, 6000", ""},
        {'a', "", 'a', "< actor {actorB} stands at 6000, 6000", ""},
        // The prompt's own commands.
        {'a', "quiet", 'a', "quiet on", ""},
        {'a', "help say", 'a', "example:", ""},
        // Chat near and private (family 126).
        {'a', "say 3 hello all", 'b', R"(< \[local\] {a}: hello all)", ""},
        {'a', "tell {b} psst", 'b', "< {a} tells you: psst", ""},
        {'a', "", 'a', "< you tell {b}: psst", ""},
        // Friends (family 129): a request, then the friend's entry.
        // A new contact is stored first; the request follows once that is done. The friend
        // requests are a second apart, also from the entry on; a quicker one is "busy".
        {'a', "friend add {b}", 'b', R"(< call FOnReqAddFrd\("{a}"\))", "", "< system: The system is busy"},
        {'b', "friend accept {a}", 'b', R"(< (new )?friend {a} \()", ""},
        // Teams (family 128): the invitation names the team by an id a person can type.
        {'a', "team invite {b}", 'b', R"(< call TInvite\((\d+), "{a}", ""\): {a}'s team \d+ invites you)",
         "team"},
        {'b', "team accept {team}", 'b',
         R"(< you are in team {team} \(five, a member\), with {a} \(player {A}, captain)", ""},
        {'b', "", 'a', R"(< team: {b} \(player {B}, group \d+\) joins)", ""},
        // The NPC shop (117): the rows with names and prices; a row the shop lacks is refused at
        // once, a purchase without money by the server's system message.
        {'a', "shop open 1", 'a', R"(< shop 1 "General Store" open, 9 rows: shop buy ROW COUNT)", ""},
        {'a', "", 'a', R"(  row 1: Red Potion \(1/1/1\) for 10)", ""},
        {'a', "shop buy 0 1", 'a', "! shop rows count from 1", ""},
        {'a', "shop buy 10 1", 'a', "! shop 1 has rows 1..9", ""},
        {'a', "shop buy 1 1", 'a', "< system: The operation failed.", ""},
        {'a', "call E2EOutKit", 'a', "< money: bag 500, store 0, trade offer 0", ""},
        // Mail (family 130), sent without opening the window first; its postage needs money.
        {'a', "mail send {b} 0 0 - Hello the text", 'b', R"(< new mail from {a}: "Hello")", ""},
        {'b', "mail list", 'b', R"(  mail (\d+) from {a}: "Hello", money 0, price 0, no attachment, unread)",
         "mail"},
        // The server answers mail requests spaced from the last one (a quicker one: "You are speaking
        // too fast.", and it is typed again).
        {'b', "mail read {mail}", 'b', R"(< mail {mail}: "the text", 0 attachments)", "", "too fast"},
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
        {'a', "", 'b', R"(< call ReqTrade\({A}\): player {A} asks you to trade: trade accept {A})", ""},
        // The trade's states, read by both sides.
        {'b', "trade accept {A}", 'b', R"(< call StartTrade\({A}, .*: the trade with player {A} is open)",
         ""},
        {'b', "", 'a', R"(< call StartTrade\({B}, .*: the trade with player {B} is open)", ""},
        {'a', "trade lock", 'a', R"(< call TradeSelfLk\(\): your offer is locked)", ""},
        {'a', "", 'b', R"(< call TradeOpLk\(\): the partner locked the offer)", ""},
        {'b', "trade cancel", 'b', R"(< call CancelTrade\(1, \d+\): the trade is cancelled)", ""},
        {'b', "", 'a', R"(< call CancelTrade\(0, \d+\): the trade is cancelled)", ""},
        // A refusal of the league's founding arrives as a system message.
        {'a', "league create Wolves Fangs", 'a', "< system: ", ""},
    };
    Play(cases, prompts, kept);
    if (HasFatalFailure()) return;
    for (e2e::SPrompt* p : {&pa, &pb}) {
        EXPECT_EQ(p->Output().find("undecodable"), std::string::npos) << p->Output();
        EXPECT_EQ(p->Output().find("kicked"), std::string::npos) << p->Output();
    }
    EXPECT_EQ(pa.Close(kStepMs), 0);
    EXPECT_EQ(pb.Close(kStepMs), 0);
}

TEST_F(BotOutputE2E, ItemsPetsMountsAndListsPrintWithTheirNames) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(run.AddGate(kKitGate));
    ASSERT_TRUE(Start());
    const std::string a = e2e::Unique("oc");
    e2e::SPrompt pa({"--account", a, "--password", "pw", "--version", "1.0"}, run.Port());
    ASSERT_TRUE(pa.Started());
    std::map<std::string, std::string> kept = {{"a", a}};
    std::map<char, e2e::SPrompt*> prompts = {{'a', &pa}};
    const std::vector<SCase> cases = {
        {'a', "login;create {a} 0 1", 'a', "the world sent everything about you", ""},
        {'a', "quiet;call E2EOutKit", 'a', "< money: bag 500, store 0, trade offer 0", ""},
        {'a', "", 'a', R"(< item \d+: 1/6/1 level 1 in the bag, cell (\d+), 0, count 1 \(Pet Egg\))", "egg"},
        {'a', "", 'a', R"(< item \d+: 1/7/1 level 1 in the bag, cell (\d+), 0, count 1 \(Whistle\))",
         "whistle"},
        {'a', "", 'a', R"(< item \d+: 0/12/3 level 1 in the bag, cell (\d+), 0, count 1 \(Short Sword\))",
         "short"},
        // The shop sells a sword by its row; one of level 10 is not worn by a role of level 1.
        {'a', "shop open 1;shop buy 3 1", 'a',
         R"(< item (\d+): 0/12/1 level 1 in the bag, cell (\d+), 0, count 1 \(Iron Sword\))", "sword"},
        {'a', "status", 'a', "  money 400 in the bag, 0 in store", ""},
        {'a', "items", 'a', R"(  item {sword}: 0/12/1 level 1 in the bag, cell (\d+))", "swordcell"},
        {'a', "equip {swordcell}", 'a', R"(! Iron Sword needs level 10 \(the role is level 1\))", ""},
        // Worn, a sword leaves the bag in the item list.
        {'a', "equip {short}", 'a', "< item moved", ""},
        {'a', "items", 'a',
         R"(  item \d+: 0/12/3 level 1 in the equipment, cell \d+, \d+, count 1 \(Short Sword\))", ""},
        // A pet hatches from its egg, a mount from its whistle.
        {'a', "use 1 {egg}", 'a', R"(< pet \d+: template \d+, actor template \d+, level \d+, ")", ""},
        {'a', "use 1 {whistle}", 'a', R"(< mount \d+: template \d+, level \d+, colour \d+)", ""},
        {'a', "call RideSummon 1", 'a', "mount summon 1 sent", ""},
        // Lists and searches of the leagues and the cash shop; the auction says its window is shut.
        // A league search the world takes as too soon is refused as busy (society code 2, string
        // 1522) and typed again.
        {'a', "league list 0 0 0 0 0 0 0 0", 'a', "< league list: result ", "", "< system: message 1522"},
        {'a', "ib exact 1 1 1 1", 'a', R"(< exact search, function 0: \d+ goods)", ""},
        // The cash shop answers a search spaced from the last one; a quicker one is "busy" and is
        // typed again.
        {'a', "ib search 0 1 10", 'a', R"(< shop page \d+ of \d+, shop 0, tab 0: \d+ goods)", "",
         R"(< call IBRes\(1\))"},
        {'a', "ib search 0 0 10", 'a', "! ib search needs a shop 0..", ""},
        {'a', "auc search 0", 'a', "the auction window is not open", ""},
        {'a', "br signup", 'a', "< system: ", ""},
        {'a', "where", 'a', "you stand at ", ""},
    };
    Play(cases, prompts, kept);
    if (HasFatalFailure()) return;
    EXPECT_EQ(pa.Output().find("undecodable"), std::string::npos) << pa.Output();
    EXPECT_EQ(pa.Close(kStepMs), 0);
}

}  // namespace
