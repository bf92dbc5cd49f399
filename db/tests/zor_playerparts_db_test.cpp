// A world player's 22 parts through the private database: the login message loads the base
// record and the parts, the player stands on its map and enters the game; dirty parts are
// written at their rates; logout writes every part and closes with Offline; the next login
// reads back exactly what was written. Bad input: a part that fails to load kicks the
// player and nothing is saved over the role's data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtranshelper.h"
#include "player/tests/zor_playerworld.h"
#include "player/zor_worldplayertransport.h"
#include "runtime/tests/zor_tcptest.h"
#include "runtime/zor_compressor.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_svrglobal.h"
#include "server/zor_svrstartupcfg.h"
#include "server/zor_worldmodulemgr.h"
#include "skill/zor_skillmgr.h"
#include "task/zor_playertask.h"
#include "zor_dbfixture.h"

namespace {

// "WHItemInfo" of a role with two turns and one double draw taken today and one card turned: a
// sale package in slot 3, not bought, receive row 1.
const std::string kWelfare(
    "\x00\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x03\x01\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00",
    25);
// "PowerInfo" of a role that has not offered yet: wing level 1, the rooms' first sizes, the first
// offering NPC awake, the full stamina of the sample's wing level 1 and its model, no powers.
const std::string kPowerInfo(
    "\x00\x00\x00\x01\x00\x00\x05\x02\x00\x00"
    "\x01\x00\x01\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x01\x00"
    "\x64\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00",
    50);
// "SkillList" of version 1: 4 skill points, the sample's Slash at base level 3 with 5000 ms
// of cooldown; and the same as written, version 2 with proficiency 0 and no cooldown left.
const std::string kSkillsV1(
    "\x01\x00\x01\x04\x00\x00\x00"
    "\x00\x01\x00\x88\x13\x00\x00\x03",
    15);
const std::string kSkillsV2(
    "\x02\x00\x01\x04\x00\x00\x00"
    "\x00\x01\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00",
    19);
// "Talent" of version 2: current style 0, one style of 3 unspent points, main group 1, suit
// -1, and 2 points of the sample's talent 1.
const std::string kTalents(
    "\x02\x00\x00\x01"
    "\x01\x00\x03\x00\x00\x00\x01\x00\xff\xff\xff\xff"
    "\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x01\x00\x02",
    27);
// The instance counts: 3 entries and 1 completion of map 2 at level 0 (version 2); a sweep of
// one run of map 2 that started in the far future, so that it is still running.
const std::string kInstLimit("\x02\x01\x00\x00\x00\x02\x00\x00\x03\x00\x01\x00", 12);
const std::string kInstClean("\x00\x00\x02\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x28\x6b\xee", 16);
// Records the facets read: achievement 1 reached (format 1), title 2 for ever (format 1), and
// shortcut slot 0 of type 3 with values 4..7.
const std::string kAchievementV1("\x01\x00\x01\x01\x00\x01", 6);
// Prayable skills: version 1, one record, skill 5 in group 2.
const std::string kPrayDataV1("\x01\x00\x01\x00\x00\x00\x02\x00\x05\x00", 10);
// An empty mount list: version 7, no active mount, no mounts.
const std::string kEmptyRide("\x07\x00\xff\xff\xff\xff\x00", 7);
std::string TitleV1() {
    std::string t(19, '\0');
    t[0] = 1;
    t[2] = 1;
    t += std::string("\x02\x00\xff\xff\xff\xff\xff\xff\xff\xff", 10);
    return t;
}
std::string ShortcutArea() {
    std::string a(506, '\0');
    a.replace(2, 9, std::string("\x03\x04\x00\x05\x00\x06\x00\x07\x00", 9));
    return a;
}

class PlayerPartsDbTest : public playertest::PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        if (!zortest::UseDb()) GTEST_SKIP() << zortest::kNoDb;
        m_Proc = zortest::OpenChannel("zorath", 1 << 18, 16);
        ASSERT_NE(m_Proc, nullptr);
        m_Core.SetDBProcs(m_Proc, nullptr);
        ASSERT_TRUE(m_Plain.Open("zorath"));
        ASSERT_TRUE(g_SkillStore.InitCapacity(512));
        m_Role = "parts_" + std::to_string(getpid());
        m_Uuid = "uuid-" + std::to_string(getpid());  // tests of other processes share the tables
        m_Shr.Init();
        m_Shr.ChgCenterShrIData(player_shrc_data_svr, -1);
        m_Shr.ChgCenterShrIData(player_shrc_svr_id, int32_t(SGetSvrId()));
        ASSERT_NE(SGetPlayerSet(), nullptr);
        ASSERT_NE(SGetWorldPlayerTransport(), nullptr);
    }
    void TearDown() override {
        if (m_Proc != nullptr) {
            Pump(zortest::AllAnswered);
            for (const char* table : {"role_base", "role_data", "role_star", "role_online"})
                m_Plain.Exec(std::string("DELETE FROM ") + table +
                             " WHERE role_name = " + m_Plain.Quote(m_Role));
        }
        PlayerWorld::TearDown();
        g_SkillStore.Unit();
        if (m_Proc != nullptr) SCreateDBService(ZOR_DB_MYSQL)->Close();
    }

    // A role saved on the channel map with a value in every column the world keeps.
    void InsertRole(uint32_t createTime) { InsertRole(m_Role, createTime); }
    void InsertRole(const std::string& role, uint32_t createTime) {
        ASSERT_TRUE(m_Plain.Exec(
            "INSERT INTO role_base (role_name, account, base_val, sex, profession, level, money_bag, "
            "money_store,"
            " bind_money_bag, bind_money_store, game_time, create_time, save_time, ip, revive_map, "
            "revive_point,"
            " map, x, y, z, instance, attack0_high, attack0_low, explode, explode_resist, compound7, "
            "compound8,"
            " defence0, defence0_again, attack1_high, attack1_low, defence1, defence1_again, life, max_life,"
            " mana, max_mana, ministun, exp, role_uuid, figure, spy_level, series, gm_flag, fatigue_total,"
            " fatigue_time, item_password, battle_gift, fatigue_drop, weapon_energy, weapon_energy_rec,"
            " exp_history2, exp_history1, item_lock_mask, energy, pray_item, vouchers) VALUES (" +
            m_Plain.Quote(role) + ", 'acc', 7, 0, 0, 12, 1000, 2000, 300, 400, 3600, " +
            std::to_string(createTime) +
            ", 1000, 16777343, 1, 2, 1, 100, 200, 0, 0, 41, 40, 30, 31, 32, 33, 50, 50, 61, 60, 70, 70,"
            " 90, 900, 80, 800, 20, 123456789012, " +
            m_Plain.Quote(m_Uuid) +
            ", 4660, 0, 0, 1, 55, 1000, 'pwd', 9, 3, 44, 45,"
            " 77777777777, 66666666666, 5, 6, 8, 11)"));
        PutRecord("WHItemInfo", kWelfare);
        PutRecord("Ride", kEmptyRide);
        PutRecord("PowerInfo", kPowerInfo);
        PutRecord("SkillList", kSkillsV1);
        PutRecord("Talent", kTalents);
        PutRecord("Achievement", kAchievementV1);
        PutRecord("PrayData", kPrayDataV1);
        PutRecord("Title", TitleV1());
        PutRecord("CommonList", ShortcutArea());
        PutRecord("InstLimit", kInstLimit);
        PutRecord("InstClean", kInstClean);
        // An item blob without items: its header (version 1, -1, zeros, no entries, no mask).
        PutRecord("ItemList", std::string("\x01\x00\x00\x00\xFF\xFF\xFF\xFF", 8) + std::string(18, '\0'));
        // A task record of version 3 of a role that took today's and this week's resets, so
        // that the entry keeps the day's counts the other records hold.
        PutRecord("TaskList", ResetTaskRecord());
        PutRecord(
            "ReserveList",
            std::string("\x01\x00\x02\x00\x00\x00\x03\x00\x00\x00\x04\x00\x00\x00\x05\x00\x00\x00", 18));
    }
    static std::string ResetTaskRecord() {
        SPlayerTask task;
        task.Init(-1);
        task.ReadRecord(nullptr, 0);
        task.ChgTaskVal(SPlayerTask::kValDayPoint, SUnixTimeStamp());
        task.ChgTaskVal(SPlayerTask::kValWeekPoint, SUnixTimeStamp());
        std::string out(kTaskRecordMax, '\0');
        out.resize(task.WriteRecord(reinterpret_cast<uint8_t*>(out.data())).length);
        task.Unit();
        return out;
    }
    void PutRecord(const std::string& name, const std::string& data) {
        ASSERT_TRUE(m_Plain.Exec("REPLACE INTO role_data (role_name, data_name, data) VALUES (" +
                                 m_Plain.Quote(m_Role) + ", " + m_Plain.Quote(name) + ", " +
                                 m_Plain.Quote(data) + ")"));
    }
    std::string Record(const std::string& name) {
        auto rows = m_Plain.Query("SELECT data FROM role_data WHERE role_name = " + m_Plain.Quote(m_Role) +
                                  " AND data_name = " + m_Plain.Quote(name));
        return rows.size() == 1 ? rows[0][0] : "<none>";
    }
    std::vector<std::string> BaseRow() {
        auto rows = m_Plain.Query("SELECT * FROM role_base WHERE role_name = " + m_Plain.Quote(m_Role));
        return rows.size() == 1 ? rows[0] : std::vector<std::string>{};
    }
    // Delivers the channel's results to the player set until done holds (bounded).
    bool Pump(const std::function<bool()>& done, int timeoutMs = zortest::kWaitMs) {
        return zortest::WaitFor(
            [&] {
                while (IProcResult* result = m_Proc->GetResult()) {
                    SGetWorldModuleMgr()->ProcessDbRet(result);
                    result->Release();
                }
                SGetWorldPlayerTransport()->PrcocessTask(true);
                return done();
            },
            timeoutMs);
    }
    // The 141-byte login message of the center; its position is the entry point.
    std::string LoginMsg(SWorldPos pos, uint32_t id, const std::string& role, IConnection* link) {
        std::string msg(kLoginMsgLength, '\0');
        msg[0] = 4;
        std::memcpy(&msg[2], &id, 4);
        std::memcpy(&msg[6], m_Uuid.data(), m_Uuid.size());
        IConnection* connection = link;
        SCWPlayerShrData* shr = &m_Shr;
        std::memcpy(&msg[56], &connection, 8);
        std::memcpy(&msg[64], &shr, 8);
        std::memcpy(&msg[72], role.data(), role.size());
        std::memcpy(&msg[89], "acc", 3);
        std::memcpy(&msg[121], &pos, sizeof pos);
        return msg;
    }
    SPlayer* Login(SWorldPos pos = {}, uint32_t id = kPlayerId, const std::string& role = {},
                   coretest::SConnectionDouble* link = nullptr) {
        if (link == nullptr) {
            m_Link = coretest::SConnectionDouble();
            link = &m_Link;
        }
        const std::string msg = LoginMsg(pos, id, role.empty() ? m_Role : role, link);
        SGetWorldPlayerTransport()->ProcessCenterMsg(reinterpret_cast<const uint8_t*>(msg.data()),
                                                     int32_t(msg.size()));
        SPlayer* player = SGetPlayerSet()->FindPlayer(id);
        if (player == nullptr) return nullptr;
        Pump([&] { return player->GetState() != kPlayerStateLoading; });
        return player;
    }
    // Logs the player out and waits until the transport destroyed it.
    bool Logout(SPlayer* player) {
        player->ReqLogout();
        return Pump([&] { return SGetPlayerSet()->FindPlayer(kPlayerId) == nullptr; });
    }

    // Appends the records of a batch packet of the player's channel to messages.
    static void AppendRecords(const std::vector<uint8_t>& packet, std::vector<std::string>& messages) {
        ASSERT_GE(packet.size(), 2u);
        std::vector<uint8_t> records(packet.begin() + 2, packet.end());
        if (packet[1] != kS2CBatchPlain) {
            std::vector<uint8_t> out(kNagleBuffSize);
            uint32_t n = uint32_t(out.size());
            ASSERT_TRUE(
                SGetCompressor()->DeCompress(out.data(), n, records.data(), uint32_t(records.size())));
            out.resize(n);
            records = out;
        }
        for (size_t at = 0; at + 2 <= records.size();) {
            const size_t n = records[at] | size_t(records[at + 1]) << 8;
            messages.emplace_back(reinterpret_cast<const char*>(records.data() + at + 2), n);
            at += 2 + n;
        }
    }

    static constexpr uint8_t kOwnRead = 200;
    static constexpr uint32_t kPlayerId = 4242;
    uint32_t m_SavedTime = g_SysTime.load();
    IProcedure* m_Proc = nullptr;
    zortest::SPlainConnection m_Plain;
    std::string m_Role;
    std::string m_Uuid;
    SCWPlayerShrData m_Shr;
    coretest::SConnectionDouble m_Link;
};

