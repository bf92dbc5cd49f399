// The center's team instances and random teams, driven through the worlds' Enter message and
// "CTeamMgr:" calls: tickets, new copies and lines, moving the members, the captain's reset,
// transfer and task offers, and the random team arranger's pools.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "login/zor_cplayer.h"
#include "map/tests/zor_centermaprig.h"
#include "map/zor_instancechoice.h"
#include "map/zor_maptemplate.h"
#include "map/zor_maptplcols.h"
#include "script/zor_scriptbind.h"
#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"
#include "social/tests/zor_centerteamrig.h"
#include "social/zor_centerteammgr.h"
#include "social/zor_cteam.h"
#include "social/zor_teamproto.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace {

using maptest::kField;
using maptest::kKeep;
using maptest::kRuin;
using teamtest::Call;

// Group 1 offers Keep and Ruin, group 2 Moor: the arranger keeps pools for the three.
constexpr const char* kChoice =
    "instance_choice_group_id\tinstance_choice_group_name\tinstance_choice_group_mapcount\t"
    "instance_choice_map_id0_lv0\tinstance_choice_map_enterpos0\tinstance_choice_map_lvmask0\t"
    "instance_choice_map_id1_lv0\tinstance_choice_map_enterpos1\tinstance_choice_map_lvmask1\t"
    "instance_choice_map_id2_lv0\r\n"
    "1\t1\t1\t1\t1\t1\t1\t1\t1\t1\r\n"
    "1\tKeeps\t2\t2\t1\t1\t5\t1\t1\t0\r\n"
    "2\tMoors\t1\t7\t1\t1\t0\t0\t0\t0\r\n";

// The fixture adds the arranger to the center team rig and gives the tests their helpers: Enter,
// On and RT feed input, while Moved, ResCode and Waiting read the results. Moved and ResCode both
// take their text from Sent(), which hands over what was recorded and then starts afresh. A test
// that needs several facts about one batch therefore has to keep a single Sent() result.
class TeamInstanceTest : public teamtest::CenterTeamTest {
protected:
    // The choice table must be on disk before the arranger's Init, which builds its instances from
    // it. Group 1 lists two maps and group 2 one, hence the count of 3 checked at the end.
    void SetUp() override {
        zortest::WriteFile("./settings/map/instancechoice.txt",
                           zortest::WithEveryColumn(SInstanceChoice::m_Creator.GetDecleration(), kChoice));
        CenterTeamTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the arranger would start on a half-built rig.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(teams().GetArranger().Init());
        ASSERT_EQ(teams().GetArranger().GetInstanceNum(), 3u);
    }
    // The arranger goes first because it is reached through teams(), which comes from the base
    // rig.
    void TearDown() override {
        teams().GetArranger().Unit();
        CenterTeamTest::TearDown();
    }
    // The world's Enter message for the team.
    void Enter(SCTeam* team, uint32_t map, uint32_t create, uint32_t sourceMap = 0, uint32_t sourceInst = 0) {
        // The message is written to bytes and handed to ProcessWorldMsg, so the wire format is
        // exercised along with the team logic.
        teamproto::SEnterMsg msg;
        msg.team = team->GetId();
        msg.mapId = map;
        msg.level = 1;
        // Move expects this 3 as the second argument of ChangeMapToPos, so the two have to change
        // together.
        msg.position = 3;
        msg.create = create;
        // With both source values left at 0 the whole team is moved; a map and an instance limit
        // the move to the members standing there.
        msg.sourceMapId = sourceMap;
        msg.sourceInstanceId = sourceInst;
        uint8_t out[teamproto::kEnterLen];
        const size_t len = msg.Write(out);
        teams().ProcessWorldMsg(1, out, int32_t(len));
    }
    // The players a move command reached since the last look, as "id:command".
    std::set<std::string> Moved() {
        // The text in front of the command names the connection and is cut off, so the
        // expectations hold whichever world a player is on. A set is returned, so a command sent
        // twice to one player counts once.
        std::set<std::string> out;
        for (const std::string& s : Sent()) {
            const size_t at = s.find("PlayerSet:PlayerExc:");
            if (at != std::string::npos) out.insert(s.substr(at));
        }
        return out;
    }
    // Builds the entry that Moved should hold for one player. Whole texts are compared, so the
    // blanks inside the brackets matter.
    static std::string Move(uint32_t id, uint32_t map, uint32_t inst) {
        const std::string command =
            "Me:ChangeMapToPos( " + std::to_string(map) + ",3," + std::to_string(inst) + " )";
        return Call("PlayerSet:PlayerExc", id, command.c_str());
    }
    // Places a player for the source filter of Enter; the coordinates keep their defaults.
    void On(uint32_t id, uint32_t map, uint32_t inst) {
        SWorldPos pos;
        pos.mapTemplateId = map;
        pos.instanceId = inst;
        P(id)->SetWorldPos(pos);
    }
    // "CTeamMgr:ReqRT" with the instance ids and pool values (the rest 0).
    void RT(uint32_t id, std::vector<int32_t> maps, std::vector<int32_t> pools) {
        // Unused pool slots are -1 rather than 0, because 0 is itself a pool number. RT(9,
        // {kKeep}, {0}) sends Keep, seven zeros, then 0, -1, -1.
        int32_t v[11] = {0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1};
        for (size_t i = 0; i < maps.size() && i < 8; ++i) v[i] = maps[i];
        for (size_t i = 0; i < pools.size() && i < 3; ++i) v[8 + i] = pools[i];
        // The return value is 1 for refused requests too, so a test learns the outcome from
        // ResCode.
        EXPECT_EQ(teams().ReqRT(id, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]), 1);
    }
    // Player and team ids share one set, so a player and a team with the same number would look
    // like one entry. A pool that is not found reads as empty.
    std::set<uint32_t> Waiting(uint32_t map, int32_t pool) {
        std::set<uint32_t> out;
        if (const auto* p = teams().GetArranger().FindPool(map, pool)) {
            for (const auto& [id, player] : p->players) out.insert(id);
            for (const auto& [id, team] : p->teams) out.insert(id);
        }
        return out;
    }
    // A player without a team gives an empty list, which the arranger table uses to mean that he
    // still waits.
    std::vector<uint32_t> MembersOf(uint32_t id) {
        std::vector<uint32_t> out;
        if (SCTeam* team = TeamOf(id)) team->ForEach([&](SCPlayer& m) { out.push_back(m.GetID()); });
        return out;
    }
    // Searches the sent text for the player's answer with a code from 0 to 19 and returns the
    // first hit. 99 lies outside that range, so a missing answer cannot be taken for code 0. The
    // call uses up the recorded text: asking twice without a new request gives 99 the second time.
    uint32_t ResCode(uint32_t id) {
        for (const std::string& s : Sent())
            for (uint32_t code = 0; code < 20; ++code)
                if (s.find(Call("TeamMgr:ResCode", id, code)) != std::string::npos) return code;
        return 99;
    }
};

