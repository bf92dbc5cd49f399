// A world player's lifecycle without a database: the base record and the parts answered by
// result doubles, the calls each step queues, the three save rates, the final save and its
// retries, the transport's gates, the entry position rules, map changes and revives.
#include <gtest/gtest.h>

#include <algorithm>
#include <lua.hpp>
#include <string>
#include <vector>

#include "actor/zor_statusmgr.h"
#include "map/zor_map.h"
#include "player/zor_playercfg.h"
#include "player/zor_worldplayertransport.h"
#include "runtime/zor_time.h"
#include "server/zor_scriptapi.h"
#include "server/zor_worldcenter.h"
#include "server/zor_worldcomm.h"
#include "skill/zor_skilldbdata.h"
#include "tests/support/zor_testfile.h"
#include "zor_loadedplayer.h"

namespace {

using namespace std::string_literals;
using playertest::SFakeResult;

class PlayerLifecycleTest : public playertest::LoadedPlayerWorld {};

using playertest::BaseRow;
using playertest::Context;
using playertest::Names;

TEST_F(PlayerLifecycleTest, LoadingQueriesThePartsThenEntersTheGameOnItsMap) {
    SPlayer* player = Loaded();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(Names(m_Proc.calls),
              (std::vector<std::string>{"GetRoleBaseData", "GetRoleData ItemList", "GetRoleData TaskList",
                                        "GetStarData", "GetRoleHouse", "GetTreasureHis",
                                        "GetRoleData EquipSuit", "GetTreasureHis", "GetTreasureNum", "Online",
                                        "QueryPlayerLostBattleResult", "GetAccBalance", "GetPoint", "GetPoint",
                                        "GetPoint", "GetPoint", "GetPoint", "GetPoint", "HaveNewReply",
                                        "GetSpecialStatus", "GetSignInfos"}));
    EXPECT_EQ(player->GetState(), kPlayerStateInGame);
    EXPECT_EQ(player->GetCounter(kCounterLoading), 0u);
    ASSERT_NE(player->GetMap(), nullptr);
    EXPECT_EQ(player->GetMap()->GetIndex(), m_MapIdx);
    // Not a first login: the stored life goes back on the body, which stays where it was saved
    // (a body without life would be revived at its revive position).
    EXPECT_EQ(player->GetNpc()->GetLife(), 40);
    EXPECT_EQ(player->GetNpc()->GetWorldPos().x, 100);
    EXPECT_EQ(player->GetNpc()->GetWorldPos().y, 100);
    // The daily and weekly resets due (a role never reset) ran with the entry, before any pass.
    EXPECT_NE(player->GetTask().GetTaskVal(SPlayerTask::kValDayPoint), 0u);
    EXPECT_NE(player->GetTask().GetTaskVal(SPlayerTask::kValWeekPoint), 0u);
    // Online again is refused and queues nothing.
    m_Proc.calls.clear();
    EXPECT_FALSE(player->Online());
    EXPECT_TRUE(m_Proc.calls.empty());
}

// The center holds its messages to a player's world from a transfer's start to its end. A login
// whose entry starts a transfer at once (a body without life revived at a point on another
// world) must tell the center that the login transfer ended before it asks for the next, or the
// center would take that end for the new transfer's and send into a world the player has left.
TEST_F(PlayerLifecycleTest, TheLoginTransferEndsBeforeTheEntryCanStartAnother) {
    m_On.reset();
    m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Runner);
    std::vector<std::string> row = BaseRow();
    row[15] = "3";  // revive map: not open on this world
    row[16] = "1";
    row[10] = "0";  // a new role, whose body enters without life
    row[34] = row[35] = "0";
    ASSERT_NE(Loaded(row), nullptr);
    std::string sent;
    for (const std::string& m : ToCenter()) sent += m;
    const size_t end = sent.find("Trans:EndTrans"), begin = sent.find("Trans:BeginTrans");
    ASSERT_NE(end, std::string::npos);
    ASSERT_NE(begin, std::string::npos) << "the revive asks for a transfer";
    EXPECT_LT(end, begin);
}

