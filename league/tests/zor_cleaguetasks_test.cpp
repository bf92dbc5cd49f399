// League tasks and league statuses on the league rig, reached the way the worlds reach them: the
// leader's publishing, reordering and the members' completions as "CLeagueMgr:" calls of world 1,
// the queue told to the leader's world (subs 18 to 21) and the executing task offered to every
// world; statuses added and removed by league id, their "LeagueStatusEnv" events, their times
// run down by the leagues' one-second pass, and the saved form of a status list.
#include <gtest/gtest.h>
#include <lua.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "league/tests/zor_cleaguerig.h"
#include "league/zor_leaguestatus.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptrpc.h"
#include "social/zor_chatproto.h"

namespace {

using cleaguetest::Bytes;
using cleaguetest::CLeagueRig;

constexpr uint32_t kLeaderId = 1, kMemberId = 2;

// Fixture with a league of four enabled tasks, its leader and one member, both online on world 1.
// Tests send calls through FromWorld, then compare Queue() with the messages that Seen() collects.
class CLeagueTasksTest : public CLeagueRig {
protected:
    void SetUp() override {
        // Written before the rig's SetUp, which loads the tables. Row 9 has enable 0 and stays out
        // of the queue, and id 1 appears there once although two rows carry it.
        zortest::WriteFile("./settings/task/leaguetask.txt",
                           "leaguetask_attr_id\tleaguetask_attr_taskid\tleaguetask_attr_enable\t"
                           "leaguetask_attr_name\tleaguetask_attr_buffid\r\n1\t1\t1\t1\t1\r\n"
                           "1\t5001\t1\tA\t0\r\n2\t5002\t1\tB\t0\r\n9\t5009\t0\tOff\t0\r\n"
                           "3\t5003\t1\tC\t0\r\n4\t5004\t1\tD\t0\r\n");
        CLeagueRig::SetUp();
        // An ASSERT that fails inside the rig's SetUp leaves only that function, so the failure
        // has to be checked here before going on.
        if (HasFatalFailure()) return;
        leader = Online(kLeaderId, "leader-uuid", "Boss");
        member = Online(kMemberId, "member-uuid", "Ann");
        ASSERT_NE(leader, nullptr);
        ASSERT_NE(member, nullptr);
        // Loaded with the leader online: the queue reaches him with the row.
        league = Leagues().GetLeagueQueryer(leader, "lg-1");
        ASSERT_NE(league, nullptr);
        // The rig's Loaded() isn't used because it ends with a Drain, which would drop the queue
        // message that the first test expects.
        playertest::SFakeResult row = Answer(LoadContext("lg-1"), Row("lg-1", "Alpha"));
        Leagues().ProcessDbRet(&row);
        // The task calls carry a player id and no league id, so both players need their league set
        // before the first call.
        leader->GetLeague().SetLeagueObj(league);
        member->GetLeague().SetLeagueObj(league);
    }
    void TearDown() override {
        // The rig releases the leagues before the players, so the pointers are cleared first and
        // no player is left holding a released league.
        leader->GetLeague().SetLeagueObj(nullptr);
        member->GetLeague().SetLeagueObj(nullptr);
        CLeagueRig::TearDown();
    }
    // A script call of world 1 reaching the center through its world message entry.
    template <class... Values>
    void FromWorld(const char* name, Values... values) {
        // This hides the rig's FromWorld, which returns false when packing fails; here a failed
        // pack is a test failure at once.
        uint8_t buf[512];
        const uint32_t n = SPackRPCCall(SW2CRPCPackHeader, buf, int32_t(sizeof buf), name, values...);
        ASSERT_NE(n, 0u);
        // The world index counts from 0, so 0 is world 1.
        core.GetCommunication().ProcessWorldProtocol(0, buf, n);
    }
    // The queue as "id:state" in order.
    std::string Queue() const {
        std::string out;
        // In the states, 2 is the executing task, 3 one that is published and waits, and 0 one
        // that is neither.
        for (const auto& t : league->GetTasks())
            out += (out.empty() ? "" : " ") + std::to_string(t.leagueTaskId) + ":" + std::to_string(t.state);
        return out;
    }
    // What each world got since the last drain, split into the leader's task messages as
    // "sub:bytes after the player id", the script calls by name and the society codes.
    struct SSeen {
        std::vector<std::string> tasks, calls;
        std::vector<int> society;
    };
    std::array<SSeen, 2> Seen() {
        std::array<SSeen, 2> both;
        // Draining empties what was recorded, so each call to Seen returns only what came after
        // the previous drain.
        const std::vector<std::vector<Bytes>> all = Drain();
        for (size_t w = 0; w < both.size(); ++w)
            for (const Bytes& m : all[w]) Sort(m, both[w]);
        return both;
    }
    static void Sort(const Bytes& m, SSeen& seen) {
        const char* name = nullptr;
        SSCRIPTPAKARG args{};
        // Bytes 0 and 1 are module and sub, and bytes 2 to 5 the player id, so the body starts at
        // 6. A task message for player 1 with body 2,0,3 under sub 21 becomes "21:2,0,3".
        if (m.size() >= 6 && m[0] == cleagueproto::kWorldModule && m[1] >= 18 && m[1] <= 21) {
            std::string body = std::to_string(m[1]) + ":";
            for (size_t i = 6; i < m.size(); ++i) body += (i > 6 ? "," : "") + std::to_string(m[i]);
            seen.tasks.push_back(body);
        } else if (m.size() > 10 && m[0] == chatproto::kCenterModule && m[1] == chatproto::kCSys) {
            // The code sits at byte 10, hence the length check before it is read.
            seen.society.push_back(m[10]);
        } else if (SReadRPCHeader(m.data(), uint32_t(m.size()), 1, name, args)) {
            // Whatever is neither of the above is tried as a script call; a message without a
            // readable call header is dropped.
            seen.calls.emplace_back(name);
        }
    }