TEST_F(PlayerPartsDbTest, LoginLoadsEveryPartAndLogoutWritesThemBack) {
    const uint32_t now = SUnixTimeStamp();
    InsertRole(now + 100000);  // created in the future: clamped to now
    SPlayer* player = Login();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->GetState(), kPlayerStateInGame);
    EXPECT_EQ(player->GetDBMgr().GetLoadedMask(), SWPlayerDBMgr::m_DBDoneFlag);
    EXPECT_EQ(player->GetCounter(kCounterLoading), 0u);
    EXPECT_TRUE(player->IsInWorld());
    // The base record on the player and its body.
    SNpc* body = player->GetNpc();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetLevel(), 12);
    EXPECT_EQ(body->GetMap(), g_Maps.Get(m_MapIdx));
    EXPECT_EQ(body->GetPosX(), 100);
    EXPECT_EQ(body->GetPosY(), 200);
    EXPECT_EQ(body->GetCompoundAttr(0, 0), 900);
    EXPECT_EQ(body->GetRangeAttr(0, 1, 0), 41);
    EXPECT_EQ(body->GetLife(), 90);
    EXPECT_EQ(player->GetItemList().GetMoney(1), 2000);
    EXPECT_EQ(player->GetExp().GetExp(), 123456789012);
    EXPECT_EQ(player->GetExp().GetHistroySum(0), 66666666666);
    EXPECT_EQ(player->GetExp().GetHistroySum(1), 77777777777);
    EXPECT_EQ(player->GetCreateTime(), now);
    EXPECT_EQ(player->GetPKVal(), 2u);
    EXPECT_EQ(player->GetReserveVal(), 3);
    EXPECT_EQ(body->GetUnaryAttr(npc_unary_haircolor), 5);
    EXPECT_EQ(player->GetSyncAttr(kSyncVoucher), 11);
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_save_map), 1);
    EXPECT_EQ(player->GetWelfareHouse().GetSyncAttribute(kWHTurns), 2);
    EXPECT_EQ(player->GetWelfareHouse().GetWHItemInfo(3)->type, welfarehouse_rewardtype_salepackage);
    EXPECT_TRUE(player->GetAchievement().IsGained(1));
    EXPECT_TRUE(player->GetPrayer().IsSkillCanPray(5));
    EXPECT_TRUE(player->GetTitle().HaveTitle(2));
    EXPECT_EQ(player->GetShortCut().GetShortCut(0), (SPlayerShortCut::SSlot{3, 4, 5, 6, 7}));
    // The skills of base-record column 63 and the talents of column 71.
    ASSERT_NE(body->GetSkillList().FindSkill(1), nullptr);
    EXPECT_EQ(body->GetSkillList().FindSkill(1)->GetBaseLevel(), 3);
    EXPECT_EQ(body->GetSkillList().GetSkillPoint(), 4);
    EXPECT_EQ(player->GetTalent().GetTalentStyleCnt(), 1);
    EXPECT_EQ(player->GetTalent().GetCurTalentP(1), 2u);
    EXPECT_EQ(player->GetTalent().GetTalentLeftPoint(0), 3);
    EXPECT_EQ(player->GetInstanceChoicer().GetEnterTimes(2, 0), 3);
    EXPECT_EQ(player->GetInstanceChoicer().GetCmpTimes(2, 0), 1);
    EXPECT_EQ(player->GetInstanceClean().IsInstCleaning(), 1);
    // Entering the game marked the role as entered (a task value) and put it online.
    EXPECT_TRUE(player->GetTask().GetTaskValBit(1, 18));
    ASSERT_TRUE(Pump([&] {
        return m_Plain.Query("SELECT 1 FROM role_online WHERE role_name = " + m_Plain.Quote(m_Role)).size() ==
               1;
    }));

    // Changes of each rate reach the database on that rate's pass.
    player->GetItemList().SetRoomMoney(0, 1234);
    player->GetItemList().SetRoomBindMoney(0, 56);
    player->GetDBMgr().SetDirtyFlag(kDBCommonData, 1);
    player->GetDBMgr().SetDirtyFlag(kDBRide, 1);
    player->GetDBMgr().SetDirtyFlag(kDBTask, 1);
    EXPECT_TRUE(player->GetDBMgr().SaveNormalrate());
    EXPECT_EQ(player->GetDBMgr().GetDirtyMask() & (1u << kDBCommonData | 1u << kDBRide), 0u);
    ASSERT_TRUE(
        Pump([&] { return Record("Ride") == kEmptyRide && BaseRow().size() > 6 && BaseRow()[6] == "1234"; }));

    // Logout: every part, then Offline; the record goes once the final save answered.
    body->SetLevel(13, 0);
    player->GetTitle().AddTitle(1);
    player->GetAchievement().GainAchievement(3);
    player->GetShortCut().SetShortCut(1, 8, 9);
    ASSERT_TRUE(Logout(player));
    EXPECT_EQ(m_Plain.Query("SELECT 1 FROM role_online WHERE role_name = " + m_Plain.Quote(m_Role)).size(),
              0u);
    EXPECT_FALSE(m_Link.shut);  // the connection is the center's session's to end
    EXPECT_EQ(Record("Title").substr(0, 4), std::string("\x02\x00\x02\x00", 4));  // format 2, two titles
    EXPECT_EQ(Record("CommonList").size(), size_t(SPlayerShortCut::kSaveSize));
    EXPECT_EQ(Record("PrayData"), kPrayDataV1);
    const std::vector<std::string> saved = BaseRow();
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved[5], "13");
    EXPECT_EQ(SGetWorldPlayerTransport()->GetLogoutLoad(), 0);

    // The next login reads back exactly what was written.
    player = Login();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->GetState(), kPlayerStateInGame);
    EXPECT_EQ(player->GetNpc()->GetLevel(), 13);
    EXPECT_EQ(player->GetItemList().GetMoney(0), 1234);
    EXPECT_EQ(player->GetItemList().GetBindMoney(0), 56);
    EXPECT_EQ(player->GetExp().GetHistroySum(0), 66666666666);
    EXPECT_EQ(player->GetCreateTime(), now);
    EXPECT_EQ(player->GetPKVal(), 2u);
    EXPECT_EQ(player->GetNpc()->GetRangeAttr(1, 0, 0), 60);
    EXPECT_EQ(player->GetNpc()->GetCompoundAttr(13, 0), 70);
    EXPECT_TRUE(player->GetTitle().HaveTitle(1));
    EXPECT_TRUE(player->GetTitle().HaveTitle(2));
    EXPECT_TRUE(player->GetAchievement().IsGained(1));
    EXPECT_TRUE(player->GetAchievement().IsGained(3));
    EXPECT_EQ(player->GetShortCut().GetShortCut(0), (SPlayerShortCut::SSlot{3, 4, 5, 6, 7}));
    EXPECT_EQ(player->GetShortCut().GetShortCut(1), (SPlayerShortCut::SSlot{8, 9, 0, 0, 0}));
    EXPECT_TRUE(player->GetRideList().IsLoaded());
    EXPECT_EQ(player->GetRideList().GetRideCnt(), 0);
    EXPECT_EQ(player->GetNpc()->GetSkillList().FindSkill(1)->GetBaseLevel(), 3);
    EXPECT_EQ(player->GetTalent().GetCurTalentP(1), 2u);
    // GetRoleData answers the skill list's own request with the record written at logout.
    unsigned char context[] = {kOwnRead};
    ASSERT_TRUE(player->GetNpc()->GetSkillList().Load(context, sizeof context));
    IProcResult* own = nullptr;
    ASSERT_TRUE(zortest::WaitFor([&] {
        while (IProcResult* result = m_Proc->GetResult()) {
            uint32_t length = 0;
            const unsigned char* param = result->GetParam(length);
            if (length == 1 && param[0] == kOwnRead) {
                own = result;
                return true;
            }
            SGetWorldModuleMgr()->ProcessDbRet(result);
            result->Release();
        }
        return false;
    }));
    EXPECT_NE(own->GetRetCode(), 0);
    EXPECT_TRUE(player->GetNpc()->GetSkillList().OnLoadRet(own));
    own->Release();
    ASSERT_TRUE(Logout(player));
    // Writing the same values again changes no column but the save time.
    std::vector<std::string> again = BaseRow();
    ASSERT_EQ(again.size(), saved.size());
    for (size_t c = 0; c < saved.size(); ++c) {
        if (c != 12) {
            EXPECT_EQ(again[c], saved[c]) << "column " << c;
        }
    }
    EXPECT_EQ(Record("WHItemInfo"), kWelfare);
    EXPECT_EQ(Record("PowerInfo"), kPowerInfo);
    EXPECT_EQ(Record("SkillList"), kSkillsV2) << "written as version 2; the cooldown ran out";
    EXPECT_EQ(Record("Talent"), kTalents);
    EXPECT_EQ(Record("InstLimit"), kInstLimit);
    EXPECT_EQ(Record("InstClean"), kInstClean);
}

