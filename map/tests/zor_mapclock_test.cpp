// The map's clock: shown timers as clients hear them, the instance lifetime with its notices and
// the owner check, closing when empty, recycling a channel into the one with most room, the way
// back out of an instance, leave requests and team counts, and the world map module's
// entry check and template questions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "map/zor_centerinstshrdata.h"
#include "map/zor_instanceproto.h"
#include "map/zor_map.h"
#include "map/zor_mapset.h"
#include "map/zor_maptemplate.h"
#include "map/zor_maptrapcfg.h"
#include "map/zor_worldpos.h"
#include "player/tests/zor_playerworld.h"
#include "runtime/zor_uuid.h"
#include "script/zor_scriptvalpacker.h"
#include "server/tests/zor_coretest.h"
#include "server/zor_scriptapi.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_worldcenter.h"
#include "server/zor_worldcomm.h"
#include "social/zor_worldteamagentmgr.h"
#include "tests/support/zor_recordingproc.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace {

// Ids of rows in the template table below. Rows 3, 8 and 9 have no constant: the director tests
// write 8 and 9 as numbers, and 3 appears as the map that template 7 transfers to at level 1.
constexpr uint32_t kField = 1, kKeep = 2, kBrief = 4, kQuick = 5, kIdle = 6, kGated = 7;

// The fixture's templates: 1 a channel of 10 that never closes empty, 2 an instance of 1800
// seconds, 4 one of 65 seconds, 5 and 6 channels closing after 0 and 30 empty seconds, 7 an
// instance behind every entry condition, 8 and 9 instances directed by actor 12 and by an
// actor template that does not exist.
const char* const kTemplates =
    "map_id\tmap_name\tmap_width\tmap_hight\tmap_type\tmap_isinstance\tmap_instance_lifetime\t"
    "map_ef_playercount\tmap_ef_recycletime\tmap_instance_sex\tmap_instance_team_need\t"
    "map_instance_series_mask\tmap_instance_status_need\tmap_instance_lv_min_0\tmap_instance_lv_min_2\t"
    "map_instance_fatigue_0\tmap_instance_trans_id_1\tmap_difficulty_flag\tmap_flags\tmap_instance_director_"
    "npc_id\r\n"
    "1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\r\n"
    "1\tGreenvale\t65536\t65536\t0\t0\t0\t10\t-1\t-1\t0\t-1\t0\t0\t0\t0\t0\t0\t0\t0\r\n"
    "2\tHollow Keep\t16384\t16384\t1\t1\t1800\t5\t-1\t-1\t0\t-1\t0\t0\t0\t0\t0\t0\t0\t0\r\n"
    "3\tRed Field\t32768\t32768\t3\t1\t1800\t40\t-1\t-1\t0\t-1\t0\t0\t0\t0\t0\t0\t0\t0\r\n"
    "4\tBrief\t16384\t16384\t1\t1\t65\t5\t-1\t-1\t0\t-1\t0\t0\t0\t0\t0\t0\t0\t0\r\n"
    "5\tQuick\t16384\t16384\t0\t0\t0\t5\t0\t-1\t0\t-1\t0\t0\t0\t0\t0\t0\t0\t0\r\n"
    "6\tIdle\t16384\t16384\t0\t0\t0\t5\t30\t-1\t0\t-1\t0\t0\t0\t0\t0\t0\t0\t0\r\n"
    "7\tGated\t16384\t16384\t1\t1\t1800\t5\t-1\t1\t1\t4\t9\t20\t40\t50\t3\t6\t0\t0\r\n"
    "8\tDirected\t16384\t16384\t1\t1\t1800\t5\t-1\t-1\t0\t-1\t0\t0\t0\t0\t0\t0\t0\t12\r\n"
    "9\tLost\t16384\t16384\t1\t1\t1800\t5\t-1\t-1\t0\t-1\t0\t0\t0\t0\t0\t0\t0\t999\r\n";