TEST_F(TeamInstanceTest, TwoEntersMeetInOneCopyAndTheTicketFollowsItsEnd) {
    SCTeam* team = Team(1, {2});
    Enter(team, kKeep, 1);
    const uint32_t copy = team->GetInstTickets().GetInstanceID(kKeep);
    ASSERT_NE(copy, 0u) << "Keep is team-owned (type 1): the new copy is the team's ticket";
    EXPECT_EQ(Moved(), (std::set<std::string>{Move(1, kKeep, copy), Move(2, kKeep, copy)}));
    // The first Enter stored the copy as the ticket; this one finds the ticket and reuses it
    // despite the create flag, which is why the registration count below stays at 1.
    Enter(team, kKeep, 1);
    EXPECT_EQ(Moved(), (std::set<std::string>{Move(1, kKeep, copy), Move(2, kKeep, copy)}))
        << "the same copy";
    EXPECT_EQ(mgr().GetRegCount(kKeep), 1u);

    // The copy ends: its ticket is cleared; without the create flag nothing happens, with it a
    // new copy is made.
    const uint32_t host = mgr().FindInstReg(kKeep, copy)->worldId;
    // The end arrives in two steps: the hosting world reports the copy destroyed, then the worlds
    // in turn report it unregistered.
    Key(host, kInstW2CDestroyed, kKeep, copy);
    for (uint32_t w = 1; w <= maptest::kWorlds; ++w) Key(w, kInstW2CUnreged, kKeep, copy);
    EXPECT_EQ(team->GetInstTickets().GetInstanceID(kKeep), 0u);
    // Throws away whatever the end of the copy sent, so the empty Moved() below speaks for the
    // next Enter alone.
    Drain();
    Enter(team, kKeep, 0);
    EXPECT_TRUE(Moved().empty());
    Enter(team, kKeep, 1);
    const uint32_t fresh = team->GetInstTickets().GetInstanceID(kKeep);
    EXPECT_NE(fresh, 0u);
    EXPECT_NE(fresh, copy);
    // An end of another copy leaves the ticket alone.
    team->OnInstDestroy(kKeep, copy);
    // A late notice about the first copy carries a number that differs from the ticket, so it must
    // not cost the team its new copy.
    EXPECT_EQ(team->GetInstTickets().GetInstanceID(kKeep), fresh);
}