    SCPlayer* leader = nullptr;
    SCPlayer* member = nullptr;
    SCLeagueObj* league = nullptr;
};

TEST_F(CLeagueTasksTest, PublishedTasksExecuteInTurnAndTheLeaderFollowsTheQueue) {
    EXPECT_EQ(Queue(), "1:0 2:0 3:0 4:0") << "the enabled rows, in table order";
    // The body is a count of 4, then seven bytes per task that begin with its id.
    EXPECT_EQ(Seen()[0].tasks, (std::vector<std::string>{"18:4,1,0,0,0,0,0,0,2,0,0,0,0,0,0,3,0,0,0,0,0,0,4,0,0,0,0,0,0"}));

    FromWorld("CLeagueMgr:RspPubTask", kLeaderId, 2u);
    EXPECT_EQ(Queue(), "2:2 1:0 3:0 4:0") << "moved to the front and started at once";
    std::array<SSeen, 2> seen = Seen();
    // Nothing was executing, so the task passes through waiting (3), moves to place 1, and then
    // executes (2), with one message for each step.
    EXPECT_EQ(seen[0].tasks, (std::vector<std::string>{"21:2,0,3", "19:2,0,1,0", "21:2,0,2"}));
    EXPECT_TRUE(seen[1].tasks.empty()) << "only the leader's world";
    for (const SSeen& world : seen)
        EXPECT_EQ(std::count(world.calls.begin(), world.calls.end(), "LeagueMgr:AddTaskToAll"), 1);

    FromWorld("CLeagueMgr:RspPubTask", kLeaderId, 4u);
    FromWorld("CLeagueMgr:RspPubTask", kLeaderId, 3u);
    EXPECT_EQ(Queue(), "2:2 4:3 3:3 1:0") << "waiting behind the executing one, in publishing order";
    // Clears the messages of the two publishings, so the next check sees only the answer to the
    // repeated one.
    Seen();
    FromWorld("CLeagueMgr:RspPubTask", kLeaderId, 3u);
    EXPECT_EQ(Seen()[0].society, std::vector<int>{1}) << "a waiting task is not published again";
    // Places count from 1: task 4 goes from second to third, and task 3 moves up.
    FromWorld("CLeagueMgr:RspChgTaskPos", kLeaderId, 4u, 3);
    EXPECT_EQ(Queue(), "2:2 3:3 4:3 1:0");
    EXPECT_EQ(Seen()[0].tasks, std::vector<std::string>{"19:4,0,3,0"});
    FromWorld("CLeagueMgr:RspChgTaskPos", kLeaderId, 2u, 3);
    EXPECT_EQ(Queue(), "2:2 3:3 4:3 1:0") << "the executing task keeps its place";

    FromWorld("CLeagueMgr:RspCompLgTask", kMemberId, 4u);
    EXPECT_EQ(Queue(), "2:2 3:3 4:3 1:0") << "only the executing task counts a completion";
    FromWorld("CLeagueMgr:RspCompLgTask", kMemberId, 2u);
    // A finished task returns to state 0 but keeps its place in the queue; the first waiting task
    // behind it takes over.
    EXPECT_EQ(Queue(), "2:0 3:2 4:3 1:0") << "done at its first completion; the next one starts";
    seen = Seen();
    EXPECT_EQ(seen[0].tasks, (std::vector<std::string>{"20:2,0,1,0", "21:2,0,0", "21:3,0,2"}));
    for (const SSeen& world : seen)
        EXPECT_EQ(std::count(world.calls.begin(), world.calls.end(), "LeagueMgr:DelTaskToAll"), 1);
    FromWorld("CLeagueMgr:RspCompLgTask", kMemberId, 3u);
    // Task 4 counts this completion only because finishing task 3 has just started it, so the
    // order of the two calls matters.
    FromWorld("CLeagueMgr:RspCompLgTask", kMemberId, 4u);
    EXPECT_EQ(Queue(), "2:0 3:0 4:0 1:0");
    // GetCurrentTask gives an index into the queue, and the queue's size stands for no task.
    EXPECT_EQ(league->GetCurrentTask(), league->GetTasks().size()) << "nothing waits: none executes";

    FromWorld("CLeagueMgr:RspPubTask", 99u, 1u);
    EXPECT_EQ(Queue(), "2:0 3:0 4:0 1:0") << "a request of a player not online is dropped";
}

// Adds script handlers that write each status event to a Lua string, so tests can check which
// events fired and in what order.
class CLeagueStatusTest : public CLeagueTasksTest {
protected:
    void SetUp() override {
        CLeagueTasksTest::SetUp();
        if (HasFatalFailure()) return;
        // Runs after the base SetUp, which creates the script environment. For template 11, OnAdd
        // sets the time to -5: ChgPersist replaces the value, so a status added with 300 logs -5
        // and not 295.
        ASSERT_TRUE(core.GetScriptEnv()->DoString(
            "LeagueLog = ''\n"
            "LeagueStatusEnv = {}\n"
            "function LeagueStatusEnv.OnAdd(t, s, l)\n"
            "  if t == 11 then s:ChgPersist(-5) end\n"
            "  LeagueLog = LeagueLog .. 'add' .. t .. '/' .. s:GetPersist() .. ' '\n"
            "end\n"
            "function LeagueStatusEnv.OnRmv(t, s, l) LeagueLog = LeagueLog .. 'rmv' .. t .. ' ' end\n"));
    }
    std::string Log() {
        IScriptEnv* env = core.GetScriptEnv();
        // Copies the log and empties it in one go, so each Log() returns only the events since the
        // last one.
        EXPECT_TRUE(env->DoString("LeagueLogOut = LeagueLog; LeagueLog = ''"));
        lua_State* L = env->GetState();
        lua_getglobal(L, "LeagueLogOut");
        std::string out = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "";
        // The text is already copied into a std::string; the pop keeps the Lua stack balanced over
        // repeated calls.
        lua_pop(L, 1);
        return out;
    }
    // Runs the pass directly, without waiting for the rig's clock; one call takes 1000 ms off each
    // running status.
    void Second() { Leagues().LeagueCircleHandle(); }
};

TEST_F(CLeagueStatusTest, StatusesStartEndOnceAndRunDownEachSecond) {
    SLeagueStatusList& list = league->GetStatusList();
    // Three refusals: a negative time, the largest 32-bit time, and a league id that isn't loaded.
    FromWorld("CLeagueMgr:AddStatus", "lg-1", 5u, -1);
    FromWorld("CLeagueMgr:AddStatus", "lg-1", 5u, 2147483647);
    FromWorld("CLeagueMgr:AddStatus", "lg-2", 5u, 100);
    EXPECT_EQ(Log(), "") << "refused times and an unknown league call no script";
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.AddStatus(5u, -1), 0u) << "a refused time answers 0";
    EXPECT_EQ(Log(), "");

