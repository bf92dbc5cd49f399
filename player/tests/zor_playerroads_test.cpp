// The roads by which the body tells its player what happened to it, each driven by its real
// caller on a loaded record: a monster's skill that kills the body, the actor set's step after
// a move, a script's combat life change, a saved status and the player set's periodic save,
// and entering and leaving the game.
#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>
#include <vector>

#include "actor/zor_npcset.h"
#include "item/zor_item.h"
#include "map/zor_map.h"
#include "map/zor_obj.h"
#include "map/zor_objset.h"
#include "player/zor_wplayerantienthral.h"
#include "server/zor_scriptapi.h"
#include "skill/zor_skillmgr.h"
#include "zor_loadedplayer.h"

namespace {

using playertest::Contains;
using playertest::Names;

constexpr uint32_t kWolf = 11;
constexpr uint32_t kSlash = 1;
constexpr uint32_t kSavedStatus = 7;  // the sample's "Endless": saved, no end

class PlayerRoadsTest : public playertest::LoadedPlayerWorld {
protected:
    void SetUp() override {
        LoadedPlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(g_SkillStore.InitCapacity(16));
        ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
        m_On.reset();
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Runner);
        m_Player = Loaded();
        ASSERT_NE(m_Player, nullptr);
        m_Body = m_Player->GetNpc();
        m_Link.sent.clear();
    }
    void TearDown() override {
        m_Core.SetChildDBProcs({});
        LoadedPlayerWorld::TearDown();
        g_SkillStore.Unit();
    }
    // Steps that outlast a death's end, after which the dead player's god view opens.
    static constexpr int kDeathSteps = 40;
    // Steps of the actor set's pass: each step moves every actor by 50 ms.
    static void Steps(int n) {
        for (int i = 0; i < 2 * n; ++i) SGetNpcSet()->TimeTrigger40FPS();
    }
    // A foreground delayed action of the player's (an item use waiting 5 s, or a dialog, which
    // damage breaks off) and an open window.
    void StartDelayedUse(int32_t type = kDelayedUseItem) {
        m_Player->GetActionDelayer().NewAction(
            SPlayerDelayedAction(m_Player->GetIndex(), type, 5000, kDelayedShowUseItem), 0);
        ASSERT_TRUE(m_Player->GetActionDelayer().HasAction());
        m_Player->GetSvrUIState().Open(player_svr_ui_trans);
        ASSERT_EQ(m_Player->GetSvrUIState().GetCurUIType(), uint32_t{player_svr_ui_trans});
    }
    // Whether the client was told that its delayed action ended (message 14, operation 2).
    bool DelayedUseCancelled() {
        for (const std::string& m : ToClient(m_Player))
            if (m.size() >= 2 && uint8_t(m[0]) == kS2CDelayedAction && uint8_t(m[1]) == kDelayedOpCancel)
                return true;
        return false;
    }

    SPlayer* m_Player = nullptr;
    SNpc* m_Body = nullptr;
};

TEST_F(PlayerRoadsTest, AMonstersSkillThatKillsTheBodyLeavesItsPlayerDead) {
    SMap* map = m_Body->GetMap();
    const int64_t deaths = map->GetStatCounter(SMap::kStatDeaths);
    StartDelayedUse();
    m_Body->SetLife(1);
    SNpc* wolf = SGetNpcSet()->CreateNpcAtPos(m_Body, kWolf, 10, m_Body->GetPosX() + 100, m_Body->GetPosY(),
                                              m_Body->GetPosZ());
    ASSERT_NE(wolf, nullptr);
    wolf->SetCamp(1);
    m_Body->SetCamp(2);
    wolf->ImeCastSkillTo(kSlash, m_Body);

    ASSERT_TRUE(m_Body->IsDead());
    EXPECT_TRUE(m_Player->IsDead());
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_alive), 0) << "the center hears of the death";
    EXPECT_EQ(map->GetStatCounter(SMap::kStatDeaths), deaths + 1);
    EXPECT_FALSE(m_Player->GetActionDelayer().HasAction());
    EXPECT_TRUE(DelayedUseCancelled());
    EXPECT_EQ(m_Player->GetSvrUIState().GetCurUIType(), uint32_t{player_svr_ui_invalid});
    EXPECT_EQ(m_Player->GetGodViewer().IsEnabled(), 0u) << "the god view waits for the death's end";
    Steps(kDeathSteps);
    EXPECT_EQ(m_Player->GetGodViewer().IsEnabled(), 1u);
    EXPECT_TRUE(m_Player->IsDead()) << "a body waits for its player to revive it";
}

TEST_F(PlayerRoadsTest, TheActorSetTellsThePlayerOfAMoveAndTheCenterLearnsWhere) {
    StartDelayedUse();
    ToCenter();
    const SLogicVectorBase to{m_Body->GetPosX() + 1500, m_Body->GetPosY(), m_Body->GetPosZ()};
    m_Body->MoveTo(to, 0, 1);
    Steps(6);  // one 3 Hz step of the body
    EXPECT_FALSE(m_Player->GetActionDelayer().HasAction()) << "walking away interrupts the use";
    EXPECT_TRUE(DelayedUseCancelled());
    EXPECT_EQ(m_Player->GetSvrUIState().GetCurUIType(), uint32_t{player_svr_ui_invalid})
        << "a window opened 1500 units back closes";

    for (int i = 0; i < 10; ++i) m_Player->TimeTrigger10FPS();  // one second of the player pass
    bool reported = false;
    for (const std::string& m : ToCenter()) {
        if (m.size() < 24 || uint8_t(m[0]) != 3 || m[1] != 1) continue;  // SyncPos of module 3
        int32_t x = 0;
        memcpy(&x, m.data() + 8, 4);
        reported = reported || x == to.x;
    }
    EXPECT_TRUE(reported) << "the center learns the new position within a second";
}