// The items a player gains are written as "ItemList" and as the totals of the item bank, and
// the next login builds the same list: writing it again gives the same bytes.
TEST_F(PlayerPartsDbTest, ItemsComeBackAfterARelogAndTheBankHoldsTheirTotals) {
    ASSERT_TRUE(g_Items.Create(int32_t(sizeof(SItem)), 200));
    InsertRole(1000);
    SPlayer* player = Login();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->GetState(), kPlayerStateInGame);
    ASSERT_TRUE(player->SysAddItem(1, 1, 1, 1, 45, 2, 37, 0, 0, 0, 0, -1, -1, -1));
    ASSERT_TRUE(player->SysAddItem(0, 12, 1, 1, 1, 2, 37, 0, 1, 0, 0, -1, -1, -1));
    ASSERT_TRUE(player->SysAddItem(0, 16, 1, 1, 1, 2, 37, 0, 0, 0, 0, -1, -1, -1));
    SItem* charm = player->GetItemList().FindInItemBox(0, 16, 1, 1);
    ASSERT_NE(charm, nullptr);
    charm->RandomBatchData(0, 0);
    const uint32_t batch = uint32_t(charm->GetBatchRandomResultId(0));
    ASSERT_NE(batch, 0u);
    ASSERT_TRUE(Logout(player));
    const std::string record = Record("ItemList");
    EXPECT_EQ(record.size(), kItemHeaderSize + 5 * (kItemRecordSize + kItemPlaceSize));
    const auto totals =
        m_Plain.Query("SELECT genre, detail, particular, level, count FROM item_count WHERE role_name = " +
                      m_Plain.Quote(m_Role) + " ORDER BY genre, detail");
    EXPECT_EQ(totals,
              (std::vector<std::vector<std::string>>{
                  {"0", "12", "1", "1", "1"}, {"0", "16", "1", "1", "1"}, {"1", "1", "1", "1", "45"}}));

    player = Login();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->GetState(), kPlayerStateInGame);
    SPlayerItemList& items = player->GetItemList();
    EXPECT_EQ(items.CountItem({1, 1, 1, 1}), 45);
    EXPECT_TRUE(items.FindInItemBox(0, 12, 1, 1)->IsBind());
    EXPECT_EQ(uint32_t(items.FindInItemBox(0, 16, 1, 1)->GetBatchRandomResultId(0)), batch);
    std::vector<uint8_t> again(kItemBlobSize);
    again.resize(SItemTransHelper().SaveAllItemData(items, again.data(), uint32_t(again.size())));
    EXPECT_EQ(std::string(again.begin(), again.end()), record) << "load, then save: the same bytes";
    ASSERT_TRUE(Logout(player));
    m_Plain.Exec("DELETE FROM item_count WHERE role_name = " + m_Plain.Quote(m_Role));
    SReleaseItemPool();
}

