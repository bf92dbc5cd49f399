// Player votes, played by the test client over loopback on the sample's channel map, whose
// director in the server's copy watches its players (an AI script of its own that tells the
// watched player each event it hears): A's kick vote against B, who set monitor bit 16, is
// answered "AddVote" and the director hears event 16; A's second vote, against C, is refused with
// society code 1; D's vote against C, who watches nothing, counts but raises no event.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;

constexpr const char* kTestGate = R"(
function C2SGate.E2EVoteWho(player)
    SCallClient(player, "E2EVoteWho", player:GetID(), SGetCurWorldId())
end

function C2SGate.E2EWatchVotes(player)
    player:SetMonitorMaskHelper(0, 0, 0, 0, 1)
end

function C2SGate.E2EVote(player, target)
    player:GetVote():RspVote(0, target)
end

function C2SGate.E2EVotes(player)
    SCallClient(player, "E2EVotes", player:GetVote():GetVotedCnt(0))
end
)";

// The director's AI: every monitored event goes to the player it is about.
constexpr const char* kDirectorAi = R"(
NpcAiTypes[2] = {
    OnPlyMonDataChg = function(npc, player, event)
        SCallClient(player, "E2EMonChg", event)
    end,
}
)";

constexpr const char* kDirector = "12";  // the smith's template, given AI type 2 in the copy

class VoteE2E : public e2e::SBotTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.AddGate(kTestGate));
        ASSERT_TRUE(zortest::WriteFile(run.Path("scripts/npc/ai/2.lua"), kDirectorAi));
        // Map 1's director.
        ASSERT_TRUE(SetCell(run.Path("settings/map/maptemplate.txt"), "map_instance_director_npc_id", "1",
                            kDirector));
        ASSERT_TRUE(SetCell(run.Path("settings/npc/npctemplate.txt"), "npcta_aitype", "12", "2"));
    }
    static std::vector<std::string> Split(const std::string& text, const std::string& sep) {
        std::vector<std::string> parts;
        size_t from = 0;
        for (size_t at; (at = text.find(sep, from)) != std::string::npos; from = at + sep.size())
            parts.push_back(text.substr(from, at - from));
        parts.push_back(text.substr(from));
        return parts;
    }
    static std::string Join(const std::vector<std::string>& parts, const std::string& sep) {
        std::string text;
        for (size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : sep) + parts[i];
        return text;
    }
    // Sets the cell of a named column in the row of the id.
    static bool SetCell(const std::string& path, const std::string& name, const std::string& id,
                        const std::string& value) {
        std::vector<std::string> lines = Split(zortest::ReadFile(path), "\r\n");
        const std::vector<std::string> header = Split(lines[0], "\t");
        const auto column = std::find(header.begin(), header.end(), name);
        if (column == header.end()) return false;
        for (std::string& line : lines) {
            std::vector<std::string> cells = Split(line, "\t");
            if (cells.size() != header.size() || cells[0] != id) continue;
            cells[size_t(column - header.begin())] = value;
            line = Join(cells, "\t");
            return zortest::WriteFile(path, Join(lines, "\r\n"));
        }
        return false;
    }
    struct SWho {
        uint32_t id = 0, world = 0;
    };
    static SWho Who(e2e::SPlayers& players, bot::SBot& b) {
        const auto v = players.Ask(b, "E2EVoteWho");
        return v && v->size() == 2 ? SWho{uint32_t((*v)[0]), uint32_t((*v)[1])} : SWho{};
    }
    static int Votes(e2e::SPlayers& players, bot::SBot& b) {
        const auto v = players.Ask(b, "E2EVotes");
        return v && !v->empty() ? int((*v)[0]) : -1;
    }
    static bot::SBot* Enter(e2e::SPlayers& players, const std::string& tag) {
        return players.Enter(e2e::Unique("v" + tag), e2e::Unique("vr" + tag));
    }
};

TEST_F(VoteE2E, AVoteReachesTheWatchingDirectorAndASecondIsRefused) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 8);
    bot::SBot* a = Enter(players, "a");
    bot::SBot* b = Enter(players, "b");
    bot::SBot* c = Enter(players, "c");
    bot::SBot* d = Enter(players, "d");
    ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr && d != nullptr);
    const SWho wa = Who(players, *a), wb = Who(players, *b), wc = Who(players, *c), wd = Who(players, *d);
    ASSERT_EQ(wa.world, wb.world) << "A and B play the same channel";
    ASSERT_EQ(wd.world, wc.world) << "C and D play the same channel";
    ASSERT_EQ(wa.world, wc.world);
    ASSERT_TRUE(players.Run(*b, "call E2EWatchVotes")) << b->Error();
    ASSERT_EQ(Votes(players, *b), 0) << "B watches its votes before A votes";

    ASSERT_TRUE(players.Run(*a, "call E2EVote " + std::to_string(wb.id))) << a->Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*a, "AddVote").empty(); }));
    EXPECT_EQ(CallsOf(*a, "AddVote")[0].values, (std::vector<double>{0, double(wb.id)}));
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*b, "E2EMonChg").empty(); })) << "the director heard it";
    EXPECT_EQ(CallsOf(*b, "E2EMonChg")[0].values, std::vector<double>{16});
    EXPECT_EQ(Votes(players, *b), 1);

    ASSERT_TRUE(players.Run(*a, "call E2EVote " + std::to_string(wc.id))) << a->Error();
    ASSERT_TRUE(players.Until([&] { return !e2e::SocietyCodes(*a).empty(); }));
    EXPECT_EQ(e2e::SocietyCodes(*a), std::vector<int>{1});
    EXPECT_EQ(CallsOf(*a, "AddVote").size(), 1u);

    ASSERT_TRUE(players.Run(*d, "call E2EVote " + std::to_string(wc.id))) << d->Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*d, "AddVote").empty(); }));
    EXPECT_EQ(Votes(players, *c), 1) << "counted without the monitor bit";
    EXPECT_TRUE(CallsOf(*c, "E2EMonChg").empty()) << "and no event";
    for (bot::SBot* bot : {a, b, c, d}) ASSERT_TRUE(players.Quit(*bot)) << bot->Error();
}

}  // namespace
