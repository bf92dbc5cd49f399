// Test fixture of the actor set tests: the status world (script state, status pool and
// module) with two more templates put into the copied template table before it loads,
// the math tables, the "NpcEnv" preload script and the world's actor set initialised. Actors
// placed with Spawn are the set's and are destroyed with it.
#pragma once

#include <string>
#include <vector>

#include "actor/zor_npcset.h"
#include "actor/zor_npctemplateset.h"
#include "runtime/zor_logicmath.h"
#include "zor_statusworld.h"

namespace npcsettest {

enum : uint32_t {
    kWolf = 11,    // monster of the sample table
    kSmith = 12,   // dialog character
    kGuard = 15,   // savable monster; ministun recovery 1 after 3 s; drop strategy for difficulty -1
    kSentry = 16,  // ministun recovery 2 (on unlock); physical and magical recovery 100 and 50 per mille
};

class NpcSetWorld : public statustest::StatusWorld {
protected:
    NpcSetWorld() { PutTemplates(); }

    void SetUp() override {
        StatusWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(g_MathUtility.Init(65535, 65536, 65536), 1);
        ASSERT_TRUE(zortest::WriteFile("./scripts/npc/preload.lua", "NpcEnv = {}\nDeaths = {}\n"));
        m_Set = SGetNpcSet();
        ASSERT_NE(m_Set, nullptr);
        ASSERT_TRUE(m_Set->Init());
    }
    void TearDown() override {
        if (m_Set != nullptr) m_Set->Unit();
        StatusWorld::TearDown();
    }

    // An actor of the set on map at pos (id drawn unless given); null on refusal.
    SNpc* Spawn(uint32_t templateId, SMap* map, SLogicVectorBase pos, uint32_t id = 0) {
        const int32_t index = m_Set->Create(templateId, 10, map->GetIndex(), pos, 0, id, 0, 1, nullptr, -1, 0,
                                            nullptr, "", 0, 0, -1, -1);
        return index >= 0 ? g_NpcStore.GetNpc(index) : nullptr;
    }

    SNpcSet* m_Set = nullptr;

private:
    // Rows 15 and 16: copies of the wolf row with the columns the tests change.
    static void PutTemplates() {
        const std::string path = "./settings/npc/npctemplate.txt";
        const std::string text = zortest::ReadFile(path);
        std::vector<std::string> lines;
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = text.find("\r\n", at);
            lines.push_back(text.substr(at, end - at));
            at = end == std::string::npos ? text.size() : end + 2;
        }
        ASSERT_GE(lines.size(), size_t(2 + kWolf));
        const std::vector<std::string> wolf = Split(lines[1 + kWolf]);
        auto row = [&](uint32_t id, const char* name, std::vector<std::pair<int, std::string>> cells) {
            std::vector<std::string> r = wolf;
            r[kNpcTaId] = std::to_string(id);
            r[kNpcTaName] = name;
            for (auto& [col, value] : cells) r[size_t(col)] = value;
            std::string out;
            for (size_t c = 0; c < r.size(); ++c) out += (c == 0 ? "" : "\t") + r[c];
            return out + "\r\n";
        };
        const int drop = kNpcTaDropStrategy;  // difficulty -1, strategy 0
        ASSERT_TRUE(zortest::PutIdRow(path, kGuard,
                                      row(kGuard, "Guard",
                                          {{kNpcTaCanSave, "1"},
                                           {kNpcTaMinistunRecType, "1"},
                                           {kNpcTaMinistunRecParam, "3"},
                                           {drop + kDropRollLow, "0"},
                                           {drop + kDropRollHigh, "10000"},
                                           {drop + kDropMoneyRule, "4"},
                                           {drop + kDropItemRule, "7"},
                                           {drop + kDropMoneyMin, "1"},
                                           {drop + kDropMoneyMax, "9"},
                                           {drop + kDropItemMin, "2"},
                                           {drop + kDropItemMax, "2"},
                                           {drop + kDropMoney2Rule, "5"}})));
        ASSERT_TRUE(zortest::PutIdRow(path, kSentry,
                                      row(kSentry, "Sentry",
                                          {{kNpcTaMinistunRecType, "2"},
                                           {kNpcTaPhyMinistunRecovery, "100"},
                                           {kNpcTaMagMinistunRecovery, "50"}})));
    }
    static std::vector<std::string> Split(const std::string& line) {
        std::vector<std::string> cells;
        size_t at = 0;
        while (true) {
            const size_t tab = line.find('\t', at);
            cells.push_back(line.substr(at, tab - at));
            if (tab == std::string::npos) return cells;
            at = tab + 1;
        }
    }
};

// The world with a field map (type 3, not a safe area) of 3 x 3 zones and a wolf of the set
// standing at (1000, 1000, 0) in its first zone.
class WolfWorld : public NpcSetWorld {
protected:
    void SetUp() override {
        NpcSetWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Map = AddMap(1);
        m_Map->SetMapType(3);
        m_Wolf = Spawn(kWolf, m_Map, {1000, 1000, 0});
        ASSERT_NE(m_Wolf, nullptr);
    }

    SMap* m_Map = nullptr;
    SNpc* m_Wolf = nullptr;
};

}  // namespace npcsettest
