// Test fixture of the AI core tests: the status world (a script state with the world API) on
// Greenvale, whose spawn table holds the group "wolves", with a wolf thinking with AI type 1 and
// a player near it. The "NpcAi" table records each callback in Calls as "name:arg,arg" (actors
// as #id); Calls() returns and forgets them.
#pragma once

#include <string>
#include <vector>

#include "actor/tests/zor_statusworld.h"
#include "script/zor_scriptbind.h"

namespace aitest {

constexpr uint32_t kWolf = 11;
constexpr uint32_t kGreenvale = 1;
constexpr uint32_t kHollowKeep = 2;  // an instance in play

// Every callback of the "NpcAi" table, recorded.
inline const char* const kRecorder = R"(
Calls = {}
local function show(v)
    if type(v) == 'userdata' then
        local ok, id = pcall(function() return v:GetID() end)
        return ok and ('#' .. tostring(id)) or 'obj'
    end
    return tostring(v)
end
local function record(name)
    return function(self, aitype, npc, ...)
        local out = {}
        for i = 1, select('#', ...) do out[i] = show(select(i, ...)) end
        Calls[#Calls + 1] = name .. ':' .. table.concat(out, ',')
    end
end
NpcAi = {}
for _, name in ipairs({'OnTimeTrigger', 'OnRecvInterAct', 'OnStrengthEmpty', 'OnStrengthFull',
        'OnReachPathPt', 'OnNpcEnterTrap', 'OnNpcLeaveTrap', 'OnPlayerEnterTrap', 'OnPlayerLeaveTrap',
        'OnRecvThreat', 'OnSkillDmgTrig', 'OnHurtEnd', 'OnStscNoti', 'OnActChainEnd', 'OnMapTimerTrig',
        'OnMinistunHurt', 'OnDialgued', 'OnDlgCancel', 'OnBeUsedSkill', 'OnLanded', 'OnPlyMonDataChg',
        'OnOwnerRecvDamage', 'OnReciveDamage', 'OnPlyReqLv', 'OnPlayerEnter', 'OnPlayerLeave', 'OnDeath',
        'OnSpawnComplete', 'OnMapOpen', 'OnMapClose', 'OnMapMovieStoped', 'OnAngerFull', 'OnAngerEmpty',
        'OnAtomOpEnd', 'OnRevive', 'ExeDefFunc'}) do
    NpcAi[name] = record(name)
end
)";

class NpcAICoreWorld : public statustest::StatusWorld {
protected:
    void SetUp() override {
        StatusWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Map = AddMap(kGreenvale);
        m_Wolf = MakeWolf(m_Map, {3000, 3000, 0});
        ASSERT_NE(m_Wolf, nullptr);
        m_Me = &AddPlayer(m_Map, {3100, 3000, 0});
        ASSERT_TRUE(Run(kRecorder));
    }

    // A wolf thinking with AI type 1 at pos.
    SNpc* MakeWolf(SMap* map, SLogicVectorBase pos, const char* group = "") {
        SNpc* npc = Make(kWolf);
        if (npc == nullptr) return nullptr;
        npc->SetSpawnGroup(group);
        Place(npc, map, pos);
        npc->GetAICtrl().SetAIType(1);
        return npc;
    }
    static SNpcAI& AI(SNpc* npc) { return npc->GetAICtrl(); }
    // The callbacks recorded since the last call.
    std::vector<std::string> Calls() {
        std::vector<std::string> out;
        const std::string all = Eval("table.concat(Calls, '|')");
        Run("Calls = {}");
        for (size_t at = 0; !all.empty() && at <= all.size();) {
            size_t end = all.find('|', at);
            if (end == std::string::npos) end = all.size();
            out.push_back(all.substr(at, end - at));
            at = end + 1;
        }
        return out;
    }
    static std::string Id(const SNpc* npc) { return "#" + std::to_string(npc->GetId()); }
    // Runs the 20 Hz step n times; the ticks (1-based from the first call) after which a
    // callback was recorded.
    std::vector<int> TicksWithCalls(SNpcAI& ai, int n) {
        std::vector<int> ticks;
        Calls();
        for (int t = 1; t <= n; ++t) {
            ai.Active20FPS();
            if (!Calls().empty()) ticks.push_back(t);
        }
        return ticks;
    }

    SMap* m_Map = nullptr;
    SNpc* m_Wolf = nullptr;
    TestPlayer* m_Me = nullptr;
};

}  // namespace aitest
