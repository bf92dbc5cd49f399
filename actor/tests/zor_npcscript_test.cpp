// Scripts drive actors, their statuses, the actor set, the status module and the world
// statistics through the bound classes of the world package.
#include <gtest/gtest.h>

#include "actor/zor_npc.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "script/zor_scriptbind.h"
#include "zor_npcsetworld.h"

namespace {

using namespace npcsettest;

class NpcScriptTest : public NpcSetWorld {
protected:
    void SetUp() override {
        NpcSetWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Stat = SGetWorldStatistic();
        ASSERT_NE(m_Stat, nullptr);
        ASSERT_TRUE(m_Stat->Init());
        m_Map = AddMap(1);
        m_Map->SetMapType(3);
        m_Boss = Spawn(kWolf, m_Map, {1000, 1000, 0});
        ASSERT_NE(m_Boss, nullptr);
        SScriptSetGlobalObj(SGetScriptEnv()->GetState(), "Boss", m_Boss, "SNpc");
    }
    void TearDown() override {
        if (m_Stat != nullptr) m_Stat->Unit();
        NpcSetWorld::TearDown();
    }

    SWorldStatisticMgr* m_Stat = nullptr;
    SMap* m_Map = nullptr;
    SNpc* m_Boss = nullptr;
};

TEST_F(NpcScriptTest, ScriptsDriveActorsStatusesAndTheWorldModules) {
    ASSERT_TRUE(Run(R"(
        -- The actor set places an actor beside the boss and finds it by id.
        W = NpcSet:CreateNpcAtPos(Boss, 11, 3, 1200, 1000, 0)
        Found = NpcSet:FindNpcByID(W:GetID()) == W
        -- A managed follower: its id is the first above 3000.
        F = Boss:SummonFollower(11, 5, 100, 0, 0, 0, 1, 30)
        Follower = Boss:FindFollower(3001) == F and F:GetOwner() == Boss and F:IsCreature() == 1
        Boss:RestartFollower()
        Walk = Boss:NextFollower() == F and Boss:NextFollower() == nil
        -- Camps make the new actor hostile; the boss gives it a status.
        Boss:SetCamp(1) W:SetCamp(2)
        Added = Boss:AddStatusTo(W, 15)
        S = W:GetStatusList():FindStatusByTpltID(15)
        Status = S:GetTempID() .. "," .. tostring(S:GetLauncher() == Boss) .. "," .. tostring(S:GetTarget() == W)
        Cate = StatusMgr:IsCate(15, 0)
        -- Fight state, specials and what an actor is doing.
        W:SetFightState(1)
        Doing = W:IsFightState() .. Boss:IsCasting() .. Boss:IsReviving()
        Boss:StartSpecial(6)
        Special = Boss:IsDoSpecial(6) .. Boss:IsDoSpecial()
        Boss:EndSpecial()
        Range = Boss:IsInRange(W, 201) .. Boss:IsInRange(W, 200)
        -- The world statistics count an activity signup.
        StatMgr:ActivitySignup(3, 4)
    )"));
    EXPECT_EQ(Eval("Found"), "true");
    EXPECT_EQ(Eval("Follower"), "true");
    EXPECT_EQ(Eval("Walk"), "true");
    EXPECT_NE(Eval("Added"), "0");
    EXPECT_EQ(Eval("Status"), "15,true,true");
    EXPECT_EQ(Eval("Cate"), m_Mgr->IsCate(15, 0) ? "1" : "0");
    EXPECT_EQ(Eval("Doing"), "100");
    EXPECT_EQ(Eval("Special"), "11");
    EXPECT_EQ(Eval("Range"), "10");
    EXPECT_EQ(m_Stat->GetCounter(765362), 4);
    EXPECT_FALSE(m_Boss->IsDoSpecial(-1));
    // The set and the boss see what the script made.
    const SNpc* follower = m_Boss->FindFollower(3001);
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->GetLifeTime(), 30u);
    EXPECT_EQ(Eval("select('#', Boss:RestartFollower())"), "0") << "a function without result gives none";
    EXPECT_EQ(Eval("Boss:FindFollower(5)"), "nil");
}

}  // namespace
