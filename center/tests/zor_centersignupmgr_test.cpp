// The center's signup queues, driven as in the server: the worlds' script calls "CSignupMgr:ReqSup",
// "CSignupMgr:ReqQuit" and "CSignupMgr:PassiveQuit" through the center's channel, the center
// scripts' own calls of "CSignupMgr", the player going offline and the module's tick. A test
// "TaskEnv" records every callback and decides the joins.
#include "center/zor_centersignupmgr.h"

#include <string>
#include <vector>

#include "center/tests/zor_signuprig.h"
#include "login/zor_cplayer.h"
#include "player/zor_cwplayershrdata.h"
#include "social/zor_centerteammgr.h"
#include "social/zor_cteam.h"

namespace {

constexpr const char* kTaskEnv = R"(
TaskEnv = {}
Seen = {}
Keep = 1
local function Note(text) Seen[#Seen + 1] = text end
function TaskEnv.OnSignupAdd(p, q, ply)
    Note('add ' .. p .. ' ' .. ply:GetRoleName() .. ' ' .. q:GetCnt() .. ' ' .. ply:GetSignupParam(0) .. ' ' ..
         ply:GetSignuper():GetCurSignupParam(1))
    if Keep == nil then return end
    return Keep
end
function TaskEnv.OnSignupDel(p, q, ply) Note('del ' .. p .. ' ' .. ply:GetRoleName()) end
function TaskEnv.OnSignupStop(p, q) Note('stop ' .. p .. ' ' .. q:GetCnt()) end
function TaskEnv.OnSignupTick(p, q) Note('tick ' .. p) end
function Names(p)
    local q, out = CSignupMgr:FindSignup(p), ''
    if q == nil then return 'none' end
    q:BeginIt()
    local ply = q:NextIt()
    while ply ~= nil do out = out .. ply:GetRoleName() .. ';' ply = q:NextIt() end
    return out
end
)";

class CenterSignupTest : public centertest::SignupRig {
protected:
    void SetUp() override {
        // Task 2's members leaving its queue are told to their captain (flag 16).
        ASSERT_TRUE(zortest::SetTabCells("./settings/task/task.txt", "2", {{"flags", "16"}}));
        SignupRig::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Mgr().Init());
        Run(kTaskEnv);
        for (uint32_t id = 1; id <= 4; ++id)
            ASSERT_NE(Online(id, ("u" + std::to_string(id)).c_str(), 1), nullptr);
        Calls();
    }
    static SCenterSignupMgr& Mgr() { return *SGetCenterSignupMgr(); }
    static uint32_t Project(uint32_t id) {
        return SGetCenterPlayerMgr()->FindPlayer(id)->GetSignuper()->GetCurProject();
    }
};

TEST_F(CenterSignupTest, JoinsAreDecidedByOnSignupAdd) {
    Run("CSignupMgr:CreateSignup(5) CSignupMgr:CreateSignup(6)");
    const struct {
        const char* keep;  // OnSignupAdd's result
        uint32_t player, project;
        std::vector<std::string> answers;
        uint32_t projectAfter;
        const char* queue5;
    } cases[] = {
        {"1", 1, 5, {"RspSig 1 5"}, 5, "role1;"},
        {"1", 1, 6, {"RspSig 1 0"}, 5, "role1;"},    // in queue 5 already: stays there
        {"1", 1, 5, {"RspSig 1 0"}, 5, "role1;"},    // twice in the same queue: refused
        {"nil", 2, 5, {"RspSig 2 0"}, 0, "role1;"},  // no result: rejected, no signup
        {"0", 2, 5, {"RspSig 2 0"}, 0, "role1;"},
        {"1", 2, 9, {"RspSig 2 0"}, 0, "role1;"},  // no such queue
        {"7", 3, 5, {"RspSig 3 5"}, 5, "role1;role3;"},
        {"1", 99, 5, {}, 0, "role1;role3;"},  // not online: dropped
    };
    for (const auto& c : cases) {
        Run(std::string("Keep = ") + c.keep);
        FromWorld("CSignupMgr:ReqSup", c.player, c.project, 11u, 12u);
        EXPECT_EQ(Answers(), c.answers) << c.player << " " << c.project << " " << c.keep;
        if (c.player != 99) {
            EXPECT_EQ(Project(c.player), c.projectAfter) << c.player;
        }
        EXPECT_EQ(Text("Names(5)"), c.queue5);
    }
    const std::vector<std::string> seen = Seen();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], "add 5 role1 1 11 12") << "the player is in the queue with its parameters";
    EXPECT_EQ(Script("CSignupMgr:CreateSignup(5)"), 0);
    EXPECT_EQ(Text("Names(5)"), "role1;role3;") << "a second creation keeps the players";
}

