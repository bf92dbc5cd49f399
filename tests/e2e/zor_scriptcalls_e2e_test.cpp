// One call of every class of the world script package, run in the real server: a bot enters the
// sample's world, founds a league, and one test gate function there makes each call the way the sample's
// scripts reach that class (its module global, a root getter, or an object of the bot's player) and sends
// back each result as text. Every class the package lists has a row; a class added to the list without one
// fails the test by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "zor_botplayers.h"
#include "zor_scriptcalls.h"

namespace {

using e2e::SClassCall;

// The player whose call it is: p, who has founded a league (it waits for its supporters).
// Ran(obj, name, ...) calls obj's function of that name and gives the object's class, for the
// classes whose functions give nothing back; Within(v, lo, hi) is whether a random pick lies in
// its range (the sample's harbour errands are tasks 5..7). A class without functions shows its
// module global's class; one whose objects no script reaches (no function gives one and the
// server hands none to a script) shows a bound function. "{role}" and "{league}" in an expected
// result stand for the bot's role name and his league's unique id.
const std::vector<SClassCall> kWorldCalls = {
    {"SStringRes", "SGetStringRes():ProfName(1)", "System"},
    {"SWorldStatisticMgr", "Ran(StatMgr, 'PlantGain', 1)", "SWorldStatisticMgr"},
    {"SNpcAI", "p:GetNpc():GetAICtrl():GetAIType()", "0"},
    {"SNpcNumeric", "p:GetNpc():GetNumeric():CalcDefenseVal()", "10"},
    {"SDamageWrapper", "E2EDamage(p, 7)", "7"},
    {"SNpc", "p:GetNpc():GetName()", "{role}"},
    {"SNpcSet", "NpcSet:IsNpcManaged(p:GetNpc():GetID())", "1"},
    {"SSkillMgr", "SkillMgr:IsSameSubSkill(1, 1)", "1"},
    {"SSkill", "SkillMgr:GetDescSkill(1):GetName()", "Slash"},
    {"SNpcSkillList", "p:GetNpc():GetSkillList():FindSkill(1):GetSkillId()", "1"},
    {"STalentList", "p:GetTalent():GetCurTalentStyle()", "-1"},
    {"SStatus", "E2EStatus(p):GetTempID()", "1"},
    {"SNpcStatusList", "p:GetNpc():GetStatusList():GetStatusPileCount(E2EStatusTpl)", "1"},
    {"SStatusMgr", "StatusMgr:IsCate(E2EStatusTpl, 0)", "0"},
    {"SCreature", "E2EPet(p):GetTemplateID()", "1"},
    {"SCreatureList", "p:GetCreatureList():GetCreatureCnt()", "1"},
    {"SCreatureMix", "p:GetCreatureList():GetCreatureMix():GetGeneMixCrt() == nil", "true"},
    {"SCreatureMgr", "CreatureMgr:GetUseLv(1)", "0"},
    {"SRideList", "p:GetRideList():GetRideCnt()", "0"},
    {"SPlayerCreatureViewer", "Ran(p:GetCreatureViewer(), 'ReqViewCreatureById', 0, 0)",
     "SPlayerCreatureViewer"},
    {"SPlayerRideViewer", "Ran(p:GetRideViewer(), 'ReqViewRideById', 0, 0)", "SPlayerRideViewer"},
    {"SCreatureActivity", "p:GetCreatureList():GetActivity():GetAllRound()", "0"},
    {"SWPlayerSvrUIState", "p:GetSvrUIState():GetCurUIType()", "0"},
    {"SPlayerShortCut", "Ran(p:GetShortCut(), 'ClearShortcut', 0)", "SPlayerShortCut"},
    {"SPlayerCompound", "p:GetCompound():GetCurShopId()", "0"},
    {"SPlayerBattleMan", "Ran(p:GetBattleMan(), 'ModBttleScore', 0)", "SPlayerBattleMan"},
    {"SPlayerComInvite", "Ran(p:GetComInviter(), 'ReqRespons', 0, 0, 0)", "SPlayerComInvite"},
    {"SWPlayerGifter", "Ran(p:GetGifter(), 'ProcessActivityResult', 0)", "SWPlayerGifter"},
    {"SPlayer", "p:GetName()", "{role}"},
    {"SPrayer", "p:GetPrayer():CanPray()", "0"},
    {"SPlayerIBProvider", "p:GetIBProvider():IsVipLvEnable(1)", "1"},
    {"SPlayerGodViewer", "p:GetGodViewer():IsEnabled()", "0"},
    {"SPlayerSet", "PlayerSet:GetCount()", "1"},
    {"SWorldPlayerTransport", "Trans:ProcessLoginTrans(0, 0)", "0"},
    {"SPlayerAchievement", "p:GetAchievement():IsGained(1)", "0"},
    {"SPlayerTitle", "p:GetTitle():HaveTitle(1)", "0"},
    {"SPlayerFatigue", "p:GetFatigue():GetTotal()", "60"},
    {"SPlayerSale", "p:GetPlayerSale():RmvGoods(0)", "0"},
    {"SMap", "p:GetNpc():GetMap():GetName()", "Greenvale"},
    {"SMapSet", "MapSet:GetInstDiffFlag(1)", "-1"},
    {"SWPlayerInstance", "p:GetInstanceAgent():GetKillCount()", "0"},
    {"SPlayerInstanceChoicer", "p:GetInstanceChoicer():GetEnterTimes(1, 0)", "0"},
    {"SPlayerInstanceClean", "Ran(p:GetInstanceClean(), 'ReqStopInstClean')", "SPlayerInstanceClean"},
    {"SMapReviveCfg", "SGetMapReviveCfg(1):FindRevivePos('')", "0"},
    {"SItem", "ItemMgr:GetDescItem(1, 6, 1, 1):GetName()", "Pet Egg"},
    {"SItemMgr", "ItemMgr:CalcItemSpace(1, 6, 1, 1, 1)", "1"},
    {"SPlayerItemList", "p:GetItemList():GetItemboxMoney()", "0"},
    {"SPlayerBuySell", "p:GetBuySell():GetCurShopID()", "0"},
    {"SPlayerTrade", "p:GetTrade():CalcTradeTax()", "0"},
    {"SPlayerItemViewer", "Ran(p:GetItemViewer(), 'ReqViewItem', 0, 0)", "SPlayerItemViewer"},
    {"SWPlayerIBShopAgent", "p:GetIBShopAgent():GetReceiverName()", ""},
    {"SWelfareHouse", "p:GetWelfareHouse():GetItemByRowIdx(0):GetName()", "Red Potion"},
    {"SPower", "type(SPower.GetTemplateID)", "function"},
    {"SPlayerPowerList", "p:GetPowerList():GetWingerLevel()", "1"},
    {"SPowerMgr", "PowerMgr:GetSoarPhase(1)", "1"},
    {"SPlayerHouse", "p:GetHouse():GetHouseNpc() == nil", "true"},
    {"SFirstGiftMgr", "Ran(FirstGiftMgr, 'NotifyFTChg', 0, 0)", "SFirstGiftMgr"},
    {"SPlayerFirstGift", "Ran(p:GetFirstGift(), 'ReqGetGift')", "SPlayerFirstGift"},
    {"SPlayerVote", "p:GetVote():GetVotedCnt(1)", "0"},
    {"SPlantSet", "SGetPlantSet():IsValidTemplateID(1)", "1"},
    {"SLifeResSet", "SGetLifeResSet():GetTemplateNum()", "2"},
    {"SPlayerMarriager", "p:GetMarriage():HasCouple()", "0"},
    {"SPlayerMarriageCooper", "p:GetMarriageCooperate():HasDifferentSex()", "0"},
    {"SPlayerSigngup", "p:GetDailySignup():IsSignup()", "0"},
    {"SPlayerConstellation", "p:GetConstellation():GetStampLv()", "0"},
    {"SConstellationMgr", "ConstellaMgr:GetConstellByDataTime(3, 25)", "3"},
    {"SFightMgr", "Ran(FightMgr, 'ProcClearState', 0)", "SFightMgr"},
    {"SPlayerFight", "Ran(p:GetFight(), 'ClearInviteState')", "SPlayerFight"},
    {"SAnswerMgr", "Ran(AnswerMgr, 'GetScore', 0, 0)", "SAnswerMgr"},
    {"SPlayerAnswer", "Ran(p:GetAnswer(), 'ReqUseProp', 0, 0)", "SPlayerAnswer"},
    {"SWorldVerifyMgr", "tolua.type(VerifyMgr)", "SWorldVerifyMgr"},
    {"SWPlayerVerify", "p:GetVerify():IsVerified()", "0"},
    {"SPlayerCoolDownAgent", "Ran(p:GetCDAgent(), 'ClearOpCDCnt')", "SPlayerCoolDownAgent"},
    {"SWorldChatMgr", "ChatMgr:GetPlayerLinkStr(p:GetName())",
     "\xFF"
     "0,{role}\xFF"},
    {"SWPlayerChater", "Ran(p:GetChater(), 'CancelUseSpeaker')", "SWPlayerChater"},
    {"SProcTaskQueryer", "E2ETask(p):GetParam(0)", "0"},
    {"SPlayerTask", "p:GetTask():IsTaskProc(1)", "1"},
    {"STaskMgr", "TaskMgr:GetTaskDoneLimit(1)", "1"},
    {"SWorldDialogueMgr", "DlgMgr:ReloadScripts()", "1"},
    {"SWPlayerDialogue", "p:GetDialoguer():GetCurDialogueNpc() == nil", "true"},
    {"SWorldGlobalTaskAgentMgr", "GTask:GetTmpTaskVal(1)", "0"},
    {"STowerRaidCfg", "Ran(SGetTowerRaid(), 'SpawnTranser', p:GetNpc(), 0)", "STowerRaidCfg"},
    {"STaskRandRangeCfg", "Within(SGetTaskRandRangeCfg():SelectId(1), 5, 7)", "true"},
    {"SCircleTaskCfg", "Within(SGetCircleTaskCfg():SelectId(1, 1), 5, 7)", "true"},
    {"SGBoss", "SGetGBoss():IsProcess()", "0"},
    {"SWorldTeamAgentMgr", "Ran(TeamMgr, 'Destroy', 0)", "SWorldTeamAgentMgr"},
    {"SWPlayerTeamAgent", "p:GetTeam():GetAvgLv()", "1"},
    {"SWorldFriendAgentMgr", "Ran(FrdMgr, 'DelGrp', 0, 0)", "SWorldFriendAgentMgr"},
    {"SWPlayerFriendAgent", "Ran(p:GetFriends(), 'ReqDelGrp', 99)", "SWPlayerFriendAgent"},
    {"SPlayerTreasureBowl", "Ran(p:GetTreasureBowl(), 'ClearSelfTBowlCD')", "SPlayerTreasureBowl"},
    {"SWorldMailAgentMgr", "MailMgr:SysSendMail(p:GetName(), 'e2e', 'e2e')", "1"},
    {"SWPlayerMailAgent", "Ran(p:GetMails(), 'SendMailPlus', 'nobody', 'e2e', 'e2e')", "SWPlayerMailAgent"},
    {"SWorldAucAgentMgr", "tolua.type(AucMgr)", "SWorldAucAgentMgr"},
    {"SWPlayerSignuper", "p:GetSignuper():IsSignuping()", "0"},
    {"SWorldSignupMgr", "Ran(WSignupMgr, 'RspSig', 0, 0)", "SWorldSignupMgr"},
    {"SWorldRankingMgr", "Ran(WRankMgr, 'OnNtfyIT', 0, 0)", "SWorldRankingMgr"},
    {"SWPlayerRankAgent", "p:GetRankAgent():GetScore(1)", "0"},
    {"SPlayerRechargeRank", "Ran(p:GetRechargeRank(), 'ReqSrhSelfRank')", "SPlayerRechargeRank"},
    {"SLeagueObj", "p:GetLeague():GetLeagueObj():GetUUIDString()", "{league}"},
    {"SPlayerLeague", "p:GetLeague():IsInLeague()", "0"},
    {"SLeagueMgr", "LeagueMgr:FindLeagueByName('nobody') == nil", "true"},
    {"SWorldGameMasterMgr", "tolua.type(GMMgr)", "SWorldGameMasterMgr"},
    {"SWPlayerGMAgent", "Ran(p:GetGMAgent(), 'ReqGetQue')", "SWPlayerGMAgent"},
    {"SWorldGMCmd", "Ran(GM, 'ChgPlayerNoChatTime', p, 0)", "SWorldGMCmd"},
    {"SBattleRaceMgr", "Ran(BRMgr, 'ProcSignSuc', 0, 0)", "SBattleRaceMgr"},
    {"SPlayerBattleRace", "Ran(p:GetBattleRace(), 'ReqSrhPlyOpRank')", "SPlayerBattleRace"},
};

// What the rows need before their call: a status, a pet, a task and the damage a status sees.
constexpr const char* kWorldHelpers = R"(
E2EStatusTpl = 1
function E2EStatus(p)
    local body = p:GetNpc()
    body:AddStatusTo(body, E2EStatusTpl)
    return body:GetStatusList():FindStatusByTpltID(E2EStatusTpl)
end
function E2EPet(p)
    local list = p:GetCreatureList()
    list:ModExtendNum(4)
    return list:Add(1, 0)
end
-- The damage that a status listening to every event (template 15) sees come in.
function E2EDamage(p, amount)
    local body, got = p:GetNpc(), nil
    body:AddStatusTo(body, 15)
    StatusEnv.OnDotIn = function(self, tpl, status, other, hurt) got = hurt:Get(0) end
    body:CombatModLifeV(-amount)
    StatusEnv.OnDotIn = nil
    body:GetStatusList():RmvStatusByTemplateID(15)
    return got
end
function Within(v, lo, hi)
    return v >= lo and v <= hi
end
function E2ETask(p)
    p:GetTask():GainTask(1)
    return p:GetTask():GetProcTaskQuery(1)
end
)";

