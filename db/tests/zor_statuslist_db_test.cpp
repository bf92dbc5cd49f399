// The "StatusList" role record through the private database: saved by a player's status
// list, read back into another body with the offline time taken off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "actor/tests/zor_statusworld.h"
#include "runtime/zor_time.h"
#include "zor_dbfixture.h"

namespace {

using namespace statustest;

class StatusListDbTest : public StatusWorld {
protected:
    void SetUp() override {
        StatusWorld::SetUp();
        if (HasFatalFailure()) return;
        if (!zortest::UseDb()) GTEST_SKIP() << zortest::kNoDb;
        m_Proc = zortest::OpenChannel("zorath", 65536, 8);
        ASSERT_NE(m_Proc, nullptr);
        m_Core.SetDBProcs(m_Proc, nullptr);
        ASSERT_TRUE(m_Plain.Open("zorath"));
    }
    void TearDown() override {
        StatusWorld::TearDown();
        if (m_Proc != nullptr) SCreateDBService(ZOR_DB_MYSQL)->Close();
    }
    // A player with a body whose role name is unique to this process.
    TestPlayer& Player(SMap* map, const std::string& role) {
        TestPlayer& p = AddPlayer(map, {100, 100, 0});
        const int32_t index = p.player->GetIndex();
        // The slot holds the new player before its Init reads the player through it.
        auto player = std::make_unique<SPlayer>(index, &p.connection, role.c_str());
        g_Players.slots[size_t(index)] = player.get();
        p.player = std::move(player);
        p.player->Init(uint32_t(index) + 1, "uuid", nullptr);
        p.player->SetNpcIndex(p.body->GetIndex());
        return p;
    }

    IProcedure* m_Proc = nullptr;
    zortest::SPlainConnection m_Plain;
};

TEST_F(StatusListDbTest, SavedStatusesComeBackWithTheOfflineTimeTakenOff) {
    SMap* map = AddMap(7);
    const std::string role = "status_" + std::to_string(getpid());
    TestPlayer& me = Player(map, role);
    me.body->GetStatusList().AddStatus(me.body->GetIndex(), kHaste, 0, 0, 11, 12, nullptr, 13, 0, 60000);
    me.body->GetStatusList().AddStatus(me.body->GetIndex(), kEndless, 0, 0, 0, 0, nullptr, 0, 0, -2);
    unsigned char ctx[] = {3, 1};
    ASSERT_TRUE(me.body->GetStatusList().Save(ctx, sizeof(ctx)));
    IProcResult* saved = zortest::WaitResult(m_Proc);
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->GetExeCode(), 0);

    // Saved 45 seconds ago: move the saving time of each stored record back.
    auto rows = m_Plain.Query("SELECT data FROM role_data WHERE role_name = " + m_Plain.Quote(role) +
                              " AND data_name = 'StatusList'");
    ASSERT_EQ(rows.size(), 1u);
    std::string blob = rows[0][0];
    ASSERT_EQ(blob.size(), 6u + 2u * 44u);
    const uint64_t earlier = uint64_t(SGetTime()) - 45;
    for (size_t k = 0; k < 2; ++k) memcpy(&blob[6 + 44 * k + 24], &earlier, 8);
    ASSERT_TRUE(m_Plain.Exec("UPDATE role_data SET data = " + m_Plain.Quote(blob) +
                             " WHERE role_name = " + m_Plain.Quote(role) + " AND data_name = 'StatusList'"));

    TestPlayer& again = Player(map, role);
    SNpcStatusList& list = again.body->GetStatusList();
    ASSERT_TRUE(list.Load(ctx, sizeof(ctx)));
    IProcResult* loaded = zortest::WaitResult(m_Proc);
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(list.OnLoadRet(loaded));
    SStatus* haste = list.FindStatusByTpltID(kHaste);
    SStatus* endless = list.FindStatusByTpltID(kEndless);
    ASSERT_NE(haste, nullptr);
    ASSERT_NE(endless, nullptr);
    EXPECT_NEAR(haste->GetPersist(), 15000, 1000);  // a second may pass between the two reads
    EXPECT_EQ(haste->GetIntVal(0), 11);
    EXPECT_EQ(haste->GetIntVal(2), 13);
    EXPECT_EQ(endless->GetPersist(), -1);

    // A role that never saved statuses loads nothing and answers true; a failed answer false.
    TestPlayer& fresh = Player(map, role + "_none");
    ASSERT_TRUE(fresh.body->GetStatusList().Load(ctx, sizeof(ctx)));
    IProcResult* none = zortest::WaitResult(m_Proc);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(fresh.body->GetStatusList().OnLoadRet(none));
    EXPECT_EQ(fresh.body->GetStatusList().GetSize(), 0);
    EXPECT_FALSE(fresh.body->GetStatusList().OnLoadRet(nullptr));
    // A monster has no role to save.
    SNpc* wolf = Make(11);
    EXPECT_FALSE(wolf->GetStatusList().Save(ctx, sizeof(ctx)));
    EXPECT_FALSE(wolf->GetStatusList().Load(ctx, sizeof(ctx)));
}

}  // namespace