TEST_F(PlayerLifecycleTest, EachRateWritesItsDirtyPartsInItsOrder) {
    SPlayer* player = Loaded();
    ASSERT_NE(player, nullptr);
    SWPlayerDBMgr& db = player->GetDBMgr();
    // Each case also marks a part of another rate, which its pass leaves dirty.
    const struct {
        bool (SWPlayerDBMgr::*pass)();
        std::vector<int32_t> dirty;
        int32_t otherRate;
        std::vector<std::string> calls;
    } cases[] = {
        {&SWPlayerDBMgr::SaveHirate,
         {kDBExtraAttrData, kDBBaseAttrData, kDBCreature, kDBItem},
         kDBTask,
         {"SetRoleData ItemList", "SetRoleData EquipSuit", "SetRoleData Figure", "ClearItemCount",
          "SetRoleData Creature", "SetRoleAttrData", "SetRoleData ReserveList"}},
        {&SWPlayerDBMgr::SaveNormalrate,
         {kDBPower, kDBHouse, kDBCommonData, kDBSkill},
         kDBStatus,
         {"SetRoleData SkillList", "SetRoleTopData", "SetRoleData PowerInfo"}},
        {&SWPlayerDBMgr::SaveLowrate,
         {kDBTreasureBowl, kDBCommonRsv, kDBStatus, kDBConstellaction},
         kDBItem,
         {"SetRoleData StatusList", "SetStarData", "SetRoleData CommonList"}},
    };
    for (const auto& c : cases) {
        for (int32_t part : c.dirty) db.SetDirtyFlag(part, 1);
        db.SetDirtyFlag(c.otherRate, 1);
        m_Proc.calls.clear();
        EXPECT_TRUE((db.*c.pass)());
        EXPECT_EQ(Names(m_Proc.calls), c.calls);
        EXPECT_EQ(db.GetDirtyMask(), 1u << c.otherRate);
        db.SetDirtyFlag(c.otherRate, 0);
    }
    // A part that cannot be queued ends the pass: the parts after it wait.
    // A pet list no longer bound to its player has nothing to queue.
    player->GetCreatureList().Unit();
    for (int32_t part : {kDBItem, kDBCreature, kDBBaseAttrData, kDBExtraAttrData}) db.SetDirtyFlag(part, 1);
    m_Proc.calls.clear();
    EXPECT_FALSE(db.SaveHirate());
    EXPECT_EQ(Names(m_Proc.calls), (std::vector<std::string>{"SetRoleData ItemList", "SetRoleData EquipSuit",
                                                             "SetRoleData Figure", "ClearItemCount"}));
    EXPECT_EQ(db.GetDirtyMask(), 1u << kDBCreature | 1u << kDBBaseAttrData | 1u << kDBExtraAttrData);
    // The suits and the appearance belong to the item part: when one of them cannot be queued,
    // the part stays dirty and goes whole in the next pass.
    for (size_t refused : {2u, 3u}) {
        db.SetDirtyFlag(kDBItem, 1);
        m_Proc.calls.clear();
        m_Proc.refuseFrom = refused;
        EXPECT_FALSE(db.SaveHirate()) << refused;
        EXPECT_NE(db.GetDirtyMask() & 1u << kDBItem, 0u) << refused;
    }
    m_Proc.refuseFrom = 0;
}

TEST_F(PlayerLifecycleTest, ResultsAreCheckedBeforeTheyAreTaken) {
    struct SClock {
        uint32_t saved = g_SysTime.exchange(100000);
        ~SClock() { g_SysTime = saved; }
    } clock;
    SPlayer* player = Loaded();
    ASSERT_NE(player, nullptr);
    SWPlayerDBMgr& db = player->GetDBMgr();
    // A failed write goes again, as it was, in the player set's next second; a write that ran,
    // or an answer that is not the player's write, sends nothing.
    const struct {
        std::string context;
        int32_t ret, exe;
        bool again;
    } cases[] = {
        {Context(kDBRetSave, kId, kDBItem), 0, 0, false},
        {Context(kDBRetSave, kId, kDBItem), -1, 0, true},
        {Context(kDBRetSave, kId, kDBItem), 0, 2013, true},
        {Context(kDBRetSave, kId, kDBItem).substr(0, 5), -1, 0, false},  // too short
        {Context(kDBRetSave, kId + 1, kDBItem), -1, 0, false},           // another player's
        {Context(12, kId, kDBItem), -1, 0, false},                       // no such kind
    };
    for (const auto& c : cases) {
        m_Proc.calls.clear();
        ASSERT_TRUE(db.SaveSubTask(kDBItem));
        const std::string written = m_Proc.calls.at(0);
        SFakeResult result;
        result.retCode = c.ret;
        result.exeCode = c.exe;
        result.context = c.context;
        db.ProcessDBRet(&result);
        m_Proc.calls.clear();
        ++g_SysTime;
        SGetPlayerSet()->TimeTrigger1FPS();
        EXPECT_EQ(std::count(m_Proc.calls.begin(), m_Proc.calls.end(), written), c.again ? 1 : 0)
            << c.context.size() << " " << c.ret << " " << c.exe;
        // The writes still waiting for an answer get a good one.
        SFakeResult ok;
        ok.retCode = 0;
        ok.context = Context(kDBRetSave, kId, kDBItem);
        for (int i = 0; i < 2 && db.IsWritePending(kDBItem); ++i) db.ProcessDBRet(&ok);
        EXPECT_FALSE(db.IsWritePending(kDBItem));
    }
}

