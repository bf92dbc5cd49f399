// Test fixture of the AI operation tests: the skill list world (a player body standing on a
// map) with a wolf of AI type 1 standing 200 east of it, facing east, and an "NpcAi" table that
// writes what the AI tells it into the Lua string Told: "end op success result;" for
// "OnAtomOpEnd", "chain id result;" for "OnActChainEnd", "stsc index increase;" for "OnStscNoti"
// and "def id a b c;" for each "ExeDefFunc", which then runs Defs[id] (an error when missing).
#pragma once

#include <string>

#include "npc/zor_npcai.h"
#include "skill/tests/zor_skilllistworld.h"

namespace npcaitest {

constexpr uint32_t kWolf = 11;
constexpr uint32_t kAIType = 1;

class NpcAIOpWorld : public skilltest::SkillListWorld {
protected:
    void SetUp() override {
        SkillListWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Wolf = MakeWolf({300, 100, 0});
        ASSERT_NE(m_Wolf, nullptr);
        ASSERT_TRUE(Run(
            "Told = ''\n"
            "Defs = {}\n"
            "local function tell(s) Told = Told .. s .. ';' end\n"
            "NpcAi = {\n"
            "  OnAtomOpEnd = function(self, t, npc, op, suc, res) tell('end ' .. op .. ' ' .. suc .. ' ' .. "
            "res) end,\n"
            "  OnActChainEnd = function(self, t, npc, id, res) tell('chain ' .. id .. ' ' .. res) end,\n"
            "  OnStscNoti = function(self, t, npc, i, inc) tell('stsc ' .. i .. ' ' .. inc) end,\n"
            "  ExeDefFunc = function(self, t, npc, id, a, b, c)\n"
            "    tell('def ' .. id .. ' ' .. tostring(a) .. ' ' .. tostring(b) .. ' ' .. tostring(c))\n"
            "    Defs[id](npc, a, b, c)\n"
            "  end,\n"
            "}\n"));
    }

    // A wolf of the AI type standing at pos and facing east, or null.
    SNpc* MakeWolf(SLogicVectorBase pos) {
        SNpc* wolf = Make(kWolf);
        if (wolf == nullptr) return nullptr;
        Place(wolf, m_Map, pos);
        wolf->SetCamp(1);
        wolf->Turn(0, 0, 1, 1);
        wolf->GetAICtrl().SetAIType(kAIType);
        return wolf;
    }
    SNpcAI& AI() { return m_Wolf->GetAICtrl(); }
    // What the scripts were told since the last call.
    std::string Told() {
        const std::string told = Eval("Told");
        Run("Told = ''");
        return told;
    }

    SNpc* m_Wolf = nullptr;
};

}  // namespace npcaitest