// Tests run on one core with a player world from the base class, and drive the clock by hand: a
// call of TimeTrigger1FPS counts as one second and ProcessTimer is one pass over the named timers.
// No test waits for real time, so limits are checked by counting calls.
class MapClockTest : public playertest::PlayerWorld {
protected:
    // The settings files are written before the base SetUp runs, so that whatever loads them from
    // there on finds this fixture's rows. The script environment is filled only after
    // UseCompressorAndScript has succeeded, because the later steps run Lua in it.
    void SetUp() override {
        ASSERT_TRUE(zortest::WriteFile(
            "./settings/map/maptemplate.txt",
            zortest::WithEveryColumn(SMapTemplateSet::m_Creator.GetDecleration(), kTemplates)));
        // String 1810, the map's first text: the instance's closing notice.
        std::string strings = "STRING\tAudioId\r\n1\t1\r\n";
        // After the header and the row of ones come 1809 filler rows, which makes the notice the
        // 1810th text. Changing the loop bound by one would move the notice to another id, and the
        // countdown test would hear nothing it knows.
        for (int i = 1; i < 1810; ++i) strings += "-\t0\r\n";
        ASSERT_TRUE(zortest::WriteFile("./settings/stringres.txt", strings + "Closes in %d s\t0\r\n"));
        // Brief's trap 1 gives status 1 and names a target map, which the status overrides.
        ASSERT_TRUE(zortest::WriteFile(
            "./settings/map/trap/4.txt",
            zortest::WithEveryColumn(
                SMapTrapCfgCreator().GetDecleration(),
                "map_trap_id\tmap_trap_shape\tmap_trap_x\tmap_trap_y\tmap_trap_z\tmap_trap_traprange\t"
                "map_trap_name\tmap_trap_map_id\tmap_trap_torevive_id\tmap_trap_enter_status_id\r\n"
                "1\t1\t1\t1\t1\t1\t1\t1\t1\t1\r\n"
                "1\t0\t3000\t3000\t0\t300\tgate\t1\t1\t1\r\n")));
        PlayerWorld::SetUp();
        // A fatal assertion inside the base SetUp returns from that function only. Without this
        // check the lines below would go on with a world that was not fully built.
        if (HasFatalFailure()) return;
        m_Core.SetWorldId(1);
        ASSERT_TRUE(m_Core.UseCompressorAndScript("mapclock"));
        ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
        ASSERT_TRUE(SGetScriptEnv()->DoString("MapEnv = {ChkEnterCond = function() return 1 end}"));
        // The reset destroys the old SOnCore first. With the assignment alone, the new one would
        // be constructed while the old one was still alive, and its destructor would run after the
        // new constructor.
        m_On.reset();
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Runner);
    }
    static SMapSet& Maps() { return *SGetMapSet(); }
    // Opens instance id of template tmpl and turns the index that OpenMap returns into the map
    // object. A negative index means the map did not open, and is recorded as a failure of the
    // calling test.
    SMap& Open(uint32_t tmpl, uint32_t id, int32_t level = 0) {
        const int32_t index = Maps().OpenMap(tmpl, id, 4, 4, level);
        EXPECT_GE(index, 0);
        return *g_Maps.Get(index);
    }
    // Puts player id at x = 100 + id, y = 100, so player 5 stands at 105 and player 6 at 106, both
    // far from Brief's trap at 3000, 3000. What the arrival sent is read and dropped, so a later
    // Heard returns only what came after. Tests about the arrival's own messages call Enter
    // instead. Returns null when the entry fails, which callers assert on.
    SPlayer* Join(uint32_t id, uint32_t tmpl, uint32_t inst, coretest::SConnectionDouble& link) {
        SPlayer* player = Enter(*SGetPlayerSet(), id, ("p" + std::to_string(id)).c_str(), &link, nullptr,
                                {tmpl, inst, 100 + int32_t(id), 100, 0});
        if (player != nullptr) Heard(player, link);
        return player;
    }
    // What the player's client received since the last call, in one text.
    static std::string Heard(SPlayer* player, coretest::SConnectionDouble& link) {
        // Small messages wait in the messager's buffer, so without the flush a search could miss
        // one already sent. Clearing link.sent below makes each call return only new bytes, which
        // is what lets a test tie a message to the step just done.
        player->GetMessager().FlushNagleBuff();
        std::string all;
        for (const std::string& chunk : link.sent) all += chunk;
        link.sent.clear();
        return all;
    }
    // Builds the bytes of a script call as the client gets them: the header with the name, then
    // the packed values. Fewer values than were really sent still match as the start of the
    // message, so AddMT with {2} finds timer 2 whatever time it has left. signedLast packs the
    // last value as an int, which a negative one such as -7 needs in order to match.
    static std::string Call(const char* name, std::vector<uint32_t> values, bool signedLast = false) {
        char buf[256];
        const int32_t header = SS2CRPCPackHeader(name, buf, sizeof buf);
        // The packer gets only the space behind the header, so header and values together stay
        // within the 256 bytes.
        SScriptValPacker packer(buf + header, int(sizeof buf) - header);
        for (size_t i = 0; i < values.size(); ++i) {
            if (signedLast && i + 1 == values.size())
                packer.PushVal(int(values[i]));
            else
                packer.PushVal(values[i]);
        }
        return std::string(buf, size_t(header + packer.GetPackedSize()));
    }
    static std::string Notice(uint32_t seconds) {
        const std::string text = "Closes in " + std::to_string(seconds) + " s";
        // The length 6 is given explicitly because the prefix contains zero bytes, and a plain C
        // string would end at the first of them. The closing zero is part of the expected message
        // too.
        return std::string("\x7e\x01\x04\x00\x00\x01", 6) + text + '\0';
    }

    // The map scripts note each trap entered (its name and row) and left ('-' first) in Trapped.
    static bool RecordTraps() {
        // Installs fresh MapEvent handlers and an empty Trapped list, so entering and leaving trap
        // 1, named gate, gives 'gate1' and '-gate1'. The whole MapEvent table is replaced:
        // handlers set earlier are gone. Returns whether the script ran.
        return SGetScriptEnv()->DoString(
            "Trapped = {} MapEvent = {"
            "OnPlayerTrap = function(id, map, player, name, trap) Trapped[#Trapped + 1] = name .. trap end,"
            "OnPlayerUnTrap = function(id, map, player, name, trap) Trapped[#Trapped + 1] = '-' .. name .. "
            "trap "
            "end}");
    }

    zortest::STestRunnerMgr m_Runner;
};