TEST_F(PlayerPartsDbTest, ABattleLeftBeforeItsEndCountsOnceOnEnteringTheGame) {
    InsertRole(1000);
    ASSERT_TRUE(m_Plain.Exec("DELETE FROM lost_battle WHERE role_uuid = " + m_Plain.Quote(m_Uuid)));
    ASSERT_TRUE(m_Plain.Exec("INSERT INTO lost_battle (role_uuid, result, battle_type, cross_flag) VALUES (" +
                             m_Plain.Quote(m_Uuid) + ", 40, 1, 0)"));
    SPlayer* player = Login();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Pump([&] { return player->GetBattleMan().GetScore(0) == 40; }));
    EXPECT_EQ(player->GetRankAgent().GetScore(41), 1);         // a win of type 1
    EXPECT_EQ(player->GetBattleMan().GetGiftScore(), 9 + 40);  // the role kept 9
    EXPECT_TRUE(
        m_Plain.Query("SELECT 1 FROM lost_battle WHERE role_uuid = " + m_Plain.Quote(m_Uuid)).empty());
    ASSERT_TRUE(Logout(player));
}

TEST_F(PlayerPartsDbTest, TheCrossScoreIsRankedAndTheRankSearchAnsweredFromTheDatabase) {
    InsertRole(1000);
    // Ranking kind 1 is this test's alone.
    auto forget = [&] { return m_Plain.Exec("DELETE FROM battle_race WHERE kind = 1"); };
    ASSERT_TRUE(forget());
    SPlayer* player = Login();
    ASSERT_NE(player, nullptr);
    // A cross-server win without the center's cross ranking is stored by the role's unique id.
    player->GetBattleMan().BattleChg(50, 0, 161, 0, 1);
    const std::string row =
        "SELECT role_name, level, win_times FROM battle_race WHERE kind = 1 AND role_uuid = " +
        m_Plain.Quote(m_Uuid);
    ASSERT_TRUE(Pump([&] { return !m_Plain.Query(row).empty(); }));
    EXPECT_EQ(m_Plain.Query(row), (std::vector<std::vector<std::string>>{{m_Role, "12", "50"}}));
    ASSERT_TRUE(m_Plain.Exec("CALL SetBattleRaceWinTimes(" + m_Plain.Quote(m_Uuid + "-rival") + ", 1, 60)"));

    // The search goes to the database and its page through the battle race module to the client.
    player->GetMessager().FlushNagleBuff();
    m_Link.sent.clear();
    char want[4096];
    const int32_t header = SS2CRPCPackHeader("ProcSrhBR", want, sizeof want);
    ASSERT_GT(header, 0);
    std::vector<std::string> pages;
    player->GetBattleMan().ReqSrhBattleRank(0);
    ASSERT_TRUE(Pump([&] {
        player->GetMessager().FlushNagleBuff();
        std::vector<std::string> messages;
        for (const std::string& packet : m_Link.sent) AppendRecords({packet.begin(), packet.end()}, messages);
        pages.clear();
        for (const std::string& m : messages)
            if (m.compare(0, size_t(header), want, size_t(header)) == 0) pages.push_back(m);
        return !pages.empty();
    }));
    // The player's own row first, then the page in rank order: the rival (no base record) above it.
    const SSvrStartupCfg* cfg = GetGlobalServerStartupCfg();
    const char* svr = cfg != nullptr ? cfg->Id2Name(0) : "";
    SScriptValPacker k(want + header, static_cast<int>(sizeof want) - header);
    auto record = [&](const char* name, int level, uint32_t score, int rank) {
        k.BeginPushTable(), k.PushVal("Name"), k.PushVal(name), k.PushVal("Prof"), k.PushVal(0),
            k.PushVal("Level"), k.PushVal(level), k.PushVal("SvrName"), k.PushVal(svr), k.PushVal("Score"),
            k.PushVal(score), k.PushVal("Rank"), k.PushVal(rank), k.EndPushTable();
    };
    k.BeginPushTable(), k.PushVal("TotalNum"), k.PushVal(0u), k.PushVal("RowCnt"), k.PushVal(2),
        k.PushVal("Offset"), k.PushVal(0), k.PushVal("SelfData");
    record(m_Role.c_str(), 12, 50u, 2);
    k.PushVal(1);
    record("", 0, 60u, 1);
    k.PushVal(2);
    record(m_Role.c_str(), 12, 50u, 2);
    k.EndPushTable();
    EXPECT_EQ(pages, std::vector<std::string>{std::string(want, size_t(header + k.GetPackedSize()))});
    ASSERT_TRUE(forget());
    ASSERT_TRUE(Logout(player));
}