TEST_F(PlayerRoadsTest, AScriptsCombatLifeChangeIsShownAndLifeAndManaReachTheCenter) {
    StartDelayedUse(kDelayedDialog);
    m_Body->SetLifeUpLimit(compound_base_idx, 1000);
    m_Body->SetManaUpLimit(compound_base_idx, 1000);
    m_Body->SetLife(500);
    m_Body->SetMana(1000);
    ToClient(m_Player);
    m_Player->ExcScript("Me:GetNpc():CombatModLifeV(-100) Me:GetNpc():SetManaPercent(25)");
    EXPECT_EQ(m_Body->GetLife(), 400);
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_life_pct), 40);
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_mana_pct), 25);
    EXPECT_FALSE(m_Player->GetActionDelayer().HasAction()) << "damage interrupts the delayed action";
    int hits = 0;
    for (const std::string& m : ToClient(m_Player)) hits += m.size() > 2 && m[0] == 'H' && m[1] == 1;
    EXPECT_EQ(hits, 1) << "the change is shown once, as one hit";
}

TEST_F(PlayerRoadsTest, ASavedStatusIsWrittenByThePeriodicSaveToThePlayersDatabase) {
    // The player's data lives on child server 0's database.
    zortest::SRecordingProc own;
    m_Core.SetChildDBProcs({{&own, nullptr}});
    m_Shr.ChgCenterShrIData(player_shrc_data_svr, 0);
    ASSERT_NE(m_Body->GetStatusList().AddStatus(m_Body->GetIndex(), kSavedStatus, 0, 0, 0, 0, nullptr, 0, 0,
                                                kStatusPersistKeep),
              0u);
    EXPECT_TRUE(m_Player->GetDBMgr().IsDirty(kDBStatus));
    // The low rate visits each player once in its cycle; a few passes cover it.
    for (int i = 0; i < 3 && !Contains(Names(own.calls), "SetRoleData StatusList"); ++i)
        SGetPlayerSet()->TimeTrigger1FPS();
    EXPECT_TRUE(Contains(Names(own.calls), "SetRoleData StatusList"));
    EXPECT_FALSE(Contains(Names(m_Proc.calls), "SetRoleData StatusList"));
    EXPECT_FALSE(m_Player->GetDBMgr().IsDirty(kDBStatus));
}

TEST_F(PlayerRoadsTest, EnteringAndLeavingTheGameAreLoggedWithTheBoxMoneyAndLevel) {
    // The entry of SetUp logged event 55; the leave logs 56 with one value fewer in its text.
    const auto events = [&](const char* event) {
        int n = 0;
        for (const std::string& call : m_Log.calls)
            n += call.rfind(std::string("WriteLog(") + event + ",", 0) == 0;
        return n;
    };
    EXPECT_EQ(events("55"), 1);
    EXPECT_EQ(events("56"), 0);
    m_Player->ReqLogout();
    ASSERT_TRUE(m_Player->Offline());
    EXPECT_EQ(events("56"), 1);
    bool level = false;
    for (const std::string& call : m_Log.calls)
        level = level || (call.rfind("WriteLog(56,", 0) == 0 && call.find("'10,0,0'") != std::string::npos);
    EXPECT_TRUE(level) << "level 10, no vouchers, no energy";
}

// The scripts' drops go through the body's death punisher: items of a template or of its text,
// a status object and a task item given at once, each the player's.
TEST_F(PlayerRoadsTest, ScriptsDropThroughTheDeathPunisher) {
    ASSERT_TRUE(g_Items.Create(int32_t(sizeof(SItem)), 64));
    ASSERT_TRUE(SCreateObjPool(16));
    SMap* map = m_Body->GetMap();
    const auto owned = [&] {
        int n = 0;
        for (int32_t z = 0; z < map->GetTotalZone(); ++z)
            for (int32_t obj : map->GetZone(z)->GetObjs())
                n += SGetObj(obj)->m_OwnerPlayer == m_Player->GetID();
        return n;
    };
    m_Player->GetAntienthral().ChgState(kAntienthralHealthy);  // task items are given to him
    m_Player->ExcScript(
        "local b = Me:GetNpc() b:ThrowItem(1, 1, 1, 1, 2, Me) b:ThrowItemStr('1,2,1,1', 1, Me) "
        "b:ThrowItemStr('no item', 1, Me) b:ThrowStatus(1, 2, 1, Me, 0) b:TaskDropItem(5, 1, 1, 1, 1, 1, 1, "
        "100, Me, 1, 1)");
    EXPECT_EQ(owned(), 4) << "two potions, one blue potion and the status";
    EXPECT_EQ(m_Player->GetItemList().CountItemInAllBox(1, 1, 1, 1, 1), 1) << "the task item in the bag";
    for (int32_t z = 0; z < map->GetTotalZone(); ++z) {
        const std::vector<int32_t> objs = map->GetZone(z)->GetObjs();
        for (int32_t obj : objs) SGetObjSet()->Destroy(obj);
    }
    m_Player->GetItemList().Clear();
    SReleaseObjPool();
    SReleaseItemPool();
}

}  // namespace