// The third argument of RestartTimer decides whether clients are told, and the last travels to
// them as a signed value. Restarting a name does not reuse its id: gate is first timer 1, then
// timer 2, and clients hear the removal of 1 between the two additions.
TEST_F(MapClockTest, ShownTimersAreAnnouncedRestartedWithNewIdsAndErasedAtThePassAfterTheirStop) {
    SMap& map = Open(kField, 1);
    coretest::SConnectionDouble link;
    SPlayer* player = Join(5, kField, 1, link);
    ASSERT_NE(player, nullptr);

    map.RestartTimer("gate", 60000, 1, -7);
    map.RestartTimer("gate", 30000, 1, 8);
    map.RestartTimer("quiet", 0, 0, 0);
    const std::string heard = Heard(player, link);
    const size_t first = heard.find(Call("AddMT", {1, 60000, uint32_t(-7)}, true));
    const size_t removed = heard.find(Call("RmvMT", {1}));
    const size_t second = heard.find(Call("AddMT", {2, 30000, 8}, true));
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(removed, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, removed);
    EXPECT_LT(removed, second);
    EXPECT_EQ(heard.find("quiet"), std::string::npos);
    EXPECT_EQ(heard.find(Call("AddMT", {3, 0, 0}, true)), std::string::npos) << "an unshown timer is silent";
    // 30000 ms were set a moment ago, so the bound allows the test up to a second of running time.
    EXPECT_GT(map.GetTimerLeft("gate"), 29000);
    EXPECT_EQ(map.GetTimerLeft("quiet"), 0);

    // A player arriving while a shown timer runs hears it with the time left.
    coretest::SConnectionDouble late;
    // Enter is used rather than Join, because Join would throw away the very messages looked for
    // here.
    SPlayer* other = Enter(*SGetPlayerSet(), 6, "p6", &late, nullptr, {kField, 1, 140, 100, 0});
    ASSERT_NE(other, nullptr);
    const std::string told = Heard(other, late);
    // Only the id is compared, since the time left depends on how long the test has run.
    EXPECT_NE(told.find(Call("AddMT", {2})), std::string::npos);

    // Clients hear the removal at once, but the timer itself stays in the map until the next
    // ProcessTimer. That is why HasTimer is still true here and false after the pass below.
    map.StopTimer("gate");
    EXPECT_NE(Heard(player, link).find(Call("RmvMT", {2})), std::string::npos);
    EXPECT_TRUE(map.HasTimer("gate"));
    // A restart between the stop and the pass must cancel the pending erase. Otherwise
    // ProcessTimer would delete a timer that has just been set running again.
    map.RestartTimer("again", 5000, 0, 0);
    map.StopTimer("again");
    map.RestartTimer("again", 5000, 0, 0);
    map.ProcessTimer();
    EXPECT_FALSE(map.HasTimer("gate"));
    EXPECT_TRUE(map.HasTimer("again")) << "stopped and restarted within the second";
    EXPECT_GT(map.GetTimerLeft("again"), 0);

    for (const char* unknown : {"none", static_cast<const char*>(nullptr)}) {
        map.StopTimer(unknown);
        // The name is null in both rounds: for "none" the condition picks nullptr, and for the
        // null round it picks unknown, which is null. A real name here would create a timer and
        // break the checks around it.
        map.RestartTimer(unknown == nullptr ? unknown : nullptr, 10, 1, 0);
        EXPECT_EQ(map.GetTimerLeft(unknown), 0);
    }
    // The removal of timer 2 was already read above and "again" was never shown, so any byte here
    // would come from the calls with unknown or null names.
    EXPECT_TRUE(Heard(player, link).empty());
}

// The notices fall at lifetime minus time left: 65 - 45 = 20, 65 - 30 = 35, then 50, 55 and 60.
// The notice for 60 seconds left would belong to second 5 and is not sent, yet it is searched for,
// so its appearance would add a 5 to toldAt and fail the test.
TEST_F(MapClockTest, AnInstanceOfSixtyFiveSecondsTellsItsPlayersAndClosesAtItsEnd) {
    SMap& map = Open(kBrief, 1);
    coretest::SConnectionDouble link;
    SPlayer* player = Join(5, kBrief, 1, link);
    ASSERT_NE(player, nullptr);
    std::vector<uint32_t> toldAt;
    uint32_t closedAt = 0;
    // The loop runs one second past the lifetime, so a close that comes one call late shows as 66
    // and a missing close as 0.
    for (uint32_t second = 1; second <= 66 && closedAt == 0; ++second) {
        map.TimeTrigger1FPS();
        const std::string heard = Heard(player, link);
        for (uint32_t left : {60u, 45u, 30u, 15u, 10u, 5u}) {
            if (heard.find(Notice(left)) != std::string::npos) toldAt.push_back(second);
        }
        if (map.IsClosing()) closedAt = second;
    }
    EXPECT_EQ(toldAt, (std::vector<uint32_t>{20, 35, 50, 55, 60}));
    EXPECT_EQ(closedAt, 65u);
}