    FromWorld("CLeagueMgr:AddStatus", "lg-1", 7u, 0);
    FromWorld("CLeagueMgr:AddStatus", "lg-1", 9u, 1001);
    FromWorld("CLeagueMgr:AddStatus", "lg-1", 9u, 600);
    FromWorld("CLeagueMgr:AddStatus", "lg-1", 11u, 300);
    EXPECT_EQ(Log(), "add7/0 add9/1001 add9/600 add11/-5 ");
    ASSERT_EQ(list.size(), 4u);
    // Two statuses of the same template live side by side, so their ids must differ.
    EXPECT_NE(list.at(1)->GetID(), list.at(2)->GetID());
    EXPECT_NE(list.at(0)->GetID(), 0u);

    Second();
    EXPECT_EQ(Log(), "rmv7 rmv9 ") << "0 ms ends at once, 600 ms within the second";
    // Index 1 is still the 1001 ms status, because the ended ones stay in the list until the next
    // pass.
    EXPECT_EQ(list.at(1)->GetPersist(), 1) << "1001 ms leaves 1";
    Second();
    EXPECT_EQ(Log(), "rmv9 ");
    // Left are the 1001 ms status that has just ended and template 11; the two that ended a pass
    // earlier are gone.
    EXPECT_EQ(list.size(), 2u) << "the ended ones freed a second later";
    for (int s = 0; s < 5; ++s) Second();
    EXPECT_EQ(Log(), "") << "a negative time never runs out";
    // The answer is an index: after the further passes, template 11 is first in the list.
    EXPECT_EQ(list.FindStatusByTemplateID(11), 0u);

