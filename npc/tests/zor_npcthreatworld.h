// Test fixture of the threat, anger and path finder tests: the actor-set world with a map of
// 3 x 3 zones holding a few wolves (AI type 1, camp 1, so friends of each other) and an
// "NpcAi" script table whose callbacks append "<name> <args...>" lines to the Lua list Calls.
// OpenFloor puts the sample's channel map with its navigation files in the next map slot.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor/tests/zor_npcsetworld.h"
#include "nav/zor_navinit.h"
#include "npc/tests/zor_samplefloor.h"

namespace threattest {

using npcsettest::kWolf;

class NpcThreatWorld : public npcsettest::NpcSetWorld {
protected:
    void SetUp() override {
        ASSERT_EQ(SNavInit(64), 1);
        NpcSetWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Map = AddMap(1);
        // Every callback records its name and arguments; actors are written as "#<id>".
        ASSERT_TRUE(Run(R"(
            Calls = {}
            local function text(v)
                if type(v) == "userdata" then return "#" .. v:GetID() end
                return tostring(v)
            end
            NpcAi = setmetatable({}, {__index = function(t, name)
                return function(self, aiType, npc, ...)
                    local line = name
                    for i = 1, select("#", ...) do line = line .. " " .. text(select(i, ...)) end
                    Calls[#Calls + 1] = line
                end
            end})
        )"));
    }
    void TearDown() override {
        for (SNpc* npc : m_OnFloor)
            if (npc->IsValid() && npc->GetMap() == &m_Floor.Map())
                m_Floor.Map().RemoveNpc(npc->GetIndex(), npc->GetZoneIdx());
        m_Floor.Close();
        NpcSetWorld::TearDown();
        SNavUnInit();
    }

    // A wolf with an AI on the fixture's map.
    SNpc* Wolf(SLogicVectorBase pos, uint32_t aiType = 1) {
        SNpc* npc = Spawn(kWolf, m_Map, pos);
        EXPECT_NE(npc, nullptr);
        if (npc == nullptr) return nullptr;
        npc->GetAICtrl().SetAIType(aiType);
        npc->SetCamp(1);
        return npc;
    }
    // The callback lines recorded since the last call, and forgetting them.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> out;
        const int n = std::stoi(Eval("#Calls"));
        for (int i = 1; i <= n; ++i) out.push_back(Eval("Calls[" + std::to_string(i) + "]"));
        Run("Calls = {}");
        return out;
    }
    static std::string Id(const SNpc* npc) { return "#" + std::to_string(npc->GetId()); }

    void OpenFloor() { m_Floor.Open(m_Core); }
    // A wolf standing on the sample floor.
    SNpc* FloorWolf(SLogicVectorBase pos) {
        SNpc* npc = Wolf({100, 100, 0});
        if (npc == nullptr) return nullptr;
        m_Map->RemoveNpc(npc->GetIndex(), npc->GetZoneIdx());
        Place(npc, &m_Floor.Map(), pos);
        m_OnFloor.push_back(npc);
        return npc;
    }

    SMap* m_Map = nullptr;
    npctest::SSampleFloor m_Floor;
    std::vector<SNpc*> m_OnFloor;
};

}  // namespace threattest