TEST_F(PlayerLifecycleTest, AnAnswerOfTheSkillOrSweepRecordIsTakenByItsFacet) {
    // A skill record without skills and 7 skill points; a sweep of map 5 at level 1, 3 runs.
    std::string skills(kSkillRecordHeadSize, '\0');
    SWriteSkillRecordHead(reinterpret_cast<unsigned char*>(skills.data()), 0, 7);
    const std::string sweep = {0, 0, 5, 0, 0, 0, 1, 0, 3, 0, 0, 0, 0, 0, 0, 0};
    const struct {
        const char* why;
        uint8_t part;
        std::string record;
        bool taken;
    } cases[] = {
        {"the skill points", kDBSkill, skills, true},
        {"a skill record shorter than its head", kDBSkill, skills.substr(0, 3), false},
        {"the sweep", kDBInstClean, sweep, true},
        {"a sweep record of 5 bytes", kDBInstClean, sweep.substr(0, 5), false},
    };
    for (const auto& c : cases) {
        SPlayer* player = Loaded();
        ASSERT_NE(player, nullptr) << c.why;
        Answer(player, c.part, {{c.record}});
        if (c.taken) {
            EXPECT_EQ(player->GetState(), kPlayerStateInGame) << c.why;
            if (c.part == kDBSkill) {
                EXPECT_EQ(player->GetNpc()->GetSkillList().GetSkillPoint(), 7);
            } else {
                EXPECT_EQ(player->GetInstanceClean().GetCleanMapTmpId(), 5u);
                EXPECT_EQ(player->GetInstanceClean().GetCleanCnt(), 3);
            }
        } else {
            EXPECT_EQ(player->GetState(), kPlayerStateLogout) << c.why << ": the login fails";
        }
        SGetPlayerSet()->Destroy(player->GetIndex());
    }
}

TEST_F(PlayerLifecycleTest, StatusesOfTheAddressAreGivenOnceTheyAnswer) {
    ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
    ASSERT_TRUE(zortest::WriteFile("./scripts/status/preload.lua", "Log = {}\n"));
    ASSERT_TRUE(SGetStatusMgr()->Init());
    SPlayer* player = Loaded();
    ASSERT_NE(player, nullptr);
    SFakeResult result;
    result.rows = {{"1"}, {"0"}, {"7"}};
    result.context = Context(kDBRetOnlineStatus, kId, 0).substr(0, kDBContextLength);
    player->ProcessDBRet(&result);
    EXPECT_TRUE(player->IsHaveStatus(1));
    EXPECT_TRUE(player->IsHaveStatus(7));
    // A failed query gives nothing.
    SFakeResult failed = result;
    failed.rows = {{"2"}};
    failed.exeCode = 1;
    player->ProcessDBRet(&failed);
    EXPECT_FALSE(player->IsHaveStatus(2));
}

TEST_F(PlayerLifecycleTest, ABaseRecordThatIsNotOneGoodRowFailsTheLogin) {
    const struct {
        const char* why;
        int32_t ret, exe;
        size_t rows, cols;
    } cases[] = {
        {"procedure refused", 0, 0, 1, kBaseRecordColumns},
        {"did not run", 1, 1146, 1, kBaseRecordColumns},
        {"no row", 1, 0, 0, kBaseRecordColumns},
        {"two rows", 1, 0, 2, kBaseRecordColumns},
        {"a column short", 1, 0, 1, kBaseRecordColumns - 1},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(SGetPlayerSet()->Create(kId, "role", &m_Link, "uuid", &m_Shr), 1);
        SPlayer* player = SGetPlayerSet()->FindPlayer(kId);
        ASSERT_TRUE(player->Online());
        SFakeResult result;
        result.retCode = c.ret;
        result.exeCode = c.exe;
        std::vector<std::string> row = BaseRow();
        row.resize(c.cols);
        result.rows.assign(c.rows, row);
        result.context = Context(kDBRetLoad, kId, kDBBaseData);
        player->ProcessDBRet(&result);
        EXPECT_EQ(player->GetState(), kPlayerStateLogout) << c.why;
        EXPECT_EQ(player->GetNpc(), nullptr) << c.why;
        EXPECT_FALSE(player->GetDBMgr().IsDataLoadReady(kDBBaseData)) << c.why;
        // Never loaded, so never saved: the record may go at once.
        EXPECT_FALSE(player->Offline()) << c.why;
        EXPECT_TRUE(player->CanExcRemved()) << c.why;
        SGetPlayerSet()->Destroy(player->GetIndex());
    }
}