// closedAt is the number of the call after which IsClosing first holds. A recycle time of 30 gives
// 31, because thirty empty seconds must have passed before the call that closes; the 120 seconds
// of a recycled channel give 121 in the same way.
TEST_F(MapClockTest, MapsCloseWhenEmptyOrWhenTheirOwnerIsAway) {
    struct Case {
        const char* why;
        uint32_t tmpl;
        int32_t recycleReq;  // the center's recycle request in the shared block
        uint32_t closesAt;   // 0: open after 200 seconds
    } cases[] = {
        {"a channel of recycle time -1 stays", kField, 0, 0},
        {"recycle time 0 closes at the 11th second", kQuick, 0, 11},
        {"recycle time 30 closes after 30 empty seconds", kIdle, 0, 31},
        {"a recycled channel closes after 120 empty seconds", kField, 1, 121},
    };
    // Counted up before use, so the rows open instances 11 to 14. kField stands in two rows and
    // needs a different instance each time.
    uint32_t inst = 10;
    for (const Case& c : cases) {
        SMap& map = Open(c.tmpl, ++inst);
        SCenterInstanceShrData block;
        block.ChgComData(kInstShrRecycleReq, c.recycleReq);
        map.SetShrData(&block);
        uint32_t closedAt = 0;
        for (uint32_t second = 1; second <= 200 && closedAt == 0; ++second) {
            map.TimeTrigger1FPS();
            if (map.IsClosing()) closedAt = second;
        }
        EXPECT_EQ(closedAt, c.closesAt) << c.why;
        // The block lives on this round's stack while the map holds its address, so it is detached
        // before the round ends.
        map.SetShrData(nullptr);
    }

    // A player-owned instance whose owner is not inside closes at its 10th second.
    SMap& owned = Open(kKeep, 1);
    owned.SetOwnerType(1);
    owned.SetOwner("someone-else");
    coretest::SConnectionDouble link;
    // Player 5 is inside for the whole loop, so the map is not empty and the close at second 10
    // can come only from the absent owner.
    ASSERT_NE(Join(5, kKeep, 1, link), nullptr);
    uint32_t closedAt = 0;
    for (uint32_t second = 1; second <= 20 && closedAt == 0; ++second) {
        owned.TimeTrigger1FPS();
        if (owned.IsClosing()) closedAt = second;
    }
    EXPECT_EQ(closedAt, 10u);
}

TEST_F(MapClockTest, ARecycledChannelSendsItsPlayerToTheChannelWithTheMostRoom) {
    SMap& map = Open(kField, 1);
    SCenterInstanceShrData own, three, five;
    own.ChgComData(kInstShrRecycleReq, 1);
    three.ChgComData(kInstShrPlayerCnt, 7);  // capacity 10: room for 3
    five.ChgComData(kInstShrPlayerCnt, 5);   // room for 5
    uint8_t msg[kInstRegMsgLen];
    const struct {
        uint32_t id;
        SCenterInstanceShrData* block;
    } regs[] = {{1, &own}, {2, &three}, {3, &five}};
    // Write fills msg while the arguments are evaluated, and its result is passed along, so one
    // buffer serves all three registrations. The message carries the block's address, not its
    // numbers: the counts changed further down are seen without registering again.
    for (const auto& r : regs)
        Maps().ProcessCenterMsg(msg, SInstRegMsg{r.id, kField, SInstShrDataAddr(r.block)}.Write(msg));
    map.SetShrData(&own);
    coretest::SConnectionDouble link;
    SPlayer* player = Join(5, kField, 1, link);
    ASSERT_NE(player, nullptr);
    own.ChgComData(kInstShrRecycleReq, 1);  // the placement cleared it: the channel is below its line

    map.ProcessChnlRcycle();
    // The exchange position holds the chosen target. With 10 - 7 = 3 places in channel 2 and 10 -
    // 5 = 5 in channel 3, the choice is 3; the player's own channel is registered as well but is
    // not picked.
    EXPECT_EQ(player->GetExchgPos().mapTemplateId, kField);
    EXPECT_EQ(player->GetExchgPos().instanceId, 3u);
    EXPECT_EQ(own.GetComData(kInstShrRecycleReq), 1) << "the flag stays while players are left";

    // Without room anywhere the flag is cleared.
    three.ChgComData(kInstShrPlayerCnt, 10);
    five.ChgComData(kInstShrPlayerCnt, 10);
    // Both other channels now have no place left, so there is no target. Clearing the request
    // stops the channel from trying again, even though its player is still there.
    map.ProcessChnlRcycle();
    EXPECT_EQ(own.GetComData(kInstShrRecycleReq), 0);
    // own is a local, so the map must let go of its address before the test returns.
    map.SetShrData(nullptr);
}