TEST(ScriptCallsE2E, EveryWorldClassAnswersThroughTheRunningServer) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    EXPECT_EQ(e2e::ClassesWithoutCall("assembly/worldapi.txt", kWorldCalls), "");
    e2e::SServerRun run;
    ASSERT_TRUE(run.AddGate(std::string(kWorldHelpers) + e2e::kFoundGate + e2e::ClassCallGate(kWorldCalls)));
    ASSERT_TRUE(run.StartReady("Server Start ready ...", 60000)) << run.StartReport();
    const std::string role = e2e::Unique("scw");
    {
        e2e::SPlayers players(run);
        bot::SBot* b = players.Enter(e2e::Unique("sca"), role);
        ASSERT_NE(b, nullptr);
        const std::string league = e2e::FoundLeague(players, *b, e2e::Unique("scl"));
        ASSERT_NE(league, "") << "the player founded his league";
        ASSERT_TRUE(players.Run(*b, "call E2EClassCalls")) << b->Error();
        ASSERT_TRUE(
            players.Until([&] { return e2e::CallsOf(*b, "E2EClassCall").size() >= kWorldCalls.size(); }));
        e2e::ExpectAnswers(kWorldCalls,
                           e2e::ClassCallAnswers(e2e::CallsOf(*b, "E2EClassCall"), kWorldCalls.size()),
                           {{"role", role}, {"league", league}});
        ASSERT_TRUE(players.Quit(*b)) << b->Error();
    }
    ASSERT_TRUE(run.SendLine("q"));
    EXPECT_EQ(run.WaitExit(60000), 0);
}

}  // namespace
