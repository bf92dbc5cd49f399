<<<<<<< HEAD
// Test fixture of the AI tests: the skill list world (sample skills, a skill pool, a player)
// with the sample's channel map opened over its navigation, a wolf standing on it and the
// player's body moved onto it. The copied revive table of the map gains a sixth point and the
// path table holds one back-and-forth path over the four points. Everything is released with
// the fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nav/zor_navinit.h"
#include "npc/tests/zor_samplefloor.h"
#include "npc/zor_npcai.h"
#include "skill/tests/zor_skilllistworld.h"

namespace npctest {

class NpcAIWorld : public skilltest::SkillListWorld {
protected:
    static constexpr uint32_t kWolf = 11;
    static constexpr uint32_t kPathId = 1;
    // The path's points in order, as revive rows of the map: row 6 is the one added.
    static constexpr int kPathRevive[4] = {1, 2, 6, 3};
    static constexpr SLogicVectorBase kWolfPos{6000, 6000, 0};

    NpcAIWorld() {
        const std::string revive = "settings/map/revive/1.txt";
        zortest::WriteFile(revive, zortest::ReadFile(revive) + "6\t9000\t9000\t0\t0\t0\t0\tpost\r\n");
        std::string head =
            "path_id\tpath_map_id\tpath_end_type\tpath_pointop_type\tpath_pointop_param0\t"
            "path_pointop_param1\tpath_point_num";
        std::string types = "1\t1\t1\t1\t1\t1\t1";
        std::string row = "1\t1\t1\t0\t0\t0\t4";
        for (int k = 0; k < 20; ++k) {
            const std::string n = std::to_string(k);
            head += "\tpath_pointid_" + n + "\tpath_pointop_" + n + "\tpath_point" + n + "_param0";
            types += "\t1\t1\t1";
            row += "\t" + std::to_string(k < 4 ? kPathRevive[k] : 0) + "\t0\t0";
        }
        zortest::WriteFile("settings/map/pathset.txt", head + "\r\n" + types + "\r\n" + row + "\r\n");
    }
    void SetUp() override {
        ASSERT_EQ(SNavInit(64), 1);
        SkillListWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Floor.Open(m_Core);
        if (HasFatalFailure()) return;
        m_Map->RemovePlayer(Player().GetIndex(), Body().GetZoneIdx());
        m_Map->RemoveNpc(Body().GetIndex(), Body().GetZoneIdx());
        Place(&Body(), Floor(), {6300, 6400, 0});
        Floor()->AddPlayer(Player().GetIndex(), Body().GetZoneIdx());
        m_Wolf = Make(kWolf);
        ASSERT_NE(m_Wolf, nullptr);
        Place(m_Wolf, Floor(), kWolfPos);
        m_Wolf->SetSpawnPos(kWolfPos);
        AI().SetAIType(1);
    }
    void TearDown() override {
        for (TestPlayer* p : m_Floored) Floor()->RemovePlayer(p->player->GetIndex(), p->body->GetZoneIdx());
        if (Body().GetMap() == Floor()) Floor()->RemovePlayer(Player().GetIndex(), Body().GetZoneIdx());
        for (int32_t i : m_Npcs)
            if (SNpc* npc = SLiveNpc(i); npc != nullptr && npc->GetMap() == Floor())
                Floor()->RemoveNpc(i, npc->GetZoneIdx());
        m_Floor.Close();
        SkillListWorld::TearDown();
        SNavUnInit();
    }

    SMap* Floor() { return &m_Floor.Map(); }
    SNpcAI& AI() { return m_Wolf->GetAICtrl(); }
    // Another player whose body stands on the floor at pos, in the first player's camp.
    SNpc* AddFloorPlayer(SLogicVectorBase pos) {
        TestPlayer& p = AddPlayer(Floor(), pos);
        p.body->SetCamp(Body().GetCamp());
        m_Floored.push_back(&p);
        return p.body;
    }
    // Another wolf on the floor.
    SNpc* AddWolf(SLogicVectorBase pos) {
        SNpc* npc = Make(kWolf);
        if (npc != nullptr) Place(npc, Floor(), pos);
        return npc;
    }
    static void Steps(SNpc* npc, int n) {
        for (int i = 0; i < n; ++i) npc->GetAction().Active(50);
    }

    SNpc* m_Wolf = nullptr;
    SSampleFloor m_Floor;
    std::vector<TestPlayer*> m_Floored;
};

}  // namespace npctest
=======
// Test fixture of the AI tests: the status world (a script state with the world API) on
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

class NpcAIWorld : public statustest::StatusWorld {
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
>>>>>>> s5core
