// One call of every class of the center script package, run in the real server's center core:
// the supervisor runs each row's call as a chunk there and prints its value back. A bot in the
// world founds a league and signs up for the global boss first, so that the center holds him as
// a player, in a sign-up queue and as a league's founder, and founds a team there. Every class the package
// lists has a row; a class added to the list without one fails the test by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "zor_botplayers.h"
#include "zor_scriptcalls.h"
#include "zor_supervisedrun.h"

namespace {

using e2e::SClassCall;

// The test's functions in the center's start-up script of the server's copy of the sample:
// Ran(obj, name, ...) calls obj's function of that name and gives the object's class, for the
// classes whose functions give nothing back. E2EPlayer() is the bot's player in the global
// boss queue (project 20); E2EWithTeam(id, f) is the value of f on the team that the player of
// that id founds, which the center hands to the team task hook, and E2EWithLeagueStatus(uuid, f)
// the value of f on a status of that league and the league, which the center hands to the
// league status hook as the status starts. {id} and {league} in a call stand for the bot's
// player id and his league's unique id, "{role}" in an expected result for his role name.
// Classes whose objects no script road of this server reaches (only a war server holds remote
// players; no function gives a player's league facet) show a bound function, a class without
// functions its module global's class.
const std::vector<SClassCall> kCenterCalls = {
    {"SStringRes", "SGetStringRes():ProfName(1)", "System"},
    {"SGlobalServices", "Ran(SGetGlobalService(), 'EnableDBStat', 0)", "SGlobalServices"},
    {"SCenterPlayerTransport", "Ran(Trans, 'EndTrans', 0, 0)", "SCenterPlayerTransport"},
    {"SCenterPlayerMgr", "CPlayerMgr:GetCount()", "1"},
    {"SCPlayer", "E2EPlayer():GetRoleName()", "{role}"},
    {"SCenterConstellMgr", "ConstellaMgr:ReqSM(0, 0, 0, 0)", "0"},
    {"SCenterAnswerMgr", "Ran(CAnswerMgr, 'ReqGetScore', 0)", "SCenterAnswerMgr"},
    {"SCenterFightMgr", "Ran(CFightMgr, 'RspClearState', 'nobody')", "SCenterFightMgr"},
    {"SCenterFirstGiftMGr", "tolua.type(CFirstGiftMgr)", "SCenterFirstGiftMGr"},
    {"SCenterVerifyMgr", "Ran(CVerifyMgr, 'ModIntervalTimes', 0)", "SCenterVerifyMgr"},
    {"SCenterCrtAtyMgr", "Ran(CCrtAtyMgr, 'RspToFighMap', 0)", "SCenterCrtAtyMgr"},
    {"SCenterChatMgr", "Ran(CChatMgr, 'ChgSpyLv', 0)", "SCenterChatMgr"},
    {"SCTeam", "E2EWithTeam({id}, function(team) return team:GetTeamMemNum() end)", "1"},
    {"SCenterTeamMgr", "CTeamMgr:ReqDissmiss(0)", "0"},
    {"SCenterMailMgr", "CMailMgr:SysSendMail(E2EPlayer():GetRoleName(), 'e2e', 'e2e')", "1"},
    {"SCenterFriendMgr", "CFrdMgr:EngagePreChk('nobody', 'none')", "0"},
    {"SCenterAucMgr", "tolua.type(CAucMgr)", "SCenterAucMgr"},
    {"SCenterGlobalTaskMgr", "CGTask:GetTaskVal(1)", "0"},
    {"SGBoss", "Ran(SGetGBoss(), 'Prestart')", "SGBoss"},
    {"SSignupProj", "CSignupMgr:FindSignup(20):GetCnt()", "1"},
    {"SCenterSignupMgr", "CSignupMgr:FindSignup(999) == nil", "true"},
    {"SCPlayerSignuper", "E2EPlayer():GetSignuper():GetCurSignupParam(0)", "0"},
    {"SRemotePlayerData", "type(SRemotePlayerData.GetWaitTime)", "function"},
    {"SRemoteSignupProj", "CCrossSignupMgr:CreateSignup(2) and CCrossSignupMgr:FindSignup(2):GetCnt()", "0"},
    {"SRemoteCenterSignupMgr", "CCrossSignupMgr:FindSignup(999) == nil", "true"},
    {"SCenterMapMgr", "CMapMgr:IsInstanceExist(1, 1)", "1"},
    {"SCenterIBShop", "tolua.type(CIBMgr)", "SCenterIBShop"},
    {"SCLeagueMgr", "Ran(CLeagueMgr, 'GMDoMaintain', 'nobody')", "SCLeagueMgr"},
    {"SLeagueStatus", "E2EWithLeagueStatus('{league}', function(status) return status:GetTempID() end)",
     "13"},
    {"SCLeagueObj", "E2EWithLeagueStatus('{league}', function(status, league) return tolua.type(league) end)",
     "SCLeagueObj"},
    {"SCPlayerLeague", "type(SCPlayerLeague.IsInLeague)", "function"},
    {"SCenterRankingMgr", "Ran(CRankMgr, 'SetChargeRankSwitch', 0)", "SCenterRankingMgr"},
    {"SInstanceRanking", "InstRank:ReqInstT(0, 0, 0)", "0"},
    {"SActRanking", "ActRank:UpdateSyncRkInfo()", "1"},
    {"SCenterGMCmd", "GM:IsFuncSwitchEnable(8)", "1"},
    {"SCenterBattleRaceMgr", "Ran(CBRMgr, 'RspSrhOPR', 0)", "SCenterBattleRaceMgr"},
};

constexpr const char* kCenterHelpers = R"(
function E2EPlayer()
    local queue = CSignupMgr:FindSignup(20)
    queue:BeginIt()
    return queue:NextIt()
end
function E2EWithTeam(id, f)
    CTeamMgr:ReqCreate(id)
    local keep, got = TaskEnv.OnTeamReqRecv, nil
    TaskEnv.OnTeamReqRecv = function(team) got = f(team) return 0 end
    CTeamMgr:ReqTaskRcv(id, 1)
    TaskEnv.OnTeamReqRecv = keep
    return got
end
function E2EWithLeagueStatus(uuid, f)
    local got = nil
    LeagueStatusEnv.handlers[13] = {OnAdd = function(status, league) got = f(status, league) end}
    CLeagueMgr:AddStatus(uuid, 13, 60)
    CLeagueMgr:RmvStatus(uuid, 13)
    LeagueStatusEnv.handlers[13] = nil
    return got
end
)";