TEST_F(MapClockTest, ARecycledChannelSendsATeamTogether) {
    SMap& map = Open(kField, 1);
    SCenterInstanceShrData own, five;
    five.ChgComData(kInstShrPlayerCnt, 5);  // room for 5
    uint8_t msg[kInstRegMsgLen];
    Maps().ProcessCenterMsg(msg, SInstRegMsg{1, kField, SInstShrDataAddr(&own)}.Write(msg));
    Maps().ProcessCenterMsg(msg, SInstRegMsg{3, kField, SInstShrDataAddr(&five)}.Write(msg));
    map.SetShrData(&own);
    coretest::SConnectionDouble a, b, c;
    SPlayer* loner = Join(5, kField, 1, a);
    SPlayer* first = Join(6, kField, 1, b);
    SPlayer* second = Join(7, kField, 1, c);
    ASSERT_TRUE(loner != nullptr && first != nullptr && second != nullptr);
    // Players 6 and 7 in one team of two, as the center made it known here.
    SWorldTeamAgentMgr* teams = SGetWorldTeamAgentMgr();
    // The registry for team 41 is created before the players join it, and Update then gives it its
    // counts. The manager is reached through a global getter, so the test removes the team again
    // at its end.
    teams->CrtReg(41);
    for (SPlayer* p : {first, second}) {
        p->SetTeamId(41);
        p->OnJoinTeam();
    }
    teams->FindTeamRegistry(41)->Update(2, 0, 0, 0, 2);
    // Raised only after the three joins, because placing a player clears the request while the
    // channel is below its line. Set earlier, it would be gone by the time ProcessChnlRcycle runs.
    own.ChgComData(kInstShrRecycleReq, 1);

    map.ProcessChnlRcycle();
    // Where the loner is sent is not checked; what counts is that both members of team 41 get the
    // same channel. Channel 3 has 5 places, enough for all three players.
    EXPECT_EQ(first->GetExchgPos().instanceId, 3u);
    EXPECT_EQ(second->GetExchgPos().instanceId, 3u) << "the team goes with its first member";
    teams->DtyReg(41);
    map.SetShrData(nullptr);
}

TEST_F(MapClockTest, AnInstanceFromTheFieldKeepsTheFieldAsTheWayBackAndTellsItsRunningTimer) {
    SMap& keep = Open(kKeep, 1);
    Open(kField, 1);
    // Started before the player comes, so an AddMT heard later can only be the resend on entry. It
    // is this map's first timer and so has id 1, and ten minutes keep it running through the test.
    keep.RestartTimer("clock", 600000, 1, 0);
    coretest::SConnectionDouble link;
    SPlayer* player = Join(5, kField, 1, link);
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->GetMap()->GetTemplateId(), kField);

    // Entering the keep from the field: the field is the way back, and the running timer is told.
    player->ChangeMap(kKeep, {200, 200, 0}, 1, 0);
    ASSERT_EQ(player->GetMap(), &keep);
    EXPECT_EQ(player->GetInstanceRemPos().mapTemplateId, kField);
    EXPECT_NE(Heard(player, link).find(Call("AddMT", {1})), std::string::npos);
}

TEST_F(MapClockTest, AScriptMovingTheEnteringPlayerStopsTheEntryBeforeTheTimerResend) {
    SMap& keep = Open(kKeep, 1);
    Open(kField, 1);
    keep.RestartTimer("clock", 600000, 1, 0);
    // The script acts only for template 2, the keep. The player also enters the field, at the
    // start and again when sent back, and without the id check those entries would call ChangeMap
    // as well.
    ASSERT_TRUE(
        SGetScriptEnv()->DoString("MapEvent = {OnPlayerEnter = function(id, map, player)"
                                  " if id == 2 then player:ChangeMap(1, 300, 300, 0, 1) end end}"));
    coretest::SConnectionDouble link;
    SPlayer* player = Join(5, kField, 1, link);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->LocalChangeMap(keep.GetIndex(), {200, 200, 0}));
    ASSERT_NE(player->GetMap(), nullptr);
    EXPECT_EQ(player->GetMap()->GetTemplateId(), kField);
    // The entry must notice that the player is elsewhere after the script and stop. If it went on,
    // a client now in the field would be told a timer of the keep.
    EXPECT_EQ(Heard(player, link).find(Call("AddMT", {1})), std::string::npos);
    EXPECT_EQ(keep.GetPlayerCount(), 0u);
}