TEST_F(PlayerPartsDbTest, APartThatFailsToLoadKicksAndSavesNothing) {
    InsertRole(1000);
    // A task record shorter than its head fails its part.
    PutRecord("TaskList", "bad");
    const std::vector<std::string> before = BaseRow();
    SPlayer* player = Login();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Pump([&] { return SGetPlayerSet()->FindPlayer(kPlayerId) == nullptr; }));
    EXPECT_EQ(Record("TaskList"), "bad");
    EXPECT_EQ(Record("PrayData"), kPrayDataV1);
    EXPECT_EQ(BaseRow(), before);
}

TEST_F(PlayerPartsDbTest, AnUnknownRoleIsKickedWithoutABody) {
    SPlayer* player = Login();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetState(), kPlayerStateLogout);
    EXPECT_EQ(player->GetNpc(), nullptr);
    ASSERT_TRUE(Pump([&] { return SGetPlayerSet()->FindPlayer(kPlayerId) == nullptr; }));
    EXPECT_TRUE(BaseRow().empty());
}

TEST_F(PlayerPartsDbTest, LogoutsRunOneFinalSaveAtATime) {
    InsertRole(1000);
    InsertRole(m_Role + "b", 1000);
    coretest::SConnectionDouble second;
    SPlayer* a = Login();
    SPlayer* b = Login({}, kPlayerId + 1, m_Role + "b", &second);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    ASSERT_EQ(b->GetState(), kPlayerStateInGame);
    // What entering asked of the database is answered first, so the logouts' order is the
    // transport's alone.
    ASSERT_TRUE(Pump(zortest::AllAnswered));
    a->ReqLogout();
    b->ReqLogout();
    SWorldPlayerTransport* trans = SGetWorldPlayerTransport();
    trans->PrcocessTask(true);
    // The first one's final save runs; the second waits for its entry to go.
    EXPECT_FALSE(a->CanExcRemved());
    EXPECT_TRUE(b->CanExcRemved());
    EXPECT_EQ(trans->GetLogoutLoad(), 1);
    ASSERT_TRUE(Pump([&] { return SGetPlayerSet()->FindPlayer(kPlayerId) == nullptr; }));
    ASSERT_TRUE(Pump([&] { return SGetPlayerSet()->FindPlayer(kPlayerId + 1) == nullptr; }));
    EXPECT_EQ(trans->GetLogoutLoad(), 0);
    EXPECT_EQ(BaseRow()[5], "12");
}