TEST_F(PlayerLifecycleTest, AFinalSaveResumesWhereItStoppedAndRewritesFailedPartsAsTheyWere) {
    SPlayer* player = Loaded();
    ASSERT_NE(player, nullptr);
    struct SClock {
        uint32_t saved = g_SysTime.exchange(100000);
        ~SClock() { g_SysTime = saved; }
    } clock;
    ASSERT_TRUE(player->GMEarn(1234));
    // The changed rank scores are written before the parts: here they are written already.
    player->GetRankAgent().SaveScore(true);
    player->ReqLogout();
    m_Proc.calls.clear();
    m_Proc.refuseFrom = 8;  // the eighth call cannot be queued
    EXPECT_FALSE(player->Offline());
    EXPECT_FALSE(player->CanExcRemved());
    EXPECT_EQ(m_Proc.calls.size(), 7u);
    m_Proc.refuseFrom = 0;
    EXPECT_TRUE(player->Offline());
    const std::vector<std::string> first = m_Proc.calls;
    const std::vector<std::string> names = Names(first);
    // Parts 0..21 once each (13 and 15 write nothing, 16..18 go with part 0 while logging
    // out, the suits and the appearance with the items); Offline, which closes the save, waits
    // for their answers.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "SetRoleBaseData",         "SetRoleData SkillList", "SetRoleData Ride",
                         "SetRoleData ItemList",    "SetRoleData EquipSuit", "SetRoleData Figure",
                         "ClearItemCount",          "SetRoleData TaskList",  "SetRoleData StatusList",
                         "SetRoleData Achievement", "SetRoleData Title",     "SetRoleData Creature",
                         "SetRoleData Talent",      "SetRoleData InstLimit", "SetStarData",
                         "SetRoleData CommonList",  "SetRoleData PrayData",  "SetRoleData InstClean",
                         "SetRoleData WHItemInfo",  "SetRoleData PowerInfo"}));
    ASSERT_NE(first[0].find(",10,1234,"), std::string::npos) << first[0];
    // The base and item writes fail (the database is away), the others run: the items and the
    // money have been cleared from the record since. The player set's next second writes the
    // two again as they were first queued; Offline goes only once every write has landed, and
    // until it answers the record stays.
    const auto save = [&](uint8_t part, int32_t exe) {
        SFakeResult r;
        r.retCode = 0;
        r.exeCode = exe;
        r.context = Context(kDBRetSave, kId, part);
        player->ProcessDBRet(&r);
    };
    m_Proc.calls.clear();
    for (uint8_t part = 0; part < kDBPartNum; ++part)
        save(part, part == kDBBaseData || part == kDBItem ? 2013 : 0);
    EXPECT_FALSE(player->CanExcRemved());
    EXPECT_TRUE(m_Proc.calls.empty()) << "not before the next second, and no Offline";
    SGetPlayerSet()->TimeTrigger1FPS();
    const std::vector<std::string> items(first.begin() + 3, first.begin() + 7);
    std::vector<std::string> again{first[0]};
    again.insert(again.end(), items.begin(), items.end());
    EXPECT_EQ(m_Proc.calls, again);
    SGetPlayerSet()->TimeTrigger1FPS();
    EXPECT_EQ(m_Proc.calls.size(), again.size()) << "nothing is waiting";
    // The retried item write fails again; its own bytes go once more.
    save(kDBBaseData, 0);
    save(kDBItem, 2013);
    EXPECT_EQ(m_Proc.calls.size(), again.size()) << "no Offline while a write waits";
    m_Proc.calls.clear();
    SGetPlayerSet()->TimeTrigger1FPS();
    EXPECT_TRUE(m_Proc.calls.empty()) << "once a second";
    g_SysTime += SWPlayerDBMgr::kRetrySeconds;
    SGetPlayerSet()->TimeTrigger1FPS();
    EXPECT_EQ(m_Proc.calls, items);
    // The last write lands: Offline goes at once. A failed Offline goes again in a later second.
    save(kDBItem, 0);
    ASSERT_EQ(m_Proc.calls.size(), items.size() + 1);
    EXPECT_EQ(Names({m_Proc.calls.back()}), std::vector<std::string>{"Offline"});
    SFakeResult offline;
    offline.context = Context(kDBRetOffline, kId, 0).substr(0, kDBContextLength);
    offline.retCode = 0;  // Offline's @result
    offline.exeCode = 2013;
    player->ProcessDBRet(&offline);
    EXPECT_FALSE(player->CanExcRemved());
    m_Proc.calls.clear();
    g_SysTime += SWPlayerDBMgr::kRetrySeconds;
    SGetPlayerSet()->TimeTrigger1FPS();
    EXPECT_EQ(Names(m_Proc.calls), std::vector<std::string>{"Offline"});
    offline.exeCode = 0;
    player->ProcessDBRet(&offline);
    EXPECT_TRUE(player->CanExcRemved());
}