TEST_F(MapClockTest, LeaveRequestsTeamsAndTheEntryCheckAsTables) {
    SMap& keep = Open(kKeep, 1);
    coretest::SConnectionDouble link;
    SPlayer* player = Join(5, kKeep, 1, link);
    ASSERT_NE(player, nullptr);
    const struct {
        const char* why;
        const char* script;
        uint32_t flag;
        int expected;
    } leaves[] = {
        {"no script: granted", "MapEvent = nil", 0, 1},
        {"the script refuses", "MapEvent = {OnPlayerReqLeave = function() return 0 end}", 0, 0},
        {"the script allows", "MapEvent = {OnPlayerReqLeave = function() return 1 end}", 0, 1},
        {"special flag 0x10 refuses before the script",
         "MapEvent = {OnPlayerReqLeave = function() error() end}", 0x10, 0},
    };
    for (const auto& c : leaves) {
        ASSERT_TRUE(SGetScriptEnv()->DoString(c.script));
        // Set for each row, zero included, so that a flag from one row does not decide the next.
        // The last row leaves 0x10 behind, which is cleared after the loop.
        keep.SetSpecialFlags(int32_t(c.flag));
        EXPECT_EQ(keep.OnPlayerReqLeave(player), c.expected) << c.why;
    }
    keep.SetSpecialFlags(0);

    // IsTeamIn answers whether the team's count differs from zero, and the count may go negative.
    // From 0 the steps give -1 (in), 0 (out), 1 (in), 2 (in), 1 (in), 0 (out). A leave that is
    // counted before its join is therefore evened out by that join instead of being lost.
    const struct {
        int32_t delta;
        bool in;
    } team[] = {{-1, true}, {1, false}, {1, true}, {1, true}, {-1, true}, {-1, false}};
    for (const auto& step : team) {
        keep.OnLocalTeamMembChg(77, step.delta);
        EXPECT_EQ(keep.IsTeamIn(77), step.in);
    }

    // The entry check of the gated template: each condition in turn, first failure first.
    SNpc* body = player->GetNpc();
    ASSERT_NE(body, nullptr);
    // The result is the mask bit of the first condition that fails: 2 level, 4 sex, 8 team, 16
    // series, 32 status, 64 fatigue. Each row also masks out the bits of the rows before it; 1023
    // & ~14 drops 2, 4 and 8, so the series check fails first and gives 16. Result 1 does not
    // depend on the mask: a bad level gives it even with mask 0.
    const struct {
        const char* why;
        uint32_t mask;
        int32_t level;
        int32_t expected;
    } checks[] = {
        {"mask 0 admits a player with a body", 0, 0, 0},
        {"level 3 on an instance is refused", 0, 3, 1},
        {"level -1 on an instance is refused", 0, -1, 1},
        {"below the level minimum", 1023, 0, 2},
        {"the sex differs", 1023 & ~2u, 0, 4},
        {"no team", 1023 & ~6u, 0, 8},
        {"the series bit is clear", 1023 & ~14u, 0, 16},
        {"the status is missing", 1023 & ~30u, 0, 32},
        {"too little fatigue", 1023 & ~62u, 0, 64},
        {"bits above 64 are ignored", 1023 & ~126u, 0, 0},
    };
    // Template 7 asks for sex 1, so 0 makes that condition fail for certain.
    body->SetUnaryAttr(npc_unary_sex, 0);
    for (const auto& c : checks)
        EXPECT_EQ(Maps().BasicChkCanEnter(kGated, player->GetIndex(), c.level, c.mask), c.expected) << c.why;
    // The same level 3 that an instance refuses passes here, and so does the full mask.
    EXPECT_EQ(Maps().BasicChkCanEnter(kField, player->GetIndex(), 3, 1023), 0) << "channels admit everyone";
    EXPECT_EQ(Maps().BasicChkCanEnter(kGated, -1, 0, 0), 1) << "no player";
    EXPECT_EQ(Maps().BasicChkCanEnter(600, player->GetIndex(), 0, 0), 1) << "no template";
}