TEST_F(PlayerPartsDbTest, ALogoutPastItsDeadlineIsForcedOutAndItsSaveIsKept) {
    InsertRole(1000);
    g_SysTime.store(2000000000);
    SPlayer* player = Login();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->GetState(), kPlayerStateInGame);
    // A mail operation waiting for the center holds the logout.
    player->IncCounter(kCounterMail, 1);
    player->GetNpc()->SetLevel(20, 0);
    player->ReqLogout();
    SWorldPlayerTransport* trans = SGetWorldPlayerTransport();
    trans->PrcocessTask(true);
    EXPECT_EQ(trans->TransState(kPlayerId), 2);
    EXPECT_EQ(trans->GetLogoutLoad(), 0);
    g_SysTime.store(2000000000 + kLogoutDeadline + 1);
    trans->PrcocessTask(true);
    EXPECT_EQ(SGetPlayerSet()->FindPlayer(kPlayerId), nullptr);
    EXPECT_EQ(trans->TransState(kPlayerId), 0);
    // The entry never counted, so the count stays.
    EXPECT_EQ(trans->GetLogoutLoad(), 0);
    // The forced Offline still wrote the parts it queued.
    ASSERT_TRUE(Pump([&] { return BaseRow().size() > 5 && BaseRow()[5] == "20"; }));
}

