// The test client at its prompt, as a person uses it (zorbot with its input and output on
// pipes), reading only what it prints. The README's walk through the sample: a new role that
// knows Slash kills wolves, picks up their money and items, wears the sword, compounds two Red
// Potions and a Blue one into a Ruby, drinks a potion, and the stalker strikes it. And an idle
// player stays in the game through the client's keep-alive, while one that sends nothing is
// kicked for idling and the server logs the kick with the role and the reason; the idle kick's
// times are scaled down in the server's start-up file (online 4 s, silent 10 s instead of 150 s
// and 30 s), twenty keep-alives of the idle bot, so that a loaded machine never delays one past
// the limit.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "tests/support/zor_testfile.h"
#include "zor_botplayers.h"
#include "zor_prompt.h"

namespace {

using PromptE2E = e2e::SBotTest;

// What a person reads off the prompt's lines.
struct SHeld {
    std::string id, kind;  // kind: "genre/detail/particular"
    int cell = 0, count = 0;
};
std::vector<SHeld> HeldOf(const std::string& listing) {
    std::vector<SHeld> held;
    static const std::regex line(
        R"(  item (\d+): (\d+/\d+/\d+) level \d+ in the bag, cell (\d+), \d+, count (\d+))");
    for (auto it = std::sregex_iterator(listing.begin(), listing.end(), line); it != std::sregex_iterator();
         ++it)
        held.push_back({(*it)[1], (*it)[2], std::stoi((*it)[3]), std::stoi((*it)[4])});
    return held;
}
int CountOf(const std::vector<SHeld>& held, const std::string& kind) {
    int n = 0;
    for (const SHeld& h : held) n += h.kind == kind ? h.count : 0;
    return n;
}
const SHeld* Find(const std::vector<SHeld>& held, const std::string& kind) {
    for (const SHeld& h : held)
        if (h.kind == kind) return &h;
    return nullptr;
}

class SWalker {
public:
    explicit SWalker(e2e::SPrompt& p) : m_P(p) {}
    // Slashes the actor until it dies, asking where it stands and running beside it first.
    bool Kill(const std::string& id) {
        std::smatch m;
        for (int i = 0; i < 12; ++i) {
            if (!m_P.Send("where " + id) ||
                !m_P.WaitFor(std::regex("actor " + id + R"( stands at (-?\d+), (-?\d+))"), e2e::kWaitMs, m))
                return false;
            m_P.Send("run " + std::to_string(std::stoi(m[1]) - 80) + " " + m[2].str() +
                     ";wait 1000;skill 1 1 -1 " + id);
            if (m_P.WaitFor(std::regex("actor " + id + " died, killed by you"), 3000, m)) return true;
        }
        return false;
    }
    // Runs to each ground object in sight and picks it up.
    void PickUpAll() {
        const std::string seen = m_P.Output();
        static const std::regex drop(R"(ground object (\d+) \((?:money|an item)\) at (-?\d+), (-?\d+))");
        for (auto it = std::sregex_iterator(seen.begin(), seen.end(), drop); it != std::sregex_iterator();
             ++it) {
            const std::string id = (*it)[1];
            if (!m_Taken.insert(id).second) continue;
            m_P.Send("run " + (*it)[2].str() + " " + (*it)[3].str() + ";wait 1500;call Pickup " + id);
            m_P.WaitFor("ground object " + id + " gone", e2e::kWaitMs);
        }
    }
    // The items the prompt lists now.
    std::vector<SHeld> Items() {
        std::smatch m;
        m_P.Send("items");
        if (!m_P.WaitFor(std::regex(R"((\d+) items held\n)"), e2e::kWaitMs, m)) return {};
        const int n = std::stoi(m[1]);
        if (!m_P.WaitFor(std::regex("(  item [^\n]*\n){" + std::to_string(n) + "}"), e2e::kWaitMs, m))
            return {};
        return HeldOf(m[0]);
    }
    // A wolf the prompt has shown and not seen die or leave, else one that comes into sight.
    std::string Wolf() {
        const std::string seen = m_P.Output();
        static const std::regex news(R"(actor (\d+) (is "Wolf"|died|out of sight))");
        std::map<std::string, bool> alive;
        for (auto it = std::sregex_iterator(seen.begin(), seen.end(), news); it != std::sregex_iterator();
             ++it) {
            if ((*it)[2] == "is \"Wolf\"")
                alive[(*it)[1]] = true;
            else if (alive.count((*it)[1]) != 0)
                alive[(*it)[1]] = false;
        }
        for (const auto& [id, up] : alive)
            if (up) return id;
        std::smatch m;
        return m_P.WaitFor(std::regex(R"(actor (\d+) is "Wolf": life 100%)"), e2e::kWaitMs, m) ? m[1].str()
                                                                                               : "";
    }

private:
    e2e::SPrompt& m_P;
    std::set<std::string> m_Taken;
};

constexpr const char* kRedPotion = "1/1/1";
constexpr const char* kBluePotion = "1/2/1";
constexpr const char* kShortSword = "0/12/3";
constexpr const char* kRuby = "2/1/1";

TEST_F(PromptE2E, TheReadmeWalkThroughPlaysFromThePrompt) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    const std::string account = e2e::Unique("pwa");
    e2e::SPrompt p({"--account", account, "--password", "pw", "--version", "1.0"}, run.Port());
    ASSERT_TRUE(p.Started());
    SWalker walk(p);
    p.Send("login");
    p.Send("create " + account + " 0 1");
    ASSERT_TRUE(p.WaitFor("the world sent everything about you", e2e::kWaitMs)) << p.Output();
    ASSERT_TRUE(p.WaitFor("call AddSkill(1, ", e2e::kWaitMs)) << p.Output() << "the new role knows Slash";
    p.Send("run 9800 6900;sight");