// The bot's player signs up for the global boss; "E2EReady"(his id) answers.
constexpr const char* kWorldGate = R"(
function C2SGate.E2EReady(player)
    player:GetSignuper():ReqSignup(20)
    SCallClient(player, "E2EReady", player:GetID())
end
)";

class ScriptCallsCenterE2E : public e2e::SSupervisedTest {
protected:
    void SetUp() override {
        const std::string start = run.Path("scripts/utility/center.lua");
        ASSERT_TRUE(zortest::WriteFile(start, zortest::ReadFile(start) + e2e::kRanLua + kCenterHelpers));
        SetUpServer("zorath_test_sc", std::string(kWorldGate) + e2e::kFoundGate);
    }
};

TEST_F(ScriptCallsCenterE2E, EveryCenterClassAnswersThroughTheRunningServer) {
    EXPECT_EQ(e2e::ClassesWithoutCall("assembly/centerapi.txt", kCenterCalls), "");
    const std::string role = e2e::Unique("scc");
    e2e::SPlayers players = Players();
    bot::SBot* b = players.Enter(e2e::Unique("scd"), role);
    ASSERT_NE(b, nullptr);
    const std::string league = e2e::FoundLeague(players, *b, e2e::Unique("scl"));
    ASSERT_NE(league, "") << "the player founded his league";
    const auto id = players.Ask(*b, "E2EReady");
    ASSERT_TRUE(id && !id->empty());
    ASSERT_TRUE(players.Until([&] { return Value("CSignupMgr:FindSignup(20):GetCnt()") == "1"; }));
    std::vector<std::string> answers;
    for (SClassCall row : kCenterCalls) {
        for (const auto& [key, value] :
             {std::pair<std::string, std::string>{"{id}", std::to_string(uint32_t((*id)[0]))},
              {"{league}", league}}) {
            const size_t at = row.call.find(key);
            if (at != std::string::npos) row.call.replace(at, key.size(), value);
        }
        answers.push_back(Value("(function() local ok, v = pcall(function() return " + row.call +
                                " end) return ok and tostring(v) or '!' .. tostring(v) end)()"));
    }
    e2e::ExpectAnswers(kCenterCalls, answers, {{"role", role}});
    ASSERT_TRUE(players.Quit(*b)) << b->Error();
    StopServer();
}

}  // namespace