TEST_F(TeamInstanceTest, EntryCasesTable) {
    struct Case {
        const char* what;
        uint32_t map;
        uint32_t create;
        bool movesAny;
        bool ticket;
        // Set for the row that takes the worlds away while the team enters.
        bool noWorld = false;
    };
    const Case cases[] = {
        {"an unknown map moves nobody", 300, 1, false, false},
        {"an instance map without ticket and create flag moves nobody", kRuin, 0, false, false},
        {"an ownerless instance map makes a copy but no ticket", kRuin, 1, true, false},
        {"a lines map sends the team to the line the map manager picks", kField, 0, true, false},
        {"a copy that no world can take moves nobody", kKeep, 1, false, false, true},
    };
    for (const Case& c : cases) {
        // A new team per row, dismissed at the end, keeps a ticket won in one row from deciding
        // the next.
        SCTeam* team = Team(3, {4});
        // The flag is part of the loop condition, so the rows without it leave the worlds
        // connected.
        for (uint32_t w = 1; c.noWorld && w <= maptest::kWorlds; ++w) mgr().OnWorldDisconnect(w);
        Enter(team, c.map, c.create);
        for (uint32_t w = 1; c.noWorld && w <= maptest::kWorlds; ++w) mgr().OnWorldConnect(w);
        const std::set<std::string> moved = Moved();
        EXPECT_EQ(!moved.empty(), c.movesAny) << c.what;
        EXPECT_EQ(team->GetInstTickets().GetInstanceID(c.map) != 0, c.ticket) << c.what;
        if (c.map == kField) {
            // The manager is asked for its line after the team was sent, so the check relies on
            // the entry not having changed that choice.
            uint32_t line = 0;
            mgr().FindEnterableInsWorld(kField, 0, &line);
            EXPECT_NE(line, 0u);
            EXPECT_TRUE(moved.count(Move(3, kField, line))) << c.what;
        }
        teams().ReqDissmiss(3);
        Drain();
    }
}

TEST_F(TeamInstanceTest, ASourceMapMovesOnlyTheMembersOnIt) {
    SCTeam* team = Team(1, {2, 3});
    On(1, kField, 1);
    On(2, kField, 1);
    // Player 3 is on the right map but in instance 2, which shows that map and instance must both
    // match.
    On(3, kField, 2);
    Enter(team, kKeep, 1, kField, 1);
    const uint32_t copy = team->GetInstTickets().GetInstanceID(kKeep);
    EXPECT_EQ(Moved(), (std::set<std::string>{Move(1, kKeep, copy), Move(2, kKeep, copy)}));
}

TEST_F(TeamInstanceTest, AResetGivesEveryFacetTheNewUUIDAndDropsTheTicket) {
    SCTeam* team = Team(1, {2, 3});
    Enter(team, kKeep, 1);
    // Copied into a string, because GetUUID hands out a C string and the reset may overwrite the
    // characters behind it.
    const std::string old = team->GetUUID();
    EXPECT_EQ(teams().ReqRstInst(2, kKeep), 0);
    EXPECT_EQ(ResCode(2), uint32_t(kTeamOpPrivilege));
    EXPECT_EQ(teams().ReqRstInst(1, kKeep), 1);
    EXPECT_EQ(ResCode(1), 0u) << "the code is sent, 0 included";
    EXPECT_NE(old, team->GetUUID());
    EXPECT_EQ(team->GetInstTickets().GetInstanceID(kKeep), 0u);
    // The members hold a saved UUID of their own, so the reset has to reach the three players as
    // well as the team object.
    for (uint32_t id : {1u, 2u, 3u})
        EXPECT_STREQ(P(id)->GetPlayerTeam().GetSavedUUID(), team->GetUUID()) << id;
}

