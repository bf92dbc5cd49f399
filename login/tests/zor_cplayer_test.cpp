// The center player record, its manager and the transport on a center core of their own:
// the least loaded world, the transfer cache's bounds, the 64-bit experience from the shared
// block, the friend-list save interval by capacity, the first offline reason kept, and the
// 141-byte login message to a world.
#include "login/zor_cplayer.h"

#include <gtest/gtest.h>

#include "login/tests/zor_logintestkit.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_centerplayertransport.h"
#include "script/zor_scriptenv.h"
#include "server/zor_scriptapi.h"

namespace {

class CPlayerTest : public logintest::SLoginFixture {
protected:
    CPlayerTest() {
        // The manager publishes itself to the center's scripts.
        EXPECT_TRUE(core.UseCompressorAndScript("Center"));
        tolua_zor_center_all_open(core.GetScriptEnv()->GetState());
        player.Init(7, &conn, Account(), "uuid-7", "seven");
    }
    static SAccountData Account() {
        SAccountData a = {};
        a.gameId = 3;
        std::snprintf(a.account, sizeof a.account, "%s", "acc");
        a.roleId = 11;
        a.allowance = 100;
        a.dbSelector = -1;
        return a;
    }
    logintest::SFakeConn conn;
    SCPlayer player;
};

TEST_F(CPlayerTest, NewPlayersGoToTheLeastLoadedWorld) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    ASSERT_TRUE(mgr->Init());
    EXPECT_EQ(mgr->FindFreeworld(), 1u);  // ties: the lowest id
    mgr->OnPlayerEnterWorld(nullptr, 1);
    mgr->OnPlayerEnterWorld(nullptr, 1);
    EXPECT_EQ(mgr->FindFreeworld(), 2u);
    mgr->OnPlayerEnterWorld(nullptr, 2);
    mgr->OnPlayerEnterWorld(nullptr, 2);
    mgr->OnPlayerEnterWorld(nullptr, 2);
    EXPECT_EQ(mgr->FindFreeworld(), 1u);
    mgr->OnPlayerLeaveWorld(nullptr, 2);
    mgr->OnPlayerLeaveWorld(nullptr, 3);  // no such world: nothing changes
    EXPECT_EQ(mgr->GetWorldCount(2), 2u);
    player.SetWorldID(2);  // the record moves the counts itself
    EXPECT_EQ(mgr->GetWorldCount(2), 3u);
    player.SetWorldID(1);
    EXPECT_EQ(mgr->GetWorldCount(2), 2u);
    EXPECT_EQ(mgr->GetWorldCount(1), 3u);
    player.SetWorldID(0);
    EXPECT_EQ(mgr->GetWorldCount(1), 2u);
}

TEST_F(CPlayerTest, TransferCacheHoldsRecordsUpToItsSize) {
    std::vector<uint8_t> msg(8191, 1);
    player.SetInTrans(1);
    EXPECT_FALSE(player.SendMsgToPlayerWorld(msg.data(), 8191));
    EXPECT_EQ(player.GetCacheLength(), 0u);
    EXPECT_TRUE(player.SendMsgToPlayerWorld(msg.data(), 8190));
    EXPECT_EQ(player.GetCacheLength(), 8192u);
    EXPECT_FALSE(player.CachePack(msg.data(), 0));  // not even an empty record fits now
    player.FlushTransCache();                       // no world yet: dropped
    EXPECT_EQ(player.GetCacheLength(), 0u);
}

TEST_F(CPlayerTest, SharedBlockGivesTheFullExperience) {
    SCWPlayerShrData* shr = player.GetShrData();
    shr->ChgWorldShrIData(player_shrw_exp_hi, 2);
    shr->ChgWorldShrIData(player_shrw_exp_lo, int32_t(0x80000001u));
    EXPECT_EQ(player.GetExp(), (uint64_t{2} << 32) + 0x80000001u);
    EXPECT_EQ(shr->GetCenterShrIData(player_shrc_role_id), 11);
    EXPECT_EQ(shr->GetCenterShrIData(player_shrc_data_svr), -1);
}

TEST_F(CPlayerTest, FriendSaveIntervalByCapacity) {
    const struct {
        int32_t capacity;
        uint32_t interval;
    } cases[] = {{100, 1800}, {1000, 1800}, {3000, 2700}, {5000, 3600}, {100000, 3600}};
    for (const auto& c : cases) EXPECT_EQ(SCPlayer::FriendSaveInterval(c.capacity), c.interval) << c.capacity;
}

TEST_F(CPlayerTest, OfflineKeepsTheFirstReasonAndQuitsWithinTenSeconds) {
    player.Offline(1);
    const uint32_t quit = player.GetQuitTime();
    Tick(3);
    player.Offline(2);
    EXPECT_EQ(player.GetOfflineReason(), 1u);
    EXPECT_EQ(player.GetQuitTime(), quit);
    // The base record never loaded: the forced save could not be issued, so it may go at once.
    EXPECT_EQ(player.GetFinalSaved(), 1u);
    EXPECT_TRUE(player.CanQuit());
    EXPECT_EQ(player.GetAntienthralLeftTime(), 97u);
    Tick(200);
    EXPECT_EQ(player.GetAntienthralLeftTime(), 0u);  // never below 0
}

TEST_F(CPlayerTest, LoginMessageLayout) {
    SCPlayer longNames;
    SAccountData a = Account();
    std::memset(a.account, 'b', 31);
    longNames.Init(0x01020304, &conn, a, "u", std::string(20, 'n').c_str());
    SWorldPos pos;
    pos.mapTemplateId = 12;
    pos.x = 100;
    pos.y = 0;
    pos.z = 200;
    uint8_t msg[kLoginToWorldLen];
    SCenterPlayerTransport::BuildLoginMsg(&longNames, pos, msg);
    EXPECT_EQ(msg[0], 4);
    EXPECT_EQ(msg[1], 0);
    EXPECT_EQ(msg[2], 4);
    EXPECT_EQ(msg[5], 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(msg + 6)), "u");
    IConnection* c = nullptr;
    SCWPlayerShrData* shr = nullptr;
    std::memcpy(&c, msg + 56, 8);
    std::memcpy(&shr, msg + 64, 8);
    EXPECT_EQ(c, &conn);
    EXPECT_EQ(shr, longNames.GetShrData());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(msg + 72)), std::string(16, 'n'));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(msg + 89)), std::string(31, 'b'));
    const int32_t expect[5] = {12, 0, 100, 0, 200};
    EXPECT_EQ(std::memcmp(msg + 121, expect, sizeof expect), 0);
    SCenterPlayerTransport::BuildLoginMsg(&longNames, SWorldPos{}, msg);
    const int32_t unset[5] = {0, 0, -1, -1, -1};
    EXPECT_EQ(std::memcmp(msg + 121, unset, sizeof unset), 0);
}

}  // namespace