TEST_F(PlayerLifecycleTest, TheEntryPositionWinsOverTheSavedOne) {
    // A saved instance id on a map template that has none is dropped.
    std::vector<std::string> row = BaseRow();
    row[21] = "5";
    SPlayer* player = Loaded(row);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetMap()->GetIndex(), m_MapIdx);
    SGetPlayerSet()->Destroy(player->GetIndex());

    ASSERT_EQ(SGetPlayerSet()->Create(kId, "role", &m_Link, "uuid", &m_Shr), 1);
    player = SGetPlayerSet()->FindPlayer(kId);
    player->ResetEnterPos({playertest::kChannelMap, 0, 300, 400, 0});
    ASSERT_TRUE(player->Online());
    Answer(player, kDBBaseData, {BaseRow()});
    for (uint8_t part : {kDBItem, kDBTask, kDBConstellaction, kDBHouse, kDBTreasureBowl})
        Answer(player, part);
    ASSERT_NE(player->GetNpc(), nullptr);
    EXPECT_EQ(player->GetNpc()->GetPosX(), 300);
    EXPECT_EQ(player->GetNpc()->GetPosY(), 400);
    EXPECT_EQ(player->GetChgToPos().x, 300);
}

TEST_F(PlayerLifecycleTest, MapChangesJumpHandOverOrFallBackToTheKick) {
    SPlayer* player = Loaded();
    ASSERT_NE(player, nullptr);
    // The own map and instance: a jump, no scheduled transfer.
    player->ChangeMap(playertest::kChannelMap, {500, 600, 0}, 0, 0);
    EXPECT_EQ(player->GetNpc()->GetPosX(), 500);
    EXPECT_EQ(player->GetTransSchedule(), uint32_t{kTransNone});
    // A map of another world goes to the transport, once for the same target.
    SWorldPlayerTransport* trans = SGetWorldPlayerTransport();
    EXPECT_EQ(player->GoToMap(9, {10, 10, 0}, 2), 2);
    EXPECT_EQ(trans->TransState(kId), 1);
    EXPECT_EQ(player->GetExchgPos().mapTemplateId, 9u);
    EXPECT_EQ(player->GoToMap(9, {10, 10, 0}, 2), 2);
    EXPECT_FALSE(trans->ReqTransToMap(player->GetIndex(), 9, 2));
    // A map change while one is scheduled only casts its status.
    player->ChangeMap(9, {10, 10, 0}, 3, 0);
    EXPECT_EQ(player->GetTransSchedule(), uint32_t{kTransChangeMap});
    player->ChangeMap(8, {10, 10, 0}, 0, 0);
    EXPECT_EQ(player->GetChgToPos().mapTemplateId, 9u);
    // Logging out drops the pending transfer.
    player->ToLogout();
    EXPECT_EQ(trans->TransState(kId), 2);
}

TEST_F(PlayerLifecycleTest, AMapChangeThatFindsNoPlaceEndsInKickSix) {
    SPlayer* player = Loaded();
    ASSERT_NE(player, nullptr);
    ASSERT_GE(SGetMapSet()->OpenMap(playertest::kChannelMap, 1, 1, 1), 0);
    player->GetMessager().FlushNagleBuff();
    m_Link.sent.clear();
    // Outside the small map: no leave or revive position to fall back to.
    player->ChangeMap(playertest::kChannelMap, {9000, 9000, 0}, 1, 0);
    EXPECT_EQ(player->GetState(), kPlayerStateLogout);
    EXPECT_EQ(m_Link.sent, std::vector<std::string>{"\x09\x06"s});
    EXPECT_EQ(player->GetMap()->GetIndex(), m_MapIdx);
}