TEST_F(MapClockTest, TemplateQuestionsAndPositionTexts) {
    // A level above the last is handled differently by the two level questions: the minimum level
    // falls back to level 2 and gives 40, while the fatigue cost gives 0. A missing template gives
    // 0 for fatigue but -1 for the difficulty flag, so callers can tell a missing row from a flag
    // of 0.
    const struct {
        const char* why;
        int32_t got, expected;
    } cases[] = {
        {"minimum level of level 5 reads level 2", Maps().GetInstanceMinLv(kGated, 5), 40},
        {"minimum level of a negative level", Maps().GetInstanceMinLv(kGated, -1), 0},
        {"fatigue of level 0", Maps().GetFatigueCost(kGated, 0), 50},
        {"fatigue of level 5", Maps().GetFatigueCost(kGated, 5), 0},
        {"fatigue of an unknown template", Maps().GetFatigueCost(600, 0), 0},
        {"a level's transfer map", int32_t(Maps().TransInstanceMapId(kGated, 1)), 3},
        {"no transfer map: the template", int32_t(Maps().TransInstanceMapId(kGated, 0)), int32_t(kGated)},
        {"difficulty flag", Maps().GetInstDiffFlag(kGated), 6},
        {"difficulty flag without a row", Maps().GetInstDiffFlag(600), -1},
        {"no parent: the template itself", int32_t(Maps().GetInstParentTemplateId(kGated)), int32_t(kGated)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.why;

    // The instance starts as 9 to show that the text does not touch it: the four numbers are
    // template, x, y and z. A caller must set the instance itself.
    SWorldPos pos{0, 9, 0, 0, 0};
    EXPECT_TRUE(SMapPosStr2WorldPos("12,100,200,300", pos));
    EXPECT_EQ(pos.mapTemplateId, 12u);
    EXPECT_EQ(pos.instanceId, 9u);
    EXPECT_EQ(pos.x, 100);
    EXPECT_EQ(pos.y, 200);
    EXPECT_EQ(pos.z, 300);
    EXPECT_FALSE(SMapPosStr2WorldPos("12,100,200", pos));
    EXPECT_FALSE(SMapPosStr2WorldPos(nullptr, pos));
}

TEST_F(MapClockTest, TrapsCallTheirScriptsAndAStatusTrapSendsNobodyAway) {
    ASSERT_TRUE(RecordTraps());
    SMap& brief = Open(kBrief, 1);
    coretest::SConnectionDouble link;
    SPlayer* player = Join(5, kBrief, 1, link);
    ASSERT_NE(player, nullptr);
    SNpc* body = player->GetNpc();
    // The trap's row names map 1 as target as well as status 1, so a player still on this map
    // afterwards shows that the status wins.
    brief.DoTrap(body->GetIndex(), 1);
    EXPECT_EQ(player->GetMap(), &brief) << "a status trap does not send the player to its target map";
    brief.UnDoTrap(body->GetIndex(), 1);
    // Neither 0 nor 2 has a row in this map's trap file, and -1 below is no actor. None of these
    // calls may reach the scripts, which the exact comparison of Trapped at the end proves.
    for (uint32_t none : {0u, 2u}) {
        brief.DoTrap(body->GetIndex(), none);
        brief.UnDoTrap(body->GetIndex(), none);
    }
    brief.DoTrap(-1, 1);
    // A failing Lua assert makes DoString return false, and that is how the script's check becomes
    // a failure of the test.
    EXPECT_TRUE(SGetScriptEnv()->DoString("assert(table.concat(Trapped, ',') == 'gate1,-gate1')"));
}

TEST_F(MapClockTest, ABodyAttachedInsideATrapStandsInItAndHearsItOnceMoreOnTheAttach) {
    ASSERT_TRUE(RecordTraps());
    SMap& brief = Open(kBrief, 1);
    coretest::SConnectionDouble link;
    // Enter is called directly because the player must arrive at the trap's centre, while Join has
    // a fixed place outside it.
    SPlayer* player = Enter(*SGetPlayerSet(), 5, "p5", &link, nullptr, {kBrief, 1, 3000, 3000, 0});
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->GetMap(), &brief);
    EXPECT_EQ(player->GetNpc()->GetCurTrap(), 1u) << "the body records the trap it arrived in";
    // The arrival enters the trap; the attach refreshes the trap the body stands in.
    EXPECT_TRUE(SGetScriptEnv()->DoString(
        "assert(table.concat(Trapped, ',') == 'gate1,-gate1,gate1', table.concat(Trapped, ','))"));
    // A long move is sampled from its start, inside the trap; the next move leaves it.
    player->GetNpc()->MoveTo({200, 200, 0}, 1, 1);
    EXPECT_EQ(player->GetNpc()->GetCurTrap(), 1u);
    player->GetNpc()->MoveTo({250, 200, 0}, 1, 1);
    EXPECT_EQ(player->GetNpc()->GetCurTrap(), 0u);
    // The first three entries were made on arrival, so the leave caused by the second move is the
    // fourth.
    EXPECT_TRUE(SGetScriptEnv()->DoString("assert(Trapped[4] == '-gate1')"));
}

TEST_F(MapClockTest, AMapOpensWithItsInvisibleDirectorOrRunsWithoutOne) {
    const struct {
        uint32_t tmpl;
        uint32_t director;  // 0: none
    } cases[] = {{8, 12}, {9, 0}, {kKeep, 0}};
    // Template 9 names actor template 999, which does not exist, and the keep names 0; both must
    // open without a director instead of failing. UnitDirector is called in these rounds too, so
    // it has to cope with having nothing to remove.
    for (const auto& c : cases) {
        SMap& map = Open(c.tmpl, 1);
        map.OnMapOpen();
        const SNpc* director = map.GetDirector();
        EXPECT_EQ(director != nullptr ? director->GetTemplateId() : 0u, c.director) << c.tmpl;
        if (director != nullptr) {
            EXPECT_EQ(director->GetMap(), &map);
        }
        map.UnitDirector();
        EXPECT_EQ(map.GetDirector(), nullptr);
    }
}

TEST_F(MapClockTest, TheDirectorsAIHearsTheMapsEventsAndTimersOnceItHasAType) {
    // Note builds a handler that appends its word, the AI type and each further argument that is
    // not userdata. Timer bell under type 5 becomes 'timer5bell', and a watched change of kind 8
    // becomes 'watch58'. The request handler writes 'asked' and returns 0, a refusal.
    ASSERT_TRUE(SGetScriptEnv()->DoString(
        "Heard = {} local function Note(what) return function(self, kind, npc, ...) "
        "assert(self == NpcAi and npc ~= nil) Heard[#Heard + 1] = what .. kind "
        "for _, v in ipairs({...}) do if type(v) ~= 'userdata' then Heard[#Heard] = Heard[#Heard] .. v end "
        "end "
        "end end "
        "NpcAi = {OnMapOpen = Note('open'), OnSpawnComplete = Note('spawned'), OnPlayerEnter = "
        "Note('enter'), "
        "OnMapTimerTrig = Note('timer'), OnPlyMonDataChg = Note('watch'), OnPlayerLeave = Note('left'), "
        "OnMapClose = Note('close'), "
        "OnPlyReqLv = function(self, kind) Heard[#Heard + 1] = 'asked' .. kind return 0 end}"));
    SMap& directed = Open(8, 1);
    directed.OnMapOpen();
    ASSERT_NE(directed.GetDirector(), nullptr);
    coretest::SConnectionDouble link;
    SPlayer* player = Join(5, 8, 1, link);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(directed.OnPlayerReqLeave(player), 1) << "without an AI type the director allows";
    directed.RestartTimer("bell", 0, 0, 0);
    directed.ProcessTimer();  // without an AI type the director hears no timer nor watched values
    // The player's monitor mask picks what the director hears: here deaths (2) and task values (8).
    player->ExcScript("Me:SetMonitorMaskHelper(0, 1, 0, 1, 0)");
    EXPECT_EQ(player->GetMonitorMask(), 10u);
    player->TriggerMonitorDataChg(2);
    // Until here the type is 0: open, spawned and enter were heard with kind 0, but the leave
    // request, the timer and the watched change were not passed on. From here on the entries carry
    // a 5.
    directed.ChgDirectorAI(5);
    // Bit 1 is not in mask 10, so this stays silent. The next call gives 'watch52'; the temporary
    // value after it adds nothing, and the first change of the task value gives 'watch58'.
    player->TriggerMonitorDataChg(1);
    player->TriggerMonitorDataChg(2);
    player->GetTask().ChgTmpVal(3, 7);
    player->GetTask().ChgTaskVal(3, 7);
    player->GetTask().ChgTaskVal(3, 7);  // no change, nothing heard
    player->ExcScript("Me:SetMonitorMask(0)");
    player->TriggerMonitorDataChg(2);
    // The first bell was used up by the pass before the director had a type, so it must be started
    // again. A duration of 0 makes it due at the next pass.
    directed.RestartTimer("bell", 0, 0, 0);
    directed.ProcessTimer();
    directed.ProcessTimer();  // a timer fires once
    EXPECT_EQ(directed.OnPlayerReqLeave(player), 0) << "the director's AI refuses";
    // The one counted is the request granted earlier, before the director had an AI type.
    EXPECT_EQ(directed.GetLeaveReqCnt(), 1u) << "a refused request is not counted";
    player->OnLeaveMap(&directed);
    directed.OnMapClose();
    EXPECT_TRUE(
        SGetScriptEnv()->DoString("assert(table.concat(Heard, ',') == "
                                  "'open0,spawned0,enter0,watch52,watch58,timer5bell,asked5,left5,close5', "
                                  "table.concat(Heard, ','))"));
}

TEST_F(MapClockTest, ALeaveFromARunningBattleWritesTheQuitRowWhateverTheVerdict) {
    zortest::SRecordingProc db;
    // The core keeps the address of a local recorder, so the pointers are set back to null before
    // the test ends.
    m_Core.SetDBProcs(&db, &db);
    SMap& keep = Open(kKeep, 1);
    coretest::SConnectionDouble link;
    SPlayer* player = Join(5, kKeep, 1, link);
    ASSERT_NE(player, nullptr);
    const std::string quit = "LogPlayerBattleQuit('" + keep.GetUUID() + "','" + player->GetUUIDStr() + "')";
    // A quit row is written for battle types 0 and 1 as long as the state is not 2, the ended one;
    // a battle that has not begun counts as well. The leave is granted in each row, so the row in
    // the database does not hang on the answer.
    const struct {
        const char* why;
        int32_t type, state;
        bool written;
    } cases[] = {
        {"a running battle of type 1", 1, 1, true},
        {"a battle of type 0 not yet begun", 0, 0, true},
        {"an ended battle", 1, 2, false},
        {"a battle type without points", 2, 1, false},
        {"no battle", -1, 0, false},
    };
    keep.SetData(0, 30);
    for (const auto& c : cases) {
        // Emptied for each row, because the comparison below is exact: one quit call or none, and
        // nothing else beside it.
        db.calls.clear();
        keep.SetBattleType(c.type, 0);
        keep.SetGameState(c.state);
        EXPECT_EQ(keep.OnPlayerReqLeave(player), 1) << c.why;
        EXPECT_EQ(db.calls, c.written ? std::vector<std::string>{quit} : std::vector<std::string>{}) << c.why;
    }
    m_Core.SetDBProcs(nullptr, nullptr);
}

TEST_F(MapClockTest, ARemovedLeagueLeavesTheMapsItOwnedOnEveryTemplate) {
    SUUID gone, kept;
    ASSERT_NE(SUUID::Generate(gone), 0);
    ASSERT_NE(SUUID::Generate(kept), 0);
    int league = 0;  // stands for the league objects: only their addresses are kept
    auto* object = reinterpret_cast<SLeagueObj*>(&league);
    // Two maps belong to the removed league and one to another that stays. kMapSetTemplateMax puts
    // a map at the upper bound, so a sweep over the templates that stops one short would leave its
    // league set and fail.
    const struct {
        uint32_t tmpl;
        const SUUID* owner;
        bool keeps;
    } cases[] = {{kKeep, &gone, false}, {kMapSetTemplateMax, &gone, false}, {kGated, &kept, true}};
    for (const auto& c : cases) {
        SMap& map = Open(c.tmpl, 1);
        map.SetOwnerType(3);
        map.SetOwner(SLUUID(*c.owner).c_str());
        map.SetOwnLeague(object);
    }
    // One call has to reach both maps of the league. They are found by the owner id set above, not
    // by the league pointer, since the map of the other league holds the same pointer and must
    // keep it.
    Maps().OnLeagueRmv(SLUUID(gone));
    for (const auto& c : cases)
        EXPECT_EQ(Maps().FindMap(c.tmpl, 1)->GetOwnLeague() != nullptr, c.keeps) << c.tmpl;
}

}  // namespace