TEST_F(TeamInstanceTest, TransferOffersGoToEveryMemberOnlyFromTheCaptain) {
    SCTeam* team = Team(1, {2});
    teams().ReqTeamTrans(2, kField, 10, 20, 30, 1);
    EXPECT_EQ(ResCode(2), uint32_t(kTeamOpPrivilege));
    teams().ReqTeamTrans(1, kField, 10, 20, 30, 1);
    // One Sent() result serves the checks below; a second call would find nothing.
    const auto sent = Sent();
    // The number in front is the player's connection, 1 + id % 3: player 1 is on connection 2 and
    // player 2 on connection 3.
    for (uint32_t id : {1u, 2u})
        EXPECT_TRUE(Has(sent, std::to_string(1 + id % 3) + " " +
                                  Call("TeamMgr:InvTTrans", team->GetId(), kField, 10, 20, 30, 1u, id)))
            << id;
    EXPECT_TRUE(Has(sent, "2 " + Call("TeamMgr:ResCode", 1u, uint32_t(kTeamOpPassed))));
    // With the setting at 0 even the captain is refused, and the code differs from the one for a
    // missing privilege.
    team->SetTeamSetting(kTeamSetTrans, 0);
    teams().ReqTeamTrans(1, kField, 10, 20, 30, 1);
    EXPECT_EQ(ResCode(1), uint32_t(kTeamOpSetting));
}

// A world's "CTeamMgr:ReqTransToCap" call: the member is sent to the captain's place, only of
// the asked map kind when one is given; a player without a team gets code 4.
TEST_F(TeamInstanceTest, AMemberIsSentToTheCaptainsPlace) {
    Team(1, {2});
    // The instance stands second in SWorldPos but last in the ChangeMap command: {kField, 3, 10,
    // 20, 30} becomes (kField,10,20,30,3).
    P(1)->SetWorldPos(SWorldPos{kField, 3, 10, 20, 30});
    IScriptEnv* env = SGetScriptEnv();
    // Puts the live manager into the script state, so the calls below go through the script
    // binding and not straight to the method.
    SScriptSetGlobalObj(env->GetState(), "CTeamMgr", &teams(), "SCenterTeamMgr");
    const std::string command = "Me:ChangeMap(" + std::to_string(kField) + ",10,20,30,3)";
    const std::string move = "3 " + Call("PlayerSet:PlayerExc", 2u, command.c_str());
    ASSERT_TRUE(env->DoString("CTeamMgr:ReqTransToCap(2)"));
    EXPECT_TRUE(Has(Sent(), move));
    // The kind is read from the map template so that the test follows the table; adding 1 gives a
    // kind the map does not have.
    const int32_t cate = SMapTemplateQueryer(kField).GetInt(SMapTplCol("map_cate"));
    ASSERT_TRUE(env->DoString(("CTeamMgr:ReqTransToCap(2, " + std::to_string(cate + 1) + ")").c_str()));
    EXPECT_TRUE(Sent().empty());
    // The matching call is made when the map's kind is above 0 and left out otherwise.
    if (cate > 0) {
        ASSERT_TRUE(env->DoString(("CTeamMgr:ReqTransToCap(2, " + std::to_string(cate) + ")").c_str()));
        EXPECT_TRUE(Has(Sent(), move));
    }
    // Player 5 was put in no team, so it is the missing team that fails here and not the map kind.
    ASSERT_TRUE(env->DoString("CTeamMgr:ReqTransToCap(5, -1)"));
    EXPECT_EQ(ResCode(5), uint32_t(kTeamOpFailed));
}

TEST_F(TeamInstanceTest, ATaskHookAnsweringZeroSendsNothing) {
    SCTeam* team = Team(1, {2});
    IScriptEnv* env = SGetScriptEnv();
    // "TaskEnv or {}" keeps a table that is already there and adds the hook to it. The hook
    // returns 0 for task 7 and 1 for other tasks, so two requests that differ in the task id alone
    // show both outcomes.
    ASSERT_TRUE(
        env->DoString("TaskEnv = TaskEnv or {}; function TaskEnv.OnTeamReqRecv(t, a) "
                      "if a == 7 then return 0 end return 1 end"));
    teams().ReqTaskRcv(2, 7, 1, 2);
    EXPECT_TRUE(Sent().empty());
    // Player 2 makes the offer, so it does not take a captain. The last argument of the sent call
    // is the receiver's id: 1 goes out on connection 2, and 2 on connection 3.
    teams().ReqTaskRcv(2, 8, 1, 2);
    const auto sent = Sent();
    EXPECT_TRUE(Has(sent, "2 " + Call("TeamMgr:ReqTaskRcv", 8u, 1u, 2u, 1u)));
    EXPECT_TRUE(Has(sent, "3 " + Call("TeamMgr:ReqTaskRcv", 8u, 1u, 2u, 2u)));
    (void)team;
}

// ---- random teams