TEST_F(PlayerLifecycleTest, LeavingAnInstanceRevivesAndGoesToTheReturnPosition) {
    SPlayer* player = Loaded();
    ASSERT_NE(player, nullptr);
    // Outside an instance the request does nothing.
    player->SetInstanceRemPos(playertest::kChannelMap, 200, 300, 0, 0);
    player->ReqLeave();
    EXPECT_EQ(player->GetNpc()->GetPosX(), 100);
    // Into a copy of the sample's instance template 2, whose entry script admits everybody.
    ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
    ASSERT_TRUE(SGetScriptEnv()->DoString("MapEnv = {ChkEnterCond = function() return 1 end}"));
    ASSERT_GE(SGetMapSet()->OpenMap(kInstanceMap, 1, 4, 4, 0), 0);
    player->ChangeMap(kInstanceMap, {100, 100, 0}, 1, 0);
    ASSERT_NE(player->GetMap(), nullptr);
    ASSERT_EQ(player->GetMap()->GetTemplateId(), kInstanceMap);
    player->SetInstanceRemPos(playertest::kChannelMap, 200, 300, 0, 0);
    player->OnDeath(-1);
    player->GetNpc()->ChgGhostState(1);
    player->ReqLeave();
    EXPECT_FALSE(player->IsDead());
    EXPECT_EQ(player->GetNpc()->GetPosX(), 200);
    EXPECT_EQ(player->GetNpc()->GetPosY(), 300);
    EXPECT_EQ(player->GetMap()->GetIndex(), m_MapIdx);
    EXPECT_EQ(player->GetTransSchedule(), uint32_t{kTransNone});
    EXPECT_EQ(player->GetState(), kPlayerStateInGame);
}

TEST_F(PlayerLifecycleTest, WaysOutChangeNothingOnceLoggingOut) {
    SPlayer* player = Loaded();
    ASSERT_NE(player, nullptr);
    // On another server, returning to the role list asks to go back first.
    m_Shr.ChgCenterShrIData(player_shrc_svr_id, int32_t(SGetSvrId()) + 1);
    player->ReqLogoutToRoleLs();
    EXPECT_EQ(player->GetState(), kPlayerStateInGame);
    m_Shr.ChgCenterShrIData(player_shrc_svr_id, int32_t(SGetSvrId()));
    player->ReqLogoutToRoleLs();
    EXPECT_EQ(player->GetState(), kPlayerStateLogout);
    EXPECT_EQ(player->GetLogoutType(), kLogoutToRoleList);
    player->CmdExchgeSvr();
    player->ToLogout();
    EXPECT_EQ(player->GetLogoutType(), kLogoutToRoleList);
    EXPECT_EQ(SGetWorldPlayerTransport()->TransState(kId), 2);
}

TEST_F(PlayerLifecycleTest, ScriptsReachTheWaysOutAndTheRevivePoints) {
    ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
    SPlayer* player = Loaded();
    ASSERT_NE(player, nullptr);
    player->ExcScript(
        "Me:SetRevivePredefPos(3, 4) Me:SetInstanceRemPos(1, 10, 20, 30) Me:ReqLogoutToRoleLs()");
    EXPECT_EQ(player->GetRevivePredefMap(), 3u);
    EXPECT_EQ(player->GetRevivePredefPoint(), 4);
    EXPECT_EQ(player->GetState(), kPlayerStateLogout);
    EXPECT_EQ(player->GetLogoutType(), kLogoutToRoleList);
}

