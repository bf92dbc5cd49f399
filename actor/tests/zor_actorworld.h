// Test fixture of the actor tests: a private copy of the sample settings with a pak
// manager over it, the whole table catalogue built, a world core on the calling thread
// reading those tables, the integer math tables, and the actor pool for a few players.
// Helpers make actors, a 3 x 3 zone map and players with recording connections. Everything
// made is released with the fixture.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "config/zor_pakfile.h"
#include "config/zor_pakfilemgr.h"
#include "map/zor_map.h"
#include "player/zor_player.h"
#include "runtime/zor_logicmath.h"
#include "server/tests/zor_coretest.h"
#include "tests/support/zor_cfgtestutil.h"
#include "server/zor_corecfglist.h"
#include "server/zor_servertables.h"
#include "skill/zor_missle.h"
#include "tests/support/zor_sampletree.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testcore.h"
#include "tests/support/zor_testfile.h"

namespace actortest {

class ActorWorld : public ::testing::Test {
protected:
    static constexpr int32_t kPlayers = 16;

    void SetUp() override {
        ASSERT_TRUE(m_Dir.OpenPaks());
        ASSERT_EQ(SInitGlobalCfg(), 1);
        ASSERT_EQ(m_Core.GetCfgList()->Init(), 1);
        m_On = std::make_unique<zortest::SOnCore>(&m_Core);
        ASSERT_TRUE(g_NpcStore.Init(kPlayers));
        ASSERT_TRUE(g_ZoneStore.Init(kPlayers));
        ASSERT_TRUE(SCreateMisslePool(kPlayers));
        g_Players.slots.assign(kPlayers, nullptr);
        ASSERT_EQ(g_MathUtility.Init(65535, 65536, 65536), 1);  // the angles of actions and moves
    }
    void TearDown() override {
        for (int32_t i : m_Npcs) Release(i);
        m_Players.clear();
        g_Players.slots.clear();
        g_Maps.slots.clear();
        m_Maps.clear();
        g_ZoneStore.Unit();
        SReleaseMisslePool();
        g_NpcStore.Unit();
        m_On.reset();
        m_Core.GetCfgList()->Unit();
        SUnitGlobalCfg();
        m_Dir.ClosePaks();
    }

    // A live actor of a template, or null.
    SNpc* Make(uint32_t templateId, int32_t level = 10, int32_t difficulty = -1) {
        const bool body = templateId >= 1 && templateId <= 10;
        uint32_t id = 0;
        const int32_t index = g_NpcStore.Require(body, id);
        if (index < 0) return nullptr;
        SNpc* npc = g_NpcStore.GetNpc(index);
        if (!npc->Init(index, id, templateId, level, difficulty, 0, 0)) {
            npc->Unit();
            g_NpcStore.Abandon(body, index);
            return nullptr;
        }
        m_Npcs.push_back(index);
        return npc;
    }
    void Release(int32_t index) {
        SNpc* npc = g_NpcStore.GetNpc(index);
        if (npc == nullptr || !npc->IsValid()) return;
        const bool body = npc->IsPlayerBody();
        if (SMap* map = npc->GetMap()) map->RemoveNpc(index, npc->GetZoneIdx());
        npc->Unit();
        g_NpcStore.Abandon(body, index);
    }

    // Gives the sample's map template row of templateId these cells: a column the table has is
    // set in that row, a further one is added (the other rows read 0 there). Called before SetUp
    // loads the tables.
    static void AddTemplateCells(uint32_t templateId,
                                 const std::vector<std::pair<std::string, std::string>>& cells) {
        const std::string path = "./settings/map/maptemplate.txt";
        std::string text = zortest::ReadFile(path), out;
        const std::string header = text.substr(0, text.find("\r\n"));
        std::vector<std::pair<std::string, std::string>> added;
        for (const auto& cell : cells) {
            const bool has = ("\t" + header + "\t").find("\t" + cell.first + "\t") != std::string::npos;
            if (!has) {
                added.push_back(cell);
                continue;
            }
            ASSERT_TRUE(zortest::SetTabCells(path, std::to_string(templateId), {cell})) << cell.first;
            text = zortest::ReadFile(path);
        }
        uint32_t line = 0;
        for (size_t at = 0; at < text.size(); ++line) {
            const size_t end = text.find("\r\n", at);
            out += text.substr(at, end - at);
            for (const auto& [column, value] : added)
                out += "\t" + (line == 0 ? column : line == templateId + 1 ? value : "0");
            out += "\r\n";
            at = end == std::string::npos ? text.size() : end + 2;
        }
        ASSERT_TRUE(zortest::WriteFile(path, out));
    }
    // A map of 3 x 3 zones in slot 0 (or more maps in further slots).
    SMap* AddMap(uint32_t templateId, int32_t width = 3, int32_t height = 3, int32_t instanceLv = -1) {
        const int32_t index = int32_t(m_Maps.size());
        m_Maps.push_back(std::make_unique<SMap>());
        EXPECT_EQ(
            m_Maps.back()->InitArea(index, templateId, width * kZoneEdge, height * kZoneEdge, instanceLv, 0),
            1);
        g_Maps.slots.push_back(m_Maps.back().get());
        return m_Maps.back().get();
    }
    // Steps the actors' action machines until a death begun now has run to its end.
    static void FinishDeaths(std::initializer_list<SNpc*> npcs) {
        for (int i = 0; i < kDeathSteps; ++i)
            for (SNpc* npc : npcs) npc->GetAction().Active(50);
    }
    static constexpr int kDeathSteps = 20;
    static void Place(SNpc* npc, SMap* map, SLogicVectorBase pos) {
        int32_t zone = -1;
        npc->SetPos(pos);
        ASSERT_TRUE(map->MapCoordToZoneIdx(pos, zone));
        ASSERT_EQ(map->AddNpc(npc->GetIndex(), zone), 1);
        npc->SetMapZone(map->GetIndex(), zone);
    }

    struct TestPlayer {
        coretest::SConnectionDouble connection;
        std::unique_ptr<SPlayer> player;
        SNpc* body = nullptr;
    };
    // A player with a body standing at pos on the map; with batching, its messages gather in
    // its batch as a world player's do.
    TestPlayer& AddPlayer(SMap* map, SLogicVectorBase pos, int32_t batching = 0) {
        TestPlayer& p = NewPlayer(batching);
        Place(p.body, map, pos);
        map->AddPlayer(p.player->GetIndex(), p.body->GetZoneIdx());
        return p;
    }
    // A player with a body on no map.
    TestPlayer& NewPlayer(int32_t batching = 0) {
        const int32_t index = int32_t(m_Players.size());
        m_Players.push_back(std::make_unique<TestPlayer>());
        TestPlayer& p = *m_Players.back();
        p.player = std::make_unique<SPlayer>(index, &p.connection, "p", batching);
        g_Players.slots[size_t(index)] = p.player.get();  // Init reads the player through its slot
        p.player->Init(uint32_t(index) + 1, "uuid", nullptr);
        p.body = Make(1);
        p.body->SetOwnPlayerIdx(index);
        p.player->SetNpcIndex(p.body->GetIndex());
        return p;
    }

    zortest::SSampleTree m_Dir{{"settings"}, zortest::SSampleTree::kLater};
    zortest::STestWorldCore m_Core;
    std::unique_ptr<zortest::SOnCore> m_On;
    std::vector<int32_t> m_Npcs;
    std::vector<std::unique_ptr<SMap>> m_Maps;
    std::vector<std::unique_ptr<TestPlayer>> m_Players;
};

inline std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(char(uint8_t(v)));
    return s;
}

}  // namespace actortest