TEST_F(TeamInstanceTest, ATeamsPoolValuesKeepOnlyZeroToTwo) {
    Team(1, {2, 3, 4});
    // Of 5, 1 and 7 the 1 alone is a valid pool; it moves up to slot 0 and poolCount becomes 1.
    RT(1, {kKeep}, {5, 1, 7});
    EXPECT_EQ(ResCode(1), 0u);
    const SRandomInstReq& req = TeamOf(1)->GetRandomInst();
    ASSERT_EQ(req.poolCount, 1);
    EXPECT_EQ(req.pools[0], 1);
    // A team waits under its team id, not under its captain's player id.
    EXPECT_EQ(Waiting(kKeep, 1), std::set<uint32_t>{TeamOf(1)->GetId()});
    EXPECT_TRUE(Waiting(kKeep, 0).empty());
}

TEST_F(TeamInstanceTest, ArrangerCasesTable) {
    // Each case: teams made first (captain, members), players asking in order, then what must hold.
    struct Ask {
        uint32_t player;
        std::vector<int32_t> maps;
    };
    struct Case {
        const char* what;
        std::vector<std::vector<uint32_t>> teamsFirst;  // captain first
        std::vector<Ask> asks;
        // Those who waited come first and the last asker stands at the end; the captain check
        // below relies on that.
        std::vector<uint32_t> formed;   // members of the last asker's team; empty: he waits
        std::set<uint32_t> leftInPool;  // players and teams left in pool 0 of Keep
    };
    const std::vector<int32_t> keep = {int32_t(kKeep)};
    const Case cases[] = {
        {"four waiting and a fifth form a team, the lowest id captain",
         {},
         {{5, keep}, {3, keep}, {9, keep}, {7, keep}, {1, keep}},
         {3, 5, 7, 9, 1},
         {}},
        {"two waiting and a team of two: the arriving player waits",
         {{20, 21}},
         {{5, keep}, {3, keep}},
         {},
         {3, 5}},
        {"a request naming two instances ends in the second one's team",
         {},
         {{5, {int32_t(kRuin)}},
          {6, {int32_t(kRuin)}},
          {7, {int32_t(kRuin)}},
          {8, {int32_t(kRuin)}},
          {1, {int32_t(kKeep), int32_t(kRuin)}}},
         {5, 6, 7, 8, 1},
         {}},
        {"all-zero instance values wait nowhere", {}, {{1, {}}}, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> captains;
        for (const auto& t : c.teamsFirst) {
            Team(t[0], std::vector<uint32_t>(t.begin() + 1, t.end()));
            captains.push_back(t[0]);
            // The teams ask before the single players do, so they are already in the pool when the
            // first player arrives.
            RT(t[0], keep, {0});
        }
        for (const Ask& a : c.asks) RT(a.player, a.maps, {0});
        const uint32_t last = c.asks.back().player;
        // Code 0 means that the request was taken; it covers being put in a pool as well as
        // getting a team.
        EXPECT_EQ(ResCode(last), 0u) << c.what;
        std::vector<uint32_t> members = MembersOf(last);
        std::vector<uint32_t> want = c.formed;
        std::sort(want.begin(), want.end());
        std::sort(members.begin(), members.end());
        EXPECT_EQ(members, want) << c.what;
        std::set<uint32_t> left = c.leftInPool;
        // Team ids are not known until the teams are made, so the rows list players and the ids
        // are added here.
        for (uint32_t cap : captains) left.insert(TeamOf(cap)->GetId());
        EXPECT_EQ(Waiting(kKeep, 0), left) << c.what;
        if (!c.formed.empty()) {
            // The last asker is left out of the search. From {3, 5, 7, 9, 1} the range holds 3, 5,
            // 7 and 9, so the captain is 3 although player 1 has the lower id: the lowest of those
            // who were waiting leads.
            EXPECT_TRUE(TeamOf(last)->IsCaptain(P(*std::min_element(c.formed.begin(), c.formed.end() - 1))))
                << c.what;
            EXPECT_TRUE(Waiting(kRuin, 0).empty()) << c.what << ": in no pool of the first instance";
        }
        // Leave nothing for the next case.
        for (uint32_t id = 1; id <= kPlayers; ++id) {
            // The captain's dismissal breaks up the team; the empty request that follows replaces
            // what the player asked for earlier and so takes him out of the pools.
            if (TeamOf(id) != nullptr && TeamOf(id)->IsCaptain(P(id))) teams().ReqDissmiss(id);
            RT(id, {}, {});
        }
        Drain();
        EXPECT_TRUE(Waiting(kKeep, 0).empty()) << c.what;
    }
}

TEST_F(TeamInstanceTest, AWaitingTeamTakesArrivalsAndFillsItself) {
    // A team of four waits; a player arrives and joins it; the team leaves its pools.
    Team(1, {2, 3, 4});
    // Two maps and two pool values give the team four places to wait: pools 0 and 1 of Keep and of
    // Ruin.
    RT(1, {kKeep, kRuin}, {0, 1});
    const uint32_t four = TeamOf(1)->GetId();
    EXPECT_EQ(Waiting(kRuin, 1), std::set<uint32_t>{four});
    RT(9, {kKeep}, {0});
    EXPECT_EQ(TeamOf(9), TeamOf(1));
    EXPECT_TRUE(Waiting(kKeep, 0).empty() && Waiting(kRuin, 1).empty());

    // A team of three and one waiting player: an arrival joins, then the waiting player.
    Team(10, {11, 12});
    RT(10, {kKeep}, {0});
    RT(13, {kKeep}, {0});
    EXPECT_EQ(TeamOf(13), nullptr) << "1 + 3 is 4: the player waits beside the team";
    // Now 1 waiting, 3 in the team and the newcomer make 5, the full size, so 14 and 13 both go
    // in.
    RT(14, {kKeep}, {0});
    EXPECT_EQ(TeamOf(14), TeamOf(10));
    EXPECT_EQ(TeamOf(13), TeamOf(10));
    EXPECT_EQ(TeamOf(10)->GetTeamMemNum(), 5);

    // A captain of three asking while two wait is filled at once; nothing is recorded.
    RT(20, {kKeep}, {2});
    RT(21, {kKeep}, {2});
    Team(15, {16, 17});
    // The two players wait in pool 2, so the captain has to name that pool to meet them: 3 + 2 is
    // 5.
    RT(15, {kKeep}, {2});
    EXPECT_EQ(ResCode(15), 0u);
    EXPECT_EQ(TeamOf(15)->GetTeamMemNum(), 5);
    EXPECT_EQ(TeamOf(15)->GetRandomInst().idCount, 0);
}

TEST_F(TeamInstanceTest, TheLowerTeamIdTakesTheArrival) {
    // The next team gets the number after this one, which fixes the two ids as 7 and 9.
    teams().SetLastID(6);
    Team(1, {2, 3});  // team 7
    teams().SetLastID(8);
    Team(4, {5, 6});  // team 9
    ASSERT_EQ(TeamOf(1)->GetId(), 7u);
    ASSERT_EQ(TeamOf(4)->GetId(), 9u);
    // Team 9 asks first, so the asking order would favour it; that team 7 wins must come from its
    // id.
    RT(4, {kKeep}, {0});
    RT(1, {kKeep}, {0});
    RT(10, {kKeep}, {0});
    RT(11, {kKeep}, {0});
    EXPECT_EQ(TeamOf(11), TeamOf(1)) << "1 waiting + 3 is 4: team 7 takes him";
}

TEST_F(TeamInstanceTest, RefusalsAnswerTwoAndKeepTheOldRequest) {
    Team(1, {2, 3, 4, 5});
    // The expectation inside RT still holds for this refusal, since ReqRT returns 1.
    RT(2, {kKeep}, {0});
    EXPECT_EQ(ResCode(2), uint32_t(kTeamOpPassed)) << "not the captain";
    RT(1, {kKeep}, {0});
    EXPECT_EQ(ResCode(1), uint32_t(kTeamOpPassed)) << "a team of five";
    EXPECT_TRUE(Waiting(kKeep, 0).empty());
}

TEST_F(TeamInstanceTest, ALogoutOrAnInvitationLeavesEveryPool) {
    // Two maps times three pools put player 7 in six places, and the loop below visits those six.
    RT(7, {kKeep, kRuin}, {0, 1, 2});
    RT(8, {kKeep}, {0});
    EXPECT_EQ(Waiting(kRuin, 2), std::set<uint32_t>{7});
    Players().Remove(7);
    for (uint32_t map : {kKeep, kRuin})
        for (int32_t pool = 0; pool < 3; ++pool) EXPECT_FALSE(Waiting(map, pool).count(7)) << map << pool;
    EXPECT_EQ(Waiting(kKeep, 0), std::set<uint32_t>{8}) << "the others stay";
    Team(1, {8});
    EXPECT_TRUE(Waiting(kKeep, 0).empty()) << "joining by invitation withdraws the request";
}

}  // namespace