// Over a loopback connection: the client's first message is its own player data (message
// 4), the end of the initial synchronisation (24) follows, and a plain logout leaves the
// connection to the center's session: its slot goes to no other client until that session
// ends it, so the session's end closes its own client only.
TEST_F(PlayerPartsDbTest, ALoginOverLoopbackSeesItsDataFirstAndLeavesItsConnectionAtLogout) {
    ASSERT_TRUE(m_Core.UseCompressorAndScript("World1"));
    InsertRole(1000);
    zortest::ServerPtr server{SCreateServer()};
    const uint16_t port = zortest::StartOnFreePort(server.get(), 2, 1);
    ASSERT_NE(port, 0);
    const int client = zortest::ConnectLoopback(port, 3000);
    ASSERT_GE(client, 0);
    IConnection* connection = zortest::TakeConnection(server.get());
    ASSERT_NE(connection, nullptr);
    const std::string msg = LoginMsg({}, kPlayerId, m_Role, connection);
    SGetWorldPlayerTransport()->ProcessCenterMsg(reinterpret_cast<const uint8_t*>(msg.data()),
                                                 int32_t(msg.size()));
    SPlayer* player = SGetPlayerSet()->FindPlayer(kPlayerId);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Pump([&] { return player->GetState() != kPlayerStateLoading; }));
    ASSERT_EQ(player->GetState(), kPlayerStateInGame);
    ASSERT_EQ(player->GetMessager().FlushNagleBuff(), 1);
    // The records of the batches that arrived, in order.
    std::vector<std::string> messages;
    while (messages.empty() || std::find_if(messages.begin(), messages.end(), [](const std::string& m) {
                                   return m[0] == 24;
                               }) == messages.end()) {
        std::vector<uint8_t> packet;
        ASSERT_TRUE(zortest::ReadFrame(client, packet));
        ASSERT_NO_FATAL_FAILURE(AppendRecords(packet, messages));
    }
    ASSERT_EQ(messages[0].size(), size_t(kS2CSyncCurPlayerLength));
    EXPECT_EQ(uint8_t(messages[0][0]), kS2CSyncCurPlayer);
    uint32_t id = 0;
    std::memcpy(&id, messages[0].data() + 1, 4);
    EXPECT_EQ(id, kPlayerId);
    EXPECT_EQ(std::string(messages[0].data() + 55), m_Role);
    EXPECT_EQ(std::string(messages[0].data() + 72), "acc");
    ASSERT_TRUE(Logout(player));
    const int next = zortest::ConnectLoopback(port, 3000);
    ASSERT_GE(next, 0);
    IConnection* other = zortest::TakeConnection(server.get());
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, connection);
    EXPECT_TRUE(connection->IsConnected());
    connection->Shutdown();  // the session ends
    EXPECT_TRUE(zortest::SeesClose(client));
    EXPECT_TRUE(other->IsConnected());
    other->Shutdown();
    close(next);
    close(client);
}

}  // namespace