TEST_F(PlayerLifecycleTest, ScriptsReadTheBodyItsMapAndItsTeam) {
    ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
    SPlayer* player = Loaded();
    ASSERT_NE(player, nullptr);
    SNpc* body = player->GetNpc();
    body->SetUnaryAttr(npc_unary_teamid, 6);
    player->ExcScript(
        "Got = {Me:GetProf(), Me:GetSex(), Me:GetTeamId(), Me:IsInTeam(), Me:GetMap() ~= nil and 1 or 0}"
        " Me:RmvStatusByTpltId(1) Me:SetNetStatOption(0) Me:DumpCurState()");
    lua_State* L = SGetScriptEnv()->GetState();
    lua_getglobal(L, "Got");
    std::vector<lua_Integer> got;
    for (int i = 1; lua_istable(L, -1) && i <= 5; ++i) {
        lua_rawgeti(L, -1, i);
        got.push_back(lua_tointeger(L, -1));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    EXPECT_EQ(got, (std::vector<lua_Integer>{body->GetProfession(), body->GetSex(), 6, 1, 1}));
}

TEST_F(PlayerLifecycleTest, RevivesFollowTheMapsOptionsAndTheCharges) {
    SPlayer* player = Loaded();
    ASSERT_NE(player, nullptr);
    SNpc* body = player->GetNpc();
    // The revive mask of the map's template decides kinds 0 and 1 (the sample's instance allows
    // 1, its PVP field 2, its channel map 3); 2 and 3 need the instance status. A PVP map of
    // type 3 forbids a player's own revive.
    const struct {
        uint32_t map;
        bool local, remote, forbidden;
    } maps[] = {{kInstanceMap, true, false, false},
                {3, false, true, true},
                {playertest::kChannelMap, true, true, false}};
    ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
    ASSERT_TRUE(SGetScriptEnv()->DoString("MapEnv = {ChkEnterCond = function() return 1 end}"));
    for (const auto& m : maps) {
        const uint32_t instance = m.map == playertest::kChannelMap ? 0 : 1;
        if (instance != 0) {
            ASSERT_GE(SGetMapSet()->OpenMap(m.map, instance, 4, 4, 0), 0);
        }
        player->ChangeMap(m.map, {100, 100, 0}, instance, 0);
        ASSERT_EQ(player->GetMap()->GetTemplateId(), m.map);
        EXPECT_EQ(player->CanRevive(kReviveLocal), m.local) << m.map;
        EXPECT_EQ(player->CanRevive(kReviveRemote), m.remote) << m.map;
        EXPECT_FALSE(player->CanRevive(kReviveInstFast)) << m.map;
        EXPECT_EQ(player->IsCurCanLocalRevive(), m.local) << m.map;
        EXPECT_EQ(player->CanUserRevive(), !m.forbidden) << m.map;
    }
    SMap* map = player->GetMap();
    // A revive that costs nothing runs at once and restores life and mana; a watched player's
    // death and revive are recorded.
    player->SetSpyLv(1);
    m_Proc.calls.clear();
    player->OnDeath(-1);
    body->SetLife(0);
    body->ChgGhostState(1);
    EXPECT_TRUE(player->IsDead());
    player->ReqRevive(kReviveLocal);
    EXPECT_FALSE(player->IsDead());
    EXPECT_TRUE(body->IsAlive());
    EXPECT_EQ(body->GetLifePercent(), 100);
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_alive), 1);
    EXPECT_EQ(Names(m_Proc.calls), (std::vector<std::string>{"RecordPlayerAction", "RecordPlayerAction"}));
    player->SetSpyLv(0);
    // Kind 3 on a living body uses a charge and revives nothing; none left, nothing at all.
    player->GetTask().ChgTaskVal(124, 1);
    body->SetLife(10);
    player->ExcRevive(kReviveInstFast, 0);
    EXPECT_EQ(player->GetTask().GetTaskVal(124), 0);
    EXPECT_EQ(body->GetLife(), 10);
    player->ExcRevive(kReviveInstFast, 1);
    EXPECT_EQ(body->GetLife(), 10);
    // A forced revive of a living body fills life and mana.
    player->ExcRevive(kReviveLocal, 1);
    EXPECT_EQ(body->GetLifePercent(), 100);
    EXPECT_EQ(body->GetManaPercent(), 100);
    // A map whose special flag 0x4 forbids revive requests ignores them.
    map->SetSpecialFlagBit(0x4, 1);
    EXPECT_FALSE(player->IsCurCanLocalRevive());
    body->ChgGhostState(1);
    player->ReqRevive(kReviveLocal);
    EXPECT_TRUE(body->IsDead());
}

TEST_F(PlayerLifecycleTest, TheTransportRefusesShortLoginsAndKeepsTheStoredPosition) {
    std::string msg(kLoginMsgLength, '\0');
    msg[0] = 4;
    const uint32_t id = kId;
    std::memcpy(&msg[2], &id, 4);
    IConnection* connection = &m_Link;
    SCWPlayerShrData* shr = &m_Shr;
    std::memcpy(&msg[56], &connection, 8);
    std::memcpy(&msg[64], &shr, 8);
    std::memcpy(&msg[72], "role", 4);
    const SWorldPos pos{1, 0, -1, 5, 5};
    std::memcpy(&msg[121], &pos, sizeof pos);
    SWorldPlayerTransport* trans = SGetWorldPlayerTransport();
    EXPECT_EQ(trans->ProcessLoginTrans(reinterpret_cast<const uint8_t*>(msg.data()), int32_t(msg.size()) - 1),
              0);
    EXPECT_EQ(SGetPlayerSet()->FindPlayer(kId), nullptr);
    EXPECT_EQ(trans->ProcessLoginTrans(reinterpret_cast<const uint8_t*>(msg.data()), int32_t(msg.size())), 1);
    SPlayer* player = SGetPlayerSet()->FindPlayer(kId);
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->GetEnterPos().IsUsable());
    EXPECT_EQ(Names(m_Proc.calls), std::vector<std::string>{"GetRoleBaseData"});
    // A refused transfer kicks with reason 5.
    Answer(player, kDBBaseData, {BaseRow()});
    for (uint8_t part : {kDBItem, kDBTask, kDBConstellaction, kDBHouse, kDBTreasureBowl})
        Answer(player, part);
    ASSERT_TRUE(trans->ReqTransToMap(player->GetIndex(), 9, 0));
    player->GetMessager().FlushNagleBuff();
    m_Link.sent.clear();
    trans->BeginRet(kId, 0);
    EXPECT_EQ(trans->TransState(kId), 2);
    EXPECT_EQ(m_Link.sent, std::vector<std::string>{"\x09\x05"s});
}

