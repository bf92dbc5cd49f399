// Persistent actors through the private database: saved with "SaveNpc", found where the map
// recorded them with "QueryNpcMapRelation", forgotten with "DeleteNpc"; the shut-down pass
// saves in batches of 32, each after the last result of the batch before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "actor/tests/zor_npcsetworld.h"
#include "db/zor_dbprocs.h"
#include "server/zor_worldcomm.h"
#include "zor_dbfixture.h"

namespace {

using namespace npcsettest;

// Unique per test process, so that tests running side by side never share rows.
const uint32_t kMapTemplate = 1000 + uint32_t(getpid()) % 1000000;

class NpcSetDbTest : public NpcSetWorld {
protected:
    void SetUp() override {
        NpcSetWorld::SetUp();
        if (HasFatalFailure()) return;
        if (!zortest::UseDb()) GTEST_SKIP() << zortest::kNoDb;
        // The world's log lines reach the center through this runner manager.
        m_On.reset();
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Runner);
        ASSERT_EQ(m_Core.GetLoger().Init(), 1);
        m_Proc = zortest::OpenChannel("zorath", 65536, 64);
        ASSERT_NE(m_Proc, nullptr);
        m_Core.SetDBProcs(m_Proc, nullptr);
        ASSERT_TRUE(m_Plain.Open("zorath"));
        m_Map = AddMap(kMapTemplate);
        m_Map->SetMapType(3);
        Clean();
    }
    void TearDown() override {
        if (m_Proc != nullptr) Clean();
        NpcSetWorld::TearDown();
        if (m_Proc != nullptr) SCreateDBService(ZOR_DB_MYSQL)->Close();
    }
    void Clean() {
        m_Plain.Exec(
            "DELETE s FROM npc_saved s JOIN npc_map_relation r ON r.uuid = s.uuid WHERE r.map_template = " +
            std::to_string(kMapTemplate));
        m_Plain.Exec("DELETE FROM npc_map_relation WHERE map_template = " + std::to_string(kMapTemplate));
    }
    // Waits for the next result and hands it to the actor set.
    bool Deliver() {
        IProcResult* result = zortest::WaitResult(m_Proc);
        if (result == nullptr) return false;
        m_Set->ProcessDbRet(result);
        return true;
    }
    // A savable actor placed on the map, which records where it stands.
    SNpc* Persistent(SLogicVectorBase pos) {
        SNpc* npc = Spawn(kGuard, m_Map, pos);
        if (npc == nullptr) return nullptr;
        return zortest::WaitResult(m_Proc) != nullptr ? npc : nullptr;
    }
    bool Logged(const std::string& text) {
        m_Core.GetCommunication().FlushMsgToCenter();
        for (const auto& [to, bytes] : m_Runner.sent) {
            if (bytes.find(text) != std::string::npos) return true;
        }
        return false;
    }

    zortest::STestRunnerMgr m_Runner;
    IProcedure* m_Proc = nullptr;
    zortest::SPlainConnection m_Plain;
    SMap* m_Map = nullptr;
};

