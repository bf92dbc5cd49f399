// The sample tower raid, played by the test client over loopback: the gate "TowerEnter" sends a
// player into a fresh copy of layer 1 (Tower Hall, template 6), where he stands at its point
// "entry" and the map's script raises the layer: spawn group 1 (five wolves) in formation at
// "SGD1", group 2 (three stalkers) at "SGD2", nothing of group 3, whose point "SGD3" the map
// lacks, and the transfer NPC at "trans". The scripts' other calls place nothing for groups 0
// and 14, a layer past the table, a layer without a transfer NPC or a group without its lord,
// and send nobody into a layer whose entry point the map lacks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"

namespace {

// What stands on the player's map: its template, then for each actor that is no body its
// template, spawn group (0 for none) and place.
constexpr const char* kTestGate = R"(
function C2SGate.E2ETowerLook(player)
    local map = player:GetMap()
    local out = {}
    map:RestartIterNpc()
    local npc = map:IterNpc("")
    while npc ~= nil do
        if npc:GetTemplateId() > 10 then
            out[#out + 1] = npc:GetTemplateId()
            out[#out + 1] = tonumber(npc:GetSpawnGroupName()) or 0
            out[#out + 1] = npc:GetPosX()
            out[#out + 1] = npc:GetPosY()
        end
        npc = map:IterNpc("")
    end
    SCallClient(player, "E2ETowerLook", map:GetTemplateID(), unpack(out))
end

function C2SGate.E2ETowerOp(player, op, layer, group)
    local tower, body = SGetTowerRaid(), player:GetNpc()
    if op == 1 then
        tower:Spawn(body, layer, group)
    elseif op == 2 then
        tower:SpawnTranser(body, layer)
    elseif op == 3 then
        tower:SpawnSpecail(body, layer)
    else
        tower:Trans(player, layer)
    end
end
)";

constexpr int32_t kWolf = 11, kSmith = 12, kStalker = 13;
constexpr int32_t kEntryX = 2000, kEntryY = 2000;
constexpr int32_t kTransX = 2600, kTransY = 2000;
constexpr int32_t kSgd1X = 9000, kSgd1Y = 3000, kSgd2X = 9000, kSgd2Y = 9000;

struct SActorSeen {
    int32_t templateId, group, x, y;
};

class TowerE2E : public e2e::SBotTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.AddGate(kTestGate));
        // Layer 2 of the copy: Tower Hall again, entered at a point the map lacks, without a
        // transfer NPC, with a stalker as its special NPC at "SGD2" and a group whose lord (NPC
        // 99) the spawn template lacks.
        std::vector<std::string> row = {"2", "6", "nowhere", "0",          "trans", "13", "SGD2", "11",
                                        "2", "3", "6",       "towerguard", "99",    "0",  "0"};
        while (row.size() < 111) row.push_back(row.size() % 8 == 3 ? "" : "0");
        std::string line;
        for (const std::string& cell : row) line += (line.empty() ? "" : "\t") + cell;
        const std::string table = run.Path("settings/task/towerraid.txt");
        ASSERT_TRUE(zortest::WriteFile(table, zortest::ReadFile(table) + line + "\r\n"));
    }
    // The map the bot stands on and the actors on it, as the server tells them.
    static bool Look(e2e::SPlayers& players, bot::SBot& b, uint32_t& map, std::vector<SActorSeen>& actors) {
        const auto answer = players.Ask(b, "E2ETowerLook");
        if (!answer || answer->empty()) return false;
        const std::vector<double>& v = *answer;
        map = uint32_t(v[0]);
        actors.clear();
        for (size_t i = 1; i + 3 < v.size(); i += 4)
            actors.push_back({int32_t(v[i]), int32_t(v[i + 1]), int32_t(v[i + 2]), int32_t(v[i + 3])});
        return true;
    }
    static std::map<std::pair<int32_t, int32_t>, int> Count(const std::vector<SActorSeen>& actors) {
        std::map<std::pair<int32_t, int32_t>, int> n;
        for (const SActorSeen& a : actors) ++n[{a.templateId, a.group}];
        return n;
    }
    static bool Near(const SActorSeen& a, int32_t x, int32_t y, int32_t within) {
        return std::abs(a.x - x) <= within && std::abs(a.y - y) <= within;
    }
};

TEST_F(TowerE2E, EnteringLayerOneRaisesItsGroupsAndTransferNpcAroundThePlayer) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("ta"));
    ASSERT_TRUE(players.Enter(a, e2e::Unique("tr"))) << a.Error();
    uint32_t map = 0;
    std::vector<SActorSeen> actors;
    // Layers 0 and 3 are not in the table, layer 2's entry point is not on its map.
    for (const char* layer : {"0", "3", "2"})
        ASSERT_TRUE(players.Run(a, std::string("call E2ETowerOp 4 ") + layer + " 0")) << a.Error();
    ASSERT_TRUE(Look(players, a, map, actors));
    EXPECT_EQ(map, 1u) << "no layer sent the player anywhere";

    ASSERT_TRUE(players.Run(a, "call TowerEnter")) << a.Error();
    ASSERT_TRUE(players.AskWhere(
        a, [&] { return a.MapTemplate() == 6 && a.PosX() == kEntryX && a.PosY() == kEntryY; }))
        << "on " << a.MapTemplate() << " at " << a.PosX() << "," << a.PosY() << "\n"
        << zortest::ReadFile(run.Path("svrrunnig.log"));
    ASSERT_TRUE(players.Until([&] {
        return Look(players, a, map, actors) && Count(actors)[{kSmith, 0}] == 1;
    }));
    EXPECT_EQ(map, 6u);
    const std::map<std::pair<int32_t, int32_t>, int> raised = {
        {{kWolf, 1}, 5}, {{kStalker, 2}, 3}, {{kSmith, 0}, 1}};
    EXPECT_EQ(Count(actors), raised);
    int lords = 0;
    for (const SActorSeen& s : actors) {
        if (s.templateId == kSmith) {
            EXPECT_TRUE(Near(s, kTransX, kTransY, 0));
        }
        // Group 1's members stand 300 from the lord on each side, spread by up to 50.
        if (s.group == 1) {
            const bool lord = Near(s, kSgd1X, kSgd1Y, 0);
            lords += lord ? 1 : 0;
            EXPECT_TRUE(lord || Near(s, kSgd1X, kSgd1Y, 350)) << s.x << "," << s.y;
            EXPECT_FALSE(!lord && Near(s, kSgd1X, kSgd1Y, 249)) << s.x << "," << s.y;
        }
        // Group 2 takes the first two members' places exactly (range 0).
        if (s.group == 2) {
            EXPECT_TRUE(Near(s, kSgd2X, kSgd2Y, 0) || Near(s, kSgd2X + 300, kSgd2Y, 0) ||
                        Near(s, kSgd2X, kSgd2Y + 300, 0))
                << s.x << "," << s.y;
        }
    }
    EXPECT_EQ(lords, 1) << "the lord stands on the point";

    // Groups 0 and 14, a layer past the table, layer 2's missing transfer NPC and its group
    // without a lord place nothing; its special NPC stands at "SGD2".
    for (const char* op : {"1 1 0", "1 1 14", "1 3 1", "2 2 0", "1 2 1", "3 2 0"})
        ASSERT_TRUE(players.Run(a, std::string("call E2ETowerOp ") + op)) << a.Error();
    ASSERT_TRUE(players.Until([&] {
        return Look(players, a, map, actors) && Count(actors)[{kStalker, 0}] == 1;
    }));
    std::map<std::pair<int32_t, int32_t>, int> after = raised;
    after[{kStalker, 0}] = 1;
    EXPECT_EQ(Count(actors), after);
    for (const SActorSeen& s : actors)
        if (s.templateId == kStalker && s.group == 0) {
            EXPECT_TRUE(Near(s, kSgd2X, kSgd2Y, 0));
        }
    ASSERT_TRUE(players.Quit(a)) << a.Error();
}

}  // namespace