// Consecutive days in the game. The entry goes on with the run of task value 51 when the role
// left yesterday or today and begins a run today otherwise; the first second in the game casts
// PlayerCfg key 266 with the run's whole days as the status level.
struct SContiOnlineCase {
    const char* why;
    int32_t firstDaysAgo;  // task value 51 as days before now; -1 for none
    uint32_t leftAgo;      // seconds since the role was saved
    bool runGoesOn;
    uint32_t level;
};

class PlayerContiOnlineTest : public playertest::LoadedPlayerWorld,
                              public ::testing::WithParamInterface<SContiOnlineCase> {
protected:
    static constexpr uint32_t kScriptedStatus = 8;  // the sample's status with a precondition
    static constexpr uint32_t kDay = 86400;

    void SetUp() override {
        LoadedPlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
        ASSERT_TRUE(zortest::WriteFile("./scripts/status/preload.lua", "Levels = {}\n"));
        ASSERT_TRUE(SGetStatusMgr()->Init());
        ASSERT_TRUE(SGetScriptEnv()->DoString(
            "StatusEnv.PreCond = function(self, t, s, l, a) return 1 end\n"
            "StatusEnv.OnAdd = function(self, t, s, l, a) Levels[#Levels + 1] = a end"));
        SGetPlayerCfg()->SetInt(kPlayerCommonVar, kPlayerCommonContiOnlineBuff, kScriptedStatus);
    }
    void TearDown() override {
        SGetPlayerCfg()->SetInt(kPlayerCommonVar, kPlayerCommonContiOnlineBuff, 0);
        LoadedPlayerWorld::TearDown();
    }
    // The task record holding value 51 only: version 3, one value, no counters or tasks.
    static std::string TaskRecord(uint32_t value) {
        std::string r = {3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 51, 0};
        for (int b = 0; b < 4; ++b) r.push_back(char(uint8_t(value >> (8 * b))));
        return r;
    }
    std::string Levels() {
        lua_State* L = SGetScriptEnv()->GetState();
        lua_getglobal(L, "Levels");
        std::string out;
        for (int i = 1; lua_istable(L, -1); ++i) {
            lua_rawgeti(L, -1, i);
            const bool end = lua_isnil(L, -1);
            if (!end) out += (out.empty() ? "" : ",") + std::to_string(lua_tointeger(L, -1));
            lua_pop(L, 1);
            if (end) break;
        }
        lua_pop(L, 1);
        return out;
    }
};

TEST_P(PlayerContiOnlineTest, TheEntryKeepsOrBeginsTheRunAndTheFirstSecondCastsItsDays) {
    const SContiOnlineCase& c = GetParam();
    const uint32_t now = SUnixTimeStamp();
    const uint32_t first = c.firstDaysAgo < 0 ? 0 : now - uint32_t(c.firstDaysAgo) * kDay;
    std::vector<std::string> row = BaseRow();
    row[12] = std::to_string(now - c.leftAgo);
    SPlayer* player = Loaded(row, {}, c.firstDaysAgo < 0 ? std::vector<std::vector<std::string>>{}
                                                         : std::vector<std::vector<std::string>>{{TaskRecord(first)}});
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->GetState(), kPlayerStateInGame);
    const uint32_t kept = player->GetTask().GetTaskVal(51);
    if (c.runGoesOn) {
        EXPECT_EQ(kept, first) << c.why;
    } else {
        EXPECT_GE(kept, now) << c.why << ": a run begins now";
    }
    // The run that goes on is cast as the entry takes it; else the first second of the pass casts.
    for (int i = 0; i < 10; ++i) SGetPlayerSet()->TimeTrigger10FPS();
    EXPECT_EQ(Levels(), std::to_string(c.level)) << c.why << ": cast once, with the run's days";
    for (int i = 0; i < 10; ++i) SGetPlayerSet()->TimeTrigger10FPS();
    EXPECT_EQ(Levels(), std::to_string(c.level)) << c.why << ": not again on the same day";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerContiOnlineTest,
    ::testing::Values(SContiOnlineCase{"a new role", -1, 3600, false, 0},
                      SContiOnlineCase{"left yesterday, three days into the run", 3, 86400, true, 3},
                      SContiOnlineCase{"left today, on the run's first day", 0, 60, true, 0},
                      SContiOnlineCase{"away more than two days", 5, 3 * 86400, false, 0}));

}  // namespace
