// The global boss on the center: a center script registers online players and starts the fight,
// which sends them in order to instances of the boss map (the rig's "Keep", room 5) through the
// task script's PlyEnter on their worlds; the global task module's once-a-second pass ranks and
// publishes, ends the fight on time-out and returns to idle with banner 2922 90 s later.
#include <algorithm>
#include <string>

#include "center/tests/zor_centerrig.h"
#include "center/zor_centerglobaltaskmgr.h"
#include "login/zor_cplayer.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_playercfg.h"
#include "task/zor_gboss.h"

namespace {

constexpr uint32_t kTask = 77;
constexpr int32_t kTotalTime = 300;

class CenterGBossTest : public centertest::CenterRig {
protected:
    void SetUp() override {
        CenterRig::SetUp();
        if (HasFatalFailure()) return;
        SPlayerCfg* cfg = SGetPlayerCfg();
        ASSERT_NE(cfg, nullptr);
        for (int32_t c = 0; c < int32_t(SGBoss::kLifeClasses); ++c)
            cfg->SetInt(kPlayerGBoss, kGBossLifeP0 + c, 100 * (c + 1));
        cfg->SetInt(kPlayerGBoss, kGBossMapId0, int32_t(maptest::kKeep));
        cfg->SetInt(kPlayerGBoss, kGBossMapId0 + 1, int32_t(maptest::kKeep));
        for (int32_t k = 0; k < SGBoss::kEnterPoints; ++k)
            cfg->SetInt(kPlayerGBoss, kGBossEnterPos0 + k, 10 + k);
        cfg->SetInt(kPlayerGBoss, kGBossTotalTime, kTotalTime);
    }
    void TearDown() override {
        SGetGBoss()->End();
        CenterRig::TearDown();
    }
    // Online players 201.. on worlds 1 and 2 by turns, of level 20 + 10 i, bound as C1.. in the
    // center script.
    void Login(int count) {
        for (int i = 0; i < count; ++i) {
            SCPlayer* p =
                CenterRig::Online(201 + uint32_t(i), ("u" + std::to_string(i)).c_str(), 1 + uint32_t(i % 2));
            ASSERT_NE(p, nullptr);
            p->GetShrData()->ChgWorldShrIData(player_shrw_level, 20 + 10 * i);
            IScriptEnv* env = core.GetScriptEnv();
            ASSERT_TRUE(env->PushVal(SSCRIPTOBJARG{p, "SCPlayer"}) &&
                        env->SetGlobal(("C" + std::to_string(i + 1)).c_str()));
        }
        Calls();
    }
    void Start(int count) {
        Run("local b = SGetGBoss() b:Prestart() for i = 1, " + std::to_string(count) +
            " do b:PushStartParam(_G['C' .. i]) end b:Start(" + std::to_string(kTask) + ")");
    }
    static int32_t Slot(uint32_t id) {
        return SGetCenterPlayerMgr()->FindPlayer(id)->GetShrData()->GetCenterShrIData(player_shrc_gboss_slot);
    }
    static SCenterGlobalTaskMgr& Tasks() { return *SGetCenterGlobalTaskMgr(); }
};

TEST_F(CenterGBossTest, StartSendsTheParticipantsInOrderToInstancesOfTheBossMap) {
    Login(7);
    EXPECT_EQ(Slot(201), -1) << "no number before the boss registers the player";
    Start(7);
    // Levels 20 .. 80 are life classes 1, 3, 5, .., 13: 200 + 400 + .. + 1400.
    EXPECT_EQ(SGetGBoss()->GetLifeUpLimit(), 5600);
    EXPECT_EQ(SGetGBoss()->GetCount(), 7);
    // Each world gets its players' commands; in player id order they are the registration order.
    std::vector<std::string> sent = PlayerScripts(Calls());
    std::sort(sent.begin(), sent.end());
    ASSERT_EQ(sent.size(), 7u);
    std::vector<std::string> instances;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Slot(201 + uint32_t(i)), i);
        const std::string head = std::to_string(201 + i) + ":TaskEnv[77]:PlyEnter(2,";
        ASSERT_EQ(sent[size_t(i)].rfind(head, 0), 0u) << sent[size_t(i)];
        const std::string rest = sent[size_t(i)].substr(head.size());
        instances.push_back(rest.substr(0, rest.find(',')));
        EXPECT_EQ(rest.substr(rest.find(',')), "," + std::to_string(10 + i % 5) + ")");
    }
    EXPECT_NE(instances[0], "0");
    for (int i = 1; i < 5; ++i) EXPECT_EQ(instances[size_t(i)], instances[0]) << "room 5";
    EXPECT_NE(instances[5], instances[0]);
    EXPECT_EQ(instances[6], instances[5]);

    // The end takes every number back.
    Run("SGetGBoss():End()");
    EXPECT_EQ(SGetGBoss()->GetState(), uint32_t(SGBoss::kIdle));
    EXPECT_EQ(Slot(201), -1);
    EXPECT_EQ(Slot(207), -1);
}

TEST_F(CenterGBossTest, TheGlobalTaskPassesRankEndAndTurnIdleWithBanner2922) {
    Login(2);
    Start(2);
    Calls();
    const uint32_t start = g_SysTime;
    const struct {
        uint32_t at;
        uint32_t state;
        uint32_t version;
        bool banner;
    } steps[] = {
        {0, SGBoss::kRunning, 1, false},                  // ranked and published at once
        {kTotalTime, SGBoss::kRunning, 2, false},         // not more than the fight's length yet
        {kTotalTime + 1, SGBoss::kEnded, 3, false},       // the last ranking, published
        {kTotalTime + 1 + 90, SGBoss::kEnded, 3, false},  // not more than 90 s after the end
        {kTotalTime + 1 + 91, SGBoss::kIdle, 3, true},
        {kTotalTime + 1 + 200, SGBoss::kIdle, 3, false},
    };
    for (const auto& s : steps) {
        g_SysTime = start + s.at;
        Tasks().TimeTrigger1FPS();
        Tasks().TimeTrigger10FPS();
        EXPECT_EQ(SGetGBoss()->GetState(), s.state) << s.at;
        EXPECT_EQ(SGetGBoss()->GetVersion(), s.version) << s.at;
        const auto banners = Named(Calls(), "ChatMgr:ShowBannerToAll");
        EXPECT_EQ(!banners.empty(), s.banner) << s.at;
        if (!banners.empty()) {
            EXPECT_EQ(banners[0].values[0], "2922");
        }
    }
}

TEST_F(CenterGBossTest, AFullTableTakesNoMoreAndNoPlayerIsNothing) {
    Login(1);
    Run("local b = SGetGBoss() b:Prestart() for i = 1, 3001 do b:PushStartParam(C1) end b:PushStartParam(nil)");
    EXPECT_EQ(SGetGBoss()->GetCount(), SGBoss::kMaxParticipants);
    EXPECT_EQ(Slot(201), SGBoss::kMaxParticipants - 1) << "the last number given";
}

}  // namespace