TEST_F(CenterSignupTest, QuitsAnswerWithReasonAndOfflinePlayersLeave) {
    Run("CSignupMgr:CreateSignup(5)");
    for (uint32_t id = 1; id <= 3; ++id) FromWorld("CSignupMgr:ReqSup", id, 5u, 0u, 0u);
    Answers();
    Seen();
    FromWorld("CSignupMgr:ReqQuit", 1u);
    EXPECT_EQ(Answers(), (std::vector<std::string>{"RspQuit 1 1 0"}));
    EXPECT_EQ(Seen(), (std::vector<std::string>{"del 5 role1"}));
    FromWorld("CSignupMgr:ReqQuit", 1u);
    EXPECT_EQ(Answers(), (std::vector<std::string>{"RspSig 1 0"})) << "no queue: answered as a refusal";
    FromWorld("CSignupMgr:PassiveQuit", 2u);
    EXPECT_EQ(Answers(), (std::vector<std::string>{"RspQuit 2 1 0"}));
    Run("CSignupMgr:QuitSignup(CSignupMgr:FindSignup(5) and nil, 4)");  // a nil player: nothing
    SGetCenterPlayerMgr()->FindPlayer(3)->Offline(0);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"del 5 role2", "del 5 role3"}));
    EXPECT_EQ(Project(3), 0u);
    EXPECT_EQ(Text("Names(5)"), "");
}

TEST_F(CenterSignupTest, DestroyingAQueueOfThreeStopsOnceAndTakesEachOutWithReason2) {
    Run("CSignupMgr:CreateSignup(5)");
    for (uint32_t id = 1; id <= 3; ++id) FromWorld("CSignupMgr:ReqSup", id, 5u, 0u, 0u);
    Answers();
    Seen();
    Run("CSignupMgr:DestroySignup(5) CSignupMgr:DestroySignup(5)");
    EXPECT_EQ(Seen(), (std::vector<std::string>{"stop 5 3", "del 5 role1", "del 5 role2", "del 5 role3"}));
    EXPECT_EQ(Answers(), (std::vector<std::string>{"RspQuit 1 1 2", "RspQuit 2 1 2", "RspQuit 3 1 2"}));
    EXPECT_EQ(Text("Names(5)"), "none");
    for (uint32_t id = 1; id <= 3; ++id) EXPECT_EQ(Project(id), 0u);
}

// Callbacks that destroy queues or take players out while the module walks them.
TEST_F(CenterSignupTest, WalksSurviveCallbacksThatDestroyQueuesOrRemovePlayers) {
    Run("for p = 1, 4 do CSignupMgr:CreateSignup(p) end");
    for (uint32_t id = 1; id <= 4; ++id) FromWorld("CSignupMgr:ReqSup", id, id, 0u, 0u);
    Answers();
    Seen();
    // Ticking queue 1 destroys queues 1 and 2: the tick goes on with queue 3.
    Run("function TaskEnv.OnSignupTick(p, q) Seen[#Seen + 1] = 'tick ' .. p "
        "if p == 1 then CSignupMgr:DestroySignup(1) CSignupMgr:DestroySignup(2) end end");
    Mgr().TimeTrigger1FPS();
    EXPECT_EQ(Seen(), (std::vector<std::string>{"tick 1", "stop 1 1", "del 1 role1", "stop 2 1",
                                                "del 2 role2", "tick 3", "tick 4"}));
    EXPECT_EQ(Answers(), (std::vector<std::string>{"RspQuit 1 1 2", "RspQuit 2 1 2"}));

    // A removal callback that takes the player out itself and destroys its queue: one answer.
    Run("function TaskEnv.OnSignupDel(p, q, ply) Seen[#Seen + 1] = 'del ' .. p "
        "CSignupMgr:QuitSignup(ply, 9) CSignupMgr:DestroySignup(p) end");
    FromWorld("CSignupMgr:ReqQuit", 3u);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"del 3", "stop 3 1"}));
    EXPECT_EQ(Answers(), (std::vector<std::string>{"RspQuit 3 1 0"}));
    EXPECT_EQ(Text("Names(3)"), "none");

    // A script walk whose callbacks take the next player out.
    Run("CSignupMgr:CreateSignup(8)");
    Run("TaskEnv.OnSignupDel = function(p, q, ply) end");
    for (uint32_t id = 1; id <= 3; ++id) FromWorld("CSignupMgr:ReqSup", id, 8u, 0u, 0u);
    Answers();
    EXPECT_EQ(Text("Names(8)"), "role1;role2;role3;");
    Run("local q = CSignupMgr:FindSignup(8) q:BeginIt() local a = q:NextIt() "
        "CSignupMgr:QuitSignup(a, 1) local b = q:NextIt() CSignupMgr:QuitSignup(b, 1) "
        "walked = b:GetRoleName() .. ';' .. q:NextIt():GetRoleName() .. ';' .. tostring(q:NextIt())");
    EXPECT_EQ(Text("walked"), "role2;role3;nil");
    EXPECT_EQ(Answers(), (std::vector<std::string>{"RspQuit 1 1 1", "RspQuit 2 1 1"}));
    // A join whose callback destroys the queue answers 0 after the quits.
    FromWorld("CSignupMgr:ReqQuit", 4u);
    Answers();
    Run("TaskEnv.OnSignupAdd = function(p, q, ply) CSignupMgr:DestroySignup(p) return 1 end");
    FromWorld("CSignupMgr:ReqSup", 4u, 8u, 0u, 0u);
    EXPECT_EQ(Answers(), (std::vector<std::string>{"RspQuit 3 1 2", "RspQuit 4 1 2", "RspSig 4 0"}));
    EXPECT_EQ(Project(4), 0u);
}