    // Wolves until the bag holds a sword, three Red Potions and a Blue one and the money pays the
    // compound; they come back where they stood.
    std::vector<SHeld> held;
    std::smatch m;
    for (int kills = 0; kills < 10; ++kills) {
        held = walk.Items();
        if (CountOf(held, kShortSword) >= 1 && CountOf(held, kRedPotion) >= 3 &&
            CountOf(held, kBluePotion) >= 1)
            break;
        const std::string wolf = walk.Wolf();
        ASSERT_FALSE(wolf.empty()) << p.Output();
        if (!walk.Kill(wolf)) continue;
        walk.PickUpAll();
    }
    ASSERT_GE(CountOf(held, kRedPotion), 3) << p.Output();
    ASSERT_GE(CountOf(held, kBluePotion), 1) << p.Output();
    const std::string money = p.Output().substr(p.Output().rfind("money: bag "));
    EXPECT_GE(std::stoi(money.substr(11)), 100) << "the wolves' money pays the compound";

    // The sword is worn, the compound makes a Ruby, a potion is drunk.
    p.Send("equip " + std::to_string(Find(held, kShortSword)->cell));
    EXPECT_TRUE(p.WaitFor("item moved", e2e::kWaitMs)) << p.Output();
    p.Send("compound open 1;compound rule 0 0 " + Find(held, kRedPotion)->id + " " +
           Find(held, kBluePotion)->id);
    EXPECT_TRUE(p.WaitFor("call CompoundResult(0)", e2e::kWaitMs)) << p.Output();
    held = walk.Items();
    EXPECT_NE(Find(held, kRuby), nullptr) << p.Output();
    ASSERT_NE(Find(held, kRedPotion), nullptr) << p.Output();
    const SHeld red = *Find(held, kRedPotion);
    p.Send("use 1 " + std::to_string(red.cell));
    EXPECT_TRUE(p.WaitFor(
        std::regex("item " + red.id + "(: attribute 4 = " + std::to_string(red.count - 1) + "| gone)"),
        e2e::kWaitMs, m))
        << p.Output();

    // West of the wall the stalker notices the player, comes round and strikes.
    p.Send("run 12000 6000;wait 3000;run 14000 6000;wait 3000;run 15600 6000");
    ASSERT_TRUE(
        p.WaitFor(std::regex(R"(damage by actor (\d+) \(skill \d+\): you life -\d+)"), e2e::kWaitMs, m))
        << p.Output();
    EXPECT_NE(p.Output().find("actor " + m[1].str() + " is \"Stalker\""), std::string::npos) << p.Output();
    EXPECT_EQ(p.Close(e2e::kWaitMs), 0);
}

TEST_F(PromptE2E, AnIdleBotAtThePromptStaysOnlineWhileASilentOneIsKicked) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    run.Set("Net", "IdleOnline", "4");
    run.Set("Net", "IdleSilent", "10");
    run.WriteIni();
    ASSERT_TRUE(Start());
    const std::string idle = e2e::Unique("pia"), silent = e2e::Unique("pis");
    e2e::SPrompt a({"--account", idle, "--password", "pw", "--version", "1.0", "--keepalive", "500"},
                   run.Port());
    e2e::SPrompt b({"--account", silent, "--password", "pw", "--version", "1.0", "--keepalive", "0"},
                   run.Port());
    ASSERT_TRUE(a.Started() && b.Started());
    for (e2e::SPrompt* p : {&a, &b}) {
        ASSERT_TRUE(p->Send("login"));
        ASSERT_TRUE(p->Send("create " + std::string(p == &a ? idle : silent) + " 0 1"));
        ASSERT_TRUE(p->WaitFor("the world sent everything about you", e2e::kWaitMs)) << p->Output();
    }
    // The silent one goes once it has been online and silent long enough, with the reason.
    EXPECT_TRUE(b.WaitFor("kicked: reason 1, idle", e2e::kWaitMs)) << b.Output();
    EXPECT_TRUE(b.WaitFor("connection closed", e2e::kWaitMs)) << b.Output();
    EXPECT_TRUE(run.WaitForText("svrrunnig.log", silent + " Kick reason:1 idle"));
    // The idle one, online and idle longer than the silent one, still answers.
    ASSERT_TRUE(a.Send("where"));
    EXPECT_TRUE(a.WaitFor("you stand at", e2e::kWaitMs)) << a.Output();
    EXPECT_EQ(a.Output().find("kicked"), std::string::npos) << a.Output();
    EXPECT_EQ(zortest::ReadFile(run.Path("svrrunnig.log")).find(idle + " Kick reason:1"), std::string::npos);
    EXPECT_EQ(a.Close(e2e::kWaitMs), 0);
}

}  // namespace
