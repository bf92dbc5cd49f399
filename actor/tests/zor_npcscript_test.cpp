// Scripts drive actors, their statuses, the actor set, the status module and the world
// statistics through the bound classes of the world package.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "script/zor_scriptbind.h"
#include "social/zor_chatproto.h"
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

// The actor calls a script makes in the script's own forms: numbers for positions, the
// optional arguments defaulted, the actor's views and its lines, flags and drops.
TEST_F(NpcScriptTest, ScriptFormsOfActorCallsReachTheActor) {
    ASSERT_TRUE(Run(R"(
        W = NpcSet:CreateNpcAtPos(Boss, 11, 3, 1300, 1000, 0)
        Boss:SetCamp(1) W:SetCamp(2)
        Boss:AddStatusTo(W, 15)
        W:SetBornUnixTimeStamp(SUnixTimeStamp() - 40)
        W:SetMinistunLine(7)
        W:SetNoDmgApply(1)
        W:SetDropRateID(4)
        W:SetStrengthUpLimit(1, 50)
        W:SetStrengthAutoRecover(1)
        W:SetStrength(0)
        W:ModStrength(30)
        W:ModStrength(-12)
        W:SetStrengthRecoVal(3)
        W:ChgDefWeaponRes()
        W:ResetDropHit(7, 1, 2, 4, 5, 1, 9, 0, 10000)
    )"));
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"Boss:DistanceSquareTo(W)", "90000"},
        {"Boss:DistanceSquareTo(nil)", "9.2233720368548e+18"},
        {"tostring(W:GetRltPlayer())", "nil"},
        {"tostring(W:GetMap() == Boss:GetMap())", "true"},
        {"W:GetMapRuntimeId()", std::to_string(m_Map->GetRuntimeId())},
        {"W:GetBornedTime() >= 40 and W:GetBornedTime() <= 41", "true"},  // the second may turn
        {"W:GetMinistunLine()", "7"},
        {"W:GetNoDmgApply()", "1"},
        {"W:IsHaveStatus(15) .. W:IsHaveStatus(1) .. Boss:IsHaveStatus(15)", "100"},
        {"W:GetStrength()", "18"},
        {"W:GetFigure(2)", "1"},
        {"W:GetCurTalentP(1)", "0"},
        {"W:JudgeActionState(2) .. W:JudgeActionState(3) .. W:JudgeActionState(9)", "000"},
        {"W:GetBaseEnvSpeedZ()", "0"},
        {"tostring(Boss:SearchNearestNpc(31, 500) == W)", "true"},
        {"tostring(Boss:SearchNearestNpc(31, 200))", "nil"},
        {"Boss:ChkPos(1, 1)", "0"},
        {"W:IsForthObstruct()", "0"},
    };
    for (const auto& [expr, want] : cases) EXPECT_EQ(Eval(expr), want) << expr;
    SNpc* w = m_Set->FindNpcByID(uint32_t(std::stoul(Eval("W:GetID()"))));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Eval("W:GetPhyMinistunLine() .. ',' .. W:GetMagMinistunLine()"),
              std::to_string(w->GetMinistunLine(1)) + "," + std::to_string(w->GetMinistunLine(2)));
    EXPECT_EQ(w->GetDropId(), 4u);
    EXPECT_EQ(w->GetSvrComFlag() & kNpcSvrFlagStrengthRecover, kNpcSvrFlagStrengthRecover);
    EXPECT_EQ(w->GetStrengthRecovery(), 3);

    // Teleports: to numbers, onto another actor, a swap and a guard's place in front of W.
    ASSERT_TRUE(Run("Moved = Boss:TransTo(1100, 1200, 0)"));
    EXPECT_EQ(Eval("Moved .. ':' .. Boss:GetPosX() .. ',' .. Boss:GetPosY()"), "1:1100,1200");
    ASSERT_TRUE(Run("Boss:SwitchPos(W)"));
    EXPECT_EQ(Eval("Boss:GetPosX() .. ',' .. W:GetPosX() .. ',' .. W:GetPosY()"), "1300,1100,1200");
    ASSERT_TRUE(Run("W:GuardTrans(Boss, 100, 0, 0, 0, 0)"));
    const int32_t dir = int32_t(m_Boss->GetDir());
    EXPECT_EQ(w->GetPosX(), 1300 + int32_t((100 * int64_t(g_MathUtility.AngleCos(dir))) >> 16));
    EXPECT_EQ(w->GetPosY(), 1000 + int32_t((100 * int64_t(g_MathUtility.AngleSin(dir))) >> 16));
    EXPECT_EQ(w->GetDir(), m_Boss->GetDir());

    // Life through the combat change: kind 1 by value, kind 2 by percent, others nothing.
    const int32_t life = w->GetLife();
    ASSERT_TRUE(Run("W:ComModLife(1, -10) W:ComModLife(3, -10)"));
    EXPECT_EQ(w->GetLife(), life - 10);

    // Wrong kinds and counts get the package's error, not a call.
    EXPECT_FALSE(Run("W:TransTo(1, 2)"));
    EXPECT_FALSE(Run("W:IsHaveStatus('x', 1)"));
}

// A body among the actors: its own player, the NPC talk it hears, the game master's view of
// one of its attributes and the set's placement beside another actor.
TEST_F(NpcScriptTest, ABodysPlayerHearsTalkAndAttributeViews) {
    TestPlayer& me = AddPlayer(m_Map, {1100, 1000, 0});
    SScriptSetGlobalObj(SGetScriptEnv()->GetState(), "Me", me.body, "SNpc");
    EXPECT_EQ(Eval("Me:GetRltPlayer() == Me:GetPlayer()"), "true");
    me.connection.sent.clear();
    ASSERT_TRUE(Run("Boss:TalkToPlayer(Me:GetPlayer(), 7)"));
    std::string talk = {char(chatproto::kFamily), char(chatproto::kPackNpcTalkId)};
    for (uint32_t v : {m_Boss->GetId(), 7u})
        for (int b = 0; b < 4; ++b) talk.push_back(char(v >> (8 * b)));
    EXPECT_EQ(me.connection.sent, std::vector<std::string>{talk});
    me.connection.sent.clear();
    ASSERT_TRUE(Run("NpcSet:GMOutputNpcAttr(Me, 0) NpcSet:GMOutputNpcAttr(Me, 59) NpcSet:GMOutputNpcAttr(Boss, 0)"));
    ASSERT_EQ(me.connection.sent.size(), 1u);
    EXPECT_NE(me.connection.sent[0].find("run speed:\n\t\tBase:"), std::string::npos);
    // The test map has no ground to stand on: the last of the four places, 512 above.
    ASSERT_TRUE(Run("A = NpcSet:CreateNpcAroundNpc(Boss, 11, 3, 400)"));
    EXPECT_EQ(Eval("A:GetPosX() .. ',' .. A:GetPosY() .. ',' .. A:GetPosZ()"), "1000,1200,512");
}
