// The task roads a client starts through the sample's gate (client script calls, family 0):
// sharing a task with another player, and handing in held items offered to the open reward
// window, which the task scripts mark (MarkCondItem) and take (RmvMarkedCondItem). Alice and
// bob stand together on the channel map; the task scripts are the test's.
#include <gtest/gtest.h>
#include <lua.h>

#include <string>
#include <vector>

#include "item/tests/zor_twoplayers.h"
#include "player/zor_player.h"
#include "server/tests/zor_gatecall.h"
#include "server/zor_worldcomm.h"
#include "social/zor_chatproto.h"
#include "task/zor_playertask.h"
#include "tests/support/zor_testfile.h"
#include "zor_taskscriptcalls.h"

// Declared at global scope on purpose: inside the unnamed namespace below, the same line would
// declare a different function, local to this file, and the call in SetUp would have no definition
// to link to.
int tolua_zor_world_all_open(lua_State* L);

namespace {

constexpr uint32_t kTask = 1;
constexpr uint8_t kTaskNotice = 10;  // the chat type of task notices, and two of their codes
constexpr int kRefused = 0, kNoTarget = 1;
// The first three numbers are what the reward script asks for in "2,2,4,-1,0"; its -1 in fourth
// place accepts any level, so this level 1 stone matches. The blade differs in its first number
// already and can't count towards the three.
constexpr SItemTemplateId kStone{2, 2, 4, 1};
constexpr SItemTemplateId kBlade{0, 16, 2, 1};

class TaskGateTest : public itemtest::TwoPlayers {
protected:
    // The order matters. The gate script is copied into the world's directory before the script
    // environment starts, the bindings are opened on the Lua state that start provides, and both
    // players have joined before TaskEnv is defined and a test sends its first call.
    void SetUp() override {
        TwoPlayers::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the code below would run on a half-built world.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(zortest::WriteFile("./scripts/c2srpc.lua",
                                       zortest::ReadFile(zortest::SourcePath("sample/scripts/c2srpc.lua"))));
        ASSERT_TRUE(m_Core.UseCompressorAndScript("World1"));
        ASSERT_EQ(tolua_zor_world_all_open(m_Core.GetScriptEnv()->GetState()), 1);
        ASSERT_TRUE(m_Core.GetCommunication().Init());
        JoinBoth();
        // This TaskEnv stands in for the task scripts and logs to Calls, which TakeCalls reads.
        // RwdTask returns nil when the marked items fall short, and the tests expect that to reach
        // alice as notice 0.
        ASSERT_TRUE(m_Core.GetScriptEnv()->DoString(R"(
            Calls = {}
            TaskEnv = {}
            ShareAnswer = 1
            local function note(text) Calls[#Calls + 1] = text end
            function TaskEnv.Share(p, target, t)
                note("share " .. p:GetID() .. " " .. target:GetID() .. " " .. t)
                return ShareAnswer
            end
            function TaskEnv.CanDel(p, t) return 1 end
            function TaskEnv.GetIsAutoRwd(t) return 0 end
            -- Three stones of any level handed in, at least colour 0, for the reward.
            function TaskEnv.RwdTask(p, t, c)
                local tasks = p:GetTask()
                if tasks:MarkCondItem("2,2,4,-1,0", 3) == 0 then note("short") return nil end
                tasks:RmvMarkedCondItem()
                tasks:CompleteTask(t)
                note("rewarded")
                return 1
            end
        )"));
        // Joining has already sent messages to alice; dropping them here leaves TakeNotices with
        // what the test itself causes.
        m_LinkA.sent.clear();
    }
    bool Gate(const std::string& name, const std::vector<int>& values) {
        return zortest::SGateCall(m_A->GetIndex(), name, values);
    }
    std::string TakeCalls() { return tasktest::TakeScriptCalls(m_Core.GetScriptEnv()); }
    // The codes of the task notices alice got since the last look.
    std::vector<int> TakeNotices() {
        // The bytes read are family, message id, chat type and code, so a message needs at least
        // four bytes before m[3] may be touched. The casts keep a byte of 128 or more from turning
        // negative where char is signed. Messages of other kinds are dropped by the clear as well.
        std::vector<int> codes;
        for (const std::string& m : m_LinkA.sent)
            if (m.size() >= 4 && uint8_t(m[0]) == chatproto::kFamily &&
                uint8_t(m[1]) == chatproto::kPackSysMsgId && uint8_t(m[2]) == kTaskNotice)
                codes.push_back(uint8_t(m[3]));
        m_LinkA.sent.clear();
        return codes;
    }
    SPlayerTask& Task() { return m_A->GetTask(); }
};

TEST_F(TaskGateTest, ASharedTaskReachesTheScriptsOnlyForAPlayerOfTheSameTeamAndMap) {
    Task().GainTask(kTask);
    const int bob = int(m_B->GetID());
    struct Case {
        const char* why;
        int target;
        uint32_t bobTeam;
        int answer;
        std::string calls;
        std::vector<int> notices;
    } cases[] = {
        {"no such player: notice 1", 999, 0, 1, "", {kNoTarget}},
        {"another team: nothing", bob, 7, 1, "", {}},
        {"both without a team: the scripts decide", bob, 0, 1, "share 11 12 1", {}},
        {"the scripts refuse: notice 0", bob, 0, 0, "share 11 12 1", {kRefused}},
    };
    // Team and script answer are set before the call, and both Take helpers empty what they read,
    // so a case can't see the calls or notices of the one before. In "share 11 12 1", 11 is alice,
    // 12 is bob and 1 is the task.
    for (const Case& c : cases) {
        m_B->SetTeamId(c.bobTeam);
        ASSERT_TRUE(m_Core.GetScriptEnv()->DoString(("ShareAnswer = " + std::to_string(c.answer)).c_str()));
        ASSERT_TRUE(Gate("ReqTaskShare", {int(kTask), c.target})) << c.why;
        EXPECT_EQ(TakeCalls(), c.calls) << c.why;
        EXPECT_EQ(TakeNotices(), c.notices) << c.why;
    }
    // Bob is put back without a team, the state in which the third case reached the scripts, so
    // the task id is left as the reason for the empty call list.
    m_B->SetTeamId(0);
    EXPECT_TRUE(Gate("ReqTaskShare", {4097, bob}));
    EXPECT_EQ(TakeCalls(), "") << "a task id out of range";
}

TEST_F(TaskGateTest, HeldItemsOfferedToTheRewardWindowAreMarkedAndTakenWhole) {
    Task().GainTask(kTask);
    m_A->GetSvrUIState().OpenTaskRwd(kTask, 0, "elder");
    const uint32_t two = Put(*m_A, kStone, {pos_room_itembox, 0, 0}, 2);
    const uint32_t locked = Put(*m_A, kStone, {pos_room_itembox, 1, 0}, 5);
    const uint32_t blade = Put(*m_A, kBlade, {pos_room_itembox, 2, 0});
    const uint32_t more = Put(*m_A, kStone, {pos_room_itembox, 3, 0}, 2);
    const uint32_t bobs = Put(*m_B, kStone, {pos_room_itembox, 0, 0}, 5);
    for (uint32_t item : {two, locked, blade, more, bobs}) ASSERT_NE(item, 0u);
    // The lock comes after the stack is placed and before it is offered. Its five stones would
    // cover the three on their own, so a "short" answer shows that locked items don't count.
    m_A->GetItemList().SearchID(locked)->Lock();

    // Offered: two stones, a locked stack, a blade and bob's stones: two stones are short.
    for (uint32_t item : {two, locked, blade, bobs}) ASSERT_TRUE(Gate("TaskRwdItem", {int(item)}));
    ASSERT_TRUE(Gate("RspTaskRwd", {int(kTask), 0}));
    EXPECT_EQ(TakeCalls(), "short");
    EXPECT_EQ(TakeNotices(), std::vector<int>{kRefused});
    EXPECT_TRUE(Task().IsTaskProc(kTask));
    EXPECT_NE(m_A->GetItemList().SearchID(two), nullptr) << "nothing taken";

    // Two more stones cover the count: the two marked stacks go whole, the rest stays.
    m_A->GetSvrUIState().OpenTaskRwd(kTask, 0, "elder");
    // Only this stack is offered after the window is opened again, yet the first one goes too, so
    // the earlier offer still counts. That makes 2 + 2 = 4 stones for the 3 asked, and both stacks
    // are removed with nothing left over.
    ASSERT_TRUE(Gate("TaskRwdItem", {int(more)}));
    ASSERT_TRUE(Gate("RspTaskRwd", {int(kTask), 0}));
    EXPECT_EQ(TakeCalls(), "rewarded");
    EXPECT_FALSE(Task().IsTaskProc(kTask));
    EXPECT_EQ(m_A->GetItemList().SearchID(two), nullptr);
    EXPECT_EQ(m_A->GetItemList().SearchID(more), nullptr);
    EXPECT_NE(m_A->GetItemList().SearchID(locked), nullptr);
    EXPECT_NE(m_A->GetItemList().SearchID(blade), nullptr);
    EXPECT_NE(m_B->GetItemList().SearchID(bobs), nullptr);
}

}  // namespace