TEST_F(NpcSetDbTest, ASavedActorComesBackWithItsRecordWhereItStood) {
    SNpc* guard = Persistent({1500, 1600, 20});
    ASSERT_NE(guard, nullptr);
    guard->SetName("Gate'keeper");
    guard->SetDescribe("Watches the \"gate\"");
    guard->SetMasterName("Owner");
    guard->SetUserId(4321);
    guard->SetValueBuffVal(3, -77, 0);
    guard->SetUnValueBuffVal(1, 99);
    guard->SetLife(5);
    Add(guard, guard, statustest::kEndless);
    const std::string uuid = guard->GetUUIDStr();
    m_Set->SaveNpc(guard->GetIndex());
    EXPECT_EQ(m_Set->GetSaveSeq(), 1u);
    ASSERT_TRUE(Deliver());
    m_Set->Destroy(guard->GetIndex());
    ASSERT_TRUE(Deliver()) << "leaving its map, it saved itself once more";
    ASSERT_EQ(m_Set->FindNpcByName("Gate'keeper"), nullptr);

    m_Set->LoadNpcByMap(kMapTemplate, -1, 0);
    ASSERT_TRUE(Deliver());
    SNpc* back = m_Set->FindNpcByName("Gate'keeper");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(zortest::WaitResult(m_Proc), nullptr) << "placed again, it writes its place again";
    EXPECT_EQ(m_Plain.Query("SELECT x FROM npc_map_relation WHERE uuid = " + m_Plain.Quote(uuid)).size(), 1u);
    EXPECT_EQ(back->GetUUIDStr(), uuid);
    EXPECT_STREQ(back->GetDescribe(), "Watches the \"gate\"");
    EXPECT_STREQ(back->GetMasterName(), "Owner");
    EXPECT_EQ(back->GetUserId(), 4321u);
    EXPECT_EQ(back->GetValueBuffVal(3), -77);
    EXPECT_EQ(back->GetUnValueBuffVal(1), 99);
    EXPECT_EQ(back->GetLife(), 5);
    EXPECT_EQ(back->GetPosX(), 1500);
    EXPECT_EQ(back->GetPosY(), 1600);
    EXPECT_EQ(back->GetPosZ(), 20);
    EXPECT_EQ(back->GetMinistunLinePercent(), back->GetMiniStunRist(compound_current_idx) > 0 ? 100 : 0);
    EXPECT_NE(back->GetStatusList().FindStatusByTpltID(statustest::kEndless), nullptr);

    // Deleting forgets it; the latest delete's result clears the count of those outstanding.
    m_Set->DelSavedNpc(back->GetIndex());
    m_Set->DelSavedNpc(back->GetIndex());
    EXPECT_EQ(m_Set->GetDelSeq(), 2u);
    ASSERT_TRUE(Deliver());
    EXPECT_EQ(m_Set->GetDelSeq(), 2u);  // not the latest
    ASSERT_TRUE(Deliver());
    EXPECT_EQ(m_Set->GetDelSeq(), 0u);
    EXPECT_TRUE(m_Plain.Query("SELECT uuid FROM npc_saved WHERE uuid = " + m_Plain.Quote(uuid)).empty());
}

TEST_F(NpcSetDbTest, ShutdownSavesSeventyActorsInBatchesOf32) {
    for (int i = 0; i < 70; ++i) ASSERT_NE(Persistent({100 + i, 100, 0}), nullptr) << i;
    ASSERT_NE(Spawn(kWolf, m_Map, {500, 500, 0}), nullptr);  // not savable, skipped
    m_Set->NotifyShutdown();
    EXPECT_FALSE(m_Set->ShutdownLoop());
    // Each batch is queued by the result of the previous batch's last save.
    std::vector<uint32_t> batches{m_Set->GetSaveSeq()};
    std::vector<int> after;
    int delivered = 0;
    while (m_Set->GetSaveAllState() == 1) {
        ASSERT_TRUE(Deliver());
        ++delivered;
        if (m_Set->GetSaveSeq() == batches.back()) continue;
        batches.push_back(m_Set->GetSaveSeq());
        after.push_back(delivered);
    }
    EXPECT_EQ(batches, (std::vector<uint32_t>{32, 64, 70}));
    EXPECT_EQ(after, (std::vector<int>{32, 64}));
    EXPECT_EQ(delivered, 70);
    EXPECT_EQ(m_Set->GetSaveAllState(), 2u);
    EXPECT_TRUE(m_Set->ShutdownLoop());
    auto rows = m_Plain.Query(
        "SELECT COUNT(*) FROM npc_saved s JOIN npc_map_relation r ON r.uuid = s.uuid "
        "WHERE r.map_template = " +
        std::to_string(kMapTemplate));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "70");
}

TEST_F(NpcSetDbTest, AFailedLoadLogsItsMessageAndCreatesNothing) {
    // A call the database refuses (a record without its role) answers with error codes.
    unsigned char ctx[10] = {SNpcSet::kDbResultId, SNpcSet::kDbLoad, 1, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(SDBSetRoleData(nullptr, "b", SBinary{nullptr, 0}, ctx, sizeof(ctx), -1), 1);
    IProcResult* result = zortest::WaitResult(m_Proc);
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result->GetExeCode(), 0);
    const int32_t before = m_Set->GetCount();
    m_Set->ProcessDbRet(result);
    EXPECT_EQ(m_Set->GetCount(), before);
    EXPECT_TRUE(Logged("Npc load failed"));
}

}  // namespace