// A member's own quit (reason 0) is told to the team's captain when the activity has flag 16 and
// the captain is in it; a quit for another reason, another activity or the captain's own is not.
TEST_F(CenterSignupTest, TheCaptainHearsOfAMemberLeavingTheTeamsActivityQueue) {
    SCenterTeamMgr& teams = *SGetCenterTeamMgr();
    ASSERT_EQ(teams.ReqCreate(1, 0), 1);
    SCTeam* team = SGetCenterPlayerMgr()->FindPlayer(1)->GetTeam();
    ASSERT_NE(team, nullptr);
    ASSERT_EQ(teams.ReqInviteId(1, 2), 1);
    ASSERT_EQ(teams.ReplyInvite(2, team->GetId(), 1), 1);
    SGetCenterPlayerMgr()->FindPlayer(1)->GetShrData()->ChgWorldShrIData(player_shrw_activity_task, 2);
    Run("CSignupMgr:CreateSignup(2) CSignupMgr:CreateSignup(3)");
    const auto captainHeard = [&] {
        for (const centertest::SCall& c : Named(Calls(), "ChatMgr:PlayerMsg"))
            if (c.values == std::vector<std::string>{"1", "3058", "2000", "2", "", ""}) return true;
        return false;
    };
    const struct {
        uint32_t player, project;
        bool byScript;  // taken out by a script with reason 4
        bool told;
    } cases[] = {
        {2, 2, false, true},
        {2, 2, true, false},
        {2, 3, false, false},
        {1, 2, false, false},
    };
    for (const auto& c : cases) {
        FromWorld("CSignupMgr:ReqSup", c.player, c.project, 0u, 0u);
        Calls();
        if (c.byScript) {
            IScriptEnv* env = core.GetScriptEnv();
            ASSERT_TRUE(env->PushVal(SSCRIPTOBJARG{SGetCenterPlayerMgr()->FindPlayer(c.player), "SCPlayer"}) &&
                        env->SetGlobal("Who"));
            Run("CSignupMgr:QuitSignup(Who, 4)");
        } else {
            FromWorld("CSignupMgr:ReqQuit", c.player);
        }
        EXPECT_EQ(captainHeard(), c.told) << c.player << " " << c.project << " " << c.byScript;
    }
}

TEST_F(CenterSignupTest, ScriptValuesAndWaitTime) {
    Run("CSignupMgr:CreateSignup(5)");
    EXPECT_EQ(Script("CSignupMgr:FindSignup(6) == nil and 1 or 0"), 1);
    Run("local q = CSignupMgr:FindSignup(5) q:SetIntVal(3, -7) q:SetIntVal(4, 1) q:SetIntVal(-1, 1)");
    EXPECT_EQ(Script("CSignupMgr:FindSignup(5):GetIntVal(3)"), -7);
    EXPECT_EQ(Script("CSignupMgr:FindSignup(5):GetIntVal(4)"), 0);
    EXPECT_EQ(Script("CSignupMgr:FindSignup(5):GetIntVal(0)"), 0);
    Run("function TaskEnv.OnSignupAdd(p, q, ply) ply:GetSignuper():SetCurSignupParam(2, 9) "
        "Wait = ply:GetSignupWaitTime() return 1 end");
    FromWorld("CSignupMgr:ReqSup", 1u, 5u, 3u, 4u);
    EXPECT_LT(Script("Wait"), 1000);
    EXPECT_EQ(Script("CSignupMgr:FindSignup(5):GetCnt()"), 1);
    EXPECT_EQ(SGetCenterPlayerMgr()->FindPlayer(1)->GetSignupParam(2), 0u);
    EXPECT_EQ(SGetCenterPlayerMgr()->FindPlayer(1)->GetSignupParam(1), 4u);
}

}  // namespace