    FromWorld("CLeagueMgr:AddStatus", "lg-1", 11u, 100);
    FromWorld("CLeagueMgr:RmvStatus", "lg-1", 11u);
    EXPECT_EQ(Log(), "add11/-5 rmv11 rmv11 ") << "every live status of the template ends";
    FromWorld("CLeagueMgr:RmvStatus", "lg-1", 11u);
    EXPECT_EQ(Log(), "") << "and only once";
    // No pass has run since the removal, so the ended statuses are still in the list, but the
    // search skips them and answers the size for not found.
    EXPECT_EQ(list.FindStatusByTemplateID(11), list.size());
}

TEST_F(CLeagueStatusTest, TheSavedFormKeepsLiveStatusesAndSkipsWhatCannotBeMade) {
    SLeagueStatusList& list = league->GetStatusList();
    for (uint32_t tpl : {21u, 22u, 23u}) list.AddStatus(tpl, int32_t(tpl) * 100);
    // The argument is a place in the list, so this ends template 22, which stays there as an ended
    // entry.
    list.RmvStatus(1);
    uint8_t buf[64] = {};
    int32_t room = 20;
    int16_t count = -1;
    EXPECT_TRUE(list.SaveToBuff(buf, room, count));
    EXPECT_EQ(count, 2) << "the ended status is skipped";
    // A record takes 8 bytes, template id then time, so two records use 16 of the 20 and
    // SaveToBuff lowers room to the 4 left.
    EXPECT_EQ(room, 4);
    uint32_t tpl = 0;
    int32_t persist = 0;
    // The second record starts at byte 8. It holds template 23, which shows that the ended 22
    // leaves no gap.
    std::memcpy(&tpl, buf + 8, 4);
    std::memcpy(&persist, buf + 12, 4);
    EXPECT_EQ(tpl, 23u);
    EXPECT_EQ(persist, 2300);

    // Three pairs of template and time; the -1 is a refused time, so template 32 is passed over
    // while the load still succeeds and goes on to 33.
    const int32_t records[6] = {31, 500, 32, -1, 33, 700};
    Log();
    list.Unit();
    EXPECT_EQ(Log(), "") << "freed without telling the scripts";
    // The list is tied to its league again before loading, since each loaded status calls OnAdd.
    list.Init(league);
    EXPECT_TRUE(list.LoadFromBuff(reinterpret_cast<const uint8_t*>(records), 3));
    EXPECT_EQ(Log(), "add31/500 add33/700 ");
    // With room for only half a record the save still succeeds and reports a count of 0, so
    // callers must look at the count and not only at the result.
    room = 4;
    EXPECT_TRUE(list.SaveToBuff(buf, room, count));
    EXPECT_EQ(count, 0) << "less than a record's room";
}

}  // namespace
